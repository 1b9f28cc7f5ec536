/*
 * Supplies game data for the organization tests and checks that organization text can be read
 * back. OrgFixture writes a small set of platoon, company and name files into its folder and loads
 * its tables from them, while BuildOrgDemoFolder fills a folder from the demo manifests.
 * ExpectReadableOrg reads and rewrites the text, then loads it through a scenario. All of them
 * depend on one program-wide scramble key, which has to match the key the files were built with.
 */
#include "orgedit/tests/org_fixture.h"

#include <gtest/gtest.h>

#include "gamedata/build_key.h"
#include "gamedata/org_tree.h"
#include "gamedata/scenario.h"
#include "gamedata/scrambler.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace orgedit_testing {

// The name comes last on the line, so it may contain blanks. The line break is added after
// scrambling and stays readable.
std::string PlatoonLine(const char* designation, int strength, const char* name, int fromYear) {
    return ScrambleText(std::string(designation) + " " + std::to_string(strength) +
                        " 4 4 40 30 100 4 0 0 1 0 0 0 0 0 1 1 Inf 6 3 3716 0 0 0 " + std::to_string(fromYear) +
                        " 1 45 12 0 0 0 " + name) +
           "\n";
}

OrgFixture::OrgFixture(int nationCount) : table(nationCount), names(nationCount) {
    // PlatoonLine scrambles with the current key, so it is set before the first file is written.
    SetScrambleKeyText(kBuildKeyText);
    dir.Write("platoon03.obx", PlatoonLine("P03101", 8, "Rifle Platoon") + PlatoonLine("P03102", 4, "MG Platoon") +
                                   PlatoonLine("P03301", 2, "Company HQ") + PlatoonLine("P03403", 1, "Leader") +
                                   PlatoonLine("P03405", 1, "Leader") + PlatoonLine("P03407", 1, "Senior Leader") +
                                   PlatoonLine("P03501", 1, "Fighter") + PlatoonLine("P03103", 2, "Heavy Gun", 43));
    dir.Write("platoon01.obx", PlatoonLine("P01101", 9, "Schuetzenzug") + PlatoonLine("P01102", 4, "MG-Zug") +
                                   PlatoonLine("P01403", 1, "Leutnant") + PlatoonLine("P01405", 1, "Hauptmann") +
                                   PlatoonLine("P01407", 1, "Major"));
    // Lines begin with the first and last year and month. Early Company exists from 1/39 but its
    // platoon only from 1/42, leaving it empty until then. Chances of 50 and 50 always give a
    // unit; 50 and 30 leave 20 for none.
    dir.Write("company03.oob",
              "[the fixture company]\n"
              "41 06 45 12 C300101 7 $(3-3) Kompanie\n"
              "41 6 45 12 P3403 Oblt.\n"
              "41 6 45 12 P3301 # Trupp\n"
              "41 6 45 12 (50) P3101 (50) P3102 $(1-4). Zug\n"
              "41 6 45 12 (50) P3101 (50) P3102 $(1-4). Zug\n"
              "41 6 45 12 (50) P3101 (50) P3102 $(1-4). Zug\n"
              "41 6 45 12 (50) P3102 (30) P3101 Support\n"
              "43 1 45 12 P3101 Late Platoon\n"
              "\n"
              "39 01 45 12 C300102 6 Early Company\n"
              "42 1 45 12 P3101 Platoon\n"
              "\n"
              "41 06 45 12 C300103 6 Gun Company\n"
              "41 6 45 12 P3103 Guns\n");
    dir.Write("leader3.oob", "Brandt\nKeller\nVogel\n");
    dir.Write("company3.txt", "Adler\nFalke\n");
    // Kept for the tests to check, as nothing is asserted here.
    loadError = table.LoadAll();
    names.LoadAll();
}

const COrgTemplate* OrgFixture::Company() const {
    // Null when the table has no such template.
    return dynamic_cast<const COrgTemplate*>(table.Find(1, 300101));
}

const COrgTemplate* OrgFixture::EarlyCompany() const {
    return dynamic_cast<const COrgTemplate*>(table.Find(1, 300102));
}

void BuildOrgDemoFolder(const std::string& path, const char* keyText) {
    for (const char* manifest : {"gamedata.manifest", "generator.manifest", "orgedit.manifest"}) {
        std::string error;
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_TRUE(demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", manifest, path,
                                                  keyText, &error))
            << error;
    }
}

void ExpectReadableOrg(const std::string& bytes) {
    COrgTree tree;
    platform::TextReader in{std::string_view(bytes)};
    tree.Read(in);
    EXPECT_FALSE(in.fail()) << bytes;
    platform::TextWriter out;
    tree.Write(out);
    EXPECT_EQ(out.str(), bytes);

    platform::testing::ScopedTempDir game(true);
    // The key stays at this value after the call, which matters to tests using another one.
    SetScrambleKeyText(kBuildKeyText);
    std::string error;
    ASSERT_TRUE(demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "gamedata.manifest",
                                              game.path(), kBuildKeyText, &error))
        << error;
    game.Write("written.org", bytes);
    CScenario scenario;
    scenario.SetMapFileName("");
    scenario.SetOrgFileName("written.org");
    EXPECT_EQ(scenario.Load(), "") << bytes;
    CLinkedList<COrgNode*> read, all;
    scenario.GetOrgTree().CollectAll(read);
    tree.CollectAll(all);
    // Compares nodes at every depth, so a unit lost inside a formation is noticed too.
    EXPECT_EQ(read.Count(), all.Count());
}

}  // namespace orgedit_testing
