// Playing levels on the real game scene, headless: set-up and scrolling, aiming, flight and
// bounces, landing and groups, falls, combos, specials, the deal, the items, the danger line, the
// win and the loss with their timings and saved values, pause and the back key.
#include "BoardFixture.h"
#include "board/BubbleKind.h"
#include "board/Shooter.h"
#include "bridge/LanguageData.h"
#include "dialogs/BubbleLayerPlayFail.h"
#include "dialogs/BubbleLayerPlayMenu.h"
#include "dialogs/BubbleLayerPlayPopup.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"

#include <cmath>

using engine::TouchPhase;
using engine::Vec2;

namespace {
// Degrees run counter-clockwise from the positive x axis, with y pointing up, so 90 is straight
// above `from`. Dividing by 57.29578 (180 / pi) turns them into radians. For example, 160 degrees
// at length 200 gives a point about 188 to the left and 68 above.
Vec2 atAngle(Vec2 from, float degrees, float length = 200)
{
    const float r = degrees / 57.29578f;
    return from + Vec2(std::cos(r), std::sin(r)) * length;
}
} // namespace

// Follows a map too deep for the screen through its set-up: it scrolls by its line excess while
// the play state is 0, then play begins and the board sinks slowly.
TEST_F(BoardFixture, TenRowMapScrollsIntoPlaceThenCreeps)
{
    start("tall");
    BubbleList* b = board();
    EXPECT_FLOAT_EQ(b->getDangerLineY(), 211);
    EXPECT_FLOAT_EQ(b->snapshot().board.lineExcess, 140.5f);
    EXPECT_FLOAT_EQ(b->snapshot().board.metrics.ceilingY, 658);
    // The play states used in these tests: 0 while the level is still being set up, 1 in play, 2
    // after a loss and 3 after a win.
    EXPECT_EQ(b->getPlayState(), 0);
    // 140.5 / 240 s = 0.585 s of scrolling
    const int f = until([&] { return b->getPlayState() == 1; }, 100);
    // At 60 frames a second 0.585 s is 35.1 frames, so the bounds leave about one frame on either
    // side.
    EXPECT_GE(f, 34);
    EXPECT_LE(f, 36);
    frames(2);
    EXPECT_FLOAT_EQ(b->getBoardSpeed(), -9.5f);
}

// With no line excess there is nothing to scroll, so play starts on the first frame. The board
// then sinks fast until its bottom row is six pitches deep, and creeps from there.
TEST_F(BoardFixture, SixRowMapPlaysAtOnceAndSinksToSixPitches)
{
    start("six_rows", 1);
    BubbleList* b = board();
    frames(1);
    EXPECT_FLOAT_EQ(b->getDangerLineY(), 258.5f);
    EXPECT_FLOAT_EQ(b->snapshot().board.lineExcess, 0);
    EXPECT_FLOAT_EQ(b->snapshot().board.midLineY, 481.75f);
    EXPECT_EQ(b->getPlayState(), 1);
    // cell positions relative to the board's motion
    Bubble* corner = b->getBubble(0, 0);
    ASSERT_NE(corner, nullptr);
    EXPECT_NEAR(corner->getPositionX(), 38.5f, 1e-3);
    // The board is already moving by now, so its own offset is taken off first. What remains is
    // the resting height of row 0: the ceiling at 658 less half a bubble, 23.5, gives 634.5.
    EXPECT_NEAR(corner->getPositionY() - b->getManagedPosition().y, 634.5f, 0.05f);
    // Odd rows sit half a bubble to the right: 38.5 + 23.5 = 62.
    EXPECT_NEAR(b->getBubble(1, 0)->getPositionX(), 62, 1e-3);
    frames(2);
    EXPECT_FLOAT_EQ(b->getBoardSpeed(), -100); // 5 row pitches below the ceiling
    // The exact comparison works because the speed rule returns fixed values: -100 above a depth
    // of six pitches, -9.5 from six on. At 100 units a second one pitch of 41 takes about 25
    // frames, well inside the limit of 120.
    until([&] { return b->getBoardSpeed() == -9.5f; }, 120);
    EXPECT_FLOAT_EQ(b->getBoardSpeed(), -9.5f);
    EXPECT_GE(b->getBottomRowDepth(), 6);
}

