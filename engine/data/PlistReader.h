// Reads XML property lists (particle templates, sprite sheets, any settings file of that form)
// into engine::Value trees: <dict> becomes a ValueMap, <array> a ValueVector, <string> and
// <date> strings, <integer> an int (a real when it does not fit an int), <real> a double,
// <true/> and <false/> bools, and <data> the base64-decoded bytes as a string.
#pragma once

#include "engine/base/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PlistReader final {
public:
    // Reads the file through AssetFiles (an asset path, or an absolute path). nullopt on failure,
    // with a one-line reason in *error (when given) that starts with the path and, where known,
    // the line: "particle/air.plist:12: bad <integer> '4x'".
    static std::optional<Value> readFile(const std::string& path, std::string* error);

    // The same for text already in memory; `name` opens the error lines.
    static std::optional<Value> readString(std::string_view text, const std::string& name, std::string* error);

    // The root dictionary of the file, or an empty map when the file is missing, malformed or
    // its root is not a <dict>; then one error line goes to the log (tag "plist").
    static ValueMap readValueMapFromFile(const std::string& path);
};

} // namespace engine
