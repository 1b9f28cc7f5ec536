// What the terrain layer draws for a 3D hex, the relief along its sides, and
// the pieces of the scenario layers.
#include <gtest/gtest.h>

#include <set>

#include "mapview/tests/map_fixture.h"

using namespace mapview_testing;
using platform::gdi::Rgb;
using Lines = std::vector<std::string>;

namespace {

// One bit per side, clockwise from the top, so opposite sides are three bits apart and a set of
// sides is a sum: a straight road kN | kS is 9.
constexpr int kN = 1, kNE = 2, kSE = 4, kS = 8, kSW = 16, kNW = 32;

// Answers the terrain view's questions about hex state from sets that a test fills, keyed by
// (column, row). The sets start empty, and they belong to one view, so they must be filled again
// after each Show().
class ScriptedTerrain3D : public CTerrainView {
public:
    using CTerrainView::CTerrainView;
    bool IsHexRubble(int c, int r) override { return rubble.count({c, r}) != 0; }
    bool IsBridgeDamaged(int c, int r) override { return damagedBridges.count({c, r}) != 0; }
    bool ShowsTrench(int c, int r) override { return trenches.count({c, r}) != 0; }
    // -1 means no overlay. The count() test comes first because operator[] would insert a 0 for a
    // missing hex, which is a valid overlay number.
    int GetHexOverlayIndex(int c, int r) override { return overlays.count({c, r}) ? overlays[{c, r}] : -1; }
    // Tests insert mask bits such as kNW, so an entry matches only when the direction's Value() is
    // that same bit.
    bool IsHexsideDamaged(int c, int r, HexDirection d) override { return damagedSides.count({c, r, d.Value()}) != 0; }
    bool IsNight() override { return night; }
    std::set<std::pair<int, int>> rubble, damagedBridges, trenches;
    std::map<std::pair<int, int>, int> overlays;
    std::set<std::tuple<int, int, int>> damagedSides;
    bool night = false;
};

// Marks the pieces drawn inside a clip of the hex.
class ClipRecorder : public DrawRecorder {
public:
    void ArtPieceDrawn(ArtGroup group, int member, const platform::gdi::Rect& dest, platform::gdi::Point source) override {
        // The base class appends the line first; the suffix below is then added to that last line.
        // Without a view no line is marked.
        DrawRecorder::ArtPieceDrawn(group, member, dest, source);
        if (view && view->ClipDepth() > 0) draws.back() += " clip";
    }
    const CTerrainView* view = nullptr;
};

// Builds one string per row for a side layer. Keys are (column, row) but the strings are indexed
// row first, so {{1, 2}, kN} changes the second character of the third string. Hexes not listed
// get an empty set.
std::vector<std::string> SideRows(int columns, int rows, std::map<std::pair<int, int>, int> sets) {
    std::vector<std::string> out(rows, std::string(columns, SideChar(0)));
    for (const auto& [hex, mask] : sets) out[hex.second][hex.first] = SideChar(mask);
    return out;
}

// Holds one map and one view at a time. Tests call Show() to build them, then Draw() to run a
// single drawing call and compare the recorded lines as text: group, zoom sheet, destination
// rectangle and source corner.
class Terrain3D : public ::testing::Test {
protected:
    void SetUp() override { mapview::ResetDrawingMessages(); }
    // A created window in a 3D mode showing the given fixture map.
    ScriptedTerrain3D& Show(const MapSpec& spec, int mode = kView3DNormal) {
        ReadMap(map_, spec);
        // Replaces the previous view, so a reference returned by an earlier Show() is dead from
        // here on. Code that calls Show() again must use the new reference or the argument that
        // Draw() passes in.
        view_ = std::make_unique<CreatedView<ScriptedTerrain3D>>(600, 500, &map_);
        view_->view.SetViewMode(mode, 0, 0);
        clips_.view = &view_->view;
        clips_.startDirectory = view_->recorder.startDirectory;
        view_->view.SetDrawObserver(&clips_);
        // Whatever creation and the mode change recorded is dropped, so the test starts from an
        // empty record.
        clips_.Clear();
        return view_->view;
    }
    // What one call draws.
    template <class F>
    Lines Draw(F&& f) {
        // Clearing first limits the result to what f draws. The lines also stay in clips_ until
        // the next call, which lets tests use Matching() on the same drawing.
        clips_.Clear();
        f(view_->view);
        return clips_.draws;
    }
    void TearDown() override {
        // A test that never called Show() has no view to detach from.
        if (view_) view_->view.SetDrawObserver(nullptr);
    }
    platform::testing::ScopedTempDir dir_{true};
    mapview::RecordedDrawingMessages messages_;
    // Declared before view_, which is built on its address, so the view is destroyed first.
    CHexMap map_;
    ClipRecorder clips_;
    std::unique_ptr<CreatedView<ScriptedTerrain3D>> view_;
};

}  // namespace

