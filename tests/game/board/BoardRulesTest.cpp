// The board's numbers and tables: cell geometry and neighbours, the contact test, landing bands,
// the score order, stars, progress, praise, the speed rule, the aiming cone, blasts and pairs.
#include "board/BoardRules.h"

#include "board/BubbleKind.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace boardrules;

TEST(BoardRulesTest, CellPositionsOnTheDesignScreen)
{
    const Metrics m = makeMetrics(1, 1, 720);
    EXPECT_FLOAT_EQ(m.bubbleSize, 47);
    EXPECT_FLOAT_EQ(m.rowPitch, 41);
    EXPECT_FLOAT_EQ(m.ceilingY, 658);
    const struct {
        int row, col;
        float x, y;
    } cases[] = {
        {0, 0, 38.5f, 634.5f}, {0, 1, 85.5f, 634.5f}, {0, 8, 414.5f, 634.5f},
        {1, 0, 62, 593.5f},    {1, 8, 438, 593.5f},   {2, 0, 38.5f, 552.5f},
    };
    for (const auto& c : cases) {
        const engine::Vec2 p = cellPosition(m, c.row, c.col);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.row << "," << c.col;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.row << "," << c.col;
    }
}

TEST(BoardRulesTest, NeighbourCellsAtTheEdges)
{
    // odd row, column 8: no parentRight and no childRight
    auto n = neighbourCells(1, 8);
    EXPECT_TRUE(n[0].valid());
    EXPECT_FALSE(n[1].valid());
    EXPECT_FALSE(n[3].valid());
    EXPECT_FALSE(n[5].valid());
    EXPECT_EQ(n[0].row, 0);
    EXPECT_EQ(n[0].col, 8);
    // even row, column 0: no parentLeft and no childLeft
    n = neighbourCells(2, 0);
    EXPECT_FALSE(n[0].valid());
    EXPECT_FALSE(n[4].valid());
    EXPECT_EQ(n[1].row, 1);
    EXPECT_EQ(n[1].col, 0);
    EXPECT_EQ(n[5].col, 0);
    // the ceiling row has no parents
    n = neighbourCells(0, 4);
    EXPECT_FALSE(n[0].valid());
    EXPECT_FALSE(n[1].valid());
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(oppositeSlot(oppositeSlot(slot)), slot);
}

TEST(BoardRulesTest, ContactTolerance)
{
    const struct {
        float dx, dy, tolerance;
        bool contact;
        float overlap;
    } cases[] = {
        {47, 0, 0, false, 0}, // exactly S apart on the wall side: overlap 0 is no contact
        {46, 0, 0, true, 1 / 47.0f}, {23.5f, 0, 0.5f, true, 0.5f}, // S/2 from an inner bubble (whole units: 23)
        {24, 0, 0.5f, false, -1},    {0, 0, 0.5f, true, 1},        {30, 40, 0, false, -1}, // 50 apart
    };
    for (const auto& c : cases) {
        const float v = collisionTest(100 + c.dx, 300 + c.dy, 100, 300, c.tolerance, 47);
        EXPECT_EQ(v > 0, c.contact) << c.dx << "," << c.dy;
        EXPECT_NEAR(v, c.overlap, 0.02f) << c.dx << "," << c.dy;
    }
}

TEST(BoardRulesTest, LandingBands)
{
    const engine::Vec2 x(200, 400);
    auto bandAt = [&](float degrees) {
        const float r = degrees / 57.29578f;
        return landingBand(landingAngle(x, x + engine::Vec2(std::cos(r), std::sin(r)) * 40));
    };
    EXPECT_EQ(bandAt(100), LandingBand::BounceLeft);
    EXPECT_EQ(bandAt(119), LandingBand::BounceLeft);
    EXPECT_EQ(bandAt(61), LandingBand::BounceRight);
    EXPECT_EQ(bandAt(30), LandingBand::Right);
    EXPECT_EQ(bandAt(-19), LandingBand::Right);
    EXPECT_EQ(bandAt(-60), LandingBand::LowerRight);
    EXPECT_EQ(bandAt(-120), LandingBand::LowerLeft);
    EXPECT_EQ(bandAt(150), LandingBand::Left);
    EXPECT_EQ(bandAt(-170), LandingBand::Left);
    EXPECT_FLOAT_EQ(landingAngle(x, x + engine::Vec2(0, 30)), 90);
    EXPECT_FLOAT_EQ(landingAngle(x, x + engine::Vec2(0, -30)), -90);
    EXPECT_EQ(landingBand(landingAngle(x, x)), LandingBand::Left); // no direction: the last row
}

