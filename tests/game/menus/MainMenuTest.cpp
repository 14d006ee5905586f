// The main menu: where its buttons are drawn, the switches' images and their click rule, the
// overlays that take every touch, and the back key asking the host to leave (also over an overlay).
#include "bridge/LanguageData.h"
#include "dialogs/QuestionDialog.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/app/ShellFixture.h"
#include "menus/HelpMain.h"
#include "menus/LevelMain.h"
#include "menus/MainLayer.h"
#include "menus/OptionsLayer.h"
#include "menus/ShopMain.h"
#include "services/GameSoundManage.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// open() builds a new main menu, shows it in its own scene and collects the six buttons, which the
// tests then reach through item() by the names in the enum. Buttons are tapped at the centre where
// they are drawn, so their placing is part of every tap. Overlays are looked for in the scene,
// where they sit beside the menu layer. Each open() replaces all three fields, so a button kept
// from an earlier call belongs to a menu no longer shown.
class MainMenuTest : public ShellFixture {
protected:
    void open()
    {
        menu = MainLayer::create();
        ASSERT_NE(menu, nullptr);
        scene = show(menu);
        items = findAll<MenuItemImage>(menu);
        ASSERT_EQ(items.size(), 6u);
    }
    MenuItemImage* item(int i) const { return items[static_cast<size_t>(i)]; }
    // These are indexes into items, so they must follow the order in which findAll meets the
    // buttons. The first test ties each one to its picture.
    enum { Play, Help, Shop, Music, Sound, Options };

    MainLayer* menu = nullptr;
    Scene* scene = nullptr;
    std::vector<MenuItemImage*> items;
};

TEST_F(MainMenuTest, ButtonsAreDrawnScaledAboutTheWindowCentre)
{
    // 480 x 720: the centre C is (240, 360); a button at p is drawn at C + 0.835 (p - C).
    open();
    // Help, for one, is placed 160 left of and 110 below the centre, at (80, 250), and so is drawn
    // at (106.4, 268.15). Play is on the centre and does not move.
    const struct {
        int index;
        const char* image;
        Vec2 drawnAt;
    } cases[] = {
        {Play, "buttom/Btn_Play.png", {240, 360}},
        {Help, "buttom/Btn_Help.png", {240 - 0.835f * 160, 360 - 0.835f * 110}},
        {Shop, "buttom/Btn_Shop.png", {240 - 0.835f * 60, 360 - 0.835f * 190}},
        {Music, "buttom/Btn_Music_On.png", {240 + 0.835f * 65, 360 - 0.835f * 160}},
        {Sound, "buttom/Btn_Sound_On.png", {240 + 0.835f * 170, 360 - 0.835f * 80}},
        {Options, "buttom/Btn_Options.png", {240 + 0.835f * 185, 360 - 0.835f * 245}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(item(c.index)->getNormalImagePath(), c.image);
        const Vec2 at = worldCentre(item(c.index));
        EXPECT_NEAR(at.x, c.drawnAt.x, 0.01) << c.image;
        EXPECT_NEAR(at.y, c.drawnAt.y, 0.01) << c.image;
    }
}

TEST_F(MainMenuTest, SwitchesShowTheirStateAndClickBeforeTheChange)
{
    // Set before the menu is built, so that the button has to take its first picture from the
    // stored state.
    GameSoundManage::getInstance()->setMusicOn(false);
    open();
    EXPECT_EQ(item(Music)->getNormalImagePath(), "buttom/Btn_Music_Off.png");
    EXPECT_EQ(MainLayer::musicImagePath(false), std::string("buttom/Btn_Music_Off.png"));

    tap(worldCentre(item(Music)));
    EXPECT_TRUE(GameSoundManage::getInstance()->isMusicOn());
    // Switching music on starts it at once, without waiting for another screen.
    EXPECT_TRUE(AudioEngine::getInstance().isBackgroundMusicPlaying());
    EXPECT_EQ(item(Music)->getNormalImagePath(), "buttom/Btn_Music_On.png");
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 1);

    // Effects off: the click still sounds (it comes first); back on: silent.
    tap(worldCentre(item(Sound)));
    EXPECT_FALSE(GameSoundManage::getInstance()->isSoundOn());
    EXPECT_EQ(item(Sound)->getNormalImagePath(), "buttom/Btn_Sound_Off.png");
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 2);
    // The click is asked for while effects are still off, so the count stays at 2 although this
    // tap turns them on.
    tap(worldCentre(item(Sound)));
    EXPECT_TRUE(GameSoundManage::getInstance()->isSoundOn());
    EXPECT_EQ(item(Sound)->getNormalImagePath(), "buttom/Btn_Sound_On.png");
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 2);
    // With false as the fallback, true can only come from a saved value.
    EXPECT_TRUE(KeyValueStore::shared().getBoolForKey("IS_SOUND_ON", false));

    // Both pictures of a switch change together: a press shows the new state too.
    item(Music)->selected();
    EXPECT_NE(item(Music)->getSelectedImage(), nullptr);
    item(Music)->unselected();
}