TEST_F(Terrain3D, OneHexInOrderInEachMode) {
    MapSpec spec{{"f"}};
    spec.sides[kSideRoad] = {std::string(1, SideChar(kN | kS))};
    spec.sides[kSideHedge] = {std::string(1, SideChar(kN))};
    auto& v = Show(spec);
    // Set after Show() because the set lives in the view; it survives the mode changes below, so
    // all three modes draw the same hex.
    v.trenches.insert({0, 0});
    // Centre (150, 215); ground 19 lower, overlays 19 higher.
    EXPECT_EQ(Draw([](auto& v) { v.DrawHex3D(0, 0); }),
              (Lines{"ground 3D m0 (50,172 200x124) <- (800,0)", "terrain 3D m0 (50,134 200x125) <- (0,1000)",
                     "paved roads 3D m0 (68,172 164x86) <- (328,0)", "blocked m0 (96,140 108x64) <- (108,128)",
                     "trees m0 (50,134 200x125) <- (600,375)"}));
    // Each mode repeats the same sum with smaller sizes. Normal: 215 - 62 is 153, plus 19 gives
    // ground top 172, minus 19 gives overlay top 134. Here: 107 - 31 is 76, plus and minus 10
    // gives 86 and 66. Source corners are divided by 2 and then 4 with truncation, so 375 becomes
    // 187 and 93.
    v.SetViewMode(kView3DZoomOut, 0, 0);  // centre (74, 107), z 10
    EXPECT_EQ(Draw([](auto& v) { v.DrawHex3D(0, 0); }),
              (Lines{"ground 3D m1 (24,86 100x62) <- (400,0)", "terrain 3D m1 (24,66 100x62) <- (0,500)",
                     "paved roads 3D m1 (33,86 82x43) <- (164,0)", "blocked m1 (47,70 54x32) <- (54,64)",
                     "trees m1 (24,66 100x62) <- (300,187)"}));
    v.SetViewMode(kView3DExtremeZoomOut, 0, 0);  // centre (37, 52), z 5
    EXPECT_EQ(Draw([](auto& v) { v.DrawHex3D(0, 0); }),
              (Lines{"ground 3D m2 (12,42 50x31) <- (200,0)", "terrain 3D m2 (12,32 50x31) <- (0,250)",
                     "paved roads 3D m2 (17,42 41x21) <- (82,0)", "blocked m2 (24,34 27x16) <- (27,32)",
                     "trees m2 (12,32 50x31) <- (150,93)"}));
}

// Pieces are 124 high but rows only 86 apart, so neighbours overlap and a hex in front must be
// drawn later. Columns are told apart by the left edge, centre minus 100: 50, 200 and 350 for
// columns 0, 1 and 2.
TEST_F(Terrain3D, PaintsBackToFrontOddColumnsFirst) {
    auto& v = Show({Rows(3, 2)});
    v.FullRepaint();
    std::vector<std::string> grounds = clips_.Matching("ground 3D");
    // Row 0: column 1 (y 172) before columns 0 and 2 (y 215); then row 1.
    ASSERT_EQ(grounds.size(), 6u);
    EXPECT_NE(grounds[0].find("(200,"), std::string::npos);
    EXPECT_NE(grounds[1].find("(50,"), std::string::npos);
    EXPECT_NE(grounds[2].find("(350,"), std::string::npos);
    EXPECT_NE(grounds[3].find("(200,"), std::string::npos);
    EXPECT_EQ(v.RefusedBlits(), 0);
}

// The repaint reads each hex once into a table of its own; after an edit of
// the map, a rotation or a mode change it draws what a new window on the
// changed map draws.
TEST_F(Terrain3D, RepaintsFollowMapEditsRotationAndMode) {
    MapSpec spec{{" f  ", "w   ", "  h "}};
    spec.elevation = {"0123", "1231", "2342"};
    spec.sides[kSideRoad] = SideRows(4, 3, {{{1, 1}, kN | kS}, {{1, 0}, kS}});
    spec.sides[kSideHedge] = SideRows(4, 3, {{{2, 1}, kNW | kN}});
    spec.sides[kSideRiver] = SideRows(4, 3, {{{3, 1}, kSW | kNW}});
    // Clears the recorder, then paints everything, so the lines of two windows can be compared as
    // whole lists, order included.
    auto repaint = [](CreatedView<ScriptedTerrain3D>& w) {
        w.recorder.Clear();
        w.view.FullRepaint();
        return w.recorder.draws;
    };
    // Builds its own map and window from the spec, so nothing remembered by the live window can
    // reach the expected result.
    auto fresh = [&](const MapSpec& s, int mode, bool rotated) {
        CHexMap map;
        ReadMap(map, s);
        CreatedView<ScriptedTerrain3D> w(600, 500, &map);
        w.view.SetViewMode(mode, 0, 0);
        if (rotated) w.view.ToggleRotation(0, 0);
        return repaint(w);
    };
    CHexMap map;
    ReadMap(map, spec);
    CreatedView<ScriptedTerrain3D> live(600, 500, &map);
    live.view.SetViewMode(kView3DNormal, 0, 0);
    const Lines before = repaint(live);
    ASSERT_EQ(before, fresh(spec, kView3DNormal, false));

    // The edits go straight into the map cells without telling the view, so only a repaint that
    // reads the map again can show them.
    map.GetCell(1, 1)->elevation = 4;
    map.GetCell(2, 2)->terrain = kTerrainWater;
    map.GetCell(0, 2)->sides[kSideRoad] = HexDirectionSet(kN | kNE);
    // The same three edits in the spec, whose strings are indexed row first: GetCell(0, 2) is
    // sides[kSideRoad][2][0].
    MapSpec edited = spec;
    edited.elevation[1][1] = '4';
    edited.terrain[2][2] = 'w';
    edited.sides[kSideRoad][2][0] = SideChar(kN | kNE);
    const Lines after = repaint(live);
    // Guards the next comparison: had the edits changed nothing visible, it would pass even for a
    // stale table.
    EXPECT_NE(after, before);
    EXPECT_EQ(after, fresh(edited, kView3DNormal, false));

    live.view.ToggleRotation(0, 0);
    EXPECT_EQ(repaint(live), fresh(edited, kView3DNormal, true));
    // The live window was rotated first and zoomed second, while the fresh one does it the other
    // way round, so the order must not matter.
    live.view.SetViewMode(kView3DExtremeZoomOut, 0, 0);
    EXPECT_EQ(repaint(live), fresh(edited, kView3DExtremeZoomOut, true));
}

