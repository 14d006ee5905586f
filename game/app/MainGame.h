// The game screen's root layer: the background, the board, the per-frame drive of the board,
// one touch at a time for the board, and the back key by what is on screen.
#pragma once

#include "app/BaseLayer.h"

namespace engine {
class Scene;
class Touch;
} // namespace engine
class BubbleList;

class MainGame final : public BaseLayer {
public:
    static engine::Scene* createScene();
    static MainGame* create();
    bool init() override;
    void update(float dt) override;
    // The board has not started, or its game is over.
    bool isUpdateIdle() const override;
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    // A touch the system took back: releases the board for the next touch, fires nothing.
    void onTouchCancelled(engine::Touch* touch);
    void onKeyReleased(int keyCode);

    BubbleList* getBoardLayer() const { return boardLayer; }
    bool isTouchFree() const { return touchFree; }

    static constexpr int TAG_BOARD = 3;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    MainGame() = default;
    BubbleList* boardLayer = nullptr; // the one board, our child
    bool touchFree = true;            // no touch is being tracked
};
