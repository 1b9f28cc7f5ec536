#pragma once
// The settings of the random map generator: theatre, the region of the place
// names, the base elevation, about forty densities (0-100) and the three
// large water switches. The battle generator screen loads them from a line of
// "Map Description.dat"; the random map settings screen sets them by hand.
// The map size is MapDimensions (the battle's size, or the screen's counters).
// The current values, g_randomMapSettings and g_mapDimensions, are in
// generation_inputs.h.
#include <cstdint>
#include <string>

namespace frontend {

// The map's size in hexes; the width is even when the generator chose it.
struct MapDimensions {
    int16_t width = 20, height = 14;
    int32_t cellCount = 0;
};
// The sides the random map settings screen offers; no table may ask for more.
inline constexpr int16_t kMinMapSide = 20, kMaxMapSide = 400;

struct RandomMapSettings {
    int32_t theatre = -1;  // written to the map header; -1 in every generated map
    int32_t region = 1;    // 1-5: "mapname%d.txt"
    int32_t baseElevation = 0;  // 0-12

    // Densities, signed bytes as the generator's chances take them.
    int8_t hills = 0, rough = 0, cliffs = 0, embankments = 0, escarpments = 0;
    int8_t lakes = 0, bigWater = 0, rivers = 0, streams = 0, gullies = 0, marsh = 0;
    int8_t forest = 0, cactus = 0, unused12 = 0, wadi = 0, hedges = 0, paths = 0;
    int8_t unpavedRoads = 0, roads = 0, rails = 0, fields = 0, hammada = 0, orchards = 0;
    int8_t vineyards = 0, towns = 0, suburbs = 0, cities = 0, industry = 0, unused24 = 0;
    int8_t scrub = 0, softSand = 0, highWalls = 0, stoneWalls = 0, dunes = 0, bocage = 0;
    int8_t ricePaddy = 0, floodedPaddy = 0, palmTrees = 0, ltJungle = 0, jungle = 0, kunai = 0, reefs = 0;

    bool lakeSwitch = false, riverSwitch = false, coastSwitch = false;

    // Every density 0 and the switches off.
    void ClearDensities();
    // The setting that number n (1-24) of a "Map Description.dat" line sets;
    // none for 12, 24 and numbers outside.
    int8_t* DescriptionSetting(int n);
};

// 2 when "Map Description.dat" is missing or has at least n lines, 0 when it
// has fewer.
int MapDescriptionExists(int n);
// Loads line n (the last line when the file is shorter; none for n = 0):
// theatre -1, every density and switch cleared, then numbers 1-24 stored.
// Returns the line's title; a missing file changes nothing and gives "".
std::string ReadMapDescription(int n);

}  // namespace frontend
