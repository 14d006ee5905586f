// Tile maps in the TMX format (the XML maps of the Tiled editor), as the levels are stored:
// map and tile sizes, the tile sets (embedded or external .tsx) and the tile layers with their
// global tile ids. Layer data may be csv, base64 (plain, zlib or gzip) or <tile> elements.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/base/Value.h"
#include "engine/math/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One tile set of a map. Sizes are in pixels of the tile set's picture.
struct TmxTileset {
    uint32_t firstGid = 0; // global id of the set's first tile (local index 0)
    std::string name;
    Size tileSize;
    int spacing = 0;         // pixels between tiles in the picture
    int margin = 0;          // pixels around the tiles in the picture
    int tileCount = 0;       // 0 when the file does not say
    int columns = 0;         // 0 when the file does not say
    std::string source;      // the .tsx file it was read from (resolved), "" when embedded
    std::string imageSource; // the picture, resolved against the file naming it; "" for none
    Size imageSize;          // as the file writes it; 0 x 0 when it does not
};

// One tile layer: a grid of global tile ids, row by row from the top row, as in the file.
class TmxLayer final {
public:
    // Flags that Tiled keeps in the top bits of a tile's global id.
    static constexpr uint32_t FlippedHorizontally = 0x80000000u;
    static constexpr uint32_t FlippedVertically = 0x40000000u;
    static constexpr uint32_t FlippedDiagonally = 0x20000000u;
    static constexpr uint32_t RotatedHexagonal120 = 0x10000000u;
    static constexpr uint32_t FlagMask = 0xF0000000u;

    TmxLayer(std::string name, int width, int height, std::vector<uint32_t> tiles, ValueMap properties);

    const std::string& getName() const { return name; }
    // Width (columns) and height (rows) in tiles.
    Size getLayerSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }

    // The global tile id at column x and row y (y = 0 is the top row), flip flags masked off;
    // 0 for no tile and for a place outside the layer.
    uint32_t getTileGIDAt(int x, int y) const { return rawAt(x, y) & ~FlagMask; }
    // Only the flag bits of that tile (FlippedHorizontally | ...), 0 outside the layer.
    uint32_t getTileFlagsAt(int x, int y) const { return rawAt(x, y) & FlagMask; }

    // The layer's custom properties (ints, reals, bools and strings by their declared type).
    const ValueMap& getProperties() const { return properties; }

private:
    uint32_t rawAt(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return tiles[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> tiles; // width * height ids with their flags, row-major from the top
    ValueMap properties;
};

class TmxMap final : public RefCounted {
public:
    // Loads the map at `path` (an asset path or an absolute path) through AssetFiles. Returns it
    // autoreleased, or null with a one-line reason in *error (when given) that starts with the
    // faulty file's path: "Bubble/3.tmx: layer 'Layer': bad base64: character '!' at offset 12".
    static TmxMap* create(const std::string& path, std::string* error);
    // The same for a map's text already in memory: `path` names it in error lines and is where
    // its external tile sets are looked for, as if the text were the file at `path`.
    static TmxMap* createWithText(std::string_view text, const std::string& path, std::string* error);

    const std::string& getPath() const { return path; }
    const std::string& getOrientation() const { return orientation; } // "orthogonal", ...
    // Width and height in tiles.
    Size getMapSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // One tile's size in pixels.
    Size getTileSize() const { return {static_cast<float>(tileWidth), static_cast<float>(tileHeight)}; }
    int getTileWidth() const { return tileWidth; }
    int getTileHeight() const { return tileHeight; }

    // Tile sets in file order.
    const std::vector<TmxTileset>& getTilesets() const { return tilesets; }
    // The set a global id (flags masked off) belongs to: the one with the largest firstGid not
    // above it; null for 0 or an id below every set.
    const TmxTileset* getTilesetForGID(uint32_t gid) const;

    // Tile layers in file order (layers inside groups included). The pointers and references
    // stay valid as long as the map lives.
    const std::vector<TmxLayer>& getLayers() const { return layers; }
    // The first tile layer of that name, or null when there is none.
    const TmxLayer* getLayer(const std::string& name) const;

    const ValueMap& getProperties() const { return properties; }

private:
    TmxMap() = default;
    friend class TmxLoader;
    // The file at `path`, or `text` under that name when given.
    static TmxMap* load(const std::string& path, const std::string_view* text, std::string* error);

    std::string path;
    std::string orientation;
    int width = 0;      // tiles
    int height = 0;     // tiles
    int tileWidth = 0;  // pixels
    int tileHeight = 0; // pixels
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayer> layers;
    ValueMap properties;
};

} // namespace engine
