// The demo folder's map art against the pieces the terrain layer asks of it:
// the showcase map drawn in both 2D views under every ground condition and
// both water conditions, with and without rubble, damaged bridges and sides.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "mapview/dib_image.h"
#include "mapview/tests/map_fixture.h"
#include "platform/core/text_reader.h"
#include "tools/mkgamedir/art/art_verbs.h"

using namespace mapview_testing;
using platform::gdi::Point;
using platform::gdi::Rect;

namespace {

class EverythingDamaged : public CTerrainView {
public:
    using CTerrainView::CTerrainView;
    bool IsHexRubble(int, int) override { return rubble; }
    bool IsBridgeDamaged(int, int) override { return rubble; }
    bool IsHexsideDamaged(int, int, HexDirection) override { return true; }
    bool rubble = false;
};

// Checks every piece against the member it comes from, as it is drawn.
class SheetBounds : public DrawRecorder {
public:
    void ArtPieceDrawn(ArtGroup group, int member, const Rect& dest, Point source) override {
        ++pieces;
        const BitmapSurface* sheet = view->ArtMember(group, member);
        const std::string what = std::string(ArtGroupName(group)) + " m" + std::to_string(member);
        if (!sheet) {
            missing.insert(what);
            return;
        }
        if (source.x < 0 || source.y < 0 || source.x + dest.Width() > sheet->width ||
            source.y + dest.Height() > sheet->height)
            outside.insert(what + " (" + std::to_string(source.x) + "," + std::to_string(source.y) + " " +
                           std::to_string(dest.Width()) + "x" + std::to_string(dest.Height()) + ")");
        groups.insert(what);
    }
    void IconDrawn(const std::string& sheetName, int cell, const Rect& dest) override {
        const std::string file = sheetName == "Icons1d" ? "Icons1d.bmp" : "Icons2d.bmp";
        auto known = iconSheets.find(file);
        if (known == iconSheets.end()) {
            const DibImage dib(file);
            known = iconSheets.emplace(file, std::pair<int, int>{dib.width, dib.height}).first;
        }
        const auto [w, h] = known->second;
        const Point at = view->GetIconCell(cell);
        if (sheetName.empty() || at.x + dest.Width() > w || at.y + dest.Height() > h)
            outside.insert("icon " + std::to_string(cell) + " of " + file);
        ++icons;
    }
    const CTerrainView* view = nullptr;
    std::map<std::string, std::pair<int, int>> iconSheets;
    int pieces = 0, icons = 0;
    std::set<std::string> groups, missing, outside;
};

// The 2D art and the showcase map in the folder entered; the 3D sheets stay
// missing (3D draws nothing here).
void BuildShowcase(const platform::testing::ScopedTempDir& dir, CHexMap& map) {
    SetScrambleKeyText(kBuildKeyText);
    std::string error;
    auto twoD = [](const std::string& target) {
        return target.find("2d") != std::string::npos || target.find("Icons") == 0 || target == "Showcase.map";
    };
    ASSERT_TRUE(demoart::BuildManifestArt(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "mapview.manifest", dir.path(),
                                          kBuildKeyText, &error, twoD))
        << error;
    platform::TextReader in;
    ASSERT_TRUE(in.Open("Showcase.map"));
    ASSERT_TRUE(map.Read(in));
}

// The showcase map, built in a demo folder of its own for each test.
class DemoArt : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(BuildShowcase(dir, map)); }

    platform::testing::ScopedTempDir dir{true};
    mapview::RecordedDrawingMessages messages;  // the missing 3D sheets
    CHexMap map;
};

}  // namespace

TEST_F(DemoArt, EveryPieceTheTerrainLayerAsksLiesInsideItsDemoSheet) {
    CreatedView<EverythingDamaged> v(480, 560, &map);
    SheetBounds bounds;
    bounds.view = &v.view;
    v.view.SetDrawObserver(&bounds);
    // each ground once, frozen water with two of them (a change reloads the art)
    for (const ScenarioConditions& conditions :
         {ScenarioConditions{0, 0, 0, 0}, ScenarioConditions{1, 1, 0, 0}, ScenarioConditions{2, 0, 0, 0},
          ScenarioConditions{3, 1, 0, 0}}) {
        v.view.SetConditions(conditions);
        for (int mode : {kView2DNormal, kView2DZoomOut})
            for (bool rubble : {false, true}) {
                v.view.SetViewMode(mode, 0, 0);
                v.view.rubble = rubble;
                v.view.FullRepaint();
                v.view.ShowLocationLabels(true);
                v.view.ShowLocationLabels(false);
            }
    }
    v.view.SetDrawObserver(&v.recorder);
    EXPECT_TRUE(bounds.missing.empty()) << *bounds.missing.begin();
    for (const std::string& piece : bounds.outside) ADD_FAILURE() << piece;
    EXPECT_GT(bounds.pieces, 1000);
    EXPECT_GT(bounds.icons, 0);
    // both members of the ground, terrain, side, road-like and edge pairs were asked
    EXPECT_GE(bounds.groups.size(), 16u);
}

