// A whole battle generation at the largest force size (a corps for each
// side): organizations, force selection, random map, deployment and the three
// files, on the demo game folder. Reports the time per battle and the peak of
// the heap that one battle holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/map_settings.h"
#include "frontend/common/random_numbers.h"
#include "frontend/generator/battle_writers.h"
#include "frontend/generator/force_selection.h"
#include "frontend/generator/generator_state.h"
#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/testing/scoped_temp_dir.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace {

std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_peakBytes{0};

// A failed exchange reloads peak, so the loop ends once this value is stored or another thread has
// stored one at least as high.
void Count(void* p) {
    if (!p) return;
    long long live = g_liveBytes += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peakBytes.load();
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
    }
}

}  // namespace

// Replaces the allocator of the whole program, so the allocations of the libraries that use new
// are counted too. A size of 0 becomes 1 because malloc may return null for 0, while new must not.
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    Count(p);
    return p;
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// The size has to be read before the block is freed. It is the usable size, as in Count, so the
// two cancel out.
void operator delete(void* p) noexcept {
    if (p) g_liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace frontend;

// The demo folder is built once outside the timed loop, with the same key text that was set for
// reading it.
void BM_GenerateCorpsBattle(benchmark::State& state) {
    platform::testing::ScopedTempDir folder(true);
    SetScrambleKeyText(kBuildKeyText);
    for (const char* manifest : {"gamedata.manifest", "generator.manifest"}) {
        std::string error;
        if (!demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", manifest, folder.path(),
                                           kBuildKeyText, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    SetGeneratorMessageHandler([](const GeneratorMessage& m) { std::fprintf(stderr, "%s\n", m.text.c_str()); });
    ResetGeneratorState();
    // Static, so it runs on between the benchmark's runs and each iteration gets a clock value of
    // its own.
    static uint32_t clock = 1;
    SetSeedClock([]() { return clock; });
    const int mission = static_cast<int>(state.range(0));
    long long peak = 0;
    for (auto _ : state) {
        ++clock;
        // What is already live, such as the benchmark's own data, is subtracted below; the peak
        // restarts from the same point.
        const long long before = g_liveBytes.load();
        g_peakBytes = before;
        ReadWeatherTables("", 1);
        g_battleConditions.visibility = PickWeather(7).visibility;
        PickGroundConditions(7);
        ReadMapDescription(2);
        BattleGenerator record;
        // Null organizations make ChooseForces pick both, and level 5 is a corps.
        InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430700, 1, 5, mission, "");
        ChooseForces(record);
        if (!WriteBattleScenario(record, "Random0", ".SCN")) state.SkipWithError("no battle written");
        CloseGeneratorLog();
        // Taken while the record is still alive; the largest battle of the run is reported.
        peak = std::max(peak, g_peakBytes.load() - before);
    }
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["map_hexes"] = g_mapDimensions.width * g_mapDimensions.height;
    SetSeedClock(nullptr);
    SetGeneratorMessageHandler(nullptr);
}

// Mission 6 is the one that can reach the boat code.
BENCHMARK(BM_GenerateCorpsBattle)->Arg(3)->Arg(6)->Arg(11)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
