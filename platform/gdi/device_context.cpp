#include "platform/gdi/device_context.h"

#include <cstring>

#include "platform/gdi/raster_internal.h"

namespace platform::gdi {

using detail::Coverage;
using detail::RasterTarget;

// ---- handles ---------------------------------------------------------------

std::unique_ptr<DcHandle> DcHandle::CreateMemory() {
    std::unique_ptr<DcHandle> h(new DcHandle());
    h->stock_ = std::make_unique<Bitmap>(1, 1, BitmapFormat::Monochrome);
    h->stock_->selectedIn_ = h.get();
    h->bitmap_ = h->stock_.get();
    return h;
}

std::unique_ptr<DcHandle> DcHandle::CreateFixed(Bitmap* target) {
    std::unique_ptr<DcHandle> h(new DcHandle());
    h->fixed_ = true;
    h->bitmap_ = target;
    return h;
}

DcHandle::~DcHandle() {
    if (bitmap_ && bitmap_->selectedIn_ == this) bitmap_->selectedIn_ = nullptr;
}

void DcHandle::ResetState() {
    state_ = DcState();
    saved_.clear();
}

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

void DeviceContext::Attach(DcHandle* handle) {
    owned_.reset();
    handle_ = handle;
}

DcHandle* DeviceContext::Detach() {
    DcHandle* h = handle_;
    handle_ = nullptr;
    owned_.release();  // the caller takes the handle over
    return h;
}

Bitmap* DeviceContext::SelectBitmap(Bitmap* bitmap) {
    if (!handle_ || handle_->fixed_ || !bitmap) return nullptr;
    if (bitmap->selectedIn_ && bitmap->selectedIn_ != handle_) return nullptr;
    Bitmap* previous = handle_->bitmap_;
    if (previous == bitmap) return previous;
    if (previous) previous->selectedIn_ = nullptr;
    handle_->bitmap_ = bitmap;
    bitmap->selectedIn_ = handle_;
    return previous;
}

Bitmap* DeviceContext::CurrentBitmap() const { return handle_ ? handle_->bitmap_ : nullptr; }

#define DC_SWAP(field, value)            \
    if (!handle_) return {};             \
    auto previous = handle_->state_.field; \
    handle_->state_.field = value;        \
    return previous

Pen DeviceContext::SelectPen(const Pen& pen) { DC_SWAP(pen, pen); }
Brush DeviceContext::SelectBrush(const Brush& brush) { DC_SWAP(brush, brush); }
Font DeviceContext::SelectFont(const Font& font) { DC_SWAP(font, font); }
const Palette* DeviceContext::SelectPalette(const Palette* palette, bool) { DC_SWAP(palette, palette); }
Color DeviceContext::SetTextColor(Color color) { DC_SWAP(textColor, color & kPixelMask); }
Color DeviceContext::SetBkColor(Color color) { DC_SWAP(bkColor, color & kPixelMask); }
BkMode DeviceContext::SetBkMode(BkMode mode) { DC_SWAP(bkMode, mode); }
int DeviceContext::SetTextAlign(int align) { DC_SWAP(textAlign, align); }
StretchMode DeviceContext::SetStretchBltMode(StretchMode mode) { DC_SWAP(stretchMode, mode); }
#undef DC_SWAP

int DeviceContext::RealizePalette() { return 0; }

Point DeviceContext::SetViewportOrg(int x, int y) {
    if (!handle_) return {};
    const Point previous = handle_->state_.viewportOrg;
    handle_->state_.viewportOrg = {x, y};
    return previous;
}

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
    handle_->saved_.push_back(handle_->state_);
    return static_cast<int>(handle_->saved_.size());
}

bool DeviceContext::RestoreDC(int level) {
    if (!handle_) return false;
    auto& saved = handle_->saved_;
    const int count = static_cast<int>(saved.size());
    const int index = level < 0 ? count + level : level - 1;
    if (index < 0 || index >= count) return false;
    handle_->state_ = saved[static_cast<size_t>(index)];
    saved.resize(static_cast<size_t>(index));
    return true;
}

// ---- output ----------------------------------------------------------------

