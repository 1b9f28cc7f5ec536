// What one sort press of the scenario browser costs: RefreshScenarioList
// lists and reads a folder of 500 scenarios of the demo's sizes, sorts them
// and reads the first row again. The baseline, measured in the same run, is
// reading the bytes of the same 500 files; the counter "x_reading" is the
// ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/browser/screens/scenario_browser_screen.h"
#include "frontend/shell/entry_screens.h"
#include "platform/core/game_files.h"
#include "platform/testing/bench_baseline.h"
#include "platform/testing/scoped_temp_dir.h"

using namespace frontend;

namespace {

constexpr int kScenarioCount = 500;

// The demo's scenario sources, copied round-robin under names of their own.
class Folder {
public:
    Folder() : dir_(true) {
        const std::string demo = std::string(VARNOK_SOURCE_ROOT) + "/data/demo/";
        std::vector<std::string> sources;
        for (const char* name : {"gamedata/Prokhorovka.scn", "gamedata/StDenis.scn.txt", "browser/Kharkov.SCN",
                                 "browser/Dnepr.SCN", "browser/Corps.SCN", "browser/Generated.SCN",
                                 "browser/Kursk.SCN", "browser/Orel.SCN", "browser/Mius.SCN", "browser/Vire.SCN.txt",
                                 "browser/Bastogne.SCN.txt", "browser/Carentan.SCN.txt"}) {
            std::string bytes;
            if (!platform::ReadGameFile(demo + name, bytes)) std::fprintf(stderr, "cannot read %s\n", name);
            sources.push_back(bytes);
        }
        for (int i = 0; i < kScenarioCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Scenario%03d.SCN", i);
            names_.push_back(name);
            dir_.Write(name, sources[i % sources.size()]);
            bytes_ += sources[i % sources.size()].size();
        }
    }
    const std::vector<std::string>& Names() const { return names_; }
    std::size_t Bytes() const { return bytes_; }

private:
    platform::testing::ScopedTempDir dir_;
    std::vector<std::string> names_;
    std::size_t bytes_ = 0;
};

using platform::testing::ReadAll;
using platform::testing::SecondsPerRun;

void RefreshOverFiveHundredScenarios(benchmark::State& state) {
    Folder folder;
    g_listScenarios = 1;
    g_scenarioKind = 'S';
    g_browserSortKey = kSortByFileName;
    RefreshScenarioList();
    if (g_scenarioList.Count() != kScenarioCount) state.SkipWithError("the folder was not listed whole");

    double refreshSeconds = 0;
    int64_t refreshes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SetSortKey(static_cast<int>(refreshes % 6));
        refreshSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++refreshes;
        benchmark::DoNotOptimize(g_scenarioList.fileNames.data());
    }
    std::size_t read = 0;
    const double readSeconds = SecondsPerRun([&] { read += ReadAll(folder.Names()); }, 20);
    benchmark::DoNotOptimize(read);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(folder.Bytes()));
    state.counters["files"] = kScenarioCount;
    state.counters["reading_ms"] = readSeconds * 1000;
    state.counters["x_reading"] = refreshes ? refreshSeconds / static_cast<double>(refreshes) / readSeconds : 0.0;
    FreeScenarioList(g_scenarioList);
}
BENCHMARK(RefreshOverFiveHundredScenarios)->Unit(benchmark::kMillisecond);

// The baseline alone: the same bytes, read file by file.
void ReadTheSameFiles(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) benchmark::DoNotOptimize(ReadAll(folder.Names()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(folder.Bytes()));
}
BENCHMARK(ReadTheSameFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
