// Loads TMX tile maps: the map, its tile sets and its tile layers.
#include "engine/data/TmxMap.h"

#include "engine/data/Base64.h"
#include "engine/data/NumberParsing.h"
#include "engine/platform/AssetFiles.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace engine {

namespace {

// Layers above this many tiles are refused: no level comes near it, and a hostile size must
// not make us allocate gigabytes.
constexpr int64_t maxLayerTiles = int64_t{1} << 22;
// Groups nested deeper than this are refused rather than risking the stack on a hostile file.
constexpr int maxGroupDepth = 64;

// Only for error messages: the text goes between single quotes unchanged, with no escaping.
std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Unpacks zlib or gzip data (the header tells which) that should yield exactly `expected`
// bytes. One spare byte in the output shows data that unpacks to more.
bool inflateTiles(const std::vector<uint8_t>& in, size_t expected, std::vector<uint8_t>& out, std::string& why)
{
    // Value-initialised, so the allocator hooks are null and zlib uses its default ones.
    z_stream zs{};
    // 15 is the largest window size; adding 32 makes zlib detect a zlib or gzip header by itself,
    // so the caller need not pass on which compression was named.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        why = "cannot start the decompressor";
        return false;
    }
    // A 2 x 2 layer expects 16 bytes and gets a buffer of 17. The layer size limit keeps this at
    // about 16 MB, well inside zlib's uInt counters.
    out.assign(expected + 1, 0);
    // The cast is for zlib's older non-const field type; inflate only reads the input.
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // All the input and the whole output buffer are there at once, so a single call with Z_FINISH
    // either reaches the end of the stream or fails.
    const int rc = inflate(&zs, Z_FINISH);
    const size_t produced = zs.total_out;
    const std::string message = zs.msg ? zs.msg : "";
    // Runs before the switch so that every return below has already freed zlib's state. The fields
    // of zs itself, such as avail_out, can still be read afterwards.
    inflateEnd(&zs);
    switch (rc) {
    // Data that is too short, or exactly one byte too long, also ends here with true. The size
    // really produced is kept, and readLayer compares it with the size it needs.
    case Z_STREAM_END: out.resize(produced); return true;
    case Z_DATA_ERROR:
        why = "bad compressed data" + (message.empty() ? std::string() : " (" + message + ")");
        return false;
    case Z_BUF_ERROR:
        // Z_BUF_ERROR covers two cases: a full output buffer means there was more to unpack, while
        // room left over means the input ran out first.
        if (zs.avail_out == 0) {
            why = "data unpacks to more than " + std::to_string(expected) + " bytes";
        } else {
            why = "compressed data ends early (truncated)";
        }
        return false;
    case Z_MEM_ERROR: why = "out of memory while unpacking"; return false;
    default: why = "bad compressed data (zlib code " + std::to_string(rc) + ")"; return false;
    }
}

// Parsed XML and the file it came from.
struct XmlFile {
    // Nodes and attributes are only handles into this document, so the XmlFile must outlive every
    // node taken from it.
    pugi::xml_document doc;
    std::string path;
};

} // namespace

// Fills a TmxMap from its file; the first fault stops it with a message in `error`.
class TmxLoader final {
public:
    // Keeps references only: both the map and the error string must outlive the loader.
    TmxLoader(TmxMap& m, std::string& e) : map(m), error(e) {}

    // The map file at `path`, or, when `text` is given, that text under the name `path`.
    bool load(const std::string& path, const std::string_view* text)
    {
        // Set before parsing, because relative tile set and image paths are resolved against the
        // name given here.
        map.path = path;
        XmlFile file;
        if (!(text ? parseXml(path, *text, file) : readXml(path, file))) return false;
        const pugi::xml_node root = file.doc.document_element();
        // An empty node has the name "", so a document without a root element is refused here too.
        if (std::strcmp(root.name(), "map") != 0) return fail(path, "no <map> element");
        // The chain stops at the first bad attribute, which leaves that attribute's message in the
        // error.
        if (!positiveAttribute(path, root, "width", map.width) ||
            !positiveAttribute(path, root, "height", map.height) ||
            !positiveAttribute(path, root, "tilewidth", map.tileWidth) ||
            !positiveAttribute(path, root, "tileheight", map.tileHeight))
            return false;
        map.orientation = root.attribute("orientation").as_string("orthogonal");
        // A missing attribute counts as 0, a finite map. The check comes before any layer is read,
        // so such a map gets this message rather than one about its chunks.
        if (root.attribute("infinite").as_int(0) != 0) return fail(path, "infinite maps are not supported");
        if (!readProperties(path, root, map.properties)) return false;
        return readChildren(path, root, 0);
    }

private:
    // Returns false so that callers can write "return fail(...)" and hand the failure straight up
    // to load. Each caller returns at once, so the first message is the one that remains.
    bool fail(const std::string& file, const std::string& message)
    {
        error = file + ": " + message;
        return false;
    }

