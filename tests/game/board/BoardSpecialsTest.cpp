// Special shots and bubbles on the real game scene: two-colour and rainbow groups, the mystery
// bubble, the steel ball, moving walls, specials that fall, lasers, dye bubbles, shadows, coins and
// boxes, and the fire ball.
#include "BoardFixture.h"
#include "board/BubbleKind.h"
#include "board/DoubleColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "menus/LevelListLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

// Under a full ceiling row of the six-row fixtures, a shot aimed here lands in (1, 3) against
// (0, 4); aimed at kStraight it lands in (1, 4).
const Vec2 kLeftOfCentre(212, 600);
const Vec2 kStraight(240, 600);

// A seed whose first draw gives the two-colour pool shot the pair `pair`.
long seedForPair(int pair)
{
    for (long s = 1;; ++s) {
        srand48(s);
        if (lrand48() % 42 == pair) return s;
    }
}

} // namespace

class BoardSpecials : public BoardFixture {
protected:
    // Fires at p and waits until the next shot rests on the launcher (or the level ended).
    void fire(Vec2 p)
    {
        shootAt(p.x, p.y);
        frames(2);
        until([&] { return settled(); });
    }
    bool gone(int row, int col) const { return kindAt(row, col) == -1; }
    int gold() const { return GameData::getInstance()->getGoldNum(); }
};

TEST_F(BoardSpecials, TwoColourShotMatchesEitherOfItsColours)
{
    const long seed = seedForPair(30); // red, then blue
    // red-blue between a red and a blue: all three burst at once
    start("two_colour", 1, {KIND_TWO_COLOUR, KIND_BLUE}, seed);
    BubbleList* b = board();
    auto* pairShot = dynamic_cast<DoubleColor*>(b->getPoolShot(2 * KIND_TWO_COLOUR));
    ASSERT_NE(pairShot, nullptr);
    ASSERT_EQ(pairShot->getPairIndex(), 30);
    fire(kLeftOfCentre);
    EXPECT_EQ(b->getTotalScore(), 300);
    EXPECT_TRUE(gone(0, 3) && gone(0, 4) && gone(1, 3));
    TearDown();

    // against a blue and an orange it holds (two of blue); a blue landing below it then takes it
    // and the blue above it: the landed bubble kept the shot's pair
    start("blue_orange", 1, {KIND_TWO_COLOUR, KIND_BLUE}, seed);
    b = board();
    fire(kLeftOfCentre);
    ASSERT_EQ(kindAt(1, 3), KIND_TWO_COLOUR);
    EXPECT_EQ(b->getBubble(1, 3)->getFirstColour(), KIND_RED);
    EXPECT_EQ(b->getBubble(1, 3)->getSecondColour(), KIND_BLUE);
    EXPECT_EQ(b->getTotalScore(), 0);
    fire(kLeftOfCentre);
    EXPECT_EQ(b->getTotalScore(), 300);
    EXPECT_TRUE(gone(0, 3) && gone(1, 3));
    EXPECT_EQ(kindAt(0, 4), KIND_ORANGE);
}

TEST_F(BoardSpecials, RainbowAndMysteryGroups)
{
    const struct {
        const char* map;
        int shot;
        int score;
        std::vector<std::pair<int, int>> burst; // cells of the ceiling row that go
    } cases[] = {
        {"pair_green", KIND_RAINBOW, 300, {{0, 3}, {0, 4}}},
        {"green_blue", KIND_RAINBOW, 0, {}},
        // the rainbow above joins the green part and the blue part; it bursts and scores once
        {"rainbow_between", KIND_RAINBOW, 500, {{0, 3}, {0, 4}, {0, 5}}},
        // two mysteries both touching the rainbow make a part of their own; colourless, they score 0
        {"pair_mystery", KIND_RAINBOW, 100, {{0, 3}, {0, 4}}},
        {"pair_mystery", KIND_MYSTERY, 0, {}},
        {"red_mystery", KIND_RED, 0, {}},
    };
    for (const auto& c : cases) {
        start(c.map, 1, {c.shot, KIND_BLUE});
        BubbleList* b = board();
        b->setComboCount(4);
        fire(kLeftOfCentre);
        EXPECT_EQ(b->getTotalScore(), c.score) << c.map << " " << c.shot;
        for (int col = 0; col < 9; ++col) {
            const bool expected = std::find(c.burst.begin(), c.burst.end(), std::make_pair(0, col)) != c.burst.end();
            EXPECT_EQ(gone(0, col), expected) << c.map << " " << c.shot << " column " << col;
        }
        EXPECT_EQ(gone(1, 3), !c.burst.empty()) << c.map << " " << c.shot;
        // a group carries the combo on; a landing without one ends it
        EXPECT_EQ(b->getComboCount(), c.burst.empty() ? 0 : 5) << c.map << " " << c.shot;
        TearDown();
    }
}

