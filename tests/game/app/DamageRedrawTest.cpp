// Drawing only what changed, checked on the real game: a scripted pass through the menus (main
// menu, help with its list dragged and flung, shop with a purchase in flight, the switches, level
// select dragged) and a scripted level (shots, the pause popup, the result popup), headless on
// the software renderer that redraws only the rectangles that changed. After every frame the
// picture it left is compared with the same frame drawn whole: they must be equal pixel for pixel.
// The run must also have taken every path: frames drawn whole, frames drawn in part, frames that
// drew nothing.
#include "HeadlessSession.h"
#include "NodeSearch.h"
#include "app/GameApplication.h"
#include "app/MainGame.h"
#include "app/SceneManage.h"
#include "board/BubbleKind.h"
#include "board/BubbleList.h"
#include "board/BubbleMap.h"
#include "board/Shot.h"
#include "bridge/DesktopHost.h"
#include "dialogs/BubbleLayerPlayMenu.h"
#include "dialogs/BubbleLayerPlayPopup.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "menus/HelpMain.h"
#include "menus/LevelListLayer.h"
#include "menus/LevelMain.h"
#include "menus/MainLayer.h"
#include "menus/ShopMain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class DamageRedrawTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override
    {
        HeadlessSession::Options o;
        o.rendering = true;
        o.quietLog = true;
        o.host = [] { DesktopHost::install(); };
        o.save = {{"GOLD", 400}};
        o.level = 1;
        o.scriptedShots = {0, 1, 2, 0, 1, 2, 3, 0, 1, 2, 3, 4, 0, 1};
        o.clock = HeadlessSession::Clock::Fixed;
        o.seed = 12;
        session.emplace(o);
        frameLoop = session->frameLoop();
        ASSERT_NE(frameLoop->getView(), nullptr);
        renderer = frameLoop->getRenderer();
        renderer->setFrameMode(Renderer::FrameMode::Damage);
    }
    void TearDown() override { session.reset(); }

    // One frame drawn by the damage-limited path, then the same frame drawn whole.
    void step()
    {

        const unsigned long presented = frameLoop->getPresentedFrames();
        frameLoop->mainLoop(kFrame);
        ++frames;
        const bool drew = frameLoop->getPresentedFrames() != presented;
        if (!drew) ++silentFrames;
        else if (!renderer->getLastDamage().empty()) ++partialFrames;
        else ++wholeFrames;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->readPixels(w, h, limited));
        ASSERT_TRUE(frameLoop->drawWholeFrame());
        ASSERT_TRUE(renderer->readPixels(w, h, whole));
        ASSERT_EQ(limited.size(), whole.size());
        if (std::memcmp(limited.data(), whole.data(), limited.size()) != 0) {
            size_t differ = 0, first = 0;
            for (size_t i = 0; i < limited.size(); i += 4)
                if (std::memcmp(&limited[i], &whole[i], 4) != 0) {
                    if (differ++ == 0) first = i / 4;
                }
            save("damage-limited.ppm", limited, w, h);
            save("damage-whole.ppm", whole, w, h);
            FAIL() << "frame " << frames << " (" << where << "): " << differ << " pixels differ, the first at ("
                   << first % static_cast<size_t>(w) << ", " << first / static_cast<size_t>(w) << ")";
        }
    }
    void run(int n)
    {
        for (int i = 0; i < n && !HasFatalFailure(); ++i) step();
    }
    void runUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit && !done() && !HasFatalFailure(); ++i) step();
    }

    void touch(TouchPhase phase, const Vec2& at) { frameLoop->getEventDispatcher()->dispatchTouch(phase, 1, at); }
    // A press that is held for a few frames (the button shows pressed), then let go.
    void tap(const Vec2& at)
    {
        touch(TouchPhase::Began, at);
        run(3);
        touch(TouchPhase::Ended, at);
    }
    void tap(const Node* node)
    {
        ASSERT_NE(node, nullptr) << where;
        tap(worldCentre(node));
    }
    // A finger drawn from `from` to `to` over `frames` frames.
    void drag(const Vec2& from, const Vec2& to, int steps)
    {
        touch(TouchPhase::Began, from);
        for (int i = 1; i <= steps && !HasFatalFailure(); ++i) {
            touch(TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            step();
        }
        touch(TouchPhase::Ended, to);
    }
    template <class T>
    static T* find(const Node* root)
    {
        if (!root) return nullptr;
        for (Node* child : root->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) return t;
            if (T* t = find<T>(child)) return t;
        }
        return nullptr;
    }
    Scene* scene() const { return frameLoop->getRunningScene(); }
    BubbleList* board() const
    {
        MainGame* game = find<MainGame>(scene());
        return game ? game->getBoardLayer() : nullptr;
    }
    // Into a level just opened: each card of a kind met for the first time is drawn, then
    // tapped away, until the board plays.
    void reachPlay()
    {
        for (int cards = 0; cards < 8; ++cards) {
            runUntil(
                [this] {
                    return board() != nullptr && !frameLoop->isInTransition() &&
                           (board()->getPlayState() == 1 || board()->getChildByTag(BubbleList::TAG_NEW_KIND_CARD));
                },
                400);
            if (!board() || !board()->getChildByTag(BubbleList::TAG_NEW_KIND_CARD)) break;
            run(30);
            tap(Vec2(240, 360));
        }
        runUntil([this] { return board() != nullptr && board()->getPlayState() == 1; }, 400);
    }

    bool settled() const
    {
        BubbleList* b = board();
        if (!b || b->getPlayState() != 1) return b != nullptr;
        Shot* s = b->getCurrentShot();
        return !s ||
               (!s->isOnShot() && s->getPosition() == b->getLauncherPosition() && s->getNumberOfRunningActions() == 0);
    }

    // A picture as a PPM file in the test output folder, for a look at what went wrong.
    static void save(const std::string& name, const std::vector<uint8_t>& rgba, int w, int h)
    {
        const std::string dir = ORBVOLLEY_TEST_OUTPUT;
        std::filesystem::create_directories(dir);
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) out.write(reinterpret_cast<const char*>(&rgba[i]), 3);
    }

    std::optional<HeadlessSession> session;
    FrameLoop* frameLoop = nullptr;
    Renderer* renderer = nullptr;
    std::vector<uint8_t> limited, whole;
    std::string where = "start";
    int frames = 0, silentFrames = 0, partialFrames = 0, wholeFrames = 0;
};

