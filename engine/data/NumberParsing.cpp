// Strict number parsing shared by the data-file readers.
#include "engine/data/NumberParsing.h"

#include <charconv>
#include <system_error>

namespace engine {

// The result is a view into the caller's characters, not a copy, so it is only usable while that
// text lives. Text made only of blanks comes back empty.
std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int64_t> parseInteger(std::string_view text)
{
    // Blanks go first so that the sign test below looks at the first real character. "+5" then
    // loses its plus and reads as 5, while "+-5" and a lone "+" keep theirs and are refused by
    // from_chars.
    text = trimBlanks(text);
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Two separate faults: ec is set when no digits are found or the value overflows int64_t, and
    // end falls short when something follows the number, as in "12abc", where it stops at 'a'.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int64_t> parseIntegerIn(std::string_view text, int64_t lo, int64_t hi)
{
    const std::optional<int64_t> value = parseInteger(text);
    if (!value || *value < lo || *value > hi) return std::nullopt;
    return value;
}

std::optional<double> parseReal(std::string_view text)
{
    text = trimBlanks(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    // The default format takes fixed and exponent notation but no hexadecimal: "0x10" reads as 0,
    // stops at the 'x' and fails the end test.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseRealIn(std::string_view text, double lo, double hi)
{
    const std::optional<double> value = parseReal(text);
    // Written so that NaN fails both tests.
    if (!value || !(*value >= lo && *value <= hi)) return std::nullopt;
    return value;
}

} // namespace engine
