// A host method's JNI type signature.
#include "engine/bridge/HostSignature.h"

namespace engine {

std::optional<HostSignature> HostSignature::parse(const std::string& text, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<HostSignature> {
        if (error) *error = "signature \"" + text + "\": " + why;
        return std::nullopt;
    };
    // Reads one type at `pos`; the class of an object type goes to `className`.
    auto readType = [&](size_t& pos, HostValue::Type& type, std::string& className, std::string& why) {
        if (pos >= text.size()) {
            why = "ends too early";
            return false;
        }
        const char c = text[pos++];
        switch (c) {
        case 'V': type = HostValue::Type::Void; return true;
        case 'Z': type = HostValue::Type::Bool; return true;
        case 'I': type = HostValue::Type::Int; return true;
        case 'L': {
            const size_t end = text.find(';', pos);
            // The second test catches "L;", a class with an empty name.
            if (end == std::string::npos || end == pos) {
                why = "class name not closed by ';'";
                return false;
            }
            className = text.substr(pos, end - pos);
            pos = end + 1;
            type = HostValue::Type::Object;
            return true;
        }
        case 'B':
        case 'C':
        case 'S':
        case 'J':
        case 'F':
        case 'D':
        case '[': why = std::string("type '") + c + "' is not passed by the host bridge"; return false;
        default: why = std::string("unknown type '") + c + "'"; return false;
        }
    };

    if (text.empty() || text[0] != '(') return fail("does not start with '('");
    HostSignature signature;
    size_t pos = 1;
    std::string why;
    while (pos < text.size() && text[pos] != ')') {
        HostValue::Type type;
        std::string className;
        if (!readType(pos, type, className, why)) return fail(why);
        // The type reader accepts V anywhere, so the ban on void arguments has to be made here.
        if (type == HostValue::Type::Void) return fail("an argument cannot be void");
        signature.arguments.push_back(type);
    }
    // The loop also ends when the text runs out, as in "(I", and only this tells the two endings
    // apart.
    if (pos >= text.size()) return fail("no ')'");
    ++pos;
    if (!readType(pos, signature.result, signature.resultClass, why)) return fail(why);
    if (pos != text.size()) return fail("text after the result type");
    return signature;
}

} // namespace engine
