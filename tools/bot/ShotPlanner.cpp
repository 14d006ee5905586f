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
    const bool forStars = options.playForStars && standing.targetScore > 0;
    if (r.keyFreed) {
        const int stars = boardrules::earnedStars(standing.totalScore + r.score, standing.targetScore);
        if (!forStars || stars >= 3 || roomAboveDangerLine(before) < options.hurryRows)
            return kWin + r.score / 100.0 - r.frames;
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
    const int coverBefore = boardrules::keyCover(before);
    const int coverAfter = boardrules::keyCover(r.board);
    if (coverBefore >= 0 && coverAfter >= 0) v += 90.0 * (coverBefore - coverAfter);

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

ShotPlanner::Choice ShotPlanner::bestAim(const PlainBoard& board, engine::Vec2 launcher, const PlannedShot& shot,
                                         const Standing& standing) const
{
    boardrules::TraceOptions trace;
    trace.recoilFrames = options.recoilFrames;
    std::vector<Choice> all;
    // Results that end alike are worth alike: value each distinct ending once.
    std::map<std::tuple<int, int, int, int, int, int, int, bool>, double> seen;
    const float step = std::max(0.01f, options.angleStep);
    for (float a = -160 + step; a < -20; a += step) {
        Choice c;
        c.angle = a;
        c.touch = boardrules::aimPoint(launcher, a, options.reach);
        if (!boardrules::isAimAccepted(boardrules::aimAngle(launcher, c.touch))) continue;
        c.result = boardrules::playShot(board, launcher, c.touch, shot, trace);
        const auto key = std::make_tuple(static_cast<int>(c.result.end), c.result.cell.row, c.result.cell.col,
                                         c.result.touched.row, c.result.touched.col, c.result.popped,
                                         c.result.burst + c.result.dropped, c.result.keyFreed);
        auto it = seen.find(key);
        c.value = it != seen.end() ? it->second : (seen[key] = value(board, c.result, shot, standing));
        all.push_back(std::move(c));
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
    Choice chosen = std::move(all[best]);
    chosen.value = bestScore;
    return chosen;
}

ShotPlanner::Decision ShotPlanner::decide(const PlainBoard& board, engine::Vec2 launcher, const PlannedShot& current,
                                          const std::optional<PlannedShot>& next, const Standing& standing) const
{
    Decision d;
    d.choice = bestAim(board, launcher, current, standing);
    if (!next) return d;
    const Choice other = bestAim(board, launcher, *next, standing);
    // Swapping is free, but only worth it for a clear gain.
    if (other.value > d.choice.value + 15) {
        d.swap = true;
        d.choice = other;
    }
    return d;
}