TEST_F(BoardSpecials, SteelBallBurstsItsWayUpAndADiamondWallStopsIt)
{
    const struct {
        const char* map;
        int score;
        int lowestKept; // rows above it in column 4 stay
    } cases[] = {
        {"steel", 400, 1},         // rows 5 to 2 burst; rows 1 and 0 are met in the top 210 units
        {"steel_diamond", 200, 3}, // rows 5 and 4 burst, the diamond in row 3 stops the ball
    };
    for (const auto& c : cases) {
        start(c.map, 1, {KIND_STEEL, KIND_RED, KIND_BLUE});
        BubbleList* b = board();
        until([&] { return settled(); });
        Shot* ball = b->getCurrentShot();
        ASSERT_EQ(ball->getType(), KIND_STEEL);
        touch(engine::TouchPhase::Began, 226.5f, 600);
        touch(engine::TouchPhase::Ended, 226.5f, 600);
        // the flight ends when the next shot is dealt; the ball is never placed
        const int f = until([&] { return b->getCurrentShot() != ball; }, 120);
        ASSERT_GT(f, 0) << c.map;
        EXPECT_EQ(b->getCurrentShot()->getType(), KIND_RED) << c.map;
        frames(2);
        EXPECT_EQ(b->getTotalScore(), c.score) << c.map;
        for (int row = 0; row <= 5; ++row) EXPECT_EQ(gone(row, 4), row > c.lowestKept) << c.map << " row " << row;
        if (std::string(c.map) == "steel_diamond") {
            EXPECT_EQ(kindAt(3, 4), KIND_WALL_DIAMOND);
            // a stop left over would end the next steel flight at its first touch up high
            EXPECT_FALSE(b->getSteelStopped());
        }
        EXPECT_EQ(b->getComboCount(), 1) << c.map; // counted once for the flight
        EXPECT_EQ(countSound("SOUND_STEEL_SHOOT"), 1);
        EXPECT_EQ(countSound("SOUND_HIT_BUBBLE") + countSound("SOUND_HIT_IRON"), 0) << c.map;
        // it flies on off the screen, still on the board, no longer tested
        EXPECT_EQ(ball->getParent(), b);
        EXPECT_GT(ball->getVelocityY(), 0);
        frames(30);
        EXPECT_GT(ball->getPositionY(), 720);
        TearDown();
    }
}

TEST_F(BoardSpecials, EverySteelFlightCountsOnceEvenAfterALaserUsedTheBallUp)
{
    // the first ball fires the laser at the bottom and is used up; the second one still counts
    start("steel_laser", 1, {KIND_STEEL, KIND_STEEL, KIND_RED, KIND_RED});
    BubbleList* b = board();
    fire(Vec2(226.5f, 600));
    EXPECT_EQ(countSound("SOUND_LASER"), 1);
    EXPECT_TRUE(gone(5, 4) && gone(5, 8));
    EXPECT_EQ(b->getComboCount(), 2); // the sweep, then the steel ball's own count
    until([&] { return settled(); });
    touch(engine::TouchPhase::Began, 226.5f, 600);
    touch(engine::TouchPhase::Ended, 226.5f, 600);
    const int f = until([&] { return b->getRisingFlag(); }, 60);
    EXPECT_GT(f, 0);
    until([&] { return b->getCurrentShot() && b->getCurrentShot()->getType() == KIND_RED; }, 120);
    EXPECT_EQ(b->getComboCount(), 3);
}

