// Screens at rest cost nothing: once the main menu, help, the shop, level select, the paused game
// and the result popups have finished coming in, no update with work, no action and no timer is
// due in the next frame, so the desktop loop sleeps on input; nothing is drawn either. Where
// something does keep a screen awake, the failure names it.
#include "HeadlessSession.h"
#include "app/MainGame.h"
#include "app/SceneManage.h"
#include "board/BubbleKind.h"
#include "board/BubbleList.h"
#include "board/Shot.h"
#include "bridge/DesktopHost.h"
#include "dialogs/BubbleLayerPlayMenu.h"
#include "engine/actions/ActionManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "menus/HelpMain.h"
#include "menus/LevelMain.h"
#include "menus/MainLayer.h"
#include "menus/ShopMain.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class ScreensAtRestTest : public ::testing::Test {
protected:
    void start(const std::string& map = "", std::vector<int> shots = {})
    {
        session.reset();
        HeadlessSession::Options o;
        o.rendering = true;
        o.quietLog = true;
        o.host = [] { DesktopHost::install(); };
        o.level = 1;
        if (!map.empty()) o.levelFile = std::string(ORBVOLLEY_TEST_DATA) + "/maps/" + map + ".tmx";
        o.scriptedShots = std::move(shots);
        o.clock = HeadlessSession::Clock::Fixed;
        o.seed = 3;
        session.emplace(o);
        frameLoop = session->frameLoop();
        // Drawn as a window without a GPU draws: by the rectangles that change.
        frameLoop->getRenderer()->setFrameMode(Renderer::FrameMode::Damage);
    }
    void TearDown() override { session.reset(); }

    void run(int frames)
    {
        for (int i = 0; i < frames; ++i) frameLoop->mainLoop(kFrame);
    }
    Scene* scene() const { return frameLoop->getRunningScene(); }
    template <class T>
    T* find() const
    {
        std::function<T*(const Node*)> walk = [&](const Node* n) -> T* {
            for (Node* child : n->getChildren()) {
                if (auto* t = dynamic_cast<T*>(child)) return t;
                if (T* t = walk(child)) return t;
            }
            return nullptr;
        };
        return scene() ? walk(scene()) : nullptr;
    }
    BubbleList* board() const
    {
        MainGame* game = find<MainGame>();
        return game ? game->getBoardLayer() : nullptr;
    }

    // What keeps the next frame busy, by the kind of node it belongs to.
    std::string busy() const
    {
        std::string out;
        for (Scheduler::Target t : frameLoop->getScheduler()->busyTargets(kFrame)) {
            std::string name = "something not on screen";
            std::function<void(const Node*)> walk = [&](const Node* n) {
                if (static_cast<const void*>(n) == t) name = typeid(*n).name();
                for (Node* child : n->getChildren()) walk(child);
            };
            if (scene()) walk(scene());
            out += " " + name;
        }
        if (frameLoop->getActionManager()->hasRunningActions()) out += " (actions running)";
        return out;
    }
    // The screen came to rest: the loop may sleep, and a frame draws nothing.
    void expectAtRest(const char* screen)
    {
        SCOPED_TRACE(screen);
        EXPECT_GT(frameLoop->getIdleFrames(kFrame), 60) << "kept awake by:" << busy();
        const unsigned long presented = frameLoop->getPresentedFrames();
        run(30);
        EXPECT_EQ(frameLoop->getPresentedFrames(), presented) << "a screen at rest draws nothing";
    }

    std::optional<HeadlessSession> session;
    FrameLoop* frameLoop = nullptr;
};

TEST_F(ScreensAtRestTest, MenusHelpShopAndLevelSelect)
{
    start();
    SceneManage::getInstance()->startScene();
    run(60);
    expectAtRest("main menu");

    Node* layer = find<MainLayer>();
    ASSERT_NE(layer, nullptr);
    layer->getParent()->addChild(HelpMain::create(), 20, MainLayer::TAG_HELP_LAYER);
    run(60);
    expectAtRest("help");
    layer->getParent()->removeChildByTag(MainLayer::TAG_HELP_LAYER);

    layer->getParent()->addChild(ShopMain::create(), 20, MainLayer::TAG_SHOP_LAYER);
    run(60);
    expectAtRest("shop");

    SceneManage::getInstance()->goSelectScene();
    run(60);
    ASSERT_NE(find<LevelMain>(), nullptr);
    expectAtRest("level select");
}

TEST_F(ScreensAtRestTest, PausedGameAndResultPopups)
{
    start();
    session->runGameScene();
    run(240);
    ASSERT_NE(board(), nullptr);
    auto* menu = dynamic_cast<BubbleLayerPlayMenu*>(board()->getChildByTag(BubbleList::TAG_PLAY_MENU));
    ASSERT_NE(menu, nullptr);
    menu->addPause();
    run(180); // the buttons fade in, the host is asked for an ad
    ASSERT_NE(board()->getChildByTag(BubbleList::TAG_PAUSE_POPUP), nullptr);
    expectAtRest("paused");

    // Won: the key hit at once; the popup comes after the board's end.
    start("key_direct", {KIND_RED});
    session->runGameScene();
    run(120);
    frameLoop->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 1, {226.5f, 600});
    frameLoop->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, 1, {226.5f, 600});
    run(600);
    ASSERT_NE(board(), nullptr);
    ASSERT_NE(board()->getChildByTag(BubbleList::TAG_RESULT_POPUP), nullptr);
    expectAtRest("level complete");

    // Lost: the field reaches the danger line.
    start("death", {KIND_RED, KIND_BLUE});
    session->runGameScene();
    run(120);
    frameLoop->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 1, {226.5f, 600});
    frameLoop->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, 1, {226.5f, 600});
    run(900);
    ASSERT_NE(board(), nullptr);
    ASSERT_NE(board()->getChildByTag(BubbleList::TAG_RESULT_POPUP), nullptr);
    expectAtRest("game over");
}

} // namespace
