// A click on the largest stack of the demo scenarios with the Unit List on:
// the background tiles, every card, the hex panel and the present of the
// panel, beside one copy of the panel's surface in the same iterations. The
// counter "ratio" is the panel's time over the copy's.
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
#include "scenedit/unit_card_painter.h"
#include "tools/mkgamedir/art/art_verbs.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace dd = platform::ddraw;

namespace {

using Clock = std::chrono::steady_clock;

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
            if (!in.Open(name) || !ReadScenarioDocument(*candidate, in, trailer)) continue;
            for (int c = 0; c < candidate->GetMap().GetColumns(); ++c)
                for (int r = 0; r < candidate->GetMap().GetRows(); ++r) {
                    const CUnitList* stack = candidate->GetStack(c, r);
                    const int n = stack ? static_cast<int>(stack->Count()) : 0;
                    if (n > units) {
                        units = n;
                        column = c;
                        row = r;
                        best = candidate.get();
                    }
                }
            scenarios.push_back(std::move(candidate));
        }
        if (!best) std::abort();
    }
    platform::testing::ScopedTempDir dir{true};
    std::vector<std::unique_ptr<CScenario>> scenarios;
    CScenario* best = nullptr;
    int units = 0, column = 0, row = 0;
};

void BM_UnitListClickOnLargestStack(benchmark::State& state) {
    static Demo demo;
    constexpr int kHeight = 1000;
    CDirectDrawWindow panel(186, kHeight);
    if (!panel.Create(nullptr, QRect(0, 0, 186, kHeight))) std::abort();
    CUnitCardPainter painter;
    painter.Load(panel.GetDirectDraw());
    if (!painter.IsUsable()) std::abort();
    std::unique_ptr<dd::Surface> copy;
    panel.GetDirectDraw()->CreateSurface({dd::kDescCaps | dd::kDescWidth | dd::kDescHeight,
                                          dd::kCapsOffscreenPlain | dd::kCapsSystemMemory, 186, kHeight},
                                         &copy);
    Clock::duration opTime{}, baseTime{};
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        painter.DrawBackground(&panel, 0);
        int y = 0;
        for (int i = 0; i < demo.units; ++i) {
            if (!cards::IsCardShown(*demo.best, demo.column, demo.row, i, false)) continue;
            painter.DrawUnitCard(&panel, *demo.best, demo.column, demo.row, i, 0, y, i == 0, 0);
            y += painter.Size().height;
        }
        painter.DrawHexPanel(&panel, *demo.best, demo.column, demo.row, 0, y);
        panel.PresentClient();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        copy->Blt(nullptr, panel.BackSurface(), nullptr, 0);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        opTime += t1 - t0;
        baseTime += t2 - t1;
        ++n;
    }
    const double op = std::chrono::duration<double, std::micro>(opTime).count() / double(std::max<int64_t>(1, n));
    const double base = std::chrono::duration<double, std::micro>(baseTime).count() / double(std::max<int64_t>(1, n));
    state.counters["units"] = demo.units;
    state.counters["op_us"] = op;
    state.counters["baseline_us"] = base;
    state.counters["ratio"] = base > 0 ? op / base : 0;
}
BENCHMARK(BM_UnitListClickOnLargestStack)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
