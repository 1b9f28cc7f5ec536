#include "mapview/scenario_map_view.h"

#include <gtest/gtest.h>

#include "mapview/tests/map_fixture.h"

using namespace mapview_testing;
using Lines = std::vector<std::string>;

namespace {

// Platoon types made here: nation in reference / 1000, kind in / 100.
CPlatoonType MakeType(uint32_t reference, int symbol, int picture) {
    CPlatoonType t;
    t.reference = reference;
    t.value18 = symbol;
    t.value19 = picture;
    return t;
}

class ScenarioContents : public ::testing::Test {
protected:
    void SetUp() override { mapview::ResetDrawingMessages(); }
    // A scenario on the map, with an organization of one company (5): a
    // rifle platoon (6) and a leader (7).
    void Load(const MapSpec& spec, int month = 9, int year = 40) {
        dir_.Write("t.map", MapText(spec));
        dir_.Write("t.org", "1\n10\n" + std::to_string(month) + " " + std::to_string(year) +
                                "\nC 100101 5 6 Company\n    P 1001 6 6 Rifles\n    P 1401 7 6 Leader\n    End\n");
        scenario_ = std::make_unique<CScenario>();
        scenario_->SetMapFileName("t.map");
        scenario_->SetOrgFileName("t.org");
        scenario_->Load();
        view_ = std::make_unique<CreatedView<CScenarioMapView>>(200, 200, scenario_.get());
        view_->recorder.Clear();
    }
    CScenarioMapView& V() { return view_->view; }
    DrawRecorder& R() { return view_->recorder; }
    HexMarks& Marks(int c, int r) { return *scenario_->GetHexMarks(c, r); }
    void Add(const CPlatoonType& type, int c, int r, uint32_t flags = 0, int orgNumber = -1) {
        UnitRecord u(&type, orgNumber < 0 ? nullptr : scenario_->GetOrgTree().FindByNumber(orgNumber));
        u.flags = flags;
        scenario_->AddUnitToHex(u, c, r);
    }
    Lines Draw(int c, int r) {
        R().Clear();
        V().DrawHexContents2D(c, r);
        return R().draws;
    }

    platform::testing::ScopedTempDir dir_{true};
    mapview::RecordedDrawingMessages messages_;
    std::unique_ptr<CScenario> scenario_;
    std::unique_ptr<CreatedView<CScenarioMapView>> view_;
    CPlatoonType german_ = MakeType(1001, 3, 5), soviet_ = MakeType(2, 4, 6), polish_ = MakeType(7002, 1, 2);
    CPlatoonType leader_ = MakeType(1401, 9, 9), hq_ = MakeType(1301, 8, 8);
};

}  // namespace

TEST_F(ScenarioContents, SixUnitsDrawFourCountersAndTheTopPicture) {
    Load({Rows(4, 4)});
    for (int k = 0; k < 6; ++k) Add(german_, 1, 1, k == 4 ? kUnitDisrupted : 0);
    UnitRecord carried(&german_, nullptr);
    carried.flags = kUnitCarried;  // carried by the unit before it: not shown
    scenario_->GetStack(1, 1)->Append(carried);
    EXPECT_EQ(V().CountShownUnits(1, 1), 6);
    V().SetHighlightMode(kHighlightDisrupted);
    EXPECT_EQ(V().GetHighlightBits(1, 1), 1);  // the fifth falls on the fourth counter
    // Icon square of (1, 1) at (36, 44); depth 3.
    EXPECT_EQ(Draw(1, 1), (Lines{"icon Icons2d 55 (39,47 32x32)", "icon Icons2d 54 (37,45 32x32)",
                                 "icon Icons2d 54 (35,43 32x32)", "icon Icons2d 54 (33,41 32x32)",
                                 "icon Icons2d 221 (33,41 32x32)"}));
    V().SetHighlightMode(kHighlightDisrupted);  // again: off
    EXPECT_EQ(V().GetHighlightMode(), kHighlightNone);
    // 2D Zoom-Out: the symbol, the top lifted by half the depth, edges 1 px apart.
    V().SetViewMode(kView2DZoomOut);
    EXPECT_EQ(Draw(1, 1), (Lines{"icon icons1d 54 (13,18 32x32)", "icon icons1d 54 (12,17 32x32)",
                                 "icon icons1d 54 (11,16 32x32)", "icon icons1d 54 (10,15 32x32)",
                                 "icon icons1d 87 (9,14 32x32)"}));
}

