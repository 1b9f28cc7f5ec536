// Reading and writing scenarios: the largest demo scenario and a generated
// scenario on a 200 x 200 map. Each read loads the map and organization files
// it names, as opening a scenario in the editor does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "gamedata/bench/bench_support.h"
#include "gamedata/scenario.h"
#include "gamedata/scrambler.h"
#include "platform/core/game_files.h"
#include "platform/testing/scoped_temp_dir.h"

namespace {

const char kGeneratedName[] = "Generated.scn";

// A 200 x 200 version-3 map: mixed terrain, hills, a road grid and hedges.
std::string GeneratedMap(int size) {
    // Ten letters for an index taken modulo 10; the two must change together. Column 3, row 2
    // gives 21 + 26 + 1 = 48, so index 8, 'r'.
    const char terrain[] = "  eefovbrm";
    gamedata_bench::MapDesign design;
    design.terrain = [&](int c, int r) { return terrain[(c * 7 + r * 13 + (c * r) % 5) % 10]; };
    design.level = [](int c, int r) { return static_cast<char>('0' + ((c / 20 + r / 25) % 6)); };
    design.sides = [](int layer, int c, int r) -> uint32_t {
        // Every tenth column gets sides 1 | 8 = 9, which the map text holds as character 41, a
        // ')'.
        if (layer == kSideRoad) return c % 10 == 0 ? 1 | 8 : 0;
        if (layer == kSideHedge) return (c + r) % 4 == 0 ? 2 : 0;
        return 0;
    };
    return gamedata_bench::Version3Map(size, design);
}

// Two units in every fifth hex, with marks, groups and releases.
std::string GeneratedScenario(int size) {
    std::string t = "10\nGenerated Battle\n1 0 0 240\n0 0 0 0 20\n0 0 2 2 80 80\n0\n-30 -10 10 30 1\n60 60 0 0\n";
    // Scrambling needs the key text, so BuildDemoGameData has to run before this function. The map
    // name must match the file that Folder writes.
    t += ScrambleText("generated.map") + " \n" + ScrambleText("demo.org") + " \n";
    t += " 3 3 3 3 3 3 3 3 3\n 3 3 3 3 3 3 3 3 3\n0 0 0\n";
    const char* german[] = {"1001 7", "1002 10", "1009 25", "1006 20"};
    const char* american[] = {"10001 36", "10002 39", "10009 55", "10006 49"};
    int n = 0;
    for (int c = 0; c < size; ++c) {
        for (int r = 0; r < size; ++r) {
            // With size 200 the column term is a multiple of 5, so rows 0, 5, 10 and so on are
            // used: 40 hexes a column, 8000 hexes and 16000 units in all.
            if ((c * size + r) % 5 != 0) continue;
            const char** side = c < size / 2 ? american : german;
            // n counts units across the whole map, so successive pairs take entries 0 and 1, then
            // 2 and 3, of the side's table.
            for (int k = 0; k < 2; ++k, ++n)
                t += "0 " + std::to_string(c) + " " + std::to_string(r) + " " + side[n % 4] + " 2 " +
                     std::to_string(k ? 32 : 1) + " 6 100 7 0 0 3 3 3\n";
            // n has grown by two for each filled hex, so this line is added at every seventh
            // filled hex and the next one at every eleventh.
            if (n % 7 == 0) t += "2 " + std::to_string(c) + " " + std::to_string(r) + " 16\n";
            if (n % 11 == 0) t += "9 " + std::to_string(c) + " " + std::to_string(r) + " 1\n";
        }
    }
    for (int g = 0; g < 20; ++g)
        t += "7 0 " + std::to_string(g) + " " + std::to_string(g * 10) + " 100 2 0 0\n    10007 50 2 2 10 100 7 0 0 3 3 3\n"
             "    10001 37 2 2 8 100 7 0 16 3 3 3\n";
    t += "12 30 100 46\n-1\n10001 4\n0 -1\n1\nBenchmark\n2024\nA generated battle.\n";
    return t;
}

// The demo folder and the generated files, built once, made the current folder.
class Folder {
public:
    // The order matters: building the demo data sets the key text that GeneratedScenario scrambles
    // with, and the search for the largest scenario needs the folder to be filled.
    Folder() : dir_(true) {
        gamedata_bench::BuildDemoGameData(dir_.path());
        dir_.Write("generated.map", GeneratedMap(200));
        dir_.Write(kGeneratedName, GeneratedScenario(200));
        // The largest scenario of the demo folder.
        std::size_t largest = 0;
        for (const std::string& name : platform::ListGameFiles("*.scn")) {
            std::string bytes;
            // The generated scenario matches *.scn too and is left out by name, so that it cannot
            // be picked as the largest demo scenario.
            if (name != kGeneratedName && platform::ReadGameFile(name, bytes) && bytes.size() > largest) {
                largest = bytes.size();
                largestDemo_ = name;
            }
        }
    }
    const std::string& LargestDemo() const { return largestDemo_; }

private:
    platform::testing::ScopedTempDir dir_;
    std::string largestDemo_;
};

// Built on first use and kept until the program ends. The benchmarks call this before their timed
// loops, so building the folder is not measured.
Folder& TheFolder() {
    static Folder folder;
    return folder;
}

// The scenario's bytes are fetched once, outside the timing; each pass parses them from memory
// into the same CScenario, over what the previous pass left there.
void ReadScenario(benchmark::State& state, const std::string& name) {
    std::string bytes;
    if (!platform::ReadGameFile(name, bytes)) {
        state.SkipWithError("cannot read the scenario");
        return;
    }
    CScenario scenario;
    for (auto _ : state) {
        platform::TextReader in(bytes);
        if (!scenario.ReadScenario(in, true)) state.SkipWithError("the scenario does not read");
        benchmark::DoNotOptimize(scenario);
    }
    // Counts the scenario's own bytes only, not those of the map and organization files that each
    // read loads as well.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.SetLabel(name);
}

void WriteScenario(benchmark::State& state, const std::string& name) {
    std::string bytes;
    platform::ReadGameFile(name, bytes);
    CScenario scenario;
    platform::TextReader in(bytes);
    if (!scenario.ReadScenario(in, true)) {
        state.SkipWithError("the scenario does not read");
        return;
    }
    std::size_t written = 0;
    for (auto _ : state) {
        // A new writer for each pass keeps the text from piling up. Composing the text and putting
        // it on disk are both timed, and from the second pass on the file already exists.
        platform::TextWriter out;
        scenario.WriteScenarioFile(out);
        std::string error;
        if (!platform::WriteGameFileSafely("written.scn", out.str(), &error)) state.SkipWithError(error.c_str());
        written = out.str().size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written));
    state.SetLabel(name);
}

void BM_ReadLargestDemoScenario(benchmark::State& state) { ReadScenario(state, TheFolder().LargestDemo()); }
void BM_WriteLargestDemoScenario(benchmark::State& state) { WriteScenario(state, TheFolder().LargestDemo()); }
void BM_ReadGenerated200x200Scenario(benchmark::State& state) {
    // The name is a constant and does not build anything, so without this call the benchmark would
    // find no generated scenario when run alone.
    TheFolder();
    ReadScenario(state, kGeneratedName);
}
void BM_WriteGenerated200x200Scenario(benchmark::State& state) {
    TheFolder();
    WriteScenario(state, kGeneratedName);
}

}  // namespace

BENCHMARK(BM_ReadLargestDemoScenario)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteLargestDemoScenario)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadGenerated200x200Scenario)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteGenerated200x200Scenario)->Unit(benchmark::kMillisecond);
