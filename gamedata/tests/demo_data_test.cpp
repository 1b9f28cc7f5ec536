// The demo game folder: what later programs rely on being in it.
#include <functional>
#include <set>

#include "gamedata/scenario.h"
#include "gamedata/testing/test_support.h"

namespace {

using gamedata_testing::DemoFolderTest;

// Counts carried units too, since each has its own place in the stack.
int UnitsOnMap(const CScenario& s) {
    int n = 0;
    for (int c = 0; c < s.GetMap().GetColumns(); ++c)
        for (int r = 0; r < s.GetMap().GetRows(); ++r) n += static_cast<int>(s.GetStack(c, r)->Count());
    return n;
}

std::string Written(const CScenario& s) {
    platform::TextWriter out;
    s.WriteScenarioFile(out);
    return out.str();
}

}  // namespace

// Checks the demo catalogue as a whole: for each of four nations every kind of type must occur,
// and in each of the 84 months of 1939 to 1945 at least one tank and one gun must be available. A
// demo type whose dates are narrowed can break this.
TEST_F(DemoFolderTest, EveryNationsCatalogueHoldsEveryKindOfType) {
    CScenario s;
    ASSERT_EQ(s.GetCatalogueError(), "");
    // Needed before the kinds are tested, because the tank and indirect fire rows look at
    // t.weapon, which is set only by linking.
    ASSERT_EQ(s.Load(), "");  // links the weapons
    struct Kind {
        const char* name;
        std::function<bool(const CPlatoonType&)> is;
    };
    // The order matters: the monthly check below uses row 4, the towed gun, and row 6, the tank,
    // by number. A new row belongs at the end.
    const Kind kinds[] = {
        {"infantry", [](const CPlatoonType& t) { return RefKindDigit(0, t.reference) == 0 && t.CanBeCarried() && t.speed > 0; }},
        {"headquarters", [](const CPlatoonType& t) { return IsHeadquartersRef(&t); }},
        {"leader", [](const CPlatoonType& t) { return IsLeaderRef(&t); }},
        {"airplane", [](const CPlatoonType& t) { return IsAirplaneRef(&t); }},
        {"towed gun", [](const CPlatoonType& t) { return t.speed == 0 && (t.capabilityFlags & kCapHeavyGun); }},
        {"truck", [](const CPlatoonType& t) { return t.IsTransport() && t.IsVehicle(); }},
        {"tank", [](const CPlatoonType& t) { return t.IsVehicle() && !t.IsTransport() && t.weapon; }},
        {"indirect fire", [](const CPlatoonType& t) { return (t.thirdFlags & kThirdIndirectFire) && t.weapon; }},
        {"engineer", [](const CPlatoonType& t) { return (t.fourthFlags & kFourthMineClearing) != 0; }},
    };
    // References of one nation share a catalogue with the others, so each entry is filtered by
    // GetRefNation.
    for (int nation : {0, 1, 9, 10}) {
        for (const Kind& kind : kinds) {
            bool found = false;
            for (const CAvailableUnit* e : s.GetCatalogue().Entries())
                if (GetRefNation(e) == nation && kind.is(*e->AsPlatoonType())) found = true;
            EXPECT_TRUE(found) << "nation " << nation << " has no " << kind.name;
        }
        // Every month of the war has a tank and an anti-tank gun to offer.
        for (int year = 39; year <= 45; ++year) {
            for (int month = 1; month <= 12; ++month) {
                int tanks = 0, guns = 0;
                for (const CAvailableUnit* e : s.GetCatalogue().Entries()) {
                    const CPlatoonType& t = *e->AsPlatoonType();
                    if (GetRefNation(e) != nation || !t.IsAvailableAt(month, year)) continue;
                    // Adds the bool as 0 or 1.
                    tanks += kinds[6].is(t);
                    // A towed gun with indirect fire is artillery here and does not count as an
                    // anti-tank gun.
                    guns += kinds[4].is(t) && !(t.thirdFlags & kThirdIndirectFire);
                }
                EXPECT_TRUE(tanks > 0 && guns > 0) << nation << " " << month << "/" << year;
            }
        }
    }
}

