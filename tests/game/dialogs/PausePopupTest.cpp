// The pause button and the pause popup: where the button sits, the freeze of every update,
// timer and action while the popup is up (the popup itself keeps fading in), its end whichever
// way the popup leaves, the ad 1.9 s after building, the switches, and the back-key paths.
#include "GameSceneFixture.h"
#include "StandInGame.h"
#include "dialogs/BubbleLayerPlayMenu.h"
#include "dialogs/BubbleLayerPlayPopup.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "menus/LevelMain.h"
#include "services/GameSaveManage.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PausePopupTest : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        game = StandInGame::create();
        scene->addChild(game);
        run(1);
    }

    // Looks the popup up afresh each time and gives null once it has left the board, so tests use
    // it to see both opening and closing.
    BubbleLayerPlayPopup* popup() const
    {
        return dynamic_cast<BubbleLayerPlayPopup*>(game->board->getChildByTag(3003));
    }
    int popupCount() const
    {
        // getChildByTag returns a single child, so a second popup would only be noticed by
        // counting.
        int n = 0;
        for (Node* child : game->board->getChildren()) n += child->getTag() == 3003;
        return n;
    }
    void pressPause() { tap(worldCentre(game->pauseMenu->getPauseItem())); }
    bool levelSelectShows() const
    {
        Scene* running = frameLoop->getRunningScene();
        if (!running) return false;
        for (Node* child : running->getChildren())
            if (dynamic_cast<LevelMain*>(child)) return true;
        return false;
    }
    // The moving things of the stand-in board, to compare before and after.
    struct Motion {
        // One value for each way of moving: y drops by an update, rotation is turned by an action,
        // and ticks counts a timer that fires once per frame.
        float y, rotation;
        int ticks;
    };
    Motion motion() const { return {game->mover->getPositionY(), game->spinner->getRotation(), game->ticks}; }

    Vec2 visibleCentre() const
    {
        const Rect r = frameLoop->getVisibleRect();
        return Vec2(r.getMidX(), r.getMidY());
    }

    StandInGame* game = nullptr;
};

TEST_F(PausePopupTest, PauseButtonSitsSevenInFromTheRightAnd105BelowTheTop)
{
    const Rect visible = frameLoop->getVisibleRect();
    MenuItemImage* item = game->pauseMenu->getPauseItem();
    const Vec2 centre = worldCentre(item);
    const float w = item->getContentSize().width;
    ASSERT_GT(w, 0) << "Btn_Pause.png is missing";
    // The centre plus half the width is the button's right edge, which is the side the margin of 7
    // is measured from.
    EXPECT_NEAR(centre.x + w / 2, visible.getMaxX() - 7, 0.01f);
    EXPECT_NEAR(centre.y, visible.getMaxY() - 105, 0.01f);
}

TEST_F(PausePopupTest, PressingPauseFreezesTheGameAndResumeThawsIt)
{
    pressPause();
    BubbleLayerPlayPopup* shown = popup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLocalZOrder(), 20);
    EXPECT_EQ(shown->getPosition(), visibleCentre());
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 1);
    EXPECT_TRUE(LanguageData::getInstance()->isPausePopupOpen());

    // Taken straight after the tap with no frame run, so the freeze has to hold from the very next
    // frame on.
    const Motion frozen = motion();
    // The last button is fully shown at frame 84, so 90 frames cover the whole fade.
    run(90);
    const Motion after = motion();
    EXPECT_FLOAT_EQ(after.y, frozen.y) << "a node moving by its update stopped";
    EXPECT_FLOAT_EQ(after.rotation, frozen.rotation) << "a running action stopped";
    EXPECT_EQ(after.ticks, frozen.ticks) << "a timer stopped";
    // ... while the popup's own buttons faded in.
    for (MenuItemImage* item :
         {shown->getResumeItem(), shown->getSoundItem(), shown->getMusicItem(), shown->getBackItem()})
        EXPECT_EQ(item->getOpacity(), 255);

    tap(worldCentre(shown->getResumeItem()));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 2);
    EXPECT_FALSE(LanguageData::getInstance()->isPausePopupOpen());
    run(30);
    const Motion thawed = motion();
    // y falls 0.5 per frame, so 30 frames make 15. If the 90 paused frames were caught up on, the
    // drop would be 60.
    EXPECT_NEAR(thawed.y, frozen.y - 15, 0.05f);
    EXPECT_GT(thawed.rotation, frozen.rotation + 170);
    EXPECT_EQ(thawed.ticks, frozen.ticks + 30);
    EXPECT_EQ(game->boardTouches, 0) << "no touch went through to the board";
}

