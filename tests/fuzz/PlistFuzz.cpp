// Property lists: any bytes as a plist's text, then every value read the ways the particle and
// sprite-sheet readers read them (scalar conversions and the brace forms of points and rects).
#include "FuzzSupport.h"
#include "engine/data/PlistGeometry.h"
#include "engine/data/PlistReader.h"

using namespace engine;

namespace {

void readAllWays(const Value& value)
{
    switch (value.getType()) {
    case Value::Type::Vector:
        for (const Value& v : value.asVector()) readAllWays(v);
        return;
    case Value::Type::Map:
        for (const auto& [key, v] : value.asMap()) readAllWays(v);
        return;
    default: break;
    }
    value.asBool();
    value.asInt();
    value.asFloat();
    const std::string s = value.asString();
    PlistGeometry::parseVec2(s);
    PlistGeometry::parseSize(s);
    PlistGeometry::parseRect(s);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const auto root = PlistReader::readString(fuzz::asText(data, size), "fuzz.plist", &error);
    if (root) readAllWays(*root);
    else fuzz::require(!error.empty(), "a refused plist says why");
    return 0;
}
