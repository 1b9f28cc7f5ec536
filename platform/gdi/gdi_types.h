#pragma once
// Plain value types of the drawing layer: colours, points, sizes, rectangles.
#include <algorithm>
#include <cstdint>

namespace platform::gdi {

// A colour or a pixel value, 0x00RRGGBB. Bitwise raster operations work on
// these values; the top byte is never part of a colour.
using Color = uint32_t;
constexpr Color kPixelMask = 0x00FFFFFFu;
// What GetPixel answers outside a bitmap or without one.
constexpr Color kInvalidColor = 0xFFFFFFFFu;

constexpr Color Rgb(int r, int g, int b) {
    return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
           static_cast<uint32_t>(b & 255);
}
constexpr int RedOf(Color c) { return static_cast<int>((c >> 16) & 255); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 255); }
constexpr int BlueOf(Color c) { return static_cast<int>(c & 255); }
// The 0x00bbggrr value the old programs pass around as a colour word.
constexpr Color FromColorRef(uint32_t colorRef) {
    return Rgb(colorRef & 255, (colorRef >> 8) & 255, (colorRef >> 16) & 255);
}

constexpr Color kBlack = 0x000000u;
constexpr Color kWhite = 0xFFFFFFu;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are outside the rectangle, as everywhere in this layer.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // The common part; an empty rectangle (all zero) when there is none.
    constexpr Rect Intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }
    static constexpr Rect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform::gdi
