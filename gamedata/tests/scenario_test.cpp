// The game-state object: construction, reset, loading the data files and
// noticing when they change.
#include "gamedata/scenario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "gamedata/testing/test_support.h"
#include "platform/testing/scoped_temp_dir.h"

namespace {

using gamedata_testing::Scrambled;

// Six nodes in three levels: node 1 holds 2, 3 and 4, node 4 holds 5, and node 6 is a second root
// for the other side. The first number after the code is the node number FindByNumber looks up, so
// the scenario records and expectations below depend on this numbering. "End" closes a nested
// list.
const char kOrg[] =
    "1\n10\n6 44\n"
    "B100101 1 7 Bn\n"
    "    P1001 2 7 First\n"
    "    P1001 3 7 Second\n"
    "    C100102 4 6 Co\n"
    "        P1001 5 6 Third\n"
    "        End\n"
    "    End\n"
    "P10001 6 7 Allied\n";

// The types share the same figures and differ in reference and name. The newline is added after
// scrambling because the length of a text is part of its key, so counting the newline would change
// the shift.
std::string CatalogueLine(int reference) {
    return Scrambled("P" + std::to_string(reference) + " 8 0 0 40 30 100 4 0 0 1 0 0 0 0 0 1 1 T 6 3 4 0 0 0 39 1 45 12 0 0 0 "
                     "Type " + std::to_string(reference)) + "\n";
}

class ScenarioTest : public gamedata_testing::GameFolderTest {
protected:
    // The files must be written before a CScenario is constructed, since a new object already
    // reports the catalogue's four types. Their order matters too: CountUnitsByType returns its
    // counts in this order.
    void SetUp() override {
        dir_.Write("platoon.obx", CatalogueLine(1001) + CatalogueLine(10001) + CatalogueLine(1501) + CatalogueLine(10501));
        dir_.Write("a.map", gamedata_testing::FlatMapText(6, 9));
        dir_.Write("o.org", kOrg);
    }
    // Moves the write time ten seconds past the file's own time and leaves the content alone, so
    // the change shows however fast the test runs or however coarsely the file system keeps time.
    // Throws if the file is missing.
    void Touch(const std::string& name) {
        auto p = std::filesystem::path(dir_.path()) / name;
        std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(10));
    }
    static bool ReadText(CScenario& s, const std::string& text) {
        platform::TextReader in(text);
        return s.ReadScenario(in, true);
    }
    // Stops before the records, so a caller appends its own and the closing -1.
    static std::string Header(const char* map, const char* org) {
        return std::string("5\nT\n1 0 0 60\n0 0 0 0 20\n0 0 0 0 80 80\n0\n0 0 0 0 0\n50 50 0 0\n") + map + "\n" + org +
               "\n 3 3 3 3 3 3 3 3 3\n 3 3 3 3 3 3 3 3 3\n";
    }
};

}  // namespace

// The constructor and NewScenario give different values: ai[0] starts at 50 but resets to 100, and
// the pontoon strength of hex (0, 0) starts at 9 but resets to 0. The test pins both sets.
TEST_F(ScenarioTest, NewScenariosStartFromTheResetValues) {
    CScenario s;
    EXPECT_EQ(s.GetCatalogueError(), "");
    EXPECT_EQ(s.GetCatalogue().Count(), 4);
    EXPECT_EQ(s.Header().ai[0], 50);
    EXPECT_EQ(s.Header().ammo[1], 80);
    EXPECT_EQ(s.GetHexMarks(0, 0)->pontoon.strength, 9);
    EXPECT_EQ(s.GetStack(1, 0), nullptr);  // a 1 x 1 map until one is read
    EXPECT_EQ(s.GetLosses().size(), 4u);

    // This reference is held across NewScenario, so the checks that follow rely on the header
    // being reset in place.
    ScenarioHeader& h = s.Header();
    h.title = "Old";
    h.smoke[0] = 4;
    h.smoke[1] = 5;
    h.ai[0] = 10;
    h.eighteen[1][2][2] = 9;
    h.night = true;
    h.trailingValue = 7;
    s.GetMap().turn = 5;
    s.GetHexMarks(0, 0)->smoke = 2;
    s.GetStack(0, 0)->Append(UnitRecord(s.GetCatalogue().FindTypeById(1001), nullptr));
    s.GetLosses()[2] = 3;
    s.GetReleases().Append(ReleaseRecord());
    s.NewScenario();
    EXPECT_EQ(h.title, "");
    EXPECT_EQ(h.smoke[0], 4);  // Smoke stays
    EXPECT_EQ(h.smoke[1], 5);
    EXPECT_EQ(h.ai[0], 100);
    EXPECT_EQ(h.eighteen[1][2][2], 3);
    EXPECT_FALSE(h.night);
    EXPECT_EQ(h.trailingValue, 1);
    EXPECT_EQ(h.version, 10);
    EXPECT_EQ(s.GetMap().turn, 0);
    EXPECT_EQ(s.GetMap().length, 60);
    EXPECT_EQ(s.GetHexMarks(0, 0)->smoke, -1);
    EXPECT_EQ(s.GetHexMarks(0, 0)->pontoon.strength, 0);
    EXPECT_TRUE(s.GetStack(0, 0)->IsEmpty());
    EXPECT_EQ(s.GetLosses()[2], 0);
    EXPECT_TRUE(s.GetReleases().IsEmpty());
}

