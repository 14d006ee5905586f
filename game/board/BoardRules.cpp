// Board geometry and rule tables, and shots played on a plain copy of the board.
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
    m.bubbleSize = 47 * scaleX;
    m.rowPitch = m.bubbleSize - 6 * scaleY;
    m.gridLeftX = 15 * scaleX + m.bubbleSize / 2;
    m.row0Y = visibleTop - m.bubbleSize / 2 - 62 * scaleY;
    m.ceilingY = visibleTop - static_cast<float>(static_cast<int>(62 * scaleY));
    return m;
}

float anchorX(float size, int row, int col) { return size * static_cast<float>(col) + size / 2 * static_cast<float>(row % 2); }

float anchorY(float size, float scaleY, int row) { return (size - 6 * scaleY) * static_cast<float>(row); }

engine::Vec2 cellPosition(const Metrics& m, int row, int col)
{
    return {15 * m.scaleX + m.bubbleSize / 2 + anchorX(m.bubbleSize, row, col),
            m.visibleTop - m.bubbleSize / 2 - 62 * m.scaleY - anchorY(m.bubbleSize, m.scaleY, row)};
}

std::array<Cell, 6> neighbourCells(int row, int col)
{
    std::array<Cell, 6> out{};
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
    const float dx = std::fabs(static_cast<float>(static_cast<int>(x - bx)));
    const float dy = std::fabs(static_cast<float>(static_cast<int>(y - by)));
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d <= size * (1 - tolerance)) return 1 - d / size;
    return -1;
}

float landingAngle(engine::Vec2 bubble, engine::Vec2 contact)
{
    const float len = (bubble - contact).length();
    if (len <= 0) return 180; // no direction: the last row of the table
    float c = (bubble.x - contact.x) / len;
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    const float theta = std::acos(c) * 57.29578f;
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
    if (static_cast<double>(score) > 0.55 * static_cast<double>(target)) return 2;
    return 1;
}

int progressPercent(int total, int target)
{
    const float p = static_cast<float>(total) / static_cast<float>(target + target / 2) * 100.0f;
    return static_cast<int>(p > 80 ? 80 : p);
}

int praiseKind(int n)
{
    if (n >= 6 && n <= 8) return 1;
    if (n >= 9 && n <= 11) return 3;
    if (n == 12 || n == 13) return 2;
    if (n == 14) return 0;
    return -1;
}

