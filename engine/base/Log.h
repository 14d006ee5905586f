// The engine's debug log: printf-style lines with a tag. Debug lines are shown only when
// ORBVOLLEY_LOG=debug is set; tests can install a sink to see every line.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log final {
public:
    using Sink = std::function<void(LogLevel, const std::string& tag, const std::string& message)>;

    static void debug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void info(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void warning(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void error(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Replaces the output (stderr) with a sink of the caller's; an empty sink restores stderr.
    // A sink sees every line, debug lines included.
    static void setSink(Sink sink);
    // Lines below this level are dropped before they reach stderr (not a sink).
    static void setMinimumLevel(LogLevel level);
    static LogLevel getMinimumLevel();

    static void write(LogLevel level, const char* tag, const std::string& message);
};

} // namespace engine
