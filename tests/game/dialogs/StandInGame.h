// A small stand-in for the game screen: a "board" layer (tag 3) holding the pause-button layer
// (tag 1055), something that moves by its own update, something moving by an action, a timer,
// and a touch listener that counts what reaches the board; the screen's back key follows the
// game's rule (result popup -> level select; else open or close the pause popup).
#pragma once

#include "app/SceneManage.h"
#include "bridge/LanguageData.h"
#include "dialogs/BubbleLayerPlayMenu.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"
#include "widgets/TipSprite.h"

class StandInGame final : public engine::Layer {
public:
    static StandInGame* create()
    {
        auto* game = new StandInGame();
        game->init();
        game->autorelease();
        return game;
    }

    bool init() override
    {
        engine::Layer::init();
        board = engine::Layer::create();
        addChild(board, 2, 3);
        pauseMenu = BubbleLayerPlayMenu::create();
        board->addChild(pauseMenu, 7, 1055);

        mover = TipSprite::creatTipSprite(0);
        mover->setPosition(240, 600);
        mover->setVelocityY(-30);
        board->addChild(mover, 5);

        spinner = engine::Sprite::create("Bubble/Bubble_Coin.png");
        spinner->setPosition(240, 300);
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360)));
        board->addChild(spinner, 5);

        board->schedule([this](float) { ++ticks; }, 0, "ticks");

        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch*) {
            ++boardTouches;
            return true;
        };
        engine::FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, board);

        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](int code) { onBack(code); };
        engine::FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }

    void onBack(int code)
    {
        if (code != engine::KeyCode::Back) return;
        if (board->getChildByTag(3007)) {
            SceneManage::getInstance()->gotoSelectScene();
        } else if (!LanguageData::getInstance()->isPausePopupOpen()) {
            static_cast<BubbleLayerPlayMenu*>(board->getChildByTag(1055))->addPause();
        } else if (board->getChildByTag(3003)) {
            board->removeChildByTag(3003, true);
        }
    }

    engine::Layer* board = nullptr;
    BubbleLayerPlayMenu* pauseMenu = nullptr;
    TipSprite* mover = nullptr;        // 30 units a second downwards, by its own update
    engine::Sprite* spinner = nullptr; // a turn a second, by an action
    int ticks = 0;                     // a timer on the board, every frame
    int boardTouches = 0;              // touches that reached the board

private:
    StandInGame() = default;
};