TEST_F(PausePopupTest, ButtonsFadeInOneAfterAnotherAndTheAdComes1_9sAfterBuilding)
{
    // Opened without a tap, and no frame runs before the loop below, so frame 1 is the first one
    // the popup sees.
    game->pauseMenu->addPause();
    BubbleLayerPlayPopup* shown = popup();
    ASSERT_NE(shown, nullptr);
    // The frame (of 1/60 s) in which each button is first fully shown, in fade order.
    const struct {
        MenuItemImage* item;
        int frame;
    } order[] = {
        {shown->getResumeItem(), 21},
        {shown->getSoundItem(), 42},
        {shown->getMusicItem(), 63},
        {shown->getBackItem(), 84},
    };
    for (const auto& o : order) {
        EXPECT_EQ(o.item->getOpacity(), 0);
    }
    int frame = 0;
    for (const auto& o : order) {
        // Counts on from the frame where the previous button finished: 21 frames for each of the
        // four gives 21, 42, 63 and 84. A button that never appears returns -1 and breaks the sum.
        const int shownAt = framesUntil([&] { return o.item->getOpacity() == 255; }, 200);
        frame += shownAt;
        EXPECT_EQ(frame, o.frame);
    }
    const int adAt = frame + framesUntil([&] { return hostCalls("showAD") > 0; }, 200);
    // 1.9 s at 60 frames a second is 114, which is 30 frames after the last button.
    EXPECT_EQ(adAt, 114);
    run(300);
    EXPECT_EQ(hostCalls("showAD"), 1u);
}

TEST_F(PausePopupTest, ResumingAfterOneSecondEndsThePauseAndNoAdFollows)
{
    pressPause();
    BubbleLayerPlayPopup* shown = popup();
    // At frame 60 the music button is still fading, as it is done at 63, and the back button has
    // not begun. Resume has been fully shown since frame 21 and can be pressed already.
    run(60);
    EXPECT_LT(shown->getMusicItem()->getOpacity(), 255);
    EXPECT_EQ(shown->getBackItem()->getOpacity(), 0);
    const Motion frozen = motion();
    tap(worldCentre(shown->getResumeItem()));
    ASSERT_EQ(popup(), nullptr);
    // Runs far past frame 114, where the ad was due, so a timer that outlived the popup would show
    // up. The 300 frames also account for the drop of 150.
    run(300);
    EXPECT_EQ(hostCalls("showAD"), 0u);
    EXPECT_NEAR(motion().y, frozen.y - 150, 0.1f);
}

TEST_F(PausePopupTest, ThePopupSwallowsEveryTouchSoPauseCannotBePressedTwice)
{
    pressPause();
    run(120);
    pressPause();       // the pause button lies under the popup
    tap(Vec2(240, 10)); // far from any button
    tap(Vec2(5, 700));
    EXPECT_EQ(popupCount(), 1);
    EXPECT_EQ(game->boardTouches, 0);
    // The one click is from opening; a second press that reached the button would have added
    // another.
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 1);
    EXPECT_TRUE(LanguageData::getInstance()->isPausePopupOpen());
}

TEST_F(PausePopupTest, BackKeyOpensClosesWithoutAClickAndOpensAgain)
{
    const Motion start = motion();
    backKey();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 1) << "opening clicks, as the button does";
    run(30);
    // Half a second with the popup up must leave y as it was before the key, so opening by key
    // freezes just as the button does.
    EXPECT_FLOAT_EQ(motion().y, start.y);

    backKey();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 1) << "closing by the back key is silent";
    EXPECT_FALSE(LanguageData::getInstance()->isPausePopupOpen());
    run(30);
    EXPECT_NEAR(motion().y, start.y - 15, 0.05f);

    backKey();
    EXPECT_NE(popup(), nullptr);
    EXPECT_EQ(popupCount(), 1);
    EXPECT_TRUE(LanguageData::getInstance()->isPausePopupOpen());
}

TEST_F(PausePopupTest, BackKeyUnderAResultPopupLeavesForTheLevelSelectWithAFade)
{
    GameData::getInstance()->setCurrLevel(3);
    BubbleLayerPlayWin* result = BubbleLayerPlayWin::createWin(1000);
    result->setPosition(visibleCentre());
    game->board->addChild(result, 20, 3007);
    run(1);
    backKey();
    EXPECT_EQ(popup(), nullptr) << "no pause popup over a result popup";
    // The level select takes over at the start of its 0.5 s fade.
    EXPECT_EQ(framesUntil([&] { return levelSelectShows(); }, 60), 1);
    EXPECT_EQ(hostCalls("showAD"), 0u);
}

