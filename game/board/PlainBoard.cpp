// The plain board: its set-up from a map, and shots played on it by the rule core.
#include "board/PlainBoard.h"

#include "board/BubbleKind.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace boardrules {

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

PlainBoard startBoard(const std::vector<std::vector<int>>& map, const Metrics& m, float visibleBottom,
                      float visibleHeight)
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

// --- On a plain board ------------------------------------------------------------------------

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

// A motion request; of rising, up and down the first that is set decides the board's speed.
void request(PlainBoard& b, MotionFlag f)
{
    if (b.motion == MotionFlag::None || static_cast<int>(f) < static_cast<int>(b.motion)) b.motion = f;
}

// The plain board as the rule core sees it: removals counted and scored in the shot's result,
// the steps of the next frame kept in a queue that the flight runs at the end of each frame.
class PlainRules {
public:
    using Steps = std::vector<std::function<void()>>;
    PlainRules(ShotResult& r, const PlannedShot& shot, Steps& steps) : result(&r), shot(shot), steps(&steps) {}

    int rows() const { return board().rows(); }
    bool holds(int row, int col) const { return board().holds(row, col); }
    int kindAt(int row, int col) const { return board().occupied(row, col) ? board().at(row, col).kind : -1; }
    bubblekind::ColourPair pairAt(int row, int col) const { return board().pairAt(row, col); }
    int lastRow() const { return board().lastRow(); }
    bool won() const { return result->keyFreed; }

    void burst(Cell k, int score) { result->burst += take(k, score); }
    void drop(Cell k, int score) { result->dropped += take(k, score); }
    void removeNow(Cell k, int score)
    {
        if (!board().occupied(k.row, k.col)) return;
        result->score += score;
        board().at(k.row, k.col) = PlainBubble();
        ++result->popped;
    }
    void claim(Cell k)
    {
        if (board().occupied(k.row, k.col)) board().at(k.row, k.col).bursting = true;
    }
    void recolour(Cell k, int kind)
    {
        board().at(k.row, k.col).kind = kind;
        ++result->recoloured;
    }
    void addCoins(Cell, int amount) { result->coins += amount; }
    void requestMotion(MotionFlag flag) { request(board(), flag); }
    void rise(float) { request(board(), MotionFlag::Rising); }
    void freeKey(Cell) { result->keyFreed = true; }
    void hideKey(Cell) {}
    void countCombo(Cell, bool) {}
    void resetCombo() {}
    void praise(Cell, int, bool) {}
    void glow(Cell) {}
    void blastStarted(Cell, bool) { usedUp = true; }
    void blastDone() {}
    Cell placeholder(int col)
    {
        if (!board().occupied(0, col)) board().place(0, col, KIND_SHADOW);
        return {0, col};
    }
    void sweepStarted(Cell, int) { usedUp = true; }
    void recolourStarted(Cell) {}
    void deathWall() { result->deathWall = true; }
    void later(std::function<void()> step) { steps->push_back(std::move(step)); }

    void landingSound(int) {}
    void placeShot(Cell cell, Cell touched)
    {
        board().place(cell.row, cell.col, shot.kind, shot.firstColour, shot.secondColour);
        settle(*this, cell, touched, result->bounced);
    }
    // The flight itself moves the shot: these only mark what the live board does to it.
    void bounceShot(float) {}
    void useUpShot() {}
    void fireAtCeiling() {}
    void shotNotPlaced() {}

    // A blast or a beam used up the shot in flight.
    bool usedUp = false;

private:
    PlainBoard& board() const { return result->board; }
    int take(Cell k, int score)
    {
        if (!board().occupied(k.row, k.col)) return 0;
        board().at(k.row, k.col).bursting = true;
        result->score += score;
        return 1;
    }

    ShotResult* result;
    PlannedShot shot;
    Steps* steps;
};

// Runs the steps queued for the next frame, and the steps those queue, in order.
void runQueued(PlainRules::Steps& steps)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        std::function<void()> step = std::move(steps[i]);
        step();
    }
    steps.clear();
}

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

