// Board geometry and rule tables.
#include "board/BoardRules.h"

#include "board/BubbleKind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace boardrules {

Metrics makeMetrics(float scaleX, float scaleY, float visibleTop)
{
    Metrics m;
    m.scaleX = scaleX;
    m.scaleY = scaleY;
    m.visibleTop = visibleTop;
    // The diameter follows scaleX alone, while rows overlap by 6 units of scaleY. It has to be set
    // before the fields below, which build on it. At scale 1 with the top at 720 the results equal
    // the defaults in Metrics.
    m.bubbleSize = 47 * scaleX;
    m.rowPitch = m.bubbleSize - 6 * scaleY;
    m.gridLeftX = 15 * scaleX + m.bubbleSize / 2;
    m.row0Y = visibleTop - m.bubbleSize / 2 - 62 * scaleY;
    // Only this offset is cut to whole units: at scaleY 1.01 it is 62, while row0Y uses 62.62.
    m.ceilingY = visibleTop - static_cast<float>(static_cast<int>(62 * scaleY));
    return m;
}

float anchorX(float size, int row, int col)
{
    // Odd rows sit half a bubble to the right: at size 47, row 1, column 2 gives 94 + 23.5 =
    // 117.5.
    return size * static_cast<float>(col) + size / 2 * static_cast<float>(row % 2);
}

float anchorY(float size, float scaleY, int row) { return (size - 6 * scaleY) * static_cast<float>(row); }

engine::Vec2 cellPosition(const Metrics& m, int row, int col)
{
    // Works the origin out again instead of reading gridLeftX and row0Y, so a changed offset must
    // be changed in makeMetrics too.
    return {15 * m.scaleX + m.bubbleSize / 2 + anchorX(m.bubbleSize, row, col),
            m.visibleTop - m.bubbleSize / 2 - 62 * m.scaleY - anchorY(m.bubbleSize, m.scaleY, row)};
}

std::array<Cell, 6> neighbourCells(int row, int col)
{
    std::array<Cell, 6> out{};
    // Column of the left neighbour in the rows above and below, which share the same shift. Cell
    // (1, 3) touches columns 3 and 4 there, cell (2, 3) columns 2 and 3.
    const int p = (row % 2 == 1) ? col : col - 1;
    if (row > 0 && p >= 0) out[0] = {row - 1, p};
    if (row > 0 && p + 1 <= 8) out[1] = {row - 1, p + 1};
    if (col >= 1) out[2] = {row, col - 1};
    if (col <= 7) out[3] = {row, col + 1};
    if (p >= 0) out[4] = {row + 1, p};
    if (p + 1 <= 8) out[5] = {row + 1, p + 1};
    return out;
}

int oppositeSlot(int slot)
{
    static constexpr int kOpposite[6] = {5, 4, 3, 2, 1, 0};
    return (slot >= 0 && slot < 6) ? kOpposite[slot] : -1;
}

float collisionTest(float x, float y, float bx, float by, float tolerance, float size)
{
    // The casts drop fractions before the distance is taken, so an offset of 23.9 counts as 23 and
    // still touches within 23.5.
    const float dx = std::fabs(static_cast<float>(static_cast<int>(x - bx)));
    const float dy = std::fabs(static_cast<float>(static_cast<int>(y - by)));
    const float d = std::sqrt(dx * dx + dy * dy);
    // At tolerance 0 a distance of exactly `size` returns 0, which findContact treats as no
    // contact.
    if (d <= size * (1 - tolerance)) return 1 - d / size;
    return -1;
}

float landingAngle(engine::Vec2 bubble, engine::Vec2 contact)
{
    const float len = (bubble - contact).length();
    if (len <= 0) return 180; // no direction: the last row of the table
    float c = (bubble.x - contact.x) / len;
    // Rounding can push the ratio just past 1, where acos gives NaN.
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    const float theta = std::acos(c) * 57.29578f;
    // c points from contact to bubble, so the angle is turned round here. A contact to the lower
    // right has c = -0.71, theta = 135 and gives -45.
    return contact.y >= bubble.y ? 180 - theta : theta - 180;
}

