#pragma once
// Linked campaigns: a fixed network of prepared scenarios described by a
// ".lcg" file, carried from battle to battle in a ".ccl" save. This file
// holds their readers and writers, the player's force taken from the first
// battle's organization file, and the copy of a battle's scenario with the
// campaign's strengths and morale written into it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/campaign/campaign_record.h"
#include "frontend/common/unit_node.h"

namespace frontend {

inline constexpr int32_t LINKED_RESULT_MINOR_DEFEAT = -1;
inline constexpr int32_t LINKED_RESULT_DRAW = 0;
inline constexpr int32_t LINKED_RESULT_MINOR_VICTORY = 1;
inline constexpr int kLinkedResultCount = 5;

// "Major Defeat" .. "Major Victory"; "" for other values.
const char* LinkedResultName(int result);

struct LinkedBattle {
    int32_t battleId = 0;      // 1 or above: a battle; else a closing entry
    std::string scenarioFile;  // a closing entry: its closing text
    int32_t markerX = 0, markerY = 0;
    int32_t nextBattleIds[kLinkedResultCount] = {};  // by result + 2
    std::string title;
    int32_t replacementPoints = 0;
};

struct LinkedCampaign {
    int32_t commanderUnitId = 0;
    int32_t reserved = 0;
    int32_t commandLevel = 0;
    int32_t theatre = 0;
    int32_t nation = 0;
    int32_t enemy = 0;
    int32_t startDate = 0;
    std::string title;
    std::string description;
    std::vector<LinkedBattle> battles;  // in file order
};

void ReadLinkedCampaign(LinkedCampaign& campaign, std::string_view text);
// False when the file cannot be read.
bool ReadLinkedCampaignFile(const std::string& name, LinkedCampaign& campaign);
const LinkedBattle* FindLinkedBattle(const LinkedCampaign& campaign, int32_t id);
int32_t FirstLinkedBattleId(const LinkedCampaign& campaign);
// The index clamped to 0-4.
int32_t NextLinkedBattleId(const LinkedBattle& battle, int index);

struct LinkedCampaignSave {
    LinkedCampaignSave() = default;
    LinkedCampaignSave(const LinkedCampaignSave&) = delete;
    LinkedCampaignSave& operator=(const LinkedCampaignSave&) = delete;
    ~LinkedCampaignSave();
    // Hands the tree and the history to the caller.
    UnitNode* TakeTree();
    CampaignHistoryEntry* TakeHistory();

    std::string campaignFile;  // the ".lcg"
    int32_t battleId = 0;
    int32_t nation = 0;
    int32_t currentDate = 0;
    int32_t theatre = 0;
    CampaignHistoryEntry* history = nullptr;  // newest first; owned
    UnitNode* unitTree = nullptr;             // owned
};

// False when the text ends before the battle line.
bool ReadLinkedCampaignSave(LinkedCampaignSave& save, std::string_view text);
std::string FormatLinkedCampaignSave(const LinkedCampaignSave& save);
// Written through a temporary file; false (error says why) when it fails.
bool WriteLinkedCampaignSave(const LinkedCampaignSave& save, const std::string& fileName,
                             std::string* error = nullptr);

// The record takes the save's tree and history (the save keeps none).
void SetCampaignFromLinkedSave(CampaignRecord& record, const std::string& fileName, LinkedCampaignSave& save);
bool LoadLinkedCampaignSave(CampaignRecord& record, const std::string& fileName);
bool ReadLinkedCampaignSummary(const std::string& fileName, CampaignRecord& record);
// Makes LoadCampaignSave and ReadCampaignSummary read ".ccl" files.
void InstallLinkedCampaignReaders();

// The subtree of the commander unit in the organization file that the
// battle's scenario names; none when a file or the unit is missing.
UnitNode* LoadLinkedCampaignForce(const std::string& campaignFile, int32_t battleId);
UnitNode* ReadScenarioOrgSubtree(std::string_view orgText, int32_t unitId);
// The organization file name of a scenario (descrambled from version 8).
std::string ScenarioOrgFileName(std::string_view scenarioText);

// The scenario with the campaign's units: strength 0 drops a unit, other
// units take the tree's strength and morale. False (nothing written) when
// the scenario cannot be read or the battle file cannot be written.
bool CopyScenarioWithCampaignUnits(const std::string& scenario, const std::string& battleFile, UnitNode* tree,
                                   std::string* error = nullptr);
std::string CopyScenarioText(std::string_view scenarioText, UnitNode* tree);

// The description of a scenario file (the lines of its trailer after the
// author and the date), joined with blanks.
std::string ReadScenarioBriefing(std::string_view scenarioText);

// The mission type of a battle file: the fifth number of its seventh line;
// 1 when it cannot be opened, 0 when it has fewer than seven lines.
int ReadScenarioBattleType(const std::string& battleFile);
// The date the engine left in a battle file: the eighth line after the
// second line "-1"; 0 when there is none.
int32_t ReadBattleFileDate(const std::string& battleFile);

}  // namespace frontend
