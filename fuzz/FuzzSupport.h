#pragma once
// What every fuzz target shares: a quiet log and one way to report a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace Fuzz {

/// Logs go nowhere: the readers log every refusal and the fuzzer makes millions.
inline void quietLog() {
    Log::setSink([](LogKind, const std::string&) {});
}

/// Something the reader promises did not hold: abort, so libFuzzer keeps the input.
[[noreturn]] inline void finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace Fuzz
