#pragma once
// The campaign screens on the front end's shell: campaign selection (2),
// campaign status (4), new campaign (5), briefing (9), history (11),
// command review (12) and battle outcome (13).
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/common/unit_node.h"
#include "frontend/shell/widgets.h"

namespace frontend {

// Registers the seven screens, the battle return, the sheets and the dialogs.
void RegisterCampaignScreens();

// The buttons of each screen in their order (tests press them by index).
enum CampaignSelectButton { kSelNew, kSelLoad, kSelDelete, kSelBack, kSelDown, kSelUp, kSelButtonCount };
enum CampaignStatusButton { kStNext, kStPlay, kStHistory, kStReview, kStReplay, kStBack, kStButtonCount };
enum NewCampaignButton {
    kNewBack, kNewStart, kNewExit, kNewLevel, kNewSide, kNewListUp, kNewListDown, kNewTextUp, kNewTextDown,
    kNewButtonCount
};
enum BriefingButton { kBrStart, kBrTextUp, kBrTextDown, kBrButtonCount };
enum HistoryButton { kHiBack, kHiDown, kHiUp, kHiButtonCount };
enum ReviewButton { kRvBack, kRvPageUp, kRvPageDown, kRvLineDown, kRvLineUp, kRvButtonCount };

// The button of the current campaign screen, and whether it is shown.
ScreenButton& CampaignScreenButton(int16_t screen, int index);
bool CampaignScreenButtonShown(int16_t screen, int index);

// What the screens hold (tests).
const std::vector<std::string>& CampaignSaveList();
int CampaignSaveSelection();
int NewCampaignSelection();
int NewCampaignFirstRow();
int32_t NewCampaignNation();
int32_t NewCampaignEnemy();
int CampaignHistoryScroll();
int ReviewScroll();
const std::vector<std::string>& ReviewLines();
// The texts of the battle outcome screen.
struct OutcomeText {
    int x, y;
    std::string text;
};
std::vector<OutcomeText> OutcomeTexts();
// The picture of the battle outcome screen ("" when none).
const std::string& OutcomePictureName();
// The name of a campaign on the selection screen.
std::string CampaignDisplayName(int32_t catalogIndex, const std::string& dataSet);

// The command review's lines of a tree.
void ListCommandTree(const UnitNode* node, int indent, const std::string& designation, bool listing,
                     std::vector<std::string>& lines, bool& formationFound);

}  // namespace frontend