TEST(BoardRulesTest, ScoreOrderAndSweepMultiplier)
{
    EXPECT_EQ(orderScores({100, 100, 100, 100, 100}), (std::vector<int>{100, 100, 100, 200, 300}));
    // colourless bubbles score 0 and do not advance the count
    EXPECT_EQ(orderScores({100, 0, 100, 100, 0, 100}), (std::vector<int>{100, 0, 100, 100, 0, 200}));
    const int sweep[] = {1, 1, 1, 2, 3, 4};
    for (int j = 0; j < 6; ++j) EXPECT_EQ(sweepMultiplier(j), sweep[j]);
}

TEST(BoardRulesTest, StarsProgressAndPraise)
{
    const int target = 21000; // level 1
    const struct {
        int total, band;
    } bands[] = {{0, 0}, {5249, 0}, {5250, 1}, {11549, 1}, {11550, 2}, {20999, 2}, {21000, 3}};
    for (const auto& b : bands) EXPECT_EQ(starBand(b.total, target), b.band) << b.total;
    EXPECT_EQ(earnedStars(21000, target), 3);
    EXPECT_EQ(earnedStars(11550, target), 1); // exactly 0.55 of the target
    EXPECT_EQ(earnedStars(11551, target), 2);
    EXPECT_EQ(progressPercent(25200, target), 80);
    EXPECT_EQ(progressPercent(90000, target), 80);
    EXPECT_EQ(progressPercent(3150, target), 10);
    const struct {
        int n, kind;
    } praise[] = {{5, -1}, {6, 1}, {8, 1}, {9, 3}, {11, 3}, {12, 2}, {13, 2}, {14, 0}, {15, -1}};
    for (const auto& p : praise) EXPECT_EQ(praiseKind(p.n), p.kind) << p.n;
}