// Aims are accepted from 20 to 160 degrees, measured at the launcher. The first half asks the
// board directly, the second goes through the scene, which lets one finger at a time hold the
// board.
TEST_F(BoardFixture, AimingConeAndSecondFinger)
{
    start("red_pair", 1, {0, 0, 0});
    until([&] { return settled(); });
    BubbleList* b = board();
    const Vec2 l = b->getLauncherPosition();
    // Half a degree on either side of the 20 degree limit: 19.5 is refused here and 20.5 is
    // accepted below. The aim at -45 points below the launcher.
    EXPECT_FALSE(b->touchBegan(atAngle(l, 19.5f)));
    EXPECT_FALSE(b->touchBegan(atAngle(l, -45)));
    EXPECT_TRUE(b->touchBegan(atAngle(l, 20.5f)));
    // The shooter's rotation is measured from upright, so an aim at 20.5 degrees turns it by 90 -
    // 20.5 = 69.5.
    EXPECT_NEAR(b->getShooter()->getRotation(), 69.5f, 0.01f);
    // through the scene: the first finger is claimed, a second is ignored until it lifts
    touch(TouchPhase::Began, l.x, 600, 1);
    EXPECT_FALSE(game()->isTouchFree());
    touch(TouchPhase::Began, 100, 600, 2);
    touch(TouchPhase::Ended, 100, 600, 2);
    // Had the second finger's release reached the board, it would have fired, since firing happens
    // on release.
    EXPECT_FALSE(b->getCurrentShot()->isOnShot());
    // a cancelled touch frees the board without firing
    touch(TouchPhase::Cancelled, l.x, 600, 1);
    EXPECT_TRUE(game()->isTouchFree());
    frames(5);
    EXPECT_FALSE(b->getCurrentShot()->isOnShot());
    // a release outside the cone fires nothing
    touch(TouchPhase::Began, l.x, 600);
    // The touch began straight above the launcher, but it ends level with it, at 0 degrees. The
    // release point is what decides whether a shot is fired.
    touch(TouchPhase::Ended, l.x + 300, l.y);
    frames(5);
    EXPECT_FALSE(b->getCurrentShot()->isOnShot());
}

TEST_F(BoardFixture, FiringRecoilsThenFliesAndTapsSpeedItUp)
{
    start("tall", 1, {0, 0, 0});
    BubbleList* b = board();
    shootAt(240, 600);
    Shot* s = b->getCurrentShot();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isOnShot()); // recoiling for 0.05 s
    // Three frames at 60 a second are the 0.05 s of recoil, after which the shot leaves the
    // launcher.
    frames(3);
    EXPECT_TRUE(s->isOnShot());
    EXPECT_EQ(countSound("SOUND_SHOOT"), 1);
    EXPECT_FLOAT_EQ(s->getSpeed(), 1500);
    // two taps during the flight
    for (int i = 0; i < 2; ++i) {
        touch(TouchPhase::Began, 30, 30);
        touch(TouchPhase::Ended, 240, 600);
    }
    // Together the two taps add 1200 to the launch speed of 1500.
    EXPECT_FLOAT_EQ(s->getSpeed(), 2700);
}

TEST_F(BoardFixture, ShotAtTheLeftLimitBouncesOffTheWall)
{
    start("tall", 1, {0, 0, 0});
    BubbleList* b = board();
    until([&] { return settled(); });
    const Vec2 l = b->getLauncherPosition();
    // 160 degrees is the last aim accepted on the left, so this is the flattest shot towards that
    // wall.
    const Vec2 p = atAngle(l, 160);
    touch(TouchPhase::Began, p.x, p.y);
    touch(TouchPhase::Ended, p.x, p.y);
    Shot* s = b->getCurrentShot();
    const int f = until([&] { return s->getBounceTimes() >= 1; }, 60);
    ASSERT_GT(f, 0);
    EXPECT_FLOAT_EQ(s->getLastX(), s->getMinX()); // clamped by the wall check of that frame
    // The limit for the shot's centre is the same x as the centre of column 0 in an even row.
    EXPECT_FLOAT_EQ(s->getMinX(), 38.5f);
    EXPECT_GT(s->getMoveVector(), 0); // now heading right
    EXPECT_TRUE(s->isBounced());
}

