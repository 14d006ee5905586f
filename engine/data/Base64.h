// Base64 (the standard alphabet with '=' padding) as tile-map layers and plist <data> elements
// write it. Decoding skips blanks anywhere, so wrapped and indented text reads as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 final {
public:
    // The bytes of `text`, or nullopt with a one-line reason in *error (when given) for a
    // character outside the alphabet, a length (blanks aside) that is not a multiple of four,
    // or padding anywhere but at the very end. The reason names no file: callers prefix it.
    static std::optional<std::vector<uint8_t>> decode(std::string_view text, std::string* error);

    // Padded base64 of `size` bytes, on one line.
    static std::string encode(const uint8_t* data, size_t size);
    static std::string encode(std::string_view bytes)
    {
        return encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
};

} // namespace engine
