#pragma once
// The shell's test set-up (own game folder, settings, launcher, wave device
// and message boxes) with the game data of the demo folder and the
// generator's screens in the screen table.
#include <filesystem>
#include <set>
#include <string>

#include "frontend/generator/generator_state.h"
#include "frontend/generator/screens/generator_screens.h"
#include "frontend/shell/testing/shell_fixture.h"
#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace frontend::testing {

class GeneratorScreenTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ResetGeneratorState();
        SetScrambleKeyText(kBuildKeyText);
        const std::string sources = std::string(VARNOK_SOURCE_ROOT) + "/data/demo";
        std::string error;
        for (const char* manifest : kDataManifests)
            ASSERT_TRUE(demogen::BuildManifestTargets(sources, manifest, game.path(), kBuildKeyText, &error)) << error;
        RegisterGeneratorScreens();
        Start();
    }
    void ShowScreen(int16_t id) {
        g_requestedScreen = id;
        HandleTimer();
        ASSERT_EQ(g_currentScreen, id);
    }
    // Every file of the game folder.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(game.path())) names.insert(e.path().filename());
        return names;
    }

    // The demo folder's data (its pictures and sounds are not needed here).
    static constexpr const char* kDataManifests[] = {"gamedata.manifest", "generator.manifest"};
};

}  // namespace frontend::testing
