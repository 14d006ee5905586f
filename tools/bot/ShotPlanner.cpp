// Choosing the bot's aim: a sweep of the aiming cone, each aim played on a copy of the board.
#include "ShotPlanner.h"

#include "board/BubbleKind.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

using boardrules::Cell;
using boardrules::PlainBoard;
using boardrules::PlannedShot;
using boardrules::ShotEnd;
using boardrules::ShotResult;

namespace {

constexpr double kWin = 1e6;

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

// A flight that popped, burst or moved nothing on its way leaves the grid as it found it: two
// such flights that end alike then settle alike (the same group, the same falls, the same
// score). Only where the bubbles stand may differ, by the frames flown on a moving board.
bool leftTheGridAlone(const ShotResult& r, const PlainBoard& before)
{
    return r.popped == 0 && r.burst == 0 && r.dropped == 0 && r.recoloured == 0 && r.coins == 0 &&
           r.board.motion == before.motion;
}

} // namespace

ShotPlanner::Choice ShotPlanner::bestAim(const PlainBoard& board, engine::Vec2 launcher, const PlannedShot& shot,
                                         const Standing& standing) const
{
    boardrules::TraceOptions trace;
    trace.recoilFrames = options.recoilFrames;
    // The board moves on alike during every aim's recoil: those frames are played once.
    const PlainBoard released = boardrules::boardAtRelease(board, trace);
    trace.recoilFrames = 1;
    struct Aim {
        float angle;
        engine::Vec2 touch;
        double value;
    };
    std::vector<Aim> all;
    all.reserve(600);
    const Before before{boardrules::keyCover(board), roomAboveDangerLine(board)};
    // Results that end alike are worth alike: value each distinct ending once.
    std::map<std::tuple<int, int, int, int, int, int, int, bool>, double> seen;
    // ... and flights that end alike on an untouched grid give results that end alike: their
    // landing is played out once.
    std::vector<std::pair<FlightEnd, double>> flights;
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
            all.push_back({a, touch, known->second});
            continue;
        }
        boardrules::settleShot(r, shot);
        const auto key = std::make_tuple(static_cast<int>(r.end), r.cell.row, r.cell.col, r.touched.row, r.touched.col,
                                         r.popped, r.burst + r.dropped, r.keyFreed);
        auto it = seen.find(key);
        const double v = it != seen.end() ? it->second : (seen[key] = valueAfter(before, r, shot, standing));
        if (alone) flights.emplace_back(flight, v);
        all.push_back({a, touch, v});
    }
    if (all.empty()) return {};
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
    size_t best = 0;
    double bestScore = -1e18;
    for (size_t i = 0; i < all.size(); ++i) {
        double sum = 0, total = 0;
        for (int k = -reach; k <= reach; ++k) {
            const long j = static_cast<long>(i) + k;
            const size_t at = static_cast<size_t>(std::clamp<long>(j, 0, static_cast<long>(all.size()) - 1));
            sum += weights[static_cast<size_t>(k + reach)] * all[at].value;
            total += weights[static_cast<size_t>(k + reach)];
        }
        const double expected = sum / total;
        if (expected > bestScore) {
            bestScore = expected;
            best = i;
        }
    }
    // Only the chosen aim's result is kept: it is played again in full.
    Choice chosen;
    chosen.angle = all[best].angle;
    chosen.touch = all[best].touch;
    chosen.value = bestScore;
    chosen.result = boardrules::playShot(released, launcher, chosen.touch, shot, trace);
    return chosen;
}

ShotPlanner::Decision ShotPlanner::decide(const PlainBoard& board, engine::Vec2 launcher, const PlannedShot& current,
                                          const std::optional<PlannedShot>& next, const Standing& standing) const
{
    Decision d;
    d.choice = bestAim(board, launcher, current, standing);
    if (!next) return d;
    // Two shots of one kind plan alike: no swap is worth it.
    if (next->kind == current.kind && next->firstColour == current.firstColour &&
        next->secondColour == current.secondColour)
        return d;
    const Choice other = bestAim(board, launcher, *next, standing);
    // Swapping is free, but only worth it for a clear gain.
    if (other.value > d.choice.value + 15) {
        d.swap = true;
        d.choice = other;
    }
    return d;
}
