// Values that cross the host bridge.
#include "engine/bridge/HostValue.h"

#include <cstdio>

namespace engine {

// Reads and describes a tagged value without converting between types: an accessor tests the tag
// first, so asking an int for its bool gives false instead of throwing. The tag is the variant's
// index, so the enum and the variant's alternatives must keep the same order.
bool HostValue::asBool() const { return getType() == Type::Bool && std::get<bool>(data); }

int HostValue::asInt() const { return getType() == Type::Int ? std::get<int>(data) : 0; }

HostObject HostValue::asObject() const { return getType() == Type::Object ? std::get<HostObject>(data) : HostObject(); }

HostValue HostValue::defaultFor(Type type)
{
    switch (type) {
    case Type::Void: return HostValue();
    case Type::Bool: return HostValue(false);
    case Type::Int: return HostValue(0);
    // A null handle still has type object, unlike a void value, so a fallback passes for the
    // declared result type.
    case Type::Object: return HostValue(HostObject());
    }
    return HostValue();
}

const char* HostValue::typeName(Type type)
{
    switch (type) {
    case Type::Void: return "void";
    case Type::Bool: return "bool";
    case Type::Int: return "int";
    case Type::Object: return "object";
    }
    return "?";
}

std::string HostValue::toString() const
{
    switch (getType()) {
    case Type::Void: return "void";
    case Type::Bool: return asBool() ? "bool true" : "bool false";
    case Type::Int: return "int " + std::to_string(asInt());
    case Type::Object: {
        if (asObject().isNull()) return "object null";
        char text[32];
        // Prints the address only; the host's object is not read.
        std::snprintf(text, sizeof text, "object %p", asObject().get());
        return text;
    }
    }
    return "?";
}

} // namespace engine
