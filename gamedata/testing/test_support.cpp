/*
 * Prepares game folders and text for the game-data tests, with one key text throughout. The
 * environment sets that key for the reading code before the tests run, and BuildDemoFolder and
 * Scrambled pass the same key to the writing side, so what they write can be decoded.
 */
#include "gamedata/testing/test_support.h"

#include <algorithm>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace gamedata_testing {

namespace {

// Every program sets the key text at start-up; so do these tests.
class KeyTextEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SetScrambleKeyText(kBuildKeyText); }
};

// Registered during static initialisation, so linking this file is enough. GoogleTest owns the
// object and calls its SetUp before the first test; code that runs earlier finds no key text.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new KeyTextEnvironment);

const std::string kDemoSources = std::string(VARNOK_SOURCE_ROOT) + "/data/demo";

}  // namespace

std::string Scrambled(std::string_view line) { return ScrambleTextWithKey(line, kBuildKeyText); }

// The line counts must fit the size given: rows lines of blanks, then rows lines of '0', each
// columns wide, and after them 20 lines holding a single 0.
std::string FlatMapText(int columns, int rows) {
    std::string t = "3\n" + std::to_string(columns) + " " + std::to_string(rows) + "\n0 25 -1 -1 0 -1\n";
    for (int r = 0; r < rows; ++r) t += std::string(static_cast<std::size_t>(columns), ' ') + "\n";
    for (int r = 0; r < rows; ++r) t += std::string(static_cast<std::size_t>(columns), '0') + "\n";
    for (int k = 0; k < 19; ++k) t += "0\n";
    return t + "0\n";
}

// Targets are matched by their exact name in the manifest. The ASSERT macros end only this method,
// so a failed build does not by itself stop a test body that called it.
void BuildDemoFolder(const platform::testing::ScopedTempDir& dir, const std::vector<std::string>& targets) {
    std::vector<demogen::ManifestEntry> entries;
    std::string error;
    ASSERT_TRUE(demogen::ReadManifest(kDemoSources + "/gamedata.manifest", entries, &error)) << error;
    std::vector<std::string> wanted = targets;
    if (wanted.empty())
        for (const auto& e : entries) wanted.push_back(e.target);
    demogen::BuildOptions options;
    options.sourceDir = kDemoSources;
    options.outDir = dir.path();
    options.keyText = kBuildKeyText;
    // Captures wanted by reference, so the filter must not be used after this method returns.
    options.filter = [&](const std::string& target) {
        return std::find(wanted.begin(), wanted.end(), target) != wanted.end();
    };
    ASSERT_TRUE(demogen::BuildGameFolder(options, &error)) << error;
}

}  // namespace gamedata_testing