// The red shot joins the reds in (0, 3) and (0, 4). Three bubbles at 100 each give 300, and the
// combo goes from 0 to 1.
TEST_F(BoardFixture, GroupOfThreeBurstsAndScoresThenAMissResetsTheCombo)
{
    start("red_pair", 1, {KIND_RED, KIND_BLUE, KIND_BLUE});
    BubbleList* b = board();
    shootAt(240, 600);
    until([&] { return b->getTotalScore() > 0; }, 60);
    EXPECT_EQ(b->getTotalScore(), 300);
    EXPECT_EQ(b->getComboCount(), 1);
    // A burst bubble reads as -1 here at once, though its object stays in the grid until the fade
    // ends. That is why getBubble is checked only after the 50 frames below, about 0.83 s.
    EXPECT_EQ(kindAt(0, 3), -1);
    EXPECT_EQ(kindAt(0, 4), -1);
    EXPECT_EQ(countSound("SOUND_BUBBLE_BURST"), 3);
    EXPECT_EQ(countSound("SOUND_HIT_BUBBLE"), 1);
    // the bursting bubbles leave the grid 0.8 s later
    frames(50);
    EXPECT_EQ(b->getBubble(0, 3), nullptr);
    // a blue landing against yellow makes no group: the combo is over
    shootAt(120, 600);
    until([&] { return settled(); });
    EXPECT_EQ(b->getComboCount(), 0);
    EXPECT_EQ(b->getTotalScore(), 300);
}

// Both maps burst the same group of three for 300. In "drop" the blue in (2, 3) falls too and the
// falls add 200; in "drop_hold" it still hangs and nothing is added.
TEST_F(BoardFixture, FallDropsWhatLostItsHoldAndKeepsWhatStillHangs)
{
    const struct {
        const char* map;
        int score;
        int blueLeft;
    } cases[] = {{"drop", 500, -1}, {"drop_hold", 300, KIND_BLUE}};
    for (const auto& c : cases) {
        start(c.map, 1, {KIND_RED, KIND_BLUE});
        BubbleList* b = board();
        shootAt(255, 600);
        until([&] { return b->getTotalScore() > 0; }, 60);
        // The wait ends with the first points, so two more frames let anything that scores after
        // them reach the total.
        frames(2);
        EXPECT_EQ(b->getTotalScore(), c.score) << c.map;
        EXPECT_EQ(kindAt(2, 3), c.blueLeft) << c.map;
        // Each pass needs a fresh game. GoogleTest calls TearDown once more after the body, so the
        // fixture has to cope with a call when nothing is running.
        TearDown();
    }
}

TEST_F(BoardFixture, CoinPopsFliesToTheCounterAndTheShotFliesOn)
{
    start("coin", 1, {KIND_RED, KIND_BLUE}, 1, {{"GOLD", 50}});
    BubbleList* b = board();
    shootAt(226.5f, 600);
    until([&] { return b->getTotalScore() > 0; }, 90);
    EXPECT_EQ(kindAt(3, 4), -1);
    EXPECT_EQ(b->getTotalScore(), 300); // the shot went on to the reds
    EXPECT_EQ(countSound("SOUND_HIT_COIN"), 1);
    // The coin is paid on arrival, not when it is hit: the count stays at 50 during the flight and
    // becomes 60 with the sound.
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 50); // still in the air
    until([&] { return countSound("SOUND_GET_COIN") > 0; }, 120);
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 60);
}

TEST_F(BoardFixture, ShadowPopsAndTheShotFliesOn)
{
    start("shadow", 1, {KIND_YELLOW, KIND_BLUE});
    BubbleList* b = board();
    shootAt(226.5f, 600);
    until([&] { return b->getTotalScore() > 0; }, 90);
    EXPECT_EQ(kindAt(3, 4), -1);
    EXPECT_EQ(countSound("SOUND_HIT_AIR"), 1);
    EXPECT_GT(b->getTotalScore(), 0);
}

// Sets the bomb off directly, without a shot. In column 0 the blast covers column 0 of rows 2 and
// 6, columns 0 to 1 of rows 3 and 5, and columns 0 to 2 of row 4. Inside that area the diamond and
// iron walls stay; the last three cells of the table stay because they lie outside it.
TEST_F(BoardFixture, BombBlastSparesTheProofWalls)
{
    start("bomb");
    BubbleList* b = board();
    frames(1);
    b->onBombExplored(b->getBubble(4, 0));
    frames(2);
    EXPECT_EQ(countSound("SOUND_BOMB_EXPLODE"), 1);
    const struct {
        int row, col;
        bool gone;
    } cells[] = {
        {4, 0, true},
        {4, 1, true},
        {4, 2, false /* diamond */},
        {3, 0, true},
        {3, 1, false /* iron */},
        {5, 0, true},
        {5, 1, true},
        {2, 0, true},
        {6, 0, true},
        {2, 1, false},
        {6, 1, false},
        {4, 3, false},
    };
    for (const auto& c : cells) EXPECT_EQ(kindAt(c.row, c.col) == -1, c.gone) << c.row << "," << c.col;
    EXPECT_GT(b->getTotalScore(), 0);
}

