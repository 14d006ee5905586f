// Screen switches.
#include "app/SceneManage.h"

#include "app/GameReplay.h"
#include "app/MainGame.h"
#include "board/BubbleMap.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "menus/LevelMain.h"
#include "menus/MainLayer.h"
#include "services/GameData.h"

using engine::FrameLoop;
using engine::Scene;

// Each switch wraps a newly made screen in a new scene and passes it to the frame loop, at once or
// with a fade. Starting a game takes two steps: the level or replay is set in shared state first,
// then playScene builds the game layer that uses it. The single instance is made on first request.
SceneManage* SceneManage::mCurrInstance = nullptr;

void SceneManage::createInstance()
{
    if (mCurrInstance) return;
    mCurrInstance = new SceneManage();
    mCurrInstance->init();
}

SceneManage* SceneManage::getInstance()
{
    createInstance();
    return mCurrInstance;
}

void SceneManage::deleteInstance()
{
    if (!mCurrInstance) return;
    mCurrInstance->release();
    mCurrInstance = nullptr;
}

namespace {

// A new scene with `layer` in it (a null layer leaves the scene empty, so a screen that fails to
// build still shows something rather than nothing changing).
Scene* sceneWith(engine::Node* layer, int z = 0, int tag = engine::Node::INVALID_TAG)
{
    Scene* scene = Scene::create();
    if (layer) scene->addChild(layer, z, tag);
    return scene;
}

std::function<void()>& firstScreen()
{
    // Being local to the function, the callback is constructed on first use, whatever the order in
    // which other statics are set up.
    static std::function<void()> show;
    return show;
}

} // namespace

void SceneManage::setFirstScreen(std::function<void()> show) { firstScreen() = std::move(show); }

void SceneManage::startScene()
{
    if (std::function<void()> show = std::move(firstScreen())) {
        // A moved-from std::function has an unspecified value, so it is emptied explicitly. Doing
        // so before the call means that a callback which sets a new first screen keeps it.
        firstScreen() = nullptr;
        show();
        return;
    }
    FrameLoop::getInstance()->replaceScene(sceneWith(MainLayer::create()));
}

void SceneManage::toStartScene()
{
    FrameLoop::getInstance()->replaceSceneWithFade(sceneWith(MainLayer::create(), 2, TAG_MAIN_MENU_RETURN),
                                                   FADE_SECONDS);
}

void SceneManage::gotoSelectScene()
{
    FrameLoop::getInstance()->replaceSceneWithFade(sceneWith(LevelMain::create()), FADE_SECONDS);
}

void SceneManage::goSelectScene() { FrameLoop::getInstance()->replaceScene(sceneWith(LevelMain::create())); }

void SceneManage::playScene()
{
    if (Scene* scene = MainGame::createScene()) FrameLoop::getInstance()->replaceSceneWithFade(scene, FADE_SECONDS);
}

void SceneManage::playLevel(int level)
{
    GameData* data = GameData::getInstance();
    data->setOwnLevel("");
    data->setCurrLevel(level);
    // These settings must precede playScene, which creates the game layer and its board within the
    // call.
    BubbleMap::setLevelFileOverride("");
    playScene();
}

void SceneManage::playOwnLevel(const std::string& path)
{
    GameData* data = GameData::getInstance();
    data->setOwnLevel(ReplayFile::fileHash(path));
    data->setCurrLevel(GameData::OWN_LEVEL_RULES);
    BubbleMap::setLevelFileOverride(path);
    playScene();
}

bool SceneManage::watchReplay(const std::string& path, std::function<void()> onLeave, std::string* error)
{
    ReplayFile replay;
    // A failed read returns before any replay is queued, so the current screen stays and onLeave
    // is not taken over.
    if (!ReplayFile::read(path, replay, error)) return false;
    // This has to come before playScene, because MainGame::init asks GameReplay for its replay
    // before it creates the board.
    GameReplay::playNext(replay, std::move(onLeave));
    playScene();
    return true;
}
