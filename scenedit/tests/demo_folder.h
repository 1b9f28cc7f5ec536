#pragma once
// The editor's tests on the demo game folder: its manifests built into the
// test's folder (the current one) and a scenario of it read.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "gamedata/build_key.h"
#include "gamedata/scenario.h"
#include "gamedata/scrambler.h"
#include "platform/testing/scoped_temp_dir.h"
#include "scenedit/scenario_trailer.h"
#include "tools/mkgamedir/art/art_verbs.h"

namespace scenedit_testing {

// Game data and pictures alike.
inline void BuildDemo(const platform::testing::ScopedTempDir& dir,
                      std::initializer_list<const char*> manifests = {"gamedata.manifest"}) {
    SetScrambleKeyText(kBuildKeyText);
    const std::string source = std::string(VARNOK_SOURCE_ROOT) + "/data/demo";
    for (const char* manifest : manifests) {
        std::string error;
        ASSERT_TRUE(demoart::BuildManifestArt(source, manifest, dir.path(), kBuildKeyText, &error)) << error;
    }
}

// Made after the folder exists: the scenario reads the folder's catalogue.
inline std::unique_ptr<CScenario> ReadDemoScenario(const char* name, ScenarioTrailer& trailer) {
    auto scenario = std::make_unique<CScenario>();
    platform::TextReader in;
    EXPECT_TRUE(in.Open(name)) << name;
    EXPECT_TRUE(ReadScenarioDocument(*scenario, in, trailer)) << name;
    return scenario;
}

}  // namespace scenedit_testing
