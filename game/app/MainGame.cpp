// The game screen.
#include "app/MainGame.h"

#include "app/BackLayer.h"
#include "app/SceneManage.h"
#include "board/BubbleList.h"
#include "bridge/LanguageData.h"
#include "dialogs/BubbleLayerPlayMenu.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"

using namespace engine;

Scene* MainGame::createScene()
{
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (MainGame* layer = MainGame::create()) scene->addChild(layer);
    return scene;
}

MainGame* MainGame::create() { return engine::create<MainGame>(); }

bool MainGame::init()
{
    if (!BaseLayer::init()) return false;
    if (BackLayer* back = BackLayer::create()) addChild(back, 0);
    touchFree = true;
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
    keys->onKeyReleased = [this](int code) { onKeyReleased(code); };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    FrameLoop::getInstance()->getSpriteFrameCache()->addSpriteFramesWithFile("coin/coin_action.plist");
    return true;
}

void MainGame::update(float dt)
{
    if (boardLayer) boardLayer->onManagedUpdate(dt);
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

void MainGame::onKeyReleased(int keyCode)
{
    if (keyCode != KeyCode::Back || !boardLayer) return;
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
