// Level maps through the TMX loader: the same level in every data encoding, flip flags, tile
// sets from .tsx files, and one clear fault line for each kind of broken map.
#include "engine/data/TmxMap.h"

#include <gtest/gtest.h>

using engine::AutoreleasePool;
using engine::RefPtr;
using engine::TmxLayer;
using engine::TmxMap;

namespace {

// Ends in a slash because the tests append bare file names to it. The same prefix is expected back
// in resolved image paths and at the start of error lines.
const std::string dataDir = std::string(ORBVOLLEY_TEST_DATA) + "/tmx/";

class TmxMapTest : public ::testing::Test {
protected:
    // A test's local RefPtrs are gone by the time TearDown runs, so draining here lets go of what
    // the pool still holds instead of carrying it into the next test, which shares the same pool.
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

// Short names for the flag bits, which sit in the same 32-bit word as the tile number; a raw value
// such as 41 | H carries both.
constexpr uint32_t H = TmxLayer::FlippedHorizontally;
constexpr uint32_t V = TmxLayer::FlippedVertically;
constexpr uint32_t D = TmxLayer::FlippedDiagonally;
constexpr uint32_t R = TmxLayer::RotatedHexagonal120;

// What make_fixtures.py puts into the "Layer" layer of every level_*.tmx.
struct Cell {
    int x, y;
    // The tile number with its flag bits already taken off; the flags are checked separately.
    uint32_t gid, flags;
};
// The layer is 9 x 4, so x runs from 0 to 8 and y from 0 to 3. (8, 3) is the last cell, and the
// final four entries step one past each edge in turn. An empty cell and a cell outside the layer
// read the same: gid 0 and no flags.
constexpr Cell levelCells[] = {
    {0, 0, 1, 0},
    {6, 0, 7, 0},
    {7, 0, 0, 0},
    {8, 0, 40, 0},
    {0, 1, 0, 0},
    {1, 1, 8, H},
    {2, 1, 9, V},
    {3, 1, 10, D},
    {4, 1, 11, R},
    {5, 1, 12, H | V | D},
    {4, 2, 0, 0},
    {0, 3, 13, 0},
    {8, 3, 14, H},
    // Outside the layer: no tile.
    {9, 0, 0, 0},
    {-1, 0, 0, 0},
    {0, 4, 0, 0},
    {0, -1, 0, 0},
};

TEST_F(TmxMapTest, ReadsTheSameLevelFromEveryEncoding)
{
    // One table of expected cells serves all five files, so a fault in a single decoder shows up
    // as a failure under that file's trace only. A failed ASSERT leaves the whole test, and the
    // files after it are then not tried.
    for (const char* file :
         {"level_csv.tmx", "level_base64.tmx", "level_zlib.tmx", "level_gzip.tmx", "level_xml.tmx"}) {
        SCOPED_TRACE(file);
        std::string error;
        const RefPtr<TmxMap> map = TmxMap::create(dataDir + file, &error);
        ASSERT_TRUE(map) << error;
        EXPECT_EQ(map->getMapSize(), engine::Size(9, 4));
        EXPECT_EQ(map->getTileSize(), engine::Size(47, 47));
        EXPECT_EQ(map->getOrientation(), "orthogonal");
        ASSERT_EQ(map->getTilesets().size(), 1u);
        EXPECT_EQ(map->getTilesets()[0].firstGid, 1u);
        EXPECT_EQ(map->getTilesets()[0].name, "bubbles");
        EXPECT_EQ(map->getTilesets()[0].imageSource, dataDir + "bubbles.png");
        // 376 x 235 is exactly 8 x 5 tiles of 47, so the set has 40 tiles and gids 1 to 40. The 40
        // in cell (8, 0) is its last tile.
        EXPECT_EQ(map->getTilesets()[0].imageSize, engine::Size(376, 235));

        ASSERT_EQ(map->getLayers().size(), 2u);
        const TmxLayer* layer = map->getLayer("Layer");
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getName(), "Layer");
        EXPECT_EQ(layer->getLayerSize(), engine::Size(9, 4));
        for (const Cell& c : levelCells) {
            SCOPED_TRACE(testing::Message() << "x=" << c.x << " y=" << c.y);
            EXPECT_EQ(layer->getTileGIDAt(c.x, c.y), c.gid);
            EXPECT_EQ(layer->getTileFlagsAt(c.x, c.y), c.flags);
        }
        EXPECT_EQ(map->getLayer("Background")->getTileGIDAt(0, 0), 41u);
        EXPECT_EQ(map->getLayer("layer"), nullptr); // names are case-sensitive
    }
}

TEST_F(TmxMapTest, ReadsExternalTileSetsGroupsAndProperties)
{
    std::string error;
    const RefPtr<TmxMap> map = TmxMap::create(dataDir + "tilesets.tmx", &error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->getTilesets().size(), 2u);
    // Held by reference because the lookups below compare addresses: getTilesetForGID has to
    // return the element stored in the map, not an equal copy.
    const auto& bubbles = map->getTilesets()[0];
    EXPECT_EQ(bubbles.source, dataDir + "tiles.tsx");
    EXPECT_EQ(bubbles.name, "bubbles");
    EXPECT_EQ(bubbles.tileSize, engine::Size(47, 47));
    EXPECT_EQ(bubbles.spacing, 1);
    EXPECT_EQ(bubbles.margin, 2);
    EXPECT_EQ(bubbles.tileCount, 40);
    EXPECT_EQ(bubbles.columns, 8);
    EXPECT_EQ(bubbles.imageSource, dataDir + "art/bubbles.png"); // against the .tsx, not the map
    // Larger than in the embedded set since margin and spacing take room: 2 + 8 * 47 + 7 * 1 + 2 =
    // 387 wide for eight columns, and 243 high for five rows.
    EXPECT_EQ(bubbles.imageSize, engine::Size(400, 250));
    EXPECT_EQ(map->getTilesets()[1].firstGid, 41u);
    EXPECT_TRUE(map->getTilesets()[1].imageSource.empty());

    // Gid 0 means no tile and so has no set. The first set starts at 1 with 40 tiles, which makes
    // 40 its last gid and 41 the first of the next set.
    EXPECT_EQ(map->getTilesetForGID(0), nullptr);
    EXPECT_EQ(map->getTilesetForGID(1), &bubbles);
    EXPECT_EQ(map->getTilesetForGID(40), &bubbles);
    EXPECT_EQ(map->getTilesetForGID(41), &map->getTilesets()[1]);
    // Callers may pass a raw cell value: a flip bit must not change which set is found.
    EXPECT_EQ(map->getTilesetForGID(41 | H), &map->getTilesets()[1]);

    // The layer sits inside a group.
    ASSERT_NE(map->getLayer("Layer"), nullptr);
    EXPECT_EQ(map->getLayer("Layer")->getTileGIDAt(5, 1), 12u);
    EXPECT_EQ(engine::valueForKey(map->getProperties(), "speed"), engine::Value(1.5));
    EXPECT_EQ(engine::valueForKey(map->getProperties(), "title"), engine::Value("First"));
}

TEST_F(TmxMapTest, AMapWithoutTheLayerLoadsButHasNoSuchLayer)
{
    std::string error;
    const RefPtr<TmxMap> map = TmxMap::create(dataDir + "no_layer.tmx", &error);
    ASSERT_TRUE(map) << error;
    // A missing layer is reported as null and not as a load error, so code that asks for a layer
    // by name has to test the pointer.
    EXPECT_EQ(map->getLayer("Layer"), nullptr);
    EXPECT_NE(map->getLayer("Background"), nullptr);
}

TEST_F(TmxMapTest, RefusesBrokenMapsWithTheFileAndTheFault)
{
    // The sizes follow from 9 x 4 = 36 tiles at 4 bytes each, 144 bytes; 140 bytes is one tile
    // short. The huge layer asks for 9000000000 tiles, a product that does not fit in 32 bits. The
    // bad csv number ends in a letter O, not a zero.
    const std::pair<const char*, const char*> cases[] = {
        {"missing.tmx", "file not found"},
        {"not_xml.tmx", "not a well-formed XML file"},
        {"unclosed.tmx", "not a well-formed XML file"},
        {"no_map.tmx", "no <map> element"},
        {"truncated_csv.tmx", "layer 'Layer': data holds 35 tiles, expected 36 (9 x 4 tiles)"},
        {"truncated_base64.tmx", "layer 'Layer': data holds 140 bytes, expected 144 (9 x 4 tiles)"},
        {"truncated_zlib.tmx", "layer 'Layer': zlib: compressed data ends early"},
        {"overlong_csv.tmx", "layer 'Layer': data holds 37 tiles, expected 36 (9 x 4 tiles)"},
        {"overlong_zlib.tmx", "layer 'Layer': zlib: data unpacks to more than 144 bytes"},
        {"huge_layer.tmx", "layer 'Layer': 9 x 1000000000 tiles, more than the 4194304 a layer may have"},
        {"bad_base64.tmx", "layer 'Layer': bad base64: character '!'"},
        {"bad_zlib.tmx", "layer 'Layer': zlib: bad compressed data"},
        {"bad_csv.tmx", "layer 'Layer': bad csv number '4O' at tile 8"},
        {"unknown_encoding.tmx", "unknown encoding 'hex'"},
        {"unknown_compression.tmx", "unknown compression 'zstd'"},
        {"escaping_tileset.tmx", "tile set '../fnt/tiles.tsx' leaves the map's folder"},
        {"missing_tileset.tmx", "tile set 'absent.tsx' not found"},
    };
    const size_t pooled = AutoreleasePool::getInstance().size();
    for (const auto& [file, fault] : cases) {
        SCOPED_TRACE(file);
        // Fresh for each case, so a message left by an earlier file cannot satisfy the checks.
        std::string error;
        EXPECT_EQ(TmxMap::create(dataDir + file, &error), nullptr);
        // rfind with position 0 can match only at the start, which makes this a "begins with"
        // test.
        EXPECT_EQ(error.rfind(dataDir + file + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(fault), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_EQ(AutoreleasePool::getInstance().size(), pooled); // failures are freed, not pooled
    // The error argument is optional; with null, the returned null is the only sign of failure.
    EXPECT_EQ(TmxMap::create(dataDir + "missing.tmx", nullptr), nullptr);
}

// Groups inside groups: a level may nest a few, but a hostile file nesting a hundred thousand
// once overflowed the loader's stack.
TEST_F(TmxMapTest, NestedGroupsReadToALimit)
{
    auto mapNesting = [](int groups) {
        std::string text = R"(<map width="1" height="1" tilewidth="8" tileheight="8">)";
        for (int i = 0; i < groups; ++i) text += "<group>";
        text += R"(<layer name="Layer" width="1" height="1"><data encoding="csv">3</data></layer>)";
        for (int i = 0; i < groups; ++i) text += "</group>";
        return text + "</map>";
    };
    std::string error;
    // 64 groups is the deepest nesting accepted and 65 the first refused. The name passed beside
    // the text stands in for a path in error lines.
    const RefPtr<TmxMap> nested = TmxMap::createWithText(mapNesting(64), "nested.tmx", &error);
    ASSERT_TRUE(nested) << error;
    ASSERT_NE(nested->getLayer("Layer"), nullptr);
    EXPECT_EQ(nested->getLayer("Layer")->getTileGIDAt(0, 0), 3u);
    EXPECT_EQ(TmxMap::createWithText(mapNesting(65), "deep.tmx", &error), nullptr);
    EXPECT_EQ(error, "deep.tmx: groups nested deeper than 64");
    // Same message as for 65: the reader has to give up on reaching the limit, before the full
    // depth can use up the stack.
    EXPECT_EQ(TmxMap::createWithText(mapNesting(100000), "deeper.tmx", &error), nullptr);
    EXPECT_EQ(error, "deeper.tmx: groups nested deeper than 64");
}

} // namespace
