/*
 * Supplies the benchmarks' input: the demo folder, built from its manifest under the source root,
 * and version-3 map text composed by calling a MapDesign's functions for each hex.
 */
#include "gamedata/bench/bench_support.h"

#include <cstdio>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace gamedata_bench {

bool BuildDemoGameData(const std::string& dir) {
    SetScrambleKeyText(kBuildKeyText);
    std::string error;
    if (demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "gamedata.manifest", dir,
                                      kBuildKeyText, &error))
        return true;
    std::fprintf(stderr, "demo folder: %s\n", error.c_str());
    return false;
}

std::string Version3Map(int size, const MapDesign& design) {
    std::string t = "3\n" + std::to_string(size) + " " + std::to_string(size) + "\n0 25 -1 -1 0 -1\n";
    for (auto* grid : {&design.terrain, &design.level}) {
        for (int r = 0; r < size; ++r) {
            for (int c = 0; c < size; ++c) t += (*grid)(c, r);
            t += '\n';
        }
    }
    for (int layer = 0; layer < 19; ++layer) {
        std::string rows;
        bool any = false;
        for (int r = 0; r < size; ++r) {
            for (int c = 0; c < size; ++c) {
                uint32_t mask = design.sides(layer, c, r) & 63;
                any = any || mask != 0;
                // The mask's six bits become one printable character from 32 to 95: sides 2 | 8
                // give 42, a '*'.
                rows += static_cast<char>(32 + mask);
            }
            rows += '\n';
        }
        // Rows are collected first, since only the whole layer shows whether it is written or
        // marked absent.
        t += any ? "1\n" + rows : "0\n";
    }
    return t + "0\n";
}

}  // namespace gamedata_bench
