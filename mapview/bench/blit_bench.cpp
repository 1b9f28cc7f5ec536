// The drawing layer's inner loops beside the physical baseline of the same
// bytes, measured in the same iterations: keyed 200 x 125 pieces and a whole
// 1920 x 1080 back surface against memcpy, a one-column scroll inside the back
// surface against a memmove of the frame, stretches per pixel, masked GDI
// pieces, text runs and the corner colour key of a large art sheet.
// Each benchmark reports "ratio": its time over the baseline's.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mapview/direct_draw_window.h"
#include "mapview/masked_bitmap.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/device_context.h"

namespace dd = platform::ddraw;
namespace gdi = platform::gdi;

namespace {

constexpr int kBackW = 1920, kBackH = 1080, kPieceW = 200, kPieceH = 125;
constexpr int kColumnPitch = 26;  // one hex column of the 2D normal view

using Clock = std::chrono::steady_clock;

// Runs op and then baseline in every iteration, timing each, and reports the
// ratio of their totals (both see the same machine load and caches).
template <typename Op, typename Baseline>
void Compare(benchmark::State& state, Op&& op, Baseline&& baseline) {
    Clock::duration opTime{}, baseTime{};
    int64_t i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        op(i);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        baseline(i);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        opTime += t1 - t0;
        baseTime += t2 - t1;
        ++i;
    }
    const double op_us = std::chrono::duration<double, std::micro>(opTime).count() / double(std::max<int64_t>(1, i));
    const double base_us =
        std::chrono::duration<double, std::micro>(baseTime).count() / double(std::max<int64_t>(1, i));
    state.counters["op_us"] = op_us;
    state.counters["baseline_us"] = base_us;
    state.counters["ratio"] = base_us > 0 ? op_us / base_us : 0;
}

std::unique_ptr<dd::Surface> MakeSurface(dd::DirectDraw& ddraw, int w, int h) {
    std::unique_ptr<dd::Surface> s;
    ddraw.CreateSurface({dd::kDescCaps | dd::kDescWidth | dd::kDescHeight,
                         dd::kCapsOffscreenPlain | dd::kCapsSystemMemory, w, h},
                        &s);
    return s;
}

uint32_t* RowOf(const dd::LockedRect& lr, int y) { return lr.bits + size_t(y) * size_t(lr.pitch / 4); }

// A piece whose outer border is the key colour and whose inside has a few key
// holes per row, as unit and terrain art does.
void PaintPiece(dd::Surface& piece) {
    dd::LockedRect lr;
    piece.Lock(&lr, 0);
    for (int y = 0; y < piece.Height(); ++y)
        for (int x = 0; x < piece.Width(); ++x) {
            const bool inside = x > kPieceW / 6 && x < kPieceW * 5 / 6 && y > kPieceH / 6 && y < kPieceH * 5 / 6;
            const bool hole = (x + 3 * y) % 50 < 4;
            RowOf(lr, y)[x] = inside && !hole ? 0xFF000000u | static_cast<uint32_t>(x * 7 + y) : 0xFFFF00FFu;
        }
    piece.Unlock();
}

struct Scene {
    Scene() {
        dd::DirectDraw::Create(&ddraw);
        back = MakeSurface(*ddraw, kBackW, kBackH);
        other = MakeSurface(*ddraw, kBackW, kBackH);
        piece = MakeSurface(*ddraw, kPieceW, kPieceH);
        PaintPiece(*piece);
        const dd::ColorKey key{0xFF00FF, 0xFF00FF};
        piece->SetColorKey(dd::kColorKeySrcBlt, &key);
        frameA.assign(size_t(kBackW) * kBackH, 0xFF123456u);
        frameB.assign(frameA.size(), 0xFF654321u);
        pieceBytes.assign(size_t(kPieceW) * kPieceH, 0xFF123456u);
    }
    gdi::Rect PieceRect(int64_t i) const {
        const int x = int(i * 37) % (kBackW - kPieceW), y = int(i * 53) % (kBackH - kPieceH);
        return {x, y, x + kPieceW, y + kPieceH};
    }
    void CopyPieceBytes(int64_t i) {
        const gdi::Rect r = PieceRect(i);
        for (int row = 0; row < kPieceH; ++row)
            std::memcpy(&frameB[size_t(r.top + row) * kBackW + r.left], &pieceBytes[size_t(row) * kPieceW], kPieceW * 4);
    }
    std::unique_ptr<dd::DirectDraw> ddraw;
    std::unique_ptr<dd::Surface> back, other, piece;
    std::vector<uint32_t> frameA, frameB, pieceBytes;
};

