/*
 * Turns rectangles and polygons into pixel regions and combines them, leaving the set arithmetic
 * to QRegion. A polygon is first cut into one-row spans by PolygonSpans; FromPolygon then stacks
 * equal rows into taller rectangles and unites those. Rectangles cross into Qt and back by
 * position and size, which keeps right and bottom exclusive on this side.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <cstdint>

namespace platform::gdi {

namespace {

int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
    // Integer division truncates toward zero, which for a negative a already is the ceiling: -7 /
    // 2 gives -3.
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// QRect's own right() is left + width - 1, so passing corners instead of a size would be off by
// one.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

std::vector<Span> PolygonSpans(const Point* points, int count) {
    std::vector<Span> spans;
    if (!points || count < 3) return spans;
    int minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    std::vector<int64_t> crossings;
    for (int y = minY; y < maxY; ++y) {
        crossings.clear();
        // Pixel centres sit at whole coordinates. An edge counts on the rows
        // from its upper end up to, not including, its lower end; the first
        // pixel of a span is the first centre at or right of the crossing, so
        // left and top edges are inside and right and bottom edges outside.
        for (int i = 0; i < count; ++i) {
            Point a = points[i];
            Point b = points[(i + 1) % count];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            if (y < a.y || y >= b.y) continue;
            // crossing x = a.x + (y - a.y)(b.x - a.x) / d = n / d
            const int64_t d = b.y - a.y;
            // The products are taken in 64 bits. For the edge (4, 0)-(0, 4) at y = 1, n = 4 * 4 +
            // 1 * -4 = 12 and d = 4, so the crossing is 3 and the row's span is [0, 3).
            const int64_t n = static_cast<int64_t>(a.x) * d + (static_cast<int64_t>(y) - a.y) * (b.x - a.x);
            crossings.push_back(CeilDiv(n, d));
        }
        // A closed outline crosses each row an even number of times, so sorted neighbours pair up
        // as entry and exit.
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Equal crossings enclose no pixel centre, so a thin sliver adds no span.
            if (crossings[k] < crossings[k + 1])
                spans.push_back({y, static_cast<int>(crossings[k]), static_cast<int>(crossings[k + 1])});
        }
    }
    return spans;
}

Region Region::FromRect(const Rect& rect) {
    if (rect.IsEmpty()) return Region();
    return Region(QRegion(ToQRect(rect)));
}

Region Region::FromPolygon(const Point* points, int count) {
    const std::vector<Span> spans = PolygonSpans(points, count);
    // Rows with the same spans become one band before they are united.
    std::vector<QRect> rects;
    size_t i = 0;
    while (i < spans.size()) {
        size_t rowEnd = i;
        while (rowEnd < spans.size() && spans[rowEnd].y == spans[i].y) ++rowEnd;
        int height = 1;
        size_t next = rowEnd;
        for (;;) {
            size_t e = next;
            while (e < spans.size() && spans[e].y == spans[next].y) ++e;
            // A band grows only over the directly following row with as many spans; the size test
            // must come first, as next may be past the end.
            if (next >= spans.size() || spans[next].y != spans[i].y + height || e - next != rowEnd - i) break;
            bool same = true;
            for (size_t k = 0; k < rowEnd - i && same; ++k)
                same = spans[next + k].x0 == spans[i + k].x0 && spans[next + k].x1 == spans[i + k].x1;
            if (!same) break;
            ++height;
            next = e;
        }
        // The first row's spans stand for the whole band: three equal rows give rectangles of
        // height 3.
        for (size_t k = i; k < rowEnd; ++k)
            rects.emplace_back(spans[k].x0, spans[k].y, spans[k].x1 - spans[k].x0, height);
        i = next;
    }
    QRegion r;
    for (const QRect& q : rects) r += q;
    return Region(std::move(r));
}

// Each operation builds a new QRegion before r_ is assigned, which is why a or b may be *this.
RegionKind Region::Combine(const Region& a, const Region& b, CombineMode mode) {
    switch (mode) {
    case CombineMode::And: r_ = a.r_.intersected(b.r_); break;
    case CombineMode::Or: r_ = a.r_.united(b.r_); break;
    case CombineMode::Xor: r_ = a.r_.xored(b.r_); break;
    case CombineMode::Diff: r_ = a.r_.subtracted(b.r_); break;
    case CombineMode::Copy: r_ = a.r_; break;
    }
    return Kind();
}

Region Region::Intersected(const Region& o) const { return Region(r_.intersected(o.r_)); }
Region Region::Subtracted(const Region& o) const { return Region(r_.subtracted(o.r_)); }
Region Region::United(const Region& o) const { return Region(r_.united(o.r_)); }

void Region::Offset(int dx, int dy) { r_.translate(dx, dy); }

Rect Region::Box() const {
    if (r_.isEmpty()) return Rect{};
    const QRect b = r_.boundingRect();
    return Rect::FromSize(b.x(), b.y(), b.width(), b.height());
}

RegionKind Region::Kind() const {
    if (r_.isEmpty()) return kNullRegion;
    return r_.rectCount() == 1 ? kSimpleRegion : kComplexRegion;
}

std::vector<Rect> Region::Rects() const {
    std::vector<Rect> out;
    out.reserve(static_cast<size_t>(r_.rectCount()));
    for (const QRect& q : r_) out.push_back(Rect::FromSize(q.x(), q.y(), q.width(), q.height()));
    return out;
}

}  // namespace platform::gdi
