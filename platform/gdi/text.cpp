// Text output: Qt lays out and rasterises the glyphs into a coverage image,
// which is thresholded so that no pixel is ever blended. Each line is
// rasterised once per font and kept as ink spans; colours apply when filled.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/codepage.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/masked_stores.h"
#include "platform/gdi/raster_internal.h"

namespace platform::gdi {

namespace {

std::vector<std::string_view> SplitLines(std::string_view text, bool singleLine) {
    std::vector<std::string_view> lines;
    if (singleLine) {
        lines.push_back(text);
        return lines;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// The bytes of a text packed into two words: exact for texts of up to 16
// bytes (coordinate labels and most names), which then compare without
// touching the text; longer texts also compare their stored copy.
struct RunKey {
    uint64_t a = 0, b = 0;
    size_t size = 0;
    friend bool operator==(const RunKey&, const RunKey&) = default;
};
constexpr size_t kExactKeyBytes = 16;

RunKey KeyOf(std::string_view s) {
    RunKey k;
    k.size = s.size();
    const char* p = s.data();
    const size_t n = s.size();
    // Overlapping loads of the first and last bytes: which bytes they hold
    // follows from the size, so equal keys mean equal texts.
    if (n >= 8) {
        std::memcpy(&k.a, p, 8);
        std::memcpy(&k.b, p + n - 8, 8);
    } else if (n >= 4) {
        uint32_t lo = 0, hi = 0;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        k.a = lo | uint64_t(hi) << 32;
    } else if (n > 0) {
        k.a = uint64_t(uint8_t(p[0])) | uint64_t(uint8_t(p[n / 2])) << 8 | uint64_t(uint8_t(p[n - 1])) << 16;
    }
    return k;
}

uint64_t HashOf(const RunKey& k, std::string_view s) {
    if (k.size > kExactKeyBytes) return std::hash<std::string_view>{}(s) | 1;
    uint64_t h = (k.a * 0x9E3779B97F4A7C15ull) ^ (k.b * 0xC2B2AE3D27D4EB4Full) ^ k.size;
    h ^= h >> 29;
    return (h * 0xBF58476D1CE4E5B9ull) | 1;  // 0 marks an empty slot
}

}  // namespace

namespace detail {

// A line of text in a font, rasterised once: its advance and its ink
// relative to the top-left of its box. Map repaints draw the same labels over
// and over; the colour is applied when the ink is filled.
struct alignas(64) TextRun {
    // What finding and filling a run read, in its first lines.
    RunKey key;
    // Where the run stands in its font's drawing order (see FontInfo).
    uint32_t orderIndex = UINT32_MAX;
    int width = 0;
    Rect inkBox;  // the box of all spans, relative like them
    bool rasterised = false;
    // The shadowed label for vector stores, over the box of shadow and text:
    // per row and step of sixteen pixels, the mask of all its pixels and that
    // of the text's. Made for one shadow offset; a label too big to fit
    // takes the offsets below.
    static constexpr int kInlineMaskSteps = 40;
    bool masksMade = false, masksFit = false;
    uint8_t maskRows = 0, maskSteps = 0;
    Point maskShadow;
    uint16_t masks[2 * kInlineMaskSteps];
    // The ink as offsets from the box's top-left for rows of one stride, in
    // stores of four, two and one pixels: an unclipped fill is a few stores
    // without a branch per span. Made again for a target of another stride.
    uint32_t offsetStride = 0;
    uint32_t quads = 0, pairs = 0, stores = 0;
    bool nearOffsets = false;  // 16-bit, held inline
    static constexpr size_t kInlineOffsets = 56;
    uint16_t near[kInlineOffsets];
    std::vector<uint32_t> far;
    // Rarely read.
    std::vector<Span> ink;
    std::string longText;  // only beyond kExactKeyBytes

    bool Is(const RunKey& k, std::string_view text) const {
        return key == k && (k.size <= kExactKeyBytes || longText == text);
    }
};

}  // namespace detail

namespace {

using detail::TextRun;

// One generation of runs: an open-addressing table, grown at half load,
// owning its runs (a run keeps its address when it moves to a newer one).
class RunGeneration {
public:
    size_t size() const { return count_; }

    TextRun* Find(const RunKey& key, std::string_view text, uint64_t hash) const {
        const size_t i = SlotOf(key, text, hash);
        return i < slots_.size() ? slots_[i].run.get() : nullptr;
    }

    // Takes the run out, if held; its slot stays taken so that the probes
    // of other runs still pass it.
    std::unique_ptr<TextRun> Take(const RunKey& key, std::string_view text, uint64_t hash) {
        const size_t i = SlotOf(key, text, hash);
        if (i >= slots_.size()) return nullptr;
        --count_;
        return std::move(slots_[i].run);
    }

    TextRun& Add(std::unique_ptr<TextRun> run, uint64_t hash) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        TextRun& added = *run;
        Place(Slot{hash, std::move(run)});
        ++count_;
        ++used_;
        return added;
    }

private:
    struct Slot {
        uint64_t hash = 0;
        std::unique_ptr<TextRun> run;  // null in a taken-out slot
    };

    // The slot holding the run, or the table's size.
    size_t SlotOf(const RunKey& key, std::string_view text, uint64_t hash) const {
        if (slots_.empty()) return 0;
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash >> shift_;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.hash == 0) return slots_.size();
            if (s.hash == hash && s.run && s.run->Is(key, text)) return i;
        }
    }