TEST_F(Terrain3D, WaterEdgeSetsCornersAndClips) {
    // Deep water (1, 1), centre (300, 258), shallow water up, land up-left and up-right.
    auto& v = Show({{" h ", "www", "www"}});
    EXPECT_EQ(Draw([](auto& v) { v.DrawWater3D(1, 1, false); }),
              (Lines{"water m0 (200,215 200x86) <- (0,0)", "shallow edges 3D m0 (300,163 114x88) <- (576,67) clip",
                     "shallow edges 3D m0 (186,163 114x88) <- (462,67) clip",
                     "edges 3D m0 (289,214 90x44) <- (26,131)", "edges 3D m0 (223,214 90x44) <- (345,131)"}));
    // Frozen water: terrain edges only.
    v.SetConditions({0, kWaterFrozen, 0, 0});
    // The three lines are the water and the two land edges; the two shallow-water pieces are gone.
    EXPECT_EQ(Draw([](auto& v) { v.DrawWater3D(1, 1, false); }).size(), 3u);
    EXPECT_TRUE(clips_.Matching("shallow").empty());
    // The up-left neighbour is water that carries the edge on: no clip there.
    Show({{"wh ", "www", "www"}});
    // The earlier v refers to the replaced view, so from here on only the lambda's own parameter
    // is used.
    const Lines carried = Draw([](auto& v) { v.DrawWater3D(1, 1, false); });
    ASSERT_GE(carried.size(), 3u);
    EXPECT_EQ(carried[1], "shallow edges 3D m0 (300,163 114x88) <- (576,67) clip");
    EXPECT_EQ(carried[2], "shallow edges 3D m0 (186,163 114x88) <- (462,67)");
    // The lone pieces of the side corners are clipped with the shallow-water edges only.
    Show({{"www", "hww", "www"}});
    EXPECT_EQ(Draw([](auto& v) { v.DrawWater3D(1, 1, false); }),
              (Lines{"water m0 (200,215 200x86) <- (0,0)", "shallow edges 3D m0 (202,202 70x88) <- (277,87) clip",
                     "shallow edges 3D m0 (203,258 100x44) <- (327,87)"}));
    Show({{"www", "ahw", "www"}});
    // With the last argument true the water comes from the second source row (y 86) and the edges
    // from the shore sheet, at the same places as the shallow ones above, without a clip.
    EXPECT_EQ(Draw([](auto& v) { v.DrawWater3D(1, 1, true); }),
              (Lines{"water m0 (200,215 200x86) <- (0,86)", "shore edges 3D m0 (202,202 70x88) <- (277,87)",
                     "shore edges 3D m0 (203,258 100x44) <- (327,87)"}));
}

TEST_F(Terrain3D, GrassAndWadiEdges) {
    // Grass edges of land against a beach at the same level only, never on snow.
    MapSpec spec{{"a  ", " a ", "   "}};
    spec.elevation = {"000", "010", "000"};
    auto& v = Show(spec);
    // Hex (0, 1) has a beach above it at its own level and another to the upper right one level
    // up. Only the first gives an edge, made of a right and a left piece.
    const Lines grass = Draw([](auto& v) { v.DrawGround3D(0, 1); });  // centre (150, 301)
    ASSERT_EQ(grass.size(), 3u);
    EXPECT_EQ(grass[1], "grass edges 3D m0 (150,206 114x88) <- (576,67)");
    EXPECT_EQ(grass[2], "grass edges 3D m0 (36,206 114x88) <- (462,67)");
    EXPECT_EQ(Draw([](auto& v) { v.DrawGround3D(1, 2); }).size(), 1u);  // the beach above is higher
    v.SetConditions({kGroundSnow, 0, 0, 0});
    EXPECT_EQ(Draw([](auto& v) { v.DrawGround3D(0, 1); }).size(), 1u);
    spec = MapSpec{{"   ", " k ", "   "}};
    spec.theatre = kTheatreDesert;
    Show(spec);
    // Wadi ground in the desert theatre gets an edge on each of its six sides when all neighbours
    // are other land: one ground line plus six.
    EXPECT_EQ(Draw([](auto& v) { v.DrawGround3D(1, 1); }).size(), 7u);
    EXPECT_EQ(clips_.Matching("wadi edges").size(), 6u);
}

