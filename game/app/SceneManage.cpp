// Screen switches.
#include "app/SceneManage.h"

#include "app/MainGame.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "menus/LevelMain.h"
#include "menus/MainLayer.h"

using engine::FrameLoop;
using engine::Scene;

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

} // namespace

void SceneManage::startScene() { FrameLoop::getInstance()->replaceScene(sceneWith(MainLayer::create())); }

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
