// Full repaints of a 1920 x 1080 client area on a 100 x 100 map in 2D Normal
// and 2D Zoom-Out, with and without coordinates and labels, and in the
// scenario view with visible hexes on, beside a memcpy of the same frame
// measured in the same run. Counters: art blits and text runs per repaint,
// and the repaint's time over the frame copy's (see frame_baseline.h). The
// art is the demo folder's 2D sheets: keyed pieces, as the game's own art is.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "gamedata/hex_map.h"
#include "mapview/bench/frame_baseline.h"
#include "mapview/scenario_map_view.h"
#include "mapview/terrain_view.h"
#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "tools/mkgamedir/art/art_verbs.h"
#include "platform/core/text_reader.h"
#include "platform/testing/scoped_temp_dir.h"

namespace {

using mapview_bench::kClientH;
using mapview_bench::kClientW;
constexpr int kMapSide = 100;

class Counter : public DrawObserver {
public:
    void ArtPieceDrawn(ArtGroup, int, const platform::gdi::Rect&, platform::gdi::Point) override { ++blits; }
    void IconDrawn(const std::string&, int, const platform::gdi::Rect&) override { ++blits; }
    void TextDrawn(const std::string&, platform::gdi::Point) override { ++texts; }
    int64_t blits = 0, texts = 0;
};

// Every terrain, some levels, roads and rivers every few columns, labels.
std::string MapText() {
    std::string t = "3\n100 100\n0 25 50 50 0 0\n";
    const char letters[] = " wfmbvcaorh?ieusntdgjklpqyzA";
    for (int r = 0; r < kMapSide; ++r) {
        std::string row;
        for (int c = 0; c < kMapSide; ++c) row += letters[(c * 7 + r * 3) % 28 < 6 ? (c * 7 + r * 3) % 28 : 0];
        t += row + "\n";
    }
    for (int r = 0; r < kMapSide; ++r) {
        std::string row;
        for (int c = 0; c < kMapSide; ++c) row += static_cast<char>('0' + (c / 10 + r / 20) % 6);
        t += row + "\n";
    }
    for (int layer = 0; layer < 19; ++layer) {
        if (layer != kSideRoad && layer != kSideRiver && layer != kSideRail) {
            t += "0 layer\n";
            continue;
        }
        t += "1 layer\n";
        const int every = layer == kSideRoad ? 5 : layer == kSideRiver ? 7 : 11;
        for (int r = 0; r < kMapSide; ++r) {
            std::string row;
            for (int c = 0; c < kMapSide; ++c) row += static_cast<char>(32 + (c % every == 0 ? 9 : 0));
            t += row + "\n";
        }
    }
    t += "0\n";
    for (int k = 0; k < 40; ++k)
        t += std::to_string(2.5 + (k * 13) % 90) + " " + std::to_string(1.5 + (k * 7) % 60) + " " +
             std::to_string(k % 3) + " " + std::to_string(k % 3) + " 0 Place " + std::to_string(k) + "\n";
    return t;
}

// The demo folder's 2D sheets (keyed art as the game ships it), built once.
const std::string& DemoArtFolder() {
    static platform::testing::ScopedTempDir dir(false);
    static const bool built = [] {
        SetScrambleKeyText(kBuildKeyText);
        std::string error;
        auto twoD = [](const std::string& target) {
            return target.find("2d") != std::string::npos || target.find("Icons") == 0;
        };
        if (!demoart::BuildManifestArt(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "mapview.manifest", dir.path(),
                                       kBuildKeyText, &error, twoD))
            std::fprintf(stderr, "demo art: %s\n", error.c_str());
        return true;
    }();
    (void)built;
    return dir.path();
}

// The timed repaint, apart so that a profiler can take it alone.
[[gnu::noinline]] void RepaintOnce(CTerrainView& view) { view.FullRepaint(); }

// The demo art copied into a working folder of its own, entered; a view made
// ready there as a window would make it.
struct Folder {
    Folder() {
        for (const auto& entry : std::filesystem::directory_iterator(DemoArtFolder()))
            std::filesystem::copy_file(entry.path(), std::filesystem::path(dir.path()) / entry.path().filename());
    }
    void Ready(CTerrainView& view) {
        view.SetAutoScroll(true);
        view.Create(nullptr, QRect(0, 0, kClientW, kClientH));
        view.KillTimer(0);
        view.KillTimer(1);
    }
    // Reports what one repaint draws, counted in a repaint of its own, and
    // times the repaints as a window makes them: with no observer attached.
    void Measure(benchmark::State& state, CTerrainView& view) {
        view.SetDrawObserver(&counter);
        RepaintOnce(view);
        view.SetDrawObserver(nullptr);
        mapview_bench::MeasureAgainstFrameCopy(state, [&] { RepaintOnce(view); });
        state.counters["blits"] = double(counter.blits);
        state.counters["texts"] = double(counter.texts);
        state.counters["refused"] = view.RefusedBlits();
    }
    platform::testing::ScopedTempDir dir{true};
    Counter counter;
};

struct Scene : Folder {
    Scene() {
        platform::TextReader in(MapText());
        map.Read(in);
        view = std::make_unique<CTerrainView>(&map, kClientW, kClientH);
        Ready(*view);
    }
    CHexMap map;
    std::unique_ptr<CTerrainView> view;
};

// The same map under a scenario (an organization of one company), for the
// scenario view's line-of-sight shading from the hot spot.
struct ScenarioScene : Folder {
    ScenarioScene() {
        std::ofstream("bench.map") << MapText();
        std::ofstream("bench.org") << "1\n10\n9 40\nC 100101 5 6 Company\n    P 1001 6 6 Rifles\n    End\n";
        scenario.SetMapFileName("bench.map");
        scenario.SetOrgFileName("bench.org");
        scenario.Load();
        view = std::make_unique<CScenarioMapView>(&scenario, kClientW, kClientH);
        Ready(*view);
    }
    CScenario scenario;
    std::unique_ptr<CScenarioMapView> view;
};

// Arguments: view mode, coordinates on, labels shown.
void BM_FullRepaint2D(benchmark::State& state) {
    Scene scene;
    CTerrainView& view = *scene.view;
    view.SetViewMode(static_cast<int>(state.range(0)), 40, 40);
    if (state.range(1)) view.ToggleMapCoordinates();
    if (state.range(2)) view.ShowLocationLabels(true);
    view.FullRepaint();  // loads the art of the conditions
    scene.Measure(state, view);
}
BENCHMARK(BM_FullRepaint2D)
    ->ArgNames({"mode", "coords", "labels"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Args({2, 0, 0})
    ->Args({2, 1, 0})
    ->Args({2, 0, 1})
    ->Args({2, 1, 1})
    ->Unit(benchmark::kMillisecond);

// Arguments: view mode, coordinates on. Visible hexes on, the hot spot
// amid the view: every visible hex asks for a line of sight to it.
void BM_FullRepaint2DVisibleHexes(benchmark::State& state) {
    ScenarioScene scene;
    CScenarioMapView& view = *scene.view;
    view.SetHotSpot(40, 40);
    view.SetViewMode(static_cast<int>(state.range(0)));  // kept about the hot spot
    if (state.range(1)) view.ToggleMapCoordinates();
    view.SetVisibleHexes(true);  // repaints, loading the art of the conditions
    scene.Measure(state, view);
}
BENCHMARK(BM_FullRepaint2DVisibleHexes)
    ->ArgNames({"mode", "coords"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(mapview_bench::BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return mapview_bench::RunBenchmarks(argc, argv); }