TEST_F(BoardSpecials, RiseAndFallWallsPopAndMoveTheBoard)
{
    const struct {
        const char* map;
        float speed;
        int frames; // how long the request lasts
    } cases[] = {{"rise_wall", 150, 60}, {"fall_wall", -150, 30}};
    for (const auto& c : cases) {
        // a mystery shot makes no group, so no other request mixes in
        start(c.map, 1, {KIND_MYSTERY, KIND_MYSTERY, KIND_MYSTERY});
        BubbleList* b = board();
        until([&] { return settled(); });
        touch(engine::TouchPhase::Began, 226.5f, 600);
        touch(engine::TouchPhase::Ended, 226.5f, 600);
        const int popped = until([&] { return countSound("SOUND_QUICK_MOVE") > 0; }, 60);
        ASSERT_GT(popped, 0) << c.map;
        // the wall left its cell at once (the shot may have taken it since)
        EXPECT_TRUE(b->getBubble(9, 4) == nullptr || b->getBubble(9, 4)->getType() == KIND_MYSTERY) << c.map;
        EXPECT_FLOAT_EQ(b->getBoardSpeed(), c.speed) << c.map;
        auto requested = [&] { return b->getMoveUpFlag() || b->getMoveDownFlag(); };
        int lasted = 0;
        while (requested() && lasted < 200) {
            frames(1);
            ++lasted;
        }
        EXPECT_NEAR(lasted, c.frames, 1) << c.map;
        // the shot flew on and landed
        until([&] { return settled(); });
        EXPECT_EQ(countSound("SOUND_HIT_BUBBLE"), 1) << c.map;
        EXPECT_EQ(countSound("SOUND_QUICK_MOVE"), 1) << c.map;
        TearDown();
    }
}

TEST_F(BoardSpecials, AFallingBombExplodesWhereItHung)
{
    // the red landing in (1, 4) bursts the pair; the bomb in (1, 3) loses its hold
    start("drop_bomb", 1, {KIND_RED, KIND_BLUE});
    BubbleList* b = board();
    fire(kStraight);
    EXPECT_EQ(countSound("SOUND_BOMB_EXPLODE"), 1);
    // its blast: columns 2 to 4 of the ceiling row, 1 to 5 of its own row
    EXPECT_TRUE(gone(0, 2) && gone(1, 3));
    EXPECT_FALSE(gone(0, 1));
    EXPECT_FALSE(gone(0, 5));
    EXPECT_EQ(kindAt(1, 0), KIND_WALL_STONE);
    // the blast takes the yellow of (0, 2) and the bomb; the three bubbles of the group, still
    // fading, scored once and are not taken again: 100 + 0 on top of the group's 300
    EXPECT_EQ(b->getTotalScore(), 300 + 100);
}

TEST_F(BoardSpecials, AFallingLaserSweepsFromWhereItHung)
{
    start("drop_laser", 1, {KIND_RED, KIND_BLUE});
    fire(kStraight);
    EXPECT_EQ(countSound("SOUND_LASER"), 1);
    // the left laser in (1, 3) sweeps columns 0 to 3 of rows 1 to 5, walls included
    for (int row = 1; row <= 5; ++row)
        for (int col = 0; col <= 3; ++col) EXPECT_TRUE(gone(row, col)) << row << "," << col;
    EXPECT_EQ(kindAt(2, 8), KIND_WALL_STONE);
    EXPECT_FALSE(gone(0, 2));
}

TEST_F(BoardSpecials, WhatHungOnlyOnASweptBubbleFallsAfterTheSweep)
{
    // the blue in (1, 4) hangs on nothing but the left laser in (1, 3); a shot touching the laser
    // fires it, and the blue must fall (and score) rather than float for the rest of the level
    start("sweep_hanging", 1, {KIND_RED, KIND_BLUE});
    BubbleList* b = board();
    fire(Vec2(203, 600));
    frames(60);
    EXPECT_EQ(countSound("SOUND_LASER"), 1);
    EXPECT_TRUE(gone(1, 3));
    EXPECT_TRUE(gone(1, 4));
    EXPECT_EQ(kindAt(0, 3), KIND_YELLOW);
    EXPECT_EQ(b->getTotalScore(), 100);
}

