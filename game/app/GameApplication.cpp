// The application object the engine drives.
#include "app/GameApplication.h"

#include "app/GameMain.h"
#include "app/LoadingScene.h"
#include "engine/platform/View.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;

GameApplication::~GameApplication() { GameMain::appEnd(); }

void GameApplication::initGLContextAttrs()
{
    SurfaceAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    View::setSurfaceAttributes(attributes);
}

bool GameApplication::applicationDidFinishLaunching()
{
    FrameLoop* frameLoop = FrameLoop::getInstance();
    // A second launch notice keeps the view it already has.
    if (!frameLoop->getView()) frameLoop->setView(View::createDefault());
    if (!frameLoop->getView()) return false;
    frameLoop->getView()->setDesignResolutionSize(480, 720, ResolutionPolicy::FixedWidth);
    frameLoop->setContentScaleFactor(1.0f);
    frameLoop->setDisplayStats(false);
    frameLoop->setAnimationInterval(1.0 / 60);
    frameLoop->runWithScene(LoadingScene::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground() { FrameLoop::getInstance()->stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { FrameLoop::getInstance()->startAnimation(); }
