/*
 * Checks the results of a campaign battle from the script line to the restarted front end. The
 * first tests parse script lines and compare whole battle texts built in memory, so a change in a
 * record that should have been left alone shows up too. The next one works on the script file in a
 * temporary folder, where each call takes a line away and the following checks rely on that. The
 * last runs the real program as a process, with a shell script in the front end's place.
 */
#include "tools/engine-standin/battle_results.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/core/game_files.h"
#include "platform/core/program_start.h"
#include "platform/testing/scoped_temp_dir.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace {

// A version-1 battle: the German (side 1) HQ 79 and platoons 11, 12, 13, a
// Russian platoon 50, a reinforcement group, the tail after the records.
const char kHeader[] = "1\nT\n0 0 0 0\n0 0 0 0 0\n0 0 0 0 0 0\n0\n0 0 0 0 4\n0 0 0 0\nm.map\no.org\n";
// In a "0" line the two numbers after the 0 are the hex, the fifth number is the unit's id and the
// eighth its strength. A unit line inside a group has no record number and no hex, so there the id
// is second and the strength fifth.
const char kBody[] =
    "0 1 1 1401 79 1 1 1 10 7 0 0\n"
    "0 1 2 1001 11 1 1 4 10 6 0 0\n"
    "2 3 3 16\n"
    "0 1 3 1002 12 1 1 3 10 6 0 0\n"
    "0 2 3 1 50 1 1 5 10 6 0 0\n"
    "0 1 4 1003 13 1 1 2 10 6 0 0\n"
    "7 5 5 30 50 1\n"
    "    1004 14 1 1 4 10 6 0 0\n"
    "-1\n"
    "1001 2\n0 -1\n0\nauthor\n\ndescription\n";

}  // namespace

