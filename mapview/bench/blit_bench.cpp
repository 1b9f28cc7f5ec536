// Keyed blits of 200 x 125 pieces into a 1920 x 1080 back surface, and a copy
// of the whole back surface, beside a plain memory copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/ddraw/ddraw.h"

namespace dd = platform::ddraw;

namespace {

constexpr int kBackW = 1920, kBackH = 1080, kPieceW = 200, kPieceH = 125;

std::unique_ptr<dd::Surface> MakeSurface(dd::DirectDraw& ddraw, int w, int h) {
    std::unique_ptr<dd::Surface> s;
    ddraw.CreateSurface({dd::kDescCaps | dd::kDescWidth | dd::kDescHeight,
                         dd::kCapsOffscreenPlain | dd::kCapsSystemMemory, w, h},
                        &s);
    return s;
}

struct Scene {
    Scene() {
        dd::DirectDraw::Create(&ddraw);
        back = MakeSurface(*ddraw, kBackW, kBackH);
        other = MakeSurface(*ddraw, kBackW, kBackH);
        piece = MakeSurface(*ddraw, kPieceW, kPieceH);
        // A piece whose outer third is the key colour, as art sheets are.
        dd::LockedRect lr;
        piece->Lock(&lr, 0);
        for (int y = 0; y < kPieceH; ++y)
            for (int x = 0; x < kPieceW; ++x) {
                const bool inside = x > kPieceW / 6 && x < kPieceW * 5 / 6 && y > kPieceH / 6 && y < kPieceH * 5 / 6;
                lr.bits[y * (lr.pitch / 4) + x] = inside ? 0xFF000000u | static_cast<uint32_t>(x * 7 + y) : 0xFFFF00FFu;
            }
        piece->Unlock();
        const dd::ColorKey key{0xFF00FF, 0xFF00FF};
        piece->SetColorKey(dd::kColorKeySrcBlt, &key);
    }
    std::unique_ptr<dd::DirectDraw> ddraw;
    std::unique_ptr<dd::Surface> back, other, piece;
};

void BM_KeyedPieceBlit(benchmark::State& state) {
    Scene scene;
    int i = 0;
    for (auto _ : state) {
        const int x = (i * 37) % (kBackW - kPieceW), y = (i * 53) % (kBackH - kPieceH);
        const platform::gdi::Rect dest{x, y, x + kPieceW, y + kPieceH};
        benchmark::DoNotOptimize(scene.back->Blt(&dest, scene.piece.get(), nullptr, dd::kBltWait | dd::kBltKeySrc));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());  // pieces
    state.SetBytesProcessed(state.iterations() * int64_t(kPieceW) * kPieceH * 4);
}
BENCHMARK(BM_KeyedPieceBlit);

void BM_FullBackSurfaceBlit(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.other->Blt(nullptr, scene.back.get(), nullptr, dd::kBltWait));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(kBackW) * kBackH * 4);
}
BENCHMARK(BM_FullBackSurfaceBlit);

void BM_PlainMemcpyOfTheBackSurface(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(kBackW) * kBackH, 0xFF123456u), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(kBackW) * kBackH * 4);
}
BENCHMARK(BM_PlainMemcpyOfTheBackSurface);

void BM_PlainMemcpyOfAPiece(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(kPieceW) * kPieceH, 0xFF123456u), to(size_t(kBackW) * kBackH);
    int i = 0;
    for (auto _ : state) {
        const int x = (i * 37) % (kBackW - kPieceW), y = (i * 53) % (kBackH - kPieceH);
        for (int r = 0; r < kPieceH; ++r)
            std::memcpy(&to[size_t(y + r) * kBackW + x], &from[size_t(r) * kPieceW], kPieceW * 4);
        benchmark::ClobberMemory();
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(kPieceW) * kPieceH * 4);
}
BENCHMARK(BM_PlainMemcpyOfAPiece);

}  // namespace

BENCHMARK_MAIN();
