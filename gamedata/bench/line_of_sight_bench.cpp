// Line-of-sight queries on a 100 x 100 map of mixed terrain, hills, walls,
// units, smoke and wrecks: from every hex of a column of viewers to every hex
// within the visibility of 20 hexes, the columns taken in turn; once without
// and once with the report text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/bench/bench_support.h"
#include "gamedata/scenario.h"
#include "platform/testing/scoped_temp_dir.h"

namespace {

constexpr int kSize = 100;

// Patches of five by five hexes, two thirds of them open, the rest fields,
// woods, villages, orchards and rough ground; broad hills; bocage and high
// walls here and there.
std::string MixedMap() {
    const char patches[] = "               eeffvor";
    gamedata_bench::MapDesign design;
    design.terrain = [&](int c, int r) { return patches[((c / 5) * 7 + (r / 5) * 11 + (c / 5) * (r / 5)) % 22]; };
    design.level = [](int c, int r) { return static_cast<char>('0' + ((c / 15 + r / 20) % 5)); };
    design.sides = [](int layer, int c, int r) -> uint32_t {
        if (layer == kSideBocage) return (c + 2 * r) % 23 == 0 ? 2 | 8 : 0;
        if (layer == kSideHighWall) return (c * 3 + r) % 29 == 0 ? 1 : 0;
        return 0;
    };
    return gamedata_bench::Version3Map(kSize, design);
}

// Built in a folder of its own, which is left again once the data is read.
std::unique_ptr<CScenario> BuildScenario() {
    platform::testing::ScopedTempDir dir(true);
    gamedata_bench::BuildDemoGameData(dir.path());
    dir.Write("mixed.map", MixedMap());

    auto scenario = std::make_unique<CScenario>();
    scenario->SetMapFileName("mixed.map");
    std::string error = scenario->Load();
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    const CPlatoonType* rifle = scenario->GetCatalogue().FindTypeById(1001);
    for (int c = 0; c < kSize; ++c) {
        for (int r = 0; r < kSize; ++r) {
            int k = c * kSize + r;
            if (rifle && k % 41 == 0)
                for (int n = 0; n < 3; ++n) scenario->AddUnitToHex(UnitRecord(rifle, nullptr), c, r);
            if (k % 53 == 0) scenario->GetHexMarks(c, r)->smoke = 0;
            if (k % 61 == 0) scenario->GetHexMarks(c, r)->wrecks = 12;
        }
    }
    return scenario;
}

CScenario& TheScenario() {
    static std::unique_ptr<CScenario> scenario = BuildScenario();
    return *scenario;
}

// Every pair of a viewer in the column and a target within visibility.
std::vector<HexPos> QueriesFromColumn(const CScenario& s, int column) {
    std::vector<HexPos> pairs;  // viewer, target, viewer, target, ...
    const int range = s.Header().visibility;
    for (int r = 0; r < kSize; ++r)
        for (int c = std::max(0, column - range); c <= std::min(kSize - 1, column + range); ++c)
            for (int tr = std::max(0, r - range - 1); tr <= std::min(kSize - 1, r + range + 1); ++tr)
                if (HexDistance(column, r, c, tr) <= range) {
                    pairs.push_back(HexPos{column, r});
                    pairs.push_back(HexPos{c, tr});
                }
    return pairs;
}

void RunQueries(benchmark::State& state, bool withReport) {
    CScenario& s = TheScenario();
    int column = 0;
    int64_t queries = 0, seen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<HexPos> pairs = QueriesFromColumn(s, column);
        column = (column + 1) % kSize;
        state.ResumeTiming();
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            const HexPos& a = pairs[i];
            const HexPos& b = pairs[i + 1];
            bool visible = withReport ? s.CheckLineOfSight(a.column, a.row, b.column, b.row, 1)
                                      : s.HasLineOfSight(a.column, a.row, b.column, b.row);
            seen += visible ? 1 : 0;
        }
        queries += static_cast<int64_t>(pairs.size() / 2);
    }
    state.SetItemsProcessed(queries);
    state.counters["seen %"] = queries ? 100.0 * static_cast<double>(seen) / static_cast<double>(queries) : 0.0;
}

void BM_LineOfSightWithinVisibility(benchmark::State& state) { RunQueries(state, false); }
void BM_LineOfSightWithReport(benchmark::State& state) { RunQueries(state, true); }

}  // namespace

BENCHMARK(BM_LineOfSightWithinVisibility)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineOfSightWithReport)->Unit(benchmark::kMillisecond);