float speedFor(MotionFlag flag, int e)
{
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

float aimAngle(engine::Vec2 launcher, engine::Vec2 p)
{
    const engine::Vec2 d = (p - launcher).normalized();
    // The tip of a 300-unit arrow, seen from the launcher: the angle from it to the x axis.
    const engine::Vec2 v = d * 300;
    return -std::atan2(v.y, v.x) * 57.29578f;
}

bool isAimAccepted(float a) { return a >= -160 && a <= -20; }

int ceilingColumn(float x, float gridLeftX, float size)
{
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
    if (timeSource()) return timeSource()();
    std::time_t now = std::time(nullptr);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

void setLocalTimeSource(std::function<std::tm()> source) { timeSource() = std::move(source); }

// --- The board's frame -------------------------------------------------------------------------

engine::Vec2 launcherPosition(float visibleCentreX, float visibleBottom) { return {visibleCentreX, visibleBottom + 146 - 20}; }

DangerLine dangerLine(const Metrics& m, int mapRowCount, float visibleBottom)
{
    DangerLine d;
    d.y = m.ceilingY - m.bubbleSize * static_cast<float>(mapRowCount + 2) - m.bubbleSize / 2;
    const float floor = visibleBottom + 146 + 65;
    if (d.y < floor) {
        d.excess = floor - d.y;
        d.y = floor;
    }
    d.midLineY = d.y + (m.ceilingY - d.y) / 2 + m.bubbleSize / 2;
    return d;
}

bool isBelowDangerLine(float bubbleY, float size, float dangerLineY) { return bubbleY - size / 2 < dangerLineY; }

engine::Vec2 aimPoint(engine::Vec2 launcher, float angle, float reach)
{
    // The aim angle is measured clockwise from the x axis (y up), so the direction is (cos, -sin).
    const float rad = angle / 57.29578f;
    return launcher + engine::Vec2(std::cos(rad), -std::sin(rad)) * reach;
}

// --- The plain board ---------------------------------------------------------------------------

int PlainBoard::lastRow() const
{
    for (int r = rows() - 1; r >= 0; --r)
        for (int c = 0; c < COLUMNS; ++c)
            if (holds(r, c)) return r;
    return -1;
}

void PlainBoard::place(int row, int col, int kind, int firstColour, int secondColour)
{
    if (!inside(row, col)) return;
    PlainBubble& b = at(row, col);
    b.kind = kind;
    b.bursting = false;
    b.firstColour = kind == KIND_TWO_COLOUR ? firstColour : -1;
    b.secondColour = kind == KIND_TWO_COLOUR ? secondColour : -1;
    b.position = cellPosition(metrics, row, col) + engine::Vec2(0, offsetY);
}

PlainBoard startBoard(const std::vector<std::vector<int>>& map, const Metrics& m, float visibleBottom, float visibleHeight)
{
    PlainBoard b;
    b.metrics = m;
    const int mapRows = static_cast<int>(map.size());
    const DangerLine line = dangerLine(m, mapRows, visibleBottom);
    b.cells.resize(static_cast<size_t>(mapRows + 20));
    b.offsetY = line.excess;
    b.tipY = m.visibleTop - 62 * m.scaleY + line.excess;
    b.dangerLineY = line.y;
    b.midLineY = line.midLineY;
    b.lineExcess = line.excess;
    b.followSpeedRule = false;
    b.visibleHeight = visibleHeight;
    for (int r = 0; r < mapRows; ++r)
        for (int c = 0; c < COLUMNS && c < static_cast<int>(map[static_cast<size_t>(r)].size()); ++c) {
            const int kind = map[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (kind >= 0) b.place(r, c, kind);
        }
    return b;
}

// --- Groups and falls --------------------------------------------------------------------------

namespace {

// Search marks of one plain board, one byte per cell.
class Marks {
public:
    explicit Marks(const PlainBoard& b) : bits(static_cast<size_t>(b.rows()) * COLUMNS, 0) {}
    bool has(int r, int c) const { return bits[index(r, c)] != 0; }
    void set(int r, int c) { bits[index(r, c)] = 1; }
    void clear(int r, int c) { bits[index(r, c)] = 0; }

private:
    static size_t index(int r, int c) { return static_cast<size_t>(r) * COLUMNS + static_cast<size_t>(c); }
    std::vector<uint8_t> bits;
};

// The neighbours of a cell that hold a bubble, in link order.
int heldNeighbours(const PlainBoard& b, int r, int c, Cell out[6])
{
    int n = 0;
    for (const Cell& k : neighbourCells(r, c))
        if (k.valid() && b.holds(k.row, k.col)) out[n++] = k;
    return n;
}

void collectColour(const PlainBoard& b, Marks& marks, int r, int c, int colour, std::vector<Cell>& into, bool append)
{
    if (append) into.push_back({r, c});
    marks.set(r, c);
    Cell around[6];
    const int n = heldNeighbours(b, r, c, around);
    for (int i = 0; i < n; ++i) {
        const Cell k = around[i];
        if (marks.has(k.row, k.col)) continue;
        const PlainBubble& nb = b.at(k.row, k.col);
        const bool join = nb.kind == KIND_TWO_COLOUR ? (nb.firstColour == colour || nb.secondColour == colour)
                                                     : (bubblekind::isColorful(nb.kind) && (nb.kind == colour || nb.kind == KIND_RAINBOW));
        if (join) collectColour(b, marks, k.row, k.col, colour, into, true);
    }
}

bool contains(const std::vector<Cell>& list, Cell x)
{
    return std::any_of(list.begin(), list.end(), [&](const Cell& k) { return k.row == x.row && k.col == x.col; });
}

} // namespace

std::vector<Cell> colourGroup(const PlainBoard& b, int row, int col)
{
    std::vector<Cell> group;
    if (!b.holds(row, col)) return group;
    Marks marks(b);
    const PlainBubble& me = b.at(row, col);
    if (me.kind == KIND_RAINBOW) {
        group.push_back({row, col});
        marks.set(row, col);
        Cell around[6];
        const int n = heldNeighbours(b, row, col, around);
        for (int colour = 0; colour <= 8; ++colour) {
            std::vector<Cell> part;
            for (int i = 0; i < n; ++i) {
                const Cell k = around[i];
                const int kind = b.at(k.row, k.col).kind;
                if (kind == KIND_RAINBOW || (!marks.has(k.row, k.col) && kind == colour))
                    collectColour(b, marks, k.row, k.col, colour, part, true);
            }
            if (part.size() >= 2) {
                for (const Cell& k : part)
                    if (!contains(group, k)) group.push_back(k);
            } else {
                for (const Cell& k : part) marks.clear(k.row, k.col);
            }
        }
    } else if (me.kind == KIND_TWO_COLOUR) {
        collectColour(b, marks, row, col, me.firstColour, group, true);
        collectColour(b, marks, row, col, me.secondColour, group, false);
    } else {
        collectColour(b, marks, row, col, me.kind, group, true);
    }
    return group;
}

std::vector<Cell> hangingCells(const PlainBoard& b, const std::vector<Cell>& removed)
{
    std::vector<Cell> drops;
    Marks holes(b), seen(b);
    for (const Cell& k : removed)
        if (b.inside(k.row, k.col)) holes.set(k.row, k.col);
    auto open = [&](int r, int c) { return b.holds(r, c) && !holes.has(r, c) && !seen.has(r, c); };
    std::vector<Cell> part, stack;
    for (const Cell& start : removed) {
        for (const Cell& n : neighbourCells(start.row, start.col)) {
            if (!n.valid() || !open(n.row, n.col)) continue;
            // One connected part; it falls unless it reaches the ceiling row.
            part.clear();
            stack.assign(1, n);
            seen.set(n.row, n.col);
            bool hangs = false;
            while (!stack.empty()) {
                const Cell x = stack.back();
                stack.pop_back();
                part.push_back(x);
                if (x.row == 0) hangs = true;
                for (const Cell& y : neighbourCells(x.row, x.col)) {
                    if (!y.valid() || !open(y.row, y.col)) continue;
                    seen.set(y.row, y.col);
                    stack.push_back(y);
                }
            }
            if (!hangs) drops.insert(drops.end(), part.begin(), part.end());
        }
    }
    return drops;
}

int keyCover(const PlainBoard& b)
{
    Cell key;
    for (int r = 0; r < b.rows() && !key.valid(); ++r)
        for (int c = 0; c < COLUMNS; ++c)
            if (b.kindAt(r, c) == KIND_KEY) {
                key = {r, c};
                break;
            }
    if (!key.valid()) return -1;
    // Fewest bubbles crossed on a way from the empty row under the board to the key: a 0-1 search
    // over the cells, an empty cell costing nothing and a bubble one.
    const int rows = std::min(b.rows(), b.lastRow() + 2);
    const int big = 1 << 20;
    std::vector<int> cost(static_cast<size_t>(rows) * COLUMNS, big);
    auto at = [&](int r, int c) -> int& { return cost[static_cast<size_t>(r) * COLUMNS + static_cast<size_t>(c)]; };
    std::vector<Cell> front, next;
    for (int c = 0; c < COLUMNS; ++c) {
        at(rows - 1, c) = 0;
        front.push_back({rows - 1, c});
    }
    // Dijkstra with small integer costs, by buckets.
    for (int level = 0; !front.empty(); ++level) {
        for (size_t i = 0; i < front.size(); ++i) {
            const Cell x = front[i];
            if (at(x.row, x.col) != level) continue;
            for (const Cell& y : neighbourCells(x.row, x.col)) {
                if (!y.valid() || y.row >= rows) continue;
                if (y.row == key.row && y.col == key.col) return level;
                const int step = b.holds(y.row, y.col) ? 1 : 0;
                if (at(y.row, y.col) <= level + step) continue;
                at(y.row, y.col) = level + step;
                if (step == 0) front.push_back(y);
                else next.push_back(y);
            }
        }
        front.swap(next);
        next.clear();
    }
    return big;
}

// --- Removals ----------------------------------------------------------------------------------

namespace {

bool isBlastProof(int kind) { return kind == KIND_WALL_STONE || kind == KIND_WALL_IRON || kind == KIND_WALL_DIAMOND; }

// A motion request; of rising, up and down the first that is set decides the board's speed.
void request(PlainBoard& b, MotionFlag f)
{
    if (b.motion == MotionFlag::None || static_cast<int>(f) < static_cast<int>(b.motion)) b.motion = f;
}

// Removes bubbles from a plain board as the board removes them and counts what goes.
class Removal {
public:
    explicit Removal(ShotResult& r) : result(r), board(r.board) {}

    // Bubbles that burst (fade) together, scored in order; then what hung on them falls.
    void burst(const std::vector<Cell>& list, bool dropAfter)
    {
        std::vector<int> bases;
        std::vector<Cell> gone;
        for (const Cell& k : list) {
            if (!board.occupied(k.row, k.col)) continue;
            bases.push_back(bubblekind::baseScore(board.at(k.row, k.col).kind));
            board.at(k.row, k.col).bursting = true;
            gone.push_back(k);
        }
        for (int s : orderScores(bases)) result.score += s;
        result.burst += static_cast<int>(gone.size());
        if (!gone.empty()) request(board, MotionFlag::Rising);
        if (dropAfter) fall(gone);
    }

    // A bubble that pops at once (the shot flies on), then what hung on it falls.
    void pop(Cell k)
    {
        if (!board.holds(k.row, k.col)) return;
        result.score += bubblekind::baseScore(board.at(k.row, k.col).kind);
        board.at(k.row, k.col) = PlainBubble();
        ++result.popped;
        fall({k});
    }

    // Everything that lost its hold once `removed` went, with what the falling specials do.
    void fall(const std::vector<Cell>& removed)
    {
        const std::vector<Cell> drops = hangingCells(board, removed);
        if (drops.empty()) return;
        std::vector<int> bases;
        for (const Cell& k : drops) bases.push_back(bubblekind::baseScore(board.at(k.row, k.col).kind));
        const std::vector<int> scores = orderScores(bases);
        for (int s : scores) result.score += s;
        result.dropped += static_cast<int>(drops.size());
        for (const Cell& k : drops) board.at(k.row, k.col).bursting = true;
        for (const Cell& k : drops) {
            const int kind = board.at(k.row, k.col).kind;
            if (kind == KIND_WALL_RISE) request(board, MotionFlag::MoveUp);
            if (kind == KIND_WALL_FALL) request(board, MotionFlag::MoveDown);
            if (kind == KIND_KEY) result.keyFreed = true;
            else if (kind == KIND_BOMB || kind == KIND_FIRE) blast(k);
            else if (bubblekind::isLaser(kind)) sweep(k);
        }
    }

    // A bomb or fire blast centred on k: a diamond of radius 2, walls of stone, iron and diamond spared.
    void blast(Cell k)
    {
        std::vector<Cell> caught;
        const int last = board.lastRow();
        for (int i = 0; i <= last; ++i) {
            const ColumnSpan span = blastColumns(i, k.row, k.col);
            for (int c = span.first; c <= span.last; ++c) {
                if (!board.occupied(i, c) || isBlastProof(board.at(i, c).kind)) continue;
                if (board.at(i, c).kind == KIND_KEY) result.keyFreed = true;
                if (board.at(i, c).kind == KIND_WALL_RISE) request(board, MotionFlag::MoveUp);
                if (board.at(i, c).kind == KIND_WALL_FALL) request(board, MotionFlag::MoveDown);
                caught.push_back({i, c});
            }
        }
        burst(caught, true);
    }

    // The sweep of the laser in k: its row and every row below, to its side; an iron or diamond
    // wall in its own row ends that row. Nothing falls after a sweep.
    void sweep(Cell k)
    {
        if (!board.inside(k.row, k.col)) return;
        const int kind = board.at(k.row, k.col).kind;
        if (!bubblekind::isLaser(kind)) return;
        std::vector<Cell> caught;
        const int last = board.lastRow();
        for (int row = k.row; row <= last; ++row) {
            const int first = kind == KIND_LASER_LEFT ? 0 : k.col;
            const int end = kind == KIND_LASER_LEFT ? k.col : 8;
            for (int col = first; col <= end; ++col) {
                if (!board.occupied(row, col)) continue;
                const int there = board.at(row, col).kind;
                if ((there == KIND_WALL_IRON || there == KIND_WALL_DIAMOND) && row == k.row) break;
                if (there == KIND_KEY) result.keyFreed = true;
                caught.push_back({row, col});
            }
        }
        std::vector<int> bases;
        int j = 0, score = 0;
        for (const Cell& c : caught) {
            score += sweepMultiplier(j++) * bubblekind::baseScore(board.at(c.row, c.col).kind);
            board.at(c.row, c.col).bursting = true;
        }
        result.score += score;
        result.burst += static_cast<int>(caught.size());
    }

private:
    ShotResult& result;
    PlainBoard& board;
};

// Moves every bubble in rows 0 to `rows` - 1 and the top bar of a plain board by dy.
void shiftBoard(PlainBoard& b, float dy, int rows)
{
    if (dy == 0) return;
    b.offsetY += dy;
    b.tipY += dy;
    for (int r = 0; r < rows && r < b.rows(); ++r)
        for (PlainBubble& x : b.cells[static_cast<size_t>(r)])
            if (x.kind >= 0) x.position.y += dy;
}

// The lowest row with any bubble in it, bursting ones included; -1 for none.
int lastOccupiedRow(const PlainBoard& b)
{
    for (int r = b.rows() - 1; r >= 0; --r)
        for (int c = 0; c < COLUMNS; ++c)
            if (b.occupied(r, c)) return r;
    return -1;
}

} // namespace

// --- A shot's flight ---------------------------------------------------------------------------

ShotResult traceShot(const PlainBoard& start, engine::Vec2 launcher, engine::Vec2 touch, const PlannedShot& shot,
                     const TraceOptions& opt)
{
    ShotResult out;
    out.board = start;
    PlainBoard& board = out.board;
    Removal removal(out);
    const Metrics& m = board.metrics;
    const float S = m.bubbleSize;
    const float minX = 15 * m.scaleX + S / 2;
    const float maxX = 480 - 15 * m.scaleX - S / 2;
    const float speed = 1500 * m.scaleY;
    const float vh = board.visibleHeight;
    const int kind = shot.kind;

    const engine::Vec2 delta = touch - launcher;
    const engine::Vec2 aim = delta / delta.length();
    // The recoil: the shot eases back 10 units over the first frames and is fired in the last of
    // them. From then on, each frame the board looks at where the shot stood after the previous
    // frame's move (the shot moves after the board's update), sweeps its path from the place of
    // the last wall check to one frame's way ahead, and checks the walls.
    const int recoil = std::max(1, opt.recoilFrames);
    engine::Vec2 pos = launcher - aim * 10;
    engine::Vec2 last = pos;
    float moveX = aim.x;
    engine::Vec2 vel = aim * speed;
    int bounces = 0;
    bool steelStopped = false, steelCounted = false;
    auto requestMotion = [&board](MotionFlag f) { request(board, f); };

    auto cellAt = [&board](int r, int c) { return board.view(r, c); };
    auto finish = [&](ShotEnd end, Cell cell) {
        out.end = end;
        out.cell = cell;
        out.bounced = bounces > 0;
        return out;
    };
    // Rows that hold bubbles: the flight only ever empties cells, so these bounds are refreshed
    // only after a removal.
    const int occupiedRows = lastOccupiedRow(board) + 1;
    int heldRow = board.lastRow();
    int removals = out.burst + out.dropped + out.popped;
    auto refreshRows = [&] {
        const int now = out.burst + out.dropped + out.popped;
        if (now != removals) heldRow = board.lastRow();
        removals = now;
    };
    // The board's speed rule at the end of a frame.
    auto chooseSpeed = [&](int depth) {
        if (!board.followSpeedRule) return;
        const int lowRow = heldRow;
        if (lowRow < 0) {
            board.velocityY = 0;
            return;
        }
        int leftmost = 0;
        while (!board.holds(lowRow, leftmost)) ++leftmost;
        const bool resting = board.at(lowRow, leftmost).position.y >= board.midLineY && board.tipY >= m.ceilingY && board.lineExcess <= 0;
        if (!resting) board.velocityY = speedFor(board.motion, depth);
    };
    auto depthBelowCeiling = [&]() {
        const int lowRow = heldRow;
        float y = 0;
        if (lowRow >= 0)
            for (int c = 8; c >= 0; --c)
                if (board.occupied(lowRow, c)) {
                    y = static_cast<float>(static_cast<int>(board.at(lowRow, c).position.y));
                    break;
                }
        return static_cast<int>((m.ceilingY - y) / m.rowPitch);
    };

    for (int frame = 1; frame <= opt.maxFrames + recoil; ++frame) {
        shiftBoard(board, board.velocityY * opt.dt, occupiedRows);
        const int depth = depthBelowCeiling();
        if (frame < recoil) {
            chooseSpeed(depth);
            continue;
        }
        out.frames = frame - recoil;

        if (pos.y > board.dangerLineY) {
            // The sweep: from where the last wall check left the shot, twice the frame's way ahead.
            const int lastRow = heldRow;
            const engine::Vec2 N = pos + vel * opt.dt;
            const engine::Vec2 D = N - last;
            const int n = static_cast<int>(D.length() + 1);
            int b = 0;
            engine::Vec2 P = last;
            // Rows that a point can touch lie within a diameter (and a row to spare) of it; the rest are skipped,
            // and so is a sweep that stays more than a diameter below the lowest bubble.
            const float row0 = m.row0Y + board.offsetY;
            float lowest = 1e9f;
            if (lastRow >= 0)
                for (int c = 0; c < COLUMNS; ++c)
                    if (board.holds(lastRow, c)) lowest = std::min(lowest, board.at(lastRow, c).position.y);
            const engine::Vec2 far = last + D * (static_cast<float>(2 * n - 1) / static_cast<float>(n));
            const int points = std::max(last.y, far.y) + S + 2 < lowest ? 0 : 2 * n;
            for (int i = 0; i < points; ++i) {
                P = last + D * (static_cast<float>(i) / static_cast<float>(n));
                const int lo = std::max(0, static_cast<int>(std::floor((row0 - P.y - S - 1) / m.rowPitch)) - 1);
                const int hi = std::min(lastRow, static_cast<int>(std::ceil((row0 - P.y + S + 1) / m.rowPitch)) + 1);
                if (hi < lo) continue;
                const Contact hit = findContact(cellAt, lo, hi, P.x, P.y, pos.x, m.gridLeftX, S);
                if (!hit.found()) continue;
                const Cell X{hit.row, hit.col};
                const int xKind = board.at(X.row, X.col).kind;
                const engine::Vec2 xPos = board.at(X.row, X.col).position;
                out.touched = X;
                if (xKind == KIND_KEY) {
                    out.keyFreed = true;
                    return finish(ShotEnd::Key, X);
                }
                if (kind == KIND_BOMB || xKind == KIND_BOMB || kind == KIND_FIRE || xKind == KIND_FIRE) return finish(ShotEnd::Blast, X);
                if (kind == KIND_STEEL) {
                    b = 1;
                    if (pos.y > vh - 210) break;
                    if (xKind == KIND_WALL_RISE) requestMotion(MotionFlag::MoveUp);
                    if (xKind == KIND_WALL_FALL) requestMotion(MotionFlag::MoveDown);
                    if (bubblekind::isLaser(xKind)) return finish(ShotEnd::Laser, X);
                    if (xKind == KIND_WALL_DIAMOND) {
                        steelStopped = true;
                    } else {
                        removal.burst({X}, true);
                        steelStopped = false;
                    }
                    // The first touch of a flight lifts the board for a moment.
                    if (!steelCounted) requestMotion(MotionFlag::Rising);
                    steelCounted = true;
                    break;
                }
                if (bubblekind::isLaser(xKind)) return finish(ShotEnd::Laser, X);
                if (xKind == KIND_SHADOW || xKind == KIND_COIN || xKind == KIND_WALL_RISE || xKind == KIND_WALL_FALL ||
                    xKind == KIND_BOX) {
                    if (xKind == KIND_WALL_RISE) requestMotion(MotionFlag::MoveUp);
                    if (xKind == KIND_WALL_FALL) requestMotion(MotionFlag::MoveDown);
                    removal.pop(X);
                    break;
                }
                const Landing land = landingCell(cellAt, board.rows(), X.row, X.col, xPos, P, pos.x);
                if (land.kind == Landing::Kind::Target) return finish(ShotEnd::Landed, {land.row, land.col});
                if (land.kind != Landing::Kind::None) {
                    moveX = -moveX;
                    vel.x = moveX * speed;
                    ++bounces;
                    pos.x = xPos.x + (land.kind == Landing::Kind::BounceLeft ? -23.5f : 23.5f);
                }
                break;
            }
            if (kind == KIND_STEEL) {
                const bool ends = (b == 1 && steelStopped) || (pos.y < vh - 210 && pos.y >= board.tipY) || (pos.y >= vh - 210 && pos.y >= vh);
                if (ends) return finish(ShotEnd::SteelDone, {});
            } else if (board.tipY - pos.y - S <= 0) {
                // The ceiling band.
                out.ceiling = true;
                out.touched = {};
                int col = ceilingColumn(pos.x, m.gridLeftX, S);
                if (col < 0) col = 0;
                if (kind == KIND_BOMB || kind == KIND_FIRE) return finish(ShotEnd::Blast, {0, col});
                const Cell target = ceilingCell(cellAt, col, pos.x);
                if (board.holds(target.row, target.col) && board.at(target.row, target.col).kind == KIND_SHADOW) removal.pop(target);
                if (!board.occupied(target.row, target.col) || board.at(target.row, target.col).bursting)
                    return finish(ShotEnd::Landed, target);
                return finish(ShotEnd::NotPlaced, {});
            }
        }

        // The wall check.
        if (pos.x < minX || pos.x > maxX) {
            if (opt.maxWallBounces >= 0 && out.wallBounces >= opt.maxWallBounces) return finish(ShotEnd::WallLimit, {});
            moveX = -moveX;
            vel.x = moveX * speed;
            ++bounces;
            ++out.wallBounces;
            pos.x = pos.x < minX ? minX : maxX;
        }
        refreshRows();
        last = pos;
        chooseSpeed(depth);
        pos += vel * opt.dt;
    }
    return finish(ShotEnd::OutOfTime, {});
}

void settleShot(ShotResult& r, const PlannedShot& shot)
{
    Removal removal(r);
    PlainBoard& board = r.board;
    switch (r.end) {
    case ShotEnd::Key: r.keyFreed = true; return;
    case ShotEnd::Blast:
        if (r.ceiling && !board.occupied(r.cell.row, r.cell.col)) board.place(r.cell.row, r.cell.col, KIND_SHADOW);
        removal.blast(r.cell);
        return;
    case ShotEnd::Laser: removal.sweep(r.cell); return;
    case ShotEnd::Landed: break;
    default: return;
    }
    board.place(r.cell.row, r.cell.col, shot.kind, shot.firstColour, shot.secondColour);
    const int hitKind = r.touched.valid() && board.occupied(r.touched.row, r.touched.col) ? board.at(r.touched.row, r.touched.col).kind : -1;
    if (hitKind == KIND_WALL_DEATH) r.deathWall = true;
    if (bubblekind::isSplit(hitKind) || bubblekind::isDye(hitKind)) {
        // Recolouring: the plain-coloured neighbours (the new bubble among them) and the bubble itself.
        const int colour = bubblekind::targetColour(hitKind);
        Cell around[6];
        const int n = heldNeighbours(board, r.touched.row, r.touched.col, around);
        for (int i = 0; i < n; ++i) {
            PlainBubble& b = board.at(around[i].row, around[i].col);
            if (bubblekind::isPlainColour(b.kind)) {
                b.kind = colour;
                ++r.recoloured;
            }
        }
        board.at(r.touched.row, r.touched.col).kind = colour;
        ++r.recoloured;
        return;
    }
    const std::vector<Cell> group = colourGroup(board, r.cell.row, r.cell.col);
    if (group.size() >= 3) removal.burst(group, true);
}

ShotResult playShot(const PlainBoard& board, engine::Vec2 launcher, engine::Vec2 touch, const PlannedShot& shot,
                    const TraceOptions& options)
{
    ShotResult r = traceShot(board, launcher, touch, shot, options);
    settleShot(r, shot);
    return r;
}

} // namespace boardrules
