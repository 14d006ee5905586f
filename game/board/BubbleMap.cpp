// Level maps from TMX files.
#include "board/BubbleMap.h"

#include "board/BoardRules.h"
#include "board/BubbleKind.h"
#include "engine/base/Log.h"
#include "engine/data/TmxMap.h"

#include <utility>

using namespace engine;

using boardrules::COLUMNS;

namespace {
// The function-local static is built on first use, so a call made while other files' globals are
// still being set up is fine. The string lives as long as the program, so one override applies to
// each later init(level) until it is set back to empty.
std::string& overridePath()
{
    static std::string path;
    return path;
}
// Written only on the init(level) route; creatMapFromFile() hands its reason to the caller's
// string and leaves this one alone.
std::string& lastError()
{
    static std::string error;
    return error;
}
} // namespace

std::string BubbleMap::levelFileName(int level) { return "Bubble/" + std::to_string(level) + ".tmx"; }

void BubbleMap::setLevelFileOverride(const std::string& path) { overridePath() = path; }

const std::string& BubbleMap::getLevelFileOverride() { return overridePath(); }

const std::string& BubbleMap::getLastError() { return lastError(); }

BubbleMap* BubbleMap::creatMap(int level) { return engine::create<BubbleMap>(level); }

BubbleMap* BubbleMap::creatMapFromFile(const std::string& path, std::string* error)
{
    // Naming initWithFile as the initialiser goes past init(level), so the level file override has
    // no effect on this route.
    return engine::create<BubbleMap>(engine::initWith<&BubbleMap::initWithFile>, path, error);
}

bool BubbleMap::init(int level)
{
    // initWithFile() writes a reason only when it fails, so without this a good load would still
    // show the reason of an earlier failure.
    lastError().clear();
    const std::string path = overridePath().empty() ? levelFileName(level) : overridePath();
    return initWithFile(path, &lastError());
}

namespace {

// Row and column count from 0 at the top left: name "a.tmx", row 2, column 5 gives "a.tmx: row 2,
// column 5: ".
std::string cellAt(const std::string& name, int row, int col)
{
    return name + ": row " + std::to_string(row) + ", column " + std::to_string(col) + ": ";
}

// The contract of a level file held to `tmx`, the map read from `path` (null when it could not be
// read, with the loader's reason in `why`).
bool checkLevel(const TmxMap* tmx, std::string why, const std::string& path, const std::string& name,
                std::vector<std::vector<int>>& kinds, std::vector<std::string>& faults)
{
    // Cleared before the first check, so a refused file cannot leave the previous file's rows
    // behind. faults is only appended to, which lets a caller gather several files in one list.
    kinds.clear();
    if (!tmx) {
        // The loader's reason starts with the path it was given; say it with the file's name.
        if (why.compare(0, path.size(), path) == 0) why = why.substr(path.size());
        while (!why.empty() && (why[0] == ':' || why[0] == ' ')) why.erase(0, 1);
        faults.push_back(name + ": cannot be read: " + (why.empty() ? "no such file or not a tile map" : why));
        return false;
    }
    const TmxLayer* layer = tmx->getLayer("Layer");
    if (!layer) {
        faults.push_back(name + ": no tile layer named 'Layer'");
        return false;
    }
    Log::debug("board", "Layer");
    // From here the checks note a fault and carry on, so one pass reports a wrong width, height
    // and tile set together.
    bool ok = true;
    if (layer->getWidth() != COLUMNS) {
        faults.push_back(name + ": the layer is " + std::to_string(layer->getWidth()) + " tiles wide, a level needs 9");
        ok = false;
    }
    if (layer->getHeight() < 1) {
        faults.push_back(name + ": the layer has no rows");
        // The limit itself is allowed: 1000 rows pass, 1001 are refused.
        ok = false;
    } else if (layer->getHeight() > BubbleMap::MAX_ROWS) {
        faults.push_back(name + ": " + std::to_string(layer->getHeight()) + " rows, more than the " +
                         std::to_string(BubbleMap::MAX_ROWS) + " a level may have");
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
    // The cell loop below runs over COLUMNS columns and takes ids as kind + 1, so it must not
    // start on a layer of another width or a tile set with another first id.
    if (!ok) return false;
    kinds.assign(static_cast<size_t>(layer->getHeight()), std::vector<int>(COLUMNS, -1));
    for (int r = 0; r < layer->getHeight(); ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            // The cast to a signed type comes before the subtraction, so id 0, an empty cell,
            // gives -1 and cannot wrap round. Id 1 gives kind 0 and id 40 gives kind 39.
            const long kind = static_cast<long>(layer->getTileGIDAt(c, r)) - 1;
            kinds[static_cast<size_t>(r)][static_cast<size_t>(c)] = static_cast<int>(kind);
            // Tested before the range check, because this kind lies inside the range and would
            // pass there.
            if (kind == KIND_TWO_COLOUR) {
                faults.push_back(cellAt(name, r, c) + "the two-colour kind (8), which only a shot can place");
                ok = false;
            } else if (kind < -1 || kind >= KIND_COUNT) {
                // Adding 1 back shows the id as it stands in the file, not the kind worked out
                // from it.
                faults.push_back(cellAt(name, r, c) + "tile id " + std::to_string(kind + 1) +
                                 " is no bubble kind (kinds are 0 to 39)");
                ok = false;
            }
        }
    return ok;
}

} // namespace

bool BubbleMap::readLevelFile(const std::string& path, const std::string& name, std::vector<std::vector<int>>& kinds,
                              std::vector<std::string>& faults)
{
    std::string why;
    const TmxMap* tmx = TmxMap::create(path, &why);
    return checkLevel(tmx, why, path, name, kinds, faults);
}

bool BubbleMap::readLevelText(std::string_view text, const std::string& name, std::vector<std::vector<int>>& kinds,
                              std::vector<std::string>& faults)
{
    std::string why;
    const TmxMap* tmx = TmxMap::createWithText(text, name, &why);
    // The name also stands in for the path, so a loader's reason that starts with it is trimmed in
    // the same way as for a file.
    return checkLevel(tmx, why, name, name, kinds, faults);
}

bool BubbleMap::initWithFile(const std::string& path, std::string* error)
{
    std::vector<std::string> faults;
    std::vector<std::vector<int>> kinds;
    if (!readLevelFile(path, path, kinds, faults)) {
        // faults.front() exists here, since checkLevel() adds a line before each return of false.
        if (error) *error = faults.front();
        Log::warning("board", "%s", faults.front().c_str());
        return false;
    }
    // The size is read before the move below empties kinds. The members change only after the file
    // has passed, so rowCount and colCount match cells, as getBubble() needs.
    rowCount = static_cast<int>(kinds.size());
    colCount = COLUMNS;
    cells = std::move(kinds);
    return true;
}