TEST_F(ScenarioContents, NationsPicturesAndSetsAndUnitsOff) {
    Load({Rows(4, 4)});
    Add(soviet_, 0, 0);
    Add(polish_, 2, 0);
    CPlatoonType far = MakeType(30001, 2, 3);  // nation 30: no set of its own
    Add(far, 3, 0);
    EXPECT_EQ(Draw(0, 0), (Lines{"icon Icons2d 24 (10,29 32x32)", "icon Icons2d 342 (10,29 32x32)"}));
    EXPECT_EQ(Draw(2, 0), (Lines{"icon icons2d07 0 (62,29 32x32)", "icon icons2d07 38 (62,29 32x32)"}));
    EXPECT_EQ(Draw(3, 0), (Lines{"icon Icons2d 0 (88,14 32x32)", "icon Icons2d 86 (88,14 32x32)"}));
    V().ToggleGraphicalIcons();
    EXPECT_EQ(Draw(2, 0)[1], "icon Icons2d 85 (62,29 32x32)");
    V().ToggleUnits();
    Marks(0, 0).objectiveValue = 3;
    V().ToggleObjectives();
    EXPECT_EQ(Draw(0, 0), (Lines{"icon Icons2d 0 (10,29 32x32)"}));  // only the stack marker
}

TEST_F(ScenarioContents, SpecialsObjectivesMarksAndBridges) {
    Load({{"w   ", "    ", "    ", "    "}});
    Marks(1, 1).flags = kHexTrench;
    Marks(1, 1).smoke = 1;
    EXPECT_EQ(V().GetSpecialIcon(1, 1), 23);  // smoke over the trench
    EXPECT_EQ(Draw(1, 1), (Lines{"icon Icons2d 23 (36,44 32x32)"}));
    Marks(1, 1).smoke = -1;
    EXPECT_EQ(V().GetSpecialIcon(1, 1), 179);
    Marks(2, 1).wrecks = 6;
    EXPECT_EQ(V().GetSpecialIcon(2, 1), 8);
    Marks(2, 1).wrecks = 2;
    EXPECT_EQ(V().GetSpecialIcon(2, 1), 7);
    // With a stack, the special lies at the edge start, under the stack (or on top).
    Add(german_, 1, 1);
    EXPECT_EQ(Draw(1, 1), (Lines{"icon Icons2d 179 (36,44 32x32)", "icon Icons2d 54 (36,44 32x32)",
                                 "icon Icons2d 221 (36,44 32x32)"}));
    V().ToggleSpecialsOnTop();
    EXPECT_EQ(Draw(1, 1).back(), "icon Icons2d 179 (36,44 32x32)");
    // Objectives: value texts, a value kept from the other side, none in Zoom-Out.
    V().ToggleObjectives();
    Marks(3, 1).objectiveValue = -6;
    Marks(3, 1).objectiveNation = 9;
    EXPECT_EQ(Draw(3, 1), (Lines{"icon icons2d09 31 (88,44 32x32)", "text \"5\" at 88,44"}));
    Marks(3, 1).objectiveNation = 0;
    Marks(3, 1).objectiveValue = 12;
    EXPECT_EQ(Draw(3, 1), (Lines{"icon Icons2d 12 (88,44 32x32)", "text \"12\" at 88,44"}));
    // Target and light marks, the assault marker.
    Marks(2, 2).targetMark = 1;
    Marks(2, 2).targetSide = 0;
    Marks(2, 2).lit = 1;
    Marks(2, 2).lightSource = 1;
    EXPECT_TRUE(V().HexHasContents(2, 2));
    EXPECT_EQ(Draw(2, 2), (Lines{"icon Icons2d 42 (62,89 32x32)", "icon Icons2d 41 (62,89 32x32)",
                                 "icon Icons2d 37 (62,89 32x32)"}));
    // A damaged pontoon bridge across the up-right direction: piece 4.
    Marks(0, 0).pontoon = PontoonBridge(HexDirection(HexDirection::kUpRight), 0);
    EXPECT_EQ(Draw(0, 0), (Lines{"terrain 2D m0 (8,30 36x30) <- (144,630)"}));
    V().ShowLocationLabels(true);
    EXPECT_FALSE(R().Matching("Damaged (0)").empty());
    V().SetViewMode(kView2DZoomOut);
    Marks(3, 1).objectiveValue = 4;
    EXPECT_EQ(Draw(3, 1).size(), 1u);  // no text in Zoom-Out
}

TEST_F(ScenarioContents, EachHighlightMode) {
    Load({Rows(4, 4)});
    CPlatoonType indirect = MakeType(1003, 0, 0), sapper = MakeType(1004, 0, 0);
    indirect.thirdFlags = 0x8;
    sapper.fourthFlags = 0x2;
    const struct {
        int mode;
        const CPlatoonType* type;
        uint32_t flags;
    } cases[] = {{kHighlightNone, &german_, 0x80000},      {kHighlightDisrupted, &german_, kUnitDisrupted},
                 {kHighlightIndirectFire, &indirect, 0},   {kHighlightMineClearing, &sapper, 0},
                 {kHighlightLeaders, &leader_, 0},         {kHighlightHeadquarters, &hq_, 0},
                 {kHighlightFixed, &german_, kUnitFixed}};
    Add(german_, 3, 3);  // matches nothing
    int c = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        Add(*k.type, c % 3, c / 3, k.flags);
        if (V().GetHighlightMode() != k.mode) V().SetHighlightMode(k.mode);
        EXPECT_EQ(V().GetHighlightBits(c % 3, c / 3), 1);
        EXPECT_EQ(V().GetHighlightBits(3, 3), 0);
        ++c;
    }
}

