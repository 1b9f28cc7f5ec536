#pragma once
// Deployment: after the forces are selected and the random map exists, every
// selected unit gets a hex of its side's set-up zone and a facing, becomes a
// reserve group that enters later at its map edge, or stands off the map (a
// long-range weapon); then the objectives and fortifications are put on
// sensible hexes. Side 1 sets up in zone A (the bottom rows, facing 1), side
// 0 in zone B (the top rows, facing 8). Works on the generator's map cells.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/common/unit_node.h"
#include "frontend/generator/battle_generator.h"

namespace frontend {

struct DeploymentZone {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive hex bounds
    int32_t facing = 1;
};

struct DeploymentState {
    UnitNode* side1Tree = nullptr;
    UnitNode* side0Tree = nullptr;
    DeploymentZone zoneA;  // side 1
    DeploymentZone zoneB;  // side 0
    int32_t missionType = 0;
    int32_t offBoardBudget = 0;  // transports of off-board guns still to stay home
    int32_t attacker = 0;
    int32_t groupCounter = 0;    // reserve groups made so far in the tree being placed
    // Per hex (cell index), from DeployForces' start to its end.
    std::vector<int32_t> placeMask, waitingTowedGuns, waitingOthers, occupancy, objectiveBlock;
    MapFeature* featureCursor = nullptr;
};

// Sets up the state and reads the weapon ranges of "weapon.pdx".
void InitDeployment(DeploymentState& state, UnitNode* side0Tree, UnitNode* side1Tree, int missionType, int attacker);
void DeployForces(DeploymentState& state, MapFeature* features);

// The weapon range of a platoon designation (0 when "weapon.pdx" has none).
int FindWeaponRange(const std::string& designation);
// Percent that a selected unit of the attacking or the defending side becomes
// a reserve group.
int ReinforcementOdds(int missionType, bool attackingSide);
// The first free place of a hex for a zone facing, 1 when all are taken.
int ZoneFacingChoice(int facing, int placeMask);

// Unit kinds by the catalogue flag words.
bool IsCarrierUnit(const UnitNode* node);
bool IsTowedGun(const UnitNode* node);
bool IsFootUnit(const UnitNode* node);

// Pieces of the deployment (for tests).
void SetDeploymentZones(DeploymentState& state);
void NarrowZone(int x, int y, char letter, DeploymentZone& zone, int facing, int depth);
void MoveOffWater(int& x, int& y, int facing);
// A hex of the edge line of a facing, preferring road ends that are not water.
void PickEdgeHex(int facing, int& x, int& y);
bool IsWaterHex(int x, int y);
bool IsTownHex(int x, int y);

}  // namespace frontend
