#pragma once
// The baseline of the map repaint benchmarks: a memcpy of one 1920 x 1080
// frame of 32-bit pixels, timed in the same run, and the common main. The
// copy made right after each measured call sees the caches as the call left
// them (x_memcpy); copies repeated alone keep their frames in the cache and
// give the lower baseline (x_hot_memcpy). Medians of single runs: the machine
// may be shared, and both sides then see the same busy moments. Yet work on
// the other processors (the host's too, under a virtual machine) slows the
// repaint, bound by the processor, more than the copy, bound by memory: the
// ratios are those of a run on an otherwise idle machine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace mapview_bench {

constexpr int kClientW = 1920, kClientH = 1080;

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct FrameCopy {
    std::vector<uint32_t> from = std::vector<uint32_t>(size_t(kClientW) * kClientH, 0xFF123456u);
    std::vector<uint32_t> to = std::vector<uint32_t>(from.size());
    double Seconds() {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
        return SecondsSince(start);
    }
    double HotSeconds() {
        std::vector<double> copies;
        for (int k = 0; k < 60; ++k) copies.push_back(Seconds());
        return Median(copies);
    }
};

// Times f once per iteration (divided by perCall calls inside it), with a
// frame copy after each, and sets x_memcpy, x_hot_memcpy and the times in
// milliseconds (median and fastest). Returns the median seconds of one call.
template <class F>
double MeasureAgainstFrameCopy(benchmark::State& state, F&& f, int perCall = 1) {
    FrameCopy frame;
    const double hot = frame.HotSeconds();
    std::vector<double> runs, copies;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f();
        runs.push_back(SecondsSince(start) / perCall);
        state.PauseTiming();
        copies.push_back(frame.Seconds());
        state.ResumeTiming();
    }
    const double each = Median(runs), copy = Median(copies);
    state.counters["x_memcpy"] = each / copy;
    state.counters["x_hot_memcpy"] = each / hot;
    state.counters["ms"] = each * 1e3;
    state.counters["min_ms"] = runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end()) * 1e3;
    state.counters["memcpy_ms"] = copy * 1e3;
    state.counters["hot_memcpy_ms"] = hot * 1e3;
    return each;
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
