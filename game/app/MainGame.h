// The game screen's root layer: the background, the board, the per-frame drive of the board,
// one touch at a time for the board, the play keys and pad (PlayKeys) while no popup has the
// focus, the pointer in "point and click", and the back key by what is on screen (Enter and Space
// too while a new kind's card shows).
#pragma once

#include "app/BaseLayer.h"
#include "app/PlayKeys.h"

#include <memory>

namespace engine {
class Scene;
class Touch;
} // namespace engine
class BubbleList;
class GameReplay;
class NewKindCard;

class MainGame final : public BaseLayer {
public:
    static engine::Scene* createScene();
    static MainGame* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // The board has not started, or its game is over.
    bool isUpdateIdle() const override;
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    // A touch the system took back: releases the board for the next touch, fires nothing.
    void onTouchCancelled(engine::Touch* touch);
    void onKeyPressed(int keyCode);
    void onKeyReleased(int keyCode);
    // The window lost focus or was minimised: the running game screen, if any, opens its pause
    // popup (quietly), unless a popup is already up or the level is over.
    static void pauseForFocusLoss();

    BubbleList* getBoardLayer() const { return boardLayer; }
    bool isTouchFree() const { return touchFree; }

    static constexpr int TAG_BOARD = 3;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    MainGame();
    ~MainGame() override;
    BubbleList* boardLayer = nullptr; // the one board, our child
    bool touchFree = true;            // no touch is being tracked
    PlayKeys playKeys;
    unsigned pointerMovesSeen = 0;      // the frame loop's pointer moves already followed
    std::unique_ptr<GameReplay> replay; // recording this game or playing one back; null for neither
    void togglePause();
    NewKindCard* shownCard() const;
};
