/*
 * Draws lines, shapes and pixel blocks into a 32-bit image through a context whose drawing state
 * lives in a separate handle. Callers pass logical coordinates; each output method adds the
 * viewport origin and asks Target() for the pixel base, stride and clip rectangles already cut to
 * the bitmap. Outlines are collected as coverage and fills as spans, while block transfers choose
 * a row function once and run it over each clip rectangle. Selecting a bitmap keeps a back pointer
 * in it, so that one bitmap is not selected into two handles at once. Without a handle, calls fail
 * or return defaults.
 */
#include "platform/gdi/device_context.h"

#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/gdi/raster_internal.h"

namespace platform::gdi {

using detail::Coverage;
using detail::ClipRects;
using detail::RasterTarget;

// ---- handles ---------------------------------------------------------------

std::unique_ptr<DcHandle> DcHandle::CreateMemory() {
    // The handle starts out with its own 1x1 monochrome bitmap, so the first SelectBitmap has a
    // previous bitmap to return and Detach has something to fall back on.
    std::unique_ptr<DcHandle> h(new DcHandle());
    h->stock_ = std::make_unique<Bitmap>(1, 1, BitmapFormat::Monochrome);
    h->stock_->selectedIn_ = h.get();
    h->bitmap_ = h->stock_.get();
    return h;
}

// The target is borrowed and its selectedIn_ is left as it was. The fixed_ flag makes SelectBitmap
// refuse to replace it.
std::unique_ptr<DcHandle> DcHandle::CreateFixed(Bitmap* target) {
    std::unique_ptr<DcHandle> h(new DcHandle());
    h->fixed_ = true;
    h->bitmap_ = target;
    return h;
}

DcHandle::~DcHandle() {
    // The comparison with this matters for fixed handles, which never claimed their bitmap. If the
    // stock bitmap is current it is still alive here, since members are destroyed after this body.
    if (bitmap_ && bitmap_->selectedIn_ == this) bitmap_->selectedIn_ = nullptr;
}

void DcHandle::ResetState() {
    state_ = DcState();
    saved_.clear();
}

// Lets go of a bitmap if it is the current one and reselects the stock bitmap. A fixed handle has
// no stock bitmap, so it ends up with none, and so does a handle whose stock bitmap is the one
// detached; Target() then returns an empty target.
void DcHandle::Detach(Bitmap* bitmap) {
    if (bitmap_ != bitmap) return;
    bitmap->selectedIn_ = nullptr;
    bitmap_ = nullptr;
    if (stock_ && bitmap != stock_.get()) {
        bitmap_ = stock_.get();
        stock_->selectedIn_ = this;
    }
}

// ---- context objects ---------------------------------------------------------

DeviceContext::DeviceContext(std::unique_ptr<DcHandle> owned) : handle_(owned.get()), owned_(std::move(owned)) {}

DeviceContext::~DeviceContext() = default;

std::unique_ptr<DeviceContext> DeviceContext::CreateMemory() {
    return std::make_unique<DeviceContext>(DcHandle::CreateMemory());
}

// Destroys a handle this context owned and borrows the new one: owned_ stays empty, so the
// destructor will not delete it.
void DeviceContext::Attach(DcHandle* handle) {
    owned_.reset();
    handle_ = handle;
}

DcHandle* DeviceContext::Detach() {
    // For a borrowed handle release() has nothing to give up and the caller simply gets its
    // pointer back. From here on the methods take their no-handle paths.
    DcHandle* h = handle_;
    handle_ = nullptr;
    owned_.release();  // the caller takes the handle over
    return h;
}

Bitmap* DeviceContext::SelectBitmap(Bitmap* bitmap) {
    if (!handle_ || handle_->fixed_ || !bitmap) return nullptr;
    // A bitmap held by another handle is refused, because it has a single selectedIn_ pointer and
    // could not record two owners.
    if (bitmap->selectedIn_ && bitmap->selectedIn_ != handle_) return nullptr;
    Bitmap* previous = handle_->bitmap_;
    // Reselecting the current bitmap returns it without touching the back pointers.
    if (previous == bitmap) return previous;
    if (previous) previous->selectedIn_ = nullptr;
    handle_->bitmap_ = bitmap;
    bitmap->selectedIn_ = handle_;
    return previous;
}

Bitmap* DeviceContext::CurrentBitmap() const { return handle_ ? handle_->bitmap_ : nullptr; }

// Supplies the whole rest of a setter body: copy the old value, store the new one, return the old.
// It contains return statements, so it must come last in its function. Without a handle the result
// is a value-initialised one.
#define DC_SWAP(field, value)            \
    if (!handle_) return {};             \
    auto previous = handle_->state_.field; \
    handle_->state_.field = value;        \
    return previous

Pen DeviceContext::SelectPen(const Pen& pen) { DC_SWAP(pen, pen); }
Brush DeviceContext::SelectBrush(const Brush& brush) { DC_SWAP(brush, brush); }
Font DeviceContext::SelectFont(const Font& font) {
    if (!handle_) return {};
    // Cleared on every selection, even when the same font is chosen again.
    handle_->state_.fontRecord = nullptr;
    DC_SWAP(font, font);
}
// Keeps just the pointer, not a copy of the palette; the second argument has no effect.
const Palette* DeviceContext::SelectPalette(const Palette* palette, bool) { DC_SWAP(palette, palette); }
Color DeviceContext::SetTextColor(Color color) { DC_SWAP(textColor, color & kPixelMask); }
Color DeviceContext::SetBkColor(Color color) { DC_SWAP(bkColor, color & kPixelMask); }
BkMode DeviceContext::SetBkMode(BkMode mode) { DC_SWAP(bkMode, mode); }
int DeviceContext::SetTextAlign(int align) { DC_SWAP(textAlign, align); }
StretchMode DeviceContext::SetStretchBltMode(StretchMode mode) { DC_SWAP(stretchMode, mode); }
#undef DC_SWAP

int DeviceContext::RealizePalette() { return 0; }

// The origin is added to logical coordinates when something is drawn. The clip region is held in
// device coordinates and does not move with it.
Point DeviceContext::SetViewportOrg(int x, int y) {
    if (!handle_) return {};
    const Point previous = handle_->state_.viewportOrg;
    handle_->state_.viewportOrg = {x, y};
    return previous;
}

// With no handle, this and the getters below answer fixed defaults instead of failing.
Pen DeviceContext::CurrentPen() const { return handle_ ? handle_->state_.pen : Pen(); }
Brush DeviceContext::CurrentBrush() const { return handle_ ? handle_->state_.brush : Brush(); }
Font DeviceContext::CurrentFont() const { return handle_ ? handle_->state_.font : Font(); }
Color DeviceContext::TextColor() const { return handle_ ? handle_->state_.textColor : kBlack; }
Color DeviceContext::BkColor() const { return handle_ ? handle_->state_.bkColor : kWhite; }
BkMode DeviceContext::GetBkMode() const { return handle_ ? handle_->state_.bkMode : BkMode::Opaque; }
int DeviceContext::GetTextAlign() const { return handle_ ? handle_->state_.textAlign : 0; }
StretchMode DeviceContext::GetStretchBltMode() const {
    return handle_ ? handle_->state_.stretchMode : StretchMode::BlackOnWhite;
}
Point DeviceContext::ViewportOrg() const { return handle_ ? handle_->state_.viewportOrg : Point(); }

RegionKind DeviceContext::SelectClipRegion(const Region* deviceRegion) {
    if (!handle_) return kRegionError;
    // Null removes the clip, leaving the whole bitmap, which is one rectangle. An empty region is
    // a different case: it is stored and shuts out all drawing.
    if (!deviceRegion) {
        handle_->state_.clip.reset();
        return kSimpleRegion;
    }
    handle_->state_.clip = *deviceRegion;
    return deviceRegion->Kind();
}

std::optional<Region> DeviceContext::ClipRegion() const {
    return handle_ ? handle_->state_.clip : std::nullopt;
}

int DeviceContext::SaveDC() {
    if (!handle_) return 0;
    // Copies the entire DcState. The selected bitmap is held in the handle outside that state, so
    // saving and restoring leave it as it is.
    handle_->saved_.push_back(handle_->state_);
    return static_cast<int>(handle_->saved_.size());
}

bool DeviceContext::RestoreDC(int level) {
    if (!handle_) return false;
    auto& saved = handle_->saved_;
    const int count = static_cast<int>(saved.size());
    // Positive levels are the numbers SaveDC returned, negative ones count back from the newest.
    // With three saved states, 1 gives index 0 and -1 gives index 2; level 0 gives -1 and is
    // refused.
    const int index = level < 0 ? count + level : level - 1;
    if (index < 0 || index >= count) return false;
    handle_->state_ = saved[static_cast<size_t>(index)];
    // Drops the restored state together with the ones saved after it, so their level numbers are
    // no longer valid.
    saved.resize(static_cast<size_t>(index));
    return true;
}

// ---- output ----------------------------------------------------------------

RasterTarget DeviceContext::Target() const {
    // An early return hands back this empty target; callers test bitmap or IsDrawable() before
    // they touch pixels.
    RasterTarget t;
    if (!handle_ || !handle_->bitmap_) return t;
    // Taken per drawing call: as few calls into the image as will do.
    QImage& image = handle_->bitmap_->Image();
    uchar* bits = image.bits();  // null without pixels; detached if shared
    if (!bits) return t;
    t.bitmap = handle_->bitmap_;
    t.mono = t.bitmap->IsMonochrome();
    t.base = reinterpret_cast<uint32_t*>(bits);
    // The stride is counted in pixels, not bytes. Monochrome bitmaps also use one 32-bit word per
    // pixel, so the same arithmetic serves both formats.
    t.stride = static_cast<size_t>(image.bytesPerLine()) / sizeof(uint32_t);
    t.width = image.width();
    const Rect bounds{0, 0, t.width, image.height()};
    if (!handle_->state_.clip) {
        t.clip.push_back(bounds);
    } else {
        // Straight from the region's rectangles: no list built per call.
        for (const QRect& q : handle_->state_.clip->AsQRegion()) {
            // Built from position and size because QRect::right() and bottom() name the last pixel
            // inside, whereas Rect edges lie one past it. Cutting to the bounds here lets the row
            // loops work without range checks. Rectangles of a QRegion do not overlap, so an
            // inverting operation reaches a pixel once.
            const Rect c = Rect::FromSize(q.x(), q.y(), q.width(), q.height()).Intersect(bounds);
            if (!c.IsEmpty()) t.clip.push_back(c);
        }
    }
    return t;
}

// Narrows the clip further for a single call. The rectangle is in device coordinates, and the clip
// stored in the handle is not changed.
RasterTarget DeviceContext::Target(const Rect& extraClip) const {
    RasterTarget t = Target();
    ClipRects cut;
    for (const Rect& r : t.clip) {
        const Rect c = r.Intersect(extraClip);
        if (!c.IsEmpty()) cut.push_back(c);
    }
    t.clip = std::move(cut);
    return t;
}

Color DeviceContext::GetPixel(int x, int y) const {
    const RasterTarget t = Target();
    const Point o = ViewportOrg();
    if (!t.bitmap || !t.Inside(x + o.x, y + o.y)) return kInvalidColor;
    return t.bitmap->GetPixel(x + o.x, y + o.y);
}

Color DeviceContext::SetPixel(int x, int y, Color color) {
    const RasterTarget t = Target();
    const Point o = ViewportOrg();
    if (!t.bitmap || !t.Inside(x + o.x, y + o.y)) return kInvalidColor;
    t.bitmap->SetPixel(x + o.x, y + o.y, color);
    // Read back from the bitmap rather than echoed, so the caller sees the colour that was really
    // stored, which may differ from the one asked for on a monochrome bitmap.
    return t.bitmap->GetPixel(x + o.x, y + o.y);
}

Point DeviceContext::MoveTo(int x, int y) {
    if (!handle_) return {};
    const Point previous = handle_->state_.position;
    handle_->state_.position = {x, y};
    return previous;
}

// Takes logical points and adds the origin itself, so callers must not pass points already moved
// to device coordinates. The segments are stamped into one coverage and pixels are written when
// that is emitted.
bool DeviceContext::StrokePath(const Point* points, int count, bool closed) {
    const RasterTarget t = Target();
    if (!handle_ || !points || count < 1) return false;
    const Pen pen = handle_->state_.pen;
    // A null pen, or a target with nothing to draw on, counts as success.
    if (pen.style == PenStyle::Null || !t.IsDrawable()) return true;
    const Point o = handle_->state_.viewportOrg;
    // A pen of width 0 or less draws one pixel wide.
    const int width = std::max(1, pen.width);
    int left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        top = std::min(top, points[i].y);
        right = std::max(right, points[i].x);
        bottom = std::max(bottom, points[i].y);
    }
    // Leaves room for half the pen on each side plus one pixel. For width 5 the margin is 3, so a
    // lone point at x = 10 gets a box from 7 up to, but not including, 14.
    const int margin = width / 2 + 1;
    Coverage cover(left + o.x - margin, top + o.y - margin, right + o.x + margin + 1, bottom + o.y + margin + 1);
    // A closed path has one more segment, whose end index wraps to 0: four points give segments
    // 0-1, 1-2, 2-3 and 3-0. The end points a thin line leaves out are then filled by the start of
    // the next segment.
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const Point a{points[i].x + o.x, points[i].y + o.y};
        const Point b{points[(i + 1) % count].x + o.x, points[(i + 1) % count].y + o.y};
        // A cosmetic line leaves out its end point; a wide one ends in a round cap.
        detail::WalkLine(a, b, width > 1, [&](int x, int y) { cover.Stamp(x, y, width); });
    }
    cover.Emit(t, StoredValue(pen.color, t.mono));
    return true;
}

