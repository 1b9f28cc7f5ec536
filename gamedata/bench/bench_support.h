#pragma once
// What the game-data benchmarks share: the demo game data and generated maps.
#include <cstdint>
#include <functional>
#include <string>

namespace gamedata_bench {

// Sets the key text and builds the game-data targets of the demo folder
// into dir; false (with a note on stderr) when that fails.
bool BuildDemoGameData(const std::string& dir);

// A square version-3 map: the terrain letter and the level digit of each
// hex, and each hex's side set in each hex-side layer (0 for none; a layer
// without sides is written as absent).
struct MapDesign {
    std::function<char(int c, int r)> terrain;
    std::function<char(int c, int r)> level;
    std::function<uint32_t(int layer, int c, int r)> sides;
};
std::string Version3Map(int size, const MapDesign& design);

}  // namespace gamedata_bench