TEST_F(BoardSpecials, ABombFallingAfterABlastLeavesTheNextShotOnTheLauncher)
{
    // the blast on the bomb at (4, 4) cuts off the bomb at (4, 8); it falls and blasts a frame
    // later, while the next shot jumps onto the launcher: that shot must stay and be fired
    const struct {
        int shot;
        bool fireItem; // the red shot is turned into a fire ball first
    } cases[] = {{KIND_RED, false}, {KIND_STEEL, false}, {KIND_BOMB, false}, {KIND_RED, true}};
    for (const auto& c : cases) {
        start("blast_drop_bomb", 1, {c.shot, KIND_BLUE, KIND_YELLOW, KIND_BLUE}, 1, {{"FIRE_NUM", 1}});
        BubbleList* b = board();
        until([&] { return settled(); });
        if (c.fireItem) b->menuFireCallback(nullptr);
        shootAt(kStraight.x, kStraight.y);
        frames(2);
        const std::string name = std::to_string(c.shot) + (c.fireItem ? " fire" : "");
        ASSERT_GT(until([&] { return settled(); }, 120), 0) << name;
        EXPECT_EQ(countSound("SOUND_BOMB_EXPLODE"), 2) << name;
        EXPECT_TRUE(gone(4, 7) && gone(4, 8)) << name;
        ASSERT_EQ(b->getCurrentShot()->getType(), KIND_BLUE) << name;
        shootAt(kStraight.x, kStraight.y);
        frames(2);
        EXPECT_GT(until([&] { return settled(); }, 120), 0) << name;
        EXPECT_EQ(b->getCurrentShot()->getType(), KIND_YELLOW) << name;
        TearDown();
    }
}

TEST_F(BoardSpecials, AShotUsedUpByABombFallingFromACoinItPoppedEndsItsTurn)
{
    // the coin pops and the shot would fly on, but the bomb that hung on the coin blasts it away
    start("coin_drop_bomb", 1, {KIND_RED, KIND_BLUE, KIND_YELLOW});
    BubbleList* b = board();
    shootAt(kStraight.x, kStraight.y);
    frames(2);
    ASSERT_GT(until([&] { return settled(); }, 120), 0);
    EXPECT_EQ(countSound("SOUND_BOMB_EXPLODE"), 1);
    EXPECT_TRUE(gone(3, 4) && gone(3, 5));
    EXPECT_EQ(b->getCurrentShot()->getType(), KIND_BLUE);
}

TEST_F(BoardSpecials, TwoFallingKeysWinOnce)
{
    start("drop_keys", 1, {KIND_RED, KIND_BLUE}, 1, {{"GOLD", 7}});
    BubbleList* b = board();
    shootAt(kStraight.x, kStraight.y);
    const int won = until([&] { return b->getPlayState() == 3; }, 90);
    ASSERT_GT(won, 0);
    EXPECT_EQ(countSound("SOUND_HIT_KEY"), 1);
    EXPECT_TRUE(gone(1, 3) && gone(2, 3));
    EXPECT_EQ(GameData::getInstance()->getScore(1), 300);
    EXPECT_EQ(gold(), 7); // 300 points pay no coin
    frames(200);
    EXPECT_EQ(countSound("SOUND_WIN"), 1);
    EXPECT_NE(b->getChildByTag(BubbleList::TAG_RESULT_POPUP), nullptr);
}

TEST_F(BoardSpecials, FallingBoxAndCoinPayThirtyCoinsWhenTheyArrive)
{
    start("drop_coins", 1, {KIND_RED, KIND_BLUE}, 1, {{"GOLD", 100}});
    BubbleList* b = board();
    shootAt(kStraight.x, kStraight.y);
    until([&] { return b->getTotalScore() > 0; }, 90);
    // removed at once, not faded
    EXPECT_EQ(b->getBubble(1, 3), nullptr);
    EXPECT_EQ(b->getBubble(2, 3), nullptr);
    EXPECT_EQ(countSound("SOUND_HIT_COIN"), 1); // the coin bubble's puff
    EXPECT_EQ(gold(), 100);
    until([&] { return countSound("SOUND_GET_COIN") == 2; }, 180);
    EXPECT_EQ(gold(), 130);
    EXPECT_EQ(b->getGoldLabel()->getString(), "130");
    EXPECT_EQ(b->getTotalScore(), 300);
}

