// The planning half of the board rules on plain boards: the danger line, colour groups, what
// falls, how deep the key lies, the ceiling rule and aim points. (The flight itself is checked
// against the game in ShotPredictionTest.)
#include "board/PlainBoard.h"

#include "board/BubbleKind.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using namespace boardrules;

namespace {

const Metrics kDesign = makeMetrics(1, 1, 720);

// A still board from rows of kinds (-1 empty), laid out as at the start of play.
PlainBoard boardOf(std::initializer_list<std::vector<int>> rows)
{
    return startBoard(std::vector<std::vector<int>>(rows), kDesign, 0, 720);
}

int size(const std::vector<Cell>& cells) { return static_cast<int>(cells.size()); }

} // namespace

TEST(PlainBoard, DangerLineFollowsTheMapsHeight)
{
    const DangerLine tall = dangerLine(kDesign, 10, 0);
    EXPECT_FLOAT_EQ(tall.y, 211);
    EXPECT_FLOAT_EQ(tall.excess, 140.5f);
    const DangerLine shortMap = dangerLine(kDesign, 6, 0);
    EXPECT_FLOAT_EQ(shortMap.y, 258.5f);
    EXPECT_FLOAT_EQ(shortMap.excess, 0);
    EXPECT_FLOAT_EQ(shortMap.midLineY, 481.75f);
    EXPECT_TRUE(isBelowDangerLine(234, 47, 258.5f));
    EXPECT_FALSE(isBelowDangerLine(282, 47, 258.5f));
    // A tall map starts scrolled up by the excess, its bottom row well above the line.
    const PlainBoard b = startBoard(std::vector<std::vector<int>>(10, std::vector<int>(9, 0)), kDesign, 0, 720);
    EXPECT_FLOAT_EQ(b.at(9, 0).position.y, 634.5f - 9 * 41 + 140.5f);
    EXPECT_FALSE(isBelowDangerLine(b.at(9, 0).position.y, 47, b.dangerLineY));
}

TEST(PlainBoard, ColourGroupsFollowTheMatchingRules)
{
    const int R = KIND_RED, B = KIND_BLUE, G = KIND_GREEN, E = -1;
    struct Case {
        const char* what;
        PlainBoard board;
        Cell at;
        int expected;
    };
    PlainBoard pair = boardOf({{R, B, E, E, E, E, E, E, E}, {E, E, E, E, E, E, E, E, E}});
    pair.place(1, 0, KIND_TWO_COLOUR, R, B); // below both: a red-blue pair
    const std::vector<Case> cases = {
        {"a red between two reds", boardOf({{R, R, E, E, E, E, E, E, E}, {R, E, E, E, E, E, E, E, E}}), {1, 0}, 3},
        {"a run of five", boardOf({{R, R, R, R, R, E, E, E, E}}), {0, 0}, 5},
        {"a rainbow beside two greens",
         boardOf({{G, G, E, E, E, E, E, E, E}, {KIND_RAINBOW, E, E, E, E, E, E, E, E}}),
         {1, 0},
         3},
        {"a rainbow beside a green and a blue",
         boardOf({{G, B, E, E, E, E, E, E, E}, {KIND_RAINBOW, E, E, E, E, E, E, E, E}}),
         {1, 0},
         1},
        {"a two-colour bubble between its colours", pair, {1, 0}, 3},
        {"a mystery bubble among reds",
         boardOf({{R, R, E, E, E, E, E, E, E}, {KIND_MYSTERY, E, E, E, E, E, E, E, E}}),
         {1, 0},
         1},
    };
    for (const Case& c : cases) EXPECT_EQ(size(colourGroup(c.board, c.at.row, c.at.col)), c.expected) << c.what;
}

TEST(PlainBoard, WhatLosesItsHoldFalls)
{
    const int R = KIND_RED, B = KIND_BLUE, E = -1;
    // A blue hangs from the ceiling only through the red at (1, 0); a second blue also touches (0, 2).
    PlainBoard b = boardOf({{R, E, B, E, E, E, E, E, E}, {R, B, E, E, E, E, E, E, E}, {B, E, E, E, E, E, E, E, E}});
    b.at(0, 0).bursting = true;
    std::vector<Cell> drops = hangingCells(b, {{0, 0}, {1, 0}});
    ASSERT_EQ(size(drops), 1);
    EXPECT_EQ(drops[0].row, 2);
    EXPECT_EQ(drops[0].col, 0);
    // Nothing falls while every part still reaches row 0.
    EXPECT_TRUE(hangingCells(boardOf({{R, R, E, E, E, E, E, E, E}, {R, E, E, E, E, E, E, E, E}}), {{0, 0}}).empty());
}

TEST(PlainBoard, KeyCoverCountsTheBubblesInFront)
{
    const int R = KIND_RED, K = KIND_KEY, E = -1;
    const std::vector<int> full(9, R);
    EXPECT_EQ(keyCover(boardOf({full, {R, R, R, R, K, R, R, R, R}})), 0);
    EXPECT_EQ(keyCover(boardOf({full, {R, R, R, R, K, R, R, R, R}, full, full})), 2);
    EXPECT_EQ(keyCover(boardOf({{R, R, R, E, K, E, R, R, R}, full})), 1);
    EXPECT_EQ(keyCover(boardOf({full})), -1);
}

TEST(PlainBoard, CeilingRuleTakesTheNearerOrTheFreeTopCell)
{
    const int R = KIND_RED, E = -1;
    const PlainBoard b = boardOf({{E, E, E, R, E, E, E, E, R}});
    auto cellAt = [&b](int r, int c) { return b.view(r, c); };
    const float x3 = b.at(0, 3).position.x;
    const Cell left = ceilingCell(cellAt, 3, x3 - 5);
    EXPECT_EQ(left.row, 0);
    EXPECT_EQ(left.col, 2);
    const Cell right = ceilingCell(cellAt, 3, x3 + 5);
    EXPECT_EQ(right.row, 0);
    EXPECT_EQ(right.col, 4);
    // Right of the corner bubble the shot settles under it.
    const Cell corner = ceilingCell(cellAt, 8, b.at(0, 8).position.x + 2);
    EXPECT_EQ(corner.row, 1);
    EXPECT_EQ(corner.col, 8);
}

TEST(PlainBoard, AimPointsGiveBackTheirAngle)
{
    const engine::Vec2 launcher = launcherPosition(240, 0);
    EXPECT_FLOAT_EQ(launcher.y, 126);
    for (float a : {-159.9f, -135.0f, -90.0f, -45.5f, -20.1f}) {
        const engine::Vec2 p = aimPoint(launcher, a, 200);
        EXPECT_NEAR(aimAngle(launcher, p), a, 0.01f);
        EXPECT_TRUE(isAimAccepted(aimAngle(launcher, p)));
    }
    EXPECT_NEAR(aimPoint(launcher, -90, 200).x, 240, 1e-3);
    EXPECT_NEAR(aimPoint(launcher, -90, 200).y, 326, 1e-3);
}