TEST_F(Terrain3D, OverlayChoice) {
    // Swamp with a road: road-aware trees; Field: overlay piece after the
    // picture; City: before; rubble; rice paddy by ground.
    MapSpec spec{{"secvlr"}};
    // Only the first hex, the swamp, carries a road.
    spec.sides[kSideRoad] = {std::string(1, SideChar(kN | kS)) + std::string(5, SideChar(0))};
    auto& v = Show(spec);
    v.overlays = {{{1, 0}, 2}, {{2, 0}, 3}};
    const Lines swamp = Draw([](auto& v) { v.DrawOverlay3D(0, 0); });
    ASSERT_EQ(swamp.size(), 1u);
    EXPECT_EQ(swamp[0].substr(0, 5), "trees");
    // Pictures are 200 x 125, so the number after the comma names the row: 375 is row 3. The
    // column is left open in most of these checks.
    EXPECT_NE(swamp[0].find(",375)"), std::string::npos);  // base row 2, v 9 -> row 3
    const Lines field = Draw([](auto& v) { v.DrawOverlay3D(1, 0); });
    ASSERT_EQ(field.size(), 2u);
    EXPECT_NE(field[0].find(",0)"), std::string::npos);
    // Overlay pieces sit in row 9 (9 * 125 = 1125), with the overlay number as the column: 2 * 200
    // = 400, and 600 for the city's overlay 3.
    EXPECT_NE(field[1].find("<- (400,1125)"), std::string::npos);
    const Lines city = Draw([](auto& v) { v.DrawOverlay3D(2, 0); });
    ASSERT_EQ(city.size(), 2u);
    EXPECT_NE(city[0].find("<- (600,1125)"), std::string::npos);
    EXPECT_NE(city[1].find(",375)"), std::string::npos);
    // Rubble moves the picture to row 7 (875) for both city and village. The city's is still the
    // second line, after its overlay piece.
    v.rubble = {{2, 0}, {3, 0}};
    EXPECT_NE(Draw([](auto& v) { v.DrawOverlay3D(2, 0); })[1].find(",875)"), std::string::npos);
    const Lines village = Draw([](auto& v) { v.DrawOverlay3D(3, 0); });
    EXPECT_NE(village[0].find(",875)"), std::string::npos);
    for (int ground = 0; ground < 4; ++ground) {
        v.SetConditions({ground, 0, 0, 0});
        const Lines paddy = Draw([](auto& v) { v.DrawOverlay3D(4, 0); });
        ASSERT_EQ(paddy.size(), 1u);
        EXPECT_NE(paddy[0].find("paddies"), std::string::npos);
        // The paddy row follows the ground condition, from 125 for ground 0 to 500 for ground 3.
        EXPECT_NE(paddy[0].find("," + std::to_string(125 * (1 + ground)) + ")"), std::string::npos) << paddy[0];
    }
}

TEST_F(Terrain3D, CrossingsBridgesAndDamage) {
    // Fords on N, NE and NW of (1, 1); the N neighbour is lower and hides its side.
    MapSpec spec{{"   ", " w ", "   "}};
    spec.elevation = {"101", "011", "000"};
    spec.sides[kSideFord] = SideRows(3, 3, {{{1, 1}, kN | kNE | kNW}});
    spec.sides[kSideRoad] = SideRows(3, 3, {{{1, 1}, kNE | kSW}});
    auto& v = Show(spec);
    // NW is damaged and NE is not, so the two fords below take their source from different rows: y
    // 48 against y 0.
    v.damagedSides.insert({1, 1, kNW});
    // Centre (300, 246) at level 1.
    EXPECT_EQ(Draw([](auto& v) { v.DrawCrossingSides3D(1, 1, kSideFord, 0); }),
              (Lines{"fords m0 (330,210 64x48) <- (64,0)", "fords m0 (206,210 64x48) <- (128,48)"}));
    v.SetConditions({0, kWaterFrozen, 0, 0});
    // The result is dropped because only the fords matter, and Matching() reads them from the
    // recorder. Frozen water needs no ford even where the map has one.
    Draw([](auto& v) { v.DrawHexSides3D(1, 1); });
    EXPECT_TRUE(clips_.Matching("fords").empty());
    // The bridge over the water follows the road's axis (NE: 1), damaged row 1.
    EXPECT_EQ(Draw([](auto& v) { v.DrawBridge3D(1, 1); }), (Lines{"bridges m0 (200,165 200x124) <- (200,0)"}));
    v.damagedBridges.insert({1, 1});
    EXPECT_EQ(Draw([](auto& v) { v.DrawBridge3D(1, 1); }), (Lines{"bridges m0 (200,165 200x124) <- (200,124)"}));
    // A pontoon piece stays inside the hex.
    EXPECT_EQ(Draw([](auto& v) { v.DrawBridgePiece3D(1, 1, 2, 1); }),
              (Lines{"bridges m0 (200,165 200x124) <- (400,372) clip"}));
}

