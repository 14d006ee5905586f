// Pictures of the screens around the board, drawn headless and written as PNG files to
// test-output/screens/ in the build tree for a person to look at: the loading screen, the main
// menu, the help list (top and scrolled), the shop, the free-coins dialog, the options screen and
// the level select (a fresh save, a dozen levels done, and a tall phone).
#include "app/GameApplication.h"
#include "game/app/ShellFixture.h"
#include "menus/HelpListLayer.h"
#include "menus/HelpMain.h"
#include "menus/LevelListLayer.h"
#include "menus/LevelMain.h"
#include "menus/MainLayer.h"
#include "menus/OptionsLayer.h"
#include "menus/ShopMain.h"
#include "menus/WachtVedio.h"
#include "services/GameData.h"
#include "services/GameSoundManage.h"

#include <filesystem>

using namespace engine;

namespace {

class ScreensPictureTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        frameLoop->setRenderingEnabled(true);
        std::filesystem::create_directories(folder());
    }
    static std::filesystem::path folder() { return std::filesystem::path(ORBVOLLEY_TEST_OUTPUT) / "screens"; }
    void picture(const std::string& name)
    {
        const std::string path = (folder() / (name + ".png")).string();
        std::string error;
        ASSERT_TRUE(frameLoop->saveScreenshot(path, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path << " looks empty";
    }
    // The main menu with an overlay of type T over it.
    template <class T>
    T* menuWith(int tag)
    {
        Scene* scene = show(MainLayer::create());
        T* overlay = T::create();
        scene->addChild(overlay, 20, tag);
        run(2);
        return overlay;
    }
};

TEST_F(ScreensPictureTest, LoadingScreen)
{
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    run(1);
    picture("loading");
}

TEST_F(ScreensPictureTest, MainMenu)
{
    show(MainLayer::create());
    picture("main_menu");
    GameSoundManage::getInstance()->setMusicOn(false);
    GameSoundManage::getInstance()->setSoundOn(false);
    show(MainLayer::create());
    picture("main_menu_switches_off");
}

TEST_F(ScreensPictureTest, OptionsScreen)
{
    show(MainLayer::create());
    OptionsLayer* options = OptionsLayer::open();
    ASSERT_NE(options, nullptr);
    options->slideTo("Music volume", 0.6f);
    run(2);
    picture("options");
}

TEST_F(ScreensPictureTest, HelpList)
{
    HelpMain* help = menuWith<HelpMain>(HelpMain::TAG_HELP_LAYER);
    picture("help_top");
    TableView* table = help->getHelpList()->getTableView();
    // Row 8 (the fire ball, the tallest) near the top of the view.
    float above = 0;
    for (ssize_t i = 0; i < 7; ++i) above += help->getHelpList()->tableCellSizeForIndex(table, i).height;
    table->setContentOffset(table->minContainerOffset() + Vec2(0, above), false);
    run(1);
    picture("help_scrolled");
    table->setContentOffset(table->maxContainerOffset(), false);
    run(1);
    picture("help_end");
}

TEST_F(ScreensPictureTest, ShopAndVideoDialog)
{
    GameData::getInstance()->setFireNum(3);
    GameData::getInstance()->setWaveNum(12);
    ShopMain* shop = menuWith<ShopMain>(ShopMain::TAG_SHOP_LAYER);
    picture("shop");
    shop->getParent()->addChild(WachtVedio::create(), 20, WachtVedio::TAG_VIDEO_DIALOG);
    run(2);
    picture("video_dialog");
}

TEST_F(ScreensPictureTest, LevelSelect)
{
    show(LevelMain::create());
    picture("level_select_fresh");

    GameData* data = GameData::getInstance();
    const int scores[12] = {999, 1000, 1005, 8420, 12750, 21450, 30110, 45600, 99999, 123456, 250300, 1234567};
    for (int level = 1; level <= 12; ++level) {
        data->setScore(level, scores[level - 1]);
        data->setHighScore(level, scores[level - 1] + 500 * level);
        data->setStar(level, level % 4);
    }
    KeyValueStore::shared().setIntegerForKey("UNLOCK_LEVEL", 13);
    data->setGoldNum(2480);
    show(LevelMain::create());
    picture("level_select_dozen_done");

    makeView(540, 1170); // a tall phone, 480 x 1040 design units
    show(LevelMain::create());
    picture("level_select_tall");
}

} // namespace