TEST_F(ScenarioContents, OrganizationHighlightSurvivesAReload) {
    Load({Rows(4, 4)});
    Add(german_, 0, 0, 0, 6);   // the rifle platoon
    Add(leader_, 1, 0, 0, 7);   // its company's leader
    Add(german_, 2, 0);          // no organization
    V().HighlightOrganization(scenario_->GetOrgTree().FindByNumber(6));
    V().FullRepaint();
    EXPECT_EQ(V().GetHighlightBits(0, 0), 1);
    EXPECT_EQ(V().GetHighlightBits(1, 0), 1);  // leaders light up with what they command
    EXPECT_EQ(V().GetHighlightBits(2, 0), 0);
    // The organization is read anew: the old nodes are gone, the highlight is not.
    scenario_->Load();
    const COrgNode* again = V().GetHighlightedOrganization();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->number, 6);
    V().FullRepaint();
    V().HighlightOrganization(nullptr);
    Add(german_, 3, 3);
    V().FullRepaint();
    EXPECT_EQ(V().GetHighlightBits(3, 3), 1);  // units without an organization
    V().ResetForScenario({0, 0, 0, 0}, false);
    EXPECT_EQ(V().GetHighlightMode(), kHighlightNone);
    EXPECT_EQ(V().GetHighlightedOrganization(), nullptr);
}

TEST_F(ScenarioContents, UnitArtPathsByNationGroundDateAndTheatre) {
    for (const char* name : {"Special/S-Ux.bmp", "Special/E-Ux.bmp", "Special/L-Ux.bmp", "NWE-Ux.bmp", "Ux.bmp"})
        WriteSheet(dir_, name, 4, 4, 0);
    const struct {
        int theatre, ground, month, year;
        const CPlatoonType* type;
        std::string expected;
    } cases[] = {
        {0, kGroundSnow, 8, 40, &german_, "Special\\E-Ux.bmp"},  // no snow figure for nation 1 before 9/40
        {0, kGroundSnow, 9, 40, &german_, "Special\\S-Ux.bmp"},
        {0, 0, 6, 43, &german_, "Special\\E-Ux.bmp"},
        {0, 0, 7, 43, &german_, "Special\\L-Ux.bmp"},
        {2, 0, 7, 43, &german_, "Ux.bmp"},                      // the desert has no prefix file here
        {0, 0, 9, 41, &soviet_, "NWE-Ux.bmp"},                    // nation 0 before 10/41: no variants
        {0, kGroundSnow, 10, 41, &soviet_, "Special\\S-Ux.bmp"},
        {-1, 0, 1, 39, &polish_, "Ux.bmp"},
    };
    CPlatoonType japanese = MakeType(21001, 0, 0);
    for (const auto& c : cases) {
        MapSpec spec{Rows(2, 2)};
        spec.theatre = c.theatre;
        Load(spec, c.month, c.year);
        scenario_->Header().conditions.ground = c.ground;
        const std::string path = V().ResolveUnitArtPath("Ux.bmp", c.type);
        EXPECT_EQ(path.substr(V().GetStartDirectory().size() + 1), c.expected)
            << c.theatre << " " << c.ground << " " << c.month << "/" << c.year;
    }
    EXPECT_EQ(V().ResolveUnitArtPath("Ux.bmp", &japanese).substr(V().GetStartDirectory().size() + 1),
              "Special\\L-Ux.bmp");
    // A token that is no plain file name draws nothing.
    for (const char* bad : {"U../x.bmp", "U\\x.bmp", "U x.bmp", "U:x.bmp", ".bmp"})
        EXPECT_EQ(V().ResolveUnitArtPath(bad, &german_), "") << bad;
    EXPECT_EQ(V().LoadUnitArt("U/../Ux.bmp", &german_), nullptr);
    EXPECT_NE(V().LoadUnitArt("Ux.bmp", &german_), nullptr);
}

TEST_F(ScenarioContents, NightAndSightShading) {
    Load({Rows(4, 4)});
    scenario_->Header().night = true;
    R().Clear();
    V().FullRepaint();
    // Every hex of the block is dark at night: the night piece.
    EXPECT_FALSE(R().Matching("<- (660,36)").empty());
    EXPECT_TRUE(R().Matching("<- (660,108)").empty());
    scenario_->Header().night = false;
    V().SetVisibleHexes(true);
    R().Clear();
    V().FullRepaint();
    EXPECT_TRUE(R().Matching("<- (660,36)").empty());  // a flat open map: everything in sight
}