TEST_F(Terrain3D, ScenarioPiecesBlockedAndShade) {
    auto& v = Show({{" c ", "   "}});
    // (0, 0) p 0 centre (150, 215); (1, 0) p 1 City centre (300, 172).
    EXPECT_EQ(Draw([](auto& v) {
                  // The comma operators run the calls left to right, so the expected lines follow
                  // the order written here. The pieces are 200 x 125: the cave at (400, 1500) is
                  // column 2, row 12.
                  v.DrawBunker3D(0, 0), v.DrawPillbox3D(1, 0), v.DrawCaves3D(1, 1), v.DrawImprovedPosition3D(1, 0),
                      v.DrawBeachMines3D(0, 0);
              }),
              (Lines{"terrain 3D m0 (50,134 200x125) <- (400,1000)", "terrain 3D m0 (200,91 200x125) <- (1000,1000)",
                     "terrain 3D m0 (200,177 200x125) <- (400,1500)", "terrain 3D m0 (200,91 200x125) <- (600,1250)",
                     "terrain 3D m0 (50,134 200x125) <- (800,1250)"}));
    // Open: six pieces; built-up: the three in front.
    EXPECT_EQ(Draw([](auto& v) { v.DrawBlocked3D(0, 0); }),
              (Lines{"blocked m0 (29,151 108x64) <- (0,0)", "blocked m0 (96,140 108x64) <- (108,64)",
                     "blocked m0 (163,151 108x64) <- (216,0)", "blocked m0 (163,199 108x64) <- (0,64)",
                     "blocked m0 (29,199 108x64) <- (216,64)", "blocked m0 (96,210 108x64) <- (108,0)"}));
    EXPECT_EQ(Draw([](auto& v) { v.DrawBlocked3D(1, 0); }).size(), 3u);
    // Shade: one pixel lower at an odd centre y (215); night by mode.
    EXPECT_EQ(Draw([](auto& v) { v.ShadeHex(0, 0, false), v.ShadeHex(1, 0, false); }),
              (Lines{"ground 3D m0 (50,173 200x86) <- (200,868)", "ground 3D m0 (200,129 200x86) <- (200,868)"}));
    v.night = true;
    // The last argument set to true takes the daytime shade even at night: source x 200 instead of
    // 800.
    EXPECT_EQ(Draw([](auto& v) { v.ShadeHex(1, 0, false), v.ShadeHex(1, 0, true); }),
              (Lines{"ground 3D m0 (200,129 200x86) <- (800,868)", "ground 3D m0 (200,129 200x86) <- (200,868)"}));
    // The shade's column has its own place in each mode and is not the full-size one divided down:
    // night x 800 becomes 500 here, not 400. At the smallest size even the night row differs, 279
    // against 217 by day.
    v.SetViewMode(kView3DZoomOut, 0, 0);
    EXPECT_NE(Draw([](auto& v) { v.ShadeHex(1, 0, false); })[0].find("<- (500,434)"), std::string::npos);
    v.SetViewMode(kView3DExtremeZoomOut, 0, 0);
    EXPECT_NE(Draw([](auto& v) { v.ShadeHex(1, 0, false); })[0].find("<- (0,279)"), std::string::npos);
    v.night = false;
    EXPECT_NE(Draw([](auto& v) { v.ShadeHex(1, 0, false); })[0].find("<- (150,217)"), std::string::npos);
}

namespace {
// Feature piece numbers of the recorded lines, from their sources (80 i, 40 j).
std::vector<int> Pieces(const Lines& lines) {
    std::vector<int> out;
    for (const auto& line : lines) {
        // Turns a source corner into a piece number on a sheet three pieces wide: (160, 160) gives
        // 160 / 40 * 3 + 160 / 80 = 14. It holds only at full size, where pieces are 80 x 40, and
        // each line must contain "<- (".
        int sx = 0, sy = 0;
        if (std::sscanf(line.c_str() + line.find("<- ("), "<- (%d,%d)", &sx, &sy) == 2) out.push_back(sy / 40 * 3 + sx / 80);
    }
    return out;
}
}  // namespace

TEST_F(Terrain3D, WhichHexDrawsAFeatureAndItsPieces) {
    // A river on the NW side of (1, 1) at level 2 under its NW neighbour at level 3.
    MapSpec spec{Rows(3, 3)};
    spec.elevation = {"300", "020", "000"};
    // The same side is entered from both hexes, as NW of one and SE of the other, so the test can
    // tell which of the two draws it.
    spec.sides[kSideRiver] = SideRows(3, 3, {{{1, 1}, kNW}, {{0, 0}, kSE}});
    Show(spec);
    auto river = [&](int c, int r) {
        return Draw([&](auto& v) { v.DrawHexsideFeatures(c, r, kSideRiver, kSideStream, ArtGroup::Rivers); });
    };
    // Centre (300, 234): the W-corner end 2, the corner piece 14.
    EXPECT_EQ(river(1, 1), (Lines{"rivers m0 (212,200 80x40) <- (160,0)", "rivers m0 (224,193 80x40) <- (160,160)"}));
    EXPECT_TRUE(river(0, 0).empty());  // its SE side: the lower hex draws it
    spec.elevation = {"200", "020", "000"};  // equal: the hex in front
    Show(spec);
    EXPECT_EQ(Pieces(river(1, 1)), (std::vector<int>{2, 14}));
    EXPECT_TRUE(river(0, 0).empty());
    // The river moves to the other hex as soon as that one is lower, and its picture changes from
    // the back-side pieces 2 and 14 to the single front-side piece 7.
    spec.elevation = {"100", "020", "000"};  // the NW neighbour lower: it draws its SE side
    Show(spec);
    EXPECT_TRUE(Pieces(river(1, 1)).empty());
    EXPECT_EQ(Pieces(river(0, 0)), (std::vector<int>{7}));
    // Continuing on the SW neighbour: 11.
    spec.elevation = {"000", "000", "000"};
    // The N side of (0, 1) meets the NW side of (1, 1) at its west corner, so the end piece 2
    // gives way to the joining piece 11.
    spec.sides[kSideRiver] = SideRows(3, 3, {{{1, 1}, kNW}, {{0, 1}, kN}});
    Show(spec);
    EXPECT_EQ(Pieces(river(1, 1)), (std::vector<int>{11, 14}));

    // Joined corners: 16, 19 with a third branch, 23 with it higher; mirrored 3, 6, 10.
    struct Case {
        // branchHex is a column in row 0, or -1 for no branch, and elevation holds the levels of
        // row 0. The branch leaves the corner where the two own sides meet: NE of (0, 0) for NW
        // and N, or NW of (2, 0) for NE and N.
        int own, branchHex, branchSide;
        std::string elevation;
        std::vector<int> pieces;
    } cases[] = {
        {kNW | kN, -1, 0, "000", {2, 16, 0}},       {kNW | kN, 0, kNE, "000", {2, 19, 0}},
        {kNW | kN, 0, kNE, "100", {2, 23, 0}},      {kNE | kN, -1, 0, "000", {13, 3, 15}},
        {kNE | kN, 2, kNW, "000", {13, 6, 15}},     {kNE | kN, 2, kNW, "001", {13, 10, 15}},
    };
    for (const Case& c : cases) {
        MapSpec s{Rows(3, 3)};
        s.elevation = {c.elevation, "000", "000"};
        // Only the own sides are entered for (1, 1), and a branch is added to the hex behind it
        // when the case names one.
        std::map<std::pair<int, int>, int> sets = {{{1, 1}, c.own}};
        if (c.branchHex >= 0) sets[{c.branchHex, 0}] = c.branchSide;
        s.sides[kSideRiver] = SideRows(3, 3, sets);
        Show(s);
        EXPECT_EQ(Pieces(river(1, 1)), c.pieces) << c.own << " " << c.branchHex << " " << c.elevation;
    }
}