// The board's speed rule at the end of a frame; `heldRow` is its lowest row that holds a bubble.
void chooseSpeed(PlainBoard& board, int heldRow, int depth)
{
    if (!board.followSpeedRule) return;
    const int lowRow = heldRow;
    if (lowRow < 0) {
        board.velocityY = 0;
        return;
    }
    int leftmost = 0;
    while (!board.holds(lowRow, leftmost)) ++leftmost;
    const bool resting = board.at(lowRow, leftmost).position.y >= board.midLineY &&
                         board.tipY >= board.metrics.ceilingY && board.lineExcess <= 0;
    if (!resting) board.velocityY = speedFor(board.motion, depth, board.creep);
}

// How many rows the lowest row that holds a bubble lies below the ceiling.
int depthBelowCeiling(const PlainBoard& board, int heldRow)
{
    const int lowRow = heldRow;
    float y = 0;
    if (lowRow >= 0)
        for (int c = 8; c >= 0; --c)
            if (board.occupied(lowRow, c)) {
                y = static_cast<float>(static_cast<int>(board.at(lowRow, c).position.y));
                break;
            }
    return static_cast<int>((board.metrics.ceilingY - y) / board.metrics.rowPitch);
}

// The points of a frame's sweep whose contact search can find anything, as spans of point
// numbers. A point touches a bubble no farther than a diameter from it (half a diameter but at
// the walls' side of the side columns), and the search measures in whole units; so each bubble
// is given a circle of that reach and two units more, and only the points in some circle are
// searched. A point to spare at each end of a span keeps rounding from passing a touch by.
class NearPoints {
public:
    NearPoints(const PlainBoard& b, const PathSweep& sweep, int points, int lastRow, float shotX) : points(points)
    {
        if (points <= 0) return;
        const Metrics& m = b.metrics;
        const float S = m.bubbleSize;
        const engine::Vec2 first = sweep.at(0), final = sweep.at(points - 1);
        const float row0 = m.row0Y + b.offsetY;
        const float minY = std::min(first.y, final.y), maxY = std::max(first.y, final.y);
        const int lo = std::max(0, static_cast<int>(std::floor((row0 - maxY - S - 1) / m.rowPitch)) - 2);
        const int hi = std::min(lastRow, static_cast<int>(std::ceil((row0 - minY + S + 1) / m.rowPitch)) + 2);
        for (int r = lo; r <= hi; ++r)
            for (int c = 0; c < COLUMNS; ++c) {
                if (!b.holds(r, c)) continue;
                const engine::Vec2 at = b.at(r, c).position;
                const bool wallSide = (c == 0 && shotX < at.x) || (c == 8 && shotX > at.x);
                const float reach = (wallSide ? S : S / 2) + 2;
                addNear(sweep, at, reach);
                // Folded points touch a bubble where the straight line meets its mirror image.
                if (sweep.foldAfter >= 0) addNear(sweep, {sweep.foldSum - at.x, at.y}, reach);
            }
        std::sort(spans.begin(), spans.begin() + count);
    }

    // The first point at or after i that may touch a bubble; `points` when none does.
    int from(int i) const
    {
        if (overflow) return i < first ? first : i;
        for (int k = 0; k < count; ++k)
            if (spans[static_cast<size_t>(k)].second >= i) return std::max(i, spans[static_cast<size_t>(k)].first);
        return points;
    }

private:
    // The points of the straight line within `reach` of `centre`.
    void addNear(const PathSweep& sweep, engine::Vec2 centre, float reach)
    {
        // The point i stands at from + delta * u, u = i / n.
        const float n = static_cast<float>(sweep.n);
        const float a = sweep.delta.dot(sweep.delta);
        const engine::Vec2 off = sweep.from - centre;
        const float cc = off.dot(off) - reach * reach;
        if (a <= 0) {
            if (cc <= 0) add(0, points - 1);
            return;
        }
        const float half = sweep.delta.dot(off) / a;
        const float disc = half * half - cc / a;
        if (disc < 0) return;
        const float root = std::sqrt(disc);
        const float u0 = -half - root, u1 = -half + root;
        if (u1 < 0 || u0 * n > static_cast<float>(points)) return;
        add(static_cast<int>(std::floor(std::max(0.0f, u0) * n)) - 1,
            static_cast<int>(std::ceil(std::min(u1 * n, static_cast<float>(points)))) + 1);
    }
    void add(int lo, int hi)
    {
        lo = std::max(0, lo);
        hi = std::min(points - 1, hi);
        if (hi < lo) return;
        first = std::min(first, lo);
        if (count == static_cast<int>(spans.size())) overflow = true;
        else spans[static_cast<size_t>(count++)] = {lo, hi};
    }