TEST_F(MainMenuTest, OverlaysTakeEveryTouchAndCannotStack)
{
    const struct {
        int button;
        int tag;
        int z;
    } cases[] = {{Help, MainLayer::TAG_HELP_LAYER, 20},
                 {Shop, MainLayer::TAG_SHOP_LAYER, 20},
                 {Options, OptionsLayer::TAG_OPTIONS, OptionsLayer::Z_ORDER}};
    for (const auto& c : cases) {
        // A fresh menu for each overlay, so the one opened in the pass before is not in the scene.
        open();
        tap(worldCentre(item(c.button)));
        run(1);
        Node* overlay = scene->getChildByTag(c.tag);
        ASSERT_NE(overlay, nullptr) << c.tag;
        EXPECT_EQ(overlay->getLocalZOrder(), c.z);
        // Counted with the overlay already up; a second overlay would raise it.
        const size_t children = scene->getChildrenCount();
        // Help, Shop and Play under the overlay no longer answer.
        for (int under : {Help, Shop, Play, Music, Options}) {
            // Read again before each tap, so a Music button that answered through the overlay
            // shows up at that very tap. Play would show as a transition instead.
            const bool musicWas = GameSoundManage::getInstance()->isMusicOn();
            tap(worldCentre(item(under)));
            run(1);
            EXPECT_EQ(GameSoundManage::getInstance()->isMusicOn(), musicWas);
        }
        EXPECT_EQ(scene->getChildrenCount(), children) << "no second overlay";
        EXPECT_FALSE(frameLoop->isInTransition()) << "Play did not start";
    }
}

TEST_F(MainMenuTest, BackKeyAsksTheHostToLeaveEvenOverAnOverlay)
{
    // A host that only notes the request (the desktop one would quit at once).
    host->registerMethod(LanguageData::kActivityClass, "exitGame", "()V",
                         [](HostObject, const std::vector<HostValue>&) { return HostValue(); });
    open();
    backKey();
    EXPECT_EQ(hostCalls("exitGame"), 1u);
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 0);
    // The overlays listen to no keys: the menu underneath still hears the back key.
    size_t expected = 1;
    // The back key without an overlay made the first request, so the two passes bring the total to
    // 2 and then 3.
    for (int button : {Help, Shop}) {
        open();
        tap(worldCentre(item(button)));
        run(1);
        // The menu and its overlay.
        ASSERT_EQ(scene->getChildrenCount(), 2u);
        backKey();
        EXPECT_EQ(hostCalls("exitGame"), ++expected);
        EXPECT_EQ(scene->getChildrenCount(), 2u) << "the overlay stays";
    }
    // Releasing some other key must not ask to leave.
    frameLoop->getEventDispatcher()->dispatchKey(KeyCode::Enter, false);
    EXPECT_EQ(hostCalls("exitGame"), expected);
}

TEST_F(MainMenuTest, ASaveSetAsideIsToldOnceWithWhereItWent)
{
    const std::filesystem::path folder = std::filesystem::path(ORBVOLLEY_TEST_OUTPUT) / "set_aside";
    // Clears what an earlier run left, including the file set aside then.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "save.db").string();
    std::ofstream(path) << "not a save at all, but long enough to be read as one............";
    std::string message;
    // Opening a file that is no save still gives a usable store, which remembers where the old
    // file went. It becomes the shared store before the menu is built, as the menu looks there for
    // something to tell.
    KeyValueStore::setShared(KeyValueStore::open(path, &message));
    ASSERT_EQ(KeyValueStore::shared().getSetAsidePath(), path + ".corrupt") << message;

    open();
    QuestionDialog* notice = QuestionDialog::getOpen();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getText(), MainLayer::SET_ASIDE_NOTICE);
    EXPECT_EQ(notice->getYesItem(), nullptr) << "a notice has OK only";
    // A notice has no yes item, so its OK button is the no item.
    tap(worldCentre(notice->getNoItem()));
    run(1);
    EXPECT_EQ(QuestionDialog::getOpen(), nullptr);
    // The same store is still shared and still has its set-aside path, yet a second menu must stay
    // quiet.
    open();
    EXPECT_EQ(QuestionDialog::getOpen(), nullptr) << "told once";
    // Puts an in-memory store back, so nothing later writes to the file in the test folder.
    KeyValueStore::setShared(KeyValueStore::open(":memory:", &message));
}

TEST_F(MainMenuTest, PlayFadesToTheLevelSelect)
{
    open();
    tap(worldCentre(item(Play)));
    // Checked before a frame is run: the click belongs to the tap itself, while the transition is
    // looked for one frame later.
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 1);
    run(1);
    EXPECT_TRUE(frameLoop->isInTransition());
    runSeconds(0.6f);
    // After the fade the level select is alone in its scene.
    ASSERT_EQ(frameLoop->getRunningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LevelMain*>(frameLoop->getRunningScene()->getChildren().front()), nullptr);
}

} // namespace
