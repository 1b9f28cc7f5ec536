#pragma once
// The baseline of the map repaint benchmarks: a memcpy of one 1920 x 1080
// frame of 32-bit pixels, timed in the same run, and the common main.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstring>
#include <vector>

namespace mapview_bench {

constexpr int kClientW = 1920, kClientH = 1080;

inline double FrameMemcpySeconds() {
    std::vector<uint32_t> from(size_t(kClientW) * kClientH, 0xFF123456u), to(from.size());
    const int n = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < n; ++k) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
}

inline void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(kClientW) * kClientH, 0xFF123456u), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kClientW) * kClientH * 4);
}

inline int RunBenchmarks(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace mapview_bench