TEST(BoardRulesTest, SpeedRule)
{
    const struct {
        MotionFlag flag;
        int depth;
        float speed;
    } cases[] = {
        {MotionFlag::Rising, 0, -100},   {MotionFlag::Rising, 3, -9.5f},   {MotionFlag::Rising, 6, 70},
        {MotionFlag::MoveUp, -1, -100},  {MotionFlag::MoveUp, 5, -9.5f},   {MotionFlag::MoveUp, 9, 150},
        {MotionFlag::MoveDown, 0, -100}, {MotionFlag::MoveDown, 1, -9.5f}, {MotionFlag::MoveDown, 6, -150},
        {MotionFlag::None, 0, -100},     {MotionFlag::None, 5, -100},      {MotionFlag::None, 6, -9.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(speedFor(c.flag, c.depth), c.speed) << static_cast<int>(c.flag) << " " << c.depth;
}

TEST(BoardRulesTest, AimingCone)
{
    const engine::Vec2 launcher(240, 126);
    auto at = [&](float degrees) {
        const float r = degrees / 57.29578f;
        return aimAngle(launcher, launcher + engine::Vec2(std::cos(r), std::sin(r)) * 200);
    };
    EXPECT_NEAR(at(90), -90, 1e-3);
    EXPECT_TRUE(isAimAccepted(-20));
    EXPECT_TRUE(isAimAccepted(-160));
    EXPECT_FALSE(isAimAccepted(-19.9f));
    EXPECT_FALSE(isAimAccepted(-160.1f));
    EXPECT_TRUE(isAimAccepted(at(21)));
    EXPECT_FALSE(isAimAccepted(at(19)));
    EXPECT_FALSE(isAimAccepted(at(-90))); // straight down
    EXPECT_FALSE(isAimAccepted(at(0)));   // sideways
}

TEST(BoardRulesTest, BlastAreaOfABombInColumnZero)
{
    // a bomb in column 0 of row 4
    const struct {
        int row, first, last;
    } rows[] = {{2, 0, 0}, {3, 0, 1}, {4, 0, 2}, {5, 0, 1}, {6, 0, 0}};
    for (const auto& r : rows) {
        const ColumnSpan s = blastColumns(r.row, 4, 0);
        EXPECT_EQ(s.first, r.first) << r.row;
        EXPECT_EQ(s.last, r.last) << r.row;
    }
    EXPECT_GT(blastColumns(1, 4, 0).first, blastColumns(1, 4, 0).last);
    EXPECT_GT(blastColumns(7, 4, 0).first, blastColumns(7, 4, 0).last);
    const ColumnSpan mid = blastColumns(4, 4, 4);
    EXPECT_EQ(mid.first, 2);
    EXPECT_EQ(mid.last, 6);
}

TEST(BoardRulesTest, KindsAndPairs)
{
    EXPECT_EQ(bubblekind::pairPicture(0), "Bubble/Bubble_Blue_Cyan.png");
    EXPECT_EQ(bubblekind::pairPicture(5), "Bubble/Bubble_Blue_Yellow.png");
    EXPECT_EQ(bubblekind::pairPicture(6), "Bubble/Bubble_Cyan_Blue.png");
    EXPECT_EQ(bubblekind::pairPicture(30), "Bubble/Bubble_Red_Blue.png");
    EXPECT_EQ(bubblekind::pairPicture(41), "Bubble/Bubble_Yellow_Red.png");
    EXPECT_EQ(bubblekind::pairColours(30).first, KIND_RED);
    EXPECT_EQ(bubblekind::pairColours(30).second, KIND_BLUE);
    for (int i = 0; i < bubblekind::PAIR_COUNT; ++i) {
        const auto p = bubblekind::pairColours(i);
        EXPECT_NE(p.first, p.second);
        EXPECT_EQ(bubblekind::pairIndexOf(p.first, p.second), i);
    }
    EXPECT_FALSE(bubblekind::isColorful(KIND_MYSTERY));
    EXPECT_TRUE(bubblekind::isColorful(KIND_TWO_COLOUR));
    EXPECT_TRUE(bubblekind::isColorful(KIND_RAINBOW));
    EXPECT_EQ(bubblekind::targetColour(KIND_SPLIT_BLUE), KIND_BLUE);
    EXPECT_EQ(bubblekind::targetColour(KIND_DYE_RED), KIND_RED);
    EXPECT_EQ(bubblekind::targetColour(KIND_DYE_YELLOW), KIND_YELLOW);
    EXPECT_EQ(bubblekind::recolourPicture(KIND_FIRE), "Prop/Bubble_Bomb.png");
    EXPECT_EQ(bubblekind::shotPicture(KIND_KEY), "Prop/Bubble_Key.png");
}

// A bubble still fading out no longer holds its cell: the landing and ceiling rules treat it as
// gone, so a shot fired during a burst settles where it touches rather than flying on.
TEST(BoardRulesTest, FadingCellsAreFreeForLandingAndTheCeiling)
{
    const Metrics m = makeMetrics(1, 1, 720);
    struct Grid {
        CellView cells[2][COLUMNS] = {};
        CellView operator()(int r, int c) const { return r < 2 ? cells[r][c] : CellView{}; }
    };
    auto bubble = [&](int r, int c, bool fading) {
        const engine::Vec2 p = cellPosition(m, r, c);
        return CellView{true, fading, p.x, p.y, KIND_RED};
    };
    for (const bool fading : {false, true}) {
        Grid g;
        g.cells[0][4] = bubble(0, 4, fading);
        // Reaching the ceiling just left of (0, 4): past a standing bubble the shot takes (0, 3),
        // past a fading one it takes the cell itself.
        const Cell top = ceilingCell(g, 4, g.cells[0][4].x - 10);
        EXPECT_EQ(top.col, fading ? 4 : 3) << "fading " << fading;

        // Touching (0, 3) from its right, with (0, 4) standing or fading: the shot takes (0, 4)
        // only when it is fading; else it goes on to the cell below.
        g.cells[0][3] = bubble(0, 3, false);
        const engine::Vec2 at(g.cells[0][3].x, g.cells[0][3].y);
        const Landing land = landingCell(g, 22, 0, 3, at, at + engine::Vec2(20, -5), at.x + 20);
        ASSERT_EQ(land.kind, Landing::Kind::Target);
        EXPECT_EQ(land.row, fading ? 0 : 1) << "fading " << fading;
        EXPECT_EQ(land.col, fading ? 4 : 3) << "fading " << fading;
    }
}
