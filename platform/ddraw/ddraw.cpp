#include "platform/ddraw/ddraw.h"

#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <span>
#include <utility>

#include "platform/gdi/masked_stores.h"

namespace platform::ddraw {

const char* ResultName(Result r) {
    switch (r) {
    case Result::Ok: return "ok";
    case Result::Generic: return "generic failure";
    case Result::InvalidParams: return "invalid parameters";
    case Result::InvalidRect: return "invalid rectangle";
    case Result::OutOfMemory: return "out of memory";
    case Result::SurfaceBusy: return "surface busy";
    case Result::WasStillDrawing: return "still drawing";
    case Result::NoColorKey: return "no colour key";
    case Result::DcAlreadyCreated: return "device context already out";
    case Result::NotLocked: return "not locked";
    case Result::Unsupported: return "unsupported";
    }
    return "unknown";
}

// ---- clipper -----------------------------------------------------------------

Result Clipper::SetWindow(WindowTarget* window) {
    window_ = window;
    return Result::Ok;
}

Result Clipper::SetClipList(const std::vector<Rect>& rects) {
    list_.clear();
    for (const Rect& r : rects)
        if (!r.IsEmpty()) list_.push_back(r);
    hasList_ = true;
    return Result::Ok;
}

Result Clipper::ClearClipList() {
    list_.clear();
    hasList_ = false;
    return Result::Ok;
}

// ---- surface -----------------------------------------------------------------

Surface::~Surface() = default;

namespace {

// Source index of each destination index [from, to) of a nearest-sampled
// d-long span over an s-long one, by a running remainder.
void NearestTable(std::vector<int>& out, int from, int to, int s, int d) {
    out.resize(static_cast<size_t>(std::max(0, to - from)));
    const int64_t whole = s / d, part = s % d;
    int64_t q = int64_t(from) * s / d, r = int64_t(from) * s % d;
    for (int& v : out) {
        v = static_cast<int>(q);
        q += whole;
        r += part;
        if (r >= d) {
            r -= d;
            ++q;
        }
    }
}

}  // namespace

void Surface::BuildKeyRuns() {
    rowRuns_.assign(static_cast<size_t>(Height()) + 1, 0);
    runs_.clear();
    const int w = Width();
    for (int y = 0; y < Height(); ++y) {
        const uint32_t* row = pixels_.Row(y);
        int x = 0;
        while (x < w) {
            while (x < w && (row[x] & gdi::kPixelMask) == key_) ++x;
            if (x == w) break;
            const int begin = x;
            while (x < w && (row[x] & gdi::kPixelMask) != key_) ++x;
            runs_.emplace_back(begin, x);
        }
        rowRuns_[static_cast<size_t>(y) + 1] = static_cast<int>(runs_.size());
    }
    // Per row and per band of kRunBand columns, the first run that ends past
    // the band's start: a piece's row finds its runs without a search.
    runBands_ = (w + kRunBand - 1) / kRunBand;
    bandFirstRun_.assign(static_cast<size_t>(Height()) * static_cast<size_t>(runBands_), 0);
    for (int y = 0; y < Height(); ++y) {
        int k = rowRuns_[static_cast<size_t>(y)];
        const int last = rowRuns_[static_cast<size_t>(y) + 1];
        for (int band = 0; band < runBands_; ++band) {
            while (k < last && runs_[static_cast<size_t>(k)].second <= band * kRunBand) ++k;
            bandFirstRun_[static_cast<size_t>(y) * static_cast<size_t>(runBands_) + static_cast<size_t>(band)] = k;
        }
    }
    runsValid_ = true;
}

namespace {

// Short runs are the common case of keyed art: copied in fixed-size steps
// that the compiler keeps inline; long ones go to memcpy.
inline void CopyPixels(uint32_t* d, const uint32_t* s, int n) {
    if (n >= 32) {
        std::memcpy(d, s, sizeof(uint32_t) * static_cast<size_t>(n));
        return;
    }
    for (; n >= 4; n -= 4, d += 4, s += 4) std::memcpy(d, s, 16);
    if (n & 2) {
        std::memcpy(d, s, 8);
        d += 2;
        s += 2;
    }
    if (n & 1) *d = *s;
}

#if defined(__x86_64__)
// Pixels of s that are not the key replace those of d. With masked stores a
// row is chosen against the key sixteen pixels at a time and no pixel of d is
// read.
__attribute__((target("avx512f"))) void SelectKeyedRows(uint32_t* d, size_t dStride, const uint32_t* s,
                                                         size_t sStride, int n, int rows, uint32_t key) {
    const __m512i mask = _mm512_set1_epi32(static_cast<int>(gdi::kPixelMask));
    const __m512i k = _mm512_set1_epi32(static_cast<int>(key));
    const int whole = n & ~15;
    const __mmask16 tail = static_cast<__mmask16>((1u << (n & 15)) - 1u);
    for (int y = 0; y < rows; ++y, d += dStride, s += sStride) {
        // Whole opaque steps take a plain store and wholly keyed ones none:
        // a masked store costs several plain ones.
        for (int i = 0; i < whole; i += 16) {
            const __m512i a = _mm512_loadu_si512(s + i);
            const __mmask16 opaque = _mm512_cmpneq_epi32_mask(_mm512_and_si512(a, mask), k);
            if (opaque == 0xFFFF)
                _mm512_storeu_si512(d + i, a);
            else if (opaque)
                _mm512_mask_storeu_epi32(d + i, opaque, a);
        }
        if (tail) {
            const __m512i a = _mm512_maskz_loadu_epi32(tail, s + whole);
            const __mmask16 opaque = _mm512_mask_cmpneq_epi32_mask(tail, _mm512_and_si512(a, mask), k);
            if (opaque) _mm512_mask_storeu_epi32(d + whole, opaque, a);
        }
    }
}

// The same for narrow pieces (a zoomed-out map's): eight pixels a step, and
// every step takes its masked store. Their rows change from opaque to edged
// from one to the next, and a mispredicted branch on the mask costs more
// than the store it would save.
__attribute__((target("avx512f,avx512vl"))) void SelectKeyedNarrowRows(uint32_t* d, size_t dStride,
                                                                       const uint32_t* s, size_t sStride, int n,
                                                                       int rows, uint32_t key) {
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(gdi::kPixelMask));
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const int whole = n & ~7;
    const __mmask8 tail = static_cast<__mmask8>((1u << (n & 7)) - 1u);
    for (int y = 0; y < rows; ++y, d += dStride, s += sStride) {
        for (int i = 0; i < whole; i += 8) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            _mm256_mask_storeu_epi32(d + i, _mm256_cmpneq_epi32_mask(_mm256_and_si256(a, mask), k), a);
        }
        if (tail) {
            const __m256i a = _mm256_maskz_loadu_epi32(tail, s + whole);
            _mm256_mask_storeu_epi32(d + whole, _mm256_mask_cmpneq_epi32_mask(tail, _mm256_and_si256(a, mask), k), a);
        }
    }
}