    bool readXml(const std::string& path, XmlFile& file)
    {
        // The bytes need to live only until parseXml returns, since load_buffer makes its own copy
        // of them.
        const auto data = AssetFiles::getInstance().getDataFromFile(path);
        if (!data) return fail(path, "file not found");
        return parseXml(path, std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), file);
    }

    // Shared by files and by text in memory, so both report faults in the same way. The path is
    // used only as a name here; nothing is opened.
    bool parseXml(const std::string& path, std::string_view text, XmlFile& file)
    {
        file.path = path;
        const pugi::xml_parse_result result = file.doc.load_buffer(text.data(), text.size());
        if (!result) {
            const auto line = 1 + std::count(text.begin(),
                                             text.begin() + std::min<ptrdiff_t>(result.offset,
                                                                                static_cast<ptrdiff_t>(text.size())),
                                             '\n');
            return fail(path, "not a well-formed XML file (" + std::string(result.description()) + " at line " +
                                  std::to_string(line) + ")");
        }
        return true;
    }

    // Tile sets, layers and groups of layers, in file order; `depth` groups down.
    bool readChildren(const std::string& path, const pugi::xml_node& parent, int depth)
    {
        // The map's own children are at depth 0, so 64 nested groups are read and a 65th is
        // refused.
        if (depth > maxGroupDepth) return fail(path, "groups nested deeper than " + std::to_string(maxGroupDepth));
        for (const pugi::xml_node& child : parent.children()) {
            const char* tag = child.name();
            if (std::strcmp(tag, "tileset") == 0) {
                if (!readTileset(path, child)) return false;
            } else if (std::strcmp(tag, "layer") == 0) {
                if (!readLayer(path, child)) return false;
            } else if (std::strcmp(tag, "group") == 0) {
                // Layers inside a group are appended to the same flat list as the others, which
                // keeps file order. The group's own name and properties are not read.
                if (!readChildren(path, child, depth + 1)) return false;
            }
            // Object groups, image layers and anything newer are not tile data: skipped.
        }
        return true;
    }

    bool readTileset(const std::string& path, const pugi::xml_node& node)
    {
        // Filled in completely before it joins the map, so a set that fails halfway is not added.
        TmxTileset set;
        int firstGid = 0;
        // The first id is taken from the map's element even for an external set, since it depends
        // on the map that uses the set.
        if (!positiveAttribute(path, node, "firstgid", firstGid)) return false;
        set.firstGid = static_cast<uint32_t>(firstGid);
        const char* external = node.attribute("source").as_string();
        // A missing source attribute reads as "", which marks a set written inside the map itself.
        if (*external == '\0') {
            if (!readTilesetBody(path, node, set)) return false;
        } else {
            // An external set: its attributes and picture are in a .tsx file beside the map.
            const std::string tsx = AssetFiles::getInstance().resolveRelative(path, external);
            // An empty result from resolveRelative is taken as a refused path, so the file is not
            // looked for at all.
            if (tsx.empty()) return fail(path, "tile set " + quoted(external) + " leaves the map's folder");
            XmlFile file;
            // Checked before readXml so that the message names the map holding the bad reference,
            // not the .tsx file.
            if (!AssetFiles::getInstance().isFileExist(tsx))
                return fail(path, "tile set " + quoted(external) + " not found");
            if (!readXml(tsx, file)) return false;
            const pugi::xml_node root = file.doc.document_element();
            if (std::strcmp(root.name(), "tileset") != 0) return fail(tsx, "no <tileset> element");
            set.source = tsx;
            // Passing the .tsx path makes its picture resolve against the .tsx file's own folder,
            // and makes errors name that file.
            if (!readTilesetBody(tsx, root, set)) return false;
        }
        map.tilesets.push_back(std::move(set));
        return true;
    }

    // The attributes and picture of a tile set, from the map or from a .tsx file (`file`).
    bool readTilesetBody(const std::string& file, const pugi::xml_node& node, TmxTileset& set)
    {
        set.name = node.attribute("name").as_string();
        int w = 0, h = 0;
        if (!positiveAttribute(file, node, "tilewidth", w) || !positiveAttribute(file, node, "tileheight", h))
            return false;
        set.tileSize = Size(static_cast<float>(w), static_cast<float>(h));
        // These keep their zero defaults when absent. Only a value that is present but is
        // negative, too large or not a number stops the load.
        if (!optionalAttribute(file, node, "spacing", set.spacing) ||
            !optionalAttribute(file, node, "margin", set.margin) ||
            !optionalAttribute(file, node, "tilecount", set.tileCount) ||
            !optionalAttribute(file, node, "columns", set.columns))
            return false;
        // A set without an <image> is accepted and keeps an empty imageSource.
        const pugi::xml_node image = node.child("image");
        if (image) {
            const char* source = image.attribute("source").as_string();
            if (*source == '\0') return fail(file, "tile set " + quoted(set.name) + ": <image> without source");
            set.imageSource = AssetFiles::getInstance().resolveRelative(file, source);
            if (set.imageSource.empty())
                return fail(file,
                            "tile set " + quoted(set.name) + ": image " + quoted(source) + " leaves the file's folder");
            // Start at zero because optionalAttribute leaves them alone when the file gives no
            // size.
            int iw = 0, ih = 0;
            if (!optionalAttribute(file, image, "width", iw) || !optionalAttribute(file, image, "height", ih))
                return false;
            set.imageSize = Size(static_cast<float>(iw), static_cast<float>(ih));
        }
        return true;
    }

    bool readLayer(const std::string& path, const pugi::xml_node& node)
    {
        const std::string name = node.attribute("name").as_string();
        const std::string where = "layer " + quoted(name) + ": ";
        int w = 0, h = 0;
        if (!positiveAttribute(path, node, "width", w, where) || !positiveAttribute(path, node, "height", h, where))
            return false;
        // Widened before multiplying: two large ints would overflow int, but their product fits in
        // 64 bits. The limit is tested before any tile memory is reserved: 2048 x 2048 is 4194304
        // tiles and just passes, 2049 x 2048 is refused.
        const int64_t count = int64_t{w} * h;
        if (count > maxLayerTiles)
            return fail(path, where + std::to_string(w) + " x " + std::to_string(h) + " tiles, more than the " +
                                  std::to_string(maxLayerTiles) + " a layer may have");
        const pugi::xml_node data = node.child("data");
        if (!data) return fail(path, where + "no <data>");
        if (data.child("chunk")) return fail(path, where + "chunked (infinite) data is not supported");

        const std::string encoding = data.attribute("encoding").as_string();
        const std::string compression = data.attribute("compression").as_string();
        // Only the base64 branch below looks at the compression, so on csv or <tile> data it would
        // otherwise be ignored without a word.
        if (!compression.empty() && encoding != "base64") {
            return fail(path, where + "compression " + quoted(compression) + " needs base64 encoding");
        }
        std::vector<uint32_t> tiles;
        const auto expected = static_cast<size_t>(count);
        const std::string size = " (" + std::to_string(w) + " x " + std::to_string(h) + " tiles)";
        // Each branch fills tiles or fails with its own message. The csv and <tile> readers leave
        // the count to the common check after the branches.
        if (encoding.empty()) {
            if (!readXmlTiles(path, where, data, expected, tiles)) return false;
        } else if (encoding == "csv") {
            if (!readCsvTiles(path, where, data.text().get(), expected, tiles)) return false;
        } else if (encoding == "base64") {
            std::string why;
            auto bytes = Base64::decode(data.text().get(), &why);
            if (!bytes) return fail(path, where + why);
            if (compression == "zlib" || compression == "gzip") {
                std::vector<uint8_t> unpacked;
                // Each id takes four bytes, so the unpacked size is known in advance and bounds
                // what the decompressor may write.
                if (!inflateTiles(*bytes, expected * 4, unpacked, why))
                    return fail(path, where + compression + ": " + why);
                bytes = std::move(unpacked);
            } else if (!compression.empty()) {
                return fail(path, where + "unknown compression " + quoted(compression));
            }
            // Plain base64 and unpacked data both pass through here. The loop below reads exactly
            // expected * 4 bytes, so it depends on this check.
            if (bytes->size() != expected * 4)
                return fail(path, where + "data holds " + std::to_string(bytes->size()) + " bytes, expected " +
                                      std::to_string(expected * 4) + size);
            tiles.resize(expected);
            for (size_t i = 0; i < expected; ++i) {
                // Little-endian, as Tiled writes them.
                const uint8_t* b = bytes->data() + i * 4;
                // Each byte is widened to unsigned before shifting; as a plain int, a top byte of
                // 128 or more would be shifted into the sign bit. The bytes 05 00 00 80 give
                // 0x80000005: tile 5 with the horizontal flip flag.
                tiles[i] = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
            }
        } else {
            return fail(path, where + "unknown encoding " + quoted(encoding));
        }
        // Catches short and long csv or <tile> data. As those readers stop early, overlong data is
        // reported as one more than expected, not with its full count.
        if (tiles.size() != expected)
            return fail(path, where + "data holds " + std::to_string(tiles.size()) + " tiles, expected " +
                                  std::to_string(expected) + size);
        // Read before the layer is added, so a bad property leaves no half-made layer in the map.
        ValueMap properties;
        if (!readProperties(path, node, properties)) return false;
        map.layers.emplace_back(name, w, h, std::move(tiles), std::move(properties));
        return true;
    }

    // Reading stops one tile past `expected`: the caller reports the count, however long the data.
    bool readXmlTiles(const std::string& path, const std::string& where, const pugi::xml_node& data, size_t expected,
                      std::vector<uint32_t>& tiles)
    {
        for (const pugi::xml_node& tile : data.children("tile")) {
            // A <tile/> without a gid is an empty place.
            const pugi::xml_attribute gid = tile.attribute("gid");
            uint32_t id = 0;
            // A gid that is present must be a valid number; only a missing attribute stands for 0.
            if (gid && !parseGid(gid.value(), id))
                return fail(path,
                            where + "bad tile gid " + quoted(gid.value()) + " at tile " + std::to_string(tiles.size()));
            tiles.push_back(id);
            if (tiles.size() > expected) break;
        }
        return true;
    }

    // Comma-separated ids; blanks and line breaks around them are allowed, and so is one comma
    // after the last id. Stops one tile past `expected`, as readXmlTiles does.
    bool readCsvTiles(const std::string& path, const std::string& where, std::string_view text, size_t expected,
                      std::vector<uint32_t>& tiles)
    {
        // Trimmed first so that a closing comma followed by a line break is still found at the
        // end: "1,2," plus a newline becomes "1,2".
        text = trimBlanks(text);
        if (!text.empty() && text.back() == ',') text.remove_suffix(1);
        // Blank text means no tiles at all, not one bad number. It succeeds with an empty list,
        // and the caller then reports 0 tiles.
        if (trimBlanks(text).empty()) return true;
        while (true) {
            const size_t comma = text.find(',');
            // Without another comma, substr takes the rest of the text. An empty token is an
            // error, so "1,,2" fails at tile 1, counting from 0.
            const std::string_view token = trimBlanks(text.substr(0, comma));
            uint32_t id = 0;
            if (!parseGid(token, id))
                return fail(path,
                            where + "bad csv number " + quoted(token) + " at tile " + std::to_string(tiles.size()));
            tiles.push_back(id);
            // Must come before remove_prefix: npos + 1 wraps to 0, which would remove nothing and
            // read the last number again.
            if (comma == std::string_view::npos) return true;
            if (tiles.size() > expected) return true;
            text.remove_prefix(comma + 1);
        }
    }

    // A global id with its flag bits: a decimal number from 0 to 2^32 - 1.
    static bool parseGid(std::string_view text, uint32_t& id)
    {
        text = trimBlanks(text);
        // Signs are refused here, so even "-0" and "+5" fail and the value below cannot be
        // negative.
        if (text.empty() || text.front() == '-' || text.front() == '+') return false;
        const auto v = parseInteger(text);
        // The full unsigned range is needed because flags sit in the top bits: tile 5 flipped
        // horizontally is written as 2147483653, more than an int can hold.
        if (!v || *v > UINT32_MAX) return false;
        id = static_cast<uint32_t>(*v);
        return true;
    }

    // <properties><property name= type= value=/></properties> of a map or layer.
    bool readProperties(const std::string& path, const pugi::xml_node& owner, ValueMap& out)
    {
        // A missing <properties> element gives an empty node with no children, so the loop does
        // not run and the result is success. When a name occurs twice, the later value wins.
        for (const pugi::xml_node& p : owner.child("properties").children("property")) {
            const std::string name = p.attribute("name").as_string();
            const std::string type = p.attribute("type").as_string("string");
            // Text of several lines is written as the element's content instead of value=.
            const pugi::xml_attribute valueAttr = p.attribute("value");
            const std::string value = valueAttr ? valueAttr.value() : p.text().get();
            // Put together before the type is known, so that the int, float and bool branches can
            // share one message.
            const std::string bad = "property " + quoted(name) + ": bad " + type + " " + quoted(value);
            if (type == "int") {
                const auto v = parseInteger(value);
                // The parsed number can be wider than int, so the range is checked before the cast
                // could cut it down.
                if (!v || *v < INT_MIN || *v > INT_MAX) return fail(path, bad);
                out[name] = Value(static_cast<int>(*v));
            } else if (type == "float") {
                const auto v = parseReal(value);
                if (!v) return fail(path, bad);
                out[name] = Value(*v);
            } else if (type == "bool") {
                // Exactly these two spellings are accepted; "1" or "True" stops the load.
                if (value != "true" && value != "false") return fail(path, bad);
                out[name] = Value(value == "true");
            } else {
                out[name] = Value(value); // string, color, file, object and custom types
            }
        }
        return true;
    }

    // A required attribute that must be a positive int.
    bool positiveAttribute(const std::string& file, const pugi::xml_node& node, const char* name, int& out,
                           const std::string& where = {})
    {
        const pugi::xml_attribute attr = node.attribute(name);
        // A missing attribute becomes an empty optional, so it fails the same test as a bad
        // number, and the message then tells the two apart.
        const auto v = attr ? parseInteger(attr.value()) : std::nullopt;
        if (!v || *v <= 0 || *v > INT_MAX) {
            return fail(file, where + "<" + node.name() + "> " + name + " " +
                                  (attr ? quoted(attr.value()) + " is not a positive whole number" : "is missing"));
        }
        // Written only after every check has passed, so on failure the caller's variable keeps its
        // old value.
        out = static_cast<int>(*v);
        return true;
    }

    // An attribute that may be left out (then `out` stays); when present, a whole number >= 0.
    bool optionalAttribute(const std::string& file, const pugi::xml_node& node, const char* name, int& out)
    {
        const pugi::xml_attribute attr = node.attribute(name);
        // Absence is a success, so the caller's starting value serves as the default.
        if (!attr) return true;
        const auto v = parseInteger(attr.value());
        if (!v || *v < 0 || *v > INT_MAX)
            return fail(file, std::string("<") + node.name() + "> " + name + " " + quoted(attr.value()) +
                                  " is not a whole number");
        out = static_cast<int>(*v);
        return true;
    }

    // Written to directly while reading, so after a failure the map may be partly filled;
    // TmxMap::load discards it in that case.
    TmxMap& map;
    std::string& error;
};

