// Checking level maps.
#include "LevelChecker.h"

#include "board/BubbleKind.h"
#include "board/BubbleMap.h"
#include "board/PlainBoard.h"
#include "engine/base/RefCounted.h"
#include "engine/data/TmxMap.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

using boardrules::Cell;
using boardrules::ShotEnd;

namespace {

std::string at(const std::string& name, int row, int col)
{
    return name + ": row " + std::to_string(row) + ", column " + std::to_string(col) + ": ";
}

std::string degrees(float a)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(a));
    return text;
}

// The design screen the levels are made for: 480 x 720, the grid at its own scale.
constexpr float kVisibleWidth = 480, kVisibleHeight = 720;

} // namespace

bool LevelChecker::check(const std::string& path, std::vector<std::string>& faults, const std::string& givenName) const
{
    const std::string name = givenName.empty() ? path : givenName;
    const size_t before = faults.size();
    // The engine looks relative paths up among the assets; a file named on the command line is
    // taken from where it is.
    std::error_code ec;
    const std::string full = std::filesystem::absolute(path, ec).string();
    std::vector<std::vector<int>> kinds;
    const bool kept = BubbleMap::readLevelFile(ec ? path : full, name, kinds, faults);
    // The tile map was handed out autoreleased; no frame loop runs here to let it go.
    engine::AutoreleasePool::getInstance().drain();
    if (kinds.empty()) return false;

    // Exactly one key.
    Cell key;
    for (int r = 0; r < static_cast<int>(kinds.size()); ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c) {
            if (kinds[static_cast<size_t>(r)][static_cast<size_t>(c)] != KIND_KEY) continue;
            if (key.valid())
                faults.push_back(at(name, r, c) + "a second key (the first is at row " + std::to_string(key.row) +
                                 ", column " + std::to_string(key.col) + "); a level holds exactly one");
            else key = {r, c};
        }
    if (!key.valid()) faults.push_back(name + ": no key (kind 39); a level holds exactly one");
    if (!kept) return false;

    // Nothing below the danger line when play starts.
    const boardrules::Metrics m = boardrules::makeMetrics(1, 1, kVisibleHeight);
    const boardrules::PlainBoard start = boardrules::startBoard(kinds, m, 0, kVisibleHeight);
    for (int r = 0; r < static_cast<int>(kinds.size()); ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c)
            if (start.holds(r, c) &&
                boardrules::isBelowDangerLine(start.at(r, c).position.y, m.bubbleSize, start.dangerLineY))
                faults.push_back(at(name, r, c) + "below the danger line when play starts");

    checkHold(kinds, name, faults);
    if (key.valid()) checkReach(kinds, key.row, key.col, name, faults);
    return faults.size() == before;
}

void LevelChecker::checkHold(const std::vector<std::vector<int>>& kinds, const std::string& name,
                             std::vector<std::string>& faults) const
{
    const int rows = static_cast<int>(kinds.size());
    auto bubble = [&](Cell k) {
        return k.valid() && k.row < rows && k.col < static_cast<int>(kinds[static_cast<size_t>(k.row)].size()) &&
               kinds[static_cast<size_t>(k.row)][static_cast<size_t>(k.col)] >= 0;
    };
    std::vector<std::vector<bool>> seen(static_cast<size_t>(rows), std::vector<bool>(boardrules::COLUMNS, false));
    auto unseen = [&](Cell k) { return bubble(k) && !seen[static_cast<size_t>(k.row)][static_cast<size_t>(k.col)]; };
    // Marks the piece of neighbouring bubbles that holds `from`; how many it holds.
    auto piece = [&](Cell from) {
        std::vector<Cell> todo{from};
        seen[static_cast<size_t>(from.row)][static_cast<size_t>(from.col)] = true;
        int count = 0;
        while (!todo.empty()) {
            const Cell x = todo.back();
            todo.pop_back();
            ++count;
            for (const Cell& y : boardrules::neighbourCells(x.row, x.col))
                if (unseen(y)) {
                    seen[static_cast<size_t>(y.row)][static_cast<size_t>(y.col)] = true;
                    todo.push_back(y);
                }
        }
        return count;
    };
    // The pieces that reach the top row hang from the ceiling; the rest hang from nothing, one
    // line per piece, named by its first cell from the top left.
    for (int c = 0; c < boardrules::COLUMNS; ++c)
        if (unseen({0, c})) piece({0, c});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c) {
            if (!unseen({r, c})) continue;
            const int count = piece({r, c});
            const std::string what = count == 1 ? "a lone bubble" : "a piece of " + std::to_string(count) + " bubbles";
            faults.push_back(at(name, r, c) + "hangs from nothing when play starts (" + what +
                             " with no chain of neighbours up to the top row)");
        }
}

void LevelChecker::checkReach(const std::vector<std::vector<int>>& kinds, int keyRow, int keyCol,
                              const std::string& name, std::vector<std::string>& faults) const
{
    const boardrules::Metrics m = boardrules::makeMetrics(1, 1, kVisibleHeight);
    const boardrules::PlainBoard start = boardrules::startBoard(kinds, m, 0, kVisibleHeight);
    const engine::Vec2 launcher = boardrules::launcherPosition(kVisibleWidth / 2, 0);
    boardrules::TraceOptions trace;
    trace.maxWallBounces = 1;
    boardrules::PlannedShot shot; // a plain red shot: every plain colour flies and touches alike

    // Directions that reach the key, gathered into runs of neighbouring directions.
    struct Run {
        float from, to;
        int bounces;
        bool touched;
    };
    std::vector<Run> runs;
    const float step = options.angleStep > 0 ? options.angleStep : 0.02f;
    const int count = static_cast<int>(std::lround(140 / step));
    for (int i = 0; i <= count; ++i) {
        float a = -160 + 140 * static_cast<float>(i) / static_cast<float>(count);
        // The finger's point must give an angle the cone accepts; nudge the two ends inwards.
        engine::Vec2 touch = boardrules::aimPoint(launcher, a, 300);
        for (int k = 0; k < 8 && !boardrules::isAimAccepted(boardrules::aimAngle(launcher, touch)); ++k) {
            a += a < -90 ? 0.0001f : -0.0001f;
            touch = boardrules::aimPoint(launcher, a, 300);
        }
        const boardrules::ShotResult r = boardrules::traceShot(start, launcher, touch, shot, trace);
        if (!r.keyFreed) continue;
        const bool touched = r.end == ShotEnd::Key;
        if (!runs.empty() && runs.back().bounces == r.wallBounces && runs.back().touched == touched &&
            a - runs.back().to <= step * 1.5f)
            runs.back().to = a;
        else runs.push_back({a, a, r.wallBounces, touched});
    }
    const std::string where = at(name, keyRow, keyCol);
    int listed = 0;
    for (const Run& run : runs) {
        if (listed == options.maxReachLines) {
            faults.push_back(where + "the key is within reach of the first shot in " +
                             std::to_string(runs.size() - listed) + " more direction ranges");
            break;
        }
        const std::string how = run.touched ? "touches the key" : "frees the key on its way";
        const std::string path = run.bounces == 0 ? "straight" : "off one wall";
        const std::string aim = run.from == run.to
                                    ? "aimed at " + degrees(run.from) + " degrees"
                                    : "aimed between " + degrees(run.from) + " and " + degrees(run.to) + " degrees";
        faults.push_back(where + "the first shot " + how + " " + path + ", " + aim +
                         " (the key must be out of reach at the start)");
        ++listed;
    }
}