// The laser in (2, 6) clears columns 6 to 8 from its own row downwards. The iron in (2, 7) shields
// the blue behind it but does not stop the rows below.
TEST_F(BoardFixture, RightLaserSweepsDownAndIronEndsItsOwnRow)
{
    start("laser");
    BubbleList* b = board();
    frames(1);
    b->onLightBubbleExplored(b->getBubble(2, 6));
    frames(2);
    EXPECT_EQ(countSound("SOUND_LASER"), 1);
    EXPECT_EQ(kindAt(2, 6), -1);
    EXPECT_EQ(kindAt(2, 7), KIND_WALL_IRON);
    EXPECT_EQ(kindAt(2, 8), KIND_BLUE);
    for (int row = 3; row <= 4; ++row)
        for (int col = 6; col <= 8; ++col) EXPECT_EQ(kindAt(row, col), -1) << row << "," << col;
    EXPECT_NE(kindAt(3, 5), -1);
    // laser, then rows 3 and 4: 7 bubbles swept, scored 1, 1, 1, 2, 3, 4, 5 x 100 (the laser scores 0)
    EXPECT_EQ(b->getTotalScore(), 0 + 100 + 100 + 200 + 300 + 400 + 500);
}

TEST_F(BoardFixture, SplitBubbleRecoloursWithoutBurstingThenTheNextShotBursts)
{
    start("split", 1, {KIND_RED, KIND_BLUE, KIND_BLUE});
    BubbleList* b = board();
    shootAt(226.5f, 600);
    until([&] { return settled(); });
    EXPECT_EQ(countSound("SOUND_SPLIT"), 1);
    // The recolouring leaves four blues touching, enough for a group, yet nothing bursts until
    // another shot lands.
    EXPECT_EQ(b->getTotalScore(), 0);
    EXPECT_EQ(kindAt(0, 3), KIND_BLUE);
    EXPECT_EQ(kindAt(0, 4), KIND_BLUE);
    EXPECT_EQ(kindAt(0, 5), KIND_BLUE);
    EXPECT_EQ(kindAt(1, 3), KIND_BLUE); // the red shot, landed below-left of the split bubble
    shootAt(226.5f, 600);
    until([&] { return b->getTotalScore() > 0; }, 90);
    EXPECT_EQ(b->getTotalScore(), 800); // five blues: 100, 100, 100, 200, 300
}

TEST_F(BoardFixture, KeyWinSavesAndShowsThePopupTwoAndAHalfSecondsLater)
{
    start("key_direct", 1, {KIND_RED}, 1, {{"GOLD", 0}});
    BubbleList* b = board();
    shootAt(226.5f, 600);
    until([&] { return b->getPlayState() == 3; }, 90);
    EXPECT_EQ(countSound("SOUND_HIT_KEY"), 1);
    EXPECT_EQ(GameData::getInstance()->getScore(1), b->getTotalScore());
    const int f = until([&] { return b->getChildByTag(BubbleList::TAG_RESULT_POPUP) != nullptr; }, 300);
    EXPECT_NEAR(f, 150, 2);
    EXPECT_NE(dynamic_cast<BubbleLayerPlayWin*>(b->getChildByTag(BubbleList::TAG_RESULT_POPUP)), nullptr);
    EXPECT_EQ(countSound("SOUND_WIN"), 1);
    EXPECT_EQ(GameData::getInstance()->getUnlockLevel(), 2);
}

TEST_F(BoardFixture, DeathWallLosesAfterTheSkullAndTheGameOverFollowsFourSecondsLater)
{
    start("death", 1, {KIND_RED});
    BubbleList* b = board();
    shootAt(226.5f, 600);
    until([&] { return countSound("SOUND_HIT_BUBBLE") > 0; }, 60);
    const int lost = until([&] { return b->getPlayState() == 2; }, 200);
    EXPECT_NEAR(lost, 90, 4); // 1.5 s of skull
    const int popup = until([&] { return b->getChildByTag(BubbleList::TAG_RESULT_POPUP) != nullptr; }, 400);
    EXPECT_NEAR(popup, 240, 2);
    EXPECT_NE(dynamic_cast<BubbleLayerPlayFail*>(b->getChildByTag(BubbleList::TAG_RESULT_POPUP)), nullptr);
    EXPECT_EQ(countSound("SOUND_LOSE"), 1);
}