TEST_F(ScenarioTest, LoadReportsTheFileItCouldNotRead) {
    dir_.Write("bad.map", "7\n");
    dir_.Write("bad.org", "2\n1\n6 41\n");
    dir_.Write("cut.org", "1\n5\n6 41\nP1 x\n");
    struct Case {
        const char* map;
        const char* org;
        const char* error;
        int columns;
        int orgNodes;
    };
    // The map is read before the organization. When it fails, the map stays 1 x 1 and the good
    // o.org is not loaded; when the organization fails, the 6-column map is kept and the tree is
    // empty. Empty names load nothing and are no error. The messages say main.map or main.org
    // whatever name was asked for.
    const Case cases[] = {
        {"", "", "", 1, 0},
        {"A.MAP", "O.ORG", "", 6, 6},
        {"missing.map", "o.org", "Error opening map file: main.map", 1, 0},
        {"bad.map", "o.org", "Error reading from map file: main.map", 1, 0},
        {"a.map", "missing.org", "Error opening org file: main.org", 6, 0},
        {"a.map", "bad.org", "Error reading from org file: main.org", 6, 0},
        {"a.map", "cut.org", "Error reading from org file: main.org", 6, 0},
    };
    for (const Case& k : cases) {
        CScenario s;
        s.SetMapFileName(k.map);
        s.SetOrgFileName(k.org);
        EXPECT_EQ(s.Load(), k.error) << k.map << " " << k.org;
        EXPECT_EQ(s.GetMap().GetColumns(), k.columns);
        // CollectAll gathers nodes at every depth, hence 6 for o.org, which has two roots.
        CLinkedList<COrgNode*> all;
        s.GetOrgTree().CollectAll(all);
        EXPECT_EQ(static_cast<int>(all.Count()), k.orgNodes);
        // The per-hex arrays always follow the map.
        EXPECT_NE(s.GetStack(k.columns - 1, s.GetMap().GetRows() - 1), nullptr);
        EXPECT_EQ(s.GetStack(k.columns, 0), nullptr);
    }
    // The third line holds "x" where the figures belong. The message says main.pdt although the
    // file on disk is main.pdx.
    dir_.Write("main.pdx", Scrambled("2") + "\n" + Scrambled("T") + "\n" + Scrambled("x") + "\n");
    CScenario s;
    EXPECT_EQ(s.Load(), "Error reading from parameter data file: main.pdt");
}

// HasDataChanged compares the write times with the remembered ones and stores the new ones in the
// same call, so a caller that ignores a true result will not be told again.
TEST_F(ScenarioTest, AChangedDataFileIsNoticedOnce) {
    for (const char* name : {"movement.pdx", "weapon.pdx"}) dir_.Write(name, "\n");
    dir_.Write("main.pdx", Scrambled("3") + "\n");
    CScenario s;
    s.SetMapFileName("a.map");
    s.SetOrgFileName("o.org");
    ASSERT_EQ(s.Load(), "");
    EXPECT_FALSE(s.HasDataChanged());
    for (const char* name : {"a.map", "o.org", "movement.pdx", "weapon.pdx", "main.pdx"}) {
        Touch(name);
        EXPECT_TRUE(s.HasDataChanged()) << name;
        EXPECT_FALSE(s.HasDataChanged()) << name;
    }
    Touch("a.map");
    Touch("weapon.pdx");
    EXPECT_TRUE(s.HasDataChanged());
    EXPECT_FALSE(s.HasDataChanged());  // one call takes every change
    // A file that has gone does not count as changed.
    std::filesystem::remove(std::filesystem::path(dir_.path()) / "o.org");
    EXPECT_FALSE(s.HasDataChanged());

    // A map that fails still has the organization file's time remembered.
    dir_.Write("o.org", kOrg);
    CScenario failed;
    failed.SetMapFileName("missing.map");
    failed.SetOrgFileName("o.org");
    EXPECT_NE(failed.Load(), "");
    Touch("o.org");
    EXPECT_TRUE(failed.HasDataChanged());
}

