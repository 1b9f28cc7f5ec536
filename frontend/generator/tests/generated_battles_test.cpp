// The demo data and whole generations against the editors' own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <tuple>
#include <vector>

#include "frontend/common/generation_inputs.h"
#include "frontend/common/map_settings.h"
#include "frontend/common/oob_builder.h"
#include "frontend/common/testing/test_folder.h"
#include "frontend/generator/battle_writers.h"
#include "frontend/generator/force_selection.h"
#include "frontend/generator/generator_state.h"
#include "gamedata/build_key.h"
#include "gamedata/scenario.h"
#include "orgedit/available_units.h"
#include "orgedit/name_lists.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace {

using frontend::testing::TestFolder;

// The game data and the generator's data of the demo folder.
class DemoGame : public ::testing::Test {
protected:
    // Builds both manifests into this test's own folder, then puts the generator's globals back to
    // their start. Those globals outlive a test, so without the reset a test could begin with the
    // settings of the one before it. A failed ASSERT here makes googletest skip the test body.
    void SetUp() override {
        for (const char* manifest : {"gamedata.manifest", "generator.manifest"}) {
            std::string error;
            ASSERT_TRUE(demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", manifest,
                                                      folder.path(), kBuildKeyText, &error))
                << error;
        }
        frontend::ResetGeneratorState();
    }
    TestFolder folder;
};

// The units a scenario file lists: records of tag 0 and 6 and group members,
// between the ten header lines and the closing "-1".
int UnitLines(const std::string& scenario) {
    // The count is taken from the text alone, without the reader under test, so that it can be
    // held against what the reader finds.
    std::istringstream in(scenario);
    int n = 0, number = 0;
    for (std::string line; std::getline(in, line) && line != "-1";)
        if (++number > 10 && (line.rfind("0 ", 0) == 0 || line.rfind("6 ", 0) == 0 || line.rfind("    ", 0) == 0)) ++n;
    return n;
}

// The units read, and how many of them found no organization node.
int UnitsRead(CScenario& s, int& withoutNode) {
    // A unit can end up in a stack on the map, among the off-board artillery or in a reinforcement
    // group. The sum over all three is compared with UnitLines, which shows a unit that was
    // dropped or doubled. withoutNode is set afresh, so its value on entry does not matter.
    int n = 0;
    withoutNode = 0;
    auto count = [&](const UnitRecord& u) {
        ++n;
        if (!u.orgNode) ++withoutNode;
    };
    for (int c = 0; c < s.GetMap().GetColumns(); ++c)
        for (int r = 0; r < s.GetMap().GetRows(); ++r)
            for (const UnitRecord& u : *s.GetStack(c, r)) count(u);
    for (const OffBoardArtilleryEntry& e : s.GetOffBoardArtillery()) count(e.unit);
    for (const ReinforcementGroup& g : s.GetReinforcements())
        for (const UnitRecord& u : g.units) count(u);
    return n;
}

// Counts the given node, its following siblings and all that lies below them, so it takes the root
// of a tree as well as a list such as record.boats. An empty list gives 0; a root with two leaves
// gives 1 + 2 = 3.
int CountNodes(const frontend::UnitNode* list) {
    int n = 0;
    for (const frontend::UnitNode* u = list; u; u = u->nextSibling) n += 1 + CountNodes(u->firstChild);
    return n;
}

// The date is written yymmdd, with 00 as the day where only the month counts: 410700 is July 1941.
struct Pair {
    int nation, enemy;
    int32_t date;
};

class GeneratedBattles : public DemoGame, public ::testing::WithParamInterface<std::tuple<Pair, int>> {};

}  // namespace