// Reads each demo scenario, compares its main figures with the table, then writes it, reads that
// text into a new object and writes it again. The two written texts must match; the demo file
// itself is not compared, so it may be laid out differently from what the writer produces.
TEST_F(DemoFolderTest, DemoScenariosReadAndWriteBackStably) {
    struct Case {
        const char* file;
        int version;
        const char* title;
        int columns, rows, theatre;
        const char* parameterTitle;
        int units, groups, releases, offBoard;
    };
    // These figures follow the demo sources, so adding a unit or a reinforcement group there means
    // changing its row here.
    const Case cases[] = {
        {"Prokhorovka.scn", 7, "The Road to Prokhorovka 12 July 1943", 16, 12, -1, "Varnok II Scenario", 37, 1, 1, 2},
        {"StDenis.scn", 10, "Hedgerow Hell at St. Denis", 20, 14, 0, "Normandy Scenario", 40, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CScenario s;
        platform::TextReader in;
        ASSERT_TRUE(in.Open(c.file));
        ASSERT_TRUE(s.ReadScenario(in, false));
        EXPECT_EQ(s.Header().version, c.version);
        EXPECT_STREQ(s.GetTitle(), c.title);
        EXPECT_EQ(s.GetMap().GetColumns(), c.columns);
        EXPECT_EQ(s.GetMap().GetRows(), c.rows);
        EXPECT_EQ(s.GetMap().GetTheatre(), c.theatre);
        EXPECT_EQ(s.GetParameters().title, c.parameterTitle);
        EXPECT_EQ(UnitsOnMap(s), c.units);
        EXPECT_EQ(static_cast<int>(s.GetReinforcements().Count()), c.groups);
        EXPECT_EQ(static_cast<int>(s.GetReleases().Count()), c.releases);
        EXPECT_EQ(static_cast<int>(s.GetOffBoardArtillery().Count()), c.offBoard);
        EXPECT_TRUE(s.GetLoadNotes().empty());
        // Reading alone must not mark the scenario as changed.
        EXPECT_FALSE(s.HasDataChanged());

        std::string first = Written(s);
        // A new object, so that nothing left over from the first reading can hide a value that was
        // not written.
        CScenario again;
        platform::TextReader back(first);
        ASSERT_TRUE(again.ReadScenario(back, true));
        EXPECT_EQ(Written(again), first);
    }
}

// The map view's showcase: one desert map with every terrain, hex-side layer
// and level, and a scenario with every kind of mark the map shows.
TEST_F(DemoFolderTest, TheDesertShowcaseHoldsEveryTerrainLayerLevelAndMark) {
    gamedata_testing::BuildDemoFolder(dir_, {"Showcase.map", "Showcase.scn"});
    CScenario s;
    platform::TextReader in;
    ASSERT_TRUE(in.Open("Showcase.scn"));
    ASSERT_TRUE(s.ReadScenario(in, false));
    EXPECT_TRUE(s.GetLoadNotes().empty());
    const CHexMap& map = s.GetMap();
    EXPECT_EQ(map.GetTheatre(), 2);
    // Sets keep each distinct value once, so their sizes and contents show how much variety the
    // whole map holds, wherever on it the values stand.
    std::set<int> terrains, levels, layers, flags, nations, stackSizes;
    bool negativeObjective = false, smoke = false, wrecks = false, light = false, lit = false, pontoon = false,
         groundWreck = false, damaged = false;
    std::set<int> markSides;
    for (int c = 0; c < map.GetColumns(); ++c)
        for (int r = 0; r < map.GetRows(); ++r) {
            terrains.insert(map.GetStoredTerrain(c, r));
            levels.insert(map.GetElevation(c, r));
            // Covers layers 0 to 19, which is why 20 entries are expected below.
            for (int layer = 0; layer < 20; ++layer)
                if (!map.GetHexSides(c, r, layer).IsEmpty()) layers.insert(layer);
            const HexMarks& m = *s.GetHexMarks(c, r);
            // Tests the bits one at a time from 0x1 to 0x4000, so a hex with flags 0x5 adds both 1
            // and 4.
            for (uint32_t bit = 1; bit <= 0x4000; bit <<= 1)
                if (m.flags & bit) flags.insert(static_cast<int>(bit));
            // The nation is taken only where there is an objective; otherwise the values of plain
            // hexes would get into the set.
            if (m.objectiveValue != 0) nations.insert(m.objectiveNation);
            negativeObjective |= m.objectiveValue < 0;
            // Smoke, light source, lit and ground wreck use -1 for "none", so 0 counts as present;
            // for wrecks it is 0 that means none.
            smoke |= m.smoke != -1;
            wrecks |= m.wrecks != 0;
            light |= m.lightSource != -1;
            lit |= m.lit != -1;
            pontoon |= m.pontoon.direction.IsValid();
            groundWreck |= m.groundWreck.kind != -1;
            damaged |= !m.damagedSides.IsEmpty();
            // The side counts only on hexes with a target mark, for the same reason as the
            // objective's nation.
            if (m.targetMark != 0) markSides.insert(m.targetSide);
            stackSizes.insert(static_cast<int>(s.GetStack(c, r)->Count()));
        }
    EXPECT_EQ(terrains.size(), 28u);
    EXPECT_EQ(levels.size(), 13u);
    EXPECT_EQ(layers.size(), 20u);
    // An exact comparison: 0x40 and 0x1000 are within the tested range but not in the list, so a
    // hex that carries either one fails the test too.
    EXPECT_EQ(flags, (std::set<int>{0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x80, 0x100, 0x200, 0x400, 0x800, 0x2000, 0x4000}));
    EXPECT_EQ(nations, (std::set<int>{0, 1, 9}));
    EXPECT_TRUE(negativeObjective && smoke && wrecks && light && lit && pontoon && groundWreck && damaged);
    EXPECT_EQ(markSides, (std::set<int>{0, 1}));
    // A set is sorted, so its last element is the tallest stack on the map, which must hold
    // exactly 6 units.
    EXPECT_EQ(*stackSizes.rbegin(), 6);
    // the compass inside the map, and labels of every size, side and colour
    EXPECT_TRUE(map.IsInside(map.GetHeaderPairFirst(), map.GetHeaderPairSecond()));
    std::set<int> sizes, sides, colours;
    for (const MapLabel& label : map.GetLabels()) {
        sizes.insert(label.a);
        sides.insert(label.b);
        colours.insert(label.c);
    }
    EXPECT_EQ(sizes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(sides, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(colours, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(map.HasBridge(5, 8));
}
