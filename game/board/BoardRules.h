// The board's geometry and rule tables as plain functions of numbers: cell positions and
// neighbour cells, the contact test, the landing direction, blast areas, the score order,
// star bands, praise words, the speed rule and the aiming cone, the contact search and the landing
// and ceiling rules. The live board and the plain board (PlainBoard.h) both play by them.
#pragma once

#include "engine/math/Geometry.h"

#include <array>
#include <cmath>
#include <cstdint>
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
    BounceLeft,  // 90 to 120: bounce, shot x := bubble x - 23.5
    BounceRight, // 60 to 90: bounce, shot x := bubble x + 23.5
    Right,       // -20 to 60
    LowerRight,  // -90 to -20
    LowerLeft,   // -160 to -90
    Left         // above 120 or below -160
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
// The score that earns three stars on `level`.
inline int targetScore(int level) { return level * 3000 + 18000; }
// The progress bar's value: total / (target + target / 2) x 100, at most 80, truncated.
int progressPercent(int total, int target);
// The praise word for n bubbles removed at once: 0 Excellent, 1 Good, 2 Great, 3 Nice (the
// PraiseText kinds), -1 none.
int praiseKind(int n);
// A removal of n bubbles at once earns a praise word: six or more, by a shot that did not bounce.
bool earnsPraise(int n, bool bounced);

// The speed rule. Flags in their order of precedence. `creep` scales the downward speeds only (the
// player's creep speed option: 1, 0.75 or 0.5).
enum class MotionFlag { Rising, MoveUp, MoveDown, None };
float speedFor(MotionFlag flag, int bottomRowDepth, float creep = 1);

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
// The clock a recorded game and its replays read: 12:34:56 on 1 June 2024 moved on by `seed`
// minutes, so that every seed wobbles its shadows (and deals after them) its own way. Shadow
// bubbles read only the minutes and the seconds.
std::tm seededLocalTime(long seed);

// --- A shot's frame ----------------------------------------------------------------------------

// The contact sweep of one frame: from where the last wall check left the shot, twice the frame's
// motion ahead (to `next`, one frame on), in steps of at most one unit. A shot that has just moved
// past a side wall (it stands at `at`, outside minX..maxX) is set on the wall and turned by the
// next wall check, so the points beyond `at` are folded back the way it will then fly: without
// that, the sweep would look for contacts behind the wall and the shot would fly a frame into the
// bubbles beside it.
struct PathSweep {
    engine::Vec2 from, delta;
    int n = 1;
    int foldAfter = -1;  // the points after this one are folded (-1: none)
    float foldSum = 0;   // a folded point's x is foldSum - x
    int points() const { return 2 * n; }
    engine::Vec2 at(int i) const
    {
        engine::Vec2 p = from + delta * (static_cast<float>(i) / static_cast<float>(n));
        if (foldAfter >= 0 && i > foldAfter) p.x = foldSum - p.x;
        return p;
    }
};
PathSweep pathSweep(engine::Vec2 last, engine::Vec2 next, engine::Vec2 at, float minX, float maxX);
// The top stretch of the screen where a steel ball's touches do nothing (210 design units, not scaled).
bool inSteelHighZone(float y, float visibleHeight);
// A steel ball's flight is over after a frame when it touched a diamond wall (`stopped`) in it, or
// reached the top of the map, or, in the high zone, the top of the screen.
bool steelFlightOver(bool touched, bool stopped, float y, float tipY, float visibleHeight);
// A shot at y has reached the ceiling band under the top of the map at tipY.
bool inCeilingBand(float y, float tipY, float size);

// --- The board's frame, as numbers ------------------------------------------------------------

// Where the launcher stands: above the bottom of the visible area by 126 design units (not scaled).
engine::Vec2 launcherPosition(float visibleCentreX, float visibleBottom);
// The danger line of a map of mapRowCount rows: mapRowCount + 2 diameters and a half below the
// ceiling, but never below 211 units above the visible bottom; `excess` is how far the map must
// scroll up at the start so that its bottom keeps that distance (0 when it need not scroll).
struct DangerLine {
    float y = 0;
    float excess = 0;
    float midLineY = 0; // halfway between the line and the ceiling, raised by half a diameter
};
DangerLine dangerLine(const Metrics& m, int mapRowCount, float visibleBottom);
// True when a bubble centred at y (not sliding into its cell) reaches below the danger line.
bool isBelowDangerLine(float bubbleY, float size, float dangerLineY);
// The touch point `reach` units from the launcher in the direction of an aim angle (degrees,
// -90 straight up, -160 to the upper left, -20 to the upper right).
engine::Vec2 aimPoint(engine::Vec2 launcher, float angle, float reach);

// --- Contact and landing on any grid ----------------------------------------------------------

// What the contact search and the landing rule see of one grid cell.
struct CellView {
    bool occupied = false; // the grid entry holds a bubble, bursting or not
    bool bursting = false;
    float x = 0, y = 0; // the bubble's position on the board
    int kind = -1;
};

struct Contact {
    int row = -1, col = -1;
    float overlap = 0; // 1 - distance / S of the contact, 0 when none
    bool found() const { return overlap > 0; }
};

