// Reads XML property lists into engine::Value trees.
#include "engine/data/PlistReader.h"

#include "engine/base/Log.h"
#include "engine/data/Base64.h"
#include "engine/data/NumberParsing.h"
#include "engine/platform/AssetFiles.h"

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cstring>

namespace engine {

namespace {

// Deeper nesting than this is refused rather than risking the stack on a hostile file.
constexpr int maxDepth = 256;

// Turns one parsed document into a Value; the first fault ends the walk.
class PlistConverter final {
public:
    // `t` must be the same text that pugixml parsed, because node offsets are turned into line
    // numbers by counting in it. Both `t` and `n` are only referred to, so they must outlive the
    // converter.
    PlistConverter(std::string_view t, const std::string& n, std::string* e) : text(t), name(n), error(e) {}

    std::optional<Value> convert(const pugi::xml_node& node, int depth)
    {
        // The outermost value has depth 0 and each dict or array adds one, so depth 256 is still
        // accepted and 257 is refused. The check comes before any recursion.
        if (depth > maxDepth) return fail(node, "values nested deeper than " + std::to_string(maxDepth));
        const char* tag = node.name();
        if (std::strcmp(tag, "dict") == 0) return convertDict(node, depth);
        if (std::strcmp(tag, "array") == 0) return convertArray(node, depth);
        // Strings keep their blanks, and a date is passed on as written without checking its form.
        if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0) {
            std::string s;
            if (!textOf(node, s)) return std::nullopt;
            return Value(std::move(s));
        }
        if (std::strcmp(tag, "integer") == 0) {
            std::string s;
            if (!textOf(node, s)) return std::nullopt;
            // parseInteger ignores blanks around the digits. Text beyond the int64_t range is a
            // fault and does not reach the fallback to a real below; 3000000000 does, and becomes
            // 3000000000.0.
            const auto v = parseInteger(s);
            if (!v) return fail(node, "bad <integer> '" + s + "'");
            // Value holds an int; a wider integer keeps its magnitude as a real.
            if (*v < INT_MIN || *v > INT_MAX) return Value(static_cast<double>(*v));
            return Value(static_cast<int>(*v));
        }
        if (std::strcmp(tag, "real") == 0) {
            std::string s;
            if (!textOf(node, s)) return std::nullopt;
            const auto v = parseReal(s);
            if (!v) return fail(node, "bad <real> '" + s + "'");
            return Value(*v);
        }
        if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
            std::string s;
            if (!textOf(node, s)) return std::nullopt;
            // Blanks between the tags are tolerated, so "<true> </true>" is still true.
            if (!trimBlanks(s).empty()) return fail(node, std::string("<") + tag + "> must be empty");
            // Only "true" and "false" get here, so the first letter decides.
            return Value(tag[0] == 't');
        }
        if (std::strcmp(tag, "data") == 0) {
            std::string s;
            if (!textOf(node, s)) return std::nullopt;
            std::string why;
            const auto bytes = Base64::decode(s, &why);
            if (!bytes) return fail(node, "<data>: " + why);
            // Building from the iterator range keeps zero bytes, so the string may hold binary
            // data and its length must come from size().
            return Value(std::string(bytes->begin(), bytes->end()));
        }
        // convertDict consumes its own keys, so a key arrives here only as an array item or as the
        // outermost value.
        if (std::strcmp(tag, "key") == 0) return fail(node, "<key> outside a <dict>");
        return fail(node, std::string("unknown element <") + tag + ">");
    }

    // Returning nullopt_t lets any function with an optional result write `return fail(...)`.
    // Callers pass the nullopt straight up without touching *error, so the message of the first
    // fault is the one that survives.
    std::nullopt_t fail(const pugi::xml_node& node, const std::string& message)
    {
        if (error) *error = where(node.offset_debug()) + message;
        return std::nullopt;
    }

    // "name:line: " for a byte offset into the text, "name: " when the offset is unknown.
    std::string where(ptrdiff_t offset) const
    {
        if (offset < 0 || static_cast<size_t>(offset) > text.size()) return name + ": ";
        const auto line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
        return name + ":" + std::to_string(line) + ": ";
    }

private:
    // Keys and values must alternate. haveKey is true between a key and its value, so a second
    // key, a value without a key and a key left over at the end are each reported.
    std::optional<Value> convertDict(const pugi::xml_node& node, int depth)
    {
        ValueMap map;
        std::string key;
        bool haveKey = false;
        for (const pugi::xml_node& child : node.children()) {
            // Blank text can turn up as a node, for instance as the only content of "<dict>
            // </dict>", so only text with something in it is a fault.
            if (isText(child)) {
                if (!trimBlanks(child.value()).empty())
                    return fail(child, "text '" + std::string(trimBlanks(child.value())) +
                                           "' in <dict> outside <key> and values");
                continue;
            }
            if (child.type() != pugi::node_element) continue; // comments, instructions
            if (std::strcmp(child.name(), "key") == 0) {
                if (haveKey) return fail(child, "key '" + key + "' has no value");
                // textOf replaces the previous key and does not trim, so blanks inside <key>
                // become part of the key.
                if (!textOf(child, key)) return std::nullopt;
                haveKey = true;
                continue;
            }
            if (!haveKey) return fail(child, std::string("<") + child.name() + "> in <dict> without a <key>");
            auto value = convert(child, depth + 1);
            if (!value) return std::nullopt;
            // A repeated key keeps its last value.
            map.insert_or_assign(key, std::move(*value));
            // Cleared only after the value is stored, so the next value needs a key of its own.
            haveKey = false;
        }
        if (haveKey) return fail(node, "key '" + key + "' has no value");
        return std::optional<Value>(std::in_place, std::move(map));
    }