    int points;
    std::array<std::pair<int, int>, 32> spans{};
    int count = 0;
    int first = 1 << 30;
    bool overflow = false; // more spans than room: every point from the first is searched
};

} // namespace

// --- A shot's flight ---------------------------------------------------------------------------

void traceShot(const PlainBoard& start, engine::Vec2 launcher, engine::Vec2 touch, const PlannedShot& shot,
               const TraceOptions& opt, ShotResult& out)
{
    // A fresh result on the storage of the last one: copying the board then allocates nothing.
    PlainBoard kept = std::move(out.board);
    out = ShotResult();
    out.board = std::move(kept);
    out.board = start;
    PlainBoard& board = out.board;
    PlainRules::Steps steps;
    PlainRules rules(out, shot, steps);
    SteelFlight steel;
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

    auto cellAt = [&board](int r, int c) { return board.view(r, c); };
    auto finish = [&](ShotEnd end, Cell cell) {
        // What the flight set off for the next frame still happens (a beam the steel ball fired).
        runQueued(steps);
        out.end = end;
        out.cell = cell;
        out.bounced = bounces > 0;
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
    for (int frame = 1; frame <= opt.maxFrames + recoil; ++frame) {
        shiftBoard(board, board.velocityY * opt.dt, occupiedRows);
        const int depth = depthBelowCeiling(board, heldRow);
        if (frame < recoil) {
            chooseSpeed(board, heldRow, depth);
            continue;
        }
        out.frames = frame - recoil;
        if (opt.path) opt.path->push_back(pos);

        if (pos.y > board.dangerLineY) {
            // The sweep: from where the last wall check left the shot, twice the frame's way ahead.
            const int lastRow = heldRow;
            const PathSweep sweep = pathSweep(last, pos + vel * opt.dt, pos, minX, maxX);
            int b = 0;
            engine::Vec2 P = last;
            // Rows that a point can touch lie within a diameter (and a row to spare) of it; the rest are skipped,
            // and so is a sweep that stays more than a diameter below the lowest bubble.
            const float row0 = m.row0Y + board.offsetY;
            float lowest = 1e9f;
            if (lastRow >= 0)
                for (int c = 0; c < COLUMNS; ++c)
                    if (board.holds(lastRow, c)) lowest = std::min(lowest, board.at(lastRow, c).position.y);
            const engine::Vec2 far = sweep.at(sweep.points() - 1);
            const int points = std::max(last.y, far.y) + S + 2 < lowest ? 0 : sweep.points();
            const NearPoints near(board, sweep, points, lastRow, pos.x);
            for (int i = near.from(0); i < points; i = near.from(i + 1)) {
                P = sweep.at(i);
                const int lo = std::max(0, static_cast<int>(std::floor((row0 - P.y - S - 1) / m.rowPitch)) - 1);
                const int hi = std::min(lastRow, static_cast<int>(std::ceil((row0 - P.y + S + 1) / m.rowPitch)) + 1);
                if (hi < lo) continue;
                const Contact hit = findContact(cellAt, lo, hi, P.x, P.y, pos.x, m.gridLeftX, S);
                if (!hit.found()) continue;
                const Cell X{hit.row, hit.col};
                const PlainBubble& xb = board.at(X.row, X.col);
                out.touched = X;
                const Touch t = touchOutcome(cellAt, board.rows(), X, xb.kind, xb.position, P, kind, pos.x,
                                             inSteelHighZone(pos.y, vh));
                switch (t.what) {
                case Touch::What::Key: out.keyFreed = true; [[fallthrough]];
                case Touch::What::Blast:
                case Touch::What::Laser:
                case Touch::What::Land:
                    // The flight ends here; settleShot carries the touch out.
                    out.touch = t;
                    if (opt.path) opt.path->push_back(P);
                    return finish(t.what == Touch::What::Key     ? ShotEnd::Key
                                  : t.what == Touch::What::Blast ? ShotEnd::Blast
                                  : t.what == Touch::What::Laser ? ShotEnd::Laser
                                                                 : ShotEnd::Landed,
                                  t.cell);
                case Touch::What::Bounce:
                    moveX = -moveX;
                    vel.x = moveX * speed;
                    ++bounces;
                    pos.x = t.x;
                    break;
                default:
                    // Pops and the steel ball's touches happen in flight, as on the board.
                    b = perform(rules, t, steel) ? 1 : 0;
                    if (rules.usedUp) return finish(ShotEnd::UsedUp, X);
                    break;
                }
                break;
            }
            if (kind == KIND_STEEL) {
                if (steelFlightOver(b == 1, steel.stopped, pos.y, board.tipY, vh))
                    return finish(ShotEnd::SteelDone, {});
            } else if (inCeilingBand(pos.y, board.tipY, S)) {
                // The ceiling band.
                out.ceiling = true;
                out.touched = {};
                int col = ceilingColumn(pos.x, m.gridLeftX, S);
                if (col < 0) col = 0;
                out.touch = ceilingOutcome(cellAt, col, pos.x, kind);
                switch (out.touch.what) {
                case Touch::What::CeilingBlast: return finish(ShotEnd::Blast, out.touch.cell);
                case Touch::What::CeilingLand: return finish(ShotEnd::Landed, out.touch.cell);
                default: return finish(ShotEnd::NotPlaced, {});
                }
            }
        }

        // The wall check.
        if (pos.x < minX || pos.x > maxX) {
            pos.x = pos.x < minX ? minX : maxX;
            if (opt.path) opt.path->push_back(pos);
            if (opt.maxWallBounces >= 0 && out.wallBounces >= opt.maxWallBounces) return finish(ShotEnd::WallLimit, {});
            moveX = -moveX;
            vel.x = moveX * speed;
            ++bounces;
            ++out.wallBounces;
        }
        // What the board does in the next frame (the second half of a blast or a sweep).
        runQueued(steps);
        refreshRows();
        last = pos;
        chooseSpeed(board, heldRow, depth);
        pos += vel * opt.dt;
    }
    return finish(ShotEnd::OutOfTime, {});
}

PlainBoard boardAtRelease(const PlainBoard& start, const TraceOptions& options)
{
    PlainBoard board = start;
    const int occupiedRows = lastOccupiedRow(board) + 1;
    const int heldRow = board.lastRow();
    for (int frame = 1; frame < options.recoilFrames; ++frame) {
        shiftBoard(board, board.velocityY * options.dt, occupiedRows);
        chooseSpeed(board, heldRow, depthBelowCeiling(board, heldRow));
    }
    return board;
}

ShotResult traceShot(const PlainBoard& board, engine::Vec2 launcher, engine::Vec2 touch, const PlannedShot& shot,
                     const TraceOptions& options)
{
    ShotResult r;
    traceShot(board, launcher, touch, shot, options, r);
    return r;
}

void settleShot(ShotResult& r, const PlannedShot& shot)
{
    switch (r.end) {
    case ShotEnd::Key:
    case ShotEnd::Blast:
    case ShotEnd::Laser:
    case ShotEnd::Landed: break;
    default: return;
    }
    PlainRules::Steps steps;
    PlainRules rules(r, shot, steps);
    SteelFlight steel;
    perform(rules, r.touch, steel);
    runQueued(steps);
}

ShotResult playShot(const PlainBoard& board, engine::Vec2 launcher, engine::Vec2 touch, const PlannedShot& shot,
                    const TraceOptions& options)
{
    ShotResult r = traceShot(board, launcher, touch, shot, options);
    settleShot(r, shot);
    return r;
}

} // namespace boardrules