TEST(StandInResults, ScriptLinesAndTheirErrors) {
    standin::BattleScript s;
    // Uses each word of the script once. The null error pointer shows that a caller may do without
    // the reason.
    ASSERT_TRUE(standin::ParseBattleScript("5 -1 lose 11 str 12 2 exit 13 hit date 430801", s, nullptr));
    EXPECT_EQ(s.a, 5);
    EXPECT_EQ(s.b, -1);
    EXPECT_EQ(s.lost, (std::vector<int>{11}));
    EXPECT_EQ(s.exited, (std::vector<int>{13}));
    EXPECT_EQ(s.strengths, (std::vector<std::pair<int, int>>{{12, 2}}));
    EXPECT_TRUE(s.hit);
    EXPECT_EQ(s.date, 430801);
    // In turn: no numbers, only one number, a word without its unit, a strength missing after the
    // unit, and an unknown word.
    for (const char* bad : {"", "30", "30 20 lose", "30 20 str 5", "30 20 boom"}) {
        std::string error;
        EXPECT_FALSE(standin::ParseBattleScript(bad, s, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(StandInResults, TheDefaultBattleHitsTwoOfThePlayersPlatoons) {
    // Platoon 11 falls from 4 to 0 and becomes a "15" line without its hex; 12 goes from 3 to 2
    // and keeps its place. The headquarters, platoon 13, the other side's unit and the group stay
    // as they were, and the old tail after the records gives way to the result lines.
    standin::BattleScript s;  // not scripted
    EXPECT_EQ(standin::WriteBattleResults(std::string(kHeader) + kBody, s, 1, 79),
              std::string(kHeader) +
                  "0 1 1 1401 79 1 1 1 10 7 0 0\n"
                  "15 1001 11 1 1 0 10 6 0 0\n"
                  "2 3 3 16\n"
                  "0 1 3 1002 12 1 1 2 10 6 0 0\n"
                  "0 2 3 1 50 1 1 5 10 6 0 0\n"
                  "0 1 4 1003 13 1 1 2 10 6 0 0\n"
                  "7 5 5 30 50 1\n"
                  "    1004 14 1 1 4 10 6 0 0\n"
                  "-1\n-1\n0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST(StandInResults, AScriptedBattleWritesEachUnitInOneLine) {
    standin::BattleScript s;
    // Platoon 11 is named both as lost and with strength 9: the loss wins, and it gets a single
    // "15" line with 0. Platoon 13 leaves with its 2 points, and the hit headquarters keeps its 1.
    ASSERT_TRUE(standin::ParseBattleScript("5 -1 lose 11 str 11 9 str 12 2 exit 13 hit date 430801", s, nullptr));
    // Version 10: thirteen header lines, units with their extras.
    std::string header = "10\n";
    // Twelve lines follow the version line, which makes the thirteen of this version's header.
    for (int i = 1; i < 13; ++i) header += "0\n";
    std::string out = standin::WriteBattleResults(
        header + "0 1 1 1401 79 1 1 1 10 7 0 0 3 3 3\n0 1 2 1001 11 1 1 4 10 6 0 0 3 3 3\n"
                 "0 1 3 1002 12 1 1 3 10 6 0 0 3 3 3\n0 1 4 1003 13 1 1 2 10 6 0 0 3 3 3\n-1\n",
        s, 1, 79);
    // The three extra numbers at the end of each unit line must be carried over untouched.
    EXPECT_EQ(out, header +
                       "15 1401 79 1 1 1 10 7 0 0 3 3 3\n"
                       "15 1001 11 1 1 0 10 6 0 0 3 3 3\n"
                       "0 1 3 1002 12 1 1 2 10 6 0 0 3 3 3\n"
                       "16 1003 13 1 1 2 10 6 0 0 3 3 3\n"
                       "-1\n-1\n0\n0\n0\n0\n0\n0\n0\n430801\n");
    // The quotes keep a name with a blank together as one argument.
    EXPECT_EQ(standin::FrontEndReturnCommandLine(s, "Hans Weber.cpn"), "Varnok.exe -k 5 -1 \"Hans Weber.cpn\"");
}

TEST(StandInResults, UnitsOfAReinforcementGroupGetResultLinesAfterTheRecords) {
    // The commander came in with a group; the group stays as it was.
    const std::string body =
        "7 5 5 30 50 2\n"
        "    1401 79 1 1 1 10 7 0 0\n"
        "    1004 14 1 1 4 10 6 0 0\n"
        "0 1 2 1001 11 1 1 4 10 6 0 0\n"
        "7 6 6 30 50 1\n"
        "    1002 12 1 1 3 10 6 0 0\n";
    standin::BattleScript s;
    ASSERT_TRUE(standin::ParseBattleScript("5 -1 hit str 14 2 lose 12", s, nullptr));
    // Platoon 14 is still in its group, so its new line takes the hex 5 5 from the group's "7 5 5"
    // line. Platoon 11 is not in the script and stays unchanged, since the default losses apply
    // only without a script.
    EXPECT_EQ(standin::WriteBattleResults(std::string(kHeader) + body + "-1\n", s, 1, 79),
              std::string(kHeader) + body +
                  "15 1401 79 1 1 1 10 7 0 0\n"
                  "0 5 5 1004 14 1 1 2 10 6 0 0\n"
                  "15 1002 12 1 1 0 10 6 0 0\n"
                  "-1\n-1\n0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST(StandInResults, TheScriptIsTakenFromTheTop) {
    // The folder becomes the current one, where the script file is looked for; at first there is
    // none, so both defaults can be checked.
    platform::testing::ScopedTempDir dir(true);
    standin::BattleScript s;
    ASSERT_TRUE(standin::TakeBattleScript(false, s, nullptr));
    EXPECT_FALSE(s.scripted);
    EXPECT_EQ(std::make_pair(s.a, s.b), std::make_pair(30, 20));
    ASSERT_TRUE(standin::TakeBattleScript(true, s, nullptr));
    EXPECT_EQ(std::make_pair(s.a, s.b), std::make_pair(1, 0));

    // The empty first line is passed over and goes away together with the line that is taken.
    dir.Write(standin::kResultsScriptFile, "\n7 0\n-2 0 date 430901\n");
    ASSERT_TRUE(standin::TakeBattleScript(false, s, nullptr));
    EXPECT_EQ(std::make_pair(s.a, s.b), std::make_pair(7, -1));  // B is never 0 in a dynamic battle
    EXPECT_EQ(dir.Read(standin::kResultsScriptFile), "-2 0 date 430901\n");
    // In a linked battle the 0 has to survive, while the same call for a dynamic one turned 7 0
    // into 7 -1 above.
    ASSERT_TRUE(standin::TakeBattleScript(true, s, nullptr));
    EXPECT_EQ(std::make_pair(s.a, s.b), std::make_pair(-2, 0));
    EXPECT_EQ(s.date, 430901);
    EXPECT_EQ(dir.Read(standin::kResultsScriptFile), "");

    dir.Write(standin::kResultsScriptFile, "bad line\n");
    std::string error;
    EXPECT_FALSE(standin::TakeBattleScript(false, s, &error));
    EXPECT_EQ(dir.Read(standin::kResultsScriptFile), "bad line\n");  // kept for mending
}

TEST(StandInResults, TheProgramRewritesTheBattleAndStartsTheFrontEndBesideItself) {
    platform::testing::ScopedTempDir game(true);
    SetScrambleKeyText(kBuildKeyText);
    std::string error;
    ASSERT_TRUE(demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "gamedata.manifest",
                                              game.path(), kBuildKeyText, &error))
        << error;
    // The stand-in and a recording "Varnok" in a folder of their own.
    platform::testing::ScopedTempDir bin;
    namespace fs = std::filesystem;
    // The program looks for the front end beside itself, so it is copied next to the script
    // instead of being run from the build folder.
    fs::copy_file(STANDIN_PROGRAM, fs::path(bin.path()) / "engine-standin");
    // The arguments go to a temporary file that is then renamed, so the waiting loop below cannot
    // find a half-written list.
    bin.Write("Varnok",
              "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > varnok-arguments.tmp\n"
              "mv varnok-arguments.tmp varnok-arguments.txt\n");
    // Without the right to execute, the script could not be started as a program.
    fs::permissions(fs::path(bin.path()) / "Varnok", fs::perms::owner_all);
    fs::copy_file(fs::path(game.path()) / "Prokhorovka.scn", fs::path(game.path()) / "Hans Weber.cpn");
    game.Write(standin::kResultsScriptFile, "12 4 date 430712\n");

    const std::string program = (fs::path(bin.path()) / "engine-standin").string();
    // Replaces "vn.exe" by the copied program and refuses other names, so a wrong program name
    // fails the test.
    platform::PosixLauncher launcher([program](const std::string& name, std::vector<std::string>& prefix,
                                               std::string*) {
        if (name != "vn.exe") return false;
        prefix = {program};
        return true;
    });
    platform::ScopedProgramLauncher scoped(launcher);
    ASSERT_TRUE(platform::RunProgramAndWait("vn.exe -k 1 79 1  \"Hans Weber.cpn\"", &error)) << error;
    // The front end was started without waiting; it leaves its arguments behind.
    for (int i = 0; i < 400 && !platform::GameFileExists("varnok-arguments.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(game.Read("varnok-arguments.txt"), "[-k]\n[12]\n[4]\n[Hans Weber.cpn]\n");
    const std::string battle = game.Read("Hans Weber.cpn");
    // The newline in front makes sure that the first -1 is a line of its own and not the end of a
    // longer one.
    EXPECT_NE(battle.find("\n-1\n-1\n0\n0\n0\n0\n0\n0\n0\n430712\n"), std::string::npos);
    EXPECT_EQ(game.Read(standin::kResultsScriptFile), "");
}
