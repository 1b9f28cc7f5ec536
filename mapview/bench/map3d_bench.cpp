// Full repaints of a 1920 x 1080 client area on a 100 x 100 map with relief,
// walls, hex-side features and a unit on every tenth hex in the 3D modes, one
// tick of the fire timer with 25 fires, and one hit test, each beside a memcpy
// of the same frame measured in the same run. Counters: blits per repaint and
// the time over the frame copy's (x_memcpy: a copy after each call;
// x_hot_memcpy: copies repeated alone), medians of single calls.
#include <chrono>
#include <memory>
#include <vector>

#include "gamedata/scenario.h"
#include "mapview/map_view.h"
#include "mapview/bench/frame_baseline.h"
#include "mapview/testing/flat_sheet.h"
#include "platform/testing/scoped_temp_dir.h"

namespace {

using mapview_bench::MeasureAgainstFrameCopy;
using mapview_bench::kClientH;
using mapview_bench::kClientW;
constexpr int kMapSide = 100;

class Counter : public DrawObserver {
public:
    void ArtPieceDrawn(ArtGroup, int, const platform::gdi::Rect&, platform::gdi::Point) override { ++blits; }
    void IconDrawn(const std::string&, int, const platform::gdi::Rect&) override { ++blits; }
    void SpriteDrawn(const std::string&, const platform::gdi::Rect&, platform::gdi::Point) override { ++blits; }
    int64_t blits = 0;
};

// Open ground and forest with levels 0 to 6, walls, rivers, roads and cliffs.
std::string MapText() {
    std::string t = "3\n100 100\n0 25 50 50 0 0\n";
    for (int r = 0; r < kMapSide; ++r) {
        std::string row;
        for (int c = 0; c < kMapSide; ++c) row += (c * 7 + r * 3) % 5 == 0 ? 'f' : (c + r) % 13 == 0 ? 'w' : ' ';
        t += row + "\n";
    }
    for (int r = 0; r < kMapSide; ++r) {
        std::string row;
        for (int c = 0; c < kMapSide; ++c) row += static_cast<char>('0' + (c / 6 + r / 9) % 7);
        t += row + "\n";
    }
    for (int layer = 0; layer < 19; ++layer) {
        const int every = layer == kSideRoad ? 5 : layer == kSideRiver ? 7 : layer == kSideHedge ? 4
                        : layer == kSideCliff ? 9 : layer == kSideStream ? 6 : 0;
        if (every == 0) {
            t += "0 layer\n";
            continue;
        }
        t += "1 layer\n";
        for (int r = 0; r < kMapSide; ++r) {
            std::string row;
            for (int c = 0; c < kMapSide; ++c) row += static_cast<char>(32 + ((c + r) % every == 0 ? 9 | 32 : 0));
            t += row + "\n";
        }
    }
    t += "0\n";
    return t;
}

struct Scene {
    Scene() {
        struct Sheet {
            const char* name;
            int w, h;
        };
        const Sheet full[] = {{"Brown", 1200, 1240}, {"Terrain", 1200, 1750}, {"GreenTrees", 1200, 1500},
                              {"Sides", 1260, 2000},  {"Roads", 984, 946},     {"Rivers", 240, 360},
                              {"Streams", 240, 360},  {"Blocked", 324, 576},   {"Water", 1200, 172},
                              {"Edges", 700, 180},    {"GrassEdges", 700, 180}, {"Fords", 192, 288}};
        const char* suffixes[] = {"3d", "4d", "5d"};
        for (const Sheet& s : full)
            for (int k = 0; k < 3; ++k)
                dir.Write(std::string(s.name) + suffixes[k] + ".bmp", mapview_testing::FlatSheet(s.w >> k, s.h >> k, 0x336699));
        dir.Write("UInf.bmp", mapview_testing::FlatSheet(6 * 80, 80, 0x883322));
        dir.Write("burning0.bmp", mapview_testing::FlatSheet(32 * 40, 60, 0xEE8800));
        dir.Write("burning1.bmp", mapview_testing::FlatSheet(32 * 60, 90, 0xEEAA00));
        dir.Write("t.map", MapText());
        dir.Write("t.org", "1\n10\n9 40\nC 100101 5 6 Company\n    End\n");
        scenario.SetMapFileName("t.map");
        scenario.SetOrgFileName("t.org");
        scenario.Load();
        type.reference = 1001;
        type.iconToken = "Inf";
        type.groupIndex = 1;
        for (int c = 0; c < kMapSide; ++c)
            for (int r = 0; r < kMapSide; ++r)
                if ((c * kMapSide + r) % 10 == 0) scenario.AddUnitToHex(UnitRecord(&type, nullptr), c, r);
        view = std::make_unique<CMapView>(&scenario, kClientW, kClientH);
        view->SetAutoScroll(true);
        view->Create(nullptr, QRect(0, 0, kClientW, kClientH));
        view->KillTimer(0);
        view->KillTimer(1);
        view->KillTimer(kFireTimer);
        view->SetDrawObserver(&counter);
    }
    ~Scene() { view->SetDrawObserver(nullptr); }
    platform::testing::ScopedTempDir dir{true};
    CScenario scenario;
    CPlatoonType type;
    std::unique_ptr<CMapView> view;
    Counter counter;
};


// The timed calls, apart so that a profiler can take them alone.
[[gnu::noinline]] void RepaintOnce(CMapView& view) { view.FullRepaint(); }
[[gnu::noinline]] void FireTickOnce(CMapView& view) { view.OnTimer(kFireTimer); }

template <class F>
void Measure(benchmark::State& state, Scene& scene, F&& f, int perCall = 1) {
    scene.counter.blits = 0;
    MeasureAgainstFrameCopy(state, f, perCall);
    state.counters["blits"] = double(scene.counter.blits) / double(state.iterations() * perCall);
    state.counters["refused"] = scene.view->RefusedBlits();
}

void BM_FullRepaint3D(benchmark::State& state) {
    Scene scene;
    scene.view->SetViewMode(static_cast<int>(state.range(0)));
    scene.view->ScrollTo(30, 30);
    Measure(state, scene, [&] { RepaintOnce(*scene.view); });
}
BENCHMARK(BM_FullRepaint3D)->ArgName("mode")->Arg(0)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// One tick of the fire timer with 25 fires in view: 49 wreck hexes, every
// second one burning.
void BM_FireTick(benchmark::State& state) {
    Scene scene;
    for (int k = 0; k < 49; ++k) scene.scenario.GetHexMarks(12 + k % 7, 12 + k / 7)->wrecks = 1 + k % 9;
    scene.view->SetViewMode(static_cast<int>(state.range(0)));
    scene.view->ScrollTo(10, 10);
    scene.view->RebuildFireAnimations();
    state.counters["fires"] = double(scene.view->Fires().size());
    Measure(state, scene, [&] { FireTickOnce(*scene.view); });
}
BENCHMARK(BM_FireTick)->ArgName("mode")->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// A hit test on a figure, in batches (one alone is far below the clock's
// grain), against the frame copy and against a repaint of the same view
// (x_repaint).
void BM_HitTest(benchmark::State& state) {
    Scene scene;
    scene.view->SetViewMode(kView3DNormal);
    std::vector<double> repaints;
    for (int k = 0; k < 15; ++k) {
        const auto start = std::chrono::steady_clock::now();
        RepaintOnce(*scene.view);
        repaints.push_back(mapview_bench::SecondsSince(start));
    }
    // A client point on the figure of the unit at (3, 10).
    platform::gdi::Point places[kPlaceSlots];
    scene.view->GetPlacePoints(places, 3, 10);
    HexPos hex;
    int stack = -1;
    platform::gdi::Point at{};
    for (const platform::gdi::Point& p : places) {
        at = {p.x - scene.view->GetScrollOffsetX(), p.y - scene.view->GetScrollOffsetY()};
        scene.view->HitTest(at.x, at.y, hex, stack);
        if (stack >= 0) break;
    }
    if (stack < 0) state.SkipWithError("no figure under the place points");
    constexpr int kBatch = 1000;
    const double each = MeasureAgainstFrameCopy(
        state,
        [&] {
            for (int k = 0; k < kBatch; ++k) {
                scene.view->HitTest(at.x, at.y, hex, stack);
                benchmark::DoNotOptimize(stack);
            }
        },
        kBatch);
    state.counters["x_repaint"] = each / mapview_bench::Median(repaints);
    state.counters["hit"] = stack;
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

BENCHMARK(mapview_bench::BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return mapview_bench::RunBenchmarks(argc, argv); }
