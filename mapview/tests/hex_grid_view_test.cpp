/*
 * Checks the arithmetic between hexes and pixels: sizes, centres, hit tests, outlines, visible
 * blocks and the half turn of the map. Grid reads a small map, creates a view on it and switches
 * between five modes, of which 0, 3 and 4 lift hexes by their elevation and 1 and 2 do not.
 * Expected numbers are written out, mostly for modes 0 and 1. Columns are staggered, with odd ones
 * half a row higher than even ones, and the centres and the rule for turning the map both depend
 * on this.
 */
#include "mapview/hex_grid_view.h"

#include <gtest/gtest.h>

#include "mapview/tests/map_fixture.h"

using namespace mapview_testing;
using platform::gdi::Point;

namespace {

// A grid view with a w x h client area.
struct Grid {
    // The view gets the map's address while the map is still empty. The map is read before Create,
    // so the window is created on a filled one.
    Grid(const MapSpec& spec, int w = 200, int h = 200) : view(&map, w, h) {
        ReadMap(map, spec);
        view.SetAutoScroll(true);
        EXPECT_TRUE(view.Create(nullptr, QRect(0, 0, w, h)));
        view.KillTimer(1);
    }
    void Mode(int mode) { view.SetViewModeKeepingHex(mode, 0, 0); }
    // Declared before the view, which points to it: the map must be built first and destroyed
    // last.
    CHexMap map;
    CHexGridView view;
};

// A map of c columns and r rows with no elevations given, which the tests count as level 0.
MapSpec Flat(int c, int r) { return {Rows(c, r)}; }

}  // namespace

