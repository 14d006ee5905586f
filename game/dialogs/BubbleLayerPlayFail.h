// The game-over popup: title, the score progress reached, and Restart, Back and Shop fading in
// before an ad. It reports the loss to the host and changes nothing in the save.
#pragma once

#include "dialogs/ResultPopup.h"

namespace engine {
class Label;
class MenuItemImage;
} // namespace engine

class BubbleLayerPlayFail final : public ResultPopup {
public:
    // Autoreleased, or null when it cannot be made. `progressPercent` is the board's progress
    // value (0 to 80). The board adds it at z-order 20, tag 3007.
    static BubbleLayerPlayFail* createFail(int progressPercent);

    ~BubbleLayerPlayFail() override;
    virtual bool init(int progressPercent);
    using engine::Layer::init;

    void addPopupMenu();
    // The fade sequence: Restart, then Shop, then Back, 0.35 s each; 0.5 s later the ad.
    void showShop();
    // Lays the shop over this popup on the board (z-order 20, tag 3006).
    void goShop(engine::RefCounted* sender);

    engine::MenuItemImage* getShopItem() const { return shopItem; }
    engine::Label* getProgressLabel() const { return progressLabel; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    BubbleLayerPlayFail() = default;

    engine::MenuItemImage* shopItem = nullptr; // child of the menu
    int progressPercent = 0;                   // the progress of the lost game, 0 to 80
    engine::Label* progressLabel = nullptr;
};
