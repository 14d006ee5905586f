// The application object the engine drives.
#include "app/GameApplication.h"

#include "app/GameMain.h"
#include "app/LoadingScene.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"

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
    Director* director = Director::getInstance();
    // A second launch notice keeps the view it already has.
    if (!director->getView()) director->setView(View::createDefault());
    if (!director->getView()) return false;
    director->getView()->setDesignResolutionSize(480, 720, ResolutionPolicy::FixedWidth);
    director->setContentScaleFactor(1.0f);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(LoadingScene::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
