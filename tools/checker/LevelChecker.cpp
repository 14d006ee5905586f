// Checking level maps.
#include "LevelChecker.h"

#include "board/BubbleKind.h"
#include "board/PlainBoard.h"
#include "engine/base/Ref.h"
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

bool LevelChecker::readMap(const std::string& path, const std::string& name, std::vector<std::vector<int>>& kinds,
                           std::vector<std::string>& faults)
{
    // The engine looks relative paths up among the assets; a file named on the command line is
    // taken from where it is.
    std::error_code ec;
    const std::string full = std::filesystem::absolute(path, ec).string();
    std::string why;
    engine::TmxMap* tmx = engine::TmxMap::create(ec ? path : full, &why);
    if (!tmx) {
        // The loader's reason starts with the path it was given; say it with the file's name.
        for (const std::string& p : {full, path})
            if (!p.empty() && why.compare(0, p.size(), p) == 0) why = why.substr(p.size());
        while (!why.empty() && (why[0] == ':' || why[0] == ' ')) why.erase(0, 1);
        faults.push_back(name + ": cannot be read: " + (why.empty() ? "no such file or not a tile map" : why));
        return false;
    }
    const engine::TmxLayer* layer = tmx->getLayer("Layer");
    if (!layer) {
        faults.push_back(name + ": no tile layer named 'Layer'");
        return false;
    }
    bool ok = true;
    if (layer->getWidth() != boardrules::COLUMNS) {
        faults.push_back(name + ": the layer is " + std::to_string(layer->getWidth()) + " tiles wide, a level needs 9");
        ok = false;
    }
    if (layer->getHeight() < 1) {
        faults.push_back(name + ": the layer has no rows");
        ok = false;
    }
    const auto& sets = tmx->getTilesets();
    if (sets.empty()) {
        faults.push_back(name + ": no tile set (a level's tile set has first id 1, tile k for kind k)");
        ok = false;
    } else if (sets.front().firstGid != 1) {
        faults.push_back(name + ": the tile set's first id is " + std::to_string(sets.front().firstGid) +
                         ", levels need 1");
        ok = false;
    }
    if (!ok) return false;
    kinds.assign(static_cast<size_t>(layer->getHeight()), std::vector<int>(boardrules::COLUMNS, -1));
    for (int r = 0; r < layer->getHeight(); ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c)
            kinds[static_cast<size_t>(r)][static_cast<size_t>(c)] = static_cast<int>(layer->getTileGIDAt(c, r)) - 1;
    return true;
}

bool LevelChecker::check(const std::string& path, std::vector<std::string>& faults, const std::string& givenName) const
{
    const std::string name = givenName.empty() ? path : givenName;
    const size_t before = faults.size();
    std::vector<std::vector<int>> kinds;
    const bool read = readMap(path, name, kinds, faults);
    // The tile map was handed out autoreleased; no frame loop runs here to let it go.
    engine::AutoreleasePool::getInstance().drain();
    if (!read) return false;

    // Kinds: 0 to 39 and not the two-colour kind; one key.
    Cell key;
    bool kindsOk = true;
    for (int r = 0; r < static_cast<int>(kinds.size()); ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c) {
            const int k = kinds[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (k == KIND_TWO_COLOUR) {
                faults.push_back(at(name, r, c) + "the two-colour kind (8), which only a shot can place");
                kindsOk = false;
            } else if (k < -1 || k >= KIND_COUNT) {
                faults.push_back(at(name, r, c) + "tile id " + std::to_string(k + 1) +
                                 " is no bubble kind (kinds are 0 to 39)");
                kindsOk = false;
            } else if (k == KIND_KEY) {
                if (key.valid())
                    faults.push_back(at(name, r, c) + "a second key (the first is at row " + std::to_string(key.row) +
                                     ", column " + std::to_string(key.col) + "); a level holds exactly one");
                else key = {r, c};
            }
        }
    if (!key.valid()) faults.push_back(name + ": no key (kind 39); a level holds exactly one");
    if (!kindsOk) return false;

    // Nothing below the danger line when play starts.
    const boardrules::Metrics m = boardrules::makeMetrics(1, 1, kVisibleHeight);
    const boardrules::PlainBoard start = boardrules::startBoard(kinds, m, 0, kVisibleHeight);
    for (int r = 0; r < static_cast<int>(kinds.size()); ++r)
        for (int c = 0; c < boardrules::COLUMNS; ++c)
            if (start.holds(r, c) &&
                boardrules::isBelowDangerLine(start.at(r, c).position.y, m.bubbleSize, start.dangerLineY))
                faults.push_back(at(name, r, c) + "below the danger line when play starts");

    if (key.valid()) checkReach(kinds, key.row, key.col, name, faults);
    return faults.size() == before;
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
