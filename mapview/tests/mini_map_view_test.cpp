/*
 * Checks the mini map by drawing small maps into tiny bitmaps and probing single pixels. Each
 * terrain sheet is filled with one flat colour, so the colour of a pixel tells which kind of piece
 * was drawn there. DrawMiniMap is tested through its cache and build counter, while RenderMiniMap
 * is tested by reading the bitmap it draws into.
 */
#include "mapview/mini_map_view.h"

#include <gtest/gtest.h>

#include "mapview/tests/map_fixture.h"

using namespace mapview_testing;
using platform::gdi::Rgb;

namespace {

class MiniMap : public ::testing::Test {
protected:
    // The sheets must exist before a view is created and draws. Both ground sheets share a colour,
    // so the ground checks hold whichever of the two is used.
    void SetUp() override {
        mapview::ResetDrawingMessages();
        WriteSheet(dir_, "Green1d.bmp", 114, 224, kGround);
        WriteSheet(dir_, "Brown1d.bmp", 114, 224, kGround);
        WriteSheet(dir_, "Terrain1d.bmp", 348, 495, kWater);
    }
    static constexpr platform::gdi::Color kGround = Rgb(0, 160, 0), kWater = Rgb(0, 0, 200);
    platform::testing::ScopedTempDir dir_{true};
    mapview::RecordedDrawingMessages messages_;
    CHexMap map_;
};

}  // namespace

// The picture without overlays is cached. A second call at the same size reuses it, while a new
// size, a rotation or new conditions cause another build. With 4 x 2 hexes on 16 x 8 pixels a cell
// is 4 x 4, so (1, 3) lies in hex (0, 0), (1, 0) above it is left black, and (13, 5) lies in hex
// (3, 1).
TEST_F(MiniMap, BuiltOncePerSizeAndRebuiltAfterARelease) {
    MapSpec spec{{"w   ", "    "}};
    // A road layer without roads: one string for each map row, one character for each hex.
    spec.sides[kSideRoad] = {std::string(4, SideChar(0)), std::string(4, SideChar(0))};
    ReadMap(map_, spec);
    CreatedView<CMiniMapView> v(120, 100, &map_);
    auto dc = platform::gdi::DeviceContext::CreateMemory();
    platform::gdi::Bitmap target(16, 8, platform::gdi::BitmapFormat::Color);
    dc->SelectBitmap(&target);
    v.view.DrawMiniMap(dc.get(), 16, 8);
    v.view.DrawMiniMap(dc.get(), 16, 8);
    EXPECT_EQ(v.view.MiniMapBuildCount(), 1);
    // Cell column 0 sits 2 pixels lower; hex (0, 0) is water, (3, 1) ground.
    EXPECT_EQ(v.view.MiniMapCache()->GetPixel(1, 3), kWater);
    EXPECT_EQ(v.view.MiniMapCache()->GetPixel(1, 0), platform::gdi::kBlack);
    EXPECT_EQ(v.view.MiniMapCache()->GetPixel(13, 5), kGround);
    platform::gdi::Bitmap bigger(32, 16, platform::gdi::BitmapFormat::Color);
    dc->SelectBitmap(&bigger);
    v.view.DrawMiniMap(dc.get(), 32, 16);
    EXPECT_EQ(v.view.MiniMapBuildCount(), 2);
    // A rotation shows the map turned: map hex (0, 0) is display hex (3, 1).
    v.view.RotateMapKeepingHotSpot();
    v.view.DrawMiniMap(dc.get(), 32, 16);
    EXPECT_EQ(v.view.MiniMapBuildCount(), 3);
    // At 32 x 16 the cells are 8 x 8 and column 0 starts 4 pixels lower, so (2, 5) is in display
    // hex (0, 0) and (25, 11) in (3, 1).
    EXPECT_EQ(v.view.MiniMapCache()->GetPixel(2, 5), kGround);
    EXPECT_EQ(v.view.MiniMapCache()->GetPixel(25, 11), kWater);
    // New conditions release it too; the overlays are drawn on every call.
    v.view.SetConditions({kGroundMud, 0, 0, 0});
    // The cache is dropped at once, but the new one is built only by the next draw.
    EXPECT_EQ(v.view.MiniMapCache(), nullptr);
    dc->SelectBitmap(&target);
    v.view.DrawMiniMap(dc.get(), 16, 8);
    EXPECT_EQ(v.view.MiniMapBuildCount(), 4);
    // Looks for the frame colour anywhere in the target, since the frame is an overlay and not
    // part of the cached picture.
    bool frame = false;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) frame = frame || target.GetPixel(x, y) == Rgb(255, 51, 0);
    EXPECT_TRUE(frame);
    dc->SelectBitmap(nullptr);
}

// The forest piece comes from the terrain sheet, which the fixture fills with the water colour, so
// the mark shows as kWater against kGround. It covers x 0 to 2 and y 2 to 3 of the 4 x 4 cell, and
// the rest of the cell must stay ground.
TEST_F(MiniMap, FeatureMarkIsThreeByTwoAtTheCellOrigin) {
    ReadMap(map_, {{"f   ", "    "}});
    CreatedView<CMiniMapView> v(120, 100, &map_);
    auto dc = platform::gdi::DeviceContext::CreateMemory();
    platform::gdi::Bitmap target(16, 8, platform::gdi::BitmapFormat::Color);
    dc->SelectBitmap(&target);
    v.view.RenderMiniMap(dc.get(), 16, 8);
    // Cell (0, 0) drawn at (0, 2): the forest piece over its top-left 3 x 2 pixels.
    for (int y = 2; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.GetPixel(x, y), x < 3 && y < 4 ? kWater : kGround) << x << "," << y;
    dc->SelectBitmap(nullptr);
}

TEST_F(MiniMap, NetworksAndRiversAreLines) {
    MapSpec spec{Rows(4, 4)};
    // A road from (0, 0) down-right to (1, 1)... kept on both hexes, drawn once.
    spec.sides[kSideRoad] = {std::string(1, SideChar(4)) + std::string(3, SideChar(0)), std::string(4, SideChar(0)),
                             std::string(4, SideChar(0)), std::string(4, SideChar(0))};
    spec.sides[kSideRoad][1][1] = SideChar(32);
    ReadMap(map_, spec);
    CreatedView<CMiniMapView> v(120, 100, &map_);
    auto dc = platform::gdi::DeviceContext::CreateMemory();
    platform::gdi::Bitmap target(40, 40, platform::gdi::BitmapFormat::Color);
    dc->SelectBitmap(&target);
    v.view.RenderMiniMap(dc.get(), 40, 40);
    // (0, 0) at (0, 0) and its down-right neighbour (1, 0) at (10, 0): a black line.
    HexPos n;
    ASSERT_TRUE(map_.GetNeighbour(HexDirection(HexDirection::kDownRight), 0, 0, n));
    // 40 pixels over 4 hexes make cells of 10. The probe is halfway between the two cell origins,
    // so a neighbour at (1, 0) is checked at (5, 0).
    const int x1 = n.column * 10, y1 = n.row * 10;
    EXPECT_EQ(target.GetPixel(x1 / 2, y1 / 2), platform::gdi::kBlack);
    // target is destroyed before dc, being declared after it, so it is deselected first.
    dc->SelectBitmap(nullptr);
}