    void Place(Slot slot) {
        const size_t mask = slots_.size() - 1;
        size_t i = slot.hash >> shift_;
        while (slots_[i].hash != 0) i = (i + 1) & mask;
        slots_[i] = std::move(slot);
    }

    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        const size_t capacity = std::bit_ceil(std::max<size_t>(64, 4 * count_));
        slots_ = std::vector<Slot>(capacity);
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
        used_ = 0;
        for (Slot& s : old)
            if (s.run) {
                Place(std::move(s));
                ++used_;
            }
    }

    std::vector<Slot> slots_;  // a power of two
    unsigned shift_ = 64;
    size_t count_ = 0;  // runs held
    size_t used_ = 0;   // slots taken, with those whose run moved on
};

// A run in its font's drawing order, and where its pixels went last time:
// what a repaint will ask for soon is fetched ahead, rows and all.
struct Placed {
    TextRun* run = nullptr;
    uintptr_t firstRow = 0;  // the address of its box's top-left pixel, or 0
    uint32_t rowPitch = 0;   // in bytes
    uint16_t rows = 0, rowBytes = 0;
};

}  // namespace

namespace detail {

// What a font gives every line: its metrics, measured once, and its runs in
// two generations: a run not drawn since the older one was set aside is
// dropped with it, so a repaint's working set (a coordinate label on every
// visible hex) stays cached while memory stays bounded.
struct FontInfo {
    QFont font;
    int height = 0, ascent = 0, descent = 0, averageCharWidth = 0;
    RunGeneration runs, olderRuns;
    // The run found last: a shadowed label draws one text twice in a row.
    TextRun* lastRun = nullptr;
    // The runs in the order they were drawn last: a repaint draws its labels
    // in the same order each time, so the run after the last one is found by
    // its place, and runs a few places on are fetched from memory early
    // without waiting for those in between. Cleared with a generation.
    std::vector<Placed> order;
    // Label lists holding runs of the font: while any does, no generation is
    // dropped.
    int pins = 0;
};

}  // namespace detail

