// A host method's JNI type signature, such as "(I)V" or "()Lcom/x/y/AppActivity;", taken
// apart into the argument and result types the bridge can pass.
#pragma once

#include "engine/bridge/HostValue.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct HostSignature {
    std::vector<HostValue::Type> arguments;
    HostValue::Type result = HostValue::Type::Void;
    std::string resultClass; // class path of an object result, e.g. "com/x/y/AppActivity"

    // Arguments may be Z, I and L<class>; the result also V. Other JNI types (long, float,
    // arrays, ...) are not passed by the bridge and give an error naming them.
    static std::optional<HostSignature> parse(const std::string& text, std::string* error);
};

} // namespace engine
