#pragma once
// The random map generator: the map grid (map_cells.h) built from the random
// map settings (map_settings.h) in passes (hills, terrain patches, water,
// slopes, marsh, towns and roads, rough ground and steps, hedges and walls)
// and written as a map file. Every chance goes through the front end's
// Random and PercentChance. The pieces the passes are made of are in
// random_map_pieces.h, for tests.
#include <string>

#include "frontend/common/map_settings.h"
#include "frontend/generator/map_cells.h"

namespace frontend {

// Seeds the random source with the time, runs every pass on fresh cells and
// writes the map file (WriteMapFile). The cells stay allocated (deployment
// places units on them) until FreeMapCells. False when the file could not be
// written (after a "Write Error" message).
bool GenerateRandomMap(const std::string& fileName);
// The passes alone, on cells allocated for g_mapDimensions (for tests).
void RunRandomMapPasses();

// The level of open ground during a generation (the settings' base
// elevation, lowered when the hills would rise above 12).
int MapBaseElevation();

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

}  // namespace frontend
