#pragma once
// One generation of a battle, for the battle generator screen and for a
// campaign's next battle:
//   BattleGenerator record;
//   InitBattleGenerator(record, nation, enemy, ...);   // opens "campaign.log"
//   ChooseForces(record);                               // force_selection.h
//   WriteBattleScenario(record, base, ".SCN");           // battle_writers.h
//   CloseGeneratorLog();
// Global inputs the caller sets before (generation_inputs.h, campaign_state.h):
//   g_battleConditions   the four condition letters (PickGroundConditions) and
//                        the visibility
//   g_randomMapSettings  ReadMapDescription or the random map settings screen
//   g_campaign           the current campaign (nation, formation, A/I level,
//                        date offset); empty for a battle of its own
//   g_nextUnitId         runs on; a campaign's load sets it
// The generation itself sets g_mapDimensions (ReadMapSize) and
// g_alternativeRolls (ChooseForces); its own state is in generator_state.h
// (ResetGeneratorState for tests). This file holds the record, the log and
// the battle parameters drawn from "campaign.pdt" and from chance.
#include <cstdint>
#include <string>

#include "frontend/common/campaign_tables.h"
#include "frontend/common/unit_node.h"

namespace frontend {

inline constexpr int32_t FEATURE_OBJECTIVE = 5;

// An objective (kind 5) or a fortification (kind: a hex-flag value).
struct MapFeature {
    int32_t x = 0, y = 0;
    int32_t kind = 0;
    int32_t value = 0;  // objective points, -1 for an exit objective, 0 for fortifications
    int32_t owner = 0;  // objective: owning nation; fortification: the defending side
    MapFeature* next = nullptr;
};

struct BattleGenerator {
    BattleGenerator() = default;
    BattleGenerator(const BattleGenerator&) = delete;
    BattleGenerator& operator=(const BattleGenerator&) = delete;
    // Frees the features, the boats and the organizations the generator chose.
    ~BattleGenerator();

    int32_t nation = 0;  // the player's nation
    int32_t enemy = 0;
    UnitNode* nationOrganization = nullptr;  // none: chosen by ChooseForces
    UnitNode* enemyOrganization = nullptr;
    int32_t date = 0;        // yymmdd
    int32_t attacker = 0;    // the side that attacks
    int32_t commandLevel = 1;  // 1 battalion .. 5 corps
    int32_t aiValue[2] = {0, 0};
    int32_t ammunition[2] = {0, 0};
    int32_t nextBoatId = 0;
    std::string dataSetPrefix;
    UnitNode* boats = nullptr;
    int32_t airSupport[2] = {0, 0};  // air-support lines per side
    int32_t smoke[2] = {0, 0};
    int16_t missionType = 1;
    MapFeature* features = nullptr;  // newest first
    int16_t scenarioLength = 0;      // game minutes, set with the header
    // Trees that ChooseForces built (a campaign's tree belongs to the campaign).
    bool ownsNationOrganization = false;
    bool ownsEnemyOrganization = false;
};

void FreeMapFeatures(MapFeature* feature);

// The side of a nation (0 Allied, 1 Axis) and the two sides of the battle.
int AttackingSide(const BattleGenerator& record);
int DefendingSide(const BattleGenerator& record);
// The nation of the record on a side (the nation when both share it).
int NationOnSide(const BattleGenerator& record, int side);

// Fills the record (smoke and features cleared) and replaces "campaign.log"
// with its first two lines.
void InitBattleGenerator(BattleGenerator& record, int nation, int enemy, UnitNode* nationOrganization,
                         UnitNode* enemyOrganization, int32_t date, int attacker, int commandLevel,
                         int missionType, const std::string& prefix);
// Writes out and closes the log; nothing when it is not open.
void CloseGeneratorLog();
bool IsGeneratorLogOpen();
// One line of the log (the newline is added); nothing while it is closed.
void GeneratorLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A text followed by " %d" for each of the ten needs.
void GeneratorLogNeeds(const char* text, const int32_t needs[kRoleCount]);
// What the log holds so far (tests).
const std::string& GeneratorLogText();

// Points of a side for a command level: the second number of row level + 1
// of "campaign.pdt" section 7; 0 when missing.
int ReadPointsRow(int level);
// Air support, A/I values, ammunition, smoke and fortifications.
void ReadMissionParameters(BattleGenerator& record);
// The hex-flag value of a fortification roll (0: none).
int PickFortificationKind(int value);
void AddFortifications(BattleGenerator& record, int count, int modifier);
// Map size for the command level and mission, then the objectives.
void ReadMapSize(BattleGenerator& record);
void AddObjectives(BattleGenerator& record, int count, int total);
void AddExitObjective(BattleGenerator& record);
// A river crossing stays one unless the campaign's formation is a tank
// formation (then a bridgehead); a kept one turns the map's rivers on.
void DecideRiverCrossing(BattleGenerator& record);
// Base turns of the command level plus the column of the ground letter.
int ReadTurnLimit(const BattleGenerator& record, char ground);
// The turn limit varied by -19 % .. +20 %, as game minutes (t x 6 + 24).
int16_t ComputeScenarioLength(const BattleGenerator& record);

}  // namespace frontend