// Without masked stores: eight pixels of s and of d read, blended and stored
// back. A row's last step is taken from its end, overlapping the one before;
// it is read before the row's first store and stored last, so that it blends
// the old pixels of d, as every step does. Wide rows skip wholly keyed steps
// and store wholly opaque ones as they are; narrow ones change from one to
// the other too often for the branch to pay.
template <bool kWide>
__attribute__((target("avx2"))) void BlendKeyedRows(uint32_t* d, size_t dStride, const uint32_t* s,
                                                     size_t sStride, int n, int rows, uint32_t key) {
    if (n < 8) {
        const __m128i mask = _mm_set1_epi32(static_cast<int>(gdi::kPixelMask));
        const __m128i k = _mm_set1_epi32(static_cast<int>(key));
        for (int y = 0; y < rows; ++y, d += dStride, s += sStride) {
            if (n < 4) {
                for (int i = 0; i < n; ++i)
                    if ((s[i] & gdi::kPixelMask) != key) d[i] = s[i];
                continue;
            }
            const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 4));
            const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
            const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + n - 4));
            const __m128i first = _mm_blendv_epi8(a0, b0, _mm_cmpeq_epi32(_mm_and_si128(a0, mask), k));
            const __m128i last = _mm_blendv_epi8(a1, b1, _mm_cmpeq_epi32(_mm_and_si128(a1, mask), k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), first);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), last);
        }
        return;
    }
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(gdi::kPixelMask));
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const int end = n - 8;
    for (int y = 0; y < rows; ++y, d += dStride, s += sStride) {
        const __m256i ta = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + end));
        const __m256i tb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + end));
        const __m256i tail = _mm256_blendv_epi8(ta, tb, _mm256_cmpeq_epi32(_mm256_and_si256(ta, mask), k));
        for (int i = 0; i < end; i += 8) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            const __m256i keyed = _mm256_cmpeq_epi32(_mm256_and_si256(a, mask), k);
            if constexpr (kWide) {
                const int bits = _mm256_movemask_epi8(keyed);
                if (bits == -1) continue;
                if (bits == 0) {
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), a);
                    continue;
                }
            }
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(a, b, keyed));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + end), tail);
    }
}
#else
void SelectKeyedRows(uint32_t*, size_t, const uint32_t*, size_t, int, int, uint32_t) {}
void SelectKeyedNarrowRows(uint32_t*, size_t, const uint32_t*, size_t, int, int, uint32_t) {}
template <bool kWide>
void BlendKeyedRows(uint32_t*, size_t, const uint32_t*, size_t, int, int, uint32_t) {}
#endif

