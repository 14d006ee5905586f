// The board's geometry and rule tables as plain functions of numbers: cell positions and
// neighbour cells, the contact test, the landing direction, blast areas, the score order,
// star bands, praise words, the speed rule and the aiming cone. The board uses them, and so can
// anything that plans shots without a scene (the autoplay bot).
#pragma once

#include "engine/math/Geometry.h"

#include <array>
#include <ctime>
#include <functional>
#include <vector>

namespace boardrules {

constexpr int COLUMNS = 9;

// Geometry of one screen: S = 47 * scaleX, row pitch S - 6 * scaleY, column 0 at 15 * scaleX + S/2,
// row 0 at visible top - S/2 - 62 * scaleY. Design units.
struct Metrics {
    float scaleX = 1, scaleY = 1;
    float visibleTop = 720;
    float bubbleSize = 47;
    float rowPitch = 41;
    float gridLeftX = 38.5f;
    float row0Y = 634.5f;
    float ceilingY = 658;
};
Metrics makeMetrics(float scaleX, float scaleY, float visibleTop);

// Offsets of a cell inside the grid (x from column 0's left edge area, y below row 0).
float anchorX(float size, int row, int col);
float anchorY(float size, float scaleY, int row);
engine::Vec2 cellPosition(const Metrics& m, int row, int col);

// The six neighbour cells of (row, col) in link order parentLeft, parentRight, siblingLeft,
// siblingRight, childLeft, childRight; {-1, -1} where the grid has none (rows below are not
// limited here).
struct Cell {
    int row = -1, col = -1;
    bool valid() const { return row >= 0 && col >= 0; }
};
std::array<Cell, 6> neighbourCells(int row, int col);
// The slot a neighbour holds the other in: parentLeft <-> childRight and so on.
int oppositeSlot(int slot);

// Overlap of a point with a bubble centred at (bx, by): 1 - d / S when touching, -1 when not.
// Distances are whole units; tolerance 0.5 touches within S/2, 0 within S.
float collisionTest(float x, float y, float bx, float by, float tolerance, float size);

// Direction from a touched bubble's centre to the contact point, degrees: 90 straight above,
// 0 to the right, -90 below, +-180 to the left. A point at the centre gives 180.
float landingAngle(engine::Vec2 bubble, engine::Vec2 contact);
// Which row of the landing table an angle falls in.
enum class LandingBand {
    BounceLeft,   // 90 to 120: bounce, shot x := bubble x - 23.5
    BounceRight,  // 60 to 90: bounce, shot x := bubble x + 23.5
    Right,        // -20 to 60
    LowerRight,   // -90 to -20
    LowerLeft,    // -160 to -90
    Left          // above 120 or below -160
};
LandingBand landingBand(float angle);

// Columns of a bomb or fire blast centred on (r, c) in row i; first > last when none.
struct ColumnSpan {
    int first = 0, last = -1;
};
ColumnSpan blastColumns(int row, int centreRow, int centreCol);

// The score order rule: the bubbles of one removal list score base x m, m = 1 for the first
// three scoring bubbles and then 2, 3, 4 ...; a zero score does not advance the count.
std::vector<int> orderScores(const std::vector<int>& baseScores);
// The sweep's multiplier for the j-th swept bubble: 1 for j < 3, then j - 1.
int sweepMultiplier(int j);

// The star group lit for a total against the target: 0 none, 1, 2, 3.
int starBand(int total, int target);
// Stars the level-complete popup awards for a score: 3 at the target, 2 above 0.55 of it, else 1.
int earnedStars(int score, int target);
// The progress bar's value: total / (target + target / 2) x 100, at most 80, truncated.
int progressPercent(int total, int target);
// The praise word for n bubbles removed at once: 0 Excellent, 1 Good, 2 Great, 3 Nice (the
// PraiseText kinds), -1 none.
int praiseKind(int n);

// The speed rule. Flags in their order of precedence.
enum class MotionFlag { Rising, MoveUp, MoveDown, None };
float speedFor(MotionFlag flag, int bottomRowDepth);

// Aiming: the angle the board computes for a touch at p with the launcher at l (board at the
// origin of its parent), and whether the cone accepts it.
float aimAngle(engine::Vec2 launcher, engine::Vec2 p);
bool isAimAccepted(float angle);

// The column under a shot reaching the ceiling band.
int ceilingColumn(float x, float gridLeftX, float size);

// The local time the shadow bubbles read to reseed the random generator. Tests and the scenario
// runner fix it; by default it is the system's local time.
std::tm localTime();
void setLocalTimeSource(std::function<std::tm()> source);

} // namespace boardrules