// Generates one battle for each of the five levels, writes it, reads it back with CScenario and
// compares map size, units and organization nodes with the generator's own state. The order
// matters: conditions and map description are set first, ChooseForces then fills the
// organizations, and WriteBattleScenario writes them out.
TEST_P(GeneratedBattles, EveryForceSizeReadsBackInTheEditorsReaders) {
    using namespace frontend;
    const auto [pair, mission] = GetParam();
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Each level has its own fixed seed, so a failure can be repeated: mission 2 at level 3
        // for nation 1 uses 2000 + 51 + 1 = 2052.
        SeedRandomWith(1000 * mission + 17 * level + pair.nation);
        // Levels 1 to 5 read regions 1, 2, 0, 1 and 2, so each of the three comes up. PickWeather
        // gets only the month and relies on the tables read here.
        ASSERT_EQ(ReadWeatherTables("", level % 3), 1);
        // Drops the day, then the year: 410700 / 100 = 4107, and 4107 % 100 = 7.
        const int month = pair.date / 100 % 100;
        g_battleConditions.visibility = PickWeather(month).visibility;
        PickGroundConditions(month);
        // Gives numbers from 1 to 7, which stay within the eight descriptions of the demo data.
        ReadMapDescription(level + mission % 3);
        g_randomMapSettings.region = level;
        BattleGenerator record;
        // The seventh argument switches between 0 and 1 from one level to the next, so each
        // mission is generated with both values.
        InitBattleGenerator(record, pair.nation, pair.enemy, nullptr, nullptr, pair.date, (mission + level) % 2,
                            level, mission, "");
        ASSERT_TRUE(ChooseForces(record));
        ASSERT_EQ(WriteBattleScenario(record, "Random0", ".SCN"), 1);
        CloseGeneratorLog();
        // front() is evaluated only when the check fails, and then there is at least one message
        // to show.
        EXPECT_TRUE(folder.messages.empty()) << folder.messages.front().text;

        CScenario scenario;
        ASSERT_EQ(scenario.GetCatalogueError(), "");
        platform::TextReader in;
        ASSERT_TRUE(in.Open("Random0.SCN"));
        ASSERT_TRUE(scenario.ReadScenario(in, true));
        EXPECT_EQ(scenario.GetMap().GetColumns(), g_mapDimensions.width);
        EXPECT_EQ(scenario.GetMap().GetRows(), g_mapDimensions.height);
        EXPECT_EQ(scenario.GetMap().GetTheatre(), -1);
        const std::string text = folder.Read("Random0.SCN");
        const int units = UnitLines(text);
        EXPECT_GT(units, 0);
        int withoutNode = 0;
        EXPECT_EQ(UnitsRead(scenario, withoutNode), units);
        EXPECT_EQ(withoutNode, 0);  // every unit names a node of the organization file
        CLinkedList<COrgNode*> nodes;
        scenario.GetOrgTree().CollectAll(nodes);
        // The organization file holds both sides and the boats, so the reader's node count must be
        // the sum of the three; in a battle without boats the last term is 0.
        EXPECT_EQ(static_cast<int>(nodes.Count()), CountNodes(record.nationOrganization) +
                                                      CountNodes(record.enemyOrganization) +
                                                      CountNodes(record.boats));
        // Looks for the name as a whole line, and takes the type from the record instead of the
        // test's parameter, so that it is the generator's final value that counts.
        EXPECT_NE(text.find(std::string("\n") + MissionTypeName(record.missionType) + "\n"), std::string::npos);
    }
}

