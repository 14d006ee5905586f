// Base64 decoding and encoding.
#include "engine/data/Base64.h"

#include "engine/data/NumberParsing.h"

#include <array>
#include <cstdio>

namespace engine {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Sextet value of each byte, -1 for bytes outside the alphabet.
constexpr std::array<int8_t, 256> makeDecodeTable()
{
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr auto decodeTable = makeDecodeTable();

void setError(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
}

std::string describeChar(char c)
{
    char buf[16];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7f) std::snprintf(buf, sizeof buf, "'%c'", c);
    else std::snprintf(buf, sizeof buf, "0x%02x", u);
    return buf;
}

} // namespace

std::optional<std::vector<uint8_t>> Base64::decode(std::string_view text, std::string* error)
{
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t quad = 0;  // sextets of the current group, high first
    size_t inGroup = 0; // sextets or pads seen in the current group
    size_t padding = 0; // '=' seen so far; only the last group may hold them
    size_t symbols = 0; // characters other than blanks

    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isBlank(c)) continue;
        ++symbols;
        if (c == '=') {
            // "xx==" or "xxx=": at most two pads, never in the first two places of a group.
            if (inGroup < 2) {
                setError(error, "bad base64: padding '=' at offset " + std::to_string(i));
                return std::nullopt;
            }
            ++padding;
            quad <<= 6;
        } else {
            const int v = decodeTable[static_cast<uint8_t>(c)];
            if (v < 0) {
                setError(error, "bad base64: character " + describeChar(c) + " at offset " + std::to_string(i));
                return std::nullopt;
            }
            if (padding > 0) {
                setError(error, "bad base64: data after padding at offset " + std::to_string(i));
                return std::nullopt;
            }
            quad = (quad << 6) | static_cast<uint32_t>(v);
        }
        if (++inGroup == 4) {
            out.push_back(static_cast<uint8_t>(quad >> 16));
            if (padding < 2) out.push_back(static_cast<uint8_t>(quad >> 8));
            if (padding < 1) out.push_back(static_cast<uint8_t>(quad));
            quad = 0;
            inGroup = 0;
            // A full group with padding ends the data; a further group is refused above
            // (a sextet) or here (another pad cannot start a group).
        }
    }
    if (inGroup != 0) {
        setError(error, "bad base64: length " + std::to_string(symbols) + " is not a multiple of 4 (truncated data?)");
        return std::nullopt;
    }
    return out;
}

std::string Base64::encode(const uint8_t* data, size_t size)
{
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const size_t n = size - i < 3 ? size - i : 3;
        uint32_t group = static_cast<uint32_t>(data[i]) << 16;
        if (n > 1) group |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (n > 2) group |= data[i + 2];
        out.push_back(alphabet[(group >> 18) & 63]);
        out.push_back(alphabet[(group >> 12) & 63]);
        out.push_back(n > 1 ? alphabet[(group >> 6) & 63] : '=');
        out.push_back(n > 2 ? alphabet[group & 63] : '=');
    }
    return out;
}

} // namespace engine