bool DeviceContext::LineTo(int x, int y) {
    if (!handle_) return false;
    // The old position is captured before it is overwritten. The new one stands even if nothing
    // gets drawn, so a chain of LineTo calls stays connected.
    const Point path[2] = {handle_->state_.position, {x, y}};
    handle_->state_.position = {x, y};
    return StrokePath(path, 2, false);
}

bool DeviceContext::Polyline(const Point* points, int count) {
    if (!handle_ || !points || count < 2) return false;
    return StrokePath(points, count, false);
}

// Expects spans already in device coordinates with x1 one past the last pixel. A null brush is a
// success that draws nothing.
bool DeviceContext::FillDeviceSpans(const std::vector<Span>& spans, const Brush& brush) {
    const RasterTarget t = Target();
    if (brush.style == BrushStyle::Null || !t.IsDrawable()) return true;
    const uint32_t value = StoredValue(brush.color, t.mono);
    for (const Span& s : spans) t.FillSpan(s.y, s.x0, s.x1, value);
    return true;
}

bool DeviceContext::Polygon(const Point* points, int count) {
    if (!handle_ || !points || count < 2) return false;
    const Point o = handle_->state_.viewportOrg;
    std::vector<Point> device(points, points + count);
    for (Point& p : device) p = {p.x + o.x, p.y + o.y};
    FillDeviceSpans(PolygonSpans(device.data(), count), handle_->state_.brush);
    // Passes the logical points, not the device copy, or the origin would be added twice. Stroking
    // after the fill lets the outline cover the edge of the interior.
    return StrokePath(points, count, true);
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    if (!handle_) return false;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const bool nullPen = handle_->state_.pen.style == PenStyle::Null;
    const Point o = handle_->state_.viewportOrg;
    // Without a frame the filled area is one pixel smaller at the right and bottom: 0, 0, 10, 10
    // fills columns and rows 0 to 8. With a pen the fill covers the full rectangle and the frame
    // is drawn over it.
    const int inset = nullPen ? 1 : 0;
    std::vector<Span> spans;
    for (int y = top; y < bottom - inset; ++y) spans.push_back({y + o.y, left + o.x, right - inset + o.x});
    FillDeviceSpans(spans, handle_->state_.brush);
    if (nullPen || right - left < 1 || bottom - top < 1) return true;
    // The right and bottom edges are exclusive, so the frame runs through right - 1 and bottom -
    // 1.
    const Point corners[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    if (right - left == 1 || bottom - top == 1) {
        // A one-pixel-wide frame is a single line, its far end included.
        const Point line[3] = {corners[0], corners[2], corners[2]};
        const Pen pen = handle_->state_.pen;
        // StrokePath includes the end point for wide pens. It leaves it out for thin ones, which
        // are therefore plotted directly below.
        if (std::max(1, pen.width) > 1) return StrokePath(line, 2, false);
        const RasterTarget t = Target();
        const uint32_t value = StoredValue(pen.color, t.mono);
        detail::WalkLine({line[0].x + o.x, line[0].y + o.y}, {line[1].x + o.x, line[1].y + o.y}, true,
                         [&](int x, int y) { t.Plot(x, y, value); });
        return true;
    }
    return StrokePath(corners, 4, true);
}

bool DeviceContext::FillRect(const Rect& rect, const Brush& brush) {
    if (!handle_) return false;
    const Point o = handle_->state_.viewportOrg;
    std::vector<Span> spans;
    for (int y = rect.top; y < rect.bottom; ++y) spans.push_back({y + o.y, rect.left + o.x, rect.right + o.x});
    return FillDeviceSpans(spans, brush);
}

// The region here is logical and is shifted by the origin, unlike the one given to
// SelectClipRegion.
bool DeviceContext::FillRegion(const Region& logicalRegion, const Brush& brush) {
    if (!handle_) return false;
    const Point o = handle_->state_.viewportOrg;
    std::vector<Span> spans;
    for (const Rect& r : logicalRegion.Rects())
        for (int y = r.top; y < r.bottom; ++y) spans.push_back({y + o.y, r.left + o.x, r.right + o.x});
    return FillDeviceSpans(spans, brush);
}

// ---- block transfers ---------------------------------------------------------

bool RopUsesSource(Rop rop) {
    // Operations in this list need a source context in StretchBlt and are refused by PatBlt.
    return rop == Rop::SrcCopy || rop == Rop::SrcAnd || rop == Rop::SrcPaint || rop == Rop::SrcInvert;
}

namespace {

// Colour conversion between a source and a destination format.
enum class Conversion { Same, MonoToColor, ColorToMono };

// StretchBlt fills zeroAs and oneAs from the text and background colours of the destination, but
// bkValue from the background colour of the source.
struct ConversionColors {
    uint32_t zeroAs = 0, oneAs = 0;  // mono -> colour
    uint32_t bkValue = 0;            // colour -> mono: this source value becomes 1
};

// The branch is settled at compile time. Towards monochrome the match with bkValue is exact, so on
// a white background even a nearly white pixel becomes 0. In the other direction any nonzero pixel
// value counts as 1.
template <Conversion C>
inline uint32_t Convert(uint32_t s, const ConversionColors& c) {
    if constexpr (C == Conversion::Same) return s;
    else if constexpr (C == Conversion::MonoToColor) return (s & kPixelMask) ? c.oneAs : c.zeroAs;
    else return (s & kPixelMask) == c.bkValue ? 0xFFFFFFFFu : 0xFF000000u;
}

template <Rop R>
inline uint32_t Combine(uint32_t s, uint32_t d) {
    uint32_t v;
    if constexpr (R == Rop::SrcCopy) v = s;
    else if constexpr (R == Rop::SrcAnd) v = s & d;
    else if constexpr (R == Rop::SrcPaint) v = s | d;
    else v = s ^ d;
    // The top byte is set again because the operation can clear it: 0xFF112233 xor itself is 0,
    // and it must be stored as opaque black, 0xFF000000.
    return 0xFF000000u | (v & kPixelMask);
}

// One row of a source operation: out[i] = rop(convert(in[i]), out[i]). The
// function is chosen once per call, so the loop carries no switch.
using SourceRowFn = void (*)(uint32_t* out, const uint32_t* in, int n, const ConversionColors& c);

template <Rop R, Conversion C>
void SourceRow(uint32_t* out, const uint32_t* in, int n, const ConversionColors& c) {
    if constexpr (R == Rop::SrcCopy && C == Conversion::Same) {
        // memcpy needs rows that do not overlap. StretchBlt handles plain copies within one bitmap
        // with memmove before it would get here.
        std::memcpy(out, in, sizeof(uint32_t) * static_cast<size_t>(n));
    } else {
        for (int i = 0; i < n; ++i) out[i] = Combine<R>(Convert<C>(in[i], c), out[i]);
    }
}

template <Conversion C>
SourceRowFn PickSourceRow(Rop rop) {
    switch (rop) {
    case Rop::SrcAnd: return &SourceRow<Rop::SrcAnd, C>;
    case Rop::SrcPaint: return &SourceRow<Rop::SrcPaint, C>;
    case Rop::SrcInvert: return &SourceRow<Rop::SrcInvert, C>;
    // Also the answer for operations without a source, but StretchBlt has dealt with those before
    // it picks a row function.
    default: return &SourceRow<Rop::SrcCopy, C>;
    }
}

SourceRowFn PickSourceRow(Rop rop, Conversion c) {
    switch (c) {
    case Conversion::MonoToColor: return PickSourceRow<Conversion::MonoToColor>(rop);
    case Conversion::ColorToMono: return PickSourceRow<Conversion::ColorToMono>(rop);
    default: return PickSourceRow<Conversion::Same>(rop);
    }
}

// Fills this large would push their own first rows out of the cache before
// they end (a second-level cache is about this size): written past the cache.
constexpr int64_t kStreamedFillPixels = 256 * 1024;

// A row of one value, written to memory without first reading its lines.
void StreamRow(uint32_t* out, int n, uint32_t value) {
    // Streaming stores need a 16-byte aligned address, so single pixels are written until out is
    // aligned; an address 8 bytes past a boundary takes two. Blocks of four pixels follow.
    uint32_t* const end = out + n;
#if defined(__x86_64__)
    while ((reinterpret_cast<uintptr_t>(out) & 15) && out < end) *out++ = value;
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; end - out >= 4; out += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(out), v);
#endif
    // Writes the last zero to three pixels after the blocks, or the complete row where the
    // streaming code is not compiled in.
    std::fill(out, end, value);
}

// Streamed rows reach memory in no fixed order with other stores: ordered
// before the call returns.
void EndStreamedRows() {
#if defined(__x86_64__)
    _mm_sfence();
#endif
}

// A row of an operation without source.
void PatternRow(Rop rop, uint32_t* out, int n, uint32_t pattern) {
    // Each result has its top byte set to 0xFF, so the inversion affects the colour bits and not
    // the alpha. An operation not listed leaves the row as it was.
    switch (rop) {
    case Rop::PatCopy: std::fill(out, out + n, 0xFF000000u | (pattern & kPixelMask)); break;
    case Rop::Blackness: std::fill(out, out + n, 0xFF000000u); break;
    case Rop::Whiteness: std::fill(out, out + n, 0xFFFFFFFFu); break;
    case Rop::DstInvert:
        for (int i = 0; i < n; ++i) out[i] = 0xFF000000u | (~out[i] & kPixelMask);
        break;
    default: break;
    }
}

// Destination index i of a stretch takes source indices [first[i], first[i] +
// count[i]) (before clipping to the source). Built with a running remainder:
// no division per pixel.
struct StretchTable {
    std::vector<int> first, count;
    // Entries for destination indices [from, to) of a d-long destination over
    // an s-long source.
    void Build(int from, int to, int s, int d) {
        // Requires d > 0, which StretchBlt ensures by returning early on an empty destination.
        // Shrinking 5 to 2 gives first {0, 2} and count {2, 3}; enlarging 3 to 5 gives first {0,
        // 0, 1, 1, 2} with each count 1.
        const int n = std::max(0, to - from);
        first.resize(static_cast<size_t>(n));
        count.resize(static_cast<size_t>(n));
        const int64_t whole = s / d, part = s % d;
        // Starts from the exact position of index from instead of 0, so pieces cut by different
        // clip rectangles join up as one unclipped stretch would. The products are 64-bit to keep
        // large coordinates from overflowing.
        int64_t q = int64_t(from) * s / d, r = int64_t(from) * s % d;
        for (int i = 0; i < n; ++i) {
            const int64_t begin = q;
            q += whole;
            r += part;
            // One subtraction is enough: r and part are both below d, so their sum is below 2d.
            if (r >= d) {
                r -= d;
                ++q;
            }
            first[static_cast<size_t>(i)] = static_cast<int>(begin);
            // When enlarging, q may not advance between neighbours; the minimum of 1 still gives
            // the pixel a source.
            count[static_cast<size_t>(i)] = static_cast<int>(std::max<int64_t>(1, q - begin));
        }
    }
};

// Rounded quotients by a small divisor through a reciprocal.
struct Divider {
    // The reciprocal is 2^32 / n rounded up, in 64 bits because n = 1 needs 2^32 itself. For n
    // below 4096 a sum of 8-bit channels plus n/2 stays under 2^20, so the error is under 1/4096
    // and cannot reach the next integer. For n = 3 and x = 5, 6 * 1431655766 >> 32 gives 2.
    explicit Divider(uint32_t n) : n_(n), inv_(n < 4096 ? ((uint64_t(1) << 32) + n - 1) / n : 0) {}
    uint32_t Rounded(uint32_t x) const {  // (x + n/2) / n
        x += n_ / 2;
        return inv_ ? static_cast<uint32_t>((uint64_t(x) * inv_) >> 32) : x / n_;
    }
    uint32_t n_;
    uint64_t inv_;
};

// Fills buf[i] for destination columns [0, n) of one stretched row; sets
// have[i] where a source pixel exists.
using StretchRowFn = void (*)(const Bitmap& src, const StretchTable& cols, int sx0, int rowFirst, int rowCount,
                              const ConversionColors& c, bool mono, uint32_t* buf, uint8_t* have);

// Pixels are converted to the destination format before they are merged. Where have[i] is 0,
// buf[i] is not set and must not be used.
template <StretchMode M, Conversion C>
void StretchRow(const Bitmap& src, const StretchTable& cols, int sx0, int rowFirst, int rowCount,
                const ConversionColors& c, bool mono, uint32_t* buf, uint8_t* have) {
    const int n = static_cast<int>(cols.first.size());
    if constexpr (M == StretchMode::ColorOnColor) {
        (void)rowCount;
        (void)mono;
        const bool rowIn = rowFirst >= 0 && rowFirst < src.Height();
        // The null pointer for a row outside the source is never read, since have[i] is then 0 for
        // every column.
        const uint32_t* in = rowIn ? src.Row(rowFirst) : nullptr;
        const int w = src.Width();
        for (int i = 0; i < n; ++i) {
            const int x = sx0 + cols.first[static_cast<size_t>(i)];
            have[i] = rowIn && x >= 0 && x < w;
            if (have[i]) buf[i] = Convert<C>(in[x], c);
        }
    } else {
        // Every destination pixel merges a block of source pixels, cut to the source.
        const int ya = std::max(0, rowFirst), yb = std::min(src.Height(), rowFirst + rowCount);
        const int w = src.Width();
        // The block lies wholly above or below the source. The flags must be cleared because the
        // caller reuses the array from row to row.
        if (ya >= yb) {
            std::fill(have, have + n, uint8_t(0));
            return;
        }
        // Rows from one base: no call into the image per merged pixel.
        const uint32_t* base = src.Row(ya);
        const size_t stride = static_cast<size_t>(src.Image().bytesPerLine()) / sizeof(uint32_t);
        const int rowsIn = yb - ya;
        // Zero cannot be a real count, so the first averaged pixel builds its divider. Later ones
        // rebuild it when the block size changes.
        uint32_t lastCount = 0;
        Divider div(1);
        for (int i = 0; i < n; ++i) {
            const int x0 = sx0 + cols.first[static_cast<size_t>(i)];
            const int xa = std::max(0, x0), xb = std::min(w, x0 + cols.count[static_cast<size_t>(i)]);
            have[i] = xa < xb;
            if (!have[i]) continue;
            const uint32_t first = Convert<C>(base[xa], c);
            if constexpr (M == StretchMode::Halftone) {
                // Counts just the pixels inside the source, so a block hanging over the edge is
                // not darkened by missing ones.
                const uint32_t count = static_cast<uint32_t>((xb - xa) * rowsIn);
                if (count == 1) {
                    buf[i] = first;
                    continue;
                }
                uint32_t r = 0, g = 0, b = 0;
                for (int y = 0; y < rowsIn; ++y) {
                    const uint32_t* in = base + static_cast<size_t>(y) * stride;
                    for (int x = xa; x < xb; ++x) {
                        const uint32_t v = Convert<C>(in[x], c);
                        r += (v >> 16) & 255;
                        g += (v >> 8) & 255;
                        b += v & 255;
                    }
                }
                if (count != lastCount) {
                    div = Divider(count);
                    lastCount = count;
                }
                // An average of monochrome pixels can be a grey, which StoredValue turns back into
                // a value the destination format can hold.
                buf[i] = StoredValue(Rgb(div.Rounded(r), div.Rounded(g), div.Rounded(b)), mono);
            } else {
                // BlackOnWhite keeps the bits set in all pixels, so black wins; WhiteOnBlack keeps
                // those set in any, so white wins. The first pixel is merged a second time in the
                // loop, which changes nothing.
                uint32_t v = first;
                for (int y = 0; y < rowsIn; ++y) {
                    const uint32_t* in = base + static_cast<size_t>(y) * stride;
                    for (int x = xa; x < xb; ++x) {
                        if constexpr (M == StretchMode::BlackOnWhite) v &= Convert<C>(in[x], c);
                        else v |= Convert<C>(in[x], c);
                    }
                }
                buf[i] = v;
            }
        }
    }
}

template <Conversion C>
StretchRowFn PickStretchRow(StretchMode m) {
    switch (m) {
    case StretchMode::BlackOnWhite: return &StretchRow<StretchMode::BlackOnWhite, C>;
    case StretchMode::WhiteOnBlack: return &StretchRow<StretchMode::WhiteOnBlack, C>;
    case StretchMode::Halftone: return &StretchRow<StretchMode::Halftone, C>;
    default: return &StretchRow<StretchMode::ColorOnColor, C>;
    }
}

StretchRowFn PickStretchRow(StretchMode m, Conversion c) {
    switch (c) {
    case Conversion::MonoToColor: return PickStretchRow<Conversion::MonoToColor>(m);
    case Conversion::ColorToMono: return PickStretchRow<Conversion::ColorToMono>(m);
    default: return PickStretchRow<Conversion::Same>(m);
    }
}

// Reading from the bitmap being written, where rows cannot be ordered, needs a copy.
const Bitmap* CopyOf(const Bitmap& from, Bitmap& copy) {
    copy.Create(from.Width(), from.Height(), from.Format());
    // QImage::copy() copies the pixels at once, so later writes to the original do not show up
    // here. The returned pointer refers to the caller's bitmap, which must outlive its use.
    copy.Image() = from.Image().copy();
    return &copy;
}

}  // namespace