TEST_F(BoardSpecials, AFallingShadowBurstsOnceAndWhatHungOnItScoresOnce)
{
    // the shadow in (1, 3) and the blue under it fall together
    start("drop_shadow", 1, {KIND_RED, KIND_BLUE});
    BubbleList* b = board();
    fire(kStraight);
    EXPECT_TRUE(gone(1, 3) && gone(2, 3));
    EXPECT_EQ(countSound("SOUND_HIT_AIR"), 1);
    EXPECT_EQ(b->getTotalScore(), 300 + 100);
    EXPECT_EQ(countSound("SOUND_BUBBLE_BURST"), 4);
}

TEST_F(BoardSpecials, LeftLaserSweepsLeftAndDownADiamondEndsItsOwnRowOnly)
{
    start("laser_left");
    BubbleList* b = board();
    frames(1);
    Bubble* laser = b->getBubble(2, 4);
    ASSERT_EQ(laser->getType(), KIND_LASER_LEFT);
    b->onLightBubbleExplored(laser);
    // the flame grows to the left, 0.9 x whole diameters between the laser and the left edge
    auto* flame = dynamic_cast<engine::Sprite*>(b->getChildren().back());
    ASSERT_NE(flame, nullptr);
    EXPECT_FLOAT_EQ(flame->getAnchorPoint().x, 1);
    frames(6);
    EXPECT_NEAR(flame->getScaleX(), 0.9f * static_cast<int>(laser->getPositionX() / 47), 0.05f);
    frames(2);
    // its own row from the left: the blue, then the diamond ends the scan; the laser and the
    // bubbles between stay
    EXPECT_TRUE(gone(2, 0));
    EXPECT_EQ(kindAt(2, 1), KIND_WALL_DIAMOND);
    EXPECT_EQ(kindAt(2, 4), KIND_LASER_LEFT);
    EXPECT_FALSE(gone(2, 2) || gone(2, 3) || gone(2, 5));
    // the row below, iron wall included
    for (int col = 0; col <= 4; ++col) EXPECT_TRUE(gone(3, col)) << col;
    EXPECT_FALSE(gone(3, 5));
    // 100, 100, then the iron (0) still raises the multiplier: 200, 300, 400
    EXPECT_EQ(b->getTotalScore(), 1100);
    EXPECT_EQ(b->getComboCount(), 1);
    EXPECT_TRUE(b->getRisingFlag());
}

TEST_F(BoardSpecials, AShotTouchingALaserIsUsedUp)
{
    start("steel_laser", 1, {KIND_RED, KIND_BLUE, KIND_BLUE});
    BubbleList* b = board();
    fire(Vec2(226.5f, 600));
    EXPECT_EQ(countSound("SOUND_LASER"), 1);
    EXPECT_EQ(countSound("SOUND_HIT_BUBBLE"), 0); // it never landed
    for (int col = 4; col <= 8; ++col) EXPECT_TRUE(gone(5, col)) << col;
    for (int row = 0; row <= 4; ++row)
        for (int col = 0; col < 9; ++col) EXPECT_NE(kindAt(row, col), KIND_RED) << row << "," << col;
    EXPECT_EQ(b->getCurrentShot()->getType(), KIND_BLUE);
}

TEST_F(BoardSpecials, DyeBubblesRecolourTheirPlainNeighboursEvenAFormerDyeBubble)
{
    // ceiling row: yellow, yellow, yellow, dye green, dye red, yellow ...
    start("dye", 1, {KIND_BLUE, KIND_BLUE, KIND_GREEN, KIND_RED});
    BubbleList* b = board();
    fire(kStraight); // lands in (1, 4) against the red dye
    EXPECT_EQ(countSound("SOUND_DYE"), 1);
    EXPECT_EQ(kindAt(1, 4), KIND_RED); // the blue shot itself
    EXPECT_EQ(kindAt(0, 4), KIND_RED); // the dye bubble is a plain red now
    EXPECT_EQ(kindAt(0, 5), KIND_RED);
    EXPECT_EQ(kindAt(0, 3), KIND_DYE_GREEN); // not a plain colour: kept
    EXPECT_EQ(b->getTotalScore(), 0);
    fire(Vec2(200, 600)); // lands in (1, 3) against the green dye
    EXPECT_EQ(countSound("SOUND_DYE"), 2);
    for (auto [row, col] : {std::pair{0, 2}, {0, 3}, {0, 4}, {1, 3}})
        EXPECT_EQ(kindAt(row, col), KIND_GREEN) << row << "," << col;
    EXPECT_EQ(kindAt(1, 4), KIND_RED); // not beside the green dye
    EXPECT_EQ(b->getTotalScore(), 0);  // recolouring never bursts in the same shot
    fire(Vec2(200, 600));
    EXPECT_EQ(b->getTotalScore(), 800); // five greens: 100, 100, 100, 200, 300
}

