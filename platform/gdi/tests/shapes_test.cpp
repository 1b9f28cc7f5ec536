/*
 * Checks which pixels lines, rectangles and polygons cover on a small white canvas. Each case
 * selects a pen and, for filled shapes, a brush, draws, and compares the whole canvas with a
 * picture, so stray pixels count as failures too. The recurring concern is the edges: which end
 * point, right side or bottom row is left out, and how the pen changes that.
 */
#include <gtest/gtest.h>

#include "platform/gdi/device_context.h"
#include "platform/gdi/testing/pixel_grid.h"

using namespace platform::gdi;
using namespace platform::gdi::testing;
using Grid = std::vector<std::string>;

namespace {

// The bitmap is declared before the context because the context is constructed from it.
// Destruction runs in reverse, so the context goes first.
struct Canvas {
    Canvas(int w, int h) : bitmap(SolidBitmap(w, h, kWhite)), dc(bitmap) {}
    Grid grid() const { return GridOf(bitmap); }
    Bitmap bitmap;
    SelectedDc dc;
};

}  // namespace

TEST(Lines, OnePixelLinesLeaveOutTheirLastPoint) {
    const struct {
        std::vector<Point> path;
        Grid expected;
    } cases[] = {
        {{{0, 1}, {4, 1}}, {"......", "####..", "......", "......"}},
        {{{5, 0}, {5, 3}}, {".....#", ".....#", ".....#", "......"}},
        {{{0, 0}, {3, 3}}, {"#.....", ".#....", "..#...", "......"}},
        {{{4, 3}, {1, 3}}, {"......", "......", "......", "..###."}},
        // a polyline draws every joint once and not its final point
        {{{0, 0}, {3, 0}, {3, 3}}, {"####..", "...#..", "...#..", "......"}},
    };
    for (const auto& c : cases) {
        Canvas canvas(6, 4);
        canvas.dc.SelectPen(Pen::Solid(1, kBlack));
        // Two-point paths go through MoveTo and LineTo and longer ones through Polyline, which
        // holds both ways of drawing to the same end-point rule.
        if (c.path.size() == 2) {
            canvas.dc.MoveTo(c.path[0].x, c.path[0].y);
            canvas.dc.LineTo(c.path[1].x, c.path[1].y);
        } else {
            canvas.dc.Polyline(c.path);
        }
        EXPECT_EQ(canvas.grid(), c.expected) << c.path[0].x << "," << c.path[0].y;
    }
}

TEST(Lines, WidePensAreCentredWithRoundEnds) {
    Canvas canvas(9, 7);
    canvas.dc.SelectPen(Pen::Solid(5, Rgb(255, 0, 0)));
    canvas.dc.MoveTo(3, 3);
    canvas.dc.LineTo(5, 3);
    // The pen reaches two pixels past each end point, from x = 1 to 7, and its round shape trims
    // the top and bottom rows to 2 to 6. Unlike a one-pixel line, the last point is covered.
    EXPECT_EQ(canvas.grid(), (Grid{".........", "..rrrrr..", ".rrrrrrr.", ".rrrrrrr.", ".rrrrrrr.", "..rrrrr..",
                                   "........."}));
    // Even widths lie on the pixel and the one above-left of it.
    Canvas two(5, 3);
    two.dc.SelectPen(Pen::Solid(2, kBlack));
    // Moving the origin to (1, 1) makes room for the pixels above and to the left of the line,
    // which would otherwise fall off the bitmap.
    two.dc.SetViewportOrg(1, 1);
    two.dc.MoveTo(1, 0);
    two.dc.LineTo(2, 0);
    EXPECT_EQ(two.grid(), (Grid{".###.", ".###.", "....."}));
    // MoveTo returns the previous position in logical coordinates, (2, 0), not the device pixel
    // (3, 1).
    EXPECT_EQ(two.dc.MoveTo(0, 0), (Point{2, 0}));  // LineTo moved the current position
}