TEST(HexGridView, MetricsAndRaisedCentresOfTheFiveModes) {
    // 4 x 3 map, hex (1, 1) two levels up.
    MapSpec spec = Flat(4, 3);
    spec.elevation = {"0000", "0200", "0000"};
    Grid g(spec);
    // Mode 0 as an example. Centres in column 0 lie at top + h, 129 + 86 = 215. In column 1, row 1
    // they lie at top + halfH + h, 258, less two lifts of 12. The map is 5 columns of 150 wide,
    // one more than it has, and 129 + 4 * 86 = 473 high.
    const struct {
        int mode, w, h, halfW, halfH, inset, lift, top;
        int pixelW, pixelH, centre00y, centre11y;
        int unitW, unitH;
    } cases[] = {
        {0, 150, 86, 75, 43, 50, 12, 129, 750, 473, 215, 258 - 24, 200, 134},
        {1, 26, 30, 13, 15, 8, 0, 15, 130, 135, 45, 60, 36, 30},
        {2, 13, 15, 7, 8, 4, 0, 8, 65, 68, 23, 31, 18, 15},
        {3, 74, 43, 37, 21, 25, 6, 64, 370, 236, 107, 128 - 12, 98, 67},
        {4, 37, 21, 18, 10, 12, 3, 31, 185, 115, 52, 62 - 6, 50, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        g.Mode(c.mode);
        EXPECT_EQ(g.view.GetColumnWidth(), c.w);
        EXPECT_EQ(g.view.GetRowHeight(), c.h);
        EXPECT_EQ(g.view.GetHalfColumnWidth(), c.halfW);
        EXPECT_EQ(g.view.GetHalfRowHeight(), c.halfH);
        EXPECT_EQ(g.view.GetSlantInset(), c.inset);
        EXPECT_EQ(g.view.GetElevationLift(), c.lift);
        EXPECT_EQ(g.view.GetTopMargin(), c.top);
        EXPECT_EQ(g.view.GetMapPixelWidth(), c.pixelW);
        EXPECT_EQ(g.view.GetMapPixelHeight(), c.pixelH);
        EXPECT_EQ(g.view.GetHexCentreX(2, 0), 3 * c.w);
        EXPECT_EQ(g.view.GetHexCentreY(0, 0), c.centre00y);
        EXPECT_EQ(g.view.GetHexCentreY(1, 1), c.centre11y);
        int extra = 0;
        const auto unit = g.view.GetUnitAreaSize(&extra);
        EXPECT_EQ(unit.cx, c.unitW);
        EXPECT_EQ(unit.cy, c.unitH);
        // Room for four levels of lift, already part of the height: 86 + 48 = 134 in mode 0, and
        // none in the flat modes.
        EXPECT_EQ(extra, 4 * c.lift);
        static const char* const kSuffixes[] = {"3d", "2d", "1d", "4d", "5d"};
        EXPECT_STREQ(GetHexMetrics(c.mode).artSuffix, kSuffixes[c.mode]);
    }
}

TEST(HexGridView, PixelToHexClampsAndRaisedHexesBelowWin) {
    MapSpec spec = Flat(4, 3);
    spec.elevation = {"0000", "3000", "0000"};
    Grid g(spec);
    g.Mode(1);
    const struct {
        // Points off the map give the nearest hex, never an invalid one. The last three points are
        // hex centres.
        int x, y, column, row;
    } mode1[] = {{100, 80, 3, 2}, {-50, -50, 0, 0}, {5000, 5000, 3, 2}, {26, 45, 0, 0}, {52, 30, 1, 0}, {26, 75, 0, 1}};
    for (const auto& c : mode1) EXPECT_EQ(g.view.PixelToHex(c.x, c.y), (HexPos{c.column, c.row})) << c.x << "," << c.y;
    g.Mode(0);
    // Hex (0, 1) three levels up: its top edge is at 265 - 43 = 222.
    EXPECT_EQ(g.view.GetHexCentreY(0, 1), 129 + 86 + 86 - 36);
    // Hex (0, 0) reaches down to 258, so the two hexes overlap from 222 on, and there the raised
    // one in the lower row wins.
    EXPECT_EQ(g.view.PixelToHex(150, 221), (HexPos{0, 0}));
    EXPECT_EQ(g.view.PixelToHex(150, 222), (HexPos{0, 1}));
}

TEST(HexGridView, VisibleBlockAndSize) {
    Grid g(Flat(10, 10), 200, 200);
    g.Mode(1);
    int fc, fr, nc, nr;
    g.view.GetVisibleHexBlock(0, 0, 100, 100, fc, fr, nc, nr);
    // The block has a margin of one hex around the corner hexes, cut at the map's edge. Pixel
    // (100, 100) is in hex (3, 2), so columns 0 to 4 and rows 0 to 3 are returned.
    EXPECT_EQ((std::vector<int>{fc, fr, nc, nr}), (std::vector<int>{0, 0, 5, 4}));
    g.view.GetVisibleHexBlock(130, 150, 100, 100, fc, fr, nc, nr);
    // (130, 150): hex (4, 4); (230, 250): hex (8, 7).
    EXPECT_EQ((std::vector<int>{fc, fr, nc, nr}), (std::vector<int>{3, 3, 7, 6}));
    g.view.GetVisibleHexBlock(200, 200, 1000, 1000, fc, fr, nc, nr);
    // An area larger than the map ends at the last column and row.
    EXPECT_EQ(fc + nc, 10);
    EXPECT_EQ(fr + nr, 10);
    g.Mode(0);
    g.view.GetVisibleHexBlock(0, 0, 100, 100, fc, fr, nc, nr);
    EXPECT_EQ(nr, 3);  // one more row in 3D
    int vc, vr;
    g.Mode(1);
    g.view.GetVisibleSize(vc, vr);
    // 200 / 26 is 7, less one is 6 columns; 200 / 30 is 6, less two is 4 rows.
    EXPECT_EQ(vc, 200 / 26 - 1);
    EXPECT_EQ(vr, 200 / 30 - 2);
    EXPECT_EQ(g.view.HorzRange(), 10 - vc);

    Grid narrow(Flat(10, 10), 40, 40);
    narrow.Mode(1);
    narrow.view.GetVisibleSize(vc, vr);
    // 40 / 30 - 2 would be -1; the size stops at 0, and the scroll range is then the full 10
    // columns.
    EXPECT_EQ(vc, 0);
    EXPECT_EQ(vr, 0);
    EXPECT_EQ(narrow.view.HorzRange(), 10);
}

TEST(HexGridView, Polygons) {
    Grid g(Flat(4, 3));
    g.Mode(1);
    // Nine points are the most written here, by GetHexPolygonWithSides. The outlines repeat their
    // first point to close themselves.
    Point p[9];
    g.view.GetHexPolygon(p, 0, 0);  // centre (26, 45)
    EXPECT_EQ(std::vector<Point>(p, p + 7),
              (std::vector<Point>{{18, 30}, {34, 30}, {44, 45}, {34, 60}, {18, 60}, {8, 45}, {18, 30}}));
    // In this 2D mode the hot spot is a square of five points, in mode 0 a hexagon of seven. The
    // return value tells how many were written.
    EXPECT_EQ(g.view.GetHotSpotPolygon(p, 0, 0), 5);
    EXPECT_EQ(std::vector<Point>(p, p + 5), (std::vector<Point>{{13, 32}, {39, 32}, {39, 58}, {13, 58}, {13, 32}}));
    EXPECT_EQ(g.view.GetHotSpotPolygonInner(p, 0, 0), 5);
    EXPECT_EQ(std::vector<Point>(p, p + 5), (std::vector<Point>{{14, 33}, {38, 33}, {38, 57}, {14, 57}, {14, 33}}));
    g.Mode(0);  // centre (150, 215), i 50, H/2 43, L 12
    EXPECT_EQ(g.view.GetHotSpotPolygonInner(p, 0, 0), 7);
    EXPECT_EQ(std::vector<Point>(p, p + 7),
              (std::vector<Point>{{101, 173}, {199, 173}, {249, 215}, {199, 257}, {101, 257}, {51, 215}, {101, 173}}));
    g.view.GetHexPolygonWithSides(p, 0, 0);
    // The lower half is moved down by two lifts, 24 pixels, to take in the sides: the lower
    // corners go from 258 to 282.
    EXPECT_EQ(std::vector<Point>(p, p + 9), (std::vector<Point>{{100, 172}, {200, 172}, {250, 215}, {250, 239},
                                                              {200, 282}, {100, 282}, {50, 239}, {50, 215}, {100, 172}}));
    g.view.GetPlacePoints(p, 0, 0);
    // Six places around the centre, in opposite pairs such as (150, 193) and (150, 237). This list
    // is not closed.
    EXPECT_EQ(std::vector<Point>(p, p + 6),
              (std::vector<Point>{{150, 193}, {188, 203}, {188, 227}, {150, 237}, {112, 227}, {112, 203}}));
}

TEST(HexGridView, OutlineFlagsAndBottomEdges) {
    // Column 1 of a 4 x 3 map: hex (1, 1) at level 2 among neighbours 0..3.
    MapSpec spec = Flat(4, 3);
    spec.elevation = {"0100", "0230", "0000"};
    Grid g(spec);
    g.Mode(1);
    Point p[8], b[2];
    // Flag i belongs to the edge from point i to point i + 1, so n points use n - 1 flags.
    bool f[8], lower;
    // Flat map corner: starts at the bottom-left vertex, first flag false.
    int n = g.view.GetOutlinePolygon(p, f, 0, 2);
    ASSERT_EQ(n, 6);  // both lower edges lie on the map's edge
    EXPECT_EQ(p[0], (Point{18, 120}));
    EXPECT_FALSE(f[0]);
    EXPECT_TRUE(g.view.GetBottomEdge(b, lower, 0, 2));  // no hex below: drawn
    // Hex (1, 1), 2D: a different level across marks the edge. Neighbours:
    // up (1, 0) 1, up-right (2, 0) 0, down-right (2, 1) 3, down (1, 2) 0,
    // down-left (0, 1) 0, up-left (0, 0) 0.
    n = g.view.GetOutlinePolygon(p, f, 1, 1);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::vector<bool>(f, f + 3), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(g.view.GetBottomEdge(b, lower, 1, 1));  // 2D: only at the map's edge
    // The result says whether the edge is drawn, lower whether the hex below lies lower. Here the
    // two differ.
    EXPECT_TRUE(lower);
    // 3D: the lower down-left neighbour adds the lower-left edge; the higher
    // down-right one cuts the right end back by (10, 8) per level.
    g.Mode(0);
    n = g.view.GetOutlinePolygon(p, f, 1, 1);
    ASSERT_EQ(n, 5);
    const int cx = 300, cy = 129 + 43 + 86 - 24;
    EXPECT_EQ(p[0], (Point{cx - 50, cy + 43}));
    EXPECT_EQ(p[1], (Point{cx - 100, cy}));
    // One level of difference, 3 against 2, takes one step of (10, 8) off the right corner.
    EXPECT_EQ(p[4], (Point{cx + 100 - 10, cy - 8}));
    EXPECT_EQ(std::vector<bool>(f, f + 4), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(g.view.GetBottomEdge(b, lower, 1, 1));  // 3D: the hex below is lower
}

TEST(HexGridView, RotationIsItsOwnInverseAndNeedsAnEvenColumnCount) {
    Grid g(Flat(4, 3), 200, 200);
    g.Mode(1);
    EXPECT_EQ(g.view.RotateHex(0, 0), (HexPos{0, 0}));
    g.view.ToggleRotation(0, 0);
    ASSERT_TRUE(g.view.IsRotated());
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_EQ(g.view.RotateHex(g.view.RotateHex(c, r)), (HexPos{c, r}));
    // Column c goes to 3 - c and row r to 2 - r.
    EXPECT_EQ(g.view.RotateHex(0, 0), (HexPos{3, 2}));
    // Off the map there is nothing to turn, so -1 keeps its meaning.
    EXPECT_EQ(g.view.RotateHex(-1, -1), (HexPos{-1, -1}));
    // A direction is one bit of six, and its opposite is three bits on. A value that isn't a
    // single direction, such as 3, gives 64.
    const int pairs[][2] = {{1, 8}, {2, 16}, {4, 32}, {8, 1}, {16, 2}, {32, 4}, {3, 64}, {64, 64}};
    for (const auto& pr : pairs) EXPECT_EQ(g.view.RotateDirectionValue(pr[0]), pr[1]);
    EXPECT_EQ(g.view.RotateDirectionSet(HexDirectionSet(1 | 2 | 32)).Mask(), 8u | 16u | 4u);
    EXPECT_EQ(g.view.RotateDirection(HexDirection(HexDirection::kUpRight)), HexDirection(HexDirection::kDownLeft));
    EXPECT_EQ(g.view.RotateLabelSide(0), 2);
    EXPECT_EQ(g.view.RotateLabelSide(1), 1);
    double fx = 1.5, fy = 0.5;
    g.view.RotateFractional(fx, fy);
    // Fractions are measured from the map's edge, so x becomes 4 - x and y becomes 3 - y, without
    // the 1 taken off for whole hexes.
    EXPECT_DOUBLE_EQ(fx, 2.5);
    EXPECT_DOUBLE_EQ(fy, 2.5);
    // The heights turn with the map.
    g.view.ToggleRotation(0, 0);

    Grid odd(Flat(3, 3));
    odd.view.ToggleRotation(1, 1);
    // A half turn swaps high and low columns, so an even column must land on an odd one. With
    // three columns, 0 would go to 2 and the stagger would not fit.
    EXPECT_FALSE(odd.view.IsRotated());
    Grid one(Flat(1, 3));
    one.view.ToggleRotation(0, 1);
    // A single column has no neighbour to be staggered against, so it may turn.
    EXPECT_TRUE(one.view.IsRotated());
}

TEST(HexGridView, ToggleRotationCentresTheHotSpotsMapHex) {
    Grid g(Flat(20, 20), 200, 200);  // visible 6 x 4
    g.Mode(1);
    g.view.ToggleRotation(2, 3);  // map hex (2, 3) shows as (17, 16)
    // The hex is put half the visible size in: 3 of 6 columns and 2 of 4 rows.
    EXPECT_EQ(g.view.HorzPos(), 17 - 3);
    EXPECT_EQ(g.view.VertPos(), 16 - 2);
}