// Below this width a piece's rows take the narrow way.
constexpr int kNarrowPiece = 32;

}  // namespace

Result Surface::Blt(const Rect* destRect, Surface* source, const Rect* sourceRect, uint32_t flags, Color fill) {
    if (primary_) return BltToWindow(destRect, source, sourceRect);
    if (!HasPixels()) return Result::Generic;
    const Rect bounds = Bounds();
    const Rect dest = destRect ? *destRect : bounds;
    if (dest.IsEmpty()) return Result::InvalidRect;
    if (IsBusy()) return Result::SurfaceBusy;

    // Without a clip list, or with one rectangle (a repaint's), no allocation.
    std::vector<Rect> clipped;
    Rect single;
    std::span<const Rect> visible(&dest, 1);
    if (clipper_ && clipper_->HasClipList() && clipper_->ClipList().size() == 1) {
        single = clipper_->ClipList()[0].Intersect(dest).Intersect(bounds);
        visible = single.IsEmpty() ? std::span<const Rect>() : std::span<const Rect>(&single, 1);
    } else if (clipper_ && clipper_->HasClipList()) {
        for (const Rect& r : clipper_->ClipList()) {
            const Rect v = r.Intersect(dest).Intersect(bounds);
            if (!v.IsEmpty()) clipped.push_back(v);
        }
        visible = clipped;
    } else if (dest.Intersect(bounds) != dest) {
        return Result::InvalidRect;
    }

    if (flags & kBltColorFill) {
        Touch();
        const uint32_t value = 0xFF000000u | (fill & gdi::kPixelMask);
        for (const Rect& v : visible)
            for (int y = v.top; y < v.bottom; ++y) std::fill(pixels_.Row(y) + v.left, pixels_.Row(y) + v.right, value);
        return Result::Ok;
    }

    if (!source || source->primary_ || !source->HasPixels()) return Result::InvalidParams;
    if (source != this && source->IsBusy()) return Result::SurfaceBusy;
    const Rect src = sourceRect ? *sourceRect : source->Bounds();
    if (src.IsEmpty() || src.Intersect(source->Bounds()) != src) return Result::InvalidRect;
    const bool keyed = flags & kBltKeySrc;
    if (keyed && !source->hasKey_) return Result::NoColorKey;
    const uint32_t key = source->key_;
    if (visible.empty()) return Result::Ok;  // wholly clipped away
    Touch();

    const int dw = dest.Width(), dh = dest.Height(), sw = src.Width(), sh = src.Height();
    const bool scaled = dw != sw || dh != sh;
    const size_t rowBytes = sizeof(uint32_t);

    if (!scaled && !keyed && source == this && visible.size() == 1) {
        // A move inside the surface (scrolling): in place, rows visited so that
        // each is read before it is overwritten; one memmove when whole rows move.
        const Rect& v = visible[0];
        const int shiftX = src.left - dest.left, shiftY = src.top - dest.top;
        const int n = v.Width();
        const size_t pitch = pitch_;
        if (n == Width() && shiftX == 0 && pitch == rowBytes * static_cast<size_t>(n)) {
            std::memmove(pixels_.Row(v.top), pixels_.Row(v.top + shiftY), pitch * static_cast<size_t>(v.Height()));
            return Result::Ok;
        }
        // Rows in the direction each row is copied when the image moves
        // sideways only: one falling or one rising run of addresses.
        const bool upwards = shiftY < 0 || (shiftY == 0 && shiftX < 0);
        // Row addresses from one base: no image call per row.
        const ptrdiff_t stride = static_cast<ptrdiff_t>(pitch / sizeof(uint32_t));
        uint32_t* const first = pixels_.Row(0);
        for (int k = 0; k < v.Height(); ++k) {
            const int y = upwards ? v.bottom - 1 - k : v.top + k;
            uint32_t* const row = first + y * stride;
            std::memmove(row + v.left, row + shiftY * stride + v.left + shiftX, rowBytes * n);
        }
        return Result::Ok;
    }

    // Otherwise a blit inside one surface reads a copy of its source rectangle.
    std::unique_ptr<gdi::Bitmap> copy;  // made only then: a bare pointer costs a blit nothing
    const gdi::Bitmap* from = &source->pixels_;
    int ox = src.left, oy = src.top;
    if (source == this) {
        copy = std::make_unique<gdi::Bitmap>();
        copy->Create(src.Width(), src.Height(), gdi::BitmapFormat::Color);
        for (int y = 0; y < src.Height(); ++y)
            std::memcpy(copy->Row(y), pixels_.Row(src.top + y) + src.left, rowBytes * src.Width());
        from = copy.get();
        ox = oy = 0;
    }
    if (!scaled) {
        const CopyWay way = ChooseCopyWay(*source, keyed, from == &source->pixels_);
        const size_t fromPitch =
            from == &source->pixels_ ? source->pitch_ : static_cast<size_t>(from->Image().bytesPerLine());
        const RowSource rows{from->Row(0), fromPitch, from->Width()};
        uint32_t* const base = pixels_.Row(0);
        for (const Rect& v : visible)
            CopyRows(base, v, ox + (v.left - dest.left), oy + (v.top - dest.top), rows, *source, way, key);
        return Result::Ok;
    }

    std::vector<int> cols, rows;
    for (const Rect& v : visible) {
        NearestTable(cols, v.left - dest.left, v.right - dest.left, sw, dw);
        NearestTable(rows, v.top - dest.top, v.bottom - dest.top, sh, dh);
        const int n = v.Width();
        for (int k = 0; k < v.Height(); ++k) {
            const uint32_t* in = from->Row(oy + rows[static_cast<size_t>(k)]) + ox;
            uint32_t* out = pixels_.Row(v.top + k) + v.left;
            if (!keyed) {
                for (int i = 0; i < n; ++i) out[i] = in[cols[static_cast<size_t>(i)]];
            } else {
                for (int i = 0; i < n; ++i) {
                    const uint32_t p = in[cols[static_cast<size_t>(i)]];
                    if ((p & gdi::kPixelMask) != key) out[i] = p;
                }
            }
        }
    }
    return Result::Ok;
}

