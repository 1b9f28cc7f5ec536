#pragma once
// The random map generator: a hex grid in memory (terrain letter, elevation,
// art variant and twenty hex-side layers per cell) built from the random map
// settings (map_settings.h) in passes (hills, terrain patches, water,
// slopes, marsh, towns and roads, rough ground and steps, hedges and walls)
// and written as a map file. Every chance goes through the front end's
// Random and PercentChance.
//
// Cells run row by row (index = x + width x y). Directions 1 to 6 are north,
// north-east, south-east, south, south-west, north-west; even columns sit
// half a hex lower. A hex-side mask has bit d-1 set when the feature lies on
// the side towards direction d; setting a side sets the neighbour's opposite
// bit too.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/common/map_settings.h"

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

// The grid itself (g_mapCells) and the label lists are in generator_state.h.

// Seeds the random source with the time, runs every pass on fresh cells and
// writes the map file (WriteMapFile). The cells stay allocated (deployment
// places units on them) until FreeMapCells. False when the file could not be
// written (after a "Write Error" message).
bool GenerateRandomMap(const std::string& fileName);
// The passes alone, on cells allocated for g_mapDimensions (for tests).
void RunRandomMapPasses();

void AllocateMapCells();
void FreeMapCells();

// The level of open ground during a generation (the settings' base
// elevation, lowered when the hills would rise above 12).
int MapBaseElevation();

int NeighbourCell(int index, int direction);
bool HasNeighbour(int index, int direction);
int OppositeDirection(int direction);
int WrapDirection(int direction);  // into 1..6
uint8_t DirectionBit(int direction);
void SetHexside(int index, int direction, int layer);
void ClearHexside(int index, int direction, int layer);
bool IsWaterCell(int index);  // 'w' or 'h'
bool HasRoadLikeSide(int index, int direction);  // road, rail, unpaved or path

// The passes, in the order the generator runs them.
void RaiseElevation();
void PlaceTerrainPatches();
void PlaceWaterFeatures();
void ClearWaterHexsides();
void ShapeSlopes();
void PlaceMarshNearWater();
void PlaceTownsAndRoads();
void LinkVillagesAndClean();
void PlaceRoughAndSteps();
void PlaceTerrainHexsides();
void PlaceWalls();

// Pieces the passes are made of (for tests).
void RaiseBlob(int x, int y, int top);
void TerrainPatch(int x, int y, int size, char letter);
void WaterBlock(int index, int n);
void LowerArea(int x, int y, int n, int level);
void HexsidePath(int index, int inDirection, int outDirection, int layer);
void StreamWalker(int x, int y, int direction);
void RiverWalker(int x, int y, int direction);
void GullyWalker(int x, int y, int direction);
void LakeWalker(int x, int y, int length);
void MainRiver(int x, int y);
void CoastBand();
void TownWalker(int x, int y, int n);
void RoadWalker(int x, int y, int direction, int layer);
void FarmCluster(int x, int y, int n);

}  // namespace frontend
