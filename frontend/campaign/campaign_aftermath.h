#pragma once
// What the front end does with a campaign battle when the engine starts it
// again with "-k": the rating of the two scores, decorations, ranks, the
// commander's fate, the history entry, the losses and experience of the
// platoons, and the whole return of a linked battle.
#include <cstdint>
#include <string>

#include "frontend/campaign/campaign_record.h"
#include "frontend/campaign/campaign_state.h"

namespace frontend {

inline constexpr int32_t CAMPAIGN_RATING_SATISFACTORY = 1;
inline constexpr int32_t CAMPAIGN_RATING_GOOD = 2;
inline constexpr int32_t COMMANDER_FATE_WOUNDED = 0;
inline constexpr int32_t COMMANDER_FATE_CAPTURED = 1;
inline constexpr int32_t COMMANDER_FATE_KILLED = 2;

struct BattleAftermath {
    bool linked = false;
    bool promoted = false;
    bool largerCommandOffer = false;
    bool commanderHit = false;
    bool campaignOver = false;
    int32_t score = 0;
    int32_t medalClass = 0;
    float scoreRatio = 0;
    std::string medalName;
    std::string saveName;
    std::string mapName;
    std::string battleFileName;
    // Set when the return can be processed: the save loaded and the battle
    // file exists. A second return with the same file finds it gone.
    bool valid = false;
    bool saveLoaded = false;
};

// Loads the campaign named by the base path into the record. b = 0 is a
// linked battle when its ".ccl" exists; with only a ".ccd" it is a dynamic
// battle scored as for b < 0.
void InitBattleAftermath(BattleAftermath& aftermath, CampaignRecord& record, const std::string& basePath, int32_t a,
                         int32_t b);

// 0 Poor up to 0.7, 1 Satisfactory up to 1.3, 2 Good up to 2, 3 Outstanding.
int32_t RatingForRatio(float ratio);
// "Poor" .. "Outstanding"; "" for other values.
const char* RatingName(int32_t rating);

// "Lieutenant" .. "Lt. General"; -1 "N/A".
const char* RankTitle(int nation, int rank);

// The decoration of "campaign.pdt" section 6 that the ratio earns (class 0
// for none; six classes at most); the record's medal count grows.
void AwardDecoration(BattleAftermath& aftermath, CampaignRecord& record, float ratio);
// The rank of "campaign.pdt" section 3 for the points; 0 when the points
// reach no row's successor.
int32_t RankForPoints(int32_t points);
// Back to the defaults of g_levelPointThresholds (campaign_state.h).
void ResetLevelPointThresholds();
int32_t CommandLevelForPoints(int32_t points);

// A history entry of the battle, pushed at the front.
void AddCampaignHistoryEntry(CampaignRecord& record, const std::string& battleFile, float ratio);
// The roster of the battle file, experience from the score and the
// write-back (every unit for a linked campaign); a dynamic campaign learns
// whether its commander was hit.
void ApplyBattleLosses(BattleAftermath& aftermath, CampaignRecord& record);
// One more strength point for the commander's platoon now and then after a
// good battle.
void ImproveCommanderUnit(CampaignRecord& record, float ratio);

// A linked battle's return: the next battle, the history entry, the losses,
// the ".ccl" written back, then the battle file deleted. When the campaign
// is over the closing text is wrapped into the text lines.
void ProcessLinkedBattleAftermath(BattleAftermath& aftermath, CampaignRecord& record);

// The date k months on (yymmdd).
int32_t AddMonths(int32_t date, int k);
// '$' becomes the rank title, '%' the commander name; inserted text is
// never scanned again.
std::string SubstituteFateMarks(const std::string& text, const std::string& rankTitle, const std::string& name);
// A random text of a fate's section of "wound%d.dat"; "" when there is none.
std::string ChooseFateText(const CampaignRecord& record, int32_t fate);

struct CommanderFate {
    int32_t fate = COMMANDER_FATE_WOUNDED;
    std::string picture;  // "Wound%d.bmp", "Capture%d.bmp", "Dead%d.bmp"
    std::string text;     // also wrapped into the text lines
};
// Wounded: the date moves 1-3 months on; captured or killed: the campaign
// ends. The campaign is saved.
CommanderFate RollCommanderFate(CampaignRecord& record);

}  // namespace frontend