Surface::CopyWay Surface::ChooseCopyWay(Surface& source, bool keyed, bool fromSourcePixels) {
    if (!keyed) return CopyWay::Plain;
    // Vector stores need no runs: a surface drawn into and blitted in turn
    // (a figure's, a fire's) is then never scanned for them.
    if (gdi::CurrentStoreWay() == gdi::StoreWay::Masked) return CopyWay::Masked;
    if (gdi::CurrentStoreWay() == gdi::StoreWay::Blended) return CopyWay::Blended;
    if (!fromSourcePixels) return CopyWay::Keyed;
    if (!source.runsValid_) source.BuildKeyRuns();
    return CopyWay::Runs;
}

void Surface::CopyRows(uint32_t* base, const Rect& v, int sx, int sy, const RowSource& from, const Surface& source,
                       CopyWay way, uint32_t key) {
    const int n = v.Width();
    const size_t rowBytes = sizeof(uint32_t);
    const size_t pitch = pitch_;
    // Row addresses from one base each: no image calls.
    const size_t outStride = pitch / sizeof(uint32_t);
    const size_t inStride = from.pitch / sizeof(uint32_t);
    uint32_t* to = base + static_cast<size_t>(v.top) * outStride + v.left;
    const uint32_t* in = from.base + static_cast<size_t>(sy) * inStride;
    if (way == CopyWay::Plain && n == Width() && n == from.width && sx == 0 &&
        pitch == rowBytes * static_cast<size_t>(n) && from.pitch == pitch) {
        // Whole rows of two surfaces of one width: one block.
        std::memcpy(to, in, pitch * static_cast<size_t>(v.Height()));
        return;
    }
    switch (way) {
        case CopyWay::Masked:
            (n < kNarrowPiece ? SelectKeyedNarrowRows : SelectKeyedRows)(to, outStride, in + sx, inStride, n,
                                                                         v.Height(), key);
            return;
        case CopyWay::Blended:
            (n < kNarrowPiece ? BlendKeyedRows<false> : BlendKeyedRows<true>)(to, outStride, in + sx, inStride, n,
                                                                              v.Height(), key);
            return;
        case CopyWay::Runs: {
            // Opaque runs only. A sheet row holds the runs of every piece
            // beside this one: each row starts at the band of column sx.
            const std::pair<int, int>* runs = source.runs_.data();
            const int* rowEnd = source.rowRuns_.data() + sy + 1;
            const int bands = source.runBands_;
            const int* band = source.bandFirstRun_.data() + static_cast<size_t>(sy) * static_cast<size_t>(bands) +
                              static_cast<size_t>(sx / kRunBand);
            const int end = sx + n;
            for (int y = v.top; y < v.bottom; ++y, to += outStride, in += inStride, ++rowEnd, band += bands) {
                const std::pair<int, int>* last = runs + *rowEnd;
                const std::pair<int, int>* run = runs + *band;
                while (run != last && run->second <= sx) ++run;
                for (; run != last && run->first < end; ++run) {
                    const int a = std::max(run->first, sx), z = std::min(run->second, end);
                    CopyPixels(to + (a - sx), in + a, z - a);
                }
            }
            return;
        }
        case CopyWay::Plain:
            for (int y = v.top; y < v.bottom; ++y, to += outStride, in += inStride)
                std::memcpy(to, in + sx, rowBytes * n);
            return;
        case CopyWay::Keyed:
            for (int y = v.top; y < v.bottom; ++y, to += outStride, in += inStride) {
                const uint32_t* row = in + sx;
                for (int i = 0; i < n; ++i)
                    if ((row[i] & gdi::kPixelMask) != key) to[i] = row[i];
            }
            return;
    }
}