RasterTarget DeviceContext::Target() const {
    RasterTarget t;
    if (!handle_ || !handle_->bitmap_ || handle_->bitmap_->IsNull()) return t;
    t.bitmap = handle_->bitmap_;
    t.mono = t.bitmap->IsMonochrome();
    const Rect bounds = t.bitmap->Bounds();
    if (!handle_->state_.clip) {
        t.clip.push_back(bounds);
    } else {
        for (const Rect& r : handle_->state_.clip->Rects()) {
            const Rect c = r.Intersect(bounds);
            if (!c.IsEmpty()) t.clip.push_back(c);
        }
    }
    return t;
}

RasterTarget DeviceContext::Target(const Rect& extraClip) const {
    RasterTarget t = Target();
    std::vector<Rect> cut;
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
    return t.bitmap->GetPixel(x + o.x, y + o.y);
}

Point DeviceContext::MoveTo(int x, int y) {
    if (!handle_) return {};
    const Point previous = handle_->state_.position;
    handle_->state_.position = {x, y};
    return previous;
}

bool DeviceContext::StrokePath(const Point* points, int count, bool closed) {
    const RasterTarget t = Target();
    if (!handle_ || !points || count < 1) return false;
    const Pen pen = handle_->state_.pen;
    if (pen.style == PenStyle::Null || !t.IsDrawable()) return true;
    const Point o = handle_->state_.viewportOrg;
    const int width = std::max(1, pen.width);
    int left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        top = std::min(top, points[i].y);
        right = std::max(right, points[i].x);
        bottom = std::max(bottom, points[i].y);
    }
    const int margin = width / 2 + 1;
    Coverage cover(left + o.x - margin, top + o.y - margin, right + o.x + margin + 1, bottom + o.y + margin + 1);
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
    const Point path[2] = {handle_->state_.position, {x, y}};
    handle_->state_.position = {x, y};
    return StrokePath(path, 2, false);
}

