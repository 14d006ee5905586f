// The engine's debug log.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Formats printf-style lines and hands each to the installed sink, or to stderr when there is
// none. The four level functions share one macro, which builds the text with format() and passes
// it to write(). The sink and minimum level are function-local statics, so globals' constructors
// can log too.
Log::Sink& sink()
{
    static Log::Sink s;
    return s;
}

LogLevel& minimumLevel()
{
    static LogLevel level = [] {
        // Read once, on first use; setMinimumLevel() can still change the level later.
        const char* env = std::getenv("ORBVOLLEY_LOG");
        return (env && std::strcmp(env, "debug") == 0) ? LogLevel::Debug : LogLevel::Info;
    }();
    return level;
}

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

__attribute__((format(printf, 1, 0))) std::string format(const char* fmt, va_list args)
{
    va_list copy;
    // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the real write.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    // The extra byte is the terminator: "hi" has n = 2 and needs 3.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

} // namespace

#define ORBVOLLEY_LOG_BODY(level)                  \
    va_list args;                                  \
    va_start(args, fmt);                           \
    const std::string message = format(fmt, args); \
    va_end(args);                                  \
    write(level, tag, message);

void Log::debug(const char* tag, const char* fmt, ...) { ORBVOLLEY_LOG_BODY(LogLevel::Debug) }
void Log::info(const char* tag, const char* fmt, ...) { ORBVOLLEY_LOG_BODY(LogLevel::Info) }
void Log::warning(const char* tag, const char* fmt, ...) { ORBVOLLEY_LOG_BODY(LogLevel::Warning) }
void Log::error(const char* tag, const char* fmt, ...) { ORBVOLLEY_LOG_BODY(LogLevel::Error) }

#undef ORBVOLLEY_LOG_BODY

void Log::setSink(Sink s) { sink() = std::move(s); }

void Log::setMinimumLevel(LogLevel level) { minimumLevel() = level; }
LogLevel Log::getMinimumLevel() { return minimumLevel(); }

void Log::write(LogLevel level, const char* tag, const std::string& message)
{
    if (sink()) {
        sink()(level, tag, message);
        return;
    }
    // Relies on LogLevel being declared from least to most severe.
    if (level < minimumLevel()) return;
    std::fprintf(stderr, "[%s] %s: %s\n", levelName(level), tag, message.c_str());
}

} // namespace engine