Result Surface::BltPieces(Surface* source, std::span<const Piece> pieces, Point offset, const Rect& cut,
                          uint32_t flags) {
    if (primary_) return Result::Unsupported;
    if (!HasPixels()) return Result::Generic;
    if (IsBusy()) return Result::SurfaceBusy;
    if (!source || source == this || source->primary_ || !source->HasPixels()) return Result::InvalidParams;
    if (source->IsBusy()) return Result::SurfaceBusy;
    const bool keyed = flags & kBltKeySrc;
    if (keyed && !source->hasKey_) return Result::NoColorKey;
    if (pieces.empty()) return Result::Ok;
    const CopyWay way = ChooseCopyWay(*source, keyed, true);
    Touch();
    const Rect bounds = Bounds(), sourceBounds = source->Bounds();
    const bool listed = clipper_ && clipper_->HasClipList();
    const std::vector<Rect>* list = listed ? &clipper_->ClipList() : nullptr;
    uint32_t* const base = pixels_.Row(0);
    // Read through the const row: the writable one would detach a shared image.
    const RowSource rows{std::as_const(source->pixels_).Row(0), source->pitch_, source->width_};
    const uint32_t key = source->key_;
    for (const Piece& piece : pieces) {
        const Rect dest = piece.dest.Offset(offset.x, offset.y);
        const Rect d = dest.Intersect(cut);
        if (d.IsEmpty()) continue;
        // The source cut by the same amount must lie in the source, and
        // without a clip list the destination in this surface.
        const Rect src = Rect::FromSize(piece.source.x + (d.left - dest.left), piece.source.y + (d.top - dest.top),
                                        d.Width(), d.Height());
        if (src.Intersect(sourceBounds) != src) continue;
        if (!list) {
            if (d.Intersect(bounds) != d) continue;
            CopyRows(base, d, src.left, src.top, rows, *source, way, key);
            continue;
        }
        for (const Rect& r : *list) {
            const Rect v = r.Intersect(d).Intersect(bounds);
            if (v.IsEmpty()) continue;
            CopyRows(base, v, src.left + (v.left - d.left), src.top + (v.top - d.top), rows, *source, way, key);
        }
    }
    return Result::Ok;
}

