// The menus by keys alone: the focus ring moves between the main menu's buttons by direction and
// Enter presses the focused one; a popup opened by a press takes the keys over without that
// press reaching it; the level list walks its open rows and starts the focused level.
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableKeyFocus.h"
#include "engine/ui/TableView.h"
#include "game/app/ShellFixture.h"
#include "menus/LevelListLayer.h"
#include "menus/LevelMain.h"
#include "menus/MainLayer.h"
#include "menus/ShopMain.h"
#include "services/GameData.h"
#include "services/GameSoundManage.h"

using namespace engine;

namespace {

class KeyNavigationTest : public ShellFixture {
protected:
    void press(int code)
    {
        frameLoop->getEventDispatcher()->dispatchKey(code, true);
        frameLoop->getEventDispatcher()->dispatchKey(code, false);
        run(1);
    }
};

TEST_F(KeyNavigationTest, ArrowsMoveTheFocusOverTheMainMenuByDirection)
{
    MainLayer* layer = MainLayer::create();
    show(layer);
    auto* menu = dynamic_cast<Menu*>(KeyFocus::top());
    ASSERT_NE(menu, nullptr);
    const auto items = findAll<MenuItemImage>(layer);
    enum { Play, Help, Shop, Music, Sound };
    EXPECT_EQ(menu->getFocusedItem(), nullptr) << "no ring before the first key";
    const struct {
        int key;
        int focused;
    } steps[] = {
        {KeyCode::Down, Play}, // the first key shows the focus on the first button
        {KeyCode::Down, Music},    {KeyCode::Left, Shop},   {KeyCode::Up, Help},
        {KeyCode::Up, Play},       {KeyCode::Right, Sound}, {KeyCode::Right, Sound}, // nothing further right: it stays
        {KeyCode::PadLeft, Music},                                                   // the pad's d-pad moves it too
        {KeyCode::PadLeft, Shop},
    };
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(menu->getFocusedItem(), items[static_cast<size_t>(s.focused)]) << keyName(s.key);
    }
    ASSERT_EQ(findAll<FocusRing>(menu).size(), 1u);
    EXPECT_TRUE(findAll<FocusRing>(menu)[0]->isVisible());

    const bool music = GameSoundManage::getInstance()->isMusicOn();
    press(KeyCode::Right);
    press(KeyCode::Enter);
    EXPECT_NE(GameSoundManage::getInstance()->isMusicOn(), music) << "Enter pressed the switch";
    press(KeyCode::PadA);
    EXPECT_EQ(GameSoundManage::getInstance()->isMusicOn(), music) << "and A pressed it back";
}

TEST_F(KeyNavigationTest, APopupTakesTheKeysWithoutThePressThatOpenedIt)
{
    MainLayer* layer = MainLayer::create();
    Scene* scene = show(layer);
    auto* menu = dynamic_cast<Menu*>(KeyFocus::top());
    ASSERT_NE(menu, nullptr);
    press(KeyCode::Down);
    press(KeyCode::Down);
    press(KeyCode::Left); // Shop
    press(KeyCode::Enter);
    ShopMain* shop = findAll<ShopMain>(scene).empty() ? nullptr : findAll<ShopMain>(scene)[0];
    ASSERT_NE(shop, nullptr);
    auto* shopMenu = dynamic_cast<Menu*>(KeyFocus::top());
    ASSERT_NE(shopMenu, nullptr);
    EXPECT_NE(shopMenu, menu);
    EXPECT_EQ(shopMenu->getFocusedItem(), nullptr) << "the Enter that opened the shop pressed nothing in it";
    press(KeyCode::Down);
    EXPECT_NE(shopMenu->getFocusedItem(), nullptr);
    // The shop's own back button closes it by keys, and the main menu has the keys again.
    const auto shopItems = findAll<MenuItemImage>(shopMenu);
    ASSERT_FALSE(shopItems.empty());
    for (int i = 0; i < 12 && shopMenu->getFocusedItem() != shopItems.front(); ++i)
        press(i < 6 ? KeyCode::Up : KeyCode::Left);
    ASSERT_EQ(shopMenu->getFocusedItem(), shopItems.front()) << "the back button is reachable";
    press(KeyCode::Enter);
    run(2);
    EXPECT_TRUE(findAll<ShopMain>(scene).empty());
    EXPECT_EQ(KeyFocus::top(), menu);
}

TEST_F(KeyNavigationTest, TheLevelListWalksTheOpenRowsAndStartsTheFocusedLevel)
{
    KeyValueStore::shared().setIntegerForKey("UNLOCK_LEVEL", 3);
    LevelMain* screen = LevelMain::create();
    show(screen);
    auto* focus = dynamic_cast<TableKeyFocus*>(KeyFocus::top());
    ASSERT_NE(focus, nullptr) << "the list has the keys, not the back button";
    const struct {
        int key;
        ssize_t focused;
    } steps[] = {
        {KeyCode::Down, 3},                                            // starts on the level to play
        {KeyCode::Up, 2},      {KeyCode::Up, 1},   {KeyCode::Up, 1},   // the spacer row takes no focus
        {KeyCode::PadDown, 2}, {KeyCode::Down, 3}, {KeyCode::Down, 3}, // nor a locked level
    };
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(focus->getFocusedIndex(), s.focused) << keyName(s.key);
    }
    press(KeyCode::Up);
    press(KeyCode::Enter);
    EXPECT_TRUE(frameLoop->isInTransition());
    EXPECT_EQ(GameData::getInstance()->getCurrLevel(), 2);
}

TEST_F(KeyNavigationTest, TheFocusedRowIsScrolledIntoView)
{
    KeyValueStore::shared().setIntegerForKey("UNLOCK_LEVEL", 60);
    LevelMain* screen = LevelMain::create();
    show(screen);
    auto* focus = dynamic_cast<TableKeyFocus*>(KeyFocus::top());
    ASSERT_NE(focus, nullptr);
    TableView* table = screen->getLevelList()->getTableView();
    for (int i = 0; i < 30; ++i) {
        press(i == 0 ? KeyCode::Down : KeyCode::Up);
        const ssize_t idx = focus->getFocusedIndex();
        ASSERT_NE(table->cellAtIndex(idx), nullptr) << idx;
        const float bottom = table->offsetFromIndex(idx).y + table->getContentOffset().y;
        EXPECT_GE(bottom, -0.01f) << idx;
        EXPECT_LE(bottom + 81, table->getViewSize().height + 0.01f) << idx;
    }
    EXPECT_EQ(focus->getFocusedIndex(), 31);

    // Held, Down moves on by itself after 0.4 s, a row every 0.08 s, until it is let go.
    frameLoop->getEventDispatcher()->dispatchKey(KeyCode::Down, true);
    EXPECT_EQ(focus->getFocusedIndex(), 32);
    runSeconds(0.3f);
    EXPECT_EQ(focus->getFocusedIndex(), 32);
    runSeconds(0.52f); // 0.82 s held: 0.42 s of steps
    EXPECT_EQ(focus->getFocusedIndex(), 32 + 5);
    frameLoop->getEventDispatcher()->dispatchKey(KeyCode::Down, false);
    runSeconds(0.5f);
    EXPECT_EQ(focus->getFocusedIndex(), 32 + 5);
    ASSERT_NE(table->cellAtIndex(37), nullptr) << "scrolled along";
}

} // namespace
