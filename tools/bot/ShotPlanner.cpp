// Choosing the bot's aim: a sweep of the aiming cone, each aim played on a copy of the board.
#include "ShotPlanner.h"

#include "board/BubbleKind.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

using boardrules::Cell;
using boardrules::PlainBoard;
using boardrules::PlannedShot;
using boardrules::ShotEnd;
using boardrules::ShotResult;

namespace {

constexpr double kWin = 1e6;
// What the best shot after a first shot adds to the first one's worth, in part: the board may
// move otherwise than planned meanwhile, and a win now beats a win a shot later (so the key is
// not put off shot after shot once it is worth taking).
constexpr double kSecondShot = 0.9;

// The lowest bubble's distance above the danger line, in row pitches.
double roomAboveDangerLine(const PlainBoard& b)
{
    float lowest = 1e9f;
    for (int r = 0; r < b.rows(); ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c)
            if (b.holds(r, c)) lowest = std::min(lowest, b.at(r, c).position.y - b.metrics.bubbleSize / 2);
    if (lowest > 1e8f) return 99;
    return (lowest - b.dangerLineY) / b.metrics.rowPitch;
}

// Neighbours of a landed bubble that share one of its colours.
int matchingNeighbours(const PlainBoard& b, Cell at, const PlannedShot& shot)
{
    int n = 0;
    for (const Cell& k : boardrules::neighbourCells(at.row, at.col)) {
        if (!k.valid() || !b.holds(k.row, k.col)) continue;
        const int kind = b.at(k.row, k.col).kind;
        if (shot.kind == KIND_TWO_COLOUR) n += (kind == shot.firstColour || kind == shot.secondColour) ? 1 : 0;
        else if (bubblekind::isPlainColour(shot.kind)) n += kind == shot.kind ? 1 : 0;
    }
    return n;
}

} // namespace

double ShotPlanner::value(const PlainBoard& before, const ShotResult& r, const PlannedShot& shot,
                          const Standing& standing) const
{
    return valueAfter(Before{boardrules::keyCover(before), roomAboveDangerLine(before)}, r, shot, standing);
}

double ShotPlanner::valueAfter(const Before& before, const ShotResult& r, const PlannedShot& shot,
                               const Standing& standing) const
{
    const bool forStars = options.playForStars && standing.targetScore > 0;
    if (r.keyFreed) {
        const int stars = boardrules::earnedStars(standing.totalScore + r.score, standing.targetScore);
        if (!forStars || stars >= 3 || before.room < options.hurryRows) return kWin + r.score / 100.0 - r.frames;
        // Too early for the stars: the key stays a good shot, better the more it brings, but
        // a shot that scores well comes first.
        return 20.0 + 30.0 * stars + r.score / 25.0;
    }
    if (r.deathWall) return -kWin;
    double v = 0;
    switch (r.end) {
    case ShotEnd::NotPlaced: return shot.kind == KIND_MYSTERY ? 5 : -40;
    case ShotEnd::WallLimit:
    case ShotEnd::OutOfTime: return -1000;
    default: break;
    }
    if (forStars) v += r.score / 25.0;
    v += 12.0 * r.burst + 20.0 * r.dropped + 8.0 * r.popped + 4.0 * r.recoloured;

    // Laying the key bare: each bubble fewer between it and the open space counts for much.
    const int coverAfter = boardrules::keyCover(r.board);
    if (before.keyCover >= 0 && coverAfter >= 0) v += 90.0 * (before.keyCover - coverAfter);

    if (r.end == ShotEnd::Landed && r.burst == 0) {
        // A bubble left on the board: better beside its own colour, worse low down; a mystery bubble
        // never matches, so it goes where it hurts least.
        v += 10.0 * matchingNeighbours(r.board, r.cell, shot);
        v -= 2.0 * r.cell.row;
        if (shot.kind == KIND_MYSTERY) v -= 15;
    }
    // Room above the danger line, the fewer rows the dearer.
    const double room = roomAboveDangerLine(r.board);
    if (room < 3) v -= 60.0 * (3 - room) * (3 - room);
    return v;
}

namespace {

// How a flight ended, before its landing is played out.
struct FlightEnd {
    ShotEnd end;
    Cell cell, touched;
    boardrules::Touch::What what;
    bool operator==(const FlightEnd& o) const
    {
        return end == o.end && what == o.what && cell.row == o.cell.row && cell.col == o.cell.col &&
               touched.row == o.touched.row && touched.col == o.touched.col;
    }
};

// A print of the grid a shot leaves once its fades are over: the kind in each cell, what burst
// or fell counted as empty. Aims that leave the same grid lead to the same next shot.
std::uint64_t gridPrint(const PlainBoard& b)
{
    std::uint64_t h = 1469598103934665603ull;
    for (int r = 0; r < b.rows(); ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c) {
            h ^= static_cast<std::uint64_t>(b.kindAt(r, c) + 2);
            h *= 1099511628211ull;
        }
    return h;
}

// The aim the hand may expect most of, the first of equals across the cone.
template <class Aim>
size_t mostExpected(const std::vector<Aim>& all)
{
    size_t best = 0;
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i].expected > all[best].expected) best = i;
    return best;
}

