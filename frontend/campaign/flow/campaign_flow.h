#pragma once
// The campaign steps that call the battle generator: a new dynamic or
// linked campaign, the next battle (upgrades, replacements, generation or
// the copy of a linked battle), the engine's command lines, the return of a
// battle and the larger command. The dialogs these steps need are reached
// through CampaignDialogs, which the screens install and tests script;
// messages go through the generator's message handler.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "frontend/campaign/campaign_aftermath.h"
#include "frontend/campaign/campaign_catalog.h"
#include "frontend/campaign/campaign_record.h"
#include "frontend/campaign/campaign_roster.h"
#include "frontend/campaign/campaign_state.h"
#include "frontend/campaign/org_picker.h"

namespace frontend {

inline constexpr int kWaitGenerating = 141;

struct CommanderChoice {
    int32_t portrait = 0;
    std::string name;
    int32_t organizationType = 2;
    int32_t aiLevel = 1;
};

struct OrganizationChoice {
    std::string unitName, designation, topDesignation;
};

struct CampaignDialogs {
    // Dialog 138 for the nation; none when it was left without a name.
    std::function<std::optional<CommanderChoice>(int nation)> commander;
    // Dialog 139; none when nothing was chosen.
    std::function<std::optional<OrganizationChoice>(const OrgPickerFilter&)> organization;
    // Dialog 140 over the roster with the points.
    std::function<void(CampaignRoster&, int32_t points)> replacements;
    // The save dialog of a linked campaign's ".ccl"; the chosen path or none.
    std::function<std::optional<std::string>()> linkedSaveFile;
    std::function<void(int templateId)> showWait;
    std::function<void()> closeWait;
};
CampaignDialogs& CampaignDialogHooks();

// The marker is g_briefingMarker (campaign_state.h).
void SetBriefingMarker(int32_t x, int32_t y);

// ---- New campaigns ----
// The chosen catalogue entry with the screen's nations and level; true when
// g_campaign holds the new campaign (saved).
bool StartNewCampaign(const CampaignCatalogEntry& entry, int32_t catalogIndex, int32_t nation, int32_t enemy,
                      int32_t level);
bool StartLinkedCampaign(const CampaignCatalogEntry& entry, int32_t nation);
// The commander's own headquarters platoon, first child of the player's formation.
void AddCommanderHqPlatoon(CampaignRecord& record);

// ---- The next battle ----
struct CampaignBattleSetup {
    int32_t mapNumber = 0;
    std::string briefing;
    std::string campaignName;
    std::string prefix;
    int32_t date = 0;
    int32_t previousDate = 0;
    std::string levelName;
    int16_t battleType = 1;
    int32_t theatre = 0;
    int32_t replacementPoints = 0;
    std::string location;
    int32_t commandLevel = 1;
    int32_t attacker = 1;
    int32_t playerSide = 0;
    UnitNode* unitTree = nullptr;
    UnitNode* enemyOrganization = nullptr;
    int32_t nation = 0, enemy = 0;
};
void InitCampaignBattleSetup(CampaignBattleSetup& setup, const CampaignRecord& record);
// 1 when the battle file was written; 0 (after a message) when not.
int GenerateCampaignBattle(CampaignBattleSetup& setup);
int32_t ComputeReplacementPoints(const CampaignBattleSetup& setup);
// River crossings of a defending player, or of a role-0 formation, become bridgeheads.
int16_t ChooseCampaignBattleType(const CampaignBattleSetup& setup, const std::string& designation);
// True when the briefing screen can follow (the battle file exists); the
// briefing is wrapped into the text lines.
bool PrepareNextCampaignBattle();
bool PrepareLinkedCampaignBattle();
// "vn.exe -k side hq ai  name.cpn" and, for a battle already prepared,
// "vn.exe -k side hq ai -o name.cpn"; the battle file is quoted when it
// holds a blank, so that it reaches the engine as one argument.
std::string CampaignBattleCommandLine(const CampaignRecord& record, bool prepared);

// ---- After a battle ----
void ApplyPromotions(BattleAftermath& aftermath, CampaignRecord& record);
bool CanCommandLevel(const CampaignRecord& record, int32_t level);
// Only a valid return changes anything; the battle file goes only after
// the save was written.
void ProcessBattleAftermath(BattleAftermath& aftermath, CampaignRecord& record);
struct CampaignReturn {
    bool noCampaign = false;  // the save could not be read
    bool campaignEnded = false, commanderLost = false, promoted = false, medal = false;
    bool largerCommandOffer = false;
    std::string medalName;
    int32_t nation = 0;
};
CampaignReturn HandleCampaignBattleReturn(const std::string& basePath, int32_t a, int32_t b);
// The parent formation becomes the player's; false when there is none.
bool PromoteToLargerCommand(CampaignRecord& record);
// Yes to the offer: level + 1, the promotion, the save.
void AcceptLargerCommand(CampaignRecord& record);

}  // namespace frontend