LandingBand landingBand(float a)
{
    if (a >= 90 && a <= 120) return LandingBand::BounceLeft;
    if (a >= 60 && a < 90) return LandingBand::BounceRight;
    if (a >= -20 && a < 60) return LandingBand::Right;
    if (a >= -90 && a < -20) return LandingBand::LowerRight;
    if (a >= -160 && a < -90) return LandingBand::LowerLeft;
    return LandingBand::Left;
}

ColumnSpan blastColumns(int row, int centreRow, int centreCol)
{
    // The span loses a column at each end per row of distance. Around column 4 it is 2 to 6, 3 to
    // 5, 4 alone, then 5 to 3, which is empty.
    const int d = std::abs(row - centreRow);
    ColumnSpan s;
    s.first = std::max(0, centreCol - 2 + d);
    s.last = std::min(8, centreCol + 2 - d);
    return s;
}

std::vector<int> orderScores(const std::vector<int>& baseScores)
{
    std::vector<int> out;
    out.reserve(baseScores.size());
    int counter = 0;
    for (int base : baseScores) {
        // counter holds the scoring bubbles before this one. Bases 10, 10, 0, 10, 10 give 10, 10,
        // 0, 10, 20.
        const int m = counter <= 2 ? 1 : counter - 1;
        const int score = base * m;
        out.push_back(score);
        if (score > 0) ++counter;
    }
    return out;
}

int sweepMultiplier(int j) { return j <= 2 ? 1 : j - 1; }

int starBand(int total, int target)
{
    // 0.55 and 0.25 of the target as exact fractions (11/20, 1/4), so 11550 of 21000 is the pair.
    const long long t = total, T = target;
    if (t >= T) return 3;
    if (t * 20 >= T * 11) return 2;
    if (t * 4 >= T) return 1;
    return 0;
}

int earnedStars(int score, int target)
{
    if (score >= target) return 3;
    // Strictly above, unlike starBand: 11550 of 21000 earns one star here but lies in band 2
    // there.
    if (static_cast<double>(score) > 0.55 * static_cast<double>(target)) return 2;
    return 1;
}

int progressPercent(int total, int target)
{
    // For a target of 21000 the full scale is 31500, so reaching the target shows 66 and the cap
    // takes hold above 25200.
    const float p = static_cast<float>(total) / static_cast<float>(target + target / 2) * 100.0f;
    return static_cast<int>(p > 80 ? 80 : p);
}

bool earnsPraise(int n, bool bounced) { return n >= 6 && !bounced; }

int praiseKind(int n)
{
    if (n >= 6 && n <= 8) return 1;
    if (n >= 9 && n <= 11) return 3;
    if (n == 12 || n == 13) return 2;
    if (n == 14) return 0;
    return -1;
}

namespace {
float ownSpeed(MotionFlag flag, int e)
{
    // Depth outranks the flag: at 0 or less even Rising gives -100, and from 1 to 5 any set flag
    // only slows the descent to -9.5. The flags choose their own speeds from 6 on.
    if (e <= 0) return -100;
    if (e <= 5) return flag == MotionFlag::None ? -100 : -9.5f;
    switch (flag) {
    case MotionFlag::Rising: return 70;
    case MotionFlag::MoveUp: return 150;
    case MotionFlag::MoveDown: return -150;
    case MotionFlag::None: break;
    }
    return -9.5f;
}
} // namespace

float speedFor(MotionFlag flag, int e, float creep)
{
    const float speed = ownSpeed(flag, e);
    return speed < 0 ? speed * creep : speed;
}

float aimAngle(engine::Vec2 launcher, engine::Vec2 p)
{
    const engine::Vec2 d = (p - launcher).normalized();
    // The tip of a 300-unit arrow, seen from the launcher: the angle from it to the x axis.
    const engine::Vec2 v = d * 300;
    // Negated so that angles above the launcher are negative: a touch straight up gives -90.
    // Touches below come out positive, and isAimAccepted rejects them.
    return -std::atan2(v.y, v.x) * 57.29578f;
}

bool isAimAccepted(float a) { return a >= -160 && a <= -20; }

int ceilingColumn(float x, float gridLeftX, float size)
{
    // gridLeftX is the centre of column 0, so half a bubble is added to measure from its left
    // edge. Only the right side is clamped; an x far enough left gives a negative column, which
    // ceilingCell does not accept.
    int col = static_cast<int>((x - gridLeftX + size / 2) / size);
    return col > 8 ? 8 : col;
}

