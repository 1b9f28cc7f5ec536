#pragma once
// The generator's map grid in memory: one cell per hex (terrain letter,
// elevation, art variant and twenty hex-side layers), where the town and river
// names go, neighbours and hex sides, and the version-3 map file written from
// it. The grid itself, g_mapCells, and the label lists are in
// generator_state.h; the random map (random_map.h) fills them.
//
// Cells run row by row (index = x + width x y). Directions 1 to 6 are north,
// north-east, south-east, south, south-west, north-west; even columns sit
// half a hex lower. A hex-side mask has bit d-1 set when the feature lies on
// the side towards direction d; setting a side sets the neighbour's opposite
// bit too.
// Direction d here is the HexDirection bit value 1 << (d - 1) of
// gamedata/hex_geometry.h (DirectionBit), its DirectionIndex d - 1.
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

inline constexpr int kHexsideLayers = 20;
enum HexsideLayer {
    LAYER_ROAD = 0, LAYER_RAIL = 1, LAYER_STREAM = 2, LAYER_RIVER = 3, LAYER_HV_BRIDGE = 4, LAYER_MED_BRIDGE = 5,
    LAYER_LT_BRIDGE = 6, LAYER_HEDGE = 7, LAYER_DUNE = 8, LAYER_CLIFF = 9, LAYER_EMBANKMENT = 10,
    LAYER_UNPAVED = 11, LAYER_GULLY = 12, LAYER_FORD = 13, LAYER_PATH = 14, LAYER_HIGH_WALL = 15,
    LAYER_STONE_WALL = 16, LAYER_BOCAGE = 17, LAYER_ESCARPMENT = 18, LAYER_REEF = 19,
};

struct MapCell {
    char terrain = ' ';
    int8_t artVariant = 0;  // 1-6
    int8_t elevation = 0;   // 0-12
    uint8_t sides[kHexsideLayers] = {};
};

struct MapLabelPosition {
    int16_t x = 0, y = 0;
};
inline constexpr std::size_t kMaxMapLabels = 200;

// Fresh cells for g_mapDimensions at the generation's base elevation, each
// with a random art variant; the label lists emptied.
void AllocateMapCells();
void FreeMapCells();

// The neighbour's column and row, whether it lies on the map or not.
void StepXY(int x, int y, int direction, int& nx, int& ny);
int NeighbourCell(int index, int direction);
bool HasNeighbour(int index, int direction);
int OppositeDirection(int direction);
int WrapDirection(int direction);  // into 1..6
uint8_t DirectionBit(int direction);
void SetHexside(int index, int direction, int layer);
void ClearHexside(int index, int direction, int layer);
bool IsWaterCell(int index);  // 'w' or 'h'
bool HasRoadLikeSide(int index, int direction);  // road, rail, unpaved or path

// The place names of a region's "mapname%d.txt" (at most 500) for the map's labels.
std::vector<std::string> ReadRegionPlaceNames(int region);

// The cells as a version-3 map file; "Write Error" (caption "Error") when it
// cannot be written.
bool WriteMapFile(const std::string& path);
// The file's text (tests, the benchmark).
std::string MapFileText();

}  // namespace frontend