// The contact search for one point (x, y) of a shot's path: the rows from lastRow up to firstRow
// (0 for the whole board), in each the cell under x and, while nothing has been found, the one
// to its right; a contact in a higher row replaces one found lower. shotX is the flying shot's
// own x, which the side columns' tolerance looks at (not the point's). cellAt(row, col) gives a
// CellView and is only asked for columns 0 to 8.
template <class CellAt>
Contact findContact(const CellAt& cellAt, int firstRow, int lastRow, float x, float y, float shotX, float gridLeftX,
                    float size)
{
    Contact hit;
    // A bubble a diameter and a unit away on either axis is never touched; skip the square root.
    auto near = [&](const CellView& b) { return std::fabs(x - b.x) < size + 1 && std::fabs(y - b.y) < size + 1; };
    for (int r = lastRow; r >= firstRow; --r) {
        const float shift = (r % 2 == 1) ? size / 2 : 0;
        const int c = static_cast<int>((x - gridLeftX - shift) / size);
        if (c >= 0 && c <= 8) {
            const CellView b = cellAt(r, c);
            if (b.occupied && !b.bursting && near(b)) {
                const float tol = ((c == 0 && shotX < b.x) || (c == 8 && shotX > b.x)) ? 0 : 0.5f;
                const float v = collisionTest(x, y, b.x, b.y, tol, size);
                if (v > 0) hit = {r, c, v};
            }
        }
        if (!hit.found() && c >= -1 && c <= 7) {
            const CellView b = cellAt(r, c + 1);
            if (b.occupied && !b.bursting && near(b)) {
                const float tol = ((c + 1 == 0 && b.x > shotX) || (c + 1 == 8 && shotX > b.x)) ? 0 : 0.5f;
                const float v = collisionTest(x, y, b.x, b.y, tol, size);
                if (v > 0) hit = {r, c + 1, v};
            }
        }
    }
    return hit;
}

// The landing rule for a shot at shotX whose path touched the bubble of cell (row, col), centred at
// `hit`, at the point `contact`: the cell it settles in, or a bounce off the top of the bubble (the
// shot turns and is set 23.5 units left or right of the bubble), or nothing (it flies on). A cell
// past the side walls counts as taken. gridRows bounds the grid.
struct Landing {
    enum class Kind { None, Target, BounceLeft, BounceRight } kind = Kind::None;
    int row = -1, col = -1;
};
template <class CellAt>
Landing landingCell(const CellAt& cellAt, int gridRows, int row, int col, engine::Vec2 hit, engine::Vec2 contact,
                    float shotX)
{
    const int r = row, c = col;
    const bool odd = r % 2 == 1;
    const int ll = odd ? c : (c - 1 < 0 ? 0 : c - 1);
    const int lr = odd ? (c + 1 > 8 ? 8 : c + 1) : c;
    auto inside = [&](int rr, int cc) { return cc >= 0 && cc <= 8 && rr >= 0 && rr < gridRows; };
    // A fading bubble's cell is free: it finishes its fade without taking the cell back. (Counting
    // it as taken sent shots on through live bubbles to snap in rows further down.)
    auto freeCell = [&](int rr, int cc) {
        if (!inside(rr, cc)) return false;
        const CellView v = cellAt(rr, cc);
        return !v.occupied || v.bursting;
    };
    auto bubbleX = [&](int rr, int cc) {
        if (!inside(rr, cc)) return 0.0f;
        const CellView v = cellAt(rr, cc);
        return v.occupied ? v.x : 0.0f;
    };
    Landing out;
    int tr = r, tc = c;
    switch (landingBand(landingAngle(hit, contact))) {
    case LandingBand::BounceLeft: out.kind = Landing::Kind::BounceLeft; return out;
    case LandingBand::BounceRight: out.kind = Landing::Kind::BounceRight; return out;
    case LandingBand::Right:
        if (freeCell(r, c + 1)) {
            tr = r;
            tc = c + 1;
        } else {
            tr = r + 1;
            tc = lr;
        }
        break;
    case LandingBand::LowerRight:
        if (freeCell(r + 1, lr)) {
            tr = r + 1;
            tc = lr;
        } else if (shotX < bubbleX(r + 1, lr)) {
            tr = r + 1;
            tc = ll;
        } else {
            tr = r;
            tc = c + 1 > 8 ? 8 : c + 1;
        }
        break;
    case LandingBand::LowerLeft:
        if (freeCell(r + 1, ll)) {
            tr = r + 1;
            tc = ll;
        } else if (shotX > bubbleX(r + 1, ll)) {
            tr = r + 1;
            tc = lr;
        } else {
            tr = r;
            tc = c - 1;
        }
        break;
    case LandingBand::Left:
        if (freeCell(r, c - 1)) {
            tr = r;
            tc = c - 1;
        } else {
            tr = r + 1;
            tc = ll;
        }
        break;
    }
    if (!inside(tr, tc)) return out;
    const CellView there = cellAt(tr, tc);
    if (there.occupied && !there.bursting) return out;
    out.kind = Landing::Kind::Target;
    out.row = tr;
    out.col = tc;
    return out;
}

// The cell a shot reaching the ceiling band at x settles in, by the ceiling rule; col is
// ceilingColumn(x) (at least 0). Past the left wall beside the corner bubble it is the cell under
// that bubble.
template <class CellAt>
Cell ceilingCell(const CellAt& cellAt, int col, float x)
{
    // Fading bubbles are already gone for this rule, as for the landing rule.
    auto standing = [&](int c) {
        const CellView v = cellAt(0, c);
        return v.occupied && !v.bursting;
    };
    const CellView top = cellAt(0, col);
    if (standing(col) && x < top.x) {
        if (col - 1 < 0) return {1, 0};
        return {0, col - 1};
    }
    if (standing(col) && x > top.x) col = col + 1 > 8 ? 8 : col + 1;
    const bool cornerTaken = standing(8);
    return {(col == 8 && cornerTaken) ? 1 : 0, col};
}

} // namespace boardrules