// The body uses the clamped members, not the raw arguments, so a negative size gives an empty grid
// instead of a huge unsigned product. A list that is too short is padded with 0, which means no
// tile.
TmxLayer::TmxLayer(std::string n, int w, int h, std::vector<uint32_t> t, ValueMap p)
    : name(std::move(n)), width(std::max(w, 0)), height(std::max(h, 0)), tiles(std::move(t)), properties(std::move(p))
{
    // The loader always hands over width * height ids; the resize only guards rawAt's indexing.
    tiles.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
}

TmxMap* TmxMap::create(const std::string& path, std::string* error) { return load(path, nullptr, error); }

TmxMap* TmxMap::createWithText(std::string_view text, const std::string& path, std::string* error)
{
    return load(path, &text, error);
}

// Both create functions end up here; a null `text` means that the file is read. The caller's error
// string is written only on failure and stays as it was on success.
TmxMap* TmxMap::load(const std::string& path, const std::string_view* text, std::string* error)
{
    auto* map = new TmxMap();
    std::string why;
    TmxLoader loader(*map, why);
    if (!loader.load(path, text)) {
        if (error) *error = why;
        // Gives up the reference held since new, so a partly loaded map does not reach the caller.
        map->release();
        return nullptr;
    }
    map->autorelease();
    return map;
}

// Looks at every set, so the sets need not be sorted. With first ids 1, 65 and 129, id 70 picks
// the set starting at 65, where its local index is 5. The tile count is not consulted, so an id
// past the last set's end still returns that set.
const TmxTileset* TmxMap::getTilesetForGID(uint32_t gid) const
{
    gid &= ~TmxLayer::FlagMask;
    const TmxTileset* best = nullptr;
    for (const auto& set : tilesets) {
        if (gid != 0 && set.firstGid <= gid && (!best || set.firstGid > best->firstGid)) best = &set;
    }
    return best;
}

// Compares whole names, with case, in file order. The pointer leads into the map's own list, so it
// must not outlive the map.
const TmxLayer* TmxMap::getLayer(const std::string& name) const
{
    for (const auto& layer : layers)
        if (layer.getName() == name) return &layer;
    return nullptr;
}

} // namespace engine
