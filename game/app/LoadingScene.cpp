// The loading screen.
#include "app/LoadingScene.h"

#include "app/GameMain.h"
#include "app/SceneManage.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "services/GameSoundManage.h"

using namespace engine;

// Puts up a background and caption, then starts the game through two one-shot timers. appStart
// makes the singletons that starScene uses, so its timer has to fire first. If the layer can't be
// created, the scene comes back without it.
Scene* LoadingScene::scene()
{
    Scene* scene = Scene::create();
    if (LoadingScene* layer = LoadingScene::create()) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create() { return engine::create<LoadingScene>(); }

// Uses no singleton: they do not exist until appStart has run.
bool LoadingScene::init()
{
    if (!BaseLayer::init()) return false;
    const Vec2 centre(visibleOrigin.x + visibleSize.width * 0.5f, visibleOrigin.y + visibleSize.height * 0.5f);

    Sprite* background = Sprite::create("MainScene_BG.jpg");
    background->setScaleY(winScaleY);
    background->setAnchorPoint({0.5f, 0.5f});
    background->setPosition(centre);
    addChild(background);

    Label* caption = Label::createWithBMFont("Help/info.fnt", "LOADING...", TextAlignment::Left, 0, Vec2());
    caption->setAnchorPoint({0.5f, 0.5f});
    caption->setPosition(centre);
    addChild(caption);

    // At 60 frames a second this is about two frames, which leaves time for the caption to be
    // drawn before the singletons are made.
    scheduleOnce([this](float dt) { appStart(dt); }, PRELOAD_DELAY, "appStart");
    // Both delays count from here, so about 1.97 s remain after the first.
    scheduleOnce([this](float dt) { starScene(dt); }, MOVE_ON_DELAY, "starScene");
    return true;
}

void LoadingScene::appStart(float) { GameMain::appStart(); }

void LoadingScene::starScene(float)
{
    SceneManage::getInstance()->startScene();
    GameSoundManage::getInstance()->playMusic(SOUND_BG);
}
