// Values that cross the host bridge: nothing, a bool, an int, or a handle to a host object
// (a Java object under JNI, an entry of the in-process registry on the desktop).
#pragma once

#include <string>
#include <variant>

namespace engine {

// An opaque handle to an object of the host. Only the backend that made it knows what it
// points to; the engine never looks inside. Null means "no object".
class HostObject final {
public:
    HostObject() = default;
    explicit HostObject(void* h) : handle(h) {}

    void* get() const { return handle; }
    bool isNull() const { return handle == nullptr; }
    explicit operator bool() const { return handle != nullptr; }
    bool operator==(const HostObject& other) const = default;

private:
    void* handle = nullptr;
};

class HostValue final {
public:
    // The types a host method may take and return: JNI's V, Z, I and L...; .
    enum class Type { Void, Bool, Int, Object };

    HostValue() = default; // void
    HostValue(bool v) : data(v) {}
    HostValue(int v) : data(v) {}
    HostValue(HostObject v) : data(v) {}
    // A pointer would silently become a bool.
    template <class T>
    HostValue(T*) = delete;

    Type getType() const { return static_cast<Type>(data.index()); }
    // Each gives the zero value (false, 0, null) for a value of another type.
    bool asBool() const;
    int asInt() const;
    HostObject asObject() const;

    // The value a failed call of a method returning `type` answers with.
    static HostValue defaultFor(Type type);
    static const char* typeName(Type type);
    // "void", "bool true", "int 5", "object 0x...": for logs and test messages.
    std::string toString() const;

    bool operator==(const HostValue& other) const { return data == other.data; }

private:
    std::variant<std::monostate, bool, int, HostObject> data;
};

} // namespace engine