TEST_F(BoardFixture, DangerLineRaisesTheAlarmThenLoses)
{
    start("tall");
    BubbleList* b = board();
    // No shot is fired, so the board sinks until it loses. 2400 frames are 40 s, enough for about
    // 380 units at the creeping speed of 9.5.
    const int f = until([&] { return b->getPlayState() == 2; }, 2400);
    ASSERT_GT(f, 0);
    EXPECT_GE(countSound("SOUND_ALARM"), 2);
    // the bottom row is thrown off first, every row above 0.1 s later; they burst below the pop line
    frames(240);
    EXPECT_NE(b->getChildByTag(BubbleList::TAG_RESULT_POPUP), nullptr);
    EXPECT_GT(countSound("SOUND_HIT_AIR"), 0);
}

TEST_F(BoardFixture, DealFollowsTheLevelRules)
{
    // levels 1 to 5: plain colours besides the specials, and at most L + 3 specials
    start("tall", 3);
    BubbleList* b = board();
    int specials = 0;
    // Far more draws than needed to use up the allowance, so the count can be checked as exactly 3
    // + 3 = 6 and not just as an upper limit.
    for (int i = 0; i < 2000; ++i) {
        const int k = b->getRandomBubbleType();
        EXPECT_TRUE((k >= 0 && k <= 6) || (k >= 9 && k <= 11)) << k;
        if (k >= 9) ++specials;
    }
    EXPECT_EQ(specials, 6);
    EXPECT_EQ(b->snapshot().specialsGiven, 6);
    TearDown();
    // from level 6 on, mystery and two-colour shots come too
    start("tall", 6);
    bool mystery = false, twoColour = false;
    for (int i = 0; i < 500; ++i) {
        const int k = board()->getRandomBubbleType();
        mystery = mystery || k == KIND_MYSTERY;
        twoColour = twoColour || k == KIND_TWO_COLOUR;
    }
    EXPECT_TRUE(mystery);
    EXPECT_TRUE(twoColour);
}

// The pool holds two shots of every kind, at 2 * kind and 2 * kind + 1, because one object could
// not be both the current and the next shot.
TEST_F(BoardFixture, SameKindTwiceDealsTheSecondPoolEntry)
{
    start("tall", 1, {KIND_GREEN, KIND_GREEN});
    BubbleList* b = board();
    until([&] { return b->getPlayState() == 1; }, 100);
    EXPECT_EQ(b->getCurrentShot(), b->getPoolShot(2 * KIND_GREEN));
    EXPECT_EQ(b->getNextShot(), b->getPoolShot(2 * KIND_GREEN + 1));
}

TEST_F(BoardFixture, SwapOnlyWhenTheShotRestsOnTheLauncher)
{
    start("red_pair", 1, {KIND_RED, KIND_BLUE});
    BubbleList* b = board();
    Shot* current = b->getCurrentShot();
    b->menuSwapCallback(nullptr); // still jumping onto the launcher
    EXPECT_EQ(b->getCurrentShot(), current);
    until([&] { return settled(); });
    b->menuSwapCallback(nullptr);
    EXPECT_EQ(b->getCurrentShot()->getType(), KIND_BLUE);
    EXPECT_EQ(b->getNextShot()->getType(), KIND_RED);
    // One click for two calls: the refused swap made no sound.
    EXPECT_EQ(countSound("SOUND_CLICK"), 1);
}

TEST_F(BoardFixture, FireBallItemAndItsGuards)
{
    start("red_pair", 1, {KIND_BOMB, KIND_RED, KIND_RED}, 1, {{"FIRE_NUM", 1}});
    BubbleList* b = board();
    until([&] { return settled(); });
    b->menuFireCallback(nullptr); // a bomb cannot be converted
    EXPECT_EQ(b->getCurrentShot()->getType(), KIND_BOMB);
    EXPECT_EQ(GameData::getInstance()->getFireNum(), 1);
    // Brings the red onto the launcher and puts the bomb aside, so that the item now has a shot it
    // can convert.
    b->menuSwapCallback(nullptr);
    b->menuFireCallback(nullptr);
    EXPECT_EQ(b->getCurrentShot()->getType(), KIND_FIRE);
    EXPECT_EQ(GameData::getInstance()->getFireNum(), 0);
    EXPECT_EQ(countSound("SOUND_FIRE_BURNING"), 1);
    b->menuFireCallback(nullptr); // none left
    EXPECT_EQ(GameData::getInstance()->getFireNum(), 0);
}