TEST_F(Terrain3D, SideFacesByLayerRoadBeachAndStep) {
    MapSpec spec{Rows(3, 3)};
    spec.elevation = {"010", "000", "000"};
    Show(spec);
    // Layer -1 draws the faces with their ordinary, road or beach picture. A real layer draws only
    // the sides that layer holds, at the same place but from another part of the sheet.
    auto faces = [&](int layer) { return Draw([&](auto& v) { v.DrawSideFaces(1, 1, layer); }); };
    // (1, 1) at (300, 258); its N neighbour one level up.
    EXPECT_EQ(faces(-1), (Lines{"side faces m0 (237,153 126x100) <- (0,0)"}));
    EXPECT_TRUE(faces(kSideCliff).empty());  // the layer does not hold the side
    // Steps of 2 and 3 levels; 3 lifts the face by 4, 2 and 1 pixels.
    for (const auto& [mode, lift] : std::vector<std::pair<int, int>>{{kView3DNormal, 4}, {kView3DZoomOut, 2},
                                                                     {kView3DExtremeZoomOut, 1}}) {
        spec.elevation = {"020", "000", "000"};
        Show(spec, mode);
        const Lines two = faces(-1);
        spec.elevation = {"030", "000", "000"};
        Show(spec, mode);
        const Lines three = faces(-1);
        ASSERT_EQ(two.size(), 1u);
        ASSERT_EQ(three.size(), 1u);
        int l2, t2, l3, t3, sx, sy2, sy3;
        // The starred fields read the mode and the size without storing them, leaving the position
        // and the source. Both scans write sx, which is not compared.
        std::sscanf(two[0].c_str(), "side faces m%*d (%d,%d %*dx%*d) <- (%d,%d)", &l2, &t2, &sx, &sy2);
        std::sscanf(three[0].c_str(), "side faces m%*d (%d,%d %*dx%*d) <- (%d,%d)", &l3, &t3, &sx, &sy3);
        EXPECT_EQ(l3, l2) << mode;
        EXPECT_EQ(t3, t2 - lift) << mode;
        // Rows of the sheet are 100 high at full size, one for each step height: a step of 2
        // starts at 100 and a step of 3 at 200, halved or quartered in the smaller modes.
        const int scale = mode == kView3DNormal ? 1 : mode == kView3DZoomOut ? 2 : 4;
        EXPECT_EQ(sy2, 100 / scale) << mode;
        EXPECT_EQ(sy3, 200 / scale) << mode;
    }
    // Road, beach and layer pictures; NE and NW with the N neighbour higher too.
    spec.elevation = {"111", "000", "000"};
    spec.terrain = {"   ", "   ", "   "};
    spec.sides[kSideRoad] = SideRows(3, 3, {{{1, 1}, kNE}});
    spec.sides[kSideCliff] = SideRows(3, 3, {{{1, 1}, kNW}});
    Show(spec);
    // The faces come in the order N, NW, NE. The road on the NE side changes only the source row,
    // to 600; the cliff on the NW side does not affect this pass.
    EXPECT_EQ(faces(-1), (Lines{"side faces m0 (237,153 126x100) <- (0,0)", "side faces m0 (162,177 126x100) <- (504,0)",
                                "side faces m0 (312,177 126x100) <- (378,600)"}));
    EXPECT_EQ(faces(kSideCliff), (Lines{"side faces m0 (162,177 126x100) <- (1134,300)"}));
    spec.terrain = {" aa", " a ", "   "};
    spec.sides.clear();
    Show(spec);
    // Index 2 is the NE face again. With the road gone and beaches on both sides of it, its
    // picture comes from row 1500.
    EXPECT_EQ(faces(-1)[2], "side faces m0 (312,177 126x100) <- (378,1500)");
    // The hex's own face toward a lower back neighbour (not on a beach).
    spec.terrain = Rows(3, 3);
    spec.elevation = {"010", "010", "000"};
    Show(spec);
    // The N neighbour is level with the hex, so only NW and NE show a face. These are drawn from
    // columns 8 and 7 (1008 and 882 over 126), apart from the faces of higher neighbours.
    EXPECT_EQ(faces(-1), (Lines{"side faces m0 (150,173 126x100) <- (1008,0)", "side faces m0 (324,173 126x100) <- (882,0)"}));
    spec.sides[kSideEmbankment] = SideRows(3, 3, {{{1, 1}, kNE}});
    Show(spec);
    EXPECT_EQ(faces(kSideEmbankment), (Lines{"side faces m0 (324,173 126x100) <- (252,1200)"}));
}