Result Surface::BltToWindow(const Rect* destRect, Surface* source, const Rect* sourceRect) {
    WindowTarget* window = clipper_ ? clipper_->Window() : nullptr;
    if (!source || source->primary_ || !source->HasPixels()) return Result::InvalidParams;
    if (source->IsBusy()) return Result::SurfaceBusy;
    const Rect src = sourceRect ? *sourceRect : source->Bounds();
    if (src.IsEmpty() || src.Intersect(source->Bounds()) != src) return Result::InvalidRect;
    // Without a window to show it in, the copy reaches no visible pixel.
    if (!window) return Result::Ok;
    const Point origin = window->ClientOriginOnScreen();
    const Rect dest = destRect ? *destRect : Rect::FromSize(origin.x, origin.y, src.Width(), src.Height());
    if (dest.Width() != src.Width() || dest.Height() != src.Height()) return Result::Unsupported;
    const Rect client = dest.Offset(-origin.x, -origin.y);
    const Rect visible = client.Intersect(window->ClientArea());
    if (visible.IsEmpty()) return Result::Ok;
    window->ShowOnWindow(*source, visible.Offset(src.left - client.left, src.top - client.top), visible);
    return Result::Ok;
}

Result Surface::Lock(LockedRect* out, uint32_t flags) { return Lock(nullptr, out, flags); }

Result Surface::Lock(const Rect* rect, LockedRect* out, uint32_t flags) {
    if (primary_ || !out) return primary_ ? Result::Unsupported : Result::InvalidParams;
    const Rect area = rect ? *rect : Bounds();
    if (area.IsEmpty() || area.Intersect(Bounds()) != area) return Result::InvalidRect;
    if (IsBusy()) return Result::SurfaceBusy;
    if (stillDrawing_ > 0) {
        --stillDrawing_;
        return Result::WasStillDrawing;
    }
    locked_ = true;
    lockReadOnly_ = flags & kLockReadOnly;
    lockRect_ = area;
    if (!lockReadOnly_) Touch();
    out->bits = pixels_.Row(area.top) + area.left;
    out->pitch = static_cast<int>(pitch_);
    out->width = area.Width();
    out->height = area.Height();
    return Result::Ok;
}