TEST_F(DamageRedrawTest, EveryFrameOfMenusAndALevelEqualsTheWholeFrame)
{
    where = "loading screen";
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    runUntil([this] { return find<MainLayer>(scene()) != nullptr; }, 200);
    MainLayer* menu = find<MainLayer>(scene());
    ASSERT_NE(menu, nullptr);
    where = "main menu";
    run(40);
    std::vector<MenuItemImage*> items = findAll<MenuItemImage>(menu);
    ASSERT_EQ(items.size(), 6u); // play, help, shop, music, sound, options

    where = "help";
    tap(items[1]);
    run(20);
    HelpMain* help = find<HelpMain>(scene());
    ASSERT_NE(help, nullptr);
    drag({240, 250}, {240, 520}, 12); // flung: it glides on and springs back
    run(90);
    drag({240, 500}, {240, 300}, 20);
    run(60);
    tap(find<MenuItemImage>(help));
    run(20);

    where = "shop";
    tap(items[2]);
    run(20);
    ShopMain* shop = find<ShopMain>(scene());
    ASSERT_NE(shop, nullptr);
    std::vector<MenuItemImage*> offers = findAll<MenuItemImage>(shop);
    ASSERT_GE(offers.size(), 5u);
    tap(offers[1]); // bought: it flies to its counter
    run(10);
    tap(offers[3]);
    run(90);
    tap(offers[0]); // back
    run(20);

    where = "switches";
    tap(items[3]);
    run(10);
    tap(items[3]);
    run(10);
    tap(items[4]);
    run(10);
    tap(items[4]);
    run(10);

    where = "level select";
    tap(items[0]);
    runUntil([this] { return find<LevelMain>(scene()) != nullptr && !frameLoop->isInTransition(); }, 120);
    LevelMain* levels = find<LevelMain>(scene());
    ASSERT_NE(levels, nullptr);
    run(20);
    drag({240, 300}, {240, 420}, 15);
    run(60);
    drag({240, 420}, {240, 300}, 10);
    run(60);
    // Level 1's row, as a finger would touch it.
    LevelListLayer* list = levels->getLevelList();
    TableView* table = list->getTableView();
    TableViewCell* first = nullptr;
    for (TableViewCell* cell : findAll<TableViewCell>(table))
        if (cell->getIdx() == 1) first = cell;
    ASSERT_NE(first, nullptr);
    list->tableCellTouched(table, first);

    where = "level";
    reachPlay();
    ASSERT_NE(board(), nullptr);
    runUntil([this] { return settled(); }, 120);
    const Vec2 aims[] = {{120, 560}, {360, 600}, {240, 640}, {60, 500}, {420, 520}, {200, 600}};
    int shot = 0;
    for (const Vec2& aim : aims) {
        where = "shot " + std::to_string(++shot);
        if (!board() || board()->getPlayState() != 1) break;
        // Aimed by a finger that moves about first, so the aim line turns.
        touch(TouchPhase::Began, {240, 400});
        for (int i = 1; i <= 8; ++i) {
            touch(TouchPhase::Moved, Vec2(240, 400) + (aim - Vec2(240, 400)) * (static_cast<float>(i) / 8));
            step();
        }
        touch(TouchPhase::Ended, aim);
        run(2);
        runUntil([this] { return settled(); }, 400);
        run(30);
        if (shot == 3) {
            where = "paused";
            auto* playMenu = dynamic_cast<BubbleLayerPlayMenu*>(board()->getChildByTag(BubbleList::TAG_PLAY_MENU));
            ASSERT_NE(playMenu, nullptr);
            tap(playMenu->getPauseItem());
            run(150); // the buttons fade in one after the other
            auto* popup = dynamic_cast<BubbleLayerPlayPopup*>(board()->getChildByTag(BubbleList::TAG_PAUSE_POPUP));
            ASSERT_NE(popup, nullptr);
            tap(popup->getResumeItem());
            run(30);
        }
    }
    where = "after the shots";
    run(120); // the board creeps down

    // Out through the pause popup's back button to level select, and into a board where one shot
    // blasts two keys free: the explosion, the win and the result popup.
    where = "back to level select";
    auto* playMenu = dynamic_cast<BubbleLayerPlayMenu*>(board()->getChildByTag(BubbleList::TAG_PLAY_MENU));
    ASSERT_NE(playMenu, nullptr);
    tap(playMenu->getPauseItem());
    run(40);
    auto* popup = dynamic_cast<BubbleLayerPlayPopup*>(board()->getChildByTag(BubbleList::TAG_PAUSE_POPUP));
    ASSERT_NE(popup, nullptr);
    tap(popup->getBackItem());
    runUntil([this] { return find<LevelMain>(scene()) != nullptr; }, 60);
    levels = find<LevelMain>(scene());
    ASSERT_NE(levels, nullptr);
    run(30);
    // The blast board opens as a level file of the player's own (level 1's rules).
    BubbleList::setScriptedShots({KIND_RED, KIND_BLUE});
    SceneManage::getInstance()->playOwnLevel(std::string(ORBVOLLEY_TEST_DATA) + "/maps/two_keys_blast.tmx");
    where = "blast";
    reachPlay();
    ASSERT_NE(board(), nullptr);
    runUntil([this] { return settled(); }, 120);
    touch(TouchPhase::Began, {240, 600});
    touch(TouchPhase::Ended, {240, 600});
    where = "won";
    runUntil([this] { return board() && board()->getChildByTag(BubbleList::TAG_RESULT_POPUP) != nullptr; }, 400);
    ASSERT_NE(board(), nullptr);
    auto* won = dynamic_cast<BubbleLayerPlayWin*>(board()->getChildByTag(BubbleList::TAG_RESULT_POPUP));
    ASSERT_NE(won, nullptr);
    where = "result popup";
    run(200); // its stars and buttons come in
    tap(won->getNextItem());
    where = "next level";
    run(120);

    // Some 2200 frames: about 800 draw nothing, 1200 draw by rectangles, 130 whole (fades).
    EXPECT_GT(frames, 2000);
    EXPECT_GT(partialFrames, 800) << "frames drawn by rectangles";
    EXPECT_GT(wholeFrames, 50) << "frames drawn whole";
    EXPECT_GT(silentFrames, 500) << "frames that drew nothing";
}

} // namespace