namespace {
std::function<std::tm()>& timeSource()
{
    static std::function<std::tm()> source;
    return source;
}
} // namespace

std::tm localTime()
{
    // An empty source means the system clock, so setting an empty function restores it.
    if (timeSource()) return timeSource()();
    std::time_t now = std::time(nullptr);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

void setLocalTimeSource(std::function<std::tm()> source) { timeSource() = std::move(source); }

std::tm seededLocalTime(long seed)
{
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 5;
    t.tm_mday = 1;
    t.tm_hour = 12;
    // The double remainder brings negative seeds into 0 to 3599 as well. Whole hours carry into
    // the seconds, not tm_hour: seed 30 gives 64 minutes, read as 12:04:57. Seeds 3600 apart share
    // a time.
    const long minutes = 34 + (seed % 3600 + 3600) % 3600;
    t.tm_min = static_cast<int>(minutes % 60);
    t.tm_sec = static_cast<int>((56 + minutes / 60) % 60);
    return t;
}

// --- A shot's frame ----------------------------------------------------------------------------

PathSweep pathSweep(engine::Vec2 last, engine::Vec2 next, engine::Vec2 at, float minX, float maxX)
{
    PathSweep p;
    p.from = last;
    p.delta = next - last;
    // Adding 1 keeps n at least 1 for a shot at rest, so at() never divides by zero, and keeps
    // steps within a unit: length 7.4 gives 8 steps.
    p.n = static_cast<int>(p.delta.length() + 1);
    if (at.x < minX || at.x > maxX) {
        const float length2 = p.delta.dot(p.delta);
        const float u = length2 > 0 ? (at - last).dot(p.delta) / length2 : 0;
        // `at` is projected onto the motion to find the last point left unfolded. The floor of 0
        // matters because a negative foldAfter switches folding off.
        p.foldAfter = std::max(0, static_cast<int>(std::floor(u * static_cast<float>(p.n))));
        // Mirrors x so that at.x lands on the wall: with maxX 300 and at.x 304, a point at 310
        // folds to 294.
        p.foldSum = (at.x < minX ? minX : maxX) + at.x;
    }
    return p;
}

bool inSteelHighZone(float y, float visibleHeight) { return y > visibleHeight - 210; }

bool steelFlightOver(bool touched, bool stopped, float y, float tipY, float visibleHeight)
{
    const float zone = visibleHeight - 210;
    // Within the high zone tipY is ignored, so a ball that enters it below the map's top flies on
    // to the top of the screen.
    return (touched && stopped) || (y < zone && y >= tipY) || (y >= zone && y >= visibleHeight);
}

bool inCeilingBand(float y, float tipY, float size) { return tipY - y - size <= 0; }

// --- The board's frame -------------------------------------------------------------------------

engine::Vec2 launcherPosition(float visibleCentreX, float visibleBottom)
{
    return {visibleCentreX, visibleBottom + 146 - 20};
}

DangerLine dangerLine(const Metrics& m, int mapRowCount, float visibleBottom)
{
    DangerLine d;
    d.y = m.ceilingY - m.bubbleSize * static_cast<float>(mapRowCount + 2) - m.bubbleSize / 2;
    const float floor = visibleBottom + 146 + 65;
    if (d.y < floor) {
        // Taken before y is overwritten. With default metrics, 8 rows and the bottom at 0, y is
        // 164.5, so excess is 46.5 and y becomes 211.
        d.excess = floor - d.y;
        d.y = floor;
    }
    // Uses the line after any raising; in that example it gives 211 + 223.5 + 23.5 = 458.
    d.midLineY = d.y + (m.ceilingY - d.y) / 2 + m.bubbleSize / 2;
    return d;
}

bool isBelowDangerLine(float bubbleY, float size, float dangerLineY) { return bubbleY - size / 2 < dangerLineY; }

engine::Vec2 aimPoint(engine::Vec2 launcher, float angle, float reach)
{
    // The aim angle is measured clockwise from the x axis (y up), so the direction is (cos, -sin).
    const float rad = angle / 57.29578f;
    // Undoes aimAngle: for a positive reach, passing this point back gives the same angle, apart
    // from rounding.
    return launcher + engine::Vec2(std::cos(rad), -std::sin(rad)) * reach;
}

} // namespace boardrules