TEST_F(BoardSpecials, ShadowAndCoinCountTheComboOncePerShotTheBoxByItself)
{
    const struct {
        const char* map;
        int shot;
        Vec2 aim;
        int combo; // from 1 before the shot
        int comboSounds;
        int coins;
    } cases[] = {
        // the shadow counts, the group after it does not count again
        {"shadow", KIND_YELLOW, Vec2(226.5f, 600), 2, 1, 0},
        // the box counts by itself, the coin counts for the shot, the group then adds nothing
        {"coin_box", KIND_RED, kStraight, 3, 2, 30},
    };
    for (const auto& c : cases) {
        start(c.map, 1, {c.shot, KIND_BLUE}, 1, {{"GOLD", 0}});
        BubbleList* b = board();
        const std::string map = c.map;
        b->setComboCount(1);
        fire(c.aim);
        EXPECT_GT(b->getTotalScore(), 0) << map;
        EXPECT_EQ(b->getComboCount(), c.combo) << map;
        EXPECT_EQ(countSound("SOUND_COMBO"), c.comboSounds) << map;
        frames(120);
        EXPECT_EQ(gold(), c.coins) << map;
        TearDown();
    }
}

TEST_F(BoardSpecials, ABlastPaysForTheCoinAndFreesTheKeyItCatches)
{
    start("bomb_coin_key", 1, {}, 1, {{"GOLD", 5}});
    BubbleList* b = board();
    frames(1);
    b->onBombExplored(b->getBubble(1, 4));
    EXPECT_EQ(countSound("SOUND_BOMB_EXPLODE"), 1);
    EXPECT_EQ(countSound("SOUND_HIT_KEY"), 1);
    EXPECT_EQ(b->getPlayState(), 3);
    frames(2);
    EXPECT_TRUE(gone(1, 3) && gone(1, 5) && gone(0, 4) && gone(2, 4));
    EXPECT_EQ(gold(), 5);
    until([&] { return countSound("SOUND_GET_COIN") > 0; }, 120);
    EXPECT_EQ(gold(), 15);
    const int popup = until([&] { return b->getChildByTag(BubbleList::TAG_RESULT_POPUP) != nullptr; }, 200);
    EXPECT_GT(popup, 0);
}

TEST_F(BoardSpecials, TheWinPopupShowsTheScoreAgainstTheTargetAndTheCoinsTheLevelPaid)
{
    start("bomb_coin_key", 3, {}, 1, {{"GOLD", 5}});
    BubbleList* b = board();
    frames(1);
    b->onBombExplored(b->getBubble(1, 4));
    ASSERT_GT(until([&] { return b->getChildByTag(BubbleList::TAG_RESULT_POPUP) != nullptr; }, 300), 0);
    // The popup shows the score saved at the win, which the stars are earned by: the blast
    // freed the key before its own points came in.
    const int total = GameData::getInstance()->getScore(3);
    EXPECT_LT(total, b->getTotalScore());
    EXPECT_EQ(b->getTargetScore(), 27000);
    EXPECT_EQ(b->getCoinsCollected(), 10);
    std::vector<std::string> lines;
    for (engine::Node* child : b->getChildByTag(BubbleList::TAG_RESULT_POPUP)->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) lines.push_back(label->getString());
    const std::string score = LevelListLayer::formatScore(total) + " / 27,000";
    const std::string coins = "+" + std::to_string(10 + total / 2000);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), score), 1) << score;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), coins), 1) << coins;
}