// Pieces of a pass go out in batches, band by band of rows, and coordinates
// over them band by band: the pixels are those of one blit per piece in
// drawing order, with the damage icons between them, then the hot spot's
// outline and the coordinates. The client's height is no whole number of
// bands, and scrolled down the map's rows lie elsewhere in the bands.
TEST_F(DemoArt, BatchedPiecesDrawWhatOneBlitEachDraws) {
    CreatedView<EverythingDamaged> v(470, 250, &map);
    v.view.rubble = true;
    const struct {
        int mode;
        bool scrolled, coordinates, hotSpotOutline;
    } cases[] = {{kView2DNormal, false, false, true},
                 {kView2DZoomOut, false, true, true},
                 {kView2DNormal, true, true, true},
                 {kView2DZoomOut, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.scrolled ? ", scrolled" : "")
                                        << (c.coordinates ? ", coordinates" : "")
                                        << (c.hotSpotOutline ? ", outlined hot spot" : ""));
        v.view.SetViewMode(c.mode, 3, 4);
        v.view.SetVertScrollPos(c.scrolled ? 1 : 0);
        ASSERT_EQ(v.view.GetScrollOffsetY() > 0, c.scrolled);
        if (v.view.AreMapCoordinatesOn() != c.coordinates) v.view.ToggleMapCoordinates();
        v.view.SetHotSpot(3, 4);
        if (!c.hotSpotOutline) v.view.OnTimer(0);
        ASSERT_EQ(v.view.IsHotSpotOutlineOn(), c.hotSpotOutline);
        std::vector<std::string> drawn[2];
        std::vector<uint32_t> pixels[2];
        for (bool batches : {true, false}) {
            v.view.SetPieceBatches(batches);
            v.recorder.Clear();
            v.view.FullRepaint();
            drawn[batches] = v.recorder.draws;
            const auto& back = v.view.BackSurface()->Pixels();
            for (int y = 0; y < back.Height(); ++y)
                pixels[batches].insert(pixels[batches].end(), back.Row(y), back.Row(y) + back.Width());
        }
        v.view.SetPieceBatches(true);
        EXPECT_EQ(drawn[true], drawn[false]);
        EXPECT_GT(v.recorder.Matching("icon ").size(), 0u);
        size_t differ = 0;
        for (size_t i = 0; i < pixels[0].size(); ++i) differ += pixels[0][i] != pixels[1][i];
        EXPECT_EQ(differ, 0u) << "pixels that differ";
        EXPECT_EQ(v.view.RefusedBlits(), 0);
    }
}

// A back surface that is busy refuses every piece once, batched or not: a
// piece in two bands of rows is one refused blit.
TEST_F(DemoArt, BusyBackSurfaceRefusesEachPieceOnce) {
    CreatedView<EverythingDamaged> v(470, 250, &map);
    v.view.SetViewMode(kView2DNormal, 3, 4);
    int refused[2] = {};
    for (bool batches : {true, false}) {
        v.view.SetPieceBatches(batches);
        const int before = v.view.RefusedBlits();
        v.recorder.Clear();
        platform::ddraw::LockedRect locked;
        ASSERT_EQ(v.view.BackSurface()->Lock(&locked, 0), platform::ddraw::Result::Ok);
        v.view.FullRepaint();
        ASSERT_EQ(v.view.BackSurface()->Unlock(), platform::ddraw::Result::Ok);
        refused[batches] = v.view.RefusedBlits() - before;
    }
    v.view.SetPieceBatches(true);
    EXPECT_GT(refused[false], 100);
    EXPECT_EQ(refused[true], refused[false]);
}

// Scrolled a column and then a row, the image moved and its strips repainted
// (terrain and coordinates) is the full repaint at the new place: the hot
// spot's outline, on a strip's edge, stays inside the strip.
TEST_F(DemoArt, ScrolledStripsAreWhatAFullRepaintDraws) {
    CreatedView<EverythingDamaged> v(130, 90, &map);
    v.view.ToggleMapCoordinates();
    for (int mode : {kView2DNormal, kView2DZoomOut}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        v.view.SetViewMode(mode, 0, 0);
        v.view.SetHotSpot(2, 2);
        v.view.FullRepaint();
        auto client = [&] {
            std::vector<uint32_t> pixels;
            const auto& back = v.view.BackSurface()->Pixels();
            for (int y = 0; y < v.view.ClientHeight(); ++y)
                pixels.insert(pixels.end(), back.Row(y), back.Row(y) + v.view.ClientWidth());
            return pixels;
        };
        v.view.ScrollTo(1, 0);
        v.view.ScrollTo(1, 1);
        ASSERT_GT(v.view.GetScrollOffsetX(), 0);
        ASSERT_GT(v.view.GetScrollOffsetY(), 0);
        const std::vector<uint32_t> scrolled = client();
        v.view.FullRepaint();
        const std::vector<uint32_t> full = client();
        size_t differ = 0;
        for (size_t i = 0; i < full.size(); ++i) differ += scrolled[i] != full[i];
        EXPECT_EQ(differ, 0u) << "pixels that differ";
    }
}