namespace {

// One nation pair per mission type, the pairs taken in turn, so that every
// demo nation fights on both sides and every mission is generated.
std::vector<std::tuple<Pair, int>> MissionsWithRotatingPairs() {
    // Each row is nation, enemy and date. The mission count must not fall below six, or the last
    // pairs would go unused.
    const Pair pairs[] = {{1, 0, 410700}, {0, 1, 440600}, {1, 9, 400500},
                          {9, 1, 430300}, {1, 10, 441200}, {10, 1, 450400}};
    std::vector<std::tuple<Pair, int>> cases;
    // Mission 8 takes index 7 % 6 = 1, nation 0 against nation 1 in June 1944.
    for (int mission = 1; mission <= frontend::kMissionTypeCount; ++mission)
        cases.emplace_back(pairs[(mission - 1) % std::size(pairs)], mission);
    return cases;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    DemoNations, GeneratedBattles, ::testing::ValuesIn(MissionsWithRotatingPairs()),
    [](const ::testing::TestParamInfo<std::tuple<Pair, int>>& info) {
        // googletest wants unique names made of letters and digits, such as Nation1Enemy0Mission1.
        // The pairs repeat, so it is the mission number that keeps the names apart.
        const Pair& p = std::get<0>(info.param);
        return "Nation" + std::to_string(p.nation) + "Enemy" + std::to_string(p.enemy) + "Mission" +
               std::to_string(std::get<1>(info.param));
    });

// Walks through the months in which each demo nation is available and asks the tables for what a
// battle of that date needs, so that a gap in the demo data shows up here with its nation and
// date.
TEST_F(DemoGame, EveryDateOfTheScreensFindsItsRows) {
    using namespace frontend;
    for (int region = 0; region < 3; ++region) EXPECT_EQ(ReadWeatherTables("", region), 1) << region;
    for (int nation : {0, 1, 9, 10}) {
        for (int year = 1939; year <= 1945; ++year)
            for (int month = 1; month <= 12; ++month) {
                if (!IsNationAvailable(month, year, nation)) continue;
                // The day stays 00: June 1943 gives 43 * 10000 + 600 = 430600.
                const int32_t date = (year - 1900) * 10000 + month * 100;
                SCOPED_TRACE(std::to_string(nation) + " " + std::to_string(date));
                EXPECT_FALSE(ListCorpsOrganizations(nation, date, ORG_ROLE_TANK).empty());
                EXPECT_FALSE(ListCorpsOrganizations(nation, date, ORG_ROLE_INFANTRY).empty());
                for (int side : {0, 1})
                    for (char letter : {'A', 'D'})
                        for (int mission = 1; mission <= 11; ++mission) {
                            int32_t needs[kRoleCount];
                            ReadForceNeeds("", mission, letter, date, side, needs);
                            // Without a matching block the roles stay at 10, so another value in
                            // the last role proves a match. The demo tables must therefore not use
                            // 10 for that role.
                            EXPECT_NE(needs[kRoleCount - 1], 10) << side << letter << mission;  // a block was found
                        }
                for (int theatre = 0; theatre < 6; ++theatre) {
                    EXPECT_EQ(RollAttacker("", theatre, date).status, 1) << theatre;
                    EXPECT_EQ(PickEncounterType("", theatre, date).status, 1) << theatre;
                    // The place can differ from call to call, so several draws are made for each
                    // theatre.
                    for (int i = 0; i < 5; ++i) {
                        LocationPick place = PickLocation("", theatre, date);
                        EXPECT_EQ(place.status, 1) << theatre << place.error;
                        // A missing description gives 0, as for number 9 below; a place that can
                        // be picked has to reach at least 2.
                        EXPECT_GE(MapDescriptionExists(place.a), 2);
                    }
                }
                std::string briefing;
                for (int mission = 1; mission <= 11; ++mission)
                    EXPECT_TRUE(PickBriefingText(nation, mission, mission % 2 == 1, briefing)) << mission;
            }
    }
    for (int level = 1; level <= 5; ++level) EXPECT_GT(ReadPointsRow(level), 0);
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(ReadMapDescription(n).empty()) << n;
    EXPECT_EQ(MapDescriptionExists(9), 0);
}

TEST_F(DemoGame, TheOrganizationEditorReadsTheSameTemplates) {
    CAvailableUnitTable table(kMainEditionNationCount);
    ASSERT_EQ(table.LoadAll(), "");
    for (int nation : {0, 1, 9, 10}) {
        // Counts afresh for each nation and level, so that a failure names the exact pair that has
        // no template.
        for (int level = 1; level <= kTopTemplateLevel; ++level) {
            int templates = 0;
            for (const CAvailableUnit* e : table.Entries())
                if (e->level == level && GetRefNation(e) == nation) ++templates;
            EXPECT_GT(templates, 0) << nation << " level " << level;
        }
    }
    COrgNameLists names;
    names.LoadAll();
    for (int nation : {0, 1, 9, 10}) {
        EXPECT_GE(names.LeaderNames(nation).Count(), 5u) << nation;
        for (int level = 1; level <= kTopTemplateLevel; ++level)
            EXPECT_FALSE(names.UnitNames(nation, level).IsEmpty()) << nation << " " << level;
    }
}

// The organization editor's own demo templates (with every name mark, '+'
// slots and alternatives under 100) read by the front end's reader too.
TEST_F(DemoGame, TheFrontEndReadsTheOrganizationEditorsTemplates) {
    std::string error;
    // This manifest is added to the folder that SetUp has already filled, so the editor's
    // templates lie beside the generator's data.
    ASSERT_TRUE(demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "orgedit.manifest",
                                              folder.path(), kBuildKeyText, &error))
        << error;
    // The two digits after the letter repeat the nation, so both columns of a row have to agree:
    // C0702001 goes with 7 and C2102001 with 21.
    const struct { int nation; int32_t date; const char* designation; } cases[] = {
        {7, 410601, "C0702001"}, {7, 430301, "C0702002"}, {7, 410601, "C0703001"}, {7, 430301, "B0712001"},
        {21, 420101, "C2102001"},
    };
    for (const auto& c : cases) {
        frontend::UnitNode* tree = frontend::BuildOrganization(c.date, c.nation, c.designation);
        ASSERT_NE(tree, nullptr) << c.designation;
        // The root is taken off the count, so more than 1 means at least two nodes below it.
        EXPECT_GT(CountNodes(tree) - 1, 1) << c.designation;
        // BuildOrganization hands the tree to the caller, who has to free it.
        frontend::FreeUnitTree(tree);
    }
    EXPECT_TRUE(folder.messages.empty()) << folder.messages.front().text;
}