TEST_F(Terrain3D, WallsBySideDamageAndMapEdge) {
    // (1, 1) in the last row: N and S drawn, SE left to the hex in front.
    MapSpec spec{Rows(3, 2)};
    // S would also belong to the hex in front, but no row follows, so this hex must draw it or the
    // wall would be missing at the map's edge.
    spec.sides[kSideHighWall] = SideRows(3, 2, {{{1, 1}, kN | kSE | kS}});
    auto& v = Show(spec);
    auto walls = [&](int row) { return Draw([&](auto& v) { v.DrawWalls3D(1, 1, kSideHighWall, row); }); };
    // The two walls are one row of 86 pixels apart, and source y is 4 * 64 = 256 for row 4.
    EXPECT_EQ(walls(4), (Lines{"blocked m0 (246,183 108x64) <- (108,256)", "blocked m0 (246,269 108x64) <- (108,256)"}));
    v.damagedSides.insert({1, 1, kN});
    // A damaged side takes its picture four rows further down: (4 + 4) * 64 = 512.
    EXPECT_EQ(walls(4)[0], "blocked m0 (246,183 108x64) <- (108,512)");
    // On a higher N neighbour the wall stands on its front side.
    spec.elevation = {"010", "000"};
    Show(spec);
    // One level raises the wall by 12 pixels, from 183 to 171.
    EXPECT_EQ(walls(2)[0], "blocked m0 (246,171 108x64) <- (108,128)");
    // Bocage rows by (c + r) mod 3 in the hex's order.
    spec.elevation.clear();
    spec.sides.clear();
    spec.sides[kSideBocage] = SideRows(3, 2, {{{1, 1}, kN}, {{2, 1}, kN}});
    Show(spec);
    // (1, 1) gives 2 mod 3 = 2 and row 7, (2, 1) gives 3 mod 3 = 0 and row 5, so the row is 5 plus
    // the remainder, and source y is 64 times that.
    EXPECT_EQ(Draw([](auto& v) { v.DrawHex3D(1, 1), v.DrawHex3D(2, 1); }).size(), 4u);
    EXPECT_EQ(clips_.Matching("blocked")[0].substr(clips_.Matching("blocked")[0].find("<-")), "<- (108,448)");  // row 7
    EXPECT_EQ(clips_.Matching("blocked")[1].substr(clips_.Matching("blocked")[1].find("<-")), "<- (108,320)");  // row 5
}

TEST_F(Terrain3D, FlatColourHillInEachMode) {
    const auto green = Rgb(0, 160, 0), brown = Rgb(120, 80, 20);
    const char* suffixes[] = {"3d", "4d", "5d"};
    for (int k = 0; k < 3; ++k) {
        // Each sheet is one flat colour, whatever its name says, so a pixel on the back surface
        // tells which sheet it came from. The three suffixes go with the three sizes, halved each
        // time.
        WriteSheet(dir_, std::string("Brown") + suffixes[k] + ".bmp", 1200 >> k, 1240 >> k, green);
        WriteSheet(dir_, std::string("Sides") + suffixes[k] + ".bmp", 1260 >> k, 2000 >> k, brown);
    }
    MapSpec spec{Rows(3, 3)};
    spec.elevation = {"000", "020", "000"};
    for (int mode : {kView3DNormal, kView3DZoomOut, kView3DExtremeZoomOut}) {
        auto& v = Show(spec, mode);
        v.FullRepaint();
        const auto& back = v.BackSurface()->Pixels();
        // Hex centres are in map pixels; subtracting the scroll offset turns them into positions
        // on the back surface.
        const int dx = -v.GetScrollOffsetX(), dy = -v.GetScrollOffsetY();
        // The top of the hill, and the face of the hill that the hex in front draws.
        const int cx = v.GetHexCentreX(1, 1) + dx, top = v.GetHexCentreY(1, 1) + dy;
        // Starts at the back edge of the hex in front, then goes 12 down and 24 up in full-size
        // pixels. That is 12 above the edge, halfway up a rise of two levels at 12 pixels each.
        const int face = v.GetHexCentreY(1, 2) + dy - v.GetHalfRowHeight() + v.GetArtScale(12) - v.GetArtScale(24);
        EXPECT_EQ(back.GetPixel(cx, top), green) << mode;
        EXPECT_EQ(back.GetPixel(cx, face), brown) << mode;
        // A level hex away from the hill must still show plain ground, which catches faces drawn
        // where there is no step.
        EXPECT_EQ(back.GetPixel(v.GetHexCentreX(0, 2) + dx, v.GetHexCentreY(0, 2) + dy), green) << mode;
        EXPECT_EQ(v.RefusedBlits(), 0);
    }
}

