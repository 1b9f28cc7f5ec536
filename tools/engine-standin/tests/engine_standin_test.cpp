#include "tools/engine-standin/engine_standin.h"

#include <gtest/gtest.h>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/core/program_start.h"
#include "platform/testing/scoped_temp_dir.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace {

using standin::EngineCommandLine;

// Drops the program's name, which the parser does not expect. The line must hold at least that one
// word, or the range would begin past its end.
std::vector<std::string> ArgumentsOf(const std::string& commandLine) {
    std::vector<std::string> argv = platform::SplitCommandLine(commandLine);
    return {argv.begin() + 1, argv.end()};
}

// A game folder with the demo's game data, entered for the test.
class DemoGameFolder : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so a file changed by one test does not reach the next.
    // If the build fails, the assertion also keeps the test body from running.
    void SetUp() override {
        // This key is for the reading done in this process; the builder is handed the same text
        // separately, and the two must agree.
        SetScrambleKeyText(kBuildKeyText);
        std::string error;
        ASSERT_TRUE(demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "gamedata.manifest",
                                                  dir_.path(), kBuildKeyText, &error))
            << error;
    }

    standin::EngineRun Run(const std::string& commandLine) {
        EngineCommandLine line;
        std::string error;
        // EXPECT is used because an ASSERT can only stand in a function that returns nothing.
        EXPECT_TRUE(standin::ParseEngineCommandLine(ArgumentsOf(commandLine), line, &error)) << error;
        return standin::RunEngineStandIn(line);
    }

    static bool Mentions(const standin::EngineRun& run, const std::string& text) {
        for (const std::string& l : run.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    // Being a member, the folder is made and entered before SetUp fills it.
    platform::testing::ScopedTempDir dir_{true};
};

TEST(EngineCommandLineTest, TakesEveryLineTheFrontEndBuilds) {
    struct Case {
        const char* line;
        bool connected;
        char kind;
        bool open, campaign;
        int side, hq, ai;
        const char* file;
    };
    // The table includes a "-o" with no file after it, a negative A/I level and a name of two
    // unquoted words, whose double blank in front disappears in the splitting. The last name has a
    // dash inside but starts with "./", so it is not taken for an option.
    const Case cases[] = {
        {"vn.exe Random3.SCN", false, 0, false, false, 0, 0, 0, "Random3.SCN"},
        {"vn.exe -c StDenis.scn", true, 0, false, false, 0, 0, 0, "StDenis.scn"},
        {"vn.exe -h -o Save1.BTX", false, 'h', true, false, 0, 0, 0, "Save1.BTX"},
        {"vn.exe -e -o Save1.BTE", false, 'e', true, false, 0, 0, 0, "Save1.BTE"},
        {"vn.exe -c -o ", true, 0, true, false, 0, 0, 0, ""},
        {"vn.exe ", false, 0, false, false, 0, 0, 0, ""},
        {"vn.exe -k 1 1234 50  Hans Weber.cpn", false, 0, false, true, 1, 1234, 50, "Hans Weber.cpn"},
        {"vn.exe -k 0 7 -3 -o Ivan.cpn", false, 0, true, true, 0, 7, -3, "Ivan.cpn"},
        {"vn.exe \"./-odd name.SCN\"", false, 0, false, false, 0, 0, 0, "./-odd name.SCN"},
    };
    for (const Case& c : cases) {
        EngineCommandLine line;
        std::string error;
        ASSERT_TRUE(standin::ParseEngineCommandLine(ArgumentsOf(c.line), line, &error)) << c.line << ": " << error;
        EXPECT_EQ(line.connected, c.connected) << c.line;
        EXPECT_EQ(line.kindOption, c.kind) << c.line;
        EXPECT_EQ(line.open, c.open) << c.line;
        EXPECT_EQ(line.campaign, c.campaign) << c.line;
        EXPECT_EQ(line.side, c.side) << c.line;
        EXPECT_EQ(line.headquartersUnit, c.hq) << c.line;
        EXPECT_EQ(line.aiLevel, c.ai) << c.line;
        EXPECT_EQ(line.file, c.file) << c.line;
    }
    // Two numbers instead of three, a word where a number belongs, an unknown option, and "-k"
    // with nothing after it.
    for (const char* bad : {"vn.exe -k 1 2", "vn.exe -k 1 x 3 A.cpn", "vn.exe -x A.SCN", "vn.exe -k"}) {
        EngineCommandLine line;
        std::string error;
        EXPECT_FALSE(standin::ParseEngineCommandLine(ArgumentsOf(bad), line, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// The sizes and counts expected here belong to the demo data and have to be changed along with it.
TEST_F(DemoGameFolder, ReadsTheScenarioWithItsMapAndOrganization) {
    const standin::EngineRun prok = Run("vn.exe Prokhorovka.scn");
    ASSERT_TRUE(prok.ok) << prok.error;
    EXPECT_TRUE(Mentions(prok, "map: Prokhorovka.map, 16 x 12 hexes"));
    EXPECT_TRUE(Mentions(prok, "organization: DEMO.ORG"));
    EXPECT_TRUE(Mentions(prok, "units on the map: 37"));

    // Version 10 with scrambled file names, as a connected game.
    const standin::EngineRun denis = Run("vn.exe -c stdenis.SCN");
    ASSERT_TRUE(denis.ok) << denis.error;
    EXPECT_TRUE(Mentions(denis, "start: connected game"));
    EXPECT_TRUE(Mentions(denis, "map: NORMANDY.MAP, 20 x 14 hexes, theatre 0"));
    EXPECT_TRUE(Mentions(denis, "units on the map: 40"));

    // Comes last because a campaign run rewrites the scenario it was given, here with the default
    // results as the folder has no script. The front end's command line is only composed, not
    // started, when the run is called directly.
    const standin::EngineRun campaign = Run("vn.exe -k 1 77 2  Prokhorovka.scn");
    ASSERT_TRUE(campaign.ok) << campaign.error;
    EXPECT_TRUE(Mentions(campaign, "side 1, headquarters unit 77, A/I level 2"));
}

// The number of lines skipped follows from the file's extension alone; "-h" and "-e" only appear
// in the report.
TEST_F(DemoGameFolder, SavedBattlesSkipTheirKindsLinesBeforeTheScenario) {
    std::string scenario = dir_.Read("Prokhorovka.scn");
    dir_.Write("Multi.BTX", "multi-player line\n" + scenario);
    // Unless all four lines are skipped, the "1" at the top would be read as the beginning of the
    // scenario's header.
    dir_.Write("Email.BTE", "1\n2\n3\n4\n" + scenario);
    EXPECT_TRUE(Run("vn.exe -h -o Multi.BTX").ok);
    EXPECT_TRUE(Run("vn.exe -e -o Email.BTE").ok);
    EXPECT_EQ(standin::LinesBeforeScenario("a.btt"), 4);
    EXPECT_EQ(standin::LinesBeforeScenario("a.BTL"), 0);
    EXPECT_EQ(standin::LinesBeforeScenario("Name.cpn"), 0);
}

// The four cases fail one stage later each time: opening the file, reading the header, loading the
// map and reading a record.
TEST_F(DemoGameFolder, ReportsWhatCannotBeRead) {
    const std::string good = dir_.Read("Prokhorovka.scn");
    std::string missingMap = good;
    // The length 15 is that of the old name. If the demo scenario no longer held it, find would
    // give npos and replace would throw instead of leaving the text unspoiled.
    missingMap.replace(missingMap.find("Prokhorovka.map"), 15, "Nowhere.map");
    std::string badRecord = good;
    // The newline ties the match to the start of a unit's line. The new hex 999 999 lies far
    // outside the 16 x 12 map, while the header and the named files stay good.
    badRecord.replace(badRecord.find("\n0 8 5 403"), 10, "\n0 999 999 403");
    const std::string garbage = "not a scenario\n";
    struct Case {
        const char* line;
        std::string scenario;  // written as Bad.SCN when not empty
        const char* errorHas;
    };
    const Case cases[] = {
        {"vn.exe Missing.SCN", "", "cannot open \"Missing.SCN\""},
        {"vn.exe Bad.SCN", garbage, "no readable scenario header"},
        {"vn.exe Bad.SCN", missingMap, "map"},
        {"vn.exe Bad.SCN", badRecord, "a record of \"Bad.SCN\""},
    };
    for (const Case& c : cases) {
        // The first case writes nothing, so its file really is missing; the others overwrite the
        // same file in turn.
        if (!c.scenario.empty()) dir_.Write("Bad.SCN", c.scenario);
        const standin::EngineRun run = Run(c.line);
        EXPECT_FALSE(run.ok) << c.line;
        EXPECT_NE(run.error.find(c.errorHas), std::string::npos) << c.line << ": " << run.error;
        EXPECT_NE(standin::FormatRunLog(ArgumentsOf(c.line), run).find("read failed: "), std::string::npos);
    }
    // No file: the engine's own menus; nothing to read.
    EXPECT_TRUE(Run("vn.exe -c -o ").ok);
}

TEST_F(DemoGameFolder, TheProgramStartedThroughTheLauncherLogsWhatItRead) {
    platform::PosixLauncher launcher([](const std::string& program, std::vector<std::string>& prefix, std::string*) {
        if (program != "vn.exe") return false;
        prefix = {STANDIN_PROGRAM};
        return true;
    });
    platform::ScopedProgramLauncher scoped(launcher);
    std::string error;
    ASSERT_TRUE(platform::RunProgramAndWait("vn.exe Prokhorovka.scn", &error)) << error;
    // Succeeds although the program ends with status 1 here: the launcher's answer tells that it
    // was started and waited for, not how it ended.
    ASSERT_TRUE(platform::RunProgramAndWait("vn.exe Missing.SCN", &error)) << error;
    const std::string log = dir_.Read(standin::kStandInLogFile);
    EXPECT_NE(log.find("vn.exe Prokhorovka.scn\n"), std::string::npos) << log;
    EXPECT_NE(log.find("units on the map: 37"), std::string::npos) << log;
    EXPECT_NE(log.find("read: ok"), std::string::npos) << log;
    // Matching the lines in one piece shows that nothing was reported between the start and the
    // failure, and that the second run was added to the log after the first.
    EXPECT_NE(log.find("vn.exe Missing.SCN\n  start: scenario\n  read failed: cannot open"), std::string::npos)
        << log;
}

}  // namespace