// A flight that popped, burst or moved nothing on its way leaves the grid as it found it: two
// such flights that end alike then settle alike (the same group, the same falls, the same
// score). Only where the bubbles stand may differ, by the frames flown on a moving board.
bool leftTheGridAlone(const ShotResult& r, const PlainBoard& before)
{
    return r.popped == 0 && r.burst == 0 && r.dropped == 0 && r.recoloured == 0 && r.coins == 0 &&
           r.board.motion == before.motion;
}

} // namespace

std::vector<ShotPlanner::Aim> ShotPlanner::sweepCone(const PlainBoard& released, const PlainBoard& board,
                                                     engine::Vec2 launcher, const PlannedShot& shot,
                                                     const Standing& standing) const
{
    boardrules::TraceOptions trace;
    trace.recoilFrames = 1;
    std::vector<Aim> all;
    all.reserve(600);
    const Before before{boardrules::keyCover(board), roomAboveDangerLine(board)};
    // Results that end alike are worth alike: value each distinct ending once.
    std::map<std::tuple<int, int, int, int, int, int, int, bool>, int> seen;
    std::vector<double> worth;        // of each ending, by its number
    std::vector<std::uint64_t> grids; // ... and the grid it leaves
    // ... and flights that end alike on an untouched grid give results that end alike: their
    // landing is played out once.
    std::vector<std::pair<FlightEnd, int>> flights;
    ShotResult r; // one result, its board's storage used again for every aim
    const float step = std::max(0.01f, options.angleStep);
    for (float a = -160 + step; a < -20; a += step) {
        const engine::Vec2 touch = boardrules::aimPoint(launcher, a, options.reach);
        if (!boardrules::isAimAccepted(boardrules::aimAngle(launcher, touch))) continue;
        boardrules::traceShot(released, launcher, touch, shot, trace, r);
        const FlightEnd flight{r.end, r.cell, r.touched, r.touch.what};
        const bool alone = leftTheGridAlone(r, board);
        auto known = std::find_if(flights.begin(), flights.end(), [&](const auto& f) { return f.first == flight; });
        if (alone && known != flights.end()) {
            const size_t e = static_cast<size_t>(known->second);
            all.push_back({a, touch, worth[e], 0, grids[e]});
            continue;
        }
        boardrules::settleShot(r, shot);
        const auto key = std::make_tuple(static_cast<int>(r.end), r.cell.row, r.cell.col, r.touched.row, r.touched.col,
                                         r.popped, r.burst + r.dropped, r.keyFreed);
        auto [it, added] = seen.emplace(key, static_cast<int>(worth.size()));
        if (added) {
            worth.push_back(valueAfter(before, r, shot, standing));
            grids.push_back(gridPrint(r.board));
        }
        if (alone) flights.emplace_back(flight, it->second);
        const size_t e = static_cast<size_t>(it->second);
        all.push_back({a, touch, worth[e], 0, grids[e]});
    }
    // Prefer aims whose neighbours do the same: a small error then changes little. Without an
    // unsteady hand the neighbours on either side weigh in; with one, every aim the hand may
    // really give, weighted by how likely it is.
    const float sigma = std::max(options.aimError, 0.6f * step);
    const int reach = std::max(1, static_cast<int>(std::ceil(3 * sigma / step)));
    std::vector<double> weights;
    for (int k = -reach; k <= reach; ++k) {
        const double d = k * step / sigma;
        weights.push_back(std::exp(-0.5 * d * d));
    }
    for (size_t i = 0; i < all.size(); ++i) {
        double sum = 0, total = 0;
        for (int k = -reach; k <= reach; ++k) {
            const long j = static_cast<long>(i) + k;
            const size_t at = static_cast<size_t>(std::clamp<long>(j, 0, static_cast<long>(all.size()) - 1));
            sum += weights[static_cast<size_t>(k + reach)] * all[at].value;
            total += weights[static_cast<size_t>(k + reach)];
        }
        all[i].expected = sum / total;
    }
    return all;
}

