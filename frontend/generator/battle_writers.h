#pragma once
// The three files of a generated battle, with one base name: the scenario
// (version 1, ".SCN" from the battle generator screen, ".CPN" for a campaign
// battle), the organization (base + ".ORG") and the map (base + ".MAP",
// version 3, WriteMapFile in map_cells.h), in the formats the editors read.
#include <cstdint>
#include <string>

#include "frontend/generator/battle_generator.h"

namespace frontend {

// Map size and objectives, the random map (written at once), deployment of
// both sides, then the scenario and the organization file. 1 when written;
// 0 (nothing of the scenario written) when a side has no forces, the map
// could not be written, or the scenario file cannot be created.
int WriteBattleScenario(BattleGenerator& record, const std::string& base, const std::string& extension);
// The organization file of both trees and the boats.
bool WriteOrgFile(const BattleGenerator& record, const std::string& path);

// The texts the writers produce (tests, the benchmark).
std::string ScenarioHeaderText(BattleGenerator& record, const std::string& mapPath, const std::string& orgPath);
std::string OrgFileText(const BattleGenerator& record);
// The unit, boat and reserve-group lines of one side's tree (after deployment).
std::string SideUnitLines(BattleGenerator& record, UnitNode* tree);

// The front end's mission names: 1 "Meeting Engagement" .. 11 "Mountain Pass", "" otherwise.
const char* MissionTypeName(int missionType);
// The facing bit written for a boat in a place: 1 -> 4, 2 -> 8, 4 -> 16, 8 -> 32, 32 -> 2, else 1.
int FacingBit(int place);
// The boat platoon type of a nation (river crossings), 0 for none.
int BoatTypeOf(int nation);
// Boats for the platoons of the attacking side that will be written with
// one: as many as boat lines, numbered from g_nextUnitId.
void CreateBoats(BattleGenerator& record, int nation, UnitNode* tree);
// (The places of reserve-group members are numbered by g_memberSlot,
// generator_state.h.)

}  // namespace frontend
