#pragma once
// Regions: sets of pixels kept as y-x banded rectangle lists. As everywhere in
// this layer, the right and bottom boundary of a rectangle or polygon lie
// outside the region.
#include <QRegion>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

enum class CombineMode { And, Or, Xor, Diff, Copy };

// What a combination reports about its result.
enum RegionKind : int { kRegionError = 0, kNullRegion = 1, kSimpleRegion = 2, kComplexRegion = 3 };

class Region {
public:
    Region() = default;
    static Region FromRect(const Rect& rect);
    // Alternate (even-odd) fill. Pixel (x, y) is the point (x, y), as for
    // rectangles: it belongs to the region when it lies inside, on a left or
    // top edge inside, on a right or bottom edge outside. So the triangle
    // (0, 0), (4, 0), (0, 4) holds 4 + 3 + 2 + 1 pixels.
    static Region FromPolygon(const Point* points, int count);
    static Region FromPolygon(const std::vector<Point>& points) {
        return FromPolygon(points.data(), static_cast<int>(points.size()));
    }

    // *this = a <mode> b (Copy takes a); either argument may be *this.
    RegionKind Combine(const Region& a, const Region& b, CombineMode mode);
    Region Intersected(const Region& o) const;
    Region Subtracted(const Region& o) const;
    Region United(const Region& o) const;

    void Offset(int dx, int dy);
    bool IsEmpty() const { return r_.isEmpty(); }
    bool Contains(Point p) const { return r_.contains(QPoint(p.x, p.y)); }
    Rect Box() const;
    RegionKind Kind() const;
    // The rectangles, top to bottom and left to right within a band.
    std::vector<Rect> Rects() const;

    const QRegion& AsQRegion() const { return r_; }
    friend bool operator==(const Region& a, const Region& b) { return a.r_ == b.r_; }

private:
    explicit Region(QRegion r) : r_(std::move(r)) {}
    QRegion r_;
};

// One row of a filled polygon: pixels [x0, x1) of row y.
struct Span {
    int y;
    int x0;
    int x1;
};
// The spans of a polygon under the alternate rule, row by row from the top.
std::vector<Span> PolygonSpans(const Point* points, int count);

}  // namespace platform::gdi