namespace {

using detail::FontInfo;

constexpr size_t kRunsPerGeneration = 16384;

std::string FontKey(const Font& f) {
    std::string key = f.faceName;
    key += '\0';
    for (int v : {f.height, f.width, f.weight, int(f.italic), int(f.underline), int(f.strikeOut)}) {
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return key;
}

FontInfo& InfoOf(const Font& font) {
    // One font draws most runs in a row: it is looked up by value first.
    static Font lastFont;
    static FontInfo* lastInfo = nullptr;
    if (lastInfo && font == lastFont) return *lastInfo;
    static std::unordered_map<std::string, FontInfo> cache;
    const std::string key = FontKey(font);
    auto it = cache.find(key);
    if (it == cache.end()) {
        FontInfo info;
        info.font = ResolveFont(font);
        const QFontMetrics fm(info.font);
        info.height = fm.height();
        info.ascent = fm.ascent();
        info.descent = fm.descent();
        info.averageCharWidth = fm.averageCharWidth();
        it = cache.emplace(key, std::move(info)).first;
    }
    lastFont = font;
    lastInfo = &it->second;
    return it->second;
}

// A context's font, found once per selection (records are never freed).
FontInfo& InfoOf(const DcState& state) {
    if (!state.fontRecord) state.fontRecord = &InfoOf(state.font);
    return *static_cast<FontInfo*>(state.fontRecord);
}

TextRun& FindRun(FontInfo& info, const RunKey& key, std::string_view utf8) {
    const uint64_t hash = HashOf(key, utf8);
    if (TextRun* run = info.runs.Find(key, utf8, hash)) return *run;
    if (info.runs.size() >= kRunsPerGeneration && info.pins == 0) {
        info.lastRun = nullptr;  // it may lie in the generation dropped now
        info.order.clear();
        info.olderRuns = std::move(info.runs);
        info.runs = RunGeneration();
    }
    if (auto older = info.olderRuns.Take(key, utf8, hash)) return info.runs.Add(std::move(older), hash);
    auto run = std::make_unique<TextRun>();
    run->key = key;
    if (key.size > kExactKeyBytes) run->longText.assign(utf8);
    run->width = QFontMetrics(info.font).horizontalAdvance(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return info.runs.Add(std::move(run), hash);
}

void Prefetch(const TextRun* run) {
    const char* p = reinterpret_cast<const char*>(run);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 128);
    __builtin_prefetch(p + 192);
}

bool InOrder(const FontInfo& info, const TextRun& run) {
    return run.orderIndex < info.order.size() && info.order[run.orderIndex].run == &run;
}

// Labels drawn before a run fetched now reaches the cache.
constexpr size_t kFetchAhead = 6;
// Places overwritten leave runs out of the order; past this it starts again.
constexpr size_t kMaxOrder = 2 * kRunsPerGeneration;

// With fetchRows, the rows where the run a few places on went last time are
// asked for too: those it is about to be drawn over.
TextRun& RunOf(FontInfo& info, std::string_view utf8, bool fetchRows = true) {
    const RunKey key = KeyOf(utf8);
    TextRun* last = info.lastRun;
    if (last && last->Is(key, utf8)) return *last;
    size_t at = last && InOrder(info, *last) ? last->orderIndex + 1 : info.order.size();
    TextRun* run = at < info.order.size() ? info.order[at].run : nullptr;
    if (!run || !run->Is(key, utf8)) {
        run = &FindRun(info, key, utf8);  // may drop a generation, and the order with it
        if (InOrder(info, *run)) {
            at = run->orderIndex;  // drawn in this order before: go on from there
        } else {
            if (info.order.size() >= kMaxOrder) {
                info.order.clear();
                info.lastRun = nullptr;
            }
            at = info.lastRun && InOrder(info, *info.lastRun) ? info.lastRun->orderIndex + 1 : info.order.size();
            if (at < info.order.size())
                info.order[at] = Placed{run};
            else
                info.order.push_back(Placed{run});
            run->orderIndex = static_cast<uint32_t>(at);
        }
    }
    info.lastRun = run;
    if (at + kFetchAhead < info.order.size()) {
        const Placed& ahead = info.order[at + kFetchAhead];
        Prefetch(ahead.run);
        // Its rows as they were last time: the first and last line of each.
        if (fetchRows)
            for (uintptr_t row = ahead.firstRow, end = row + uintptr_t(ahead.rows) * ahead.rowPitch; row < end;
                 row += ahead.rowPitch) {
                __builtin_prefetch(reinterpret_cast<const void*>(row), 1);
                __builtin_prefetch(reinterpret_cast<const void*>(row + ahead.rowBytes - 1), 1);
            }
    }
    return *run;
}

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

void Rasterise(TextRun& run, const FontInfo& info, std::string_view utf8) {
    run.rasterised = true;
    if (utf8.empty()) return;
    // Glyphs may reach beyond their advance box (italics, overhangs).
    const int pad = info.height / 2 + 2;
    QImage cover(run.width + 2 * pad, info.height + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    cover.fill(0);
    {
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(info.font);
        p.setPen(Qt::black);
        p.drawText(pad, pad + info.ascent, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    }
    for (int y = 0; y < cover.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(cover.constScanLine(y));
        for (int x = 0; x < cover.width();) {
            if ((row[x] >> 24) < 128) {
                ++x;
                continue;
            }
            int e = x;
            while (e < cover.width() && (row[e] >> 24) >= 128) ++e;
            run.ink.push_back({y - pad, x - pad, e - pad});
            run.inkBox = run.inkBox.IsEmpty() ? Rect{x - pad, y - pad, e - pad, y - pad + 1}
                                              : Rect{std::min(run.inkBox.left, x - pad), run.inkBox.top,
                                                     std::max(run.inkBox.right, e - pad), y - pad + 1};
            x = e;
        }
    }
}

// Each span cut into stores of four, two and one pixels (fewer stores
// waiting on the target's memory), each kind listed apart.
void MakeOffsets(TextRun& run, size_t stride) {
    std::vector<uint32_t> kinds[3];
    for (const Span& s : run.ink) {
        const size_t row = static_cast<size_t>(s.y - run.inkBox.top) * stride;
        int x = s.x0;
        for (; x + 4 <= s.x1; x += 4) kinds[0].push_back(static_cast<uint32_t>(row + (x - run.inkBox.left)));
        for (; x + 2 <= s.x1; x += 2) kinds[1].push_back(static_cast<uint32_t>(row + (x - run.inkBox.left)));
        for (; x < s.x1; ++x) kinds[2].push_back(static_cast<uint32_t>(row + (x - run.inkBox.left)));
    }
    run.quads = static_cast<uint32_t>(kinds[0].size());
    run.pairs = static_cast<uint32_t>(kinds[1].size());
    std::vector<uint32_t> all = std::move(kinds[0]);
    all.insert(all.end(), kinds[1].begin(), kinds[1].end());
    all.insert(all.end(), kinds[2].begin(), kinds[2].end());
    run.stores = static_cast<uint32_t>(all.size());
    const size_t last = static_cast<size_t>(run.inkBox.Height() - 1) * stride + static_cast<size_t>(run.inkBox.Width());
    run.nearOffsets = all.size() <= TextRun::kInlineOffsets && last <= 0xFFFF;
    if (run.nearOffsets) {
        std::copy(all.begin(), all.end(), run.near);
        run.far = {};
    } else {
        run.far = std::move(all);
    }
    run.offsetStride = static_cast<uint32_t>(stride);
}

template <typename Offset>
void FillOffsets(uint32_t* origin, const Offset* o, const TextRun& run, uint32_t ink) {
    const uint32_t four[4] = {ink, ink, ink, ink};
    const Offset* const quadsEnd = o + run.quads;
    const Offset* const pairsEnd = quadsEnd + run.pairs;
    const Offset* const end = o + run.stores;
    for (; o < quadsEnd; ++o) std::memcpy(origin + *o, four, 16);
    for (; o < pairsEnd; ++o) std::memcpy(origin + *o, four, 8);
    for (; o < end; ++o) origin[*o] = ink;
}

// The run's ink at (left, top); a run wholly inside one clip rectangle (the
// common case of map labels) is filled without clipping each span.
void FillRun(const detail::RasterTarget& target, TextRun& run, int left, int top, uint32_t ink) {
    if (run.inkBox.IsEmpty()) return;  // no ink
    const Rect box = run.inkBox.Offset(left, top);
    if (target.clip.size() == 1 && target.clip[0].Intersect(box) == box) {
        if (run.offsetStride != target.stride) MakeOffsets(run, target.stride);
        uint32_t* origin = target.Row(box.top) + box.left;
        // The rows' memory asked for at once: stores that miss would
        // otherwise wait for it one after another.
        for (int y = box.top; y < box.bottom; ++y) {
            const uint32_t* row = target.Row(y);
            __builtin_prefetch(row + box.left, 1);
            __builtin_prefetch(row + box.right - 1, 1);
        }
        if (run.nearOffsets)
            FillOffsets(origin, run.near, run, ink);
        else
            FillOffsets(origin, run.far.data(), run, ink);
        return;
    }
    for (const Span& s : run.ink) target.FillSpan(top + s.y, left + s.x0, left + s.x1, ink);
}

void MakeShadowMasks(TextRun& run, Point shadow) {
    run.maskShadow = shadow;
    run.masksMade = true;
    const int w = run.inkBox.Width() + std::abs(shadow.x), h = run.inkBox.Height() + std::abs(shadow.y);
    const int steps = (w + 15) / 16;
    run.masksFit = steps * h <= TextRun::kInlineMaskSteps;
    if (!run.masksFit) return;
    run.maskRows = static_cast<uint8_t>(h);
    run.maskSteps = static_cast<uint8_t>(steps);
    std::fill(std::begin(run.masks), std::end(run.masks), uint16_t{0});
    // Where the text's box lies in the joint box; the shadow is offset from it.
    const int tx = std::max(0, -shadow.x) - run.inkBox.left, ty = std::max(0, -shadow.y) - run.inkBox.top;
    auto mark = [&](int row, int x0, int x1, bool text) {
        for (int x = x0; x < x1; ++x) {
            uint16_t* m = &run.masks[2 * (row * steps + x / 16)];
            const uint16_t bit = static_cast<uint16_t>(1u << (x % 16));
            m[0] |= bit;
            if (text) m[1] |= bit;
        }
    };
    for (const Span& sp : run.ink) mark(sp.y + ty + shadow.y, sp.x0 + tx + shadow.x, sp.x1 + tx + shadow.x, false);
    for (const Span& sp : run.ink) mark(sp.y + ty, sp.x0 + tx, sp.x1 + tx, true);
}

#if defined(__x86_64__)
// Per step of sixteen pixels, the bits of the columns [x0, x1) of the box.
void KeepColumns(uint16_t* keep, int steps, int x0, int x1) {
    for (int i = 0; i < steps; ++i) {
        const int lo = std::clamp(x0 - 16 * i, 0, 16), hi = std::clamp(x1 - 16 * i, 0, 16);
        keep[i] = static_cast<uint16_t>(((1u << hi) - 1u) & ~((1u << lo) - 1u));
    }
}

// The rows [y0, y1) and columns [x0, x1) of the label's box at (left, top):
// each step's mask cut to the columns, so that a clipped label is stored the
// same way.
__attribute__((target("avx512f"))) void StoreMaskedRows(const detail::RasterTarget& target, const TextRun& run,
                                                         int left, int top, int y0, int y1, int x0, int x1,
                                                         uint32_t shadowInk, uint32_t textInk) {
    const __m512i shadow = _mm512_set1_epi32(static_cast<int>(shadowInk));
    const __m512i text = _mm512_set1_epi32(static_cast<int>(textInk));
    const int steps = run.maskSteps;
    uint16_t keep[TextRun::kInlineMaskSteps];
    KeepColumns(keep, steps, x0, x1);
    for (int y = y0; y < y1; ++y) {
        const uint16_t* m = &run.masks[2 * y * steps];
        // Addressed as integers: a step may begin left of the bitmap, where
        // its mask stores nothing.
        const uintptr_t row = reinterpret_cast<uintptr_t>(target.Row(top + y)) + sizeof(uint32_t) * uintptr_t(ptrdiff_t(left));
        for (int i = 0; i < steps; ++i, m += 2) {
            const __mmask16 ink = m[0] & keep[i];
            if (ink)
                _mm512_mask_storeu_epi32(reinterpret_cast<void*>(row + 64 * uintptr_t(i)), ink,
                                         _mm512_mask_blend_epi32(m[1], shadow, text));
        }
    }
}

// The lanes of eight pixels that each bit pattern selects.
constexpr auto kLanesOfBits = [] {
    std::array<std::array<uint32_t, 8>, 256> lanes{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (unsigned j = 0; j < 8; ++j) lanes[bits][j] = bits >> j & 1u ? ~0u : 0u;
    return lanes;
}();

__attribute__((target("avx2"))) inline __m256i LanesOf(unsigned bits) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLanesOfBits[bits].data()));
}

// Eight pixels at `at`: those of `ink` take the shadow's or (in `inText`) the
// text's colour, the others stay.
__attribute__((target("avx2"))) inline void BlendEight(uint32_t* at, unsigned ink, unsigned inText, __m256i shadow,
                                                       __m256i text) {
    const __m256i colour = _mm256_blendv_epi8(shadow, text, LanesOf(inText));
    __m256i* const p = reinterpret_cast<__m256i*>(at);
    _mm256_storeu_si256(p, _mm256_blendv_epi8(_mm256_loadu_si256(p), colour, LanesOf(ink)));
}

// The same without masked stores: each half of a step (eight pixels) is read,
// blended and stored back where it lies wholly in the bitmap's row, and
// stored a pixel at a time where it does not. Pixels outside the columns keep
// their values.
__attribute__((target("avx2"))) void BlendMaskedRows(const detail::RasterTarget& target, const TextRun& run,
                                                      int left, int top, int y0, int y1, int x0, int x1,
                                                      uint32_t shadowInk, uint32_t textInk) {
    const __m256i shadow = _mm256_set1_epi32(static_cast<int>(shadowInk));
    const __m256i text = _mm256_set1_epi32(static_cast<int>(textInk));
    const int steps = run.maskSteps;
    const int width = target.width;
    // A label with all its columns in the clip and its steps in the bitmap's
    // rows (the common case): no cut and no check per step.
    const int boxWidth = run.inkBox.Width() + std::abs(run.maskShadow.x);
    if (x0 == 0 && x1 >= boxWidth && left >= 0 && left + 16 * steps <= width) {
        for (int y = y0; y < y1; ++y) {
            const uint16_t* m = &run.masks[2 * y * steps];
            uint32_t* at = target.Row(top + y) + left;
            for (int i = 0; i < steps; ++i, m += 2, at += 16) {
                if (const unsigned lo = m[0] & 0xFFu) BlendEight(at, lo, m[1] & 0xFFu, shadow, text);
                if (const unsigned hi = m[0] >> 8) BlendEight(at + 8, hi, m[1] >> 8, shadow, text);
            }
        }
        return;
    }
    uint16_t keep[TextRun::kInlineMaskSteps];
    KeepColumns(keep, steps, x0, x1);
    for (int y = y0; y < y1; ++y) {
        const uint16_t* m = &run.masks[2 * y * steps];
        uint32_t* const row = target.Row(top + y);
        for (int i = 0; i < steps; ++i, m += 2) {
            const unsigned ink16 = m[0] & keep[i];
            for (int half = 0; half < 2; ++half) {
                const unsigned ink = (ink16 >> (8 * half)) & 0xFFu;
                if (!ink) continue;
                const unsigned inText = (m[1] >> (8 * half)) & 0xFFu;
                const int x = left + 16 * i + 8 * half;
                if (x >= 0 && x + 8 <= width) {
                    BlendEight(row + x, ink, inText, shadow, text);
                    continue;
                }
                for (int j = 0; j < 8; ++j)
                    if (ink >> j & 1u) row[x + j] = inText >> j & 1u ? textInk : shadowInk;
            }
        }
    }
}
#else
void StoreMaskedRows(const detail::RasterTarget&, const TextRun&, int, int, int, int, int, int, uint32_t, uint32_t) {}
void BlendMaskedRows(const detail::RasterTarget&, const TextRun&, int, int, int, int, int, int, uint32_t, uint32_t) {}
#endif

// A shadowed label (transparent background) in one pass of vector stores per
// clip rectangle: what the shadow's fill and then the text's would leave.
// False where it does not apply: no vector stores, or a label too big.
bool FillShadowed(const detail::RasterTarget& target, TextRun& run, int left, int top, Point shadow,
                  uint32_t shadowInk, uint32_t textInk, Placed* placed) {
    const StoreWay way = CurrentStoreWay();
    if (way == StoreWay::Portable) return false;
    if (run.inkBox.IsEmpty()) return true;
    if (!run.masksMade || !(run.maskShadow == shadow)) MakeShadowMasks(run, shadow);
    if (!run.masksFit) return false;
    const int boxLeft = left + run.inkBox.left + std::min(0, shadow.x);
    const int boxTop = top + run.inkBox.top + std::min(0, shadow.y);
    const Rect box{boxLeft, boxTop, boxLeft + run.inkBox.Width() + std::abs(shadow.x), boxTop + run.maskRows};
    if (placed) {
        const bool inside = target.clip.size() == 1 && target.clip[0].Intersect(box) == box;
        placed->firstRow = inside ? reinterpret_cast<uintptr_t>(target.Row(box.top) + box.left) : 0;
        placed->rowPitch = static_cast<uint32_t>(target.stride * sizeof(uint32_t));
        placed->rows = inside ? run.maskRows : 0;
        placed->rowBytes = static_cast<uint16_t>(box.Width() * sizeof(uint32_t));
    }
    // Rectangles that overlap would only store the same colours again.
    for (const Rect& r : target.clip) {
        const Rect in = r.Intersect(box);
        if (in.IsEmpty()) continue;
        (way == StoreWay::Masked ? StoreMaskedRows : BlendMaskedRows)(target, run, boxLeft, boxTop, in.top - boxTop,
                                                                      in.bottom - boxTop, in.left - boxLeft,
                                                                      in.right - boxLeft, shadowInk, textInk);
    }
    return true;
}

// A rasterised run at (left, top) in one colour, over its box of background
// where the background is opaque.
void FillLine(const detail::RasterTarget& t, TextRun& run, int height, const std::optional<Color>& background,
              int left, int top, Color colour) {
    if (background) {
        const uint32_t bk = StoredValue(*background, t.mono);
        for (int row = top; row < top + height; ++row) t.FillSpan(row, left, left + run.width, bk);
    }
    FillRun(t, run, left, top, StoredValue(colour, t.mono));
}

void FillLine(const detail::RasterTarget& t, TextRun& run, const FontInfo& info, const DcState& state, int left,
              int top, Color colour) {
    FillLine(t, run, info.height, state.bkMode == BkMode::Opaque ? std::optional(state.bkColor) : std::nullopt, left,
             top, colour);
}

int AdvanceOf(FontInfo& info, std::string_view text) { return RunOf(info, Cp1252ToUtf8(text)).width; }

}  // namespace

Size DeviceContext::GetTextExtent(std::string_view text) const {
    FontInfo& info = handle_ ? InfoOf(handle_->state_) : InfoOf(Font());
    return {AdvanceOf(info, text), info.height};
}

TextMetrics DeviceContext::GetTextMetrics() const {
    FontInfo& info = handle_ ? InfoOf(handle_->state_) : InfoOf(Font());
    return {info.height, info.ascent, info.descent, info.averageCharWidth};
}

void DeviceContext::DrawTextLine(const detail::RasterTarget& target, int left, int top,
                                 const std::string& utf8) const {
    FontInfo& info = InfoOf(handle_->state_);
    TextRun& run = RunOf(info, utf8);
    if (!run.rasterised) Rasterise(run, info, utf8);
    FillLine(target, run, info, handle_->state_, left, top, handle_->state_.textColor);
}

bool DeviceContext::TextOut(int x, int y, std::string_view text) {
    if (!handle_) return false;
    const detail::RasterTarget t = Target();
    if (t.IsDrawable()) DrawTextAt(t, x, y, text, nullptr, kBlack);
    return true;
}

bool DeviceContext::TextOutShadowed(int x, int y, std::string_view text, Color shadow, int dx, int dy) {
    const TextAt one{x, y, text};
    return TextOutShadowed(std::span(&one, 1), shadow, dx, dy);
}

bool DeviceContext::TextOutShadowed(std::span<const TextAt> texts, Color shadow, int dx, int dy) {
    if (!handle_) return false;
    const detail::RasterTarget t = Target();
    if (!t.IsDrawable()) return true;
    const Point offset{dx, dy};
    for (const TextAt& at : texts) DrawTextAt(t, at.x, at.y, at.text, &offset, shadow & kPixelMask);
    return true;
}

TextRun& DeviceContext::PlaceText(int x, int y, std::string_view text, int& left, int& top, bool drawnNow) const {
    const DcState& state = handle_->state_;
    FontInfo& info = InfoOf(state);
    // ASCII is its own UTF-8: found without a converted copy, and once.
    std::string converted;
    const std::string_view utf8 = IsAscii(text) ? text : std::string_view(converted = Cp1252ToUtf8(text));
    TextRun& run = RunOf(info, utf8, drawnNow);
    const int width = run.width;
    left = x + state.viewportOrg.x, top = y + state.viewportOrg.y;
    if ((state.textAlign & kAlignHorizontalMask) == kAlignCenter)
        left -= width / 2;
    else if ((state.textAlign & kAlignHorizontalMask) == kAlignRight)
        left -= width;
    if ((state.textAlign & kAlignVerticalMask) == kAlignBaseline)
        top -= info.ascent;
    else if ((state.textAlign & kAlignVerticalMask) == kAlignBottom)
        top -= info.height;
    if (!run.rasterised) Rasterise(run, info, utf8);
    return run;
}

void DeviceContext::DrawTextAt(const detail::RasterTarget& t, int x, int y, std::string_view text,
                               const Point* shadowOffset, Color shadow) {
    const DcState& state = handle_->state_;
    FontInfo& info = InfoOf(state);
    int left = 0, top = 0;
    TextRun& run = PlaceText(x, y, text, left, top, true);
    if (shadowOffset && state.bkMode == BkMode::Transparent &&
        FillShadowed(t, run, left, top, *shadowOffset, StoredValue(shadow, t.mono),
                     StoredValue(state.textColor, t.mono),
                     InOrder(info, run) ? &info.order[run.orderIndex] : nullptr))
        return;
    if (shadowOffset) FillLine(t, run, info, state, left + shadowOffset->x, top + shadowOffset->y, shadow);
    FillLine(t, run, info, state, left, top, state.textColor);
}

// ---- labels drawn band by band ----------------------------------------------------

BandedLabels::~BandedLabels() { Reset(1, 0); }

void BandedLabels::Reset(int bandRows, int bands) {
    for (detail::FontInfo* font : pinned_) --font->pins;
    pinned_.clear();
    styles_.clear();
    bandRows_ = std::max(1, bandRows);
    bands_.resize(static_cast<size_t>(std::max(0, bands)));
    for (std::vector<Label>& band : bands_) band.clear();
}

void BandedLabels::Pin(detail::FontInfo* font) {
    if (std::find(pinned_.begin(), pinned_.end(), font) != pinned_.end()) return;
    ++font->pins;
    pinned_.push_back(font);
}

bool DeviceContext::LayOutShadowed(std::span<const TextAt> texts, Color shadow, int dx, int dy,
                                   BandedLabels& labels) const {
    if (!handle_) return false;
    const DcState& state = handle_->state_;
    FontInfo& info = InfoOf(state);
    labels.Pin(&info);
    const bool opaque = state.bkMode == BkMode::Opaque;
    const int bands = labels.Bands(), rows = labels.bandRows_;
    const auto style = static_cast<uint32_t>(labels.styles_.size());
    labels.styles_.push_back({{dx, dy},
                              shadow & kPixelMask,
                              state.textColor,
                              opaque ? std::optional(state.bkColor) : std::nullopt,
                              info.height});
    for (const TextAt& at : texts) {
        int left = 0, top = 0;
        TextRun& run = PlaceText(at.x, at.y, at.text, left, top, false);
        // The rows the shadow and the text may fill.
        int inkTop = run.inkBox.top, inkBottom = run.inkBox.bottom;
        if (run.inkBox.IsEmpty()) inkTop = info.height, inkBottom = 0;
        if (opaque) inkTop = std::min(inkTop, 0), inkBottom = std::max(inkBottom, info.height);
        if (inkBottom <= inkTop) continue;
        const int first = top + inkTop + std::min(0, dy), last = top + inkBottom + std::max(0, dy) - 1;
        if (last < 0 || first >= bands * rows) continue;  // in no band
        const BandedLabels::Label label{&run, left, top, style};
        for (int b = std::max(0, first) / rows; b <= std::min(last / rows, bands - 1); ++b)
            labels.bands_[static_cast<size_t>(b)].push_back(label);
    }
    return true;
}

bool DeviceContext::DrawLabelBand(const BandedLabels& labels, int band) {
    if (!handle_ || band < 0 || band >= labels.Bands()) return false;
    const int top = band * labels.bandRows_;
    const detail::RasterTarget t = Target(Rect{0, top, std::numeric_limits<int>::max(), top + labels.bandRows_});
    if (!t.IsDrawable()) return true;
    const std::vector<BandedLabels::Label>& all = labels.bands_[static_cast<size_t>(band)];
    for (size_t i = 0; i < all.size(); ++i) {
        // Runs lie apart in memory: those a few labels on are asked for now.
        if (i + kFetchAhead < all.size()) Prefetch(all[i + kFetchAhead].run);
        const BandedLabels::Label& l = all[i];
        const BandedLabels::Style& style = labels.styles_[l.style];
        const uint32_t shadowInk = StoredValue(style.shadow, t.mono), textInk = StoredValue(style.text, t.mono);
        if (!style.background &&
            FillShadowed(t, *l.run, l.left, l.top, style.shadowOffset, shadowInk, textInk, nullptr))
            continue;
        const Point o = style.shadowOffset;
        FillLine(t, *l.run, style.height, style.background, l.left + o.x, l.top + o.y, style.shadow);
        FillLine(t, *l.run, style.height, style.background, l.left, l.top, style.text);
    }
    return true;
}

int DeviceContext::DrawText(std::string_view text, Rect& rect, unsigned flags) {
    if (!handle_) return 0;
    FontInfo& info = InfoOf(handle_->state_);
    const std::vector<std::string_view> lines = SplitLines(text, flags & kDtSingleLine);
    const int lineHeight = info.height;
    const int total = lineHeight * static_cast<int>(lines.size());
    if (flags & kDtCalcRect) {
        int widest = 0;
        for (std::string_view line : lines) widest = std::max(widest, AdvanceOf(info, line));
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }
    const Point o = handle_->state_.viewportOrg;
    const Rect device = rect.Offset(o.x, o.y);
    const detail::RasterTarget t = (flags & kDtNoClip) ? Target() : Target(device);
    if (!t.IsDrawable()) return total;
    int top = device.top;
    if (flags & kDtSingleLine) {
        if (flags & kDtBottom)
            top = device.bottom - total;
        else if (flags & kDtVCenter)
            top = device.top + (device.Height() - total) / 2;
    }
    for (std::string_view line : lines) {
        const std::string utf8 = Cp1252ToUtf8(line);
        const int width = RunOf(info, utf8).width;
        int left = device.left;
        if (flags & kDtCenter)
            left = device.left + (device.Width() - width) / 2;
        else if (flags & kDtRight)
            left = device.right - width;
        DrawTextLine(t, left, top, utf8);
        top += lineHeight;
    }
    return total;
}

}  // namespace platform::gdi