TEST_F(PausePopupTest, BackButtonShowsTheLevelSelectAtOnceAndClearsThePauseFlag)
{
    pressPause();
    run(120);
    tap(worldCentre(popup()->getBackItem()));
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 2);
    // The change of scene needs one frame to take effect. The popup goes with the old screen here
    // and not through Resume, so this is a separate way for the flag to be cleared.
    run(1);
    EXPECT_TRUE(levelSelectShows());
    EXPECT_FALSE(LanguageData::getInstance()->isPausePopupOpen());
}

TEST_F(PausePopupTest, MusicSwitchStopsAndRestartsTheTrackAndSwapsItsPicture)
{
    GameSoundManage* sound = GameSoundManage::getInstance();
    // A track has to be playing first, or the switch would have nothing to stop and bring back.
    sound->playMusic(SOUND_BG);
    AudioEngine& audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio.isBackgroundMusicPlaying());
    const unsigned starts = audio.getBackgroundMusicStartCount();
    pressPause();
    BubbleLayerPlayPopup* shown = popup();
    run(120);
    MenuItemImage* music = shown->getMusicItem();
    EXPECT_EQ(music->getNormalImagePath(), "buttom/Btn_Music_On.png");

    tap(worldCentre(music));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(sound->isMusicOn());
    // Asked with a default of true, so false can only come from a value that was really saved.
    EXPECT_FALSE(GameSaveManage::getInstance()->getBoolSave(SAVE_IS_MUSIC_ON, true));
    EXPECT_EQ(music->getNormalImagePath(), "buttom/Btn_Music_Off.png");

    tap(worldCentre(music));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "music plays again while the game stays paused";
    // Compared with the count taken before the popup opened, so exactly one restart is allowed,
    // and none on opening or switching off.
    EXPECT_EQ(audio.getBackgroundMusicStartCount(), starts + 1);
    EXPECT_EQ(audio.getBackgroundMusicPath(), GameSoundMapping::getSoundPath(SOUND_BG));
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(music->getNormalImagePath(), "buttom/Btn_Music_On.png");
    EXPECT_NE(popup(), nullptr);
    // One click each for the pause button, switching off and switching on: this switch clicks both
    // ways, unlike the one for sound.
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 3);
}

// The state before the press decides about the click. Opening makes 1, switching off while sound
// is on makes 2, switching on from silence stays at 2, and switching off again makes 3.
TEST_F(PausePopupTest, SoundSwitchClicksOnlyWhenSoundWasOn)
{
    pressPause();
    BubbleLayerPlayPopup* shown = popup();
    run(120);
    MenuItemImage* item = shown->getSoundItem();
    EXPECT_EQ(item->getNormalImagePath(), "buttom/Btn_Sound_On.png");
    // press -> sound on afterwards, clicks heard so far, picture
    const struct {
        bool on;
        long clicks;
        const char* picture;
    } presses[] = {
        {false, 2, "buttom/Btn_Sound_Off.png"},
        {true, 2, "buttom/Btn_Sound_On.png"},
        {false, 3, "buttom/Btn_Sound_Off.png"},
    };
    for (const auto& p : presses) {
        tap(worldCentre(item));
        EXPECT_EQ(GameSoundManage::getInstance()->isSoundOn(), p.on);
        EXPECT_EQ(timesPlayed(SOUND_CLICK), p.clicks);
        EXPECT_EQ(item->getNormalImagePath(), p.picture);
        // The default is the opposite of what is expected, so a value that was never saved fails
        // the check.
        EXPECT_EQ(GameSaveManage::getInstance()->getBoolSave(SAVE_IS_SOUND_ON, !p.on), p.on);
    }
}

// The popup freezes the game when it is created, not when it is added to the board, so the freeze
// has to be lifted by its destruction as well.
TEST_F(PausePopupTest, APopupDroppedBeforeItIsShownLeavesNothingFrozen)
{
    const Motion start = motion();
    {
        RefPtr<BubbleLayerPlayPopup> dropped(BubbleLayerPlayPopup::create());
        ASSERT_TRUE(dropped);
        EXPECT_TRUE(LanguageData::getInstance()->isPausePopupOpen());
    }
    // Frozen for the one frame at whose end the unused popup is let go, running after that.
    run(1);
    EXPECT_FALSE(LanguageData::getInstance()->isPausePopupOpen());
    EXPECT_EQ(motion().ticks, start.ticks);
    run(30);
    EXPECT_NEAR(motion().y, start.y - 15, 0.05f);
    // 30 ticks and not 31: the frame that ran frozen is lost for good and is not made up for.
    EXPECT_EQ(motion().ticks, start.ticks + 30);
}

} // namespace
