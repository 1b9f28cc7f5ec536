#pragma once
// For the fuzz targets that read game data: the demo's data files in a fresh
// current folder, built once per process, and the build's key text.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/testing/fuzz_support.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace gamedata_fuzz {

// The targets of one manifest of data/demo ("gamedata.manifest": the game data).
inline void EnterDemoGameFolder(const char* manifest = "gamedata.manifest") {
    SetScrambleKeyText(kBuildKeyText);
    const auto& folder = platform::testing::EnterFuzzFolder();
    std::string error;
    if (!demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", manifest, folder.path(),
                                       kBuildKeyText, &error)) {
        std::fprintf(stderr, "demo game folder: %s\n", error.c_str());
        std::abort();
    }
}

// Plain text from the fuzzer, scrambled line by line as the data files hold
// it, so that mutations reach the parser behind the descrambling.
inline std::string Scrambled(std::string_view plain, const std::string& lines = "") {
    return demogen::ScrambleLines(std::string(plain), lines, kBuildKeyText);
}

}  // namespace gamedata_fuzz
