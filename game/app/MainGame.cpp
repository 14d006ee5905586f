// The game screen.
#include "app/MainGame.h"

#include "app/BackLayer.h"
#include "app/GameReplay.h"
#include "app/SceneManage.h"
#include "board/BubbleList.h"
#include "bridge/LanguageData.h"
#include "dialogs/BubbleLayerPlayMenu.h"
#include "dialogs/NewKindCard.h"
#include "dialogs/QuestionDialog.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/KeyFocus.h"
#include "menus/OptionsLayer.h"
#include "services/InputSettings.h"

using namespace engine;

Scene* MainGame::createScene()
{
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (MainGame* layer = MainGame::create()) scene->addChild(layer);
    return scene;
}

MainGame* MainGame::create() { return engine::create<MainGame>(); }

MainGame::MainGame() = default;

MainGame::~MainGame() = default;

bool MainGame::init()
{
    if (!BaseLayer::init()) return false;
    if (BackLayer* back = BackLayer::create()) addChild(back, 0);
    touchFree = true;
    // Before the board: a recorded or watched game seeds the deal here.
    replay = GameReplay::forNewGame();
    boardLayer = BubbleList::create(0);
    if (boardLayer) addChild(boardLayer, 2, TAG_BOARD);
    scheduleUpdate();

    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    touches->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    touches->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    touches->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int code) {
        if (GameReplay::isPlaying() && !GameReplay::isInjecting()) {
            if (replay) replay->onKey(code, true);
            return;
        }
        onKeyPressed(code);
    };
    keys->onKeyReleased = [this](int code) { onKeyReleased(code); };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    FrameLoop::getInstance()->getSpriteFrameCache()->addSpriteFramesWithFile("coin/coin_action.plist");
    return true;
}

void MainGame::onEnter()
{
    BaseLayer::onEnter();
    // A pointer move made before the game came on screen is not followed (nor kept in a replay).
    pointerMovesSeen = FrameLoop::getInstance()->getPointerMoves();
    if (replay) replay->start(this);
}

void MainGame::onExit()
{
    if (replay) replay->stop();
    BaseLayer::onExit();
}

void MainGame::update(float dt)
{
    if (boardLayer) boardLayer->onManagedUpdate(dt);
    if (!boardLayer || KeyFocus::top()) return;
    playKeys.update(dt, boardLayer);
    // In "point and click" the launcher follows the pointer; a click fires as a touch does.
    const unsigned moves = FrameLoop::getInstance()->getPointerMoves();
    if (moves != pointerMovesSeen && touchFree && InputSettings::pointAndClick())
        boardLayer->followPointer(FrameLoop::getInstance()->getPointerLocation());
    pointerMovesSeen = moves;
}

bool MainGame::isUpdateIdle() const { return !boardLayer || boardLayer->isManagedUpdateIdle(); }

bool MainGame::onTouchBegan(Touch* touch)
{
    Log::debug("main", "began");
    if (!touchFree || !boardLayer) return false;
    touchFree = false;
    const bool claimed = boardLayer->touchBegan(touch->getLocation());
    if (!claimed) touchFree = true;
    return claimed;
}

void MainGame::onTouchMoved(Touch* touch)
{
    Log::debug("main", "Moved");
    if (boardLayer) boardLayer->touchMoved(touch->getLocation());
}

void MainGame::onTouchEnded(Touch* touch)
{
    touchFree = true;
    Log::debug("main", "Ended");
    if (boardLayer) boardLayer->touchEnded(touch->getLocation());
}

void MainGame::onTouchCancelled(Touch* touch)
{
    touchFree = true;
    if (boardLayer) boardLayer->touchCancelled(touch->getLocation());
}

NewKindCard* MainGame::shownCard() const
{
    return boardLayer ? dynamic_cast<NewKindCard*>(boardLayer->getChildByTag(BubbleList::TAG_NEW_KIND_CARD)) : nullptr;
}

void MainGame::onKeyPressed(int keyCode)
{
    if (shownCard()) return; // the card turns on the key's release
    if (PlayKeys::isPauseKey(keyCode)) {
        if (KeyFocus::takeKey()) togglePause();
        return;
    }
    // A popup with the focus has the keys; the press is the board's only if no popup took it.
    if (keyCode == KeyCode::Shift || (!KeyFocus::top() && KeyFocus::takeKey()))
        playKeys.keyPressed(keyCode, boardLayer);
}

void MainGame::togglePause()
{
    if (!boardLayer || boardLayer->getChildByTag(BubbleList::TAG_RESULT_POPUP)) return;
    if (boardLayer->getChildByTag(BubbleList::TAG_PAUSE_POPUP)) {
        boardLayer->removeChildByTag(BubbleList::TAG_PAUSE_POPUP, true);
        return;
    }
    if (LanguageData::getInstance()->isPausePopupOpen()) return;
    if (auto* menu = dynamic_cast<BubbleLayerPlayMenu*>(boardLayer->getChildByTag(BubbleList::TAG_PLAY_MENU)))
        menu->addPause();
}

void MainGame::onKeyReleased(int keyCode)
{
    // While a replay plays, the player's keys pace it (Escape leaves it); only the replay's own
    // inputs reach the game.
    if (GameReplay::isPlaying() && !GameReplay::isInjecting()) {
        if (replay) replay->onKey(keyCode, false);
        return;
    }
    playKeys.keyReleased(keyCode);
    // A new kind's card takes the back key, Enter and Space, and turns.
    const bool turnsCard = keyCode == KeyCode::Back || keyCode == KeyCode::Enter || keyCode == KeyCode::Space;
    if (turnsCard)
        if (NewKindCard* card = shownCard()) {
            card->turn();
            return;
        }
    // A screen over the game that answers the back key (the controls) takes it first.
    if (keyCode != KeyCode::Back || !boardLayer || !KeyFocus::takeKey()) return;
    if (QuestionDialog::closeOpen() || OptionsLayer::closeOpen()) return;
    if (boardLayer->getChildByTag(BubbleList::TAG_RESULT_POPUP)) {
        SceneManage::getInstance()->gotoSelectScene();
        return;
    }
    if (!LanguageData::getInstance()->isPausePopupOpen()) {
        if (auto* menu = dynamic_cast<BubbleLayerPlayMenu*>(boardLayer->getChildByTag(BubbleList::TAG_PLAY_MENU)))
            menu->addPause();
        return;
    }
    if (boardLayer->getChildByTag(BubbleList::TAG_PAUSE_POPUP))
        boardLayer->removeChildByTag(BubbleList::TAG_PAUSE_POPUP, true);
}

void MainGame::pauseForFocusLoss()
{
    // A watched game pauses only where its recording did; the player pauses it with Space.
    if (GameReplay::isPlaying() && !GameReplay::isInjecting()) return;
    Scene* scene = FrameLoop::getInstance()->getRunningScene();
    MainGame* game = nullptr;
    if (scene)
        for (Node* child : scene->getChildren())
            if ((game = dynamic_cast<MainGame*>(child))) break;
    BubbleList* board = game ? game->boardLayer : nullptr;
    if (game && game->replay) game->replay->noteFocusLoss();
    if (!board || board->getPlayState() >= 2 || LanguageData::getInstance()->isPausePopupOpen() ||
        board->getChildByTag(BubbleList::TAG_RESULT_POPUP) || board->getChildByTag(BubbleList::TAG_SHOP))
        return;
    if (auto* menu = dynamic_cast<BubbleLayerPlayMenu*>(board->getChildByTag(BubbleList::TAG_PLAY_MENU)))
        menu->addPause(false);
}