TEST_F(BoardSpecials, FireBallBurnsOnTheLauncherBlastsSilentlyAndItsEntryComesBackPlain)
{
    start("steel", 1, {KIND_RED, KIND_BLUE, KIND_RED, KIND_BLUE}, 1, {{"FIRE_NUM", 2}});
    BubbleList* b = board();
    until([&] { return settled(); });
    Shot* red = b->getCurrentShot();
    ASSERT_EQ(red, b->getPoolShot(2 * KIND_RED));
    b->menuFireCallback(nullptr);
    EXPECT_EQ(red->getType(), KIND_FIRE);
    EXPECT_EQ(GameData::getInstance()->getFireNum(), 1);
    EXPECT_EQ(b->getFireLabel()->getString(), ".1");
    EXPECT_EQ(countSound("SOUND_FIRE_BURNING"), 1);
    // the burning goes on about once a second while it waits
    frames(70);
    EXPECT_EQ(countSound("SOUND_FIRE_BURNING"), 3);
    EXPECT_NE(red->getRotation(), 0); // spinning
    touch(engine::TouchPhase::Began, 226.5f, 600);
    touch(engine::TouchPhase::Ended, 226.5f, 600);
    until([&] { return countSound("SOUND_FIREBALL_EXPLODE") > 0; }, 60);
    EXPECT_EQ(countSound("SOUND_FIREBALL_SHOOT"), 1);
    EXPECT_EQ(countSound("SOUND_SHOOT"), 0);
    EXPECT_EQ(countSound("SOUND_BOMB_EXPLODE"), 0);
    frames(3);
    // a bomb's diamond around the touched bubble, without a burst sound
    EXPECT_GT(b->getTotalScore(), 0);
    EXPECT_EQ(countSound("SOUND_BUBBLE_BURST"), 0);
    EXPECT_FALSE(b->getBlastMuted());
    frames(120);
    EXPECT_EQ(countSound("SOUND_FIRE_BURNING"), 3); // stopped once fired
    // red again from the same pool entry: an ordinary red shot
    EXPECT_EQ(b->getNextShot(), red);
    EXPECT_EQ(red->getType(), KIND_RED);
    EXPECT_FLOAT_EQ(red->getRotation(), 0);
    EXPECT_EQ(red->getNumberOfRunningActions(), 0u);
}

TEST_F(BoardSpecials, TheFuseBurnsOnlyWhileABombWaitsOnTheLauncher)
{
    start("steel", 1, {KIND_RED, KIND_BOMB, KIND_BLUE, KIND_BLUE});
    BubbleList* b = board();
    until([&] { return settled(); });
    frames(30);
    EXPECT_EQ(countSound("SOUND_FUSE_BURNING"), 0); // beside the launcher it is silent
    fire(Vec2(226.5f, 600));
    ASSERT_EQ(b->getCurrentShot()->getType(), KIND_BOMB);
    // from the frame it became the current shot: once, then in the frame after a second passed
    std::vector<int> at;
    for (int f = 0, heard = countSound("SOUND_FUSE_BURNING"); f < 130; ++f) {
        frames(1);
        if (countSound("SOUND_FUSE_BURNING") > heard) {
            heard = countSound("SOUND_FUSE_BURNING");
            at.push_back(f);
        }
    }
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1] - at[0], 61, 1);
    Shot* bomb = b->getCurrentShot();
    touch(engine::TouchPhase::Began, 226.5f, 600);
    touch(engine::TouchPhase::Ended, 226.5f, 600);
    until([&] { return bomb->isOnShot(); }, 10);
    const int fired = countSound("SOUND_FUSE_BURNING");
    until([&] { return countSound("SOUND_BOMB_EXPLODE") > 0; }, 60);
    frames(130);
    EXPECT_EQ(countSound("SOUND_FUSE_BURNING"), fired);
}

