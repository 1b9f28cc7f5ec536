#pragma once
// Internal to the drawing layer: where a context's output lands, and a
// coverage mask that turns shapes into spans.
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_objects.h"

namespace platform::gdi::detail {

// Clip rectangles held inline while they are few (a repaint's clip is one
// rectangle): taking a context's target allocates nothing per call.
class ClipRects {
public:
    void push_back(const Rect& r) {
        if (!heap_ && count_ < kInline) {
            inline_.rects[count_++] = r;
            return;
        }
        if (!heap_) {
            more_.assign(inline_.rects, inline_.rects + count_);
            heap_ = true;
        }
        more_.push_back(r);
        ++count_;
    }
    const Rect* begin() const { return heap_ ? more_.data() : inline_.rects; }
    const Rect* end() const { return begin() + count_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Rect& operator[](size_t i) const { return begin()[i]; }

private:
    static constexpr size_t kInline = 4;
    // Left unset until pushed: a target is taken per drawing call.
    union Inline {
        Inline() {}
        Rect rects[kInline];
    } inline_;
    std::vector<Rect> more_;
    size_t count_ = 0;
    bool heap_ = false;
};

// The bitmap of a context and the device rectangles that may change (the clip
// region cut to the bitmap).
struct RasterTarget {
    Bitmap* bitmap = nullptr;
    bool mono = false;
    ClipRects clip;
    // The first row, the row pitch and the row's width in pixels, taken
    // once: rows are addressed without a call into the image per span.
    uint32_t* base = nullptr;
    size_t stride = 0;
    int width = 0;

    bool IsDrawable() const { return bitmap && !clip.empty(); }
    uint32_t* Row(int y) const { return base + static_cast<size_t>(y) * stride; }
    void FillSpan(int y, int x0, int x1, uint32_t value) const {
        for (const Rect& r : clip) {
            if (y < r.top || y >= r.bottom) continue;
            const int a = std::max(x0, r.left), b = std::min(x1, r.right);
            if (a >= b) continue;
            uint32_t* row = Row(y);
            std::fill(row + a, row + b, value);
        }
    }
    bool Inside(int x, int y) const {
        for (const Rect& r : clip)
            if (r.Contains({x, y})) return true;
        return false;
    }
    void Plot(int x, int y, uint32_t value) const {
        if (Inside(x, y)) Row(y)[x] = value;
    }
};

// Pixels set by a shape inside a box; written out once as spans so that
// overlapping strokes touch each pixel once.
class Coverage {
public:
    Coverage(int left, int top, int right, int bottom)
        : left_(left), top_(top), width_(std::max(0, right - left)), height_(std::max(0, bottom - top)),
          bits_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}
    void Set(int x, int y) {
        x -= left_;
        y -= top_;
        if (x >= 0 && y >= 0 && x < width_ && y < height_) bits_[static_cast<size_t>(y) * width_ + x] = 1;
    }
    // A round dot of the pen's width centred on (x, y).
    void Stamp(int x, int y, int width);
    void Emit(const RasterTarget& target, uint32_t value) const;

private:
    int left_, top_, width_, height_;
    std::vector<uint8_t> bits_;
};

// Offsets of a round pen dot of the given width.
const std::vector<Point>& PenDot(int width);

// Calls plot(x, y) for the pixels of the line from a to b; the last point only
// when includeLast.
template <typename F>
void WalkLine(Point a, Point b, bool includeLast, F&& plot) {
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        const bool last = x == b.x && y == b.y;
        if (last) {
            if (includeLast) plot(x, y);
            return;
        }
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace platform::gdi::detail
