// Tile maps: any bytes as the text of a map file, and the queries the game makes of what was read.
#include "FuzzSupport.h"
#include "engine/base/RefCounted.h"
#include "engine/data/TmxMap.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    // Named like a level, so that external tile sets are looked for beside the real ones.
    const TmxMap* map = TmxMap::createWithText(fuzz::asText(data, size), "Bubble/fuzz.tmx", &error);
    if (!map) {
        fuzz::require(!error.empty(), "a refused map says why");
    } else {
        fuzz::require(map->getWidth() > 0 && map->getHeight() > 0, "a map has a positive size");
        for (const TmxLayer& layer : map->getLayers()) {
            // One place beyond each edge: the layer answers 0 there.
            for (int y = -1; y <= layer.getHeight(); ++y)
                for (int x = -1; x <= layer.getWidth(); ++x) {
                    const uint32_t gid = layer.getTileGIDAt(x, y);
                    fuzz::require((gid & TmxLayer::FlagMask) == 0, "a tile id carries no flag bits");
                    if (const TmxTileset* set = map->getTilesetForGID(gid))
                        fuzz::require(set->firstGid <= gid, "a tile belongs to a set starting at or below it");
                }
        }
        map->getLayer("Layer");
    }
    AutoreleasePool::getInstance().drain();
    return 0;
}
