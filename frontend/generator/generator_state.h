#pragma once
// The program-wide state of the battle generator, and the one reset that
// brings it, the generation inputs (frontend/common/generation_inputs.h) and
// the current campaign back to their values at program start. Each line says
// who writes the value and who reads it.
#include <cstdint>
#include <vector>

#include "frontend/generator/map_cells.h"

namespace frontend {

// The grid of g_mapDimensions, from AllocateMapCells to FreeMapCells:
// written by the random map passes and read by deployment and the map writer.
extern std::vector<MapCell> g_mapCells;
// Where the map's town and river names go (at most kMaxMapLabels each):
// written by the random map passes, read by the map writer.
extern std::vector<MapLabelPosition> g_townLabels;
extern std::vector<MapLabelPosition> g_riverLabels;

// The level of open ground during a generation: set by GenerateRandomMap from
// the settings' base elevation and lowered by RaiseElevation; read by the
// passes and AllocateMapCells (MapBaseElevation for others).
extern int g_baseLevel;

// The place numbers of reserve-group members: written and read by the unit
// lines of the scenario writer; it runs on across battles.
extern int32_t g_memberSlot;

// The role digit wanted for the corps the generator picks (ORG_ROLE_TANK or
// ORG_ROLE_INFANTRY): written and read by force selection.
extern int32_t g_generatorOrgType;

// Every value above and in generation_inputs.h to its start value, the map
// cells freed, an open "campaign.log" dropped unwritten, the current campaign
// and g_newCampaignLevel reset (the campaign's tree is not freed: the campaign
// owns it). For tests and benchmarks, before each generation they run.
void ResetGeneratorState();

}  // namespace frontend
