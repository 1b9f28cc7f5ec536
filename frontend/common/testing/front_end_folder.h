#pragma once
// For the fuzz targets of the front end: the demo game folder (game data and
// the generator's tables) as the current folder, the random source seeded the
// same for every input, and messages dropped (they would only fill the log).
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "frontend/common/generator_messages.h"
#include "frontend/common/random_numbers.h"
#include "gamedata/testing/demo_game_data.h"

namespace frontend_fuzz {

inline void EnterFrontEndFolder() {
    gamedata_fuzz::EnterDemoGameFolder();
    gamedata_fuzz::EnterDemoGameFolder("generator.manifest");
    frontend::SetSeedClock([]() -> uint32_t { return 12345; });
    frontend::SetGeneratorMessageHandler([](const frontend::GeneratorMessage&) {});
}

// Each input starts from the same random numbers.
inline void StartInput() { frontend::SeedRandomWith(12345); }

inline void WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace frontend_fuzz