bool DeviceContext::PatBlt(int x, int y, int width, int height, Rop rop) {
    if (!handle_ || RopUsesSource(rop)) return false;
    // The null source is acceptable because operations that would read it were refused above.
    return BitBlt(x, y, width, height, nullptr, 0, 0, rop);
}

bool DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                           Rop rop) {
    return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                               int sw, int sh, Rop rop) {
    // Negative sizes are refused, not treated as mirroring. Failures are reported before the cases
    // with nothing to draw, so a missing source returns false even for an empty destination.
    if (!handle_ || width < 0 || height < 0 || sw < 0 || sh < 0) return false;
    const bool usesSource = RopUsesSource(rop);
    const Bitmap* src = nullptr;
    if (usesSource) {
        if (!source || !source->handle_ || !source->handle_->bitmap_ || source->handle_->bitmap_->IsNull())
            return false;
        src = source->handle_->bitmap_;
    }
    const RasterTarget t = Target();
    if (!t.IsDrawable() || width == 0 || height == 0) return true;
    if (rop == Rop::PatCopy && handle_->state_.brush.style == BrushStyle::Null) return true;
    if (usesSource && (sw == 0 || sh == 0)) return true;

    const Point o = handle_->state_.viewportOrg;
    const int dx0 = x + o.x, dy0 = y + o.y;
    const Rect dest = Rect::FromSize(dx0, dy0, width, height);

    if (!usesSource) {
        const uint32_t pattern = StoredValue(handle_->state_.brush.color, t.mono);
        const bool solid = rop == Rop::PatCopy || rop == Rop::Blackness || rop == Rop::Whiteness;
        const uint32_t value = rop == Rop::Blackness   ? 0xFF000000u
                               : rop == Rop::Whiteness ? 0xFFFFFFFFu
                                                       : 0xFF000000u | (pattern & kPixelMask);
        bool streamed = false;
        for (const Rect& c : t.clip) {
            const Rect area = c.Intersect(dest);
            if (area.IsEmpty()) continue;
            // The limit applies to each clipped piece: 512 x 512 is exactly 262144 pixels and is
            // streamed, 511 x 512 is not. DstInvert is excluded because it has to read the old
            // pixels.
            if (solid && int64_t(area.Width()) * area.Height() >= kStreamedFillPixels) {
                for (int py = area.top; py < area.bottom; ++py) StreamRow(t.Row(py) + area.left, area.Width(), value);
                streamed = true;
                continue;
            }
            for (int py = area.top; py < area.bottom; ++py)
                PatternRow(rop, t.Row(py) + area.left, area.Width(), pattern);
        }
        // One fence after the last piece is enough, so it is not repeated per row.
        if (streamed) EndStreamedRows();
        return true;
    }

    // The source rectangle follows the viewport origin of its own context. The source's clip
    // region is not consulted; reading is limited by the bitmap's size alone.
    const Point so = source->handle_->state_.viewportOrg;
    const int sx0 = sx + so.x, sy0 = sy + so.y;
    ConversionColors colors;
    colors.zeroAs = StoredValue(handle_->state_.textColor, false);
    colors.oneAs = StoredValue(handle_->state_.bkColor, false);
    colors.bkValue = source->handle_->state_.bkColor & kPixelMask;
    const Conversion conversion = src->IsMonochrome() == t.mono ? Conversion::Same
                                  : src->IsMonochrome()           ? Conversion::MonoToColor
                                                                  : Conversion::ColorToMono;
    const bool stretched = sw != width || sh != height;
    const bool sameBitmap = src == t.bitmap;

    if (!stretched) {
        const SourceRowFn row = PickSourceRow(rop, conversion);
        // The source bitmap's bounds in destination coordinates; intersecting with them leaves
        // pixels without a source untouched. With sx0 = -5 the first five columns stay as they
        // were.
        const Rect inSource{dx0 - sx0, dy0 - sy0, dx0 - sx0 + src->Width(), dy0 - sy0 + src->Height()};
        // Within one bitmap the rows are visited so that each is read before it
        // is written; each row's source goes through a buffer.
        Bitmap copy;
        std::vector<uint32_t> rowBuffer;
        // With several clip rectangles, writing one could destroy source pixels a later one still
        // needs, and row order within a rectangle cannot prevent that.
        if (sameBitmap && t.clip.size() > 1) src = CopyOf(*src, copy);
        const bool viaBuffer = src == t.bitmap;
        for (const Rect& c : t.clip) {
            const Rect area = c.Intersect(dest).Intersect(inSource);
            if (area.IsEmpty()) continue;
            const int n = area.Width();
            // Moving down must start at the bottom. Copying rows 0-3 to 2-5 from the top would
            // overwrite row 2 before it is read for row 4.
            const bool upwards = viaBuffer && dy0 > sy0;
            for (int k = 0; k < area.Height(); ++k) {
                const int py = upwards ? area.bottom - 1 - k : area.top + k;
                // Maps the clipped destination position back to the source; inSource guarantees
                // that the row and the columns exist.
                const uint32_t* in = src->Row(py - dy0 + sy0) + (area.left - dx0 + sx0);
                uint32_t* out = t.Row(py) + area.left;
                if (viaBuffer) {
                    if (rop == Rop::SrcCopy && conversion == Conversion::Same) {
                        // memmove copes with a source and destination that overlap within the same
                        // row, as in a sideways scroll.
                        std::memmove(out, in, sizeof(uint32_t) * static_cast<size_t>(n));
                        continue;
                    }
                    rowBuffer.assign(in, in + n);
                    in = rowBuffer.data();
                }
                row(out, in, n, colors);
            }
        }
        return true;
    }

    Bitmap copy;
    // A stretch reads several source positions in an order that no choice of row direction can
    // protect, so one bitmap used for both sides is copied first.
    if (sameBitmap) src = CopyOf(*src, copy);
    const StretchMode mode = handle_->state_.stretchMode;
    const StretchRowFn gather = PickStretchRow(mode, conversion);
    // The gathered row is already in the destination format; converting it again would change its
    // colours.
    const SourceRowFn apply = PickSourceRow(rop, Conversion::Same);
    StretchTable cols, rows;
    std::vector<uint32_t> buf;
    std::vector<uint8_t> have;
    for (const Rect& c : t.clip) {
        const Rect area = c.Intersect(dest);
        if (area.IsEmpty()) continue;
        // Indices count from the unclipped destination corner and cannot be negative, because area
        // lies inside dest.
        cols.Build(area.left - dx0, area.right - dx0, sw, width);
        rows.Build(area.top - dy0, area.bottom - dy0, sh, height);
        const int n = area.Width();
        buf.resize(static_cast<size_t>(n));
        have.resize(static_cast<size_t>(n));
        for (int k = 0; k < area.Height(); ++k) {
            // ColorOnColor takes one row and drops the rest; the other modes merge the full block.
            const int rowCount = mode == StretchMode::ColorOnColor ? 1 : rows.count[static_cast<size_t>(k)];
            gather(*src, cols, sx0, sy0 + rows.first[static_cast<size_t>(k)], rowCount, colors, t.mono, buf.data(),
                   have.data());
            uint32_t* out = t.Row(area.top + k) + area.left;
            // Runs of columns that found a source pixel.
            for (int i = 0; i < n;) {
                if (!have[static_cast<size_t>(i)]) {
                    ++i;
                    continue;
                }
                // Flags 0 1 1 0 1 give the runs [1, 3) and [4, 5). Columns between runs keep their
                // old pixels, even for a plain copy.
                int e = i;
                while (e < n && have[static_cast<size_t>(e)]) ++e;
                apply(out + i, buf.data() + i, e - i, colors);
                i = e;
            }
        }
    }
    return true;
}

}  // namespace platform::gdi