TEST_F(BoardSpecials, ItemGuardsInFlightAndAfterTheEnd)
{
    start("steel", 1, {KIND_RED, KIND_BLUE, KIND_RED, KIND_BLUE}, 1, {{"FIRE_NUM", 1}, {"WAVE_NUM", 0}});
    BubbleList* b = board();
    until([&] { return settled(); });
    b->menuWaveCallback(nullptr); // none saved
    EXPECT_FALSE(b->getRisingFlag());
    EXPECT_EQ(countSound("SOUND_CLICK"), 0);
    touch(engine::TouchPhase::Began, 226.5f, 600);
    touch(engine::TouchPhase::Ended, 226.5f, 600);
    frames(5);
    Shot* flying = b->getCurrentShot();
    ASSERT_TRUE(flying && flying->isOnShot());
    b->menuSwapCallback(nullptr); // not while it flies
    EXPECT_EQ(b->getCurrentShot(), flying);
    EXPECT_EQ(countSound("SOUND_CLICK"), 0);
    // the fire ball needs no resting shot: the flying red turns into one and blasts
    b->menuFireCallback(nullptr);
    EXPECT_EQ(flying->getType(), KIND_FIRE);
    EXPECT_EQ(GameData::getInstance()->getFireNum(), 0);
    ASSERT_GT(until([&] { return countSound("SOUND_FIREBALL_EXPLODE") > 0; }, 60), 0);
    EXPECT_EQ(countSound("SOUND_HIT_BUBBLE"), 0);
    until([&] { return settled(); });
    // once the level is over, swapping does nothing
    b->showDie(nullptr);
    ASSERT_EQ(b->getPlayState(), 2);
    b->menuSwapCallback(nullptr);
    b->menuFireCallback(nullptr);
    EXPECT_EQ(countSound("SOUND_CLICK"), 0);
}

TEST_F(BoardSpecials, ShotsReachingTheCeilingThroughAGap)
{
    const struct {
        int shot;
        bool fireBall;
        std::vector<std::string> sounds; // after the shot's own
    } cases[] = {
        {KIND_RED, false, {}},                                       // takes the ceiling cell, silently
        {KIND_BOMB, false, {"SOUND_BOMB_EXPLODE", "SOUND_HIT_AIR"}}, // on a shadow placeholder there
        {KIND_RED, true, {"SOUND_FIREBALL_EXPLODE", "SOUND_BOMB_EXPLODE", "SOUND_HIT_AIR"}},
    };
    for (const auto& c : cases) {
        start("ceiling_gap", 1, {c.shot, KIND_BLUE}, 1, {{"FIRE_NUM", 1}});
        BubbleList* b = board();
        until([&] { return settled(); });
        if (c.fireBall) b->menuFireCallback(nullptr);
        engine::AudioEngine::getInstance().clearPlayedEffects();
        fire(kStraight);
        std::vector<std::string> heard;
        for (const std::string& s : sounds())
            if (s != "SOUND_SHOOT" && s != "SOUND_FIREBALL_SHOOT" && s != "SOUND_READY_GO" &&
                s != "SOUND_FUSE_BURNING" && s != "SOUND_FIRE_BURNING")
                heard.push_back(s);
        EXPECT_EQ(heard, c.sounds) << c.shot << " " << c.fireBall;
        if (c.sounds.empty()) {
            EXPECT_EQ(kindAt(0, 4), KIND_RED);
            EXPECT_EQ(b->getBubble(0, 4)->getLink(Bubble::SIBLING_LEFT), nullptr);
        } else {
            // the blast around (0, 4): columns 2 to 6 of the ceiling row
            for (int col = 2; col <= 6; ++col) EXPECT_TRUE(gone(0, col)) << col;
            EXPECT_FALSE(gone(0, 1) || gone(0, 7));
            EXPECT_EQ(b->getTotalScore(), 200);
        }
        TearDown();
    }
}

TEST_F(BoardSpecials, ABlastThatCatchesTwoKeysWinsOnce)
{
    start("two_keys_blast", 1, {KIND_RED, KIND_BLUE});
    BubbleList* b = board();
    const int gold = GameData::getInstance()->getGoldNum();
    shootAt(kStraight.x, kStraight.y);
    frames(240); // the blast, the win, and the popup 2.5 s later
    EXPECT_EQ(countSound("SOUND_HIT_KEY"), 1);
    EXPECT_EQ(countSound("SOUND_WIN"), 1);
    int popups = 0;
    for (engine::Node* child : b->getChildren()) popups += child->getTag() == 3007;
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(GameData::getInstance()->getGoldNum() - gold, b->getTotalScore() / 2000);
}
