// The game-over popup: title, the score progress reached, and Restart, Back and Shop fading in
// before an ad. It reports the loss to the host and changes nothing in the save.
#pragma once

#include "dialogs/DialogTouches.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItemImage;
class Touch;
}

class BubbleLayerPlayFail final : public engine::Layer {
public:
    // Autoreleased, or null when it cannot be made. `progressPercent` is the board's progress
    // value (0 to 80). The board adds it at z-order 20, tag 3007.
    static BubbleLayerPlayFail* createFail(int progressPercent);

    ~BubbleLayerPlayFail() override;
    void onEnter() override;
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);
    virtual bool init(int progressPercent);
    using engine::Layer::init;
    // Nothing in the game calls it: the game scene handles the back key while tag 3007 shows.
    virtual void keyBackEvent();

    void addPopupMenu();
    // The fade sequence: Restart, then Shop, then Back, 0.35 s each; 0.5 s later the ad.
    void showShop();
    void showMenu();
    void showAD();
    void goRestart(engine::Ref* sender);
    void goMainMenu(engine::Ref* sender);
    // Lays the shop over this popup on the board (z-order 20, tag 3006).
    void goShop(engine::Ref* sender);

    engine::Menu* getMenu() const { return menu; }
    engine::MenuItemImage* getRestartItem() const { return restartItem; }
    engine::MenuItemImage* getBackItem() const { return backItem; }
    engine::MenuItemImage* getShopItem() const { return shopItem; }
    engine::Label* getProgressLabel() const { return progressLabel; }

private:
    template <class T, class... Args> friend T* engine::create(Args&&... args);
    BubbleLayerPlayFail() = default;
    void fadeInThen(engine::Node* item, void (BubbleLayerPlayFail::*next)());

    engine::Menu* menu = nullptr;            // holds the three buttons
    MenuTouches menuTouches;
    engine::MenuItemImage* restartItem = nullptr;
    engine::MenuItemImage* backItem = nullptr;
    engine::MenuItemImage* shopItem = nullptr;
    engine::Size designSize;
    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    int winWidth = 0, winHeight = 0;
    float winScaleX = 1, winScaleY = 1;
    int progressPercent = 0;                 // the progress of the lost game, 0 to 80
    engine::Label* progressLabel = nullptr;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