TEST(Lines, NullPenAndClipRegion) {
    Canvas canvas(4, 1);
    canvas.dc.SelectPen(Pen::Null());
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(4, 0);
    EXPECT_EQ(canvas.grid(), (Grid{"...."}));
    canvas.dc.SelectPen(Pen::Solid(0, kBlack));  // width 0 is one pixel
    const Region clip = Region::FromRect({1, 0, 3, 1});
    canvas.dc.SelectClipRegion(&clip);
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(4, 0);
    // Unclipped, the line would cover x = 0 to 3. The clip keeps 1 and 2.
    EXPECT_EQ(canvas.grid(), (Grid{".##."}));
}

TEST(Rectangles, ExcludeTheRightAndBottomEdge) {
    const struct {
        Pen pen;
        Brush brush;
        Grid expected;
    } cases[] = {
        {Pen::Solid(1, kBlack), Brush::Solid(Rgb(255, 0, 0)), {"......", ".####.", ".#rr#.", ".####.", "......"}},
        {Pen::Solid(1, kBlack), Brush::Null(), {"......", ".####.", ".#..#.", ".####.", "......"}},
        // with the null pen one pixel less each way
        {Pen::Null(), Brush::Solid(Rgb(255, 0, 0)), {"......", ".rrr..", ".rrr..", "......", "......"}},
    };
    for (const auto& c : cases) {
        Canvas canvas(6, 5);
        canvas.dc.SelectPen(c.pen);
        canvas.dc.SelectBrush(c.brush);
        // The outline covers columns 1 to 4 and rows 1 to 3, inside the right and bottom limits 5
        // and 4. With the null pen the fill is 3 x 2 instead of 4 x 3.
        canvas.dc.Rectangle(1, 1, 5, 4);
        EXPECT_EQ(canvas.grid(), c.expected);
    }
    Canvas fill(4, 3);
    // FillRect takes its brush as an argument and fills the rectangle up to its right and bottom
    // limits, without the null pen's loss of a pixel.
    fill.dc.FillRect({1, 1, 3, 2}, Brush::Solid(kBlack));
    EXPECT_EQ(fill.grid(), (Grid{"....", ".##.", "...."}));
}

TEST(Polygons, FillByPixelCentresWithTheAlternateRule) {
    const struct {
        std::vector<Point> points;
        Grid expected;
    } cases[] = {
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {"rrrr...", "rrrr...", "rrrr...", "rrrr...", ".......", ".......", "......."}},
        // the slanted edge is a right edge: centres on it stay out
        {{{0, 0}, {6, 0}, {0, 6}}, {"rrrrrr.", "rrrrr..", "rrrr...", "rrr....", "rr.....", "r......", "......."}},
        // here it is a left edge: centres on it are in, the vertical x = 6 out
        {{{6, 0}, {6, 6}, {0, 6}}, {".......", ".....r.", "....rr.", "...rrr.", "..rrrr.", ".rrrrr.", "......."}},
        // two squares traced as one path: the overlap is covered twice and stays out
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}},
         {"rrrr...", "rrrr...", "rr..rr.", "rr..rr.", "..rrrr.", "..rrrr.", "......."}},
    };
    for (const auto& c : cases) {
        Canvas canvas(7, 7);
        // The null pen leaves only the fill visible. Unlike Rectangle, a polygon does not shrink
        // with it: the 4 x 4 square still fills four columns.
        canvas.dc.SelectPen(Pen::Null());
        canvas.dc.SelectBrush(Brush::Solid(Rgb(255, 0, 0)));
        canvas.dc.Polygon(c.points);
        EXPECT_EQ(canvas.grid(), c.expected) << c.points.size();
    }
}

TEST(Polygons, ThePenOutlinesTheClosedPath) {
    Canvas canvas(6, 6);
    canvas.dc.SelectPen(Pen::Solid(1, kBlack));
    canvas.dc.SelectBrush(Brush::Solid(Rgb(0, 0, 255)));
    // The closing side from (1, 4) back to (1, 1) is drawn though not listed. The outline includes
    // column 4 and row 4, which the fill leaves out, and covers the fill along the top and left,
    // so blue remains only in the middle 2 x 2.
    canvas.dc.Polygon(std::vector<Point>{{1, 1}, {4, 1}, {4, 4}, {1, 4}});
    EXPECT_EQ(canvas.grid(), (Grid{"......", ".####.", ".#bb#.", ".#bb#.", ".####.", "......"}));
}