bool DeviceContext::Polyline(const Point* points, int count) {
    if (!handle_ || !points || count < 2) return false;
    return StrokePath(points, count, false);
}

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
    return StrokePath(points, count, true);
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    if (!handle_) return false;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const bool nullPen = handle_->state_.pen.style == PenStyle::Null;
    const Point o = handle_->state_.viewportOrg;
    const int inset = nullPen ? 1 : 0;
    std::vector<Span> spans;
    for (int y = top; y < bottom - inset; ++y) spans.push_back({y + o.y, left + o.x, right - inset + o.x});
    FillDeviceSpans(spans, handle_->state_.brush);
    if (nullPen || right - left < 1 || bottom - top < 1) return true;
    const Point corners[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    if (right - left == 1 || bottom - top == 1) {
        // A one-pixel-wide frame is a single line, its far end included.
        const Point line[3] = {corners[0], corners[2], corners[2]};
        const Pen pen = handle_->state_.pen;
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
    return rop == Rop::SrcCopy || rop == Rop::SrcAnd || rop == Rop::SrcPaint || rop == Rop::SrcInvert;
}

namespace {

inline uint32_t ApplyRop(Rop rop, uint32_t s, uint32_t d, uint32_t p) {
    uint32_t v = 0;
    switch (rop) {
    case Rop::SrcCopy: v = s; break;
    case Rop::SrcAnd: v = s & d; break;
    case Rop::SrcPaint: v = s | d; break;
    case Rop::SrcInvert: v = s ^ d; break;
    case Rop::PatCopy: v = p; break;
    case Rop::Blackness: v = 0; break;
    case Rop::Whiteness: v = kPixelMask; break;
    case Rop::DstInvert: v = ~d; break;
    }
    return 0xFF000000u | (v & kPixelMask);
}

// Turns source pixel values into the destination's format.
struct Converter {
    bool fromMono, toMono;
    uint32_t zeroAs, oneAs;  // mono -> colour
    uint32_t bkValue;        // colour -> mono
    uint32_t operator()(uint32_t s) const {
        if (fromMono == toMono) return s;
        if (fromMono) return (s & kPixelMask) ? oneAs : zeroAs;
        return ((s & kPixelMask) == bkValue) ? 0xFFFFFFFFu : 0xFF000000u;
    }
};

uint32_t Average(const uint32_t* values, int n, bool mono) {
    int r = 0, g = 0, b = 0;
    for (int i = 0; i < n; ++i) {
        r += RedOf(values[i]);
        g += GreenOf(values[i]);
        b += BlueOf(values[i]);
    }
    const Color c = Rgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
    return StoredValue(c, mono);
}

}  // namespace

bool DeviceContext::PatBlt(int x, int y, int width, int height, Rop rop) {
    if (!handle_ || RopUsesSource(rop)) return false;
    return BitBlt(x, y, width, height, nullptr, 0, 0, rop);
}

bool DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                           Rop rop) {
    return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy,
                               int sw, int sh, Rop rop) {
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
    int sx0 = 0, sy0 = 0;
    Converter convert{false, t.mono, 0, 0, 0};
    // Reading from the bitmap being written needs a copy of the source first.
    Bitmap copy;
    if (usesSource) {
        const Point so = source->handle_->state_.viewportOrg;
        sx0 = sx + so.x;
        sy0 = sy + so.y;
        convert.fromMono = src->IsMonochrome();
        convert.zeroAs = StoredValue(handle_->state_.textColor, false);
        convert.oneAs = StoredValue(handle_->state_.bkColor, false);
        convert.bkValue = source->handle_->state_.bkColor & kPixelMask;
        if (src == t.bitmap) {
            copy.Create(src->Width(), src->Height(), src->Format());
            copy.Image() = src->Image().copy();
            src = &copy;
        }
    }
    const uint32_t pattern = StoredValue(handle_->state_.brush.color, t.mono);
    const StretchMode mode = handle_->state_.stretchMode;
    const bool stretched = sw != width || sh != height;
    const Rect dest = Rect::FromSize(dx0, dy0, width, height);
    const int srcW = src ? src->Width() : 0, srcH = src ? src->Height() : 0;

    // Source columns (rows) that land on destination column (row) i.
    auto spanOf = [](int i, int s, int d, int& first, int& count) {
        first = static_cast<int>(int64_t(i) * s / d);
        const int next = static_cast<int>(int64_t(i + 1) * s / d);
        count = std::max(1, next - first);
    };
    std::vector<uint32_t> merged;

    for (const Rect& c : t.clip) {
        Rect area = c.Intersect(dest);
        if (area.IsEmpty()) continue;
        if (usesSource && !stretched) {
            // Only where the source pixel exists.
            area = area.Intersect(Rect{dx0 - sx0, dy0 - sy0, dx0 - sx0 + srcW, dy0 - sy0 + srcH});
            if (area.IsEmpty()) continue;
        }
        for (int py = area.top; py < area.bottom; ++py) {
            uint32_t* out = t.bitmap->Row(py);
            if (!usesSource) {
                for (int px = area.left; px < area.right; ++px) out[px] = ApplyRop(rop, 0, out[px], pattern);
                continue;
            }
            if (!stretched) {
                const uint32_t* in = src->Row(py - dy0 + sy0) + (area.left - dx0 + sx0);
                const int n = area.right - area.left;
                uint32_t* o = out + area.left;
                if (rop == Rop::SrcCopy && convert.fromMono == convert.toMono) {
                    std::memcpy(o, in, sizeof(uint32_t) * n);
                    continue;
                }
                for (int i = 0; i < n; ++i) o[i] = ApplyRop(rop, convert(in[i]), o[i], 0);
                continue;
            }
            int rowFirst, rowCount;
            spanOf(py - dy0, sh, height, rowFirst, rowCount);
            if (mode == StretchMode::ColorOnColor) rowCount = 1;
            for (int px = area.left; px < area.right; ++px) {
                int colFirst, colCount;
                spanOf(px - dx0, sw, width, colFirst, colCount);
                if (mode == StretchMode::ColorOnColor) colCount = 1;
                merged.clear();
                for (int j = 0; j < rowCount; ++j) {
                    const int syy = sy0 + rowFirst + j;
                    if (syy < 0 || syy >= srcH) continue;
                    const uint32_t* in = src->Row(syy);
                    for (int i = 0; i < colCount; ++i) {
                        const int sxx = sx0 + colFirst + i;
                        if (sxx >= 0 && sxx < srcW) merged.push_back(convert(in[sxx]));
                    }
                }
                if (merged.empty()) continue;
                uint32_t s = merged[0];
                if (mode == StretchMode::BlackOnWhite) {
                    for (uint32_t v : merged) s &= v;
                } else if (mode == StretchMode::WhiteOnBlack) {
                    for (uint32_t v : merged) s |= v;
                } else if (mode == StretchMode::Halftone && merged.size() > 1) {
                    s = Average(merged.data(), static_cast<int>(merged.size()), t.mono);
                }
                out[px] = ApplyRop(rop, s, out[px], 0);
            }
        }
    }
    return true;
}

}  // namespace platform::gdi
