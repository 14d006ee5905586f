// Strict number parsing shared by the data-file readers (plists, tile maps, bitmap fonts) and the
// programs' command lines: the whole text, blanks around it aside, must be the number, so "12abc"
// or "" is a fault, not 12 or 0, and a number too big for its type is a fault, never wrapped round.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Space, tab, carriage return or line feed.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without leading and trailing blanks.
std::string_view trimBlanks(std::string_view text);

// A decimal integer with an optional sign; nullopt for anything else or when out of range.
std::optional<int64_t> parseInteger(std::string_view text);
// The same, and nullopt too when it lies outside lo..hi (both included).
std::optional<int64_t> parseIntegerIn(std::string_view text, int64_t lo, int64_t hi);

// A decimal real ("1", "-0.5", "2.5e3", "inf", "nan") with an optional sign; nullopt otherwise.
std::optional<double> parseReal(std::string_view text);
// The same, and nullopt too when it lies outside lo..hi (both included) or is not a number.
std::optional<double> parseRealIn(std::string_view text, double lo, double hi);

} // namespace engine
