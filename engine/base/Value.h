// A small dynamic value (null, bool, int, double, string, vector, map): what plist files and
// particle templates are read into. Conversions between the scalar types are lenient, as the
// files write numbers both as <integer>/<real> and as <string>.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value final {
public:
    enum class Type { Null, Bool, Int, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : data(v) {}
    Value(int v) : data(v) {}
    Value(double v) : data(v) {}
    Value(float v) : data(static_cast<double>(v)) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(ValueVector v) : data(std::move(v)) {}
    Value(ValueMap v) : data(std::move(v)) {}

    Type getType() const { return static_cast<Type>(data.index()); }
    bool isNull() const { return getType() == Type::Null; }

    // Scalar conversions: numbers convert between each other, strings are parsed (a string that
    // is not a number gives 0), bools are 0/1, "true"/"false" strings are bools. Containers and
    // null give the zero value. A real beyond the int range reads as an int at that end of the
    // range, NaN as 0.
    bool asBool() const;
    int asInt() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    std::string asString() const;

    // Container access; a value of another type gives an empty container.
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;
    ValueVector& asVector();
    ValueMap& asMap();

    bool operator==(const Value& other) const { return data == other.data; }

private:
    std::variant<std::monostate, bool, int, double, std::string, ValueVector, ValueMap> data;
};

// Looks a key up in a map: the value, or a null value when it is missing.
const Value& valueForKey(const ValueMap& map, const std::string& key);

} // namespace engine
