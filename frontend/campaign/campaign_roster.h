#pragma once
// The campaign roster: a flat list of the platoons of a campaign's unit
// tree, made from the tree, changed by a battle's results, experience,
// replacement points or an upgrade, and written back into the tree by unit
// id. Also the results of a returned battle file and the replacements that
// the player buys before a battle.
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/campaign/campaign_state.h"
#include "frontend/common/game_text_file.h"
#include "frontend/common/unit_node.h"

namespace frontend {

inline constexpr int32_t ROSTER_MODE_REPLACEMENTS = 0;
inline constexpr int32_t ROSTER_MODE_BATTLE_RESULT = 1;
inline constexpr int32_t ROSTER_MODE_UPGRADE = 2;

struct RosterEntry {
    std::string designation;
    int32_t unitId = 0;
    int32_t experience = 0;
    std::string text;
    int32_t strength = 0;
    int32_t morale = 0;
    int32_t maxStrength = 0;
    int32_t startStrength = 0;
    int32_t startMorale = 0;
};

struct CampaignRoster {
    std::deque<RosterEntry> entries;
    int32_t mode = ROSTER_MODE_REPLACEMENTS;
    UnitNode* unitTree = nullptr;
    bool commanderHit = false;
    int32_t hqUnitId = 0;
    // The first entry of each unit id, made by BuildRoster (lookups fall back
    // to a search when entries were added since).
    std::unordered_map<int32_t, std::size_t> firstEntry;
    std::size_t indexedEntries = 0;
};

// The morale steps of g_moraleThresholds (campaign_state.h).
inline constexpr int kFirstThresholdMorale = 2;
inline constexpr int kLastThresholdMorale = 8;
void ResetMoraleThresholds();

void BuildRoster(CampaignRoster& roster, UnitNode* tree, int32_t mode);
// Battle-result mode, then the results of the battle file.
void BuildRosterFromBattle(CampaignRoster& roster, UnitNode* tree, const std::string& battleFile,
                           int32_t hqUnitId);

// The number of header lines of a scenario file of a version: 10 for
// version 1, 12 up to version 9, 13 from version 10.
int ScenarioHeaderLineCount(int version);
// The first number of the file's first line; 0 when it cannot be read.
int ReadScenarioVersion(const std::string& scenarioText);

// The placed ("0"), lost ("15") and exited ("16") units of a returned battle
// file take their strengths into the roster; a lost headquarters platoon of
// the commander sets commanderHit and keeps its strength. Nothing happens
// when the file cannot be opened.
void ReadBattleResults(CampaignRoster& roster, const std::string& battleFile);
void ReadBattleResultsText(CampaignRoster& roster, std::string_view text);
void ReadBattleResults(CampaignRoster& roster, GameTextFile& file);

// Every entry gains score x 5 / 100 experience (1 when that is 0), then
// ApplyExperienceLevels.
void AddBattleExperience(CampaignRoster& roster, int32_t score);
// Thresholds from "campaign.pdt" (section 8), then one morale step at most
// per entry with morale 2 to 8 whose experience reaches its threshold.
void ApplyExperienceLevels(CampaignRoster& roster);
void ReadExperienceThresholds();

void WriteRosterToTree(CampaignRoster& roster, bool flag);
void WriteRosterToSubtree(const CampaignRoster& roster, UnitNode* node, bool flag);
// The entries, in order, to the platoons of a node and its siblings; a node
// with children hands the cursor down without moving the caller's.
void CopyRosterToVariant(const CampaignRoster& roster, UnitNode* node);

// The first entry with the unit id, or none.
RosterEntry* FindRosterEntry(CampaignRoster& roster, int32_t unitId);
const RosterEntry* FindRosterEntry(const CampaignRoster& roster, int32_t unitId);

// One strength point bought for an entry: the strength stays within its
// start strength and max strength (else false, nothing changes), and morale
// moves towards 4 by the share of new men.
bool AddReplacementStrength(RosterEntry& entry, int delta);

// The replacements dialog's state without its widgets: one line per entry
// below full strength, the selected line, the points left.
class ReplacementsList {
public:
    ReplacementsList(CampaignRoster& roster, int32_t points);
    bool empty() const { return unitIds_.empty(); }
    int size() const { return static_cast<int>(unitIds_.size()); }
    const std::string& Line(int i) const { return lines_[i]; }
    int selected() const { return selected_; }
    void Select(int i);
    int32_t points() const { return points_; }
    // "Total Replacement Points: %d", "Platoon Strength: %d", "Platoon Morale: %d".
    std::string PointsText() const;
    std::string StrengthText() const;
    std::string MoraleText() const;
    // The scroll bar's line-up arrow: one point for the selected platoon.
    bool BuyForSelected();

private:
    std::string LineFor(const RosterEntry& e) const;
    RosterEntry* SelectedEntry() const;

    CampaignRoster& roster_;
    int32_t points_;
    int selected_ = 0;
    std::vector<int32_t> unitIds_;
    std::vector<std::string> lines_;
};

}  // namespace frontend
