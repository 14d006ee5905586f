// The small layer in the board's top-right corner that holds the pause button. Pressing the
// button, or the back key through the game scene, lays the pause popup over the board.
#pragma once

#include "app/BaseLayer.h"

namespace engine {
class MenuItemImage;
}

class BubbleLayerPlayMenu final : public BaseLayer {
public:
    // Autoreleased, or null when it cannot be made. The board adds it at z-order 7, tag 1055.
    static BubbleLayerPlayMenu* create();
    bool init() override;

    // The pause button's action.
    void menuPauseback(engine::RefCounted* sender);
    // The same, for the game scene's back key: click, build the pause popup and add it to this
    // layer's parent (the board) at the centre of the visible area, z-order 20, tag 3003. Without
    // `click` (the window lost focus) no sound plays.
    void addPause(bool click = true);

    engine::MenuItemImage* getPauseItem() const { return pauseItem; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    BubbleLayerPlayMenu() = default;

    engine::MenuItemImage* pauseItem = nullptr; // child of the layer's menu
};
