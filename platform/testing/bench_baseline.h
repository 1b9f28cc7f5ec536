#pragma once
// Baselines that benchmarks measure beside their operation in the same run:
// reading the same files' bytes, and the mean seconds of a repeated step.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/game_files.h"

namespace platform::testing {

// The bytes of the named game files, read whole; what is missing counts nothing.
inline std::size_t ReadAll(const std::vector<std::string>& names) {
    std::size_t total = 0;
    std::string bytes;
    for (const std::string& name : names)
        if (platform::ReadGameFile(name, bytes)) total += bytes.size();
    return total;
}

template <typename F>
double SecondsPerRun(F&& run, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

}  // namespace platform::testing