void BM_KeyedPieceBlit(benchmark::State& state) {
    Scene scene;
    Compare(
        state,
        [&](int64_t i) {
            const gdi::Rect dest = scene.PieceRect(i);
            benchmark::DoNotOptimize(scene.back->Blt(&dest, scene.piece.get(), nullptr, dd::kBltWait | dd::kBltKeySrc));
        },
        [&](int64_t i) { scene.CopyPieceBytes(i); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyedPieceBlit);

void BM_FullBackSurfaceCopy(benchmark::State& state) {
    Scene scene;
    Compare(
        state, [&](int64_t) { benchmark::DoNotOptimize(scene.other->Blt(nullptr, scene.back.get(), nullptr, dd::kBltWait)); },
        [&](int64_t) { std::memcpy(scene.frameB.data(), scene.frameA.data(), scene.frameA.size() * 4); });
}
BENCHMARK(BM_FullBackSurfaceCopy);

// The image moved right and back by one column inside the back surface, as
// the scroll window does it.
void BM_OneColumnScroll(benchmark::State& state) {
    Scene scene;
    Compare(
        state,
        [&](int64_t i) {
            const bool right = i % 2 == 0;
            const gdi::Rect src = right ? gdi::Rect{0, 0, kBackW - kColumnPitch, kBackH}
                                        : gdi::Rect{kColumnPitch, 0, kBackW, kBackH};
            const gdi::Rect dst = src.Offset(right ? kColumnPitch : -kColumnPitch, 0);
            benchmark::DoNotOptimize(scene.back->Blt(&dst, scene.back.get(), &src, dd::kBltWait));
        },
        [&](int64_t i) {
            const size_t n = scene.frameA.size() - kColumnPitch;
            if (i % 2 == 0)
                std::memmove(scene.frameA.data() + kColumnPitch, scene.frameA.data(), n * 4);
            else
                std::memmove(scene.frameA.data(), scene.frameA.data() + kColumnPitch, n * 4);
        });
}
BENCHMARK(BM_OneColumnScroll);

// A one-row scroll (30 pixels) the same way.
void BM_OneRowScroll(benchmark::State& state) {
    Scene scene;
    constexpr int kRowPitch = 30;
    Compare(
        state,
        [&](int64_t i) {
            const bool down = i % 2 == 0;
            const gdi::Rect src = down ? gdi::Rect{0, 0, kBackW, kBackH - kRowPitch}
                                       : gdi::Rect{0, kRowPitch, kBackW, kBackH};
            const gdi::Rect dst = src.Offset(0, down ? kRowPitch : -kRowPitch);
            benchmark::DoNotOptimize(scene.back->Blt(&dst, scene.back.get(), &src, dd::kBltWait));
        },
        [&](int64_t i) {
            const size_t shift = size_t(kRowPitch) * kBackW, n = scene.frameA.size() - shift;
            if (i % 2 == 0)
                std::memmove(scene.frameA.data() + shift, scene.frameA.data(), n * 4);
            else
                std::memmove(scene.frameA.data(), scene.frameA.data() + shift, n * 4);
        });
}
BENCHMARK(BM_OneRowScroll);

// A nearest-sampled half-size copy of a 1200 x 1625 sheet (the loaders' 1/2
// copies), against a memcpy of the destination's bytes.
void BM_SurfaceHalfCopy(benchmark::State& state) {
    Scene scene;
    auto sheet = MakeSurface(*scene.ddraw, 1200, 1625);
    auto half = MakeSurface(*scene.ddraw, 600, 812);
    std::vector<uint32_t> a(600 * 812), b(a.size());
    Compare(
        state, [&](int64_t) { benchmark::DoNotOptimize(half->Blt(nullptr, sheet.get(), nullptr, dd::kBltWait)); },
        [&](int64_t) { std::memcpy(b.data(), a.data(), a.size() * 4); });
    state.counters["ns_per_pixel"] = state.counters["op_us"] * 1000.0 / (600.0 * 812.0);
}
BENCHMARK(BM_SurfaceHalfCopy);

// GDI stretches of a 1200 x 1625 sheet to half size in each mode, per
// destination pixel.
void BM_GdiStretchHalf(benchmark::State& state) {
    const auto mode = static_cast<gdi::StretchMode>(state.range(0));
    gdi::Bitmap sheet(1200, 1625, gdi::BitmapFormat::Color), half(600, 812, gdi::BitmapFormat::Color);
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x) sheet.Row(y)[x] = 0xFF000000u | uint32_t(x * 131 + y * 7);
    auto from = gdi::DeviceContext::CreateMemory(), to = gdi::DeviceContext::CreateMemory();
    from->SelectBitmap(&sheet);
    to->SelectBitmap(&half);
    to->SetStretchBltMode(mode);
    std::vector<uint32_t> a(600 * 812), b(a.size());
    Compare(
        state, [&](int64_t) { to->StretchBlt(0, 0, 600, 812, from.get(), 0, 0, 1200, 1625, gdi::Rop::SrcCopy); },
        [&](int64_t) { std::memcpy(b.data(), a.data(), a.size() * 4); });
    state.counters["ns_per_pixel"] = state.counters["op_us"] * 1000.0 / (600.0 * 812.0);
    from->SelectBitmap(nullptr);
    to->SelectBitmap(nullptr);
}
BENCHMARK(BM_GdiStretchHalf)
    ->Arg(int(gdi::StretchMode::ColorOnColor))
    ->Arg(int(gdi::StretchMode::BlackOnWhite))
    ->Arg(int(gdi::StretchMode::Halftone));

// A 200 x 125 picture drawn through its mask (AND, then OR) with GDI.
void BM_MaskedGdiPiece(benchmark::State& state) {
    Scene scene;
    gdi::Bitmap target(kBackW, kBackH, gdi::BitmapFormat::Color);
    auto dc = gdi::DeviceContext::CreateMemory();
    dc->SelectBitmap(&target);
    // A 24-bit picture in memory, keyed on its magenta corner.
    std::vector<uint8_t> bits(size_t(kPieceW) * 3 * kPieceH);
    for (int y = 0; y < kPieceH; ++y)
        for (int x = 0; x < kPieceW; ++x) {
            const bool inside = x > kPieceW / 6 && x < kPieceW * 5 / 6 && y > kPieceH / 6 && y < kPieceH * 5 / 6;
            uint8_t* p = &bits[(size_t(y) * kPieceW + x) * 3];
            p[0] = inside ? uint8_t(x) : 255;
            p[1] = inside ? uint8_t(y) : 0;
            p[2] = 255;
        }
    std::string file(54, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, kPieceW);
    put32(22, kPieceH);
    file[26] = 1;
    file[28] = 24;
    file.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    DibImage dib;
    dib.Read(file);
    CMaskedBitmap art(dib, nullptr);
    Compare(
        state,
        [&](int64_t i) { art.DrawMasked(dc.get(), scene.PieceRect(i), {0, 0}); },
        [&](int64_t i) { scene.CopyPieceBytes(i); });
    dc->SelectBitmap(nullptr);
}
BENCHMARK(BM_MaskedGdiPiece);

// A back-surface-sized bitmap in a memory context with a font selected and a
// transparent background: where the text benchmarks draw.
struct TextTarget {
    TextTarget(const char* face, int height, int weight) {
        dc->SelectBitmap(&bitmap);
        gdi::Font font;
        font.faceName = face;
        font.height = height;
        font.weight = weight;
        dc->SelectFont(font);
        dc->SetBkMode(gdi::BkMode::Transparent);
    }
    ~TextTarget() { dc->SelectBitmap(nullptr); }
    gdi::Bitmap bitmap{kBackW, kBackH, gdi::BitmapFormat::Color};
    std::unique_ptr<gdi::DeviceContext> dc = gdi::DeviceContext::CreateMemory();
};

// Short map labels through TextOut, against a memcpy of the text box's bytes.
void BM_TextOut(benchmark::State& state) {
    TextTarget target("Times New Roman", -12, 400);
    gdi::DeviceContext* dc = target.dc.get();
    const std::vector<std::string> labels = {"12,34", "Hill 112", "13,34", "River Orne", "14,35", "Bois de Baugy"};
    const gdi::Size box = dc->GetTextExtent("Bois de Baugy");
    std::vector<uint32_t> a(size_t(box.cx) * box.cy + 1), b(a.size());
    Compare(
        state,
        [&](int64_t i) {
            dc->TextOut(int(i * 37) % 1800, int(i * 53) % 1000, labels[size_t(i) % labels.size()]);
        },
        [&](int64_t) { std::memcpy(b.data(), a.data(), a.size() * 4); });
}
BENCHMARK(BM_TextOut);

// Coordinate labels as a repaint draws them: "column,row" of a 100 x 100 map,
// each a black shadow then white, spread over a 1920 x 1080 frame; the font
// of 2D Zoom-Out (10) and of 2D Normal (14); two TextOut calls or one
// TextOutShadowed. Baseline: a memcpy of the label's box, twice.
void BM_TextOutCoordinates(benchmark::State& state) {
    TextTarget target("Times Roman", static_cast<int>(state.range(0)), 700);
    gdi::DeviceContext* dc = target.dc.get();
    dc->SetTextAlign(gdi::kAlignCenter | gdi::kAlignBaseline);
    dc->SetTextColor(gdi::kWhite);
    std::vector<std::string> labels;
    for (int c = 0; c < 100; ++c)
        for (int r = 0; r < 100; ++r) labels.push_back(std::to_string(c) + "," + std::to_string(r));
    const gdi::Size box = dc->GetTextExtent("99,99");
    std::vector<uint32_t> a(size_t(box.cx) * box.cy + 1), b(a.size());
    Compare(
        state,
        [&](int64_t i) {
            const int c = int(i / 100 % 100), r = int(i % 100);
            const int x = 20 + c * 26 % 1880, y = 20 + (r * 30 + c % 2 * 15) % 1040;
            const std::string& text = labels[size_t(i % 10000)];
            if (state.range(1)) {
                dc->TextOutShadowed(x, y, text, gdi::kBlack, 1, 1);
                return;
            }
            dc->SetTextColor(gdi::kBlack);
            dc->TextOut(x + 1, y + 1, text);
            dc->SetTextColor(gdi::kWhite);
            dc->TextOut(x, y, text);
        },
        [&](int64_t) {
            std::memcpy(b.data(), a.data(), a.size() * 4);
            std::memcpy(a.data(), b.data(), a.size() * 4);
        });
}
BENCHMARK(BM_TextOutCoordinates)->ArgsProduct({{10, 14}, {0, 1}})->ArgNames({"font", "shadowed"});

// The corner colour key of a freshly loaded 1200 x 1625 sheet (a lock, one
// read, an unlock).
void BM_ColorKeyFromCorner(benchmark::State& state) {
    Scene scene;
    BitmapSurface sheet;
    sheet.Create(scene.ddraw.get(), 1200, 1625);
    std::vector<uint32_t> a(8), b(8);
    Compare(
        state, [&](int64_t) { benchmark::DoNotOptimize(sheet.SetColorKeyFromCorner()); },
        [&](int64_t) { std::memcpy(b.data(), a.data(), a.size() * 4); });
}
BENCHMARK(BM_ColorKeyFromCorner);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
