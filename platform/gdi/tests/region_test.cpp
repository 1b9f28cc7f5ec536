/*
 * Checks which pixels a region contains and how it breaks down into rectangles. Regions are built
 * from rectangles or polygons, or combined from two others, then examined both as a picture and as
 * an exact rectangle list. The list order is part of what is checked: top to bottom.
 */
#include <gtest/gtest.h>

#include "platform/gdi/region.h"

using namespace platform::gdi;

namespace {

// Samples the region point by point from (0, 0), so parts at negative coordinates or beyond w and
// h do not appear.
std::vector<std::string> Pixels(const Region& r, int w, int h) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) row += r.Contains({x, y}) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(Regions, RectanglesAndPolygonsLeaveTheirRightAndBottomBoundaryOut) {
    EXPECT_EQ(Pixels(Region::FromRect({1, 1, 3, 3}), 4, 4),
              (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
    EXPECT_TRUE(Region::FromRect({2, 2, 2, 5}).IsEmpty());
    const Region diamond = Region::FromPolygon(std::vector<Point>{{2, 0}, {4, 2}, {2, 4}, {0, 2}});
    // pixel centres at whole coordinates: the apexes are points, the left
    // corner (0, 2) is in, the right one (4, 2) out
    EXPECT_EQ(Pixels(diamond, 5, 5), (std::vector<std::string>{".....", ".##..", "####.", ".##..", "....."}));
    // Rows 1 to 3 have different widths, so each becomes its own rectangle. The apex rows 0 and 4
    // have no width, and the bounding box therefore starts at y = 1.
    EXPECT_EQ(diamond.Rects(), (std::vector<Rect>{{1, 1, 3, 2}, {0, 2, 4, 3}, {1, 3, 3, 4}}));
    EXPECT_EQ(diamond.Box(), (Rect{0, 1, 4, 4}));
    const Region triangle = Region::FromPolygon(std::vector<Point>{{0, 0}, {4, 0}, {0, 4}});
    EXPECT_EQ(Pixels(triangle, 5, 5), (std::vector<std::string>{"####.", "###..", "##...", "#....", "....."}));
    // Two points enclose no area.
    EXPECT_TRUE(Region::FromPolygon(std::vector<Point>{{0, 0}, {5, 0}}).IsEmpty());
}

TEST(Regions, CombineOffsetAndRectangleList) {
    const Region a = Region::FromRect({0, 0, 4, 4});
    const Region b = Region::FromRect({2, 2, 6, 6});
    Region r;
    EXPECT_EQ(r.Combine(a, b, CombineMode::And), kSimpleRegion);
    EXPECT_EQ(r.Rects(), (std::vector<Rect>{{2, 2, 4, 4}}));
    EXPECT_EQ(r.Combine(a, b, CombineMode::Diff), kComplexRegion);
    // Taking the corner away leaves an L, split into a full-width band above and a narrower one
    // beside the gap.
    EXPECT_EQ(r.Rects(), (std::vector<Rect>{{0, 0, 4, 2}, {0, 2, 2, 4}}));
    EXPECT_EQ(r.Combine(b, a, CombineMode::Diff), kComplexRegion);
    EXPECT_EQ(r.Rects(), (std::vector<Rect>{{4, 2, 6, 4}, {2, 4, 6, 6}}));
    EXPECT_EQ(r.Combine(a, Region::FromRect({5, 5, 6, 6}), CombineMode::And), kNullRegion);
    // the result may be one of the operands
    r = a;
    // The target is also the first operand, so its old value must be read before it is replaced.
    r.Combine(r, b, CombineMode::Diff);
    EXPECT_FALSE(r.Contains({3, 3}));
    EXPECT_TRUE(r.Contains({3, 1}));
    r.Offset(-1, 10);
    // The L still touches all four sides of the original square, so its box is that square moved
    // by (-1, 10).
    EXPECT_EQ(r.Box(), (Rect{-1, 10, 3, 14}));
}