TEST_F(DemoGame, ABattleWhoseFilesCannotAllBeWrittenLeavesNoneBehind) {
    using namespace frontend;
    // A folder where a file should go makes that write fail, even for root.
    for (const char* blocked : {"Random5.ORG", "Random6.SCN"}) {
        SCOPED_TRACE(blocked);
        std::filesystem::create_directory(folder.path() + "/" + blocked);
        // The first seven letters are the base name, Random5 or Random6. Each round has its own,
        // so the directory left by the first does not get in the way of the second.
        const std::string base = std::string(blocked).substr(0, 7);
        SeedRandomWith(77);
        ReadMapDescription(1);
        BattleGenerator record;
        InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430700, 1, 1, 1, "");
        ASSERT_TRUE(ChooseForces(record));
        EXPECT_EQ(WriteBattleScenario(record, base, ".SCN"), 0);
        CloseGeneratorLog();
        // The blocked name itself is left out, because the directory made above still stands
        // there.
        for (const char* ext : {".SCN", ".MAP", ".ORG"})
            if (base + ext != blocked) EXPECT_FALSE(std::filesystem::exists(folder.path() + "/" + base + ext)) << ext;
    }
}

TEST_F(DemoGame, ARiverCrossingNamesEveryBoatInTheOrganizationAndEndsWithTheTrailer) {
    using namespace frontend;
    SeedRandomWith(31);
    // The conditions are set by hand instead of rolled, since the air support checked further down
    // depends on the visibility of 20.
    g_battleConditions = {'N', 'N', 'N', 'N', 20};
    ReadMapDescription(4);
    BattleGenerator record;
    InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430700, 1, 2, 6, "");
    ASSERT_TRUE(ChooseForces(record));
    ASSERT_EQ(WriteBattleScenario(record, "Random4", ".SCN"), 1);
    CloseGeneratorLog();
    ASSERT_EQ(record.missionType, 6);  // a quick battle keeps its river crossing
    const std::string scenario = folder.Read("Random4.SCN");
    const std::string org = folder.Read("Random4.ORG");
    // The boats: one "Boats" platoon of the German boat type per boat line,
    // numbered on from the first boat.
    std::istringstream in(scenario);
    std::vector<int> boatIds;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int tag, x, y, type, id;
        // A line that does not begin with five numbers stops the extraction, and the && then keeps
        // the unset fields from being read.
        if (fields >> tag >> x >> y >> type >> id && tag == 0 && type == 1073) boatIds.push_back(id);
    }
    ASSERT_FALSE(boatIds.empty());
    for (std::size_t i = 0; i < boatIds.size(); ++i) {
        EXPECT_EQ(boatIds[i], boatIds[0] + static_cast<int>(i));
        // The scenario's type 1073 appears here as the designation P01073, and the id ties the two
        // files together.
        EXPECT_NE(org.find("\nP01073 " + std::to_string(boatIds[i]) + " 6 Boats\n"), std::string::npos);
    }
    std::size_t boatNodes = 0;
    for (std::size_t at = org.find(" 6 Boats\n"); at != std::string::npos; at = org.find(" 6 Boats\n", at + 1)) ++boatNodes;
    // Each id was found above, so an equal count rules out further boat platoons that no scenario
    // line uses.
    EXPECT_EQ(boatNodes, boatIds.size());
    // Visibility 20: air support, of catalogue types only.
    EXPECT_NE(scenario.find("\n19 "), std::string::npos);
    for (std::size_t at = scenario.find("\n19 "); at != std::string::npos; at = scenario.find("\n19 ", at + 1)) {
        // The position is that of the newline before the record, so 4 more skips the newline, the
        // tag and its space. With at = 100 and the next newline at 107, the type is the 3
        // characters from 104.
        std::string type = scenario.substr(at + 4, scenario.find('\n', at + 1) - at - 4);
        EXPECT_TRUE(type == "501" || type == "1501") << type;
    }
    // The trailer is 24 characters long, and a changed text needs a changed count. Day 00 of
    // 430700 is written as Jul 1.
    EXPECT_EQ(scenario.substr(scenario.size() - 24), "-1\n0 -1\n1 \n\nJul 1 1943 \n");
    // The second line must equal g_nextUnitId as it stands after the writing, so compare it before
    // another generation moves the counter. 7 43 is the month and year of 430700.
    EXPECT_EQ(org.rfind("1\n" + std::to_string(g_nextUnitId) + "\n7 43\n", 0), 0u);
    EXPECT_NE(folder.Read("campaign.log").find("mission type = 6"), std::string::npos);
}
