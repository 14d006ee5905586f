// The application object the engine drives.
#include "app/GameApplication.h"

#include "app/GameMain.h"
#include "app/LoadingScene.h"
#include "app/MainGame.h"
#include "engine/platform/Platform.h"
#include "engine/platform/View.h"
#include "engine/scene/FrameLoop.h"
#include "services/GameSettings.h"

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
    View* view = frameLoop->getView();
    view->setDesignResolutionSize(480, 720, ResolutionPolicy::FixedWidth);
    // The screens lay themselves out once, for the window's shape at the start; a window resized
    // later shows the same area, as large as it fits, with black bars around it.
    view->setVisibleHeightRange(MIN_VISIBLE_HEIGHT, MAX_VISIBLE_HEIGHT);
    view->holdVisibleHeight(true);
    frameLoop->setContentScaleFactor(1.0f);
    frameLoop->setDisplayStats(false);
    frameLoop->setAnimationInterval(1.0 / 60);
    frameLoop->runWithScene(LoadingScene::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground()
{
    FrameLoop::getInstance()->stopAnimation();
    if (GameSettings::getInstance()->isPauseOnFocusLoss()) MainGame::pauseForFocusLoss();
}

void GameApplication::applicationWillEnterForeground() { FrameLoop::getInstance()->startAnimation(); }

void GameApplication::applicationWillEnd()
{
    View* view = FrameLoop::getInstance()->getView();
    WindowPlacement placement;
    if (view && view->getPlatform().getWindowPlacement(placement)) GameSettings::getInstance()->saveWindow(placement);
}