TEST_F(ScenarioTest, DataFilesAreFoundBesideTheScenarioFirstAndKeepTheirNames) {
    platform::testing::ScopedTempDir beside;
    std::string besideOrg = kOrg;
    // The new name tells the two organization files apart: "Beside" from this folder, "Bn" from
    // the game folder.
    besideOrg.replace(besideOrg.find("Bn"), 2, "Beside");
    beside.Write("O.ORG", besideOrg);  // found whatever its case
    CScenario s;
    // Must come before the read, which already looks for the map and organization files.
    s.SetDocumentFolder(beside.path());
    ASSERT_TRUE(ReadText(s, Header("a.map", "o.org") + "-1\n"));
    ASSERT_FALSE(s.GetOrgTree().nodes.IsEmpty());
    EXPECT_EQ(s.GetOrgTree().nodes.First()->value->name, "Beside");
    EXPECT_EQ(s.GetMapFileName(), "a.map");  // only in the game folder, and still found
    EXPECT_EQ(s.GetOrgFileName(), "o.org");
    EXPECT_EQ(s.FindDataFile(CHeapString("a.map")), "a.map");
    // The path keeps the requested spelling although the file on disk is O.ORG. A file found in
    // the game folder comes back as its bare name instead.
    EXPECT_EQ(s.FindDataFile(CHeapString("o.org")), beside.path() + "/o.org");

    // The file beside the scenario is the one watched.
    EXPECT_FALSE(s.HasDataChanged());
    // Touch works in the game folder, so this ages the o.org that was passed over. The one beside
    // the scenario is aged by hand below.
    Touch("o.org");
    EXPECT_FALSE(s.HasDataChanged());
    auto p = std::filesystem::path(beside.path()) / "O.ORG";
    std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(10));
    EXPECT_TRUE(s.HasDataChanged());

    // A scenario of the game folder reads the game folder's files.
    CScenario here;
    ASSERT_TRUE(ReadText(here, Header("a.map", "o.org") + "-1\n"));
    EXPECT_EQ(here.GetOrgTree().nodes.First()->value->name, "Bn");
}

// Records name a node by number in the text but hold a pointer once read, so a reload has to look
// the numbers up again in the new tree. A unit whose node is gone stays with a null node; a
// release whose node is gone is removed.
TEST_F(ScenarioTest, ReloadingRebindsRecordsToTheNewTree) {
    CScenario s;
    // The artillery uses nodes 2 and 3, the reinforcement node 5 and the unit list node 2. The
    // releases at times 10, 20 and 30 name nodes 4, 3 and 1.
    std::string text = Header("a.map", "o.org") +
                       "6 -1 3 1001 2 1 1 8 100 7 0 0\n"
                       "6 -1 4 1001 3 1 1 8 100 7 0 0\n"
                       "7 1 1 30 100 1 0 0\n    1001 5 1 1 8 100 6 0 0\n"
                       "15 1001 2 1 1 8 100 7 0 0\n"
                       "12 10 100 4\n12 20 100 3\n12 30 100 1\n-1\n0 -1\n1\n";
    ASSERT_TRUE(ReadText(s, text));
    ASSERT_EQ(s.GetReleases().Count(), 3u);
    // The organization changes on disk: node 3 is gone, the others move.
    dir_.Write("o.org", "1\n10\n6 44\nP10001 6 7 Allied\nB100101 1 7 Bn\n    C100102 4 6 Co\n        P1001 5 6 Third\n"
                        "        End\n    P1001 2 7 First\n    End\n");
    EXPECT_EQ(s.Load(), "");
    COrgTree& tree = s.GetOrgTree();
    EXPECT_EQ(s.GetOffBoardArtillery().First()->value.unit.orgNode, tree.FindByNumber(2));
    EXPECT_EQ(s.GetOffBoardArtillery().Last()->value.unit.orgNode, nullptr);
    EXPECT_EQ(s.GetReinforcements().First()->value.units.First()->value.orgNode, tree.FindByNumber(5));
    EXPECT_EQ(s.GetUnitListA().First()->value.orgNode, tree.FindByNumber(2));
    ASSERT_EQ(s.GetReleases().Count(), 2u);
    EXPECT_EQ(s.GetReleases().First()->value.orgNode, tree.FindByNumber(4));
    EXPECT_EQ(s.GetReleases().Last()->value.orgNode, tree.FindByNumber(1));
    // One note for the artillery unit that lost node 3, then one for the dropped release.
    ASSERT_EQ(s.GetLoadNotes().size(), 2u);
    EXPECT_NE(s.GetLoadNotes()[0].find("organization 3"), std::string::npos);
    EXPECT_NE(s.GetLoadNotes()[1].find("Release at time 20 dropped"), std::string::npos);
}