TEST_F(Terrain3D, EveryPieceLiesInsideItsSheet) {
    // Full-size sheet sizes of the 3D groups.
    const std::map<std::string, std::pair<int, int>> sheets = {
        {"ground 3D", {1200, 1612}}, {"terrain 3D", {1200, 1625}}, {"trees", {1200, 1500}},
        {"paddies", {1200, 625}},    {"side faces", {1260, 2100}}, {"paved roads 3D", {984, 946}},
        {"unpaved roads 3D", {984, 946}}, {"paths 3D", {984, 946}}, {"railroad 3D", {984, 946}},
        {"gullies", {240, 360}},     {"streams", {240, 360}},      {"rivers", {240, 360}},
        {"sand dunes", {240, 360}},  {"blocked", {324, 576}},      {"bridges", {600, 496}},
        {"fords", {192, 336}},       {"water", {1200, 172}},       {"edges 3D", {690, 175}},
        {"grass edges 3D", {690, 175}}, {"shore edges 3D", {690, 175}}, {"shallow edges 3D", {690, 175}},
        {"wadi edges", {690, 175}}};
    std::string row0, row1, row2;
    for (int t = 0; t < kTerrainCount; ++t) {
        // The top row holds each terrain once, with '?' standing for the impassible one; the next
        // two rows mix in water, beach and shallow water and a reordered list, so many different
        // neighbours meet.
        row0 += t == kTerrainImpassible ? '?' : GetTerrainLetter(t);
        row1 += "wah"[t % 3];
        row2 += GetTerrainLetter((t * 5) % kTerrainCount == kTerrainImpassible ? 0 : (t * 5) % kTerrainCount);
    }
    MapSpec spec{{row0, row1, row2}};
    std::string e(kTerrainCount, '0');
    // Rows 0 and 2 cycle through levels 0 to 6 around a middle row at 3, so steps of up to three
    // levels occur both up and down.
    for (int c = 0; c < kTerrainCount; ++c) e[c] = "0123456"[c % 7];
    spec.elevation = {e, std::string(kTerrainCount, '3'), e};
    std::map<std::pair<int, int>, int> sets;
    // The masks run from 1 to 63, so no hex is without sides: column 2, row 1 gives 1 + 13 = 14,
    // which is NE, SE and S. All layers get the same masks, which makes their pieces meet in one
    // hex.
    for (int c = 0; c < kTerrainCount; ++c)
        for (int r = 0; r < 3; ++r) sets[{c, r}] = 1 + (c * 3 + r * 7) % 63;
    for (int layer = 0; layer < kHexSideLayerCount; ++layer) spec.sides[layer] = SideRows(kTerrainCount, 3, sets);
    spec.theatre = 2;
    for (int ground : {0, kGroundSnow})
        for (int frozen = 0; frozen < 2; ++frozen) {
            auto& v = Show(spec);
            for (int c = 0; c < kTerrainCount; ++c)
                for (int r = 0; r < 3; ++r) {
                    // Filled inside the loop because each combination of ground and ice gets a new
                    // view with empty sets. With everything damaged, the sources reach the damaged
                    // rows of the sheets.
                    v.rubble.insert({c, r}), v.damagedBridges.insert({c, r}), v.trenches.insert({c, r});
                    v.overlays[{c, r}] = c % 6;
                    for (int d : {kN, kNE, kSE, kS, kSW, kNW}) v.damagedSides.insert({c, r, d});
                }
            v.SetConditions({ground, frozen, 0, 0});
            const Lines drawn = Draw([](auto& v) {
                for (int c = 0; c < kTerrainCount; ++c)
                    for (int r = 0; r < 3; ++r) {
                        v.DrawHex3D(c, r);
                        v.DrawBunker3D(c, r), v.DrawPillbox3D(c, r), v.DrawCaves3D(c, r), v.DrawBlocked3D(c, r);
                        v.DrawImprovedPosition3D(c, r), v.DrawBeachMines3D(c, r), v.DrawBridgePiece3D(c, r, 2, 1);
                        v.ShadeHex(c, r, false);
                    }
            });
            // Keeps the loop below from passing on an empty or nearly empty record.
            ASSERT_GT(drawn.size(), 500u);
            for (const auto& line : drawn) {
                // "group mN (l,t wxh) <- (x,y)"
                const size_t at = line.find(" (");
                // Group names contain spaces themselves, such as "paved roads 3D", so the name is
                // cut at the last " m" before the rectangle.
                const size_t m = line.rfind(" m", at);
                ASSERT_TRUE(at != std::string::npos && m != std::string::npos) << line;
                const std::string name = line.substr(0, m);
                int l, t, w, h, sx, sy;
                ASSERT_EQ(std::sscanf(line.c_str() + at, " (%d,%d %dx%d) <- (%d,%d)", &l, &t, &w, &h, &sx, &sy), 6) << line;
                // Stops with the line's text for an unlisted group, before at() would throw.
                ASSERT_TRUE(sheets.count(name)) << line;
                const auto [sw, sh] = sheets.at(name);
                // A piece may end exactly on the sheet's edge: a terrain piece at y 1500 and 125
                // high reaches 1625, the full height. The table holds full-size sheets, which fits
                // because Show() uses the normal mode here.
                EXPECT_TRUE(sx >= 0 && sy >= 0 && sx + w <= sw && sy + h <= sh) << line;
            }
        }
}
