// Level maps from TMX files.
#include "board/BubbleMap.h"

#include "board/BubbleKind.h"
#include "engine/base/Log.h"
#include "engine/data/TmxMap.h"

#include <new>

using namespace engine;

namespace {
std::string& overridePath()
{
    static std::string path;
    return path;
}
std::string& lastError()
{
    static std::string error;
    return error;
}
} // namespace

std::string BubbleMap::levelFileName(int level) { return "Bubble/" + std::to_string(level) + ".tmx"; }

void BubbleMap::setLevelFileOverride(const std::string& path) { overridePath() = path; }

const std::string& BubbleMap::getLastError() { return lastError(); }

BubbleMap* BubbleMap::creatMap(int level) { return engine::create<BubbleMap>(level); }

BubbleMap* BubbleMap::creatMapFromFile(const std::string& path, std::string* error)
{
    return engine::create<BubbleMap>(engine::initWith<&BubbleMap::initWithFile>, path, error);
}

bool BubbleMap::init(int level)
{
    lastError().clear();
    const std::string path = overridePath().empty() ? levelFileName(level) : overridePath();
    return initWithFile(path, &lastError());
}

bool BubbleMap::initWithFile(const std::string& path, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Log::warning("board", "%s", why.c_str());
        return false;
    };
    std::string tmxError;
    TmxMap* tmx = TmxMap::create(path, &tmxError);
    if (!tmx) return fail(tmxError.empty() ? path + ": cannot be read" : tmxError);
    const TmxLayer* layer = tmx->getLayer("Layer");
    if (!layer) return fail(path + ": no tile layer named 'Layer'");
    Log::debug("board", "Layer");
    if (layer->getWidth() != 9)
        return fail(path + ": the layer is " + std::to_string(layer->getWidth()) + " tiles wide, a level needs 9");
    if (layer->getHeight() < 1) return fail(path + ": the layer has no rows");

    // A tile stands for the kind of its local index in the level tile set (first id 1).
    uint32_t firstGid = 1;
    if (!tmx->getTilesets().empty()) firstGid = tmx->getTilesets().front().firstGid;
    if (firstGid != 1)
        return fail(path + ": the tile set's first id is " + std::to_string(firstGid) + ", levels need 1");

    const int rows = layer->getHeight();
    const int cols = layer->getWidth();
    int** table = new int*[static_cast<size_t>(rows)];
    for (int r = 0; r < rows; ++r) {
        table[r] = new int[static_cast<size_t>(cols)];
        for (int c = 0; c < cols; ++c) table[r][c] = -1;
    }
    auto freeTable = [&] {
        for (int r = 0; r < rows; ++r) delete[] table[r];
        delete[] table;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const uint32_t gid = layer->getTileGIDAt(c, r);
            const long kind = static_cast<long>(gid) - 1;
            if (kind == KIND_TWO_COLOUR || kind >= KIND_COUNT) {
                freeTable();
                const std::string what = kind == KIND_TWO_COLOUR
                                             ? "the two-colour kind (8), which only a shot can place"
                                             : "the unknown code " + std::to_string(kind);
                return fail(path + ": row " + std::to_string(r) + ", column " + std::to_string(c) + " holds " + what);
            }
            table[r][c] = static_cast<int>(kind);
        }
    }
    rowCount = rows;
    colCount = cols;
    cells = table;
    return true;
}

BubbleMap::~BubbleMap()
{
    if (!cells) return;
    for (int r = 0; r < rowCount; ++r) delete[] cells[r];
    delete[] cells;
}
