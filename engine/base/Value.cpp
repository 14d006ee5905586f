// A small dynamic value.
#include "engine/base/Value.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// Reads a variant leniently: each scalar accessor switches on the stored type and converts, with
// strings going through strtod and reals bound for int through a clamping helper. The const
// container accessors and the key lookup return references, so these three shared constants stand
// in when there is no container or entry to refer to. The non-const container accessors differ, as
// they change the value itself to the type asked for.
const ValueVector emptyVector;
const ValueMap emptyMap;
const Value nullValue;

// A real as an int: truncated towards zero, stopping at the ends of the int range, 0 for NaN.
// Files and the save store can hold any real ("1e10", "nan"); a plain cast of one out of range
// is undefined.
int realToInt(double v)
{
    // NaN compares false with both bounds below, so without this test it would reach the cast.
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    // Both bounds are exact as doubles, so what passes them fits an int once truncated: 1e10 stops
    // here at INT_MAX, while -2.9 goes on to become -2.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}
} // namespace

bool Value::asBool() const
{
    switch (getType()) {
    case Type::Bool: return std::get<bool>(data);
    case Type::Int: return std::get<int>(data) != 0;
    case Type::Double: return std::get<double>(data) != 0.0;
    case Type::String: {
        const auto& s = std::get<std::string>(data);
        if (s == "true" || s == "YES" || s == "yes") return true;
        if (s == "false" || s == "NO" || s == "no") return false;
        // strtod reads a leading number and gives 0 when there is none, so "0.5" is true and
        // "maybe" is false.
        return std::strtod(s.c_str(), nullptr) != 0.0;
    }
    default: return false;
    }
}

int Value::asInt() const
{
    switch (getType()) {
    case Type::Bool: return std::get<bool>(data) ? 1 : 0;
    case Type::Int: return std::get<int>(data);
    case Type::Double: return realToInt(std::get<double>(data));
    // Parsed as a real first, so "12.9" gives 12 and "1e10" gives INT_MAX.
    case Type::String: return realToInt(std::strtod(std::get<std::string>(data).c_str(), nullptr));
    default: return 0;
    }
}

double Value::asDouble() const
{
    switch (getType()) {
    case Type::Bool: return std::get<bool>(data) ? 1.0 : 0.0;
    case Type::Int: return std::get<int>(data);
    case Type::Double: return std::get<double>(data);
    case Type::String: return std::strtod(std::get<std::string>(data).c_str(), nullptr);
    default: return 0.0;
    }
}

std::string Value::asString() const
{
    switch (getType()) {
    case Type::Bool: return std::get<bool>(data) ? "true" : "false";
    case Type::Int: return std::to_string(std::get<int>(data));
    case Type::Double: {
        char buf[64];
        // 17 significant digits are enough for a double to read back unchanged; 0.1 is written as
        // 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(data));
        return buf;
    }
    case Type::String: return std::get<std::string>(data);
    default: return {};
    }
}

const ValueVector& Value::asVector() const
{
    return getType() == Type::Vector ? std::get<ValueVector>(data) : emptyVector;
}

const ValueMap& Value::asMap() const { return getType() == Type::Map ? std::get<ValueMap>(data) : emptyMap; }

ValueVector& Value::asVector()
{
    // Whatever the value held before is discarded: an int 5 becomes an empty vector, ready to be
    // filled through the returned reference.
    if (getType() != Type::Vector) data = ValueVector{};
    return std::get<ValueVector>(data);
}

ValueMap& Value::asMap()
{
    if (getType() != Type::Map) data = ValueMap{};
    return std::get<ValueMap>(data);
}

// The result refers into the map or to the shared null, so a found value must not be used after
// its entry is gone.
const Value& valueForKey(const ValueMap& map, const std::string& key)
{
    auto it = map.find(key);
    return it == map.end() ? nullValue : it->second;
}

} // namespace engine