TEST_F(ScenarioTest, TitlesAirplanesAndCentres) {
    dir_.Write("main.pdx", Scrambled("2") + "\n" + Scrambled("Default Title") + "\n" + Scrambled("10 250 8 60 0 10") +
                               "\n");
    CScenario s;
    s.SetMapFileName("a.map");
    s.SetOrgFileName("o.org");
    s.Load();
    // With no title in the header, the one from the parameter file is used.
    EXPECT_STREQ(s.GetTitle(), "Default Title");
    s.Header().title = "Mine";
    EXPECT_STREQ(s.GetTitle(), "Mine");

    CLinkedList<const CPlatoonType*> planes;
    // 1501 is an Axis type and appears twice, 10501 is Allied and appears once. Index 0 is Allied
    // and 1 is Axis, which gives 1 and 2 below.
    for (uint32_t ref : {1501u, 10501u, 1501u}) planes.Append(s.GetCatalogue().FindTypeById(ref));
    s.SetAirplanes(planes);
    EXPECT_EQ(s.Header().air[0], 1);
    EXPECT_EQ(s.Header().air[1], 2);
    EXPECT_EQ(s.GetAirplanes().Count(), 3u);

    const CPlatoonType* rifle = s.GetCatalogue().FindTypeById(1001);
    COrgTree& tree = s.GetOrgTree();
    s.GetStack(2, 3)->Append(UnitRecord(rifle, tree.FindByNumber(2)));
    s.GetStack(5, 8)->Append(UnitRecord(rifle, tree.FindByNumber(5)));
    s.GetStack(5, 8)->Last()->value.flags = kUnitDisrupted;
    s.GetStack(1, 1)->Append(UnitRecord(s.GetCatalogue().FindTypeById(10001), tree.FindByNumber(6)));
    // The centre is the average position of the units in the node and below it, rounded down. Node
    // 1 covers (2,3) and (5,8): 3.5 and 5.5 give (3,5). A null node takes the whole map: 8/3 and
    // 12/3 give (2,4). A node without units gives (0,0), which is also a real hex.
    EXPECT_EQ(s.GetFormationCentre(tree.FindByNumber(1)), (HexPos{3, 5}));
    EXPECT_EQ(s.GetFormationCentre(tree.FindByNumber(4)), (HexPos{5, 8}));
    EXPECT_EQ(s.GetFormationCentre(nullptr), (HexPos{2, 4}));
    EXPECT_EQ(s.GetFormationCentre(tree.FindByNumber(3)), (HexPos{0, 0}));
    // The unit here belongs to node 5, which matches through its parents 4 and 1.
    EXPECT_TRUE(s.HexHasUnitOfOrg(5, 8, tree.FindByNumber(1)));
    EXPECT_FALSE(s.HexHasUnitOfOrg(1, 1, tree.FindByNumber(1)));
    // A null node matches even an empty hex.
    EXPECT_TRUE(s.HexHasUnitOfOrg(0, 0, nullptr));

    // Marks climb to the parents: node 4 has no unit of its own but is marked through node 5.
    s.MarkOrgNodesOnMap();
    EXPECT_EQ(tree.FindByNumber(4)->mark, 1);
    EXPECT_EQ(tree.FindByNumber(1)->mark, 1);
    EXPECT_EQ(tree.FindByNumber(3)->mark, 0);
    s.GetOffBoardArtillery().Append({UnitRecord(rifle, nullptr), -1, 0});
    std::vector<int32_t> counts, disrupted;
    s.CountUnitsByType(counts, disrupted);
    // Two rifle units on the map and one off board make 3. The airplanes set earlier are not
    // counted, so 1501 stays at 0.
    EXPECT_EQ(counts, (std::vector<int32_t>{3, 1, 0, 0}));
    EXPECT_EQ(disrupted, (std::vector<int32_t>{1, 0, 0, 0}));

    s.GetMap().side = 1;
    // The phase does not show in the caption until the phased-turns option is set.
    s.GetMap().phase = 2;
    EXPECT_EQ(s.GetTurnCaption(), "Axis Turn");
    s.Header().optionWord2 = kOptionPhasedTurns;
    EXPECT_EQ(s.GetTurnCaption(), "Axis Final Phase");
}