Result Surface::Unlock() {
    if (!locked_) return Result::NotLocked;
    if (!lockReadOnly_) {
        // Callers may have written bare 0x00RRGGBB values.
        for (int y = lockRect_.top; y < lockRect_.bottom; ++y) {
            uint32_t* row = pixels_.Row(y);
            for (int x = lockRect_.left; x < lockRect_.right; ++x) row[x] |= 0xFF000000u;
        }
    }
    locked_ = false;
    return Result::Ok;
}

Result Surface::GetDC(gdi::DcHandle** out) {
    if (!out) return Result::InvalidParams;
    *out = nullptr;
    if (primary_) return Result::Unsupported;
    if (dc_) return Result::DcAlreadyCreated;
    if (locked_) return Result::SurfaceBusy;
    Touch();
    dc_ = gdi::DcHandle::CreateFixed(&pixels_);
    *out = dc_.get();
    return Result::Ok;
}

Result Surface::ReleaseDC(gdi::DcHandle* handle) {
    if (!dc_ || handle != dc_.get()) return Result::InvalidParams;
    dc_.reset();
    return Result::Ok;
}

Result Surface::SetColorKey(uint32_t flags, const ColorKey* key) {
    if (!(flags & kColorKeySrcBlt)) return Result::Unsupported;
    if (!key) {
        hasKey_ = false;
        return Result::Ok;
    }
    if ((key->low & gdi::kPixelMask) != (key->high & gdi::kPixelMask)) return Result::Unsupported;
    if (!hasKey_ || key_ != (key->low & gdi::kPixelMask)) Touch();
    key_ = key->low & gdi::kPixelMask;
    hasKey_ = true;
    return Result::Ok;
}

Result Surface::GetColorKey(uint32_t flags, ColorKey* out) const {
    if (!(flags & kColorKeySrcBlt) || !out) return Result::InvalidParams;
    if (!hasKey_) return Result::NoColorKey;
    *out = {key_, key_};
    return Result::Ok;
}

Result Surface::SetClipper(std::shared_ptr<Clipper> clipper) {
    clipper_ = std::move(clipper);
    return Result::Ok;
}

// ---- DirectDraw object ---------------------------------------------------------

Result DirectDraw::Create(std::unique_ptr<DirectDraw>* out) {
    if (!out) return Result::InvalidParams;
    out->reset(new DirectDraw());
    return Result::Ok;
}

Result DirectDraw::SetCooperativeLevel(WindowTarget* window, uint32_t level) {
    if (!window || level != kCooperativeNormal) return Result::InvalidParams;
    window_ = window;
    return Result::Ok;
}

Result DirectDraw::CreateSurface(const SurfaceDesc& desc, std::unique_ptr<Surface>* out) {
    if (!out) return Result::InvalidParams;
    out->reset();
    if (!(desc.flags & kDescCaps)) return Result::InvalidParams;
    std::unique_ptr<Surface> s(new Surface());
    if (desc.caps & kCapsPrimarySurface) {
        s->primary_ = true;
        *out = std::move(s);
        return Result::Ok;
    }
    if (!(desc.flags & kDescWidth) || !(desc.flags & kDescHeight) || desc.width <= 0 || desc.height <= 0 ||
        desc.width > kMaxSurfaceSide || desc.height > kMaxSurfaceSide)
        return Result::InvalidParams;
    if (!s->pixels_.Create(desc.width, desc.height, gdi::BitmapFormat::Color)) return Result::OutOfMemory;
    s->width_ = desc.width;
    s->height_ = desc.height;
    s->pitch_ = static_cast<size_t>(s->pixels_.Image().bytesPerLine());
    *out = std::move(s);
    return Result::Ok;
}

Result DirectDraw::CreateClipper(std::shared_ptr<Clipper>* out) {
    if (!out) return Result::InvalidParams;
    *out = std::make_shared<Clipper>();
    return Result::Ok;
}

}  // namespace platform::ddraw