    // Items keep document order. One bad item fails the whole array, and with it every container
    // around it.
    std::optional<Value> convertArray(const pugi::xml_node& node, int depth)
    {
        ValueVector items;
        for (const pugi::xml_node& child : node.children()) {
            if (isText(child)) {
                if (!trimBlanks(child.value()).empty())
                    return fail(child,
                                "text '" + std::string(trimBlanks(child.value())) + "' in <array> outside a value");
                continue;
            }
            if (child.type() != pugi::node_element) continue;
            auto value = convert(child, depth + 1);
            if (!value) return std::nullopt;
            items.push_back(std::move(*value));
        }
        return Value(std::move(items));
    }

    static bool isText(const pugi::xml_node& node)
    {
        return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
    }

    // The character content of a leaf element; an element inside it is a fault.
    bool textOf(const pugi::xml_node& node, std::string& out)
    {
        out.clear();
        for (const pugi::xml_node& child : node.children()) {
            if (isText(child)) {
                // Content may come in several pieces, so they are joined: "ab<![CDATA[<c>]]>"
                // gives "ab<c>".
                out += child.value();
            } else if (child.type() == pugi::node_element) {
                // fail() is called only for its message here; the caller turns the false below
                // into nullopt.
                fail(child, std::string("<") + child.name() + "> inside <" + node.name() + ">");
                return false;
            }
        }
        return true;
    }

    std::string_view text;
    // A reference to the caller's string, not a copy.
    const std::string& name;
    std::string* error;
};

} // namespace

std::optional<Value> PlistReader::readString(std::string_view text, const std::string& name, std::string* error)
{
    // Made before parsing because its where() also locates XML syntax errors, for which there is
    // no node yet.
    PlistConverter converter(text, name, error);
    pugi::xml_document doc;
    // Keep a string made only of blanks ("<string> </string>") instead of dropping it.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // load_buffer works on its own copy, so `text` stays unchanged and offsets can still be
    // counted in it. The nodes belong to `doc`, which must live until the conversion is done.
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), options);
    if (!result) {
        if (error)
            *error = converter.where(result.offset) + "not a well-formed XML file (" + result.description() + ")";
        return std::nullopt;
    }
    pugi::xml_node root;
    for (const pugi::xml_node& child : doc.children()) {
        if (child.type() != pugi::node_element) continue;
        // The search goes on after the first element so that a second one is reported instead of
        // being ignored.
        if (root) return converter.fail(child, "more than one root element");
        root = child;
    }
    if (!root) {
        if (error) *error = name + ": no root element";
        return std::nullopt;
    }
    // With the wrapper, its single child element is the value; without it, the root itself is.
    // Either way conversion starts at depth 0, so the wrapper does not count towards the nesting
    // limit.
    if (std::strcmp(root.name(), "plist") != 0) {
        // A bare value as the root (no <plist> wrapper) is read as that value.
        return converter.convert(root, 0);
    }
    pugi::xml_node value;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() == pugi::node_pcdata && !trimBlanks(child.value()).empty())
            return converter.fail(child, "text in <plist> outside a value");
        if (child.type() != pugi::node_element) continue;
        if (value) return converter.fail(child, "more than one value in <plist>");
        value = child;
    }
    // Reported at the <plist> element itself, as there is no child to point to.
    if (!value) return converter.fail(root, "<plist> holds no value");
    return converter.convert(value, 0);
}

std::optional<Value> PlistReader::readFile(const std::string& path, std::string* error)
{
    const auto data = AssetFiles::getInstance().getDataFromFile(path);
    if (!data) {
        if (error) *error = path + ": file not found";
        return std::nullopt;
    }
    // The view borrows the bytes held by `data`, which lives until readString has returned. The
    // path doubles as the name that opens the error lines.
    return readString(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), path, error);
}

// A caller cannot tell a failure from an empty root <dict> by the result; only the log differs.
// Use readFile where that matters.
ValueMap PlistReader::readValueMapFromFile(const std::string& path)
{
    std::string error;
    auto value = readFile(path, &error);
    if (!value) {
        Log::error("plist", "%s", error.c_str());
        return {};
    }
    // Checked before asMap(), since a well-formed file may have an array or a plain value as its
    // root.
    if (value->getType() != Value::Type::Map) {
        Log::error("plist", "%s: the root value is not a <dict>", path.c_str());
        return {};
    }
    // `value` is local and not used again, so its map is moved out instead of copying the whole
    // tree.
    return std::move(value->asMap());
}

} // namespace engine
