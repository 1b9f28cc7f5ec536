// A click on the largest stack of the demo scenarios, with the Unit List on
// (the panel shows the hex: background tiles, every card, the hex panel, the
// present) and off (the info box shows the unit, opaque: no map view here),
// each beside one copy of the panel's surface in the same iterations. The
// counter "ratio" is the click's time over the copy's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "gamedata/build_key.h"
#include "gamedata/scenario.h"
#include "gamedata/scrambler.h"
#include "mapview/direct_draw_window.h"
#include "platform/testing/scoped_temp_dir.h"
#include "scenedit/scenario_trailer.h"
#include "scenedit/info_box.h"
#include "scenedit/unit_card_painter.h"
#include "scenedit/unit_list_panel.h"
#include "tools/mkgamedir/art/art_verbs.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace dd = platform::ddraw;

namespace {

using Clock = std::chrono::steady_clock;

// Builds a game folder in a temporary directory, loads the scenarios and remembers where the
// largest stack lies. Failure to build the data, or finding no units at all, aborts the run, since
// there would be nothing to measure.
struct Demo {
    Demo() {
        SetScrambleKeyText(kBuildKeyText);
        std::string error;
        const std::string source = std::string(VARNOK_SOURCE_ROOT) + "/data/demo";
        if (!demogen::BuildManifestTargets(source, "gamedata.manifest", dir.path(), kBuildKeyText, &error) ||
            !demoart::BuildManifestArt(source, "scenedit.manifest", dir.path(), kBuildKeyText, &error))
            std::abort();
        // The largest stack of the demo scenarios.
        for (const char* name : {"StDenis.scn", "Night.scn", "Prokhorovka.scn"}) {
            auto candidate = std::make_unique<CScenario>();
            ScenarioTrailer trailer;
            platform::TextReader in;
            // A scenario that cannot be opened or read is skipped; the others can still supply the
            // stack.
            if (!in.Open(name) || !ReadScenarioDocument(*candidate, in, trailer)) continue;
            for (int c = 0; c < candidate->GetMap().GetColumns(); ++c)
                for (int r = 0; r < candidate->GetMap().GetRows(); ++r) {
                    const CUnitList* stack = candidate->GetStack(c, r);
                    const int n = stack ? static_cast<int>(stack->Count()) : 0;
                    // Strictly greater, so the first of several equal stacks is kept. As the count
                    // starts at 0, an empty hex never qualifies and the pointer stays null if no
                    // units are found.
                    if (n > units) {
                        units = n;
                        column = c;
                        row = r;
                        // The pointer stays valid when the owner is moved into the list below,
                        // because only the unique_ptr moves and not the scenario.
                        best = candidate.get();
                    }
                }
            scenarios.push_back(std::move(candidate));
        }
        if (!best) std::abort();
    }
    // Declared first, so the folder exists before the constructor body fills it and is removed
    // only after the scenarios are gone.
    platform::testing::ScopedTempDir dir{true};
    std::vector<std::unique_ptr<CScenario>> scenarios;
    CScenario* best = nullptr;
    int units = 0, column = 0, row = 0;
};

// Times the click and a plain copy of the same surface in turn within each iteration, so that a
// change in machine speed affects both. The ratio is then less dependent on the machine than
// either time alone.
template <typename Click>
void CompareWithPanelCopy(benchmark::State& state, CDirectDrawWindow& panel, Click&& click) {
    std::unique_ptr<dd::Surface> copy;
    panel.GetDirectDraw()->CreateSurface({dd::kDescCaps | dd::kDescWidth | dd::kDescHeight,
                                          dd::kCapsOffscreenPlain | dd::kCapsSystemMemory, panel.SurfaceWidth(),
                                          panel.SurfaceHeight()},
                                         &copy);
    // Summed separately, because the framework's own time per iteration covers the click and the
    // copy together.
    Clock::duration opTime{}, baseTime{};
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        click();
        // Makes the compiler treat the memory writes as needed before the clock is read, so that
        // they are not dropped or moved past it.
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        copy->Blt(nullptr, panel.BackSurface(), nullptr, 0);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        opTime += t1 - t0;
        baseTime += t2 - t1;
        ++n;
    }
    // The lower limit of 1 avoids a division by zero when no iteration ran. As an example, 30
    // microseconds per click over 10 per copy gives a ratio of 3.
    const double op = std::chrono::duration<double, std::micro>(opTime).count() / double(std::max<int64_t>(1, n));
    const double base = std::chrono::duration<double, std::micro>(baseTime).count() / double(std::max<int64_t>(1, n));
    state.counters["op_us"] = op;
    state.counters["baseline_us"] = base;
    state.counters["ratio"] = base > 0 ? op / base : 0;
}

constexpr int kPanelHeight = 1000;

void BM_UnitListOnClickOnLargestStack(benchmark::State& state) {
    // The framework may call this function several times while it looks for an iteration count.
    // The static object keeps the costly data build to the first call, outside the timed loop.
    static Demo demo;
    CUnitListPanel panel(demo.best);
    if (!panel.Create(nullptr, QRect(0, 0, 186, kPanelHeight)) || !panel.Painter().IsUsable()) std::abort();
    // The surface size is fixed, and the same in both benchmarks, so the copies they are measured
    // against have equal size.
    panel.SetSurfaceSize(186, kPanelHeight);
    CompareWithPanelCopy(state, panel, [&] { panel.ShowHex(demo.column, demo.row, {}); });
    state.counters["units"] = demo.units;
}
BENCHMARK(BM_UnitListOnClickOnLargestStack)->Unit(benchmark::kMicrosecond);

void BM_UnitListOffInfoBoxOnLargestStack(benchmark::State& state) {
    // A separate object from the one in the other benchmark, so either can run alone by filter.
    static Demo demo;
    CUnitListPanel panel(demo.best);
    if (!panel.Create(nullptr, QRect(0, 0, 186, kPanelHeight)) || !panel.Painter().IsUsable()) std::abort();
    panel.SetSurfaceSize(186, kPanelHeight);
    // The box uses the panel's painter, so it is declared after the panel and destroyed before it.
    CInfoBox box(demo.best, &panel.Painter(), &panel);
    if (!box.Create(nullptr, QRect(0, 0, 10, 10))) std::abort();
    box.SetOpaque(true);
    // The baseline is still the panel's surface, although the click goes to the box. This keeps
    // the two ratios comparable.
    CompareWithPanelCopy(state, panel, [&] { box.ShowHex(demo.column, demo.row, {}); });
}
BENCHMARK(BM_UnitListOffInfoBoxOnLargestStack)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Widgets need the application object, so it is created before the benchmarks run. The
    // platform variable is set before it because Qt reads it at this point; the 0 in that call
    // keeps a value the user has already set.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