TEST_F(BoardFixture, WaveItemLiftsTheBoardForTwoAndAHalfSeconds)
{
    start("tall", 1, {}, 1, {{"WAVE_NUM", 3}});
    BubbleList* b = board();
    until([&] { return b->getPlayState() == 1; }, 100);
    b->menuWaveCallback(nullptr);
    EXPECT_EQ(GameData::getInstance()->getWaveNum(), 2);
    EXPECT_TRUE(b->getRisingFlag());
    frames(2);
    EXPECT_FLOAT_EQ(b->getBoardSpeed(), 70); // 6 or more row pitches deep: rising
    const int f = until([&] { return !b->getRisingFlag(); }, 300);
    // 2.5 s are 150 frames, of which two have already passed above.
    EXPECT_NEAR(f, 148, 2);
}

TEST_F(BoardFixture, PauseFreezesEverythingAndTheBackKeyTogglesIt)
{
    start("tall", 1, {KIND_RED, KIND_RED});
    BubbleList* b = board();
    shootAt(240, 600);
    frames(6);
    Shot* s = b->getCurrentShot();
    ASSERT_TRUE(s && s->isOnShot());
    frameLoop->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, false);
    ASSERT_NE(b->getChildByTag(BubbleList::TAG_PAUSE_POPUP), nullptr);
    EXPECT_TRUE(LanguageData::getInstance()->isPausePopupOpen());
    const Vec2 shotAt = s->getPosition();
    const float boardY = b->getManagedPosition().y;
    frames(60);
    EXPECT_EQ(s->getPosition(), shotAt);
    EXPECT_FLOAT_EQ(b->getManagedPosition().y, boardY);
    // a touch goes to the popup, not the board
    touch(TouchPhase::Began, 240, 600);
    touch(TouchPhase::Ended, 240, 600);
    // A touch that reached the board during the flight would have raised the speed, so an
    // unchanged 1500 shows that the popup took it.
    EXPECT_FLOAT_EQ(s->getSpeed(), 1500);
    frameLoop->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, false);
    EXPECT_EQ(b->getChildByTag(BubbleList::TAG_PAUSE_POPUP), nullptr);
    EXPECT_FALSE(LanguageData::getInstance()->isPausePopupOpen());
    frames(2);
    EXPECT_NE(s->getPosition(), shotAt);
}

TEST_F(BoardFixture, RefusedLevelFilesShowAMessageAndNeverStart)
{
    const struct {
        const char* map;
        const char* fault;
    } cases[] = {
        {"bad_two_colour", "two-colour"},
        {"bad_unknown", "tile id 45 is no bubble kind"},
        {"bad_width", "8 tiles wide"},
        {"missing", "missing"},
    };
    for (const auto& c : cases) {
        start(c.map);
        BubbleList* b = board();
        ASSERT_NE(b, nullptr) << c.map;
        EXPECT_NE(b->getLoadError().find(c.map), std::string::npos) << b->getLoadError();
        // For the missing file the map name and the fault are the same word, so the check above
        // has already covered it.
        if (std::string(c.map) != "missing") {
            EXPECT_NE(b->getLoadError().find(c.fault), std::string::npos) << b->getLoadError();
        }
        EXPECT_NE(b->getChildByTag(BubbleList::TAG_LOAD_ERROR), nullptr);
        // A good map starts within about 35 frames, so 120 leave no doubt that this one stays in
        // state 0.
        frames(120);
        EXPECT_EQ(b->getPlayState(), 0);
        // Straight above the launcher, an aim that a running level accepts.
        EXPECT_FALSE(b->touchBegan(Vec2(240, 600)));
        TearDown();
    }
}

TEST_F(BoardFixture, ATopBarPlateFadesWhileTheKeyLiesUnderItAndComesBackOnceItIsFreed)
{
    // the key hangs in (1, 4), under the score plate; the other plates have plain bubbles or
    // nothing under them
    start("key_direct", 1, {KIND_RED});
    BubbleList* b = board();
    frames(30);
    EXPECT_LT(b->getTopPlateShown(2), 0.5f);
    for (int plate : {0, 1, 3}) EXPECT_EQ(b->getTopPlateShown(plate), 1.0f) << plate;
    shootAt(226.5f, 600);
    until([&] { return b->getPlayState() == 3; }, 120);
    // Winning freed the key, so nothing special is left under the plate; half a second is enough
    // for it to return to full strength.
    frames(30);
    EXPECT_EQ(b->getTopPlateShown(2), 1.0f);
}
