// What the fuzz targets of the data readers share: the input as text, a silent log (faulty
// inputs would fill the output with their reasons), and a check that stops the run with a
// message when a reader breaks its own promise.
#pragma once

#include "engine/base/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline std::string_view asText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

inline void silenceLog()
{
    engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
}

// A broken promise counts as a crash: libFuzzer keeps the input that caused it.
inline void require(bool holds, const char* promise)
{
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

} // namespace fuzz
