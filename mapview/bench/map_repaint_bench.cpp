// Full repaints of a 1920 x 1080 client area on a 100 x 100 map in 2D Normal
// and 2D Zoom-Out, with and without coordinates and labels, beside a memcpy
// of the same frame measured in the same run. Counters: art blits and text
// runs per repaint, and the repaint's time over the frame copy's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstring>
#include <vector>

#include "gamedata/hex_map.h"
#include "mapview/terrain_view.h"
#include "mapview/testing/flat_sheet.h"
#include "platform/core/text_reader.h"
#include "platform/testing/scoped_temp_dir.h"

namespace {

constexpr int kClientW = 1920, kClientH = 1080, kMapSide = 100;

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

struct Scene {
    Scene() {
        struct Sheet {
            const char* name;
            int w, h;
        };
        const Sheet sheets[] = {{"Brown2d.bmp", 228, 448},  {"Brown1d.bmp", 114, 224},  {"Terrain2d.bmp", 696, 990},
                                {"Terrain1d.bmp", 348, 495}, {"Sides2d.bmp", 294, 540},  {"Sides1d.bmp", 147, 270},
                                {"Roads2d.bmp", 216, 330},  {"Roads1d.bmp", 108, 165},  {"Rail2d.bmp", 216, 330},
                                {"Rail1d.bmp", 108, 165},   {"Edges2d.bmp", 211, 60},   {"Edges1d.bmp", 105, 30},
                                {"Icons2d.bmp", 384, 960},  {"Icons1d.bmp", 384, 960}};
        for (const Sheet& s : sheets) dir.Write(s.name, mapview_testing::FlatSheet(s.w, s.h, 0x336699));
        platform::TextReader in(MapText());
        map.Read(in);
        view = std::make_unique<CTerrainView>(&map, kClientW, kClientH);
        view->SetAutoScroll(true);
        view->Create(nullptr, QRect(0, 0, kClientW, kClientH));
        view->KillTimer(0);
        view->KillTimer(1);
        view->SetDrawObserver(&counter);
    }
    ~Scene() { view->SetDrawObserver(nullptr); }
    platform::testing::ScopedTempDir dir{true};
    CHexMap map;
    std::unique_ptr<CTerrainView> view;
    Counter counter;
};

double FrameMemcpySeconds() {
    std::vector<uint32_t> from(size_t(kClientW) * kClientH, 0xFF123456u), to(from.size());
    const int n = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < n; ++k) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
}

// Arguments: view mode, coordinates on, labels shown.
void BM_FullRepaint2D(benchmark::State& state) {
    Scene scene;
    CTerrainView& view = *scene.view;
    view.SetViewMode(static_cast<int>(state.range(0)), 40, 40);
    if (state.range(1)) view.ToggleMapCoordinates();
    if (state.range(2)) view.ShowLocationLabels(true);
    const double memcpySeconds = FrameMemcpySeconds();
    scene.counter.blits = scene.counter.texts = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) view.FullRepaint();
    const double perRepaint =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    state.counters["blits"] = double(scene.counter.blits) / double(state.iterations());
    state.counters["texts"] = double(scene.counter.texts) / double(state.iterations());
    state.counters["x_memcpy"] = perRepaint / memcpySeconds;
    state.counters["refused"] = view.RefusedBlits();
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

void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(kClientW) * kClientH, 0xFF123456u), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kClientW) * kClientH * 4);
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