ShotPlanner::Choice ShotPlanner::play(const PlainBoard& released, engine::Vec2 launcher, const PlannedShot& shot,
                                      const Aim& aim) const
{
    boardrules::TraceOptions trace;
    trace.recoilFrames = 1;
    Choice c;
    c.angle = aim.angle;
    c.touch = aim.touch;
    c.value = aim.expected;
    c.result = boardrules::playShot(released, launcher, aim.touch, shot, trace);
    return c;
}

PlainBoard ShotPlanner::released(const PlainBoard& board) const
{
    boardrules::TraceOptions trace;
    trace.recoilFrames = options.recoilFrames;
    return boardrules::boardAtRelease(board, trace);
}

ShotPlanner::Choice ShotPlanner::bestAim(const PlainBoard& board, engine::Vec2 launcher, const PlannedShot& shot,
                                         const Standing& standing) const
{
    // The board moves on alike during every aim's recoil: those frames are played once.
    const PlainBoard start = released(board);
    const std::vector<Aim> all = sweepCone(start, board, launcher, shot, standing);
    if (all.empty()) return {};
    // Only the chosen aim's result is kept: it is played again in full.
    return play(start, launcher, shot, all[mostExpected(all)]);
}

namespace {

// The board once a shot's fades are over: what burst or fell has gone.
PlainBoard settled(const PlainBoard& b)
{
    PlainBoard out = b;
    for (auto& row : out.cells)
        for (boardrules::PlainBubble& x : row)
            if (x.bursting) x = boardrules::PlainBubble();
    return out;
}

bool sameShot(const PlannedShot& a, const PlannedShot& b)
{
    return a.kind == b.kind && a.firstColour == b.firstColour && a.secondColour == b.secondColour;
}

} // namespace

ShotPlanner::Choice ShotPlanner::bestPair(const PlainBoard& board, engine::Vec2 launcher, const PlannedShot& first,
                                          const PlannedShot& second, const Standing& standing) const
{
    const PlainBoard start = released(board);
    const std::vector<Aim> all = sweepCone(start, board, launcher, first, standing);
    if (all.empty()) return {};
    // A win worth taking now is taken: nothing a shot later beats it.
    const size_t top = mostExpected(all);
    if (all[top].value >= kWin / 2) return play(start, launcher, first, all[top]);
    // The best aim for each grid a shot may leave, and of those the best few are played on.
    std::vector<size_t> bestOf;
    for (size_t i = 0; i < all.size(); ++i) {
        auto same = std::find_if(bestOf.begin(), bestOf.end(), [&](size_t k) { return all[k].grid == all[i].grid; });
        if (same == bestOf.end()) bestOf.push_back(i);
        else if (all[i].expected > all[*same].expected) *same = i;
    }
    std::stable_sort(bestOf.begin(), bestOf.end(),
                     [&](size_t x, size_t y) { return all[x].expected > all[y].expected; });
    bestOf.resize(std::min(bestOf.size(), static_cast<size_t>(std::max(1, options.lookAhead))));
    Choice chosen;
    for (size_t k : bestOf) {
        Choice c = play(start, launcher, first, all[k]);
        // A shot that ends the level has no shot after it.
        const ShotResult& r = c.result;
        if (!r.keyFreed && !r.deathWall) {
            const Standing then{standing.totalScore + r.score, standing.targetScore};
            c.value += kSecondShot * bestAim(settled(r.board), launcher, second, then).value;
        }
        if (c.value > chosen.value) chosen = std::move(c);
    }
    return chosen;
}

ShotPlanner::Decision ShotPlanner::decide(const PlainBoard& board, engine::Vec2 launcher, const PlannedShot& current,
                                          const std::optional<PlannedShot>& next, const Standing& standing,
                                          const std::optional<PlannedShot>& following) const
{
    Decision d;
    if (options.lookAhead > 0 && options.playForStars && standing.targetScore > 0 && following) {
        // Two shots ahead: this shot and the one after it (the one beside it now, or the one on
        // the launcher once they are swapped).
        d.choice = bestPair(board, launcher, current, *following, standing);
        if (!next || sameShot(*next, current)) return d;
        const Choice other = bestPair(board, launcher, *next, current, standing);
        if (other.value > d.choice.value + 15) {
            d.swap = true;
            d.choice = other;
        }
        return d;
    }
    d.choice = bestAim(board, launcher, current, standing);
    if (!next) return d;
    // Two shots of one kind plan alike: no swap is worth it.
    if (sameShot(*next, current)) return d;
    const Choice other = bestAim(board, launcher, *next, standing);
    // Swapping is free, but only worth it for a clear gain.
    if (other.value > d.choice.value + 15) {
        d.swap = true;
        d.choice = other;
    }
    return d;
}
