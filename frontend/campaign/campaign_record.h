#pragma once
// The campaign record: all state of one campaign (the current one, g_campaign,
// is in campaign_state.h), and the dynamic campaign's save file ".ccd" with
// its backup ".ccx". Every file of a campaign is named after its commander
// and lives in the current folder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontend/common/unit_node.h"

namespace frontend {

inline constexpr int32_t ORG_TYPE_TANK = 0;
inline constexpr int32_t ORG_TYPE_INFANTRY = 2;
inline constexpr int32_t AI_LEVEL_EASY = 0;
inline constexpr int32_t AI_LEVEL_AVERAGE = 1;
inline constexpr int32_t AI_LEVEL_HARD = 2;
inline constexpr int32_t AI_LEVEL_IMPOSSIBLE = 3;
inline constexpr int32_t CAMPAIGN_RATING_POOR = 0;
inline constexpr int32_t CAMPAIGN_RATING_OUTSTANDING = 3;
inline constexpr int32_t LINKED_RESULT_MAJOR_DEFEAT = -2;
inline constexpr int32_t LINKED_RESULT_MAJOR_VICTORY = 2;
inline constexpr int kMedalClasses = 6;
inline constexpr int kPortraitCount = 24;
inline constexpr int kRankCount = 8;
inline constexpr std::size_t kDataSetReadLength = 49;

// One battle of the campaign's history.
struct CampaignHistoryEntry {
    int32_t date = 0;  // yymmdd
    std::string title;
    int32_t rating = 0;      // dynamic: 0-3; linked: -2..2
    int32_t battleType = 0;  // mission type 1-11
    CampaignHistoryEntry* next = nullptr;  // older entry
};

struct CampaignRecord {
    bool linked = false;
    int32_t linkedBattleId = 0;  // linked: next battle of the ".lcg"; below 0 once over
    int32_t nation = 0;
    int32_t enemy = 0;
    int32_t theatre = 0;
    int32_t catalogIndex = -1;
    std::string commanderName;  // also the base name of the campaign's files
    std::string dataSet;        // dynamic: data-set prefix; linked: the ".lcg" name
    std::string designation;    // the player's formation in the unit tree
    int32_t hqUnitId = 0;
    std::string unitName;
    int32_t portrait = 0;  // 0-23; -1 linked
    int32_t rank = 0;      // 1-8; -1 linked
    int32_t campaignPoints = 0;
    int32_t commandLevel = 0;  // 1-5; 0 linked
    int32_t startDate = 0, endDate = 0, currentDate = 0;
    std::string location;
    int32_t dateOffset = 0;
    int32_t medals[kMedalClasses] = {};
    int16_t reserved1 = 0, reserved2 = 0;
    int32_t organizationType = 0;  // used only while a new campaign is built
    int32_t aiLevel = 0;
    int32_t selectedForceCost = 0;  // 0: the force must be selected again
    // Owned by the record. A copy of a record shares them; only one copy may
    // release them (ReleaseCampaignContents).
    UnitNode* unitTree = nullptr;
    CampaignHistoryEntry* history = nullptr;  // newest first
};

// Every field to its empty value; the tree and the history are dropped, not freed.
void ResetCampaignRecord(CampaignRecord& record);
// Frees the unit tree and the history and sets them to none.
void ReleaseCampaignContents(CampaignRecord& record);

// Links a node read from a save after the previous one (the cursor): the
// first becomes the root; a deeper one the cursor's first child; one of the
// same depth its next sibling; a shallower one the last sibling of the
// ancestor that many levels up (never above the root's chain).
void LinkUnitByDepth(UnitNode* node, int depth, UnitNode*& root, UnitNode*& cursor, int& previousDepth);

void InitCampaignHistoryEntry(CampaignHistoryEntry& entry);
void FreeCampaignHistory(CampaignHistoryEntry* entry);
void PushHistoryEntry(CampaignRecord& record, CampaignHistoryEntry* entry);
int CountHistoryEntries(const CampaignRecord& record);

bool IsCampaignFinished(const CampaignRecord& record);
// The commander name plus the extension (".ccd", ".ccx", ".cpn", ...).
std::string CampaignFileName(const CampaignRecord& record, const char* extension);
bool CampaignBattleFileExists(const CampaignRecord& record);
bool CampaignBackupExists(const CampaignRecord& record);

// Copies the ".ccd" over the ".ccx" and writes the ".ccd" anew through a
// temporary file. False, with a "Campaign Error" message and the reason in
// error, when the save could not be written (the old file stays) or the
// commander name cannot name a file of the current folder.
bool SaveCampaign(const CampaignRecord& record, std::string* error = nullptr);
// The ".ccd" text of a record (what SaveCampaign writes).
std::string FormatCampaignSave(const CampaignRecord& record);
// A ".ccl" name goes to the linked reader; otherwise the ".ccd" is read into
// the record (its previous tree and history are freed). False when the file
// cannot be opened (the record is unchanged) or ends early (it keeps what was
// read). Values that index tables (nations, theatre, portrait, rank, command
// level, A/I level, medal counts) are brought into their ranges.
bool LoadCampaignSave(CampaignRecord& record, const std::string& fileName);
// -1 without a backup; otherwise the backup replaces the save, the battle
// files are deleted and the save is read back (1 when that succeeds, 0 not).
int RestoreCampaignBackup(CampaignRecord& record);
// Every "*.ccd" file of the current folder, then every "*.ccl".
std::vector<std::string> ListCampaignSaves();
// The few fields the campaign selection screen shows.
bool ReadCampaignSummary(const std::string& fileName, CampaignRecord& record);

// The linked campaigns' readers (".ccl"); none: such saves cannot be read.
struct LinkedCampaignReaders {
    std::function<bool(CampaignRecord&, const std::string&)> loadSave;
    std::function<bool(const std::string&, CampaignRecord&)> readSummary;
};
void SetLinkedCampaignReaders(LinkedCampaignReaders readers);

// "N/A" for 0; else month name, day (0 shown as 1, above 31 as 31) and year:
// 430705 gives "Jul 5 1943".
std::string FormatCampaignDate(int32_t date);

}  // namespace frontend
