/*
 * Runs the campaign screens of the front end, from picking a save or a new campaign through
 * status, briefing, history and command review to the battle outcome. Each screen keeps its state
 * in a struct with a global instance, which its init function fills and its paint, text and mouse
 * functions read. A mouse-down marks a button as pressed, the mouse-up acts on it, and a change of
 * screen is asked for through g_requestedScreen. The screens share g_campaign and the wrapped text
 * in g_textLines with its scroll position. RegisterCampaignScreens hands all these functions to
 * the front end and installs the campaign hooks.
 */
#include "frontend/campaign/screens/campaign_screens.h"

#include <QTimer>
#include <algorithm>
#include <array>

#include "frontend/campaign/campaign_aftermath.h"
#include "frontend/campaign/campaign_catalog.h"
#include "frontend/campaign/campaign_state.h"
#include "frontend/campaign/command_levels.h"
#include "frontend/campaign/flow/campaign_flow.h"
#include "frontend/campaign/linked_campaign.h"
#include "frontend/campaign/screens/campaign_art.h"
#include "frontend/campaign/screens/campaign_dialogs.h"
#include "frontend/common/campaign_tables.h"
#include "frontend/common/text_lines.h"
#include "frontend/generator/battle_writers.h"
#include "frontend/shell/back_buffer.h"
#include "frontend/shell/front_end.h"
#include "platform/core/game_files.h"
#include "platform/core/text_writer.h"
#include "platform/ui/message_box.h"

namespace frontend {

namespace {

// Marks the chosen line of a list, but also draws fixed values such as dates and unit names, so a
// change here shows on most of the screens.
constexpr uint32_t kSelectedColour = 0x00C8C8;
constexpr uint32_t kPlainColour = 0x6DAAB7;
constexpr uint32_t kNameColour = 0x00D2C8;

// These helpers give place and size, then two source positions in g_controlsSheet. For the wide
// back button these are (0, 54) and (97, 54), side by side because the button is 97 wide. The
// small arrows take their size as an argument, since screens use both 20 and 21 pixels with the
// same sheet positions.
constexpr ButtonSpec kSmallUp(int16_t x, int16_t y, int16_t s) { return {x, y, s, s, 117, 148, 145, 148}; }
constexpr ButtonSpec kSmallDown(int16_t x, int16_t y, int16_t s) { return {x, y, s, s, 60, 148, 89, 148}; }
constexpr ButtonSpec kSquare(int16_t x, int16_t y) { return {x, y, 32, 32, 0, 111, 32, 111}; }
constexpr ButtonSpec kBackWide(int16_t x, int16_t y) { return {x, y, 97, 27, 0, 54, 97, 54}; }
constexpr ButtonSpec kStartWide(int16_t x, int16_t y) { return {x, y, 97, 27, 0, 81, 97, 81}; }

// One screen's buttons with their show flags; mouse-up acts on the pressed one.
template <int N>
struct ButtonSet {
    // The index of a button here is the number by which its screen's handlers know it, so the
    // order of the specs given to Create must match the screen's button constants.
    std::array<ScreenButton, N> buttons;
    // Kept apart from the button's own state: a hidden button is neither drawn nor pressed, yet
    // still exists and can be shown again without being created anew.
    std::array<bool, N> shown{};

    // Every button starts as shown. A screen with conditional buttons must therefore set its flags
    // before they are drawn or tested, which is the work of the Update...Buttons functions.
    void Create(const std::array<ButtonSpec, N>& specs) {
        for (int i = 0; i < N; ++i) {
            buttons[i] = CreateButtonFromSheet(specs[i], g_controlsSheet);
            shown[i] = true;
        }
    }
    void Destroy() {
        for (ScreenButton& b : buttons) DestroyScreenButton(b);
    }
    void Draw() const {
        for (int i = 0; i < N; ++i)
            if (shown[i]) DrawButton(buttons[i]);
    }
    // Presses the first shown button under the point; its index or -1.
    int Press(int16_t x, int16_t y) {
        // Hidden buttons are skipped, so two buttons may share a place as long as one of them is
        // hidden; if both are shown, the lower index wins.
        for (int i = 0; i < N; ++i)
            if (shown[i] && HitTestButton(buttons[i], x, y)) {
                SetButtonState(buttons[i], 1);
                return i;
            }
        return -1;
    }
    // The pressed button, released; its index when the pointer is still on it.
    int Release(int16_t x, int16_t y) {
        // Looks for the pressed state without regard to the show flag. A button that was hidden
        // while held down is thus still let up, but gives -1 and triggers nothing.
        for (int i = 0; i < N; ++i)
            if (buttons[i].state == 1) {
                SetButtonState(buttons[i], 0);
                return shown[i] && HitTestButton(buttons[i], x, y) ? i : -1;
            }
        return -1;
    }
};

// Covers the back buffer with the screen's picture, so it has to come first in each paint;
// anything drawn before it would be lost.
void Backdrop() { BlitToBackBuffer(0, 0, &g_backdrop, 0, 0, kPictureWidth, kPictureHeight); }

void Text(ScreenTextDC& dc, int x, int y, const std::string& text, uint32_t colour) {
    DrawScreenText(dc, x, y, text, colour);
}

// Leaving the campaigns: a quick battle must not take this campaign's
// formation or A/I level.
void BackToMainMenu() {
    ReleaseCampaignContents(g_campaign);
    ResetCampaignRecord(g_campaign);
    g_requestedScreen = SCREEN_MAIN_MENU;
}

void ShowMessage(const std::string& text, const std::string& caption = "") {
    platform::ui::ShowMessageBox(text, caption, platform::ui::MessageButtons::kOk, platform::ui::MessageIcon::kNone,
                                 g_mainWindow);
}

// ---- Screen 2: campaign selection ----
struct SelectScreen {
    // The specs are in the order new, load, delete, back, down and up only as far as the constants
    // say so; handlers use the constants, not the numbers.
    ButtonSet<kSelButtonCount> set;
    // Save file names with their extension, filled by ListSaves and emptied when the screen is
    // left.
    std::vector<std::string> saves;
    // Index into saves. It is 0 for an empty list too, so check saves.empty() before using it.
    int selection = 0;
} g_select;

// Must follow each change of the selection, because the picture and texts are drawn from
// g_campaignSummary, not from the save itself. The summary is reset first so that nothing of the
// former save remains, which also covers the empty list.
void SummariseSelectedSave() {
    FreeUnitPatchImage();
    ResetCampaignRecord(g_campaignSummary);
    if (!g_select.saves.empty()) ReadCampaignSummary(g_select.saves[g_select.selection], g_campaignSummary);
}

// Serves both the opening of the screen and the time after a deletion. The selection returns to
// the top, so it cannot point past the end of a list that has become shorter.
void ListSaves() {
    g_select.saves = ListCampaignSaves();
    g_select.selection = 0;
    SummariseSelectedSave();
}

void InitCampaignSelectScreen() {
    LoadBitmapFile(g_backdrop, "CAMPCMDR.BMP");
    g_select.set.Create({kSquare(60, 110), kSquare(195, 110), kSquare(325, 110), kBackWide(516, 110),
                         kSmallDown(600, 380, 21), kSmallUp(600, 180, 21)});
    ListSaves();
}

// The list does not scroll: lines run from y = 180 in steps of 16 while below 404, which gives 14
// lines, indices 0 to 13. The down arrow therefore vanishes at index 13 even if more saves exist,
// or the selection would leave the visible part.
void UpdateSelectButtons() {
    bool any = !g_select.saves.empty();
    int last = static_cast<int>(g_select.saves.size()) - 1;
    g_select.set.shown[kSelUp] = any && g_select.selection > 0;
    g_select.set.shown[kSelDown] = any && g_select.selection < last && g_select.selection < 13;
}

void DrawCampaignSelectScreen() {
    Backdrop();
    UpdateSelectButtons();
    // With no saves the summary is only a reset record, so no commander is drawn.
    if (!g_select.saves.empty()) DrawCommanderPicture(g_campaignSummary, 52, 170, 236, 200);
    g_select.set.Draw();
}

void DrawCampaignSelectTexts(ScreenTextDC& dc) {
    if (g_select.saves.empty()) return;
    // Index 13 lands on y = 388 and is drawn; index 14 would land on 404 and ends the loop. Keep
    // this limit in step with the 13 in UpdateSelectButtons.
    for (int i = 0; i < static_cast<int>(g_select.saves.size()) && 180 + 16 * i < 404; ++i)
        Text(dc, 336, 180 + 16 * i, g_select.saves[i], i == g_select.selection ? kSelectedColour : kPlainColour);
    const CampaignRecord& s = g_campaignSummary;
    Text(dc, 106, 303, RankTitle(s.nation, s.rank), kNameColour);
    Text(dc, 106, 346, s.commanderName, kNameColour);
    Text(dc, 106, 388, UnitNameWithoutSuffix(s.unitName), kSelectedColour);
    // The record holds its date in two parts, and only their sum is the date to show. The status
    // screen adds them in the same way.
    Text(dc, 106, 431, FormatCampaignDate(s.currentDate + s.dateOffset), kSelectedColour);
    Text(dc, 336, 431, CampaignDisplayName(s.catalogIndex, s.dataSet), kSelectedColour);
}

// A campaign's own files: a dynamic one's save, backup and battle files; a
// linked one's ".ccl" and its prepared battle (its map and organization
// belong to its scenarios).
void DeleteCampaignFiles(const std::string& save) {
    // Cuts off three characters and so keeps the dot: "Alpha.ccl" gives "Alpha.", to which the
    // bare extensions below are added. The name must have at least four characters, ending in a
    // dot and a three-letter extension.
    std::string base = save.substr(0, save.size() - 3);
    // Compared in lower case, so ".CCL" counts as a linked campaign as well.
    bool linked = platform::AsciiLower(save.substr(save.size() - 4)) == ".ccl";
    platform::DeleteGameFile(save);
    platform::DeleteGameFile(base + "cpn");
    if (linked) return;
    for (const char* ext : {"org", "map", "ccx"}) platform::DeleteGameFile(base + ext);
}

// The arrow flags are brought up to date before the release, since Release reports a button only
// if it is still shown.
void HandleCampaignSelectMouseUp(int16_t x, int16_t y) {
    UpdateSelectButtons();
    int i = g_select.set.Release(x, y);
    bool any = !g_select.saves.empty();
    switch (i) {
        case kSelNew: g_requestedScreen = SCREEN_NEW_CAMPAIGN; break;
        case kSelLoad:
            if (!any) break;
            // If the save cannot be read, the message names it and no other screen is asked for,
            // so the player stays at the list.
            if (!LoadCampaignSave(g_campaign, g_select.saves[g_select.selection])) {
                ShowMessage("The campaign " + g_select.saves[g_select.selection] + " could not be read.",
                            "Campaign Error");
                break;
            }
            g_requestedScreen = SCREEN_CAMPAIGN_STATUS;
            break;
        case kSelDelete:
            if (!any) break;
            DeleteCampaignFiles(g_select.saves[g_select.selection]);
            // The list and the summary still describe the deleted save until they are read again.
            ListSaves();
            break;
        case kSelBack: BackToMainMenu(); break;
        case kSelUp:
            // Both arrows keep the index inside the list and then read the summary anew, so the
            // commander shown belongs to the marked line.
            g_select.selection = std::max(g_select.selection - 1, 0);
            SummariseSelectedSave();
            break;
        case kSelDown:
            g_select.selection = std::min(g_select.selection + 1, static_cast<int>(g_select.saves.size()) - 1);
            SummariseSelectedSave();
            break;
        default: break;
    }
}

// ---- Screen 5: new campaign ----
struct NewScreen {
    ButtonSet<kNewButtonCount> set;
    std::vector<CampaignCatalogEntry> catalog;
    // firstRow is the catalogue index of the top visible line. The list shows seven lines, and the
    // handlers move firstRow so that the selection stays among them.
    int selection = 0, firstRow = 0;
    // The sides as the player has set them. They start as the entry's own and may be swapped
    // against it by the side button.
    int32_t nation = 1, enemy = 0;
} g_new;

// Makes entry i the current one: its description goes to the wrapped text, its sides and command
// level become the player's settings. A swap of sides or a level chosen for the former entry is
// thereby dropped. The index must be valid, as it is not checked here.
void SelectCatalogEntry(int i) {
    g_new.selection = i;
    const CampaignCatalogEntry& e = g_new.catalog[i];
    // The description's own line ends are blanks to the wrapping.
    std::string text = e.description;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // Done after the line ends at the tail are removed, which would otherwise turn into trailing
    // blanks. "One\ntwo\n\n" first becomes "One\ntwo" and then "One two", and the wrapping alone
    // decides where lines break.
    std::replace(text.begin(), text.end(), '\n', ' ');
    WrapTextNarrow(text);
    g_textVisibleLines = 10;
    g_new.nation = e.nation;
    g_new.enemy = e.enemy;
    // Brings the level of the catalogue into the range 1 to 5 that the level button steps through;
    // a 0 becomes 1 and a 7 becomes 5.
    g_newCampaignLevel = std::clamp<int32_t>(e.commandLevel, 1, 5);
}

// An empty catalogue counts as not linked, which keeps the index from being used when there is no
// entry.
bool SelectedLinked() { return !g_new.catalog.empty() && g_new.catalog[g_new.selection].linked; }

void InitNewCampaignScreen() {
    g_new.nation = 1;
    g_new.enemy = 0;
    g_new.catalog = LoadCampaignCatalog();
    g_new.selection = g_new.firstRow = 0;
    WrapText("", 34);
    if (!g_new.catalog.empty()) SelectCatalogEntry(0);
    g_newCampaignLevel = 1;
    LoadBitmapFile(g_backdrop, "NewCamp.bmp");
    g_new.set.Create({kBackWide(101, 435), kStartWide(275, 435),
                      ButtonSpec{444, 435, 97, 27, 194, 0, 291, 0}, kSmallDown(291, 154, 20),
                      kSmallDown(291, 111, 20), kSmallUp(604, 126, 20),
                      ButtonSpec{604, 241, 20, 20, 60, 148, 89, 148}, kSmallUp(291, 228, 20),
                      ButtonSpec{291, 392, 20, 20, 60, 148, 89, 148}});
    // The scroll position is shared with the briefing screen, so it has to start from the top
    // again here.
    g_textScroll = 0;
    g_textVisibleLines = 10;
}

void UpdateNewButtons() {
    auto& shown = g_new.set.shown;
    int last = static_cast<int>(g_new.catalog.size()) - 1;
    shown[kNewListUp] = g_new.selection > 0;
    shown[kNewListDown] = g_new.selection < last;
    shown[kNewTextUp] = g_textScroll > 0;
    shown[kNewTextDown] = g_textScroll + 10 < g_textLineCount;
    shown[kNewLevel] = shown[kNewSide] = !SelectedLinked();
}

void DrawNewCampaignScreen() {
    Backdrop();
    UpdateNewButtons();
    g_new.set.Draw();
}

// Draws from the window that firstRow and g_textScroll define; both loops also stop at the end of
// their data, so short lists leave the remaining lines blank.
void DrawNewCampaignTexts(ScreenTextDC& dc) {
    for (int row = 0; row < 7 && g_new.firstRow + row < static_cast<int>(g_new.catalog.size()); ++row) {
        int i = g_new.firstRow + row;
        Text(dc, 342, 123 + 16 * row, g_new.catalog[i].displayName,
             i == g_new.selection ? kSelectedColour : kPlainColour);
    }
    for (int k = 0; k < 10 && g_textScroll + k < g_textLineCount; ++k)
        Text(dc, 33, 232 + 16 * k, g_textLines[g_textScroll + k], kPlainColour);
    Text(dc, 142, 157, CommandLevelName(g_newCampaignLevel), kSelectedColour);
    // The side the player has chosen, which follows the side button. The two nations drawn from
    // the entry further down do not change with it.
    Text(dc, 142, 110, NationName(g_new.nation), kSelectedColour);
    if (g_new.catalog.empty()) return;
    const CampaignCatalogEntry& e = g_new.catalog[g_new.selection];
    Text(dc, 395, 386, FormatCampaignDate(e.startDate), kSelectedColour);
    Text(dc, 509, 386, FormatCampaignDate(e.endDate), kSelectedColour);
    Text(dc, 395, 339, CatalogTheatreNameForDate(e, 0), kSelectedColour);
    Text(dc, 340, 295, NationName(e.enemy), kSelectedColour);
    Text(dc, 482, 295, NationName(e.nation), kSelectedColour);
}

// Unlike the buttons that leave the screen, the arrows and the level and side buttons act at once
// on the press; the others fall to the default case and wait for the mouse-up.
void HandleNewCampaignMouseDown(int16_t x, int16_t y) {
    UpdateNewButtons();
    int i = g_new.set.Press(x, y);
    int count = static_cast<int>(g_new.catalog.size());
    switch (i) {
        // Steps round through the five levels: 4 goes to 5, and 5 back to 1.
        case kNewLevel: g_newCampaignLevel = g_newCampaignLevel >= 5 ? 1 : g_newCampaignLevel + 1; break;
        case kNewSide: {
            const CampaignCatalogEntry& e = g_new.catalog[g_new.selection];
            // Tells whether the player holds the entry's own side. The press gives the other
            // order, so a second press brings the first one back.
            bool entryOrder = g_new.nation == e.nation;
            g_new.nation = entryOrder ? e.enemy : e.nation;
            g_new.enemy = entryOrder ? e.nation : e.enemy;
            break;
        }
        case kNewListUp:
            if (g_new.selection > 0) SelectCatalogEntry(g_new.selection - 1);
            // Moves the window up only if the selection has passed its top line; otherwise the
            // list stands still and just the mark moves.
            g_new.firstRow = std::min(g_new.firstRow, g_new.selection);
            break;
        case kNewListDown:
            if (g_new.selection < count - 1) SelectCatalogEntry(g_new.selection + 1);
            if (g_new.selection >= g_new.firstRow + 7) g_new.firstRow = g_new.selection - 6;
            break;
        case kNewTextUp: g_textScroll = std::max(g_textScroll - 1, 0); break;
        case kNewTextDown:
            if (g_textScroll + 10 < g_textLineCount) ++g_textScroll;
            break;
        default: return;
    }
    // These buttons have already done their work, so they are let up here and the mouse-up finds
    // none of them pressed. The comparison relies on the constants from kNewLevel on being those
    // of the buttons handled above.
    if (i >= kNewLevel) SetButtonState(g_new.set.buttons[i], 0);
}

void HandleNewCampaignMouseUp(int16_t x, int16_t y) {
    int i = g_new.set.Release(x, y);
    switch (i) {
        case kNewBack: g_requestedScreen = SCREEN_CAMPAIGN_SELECT; break;
        case kNewExit: g_requestedScreen = SCREEN_QUIT; break;
        case kNewStart:
            if (g_new.catalog.empty()) {
                ShowMessage("There is no campaign in the catalogue to start.");
                break;
            }
            // Gets the sides and level as set by the player, not those of the entry. If the start
            // fails or is given up, the function returns false and this screen stays with its
            // settings.
            if (StartNewCampaign(g_new.catalog[g_new.selection], g_new.selection, g_new.nation, g_new.enemy,
                                 g_newCampaignLevel))
                g_requestedScreen = SCREEN_CAMPAIGN_STATUS;
            break;
        default: break;
    }
}

void FreeNewCampaignScreen() { g_new.set.Destroy(); }

// ---- Screen 4: campaign status ----
struct StatusScreen {
    ButtonSet<kStButtonCount> set;
    // Set when the screen is opened and cleared by the first paint that has no need of the
    // message, or just before the message appears. This limits it to once per visit.
    bool completedMessagePending = false;
} g_status;

// Play and Next exclude each other: a battle that is already prepared must be played before
// another can be made, and with it Next is hidden even if the campaign is not finished. The
// answers come from the campaign's files, so this runs when the screen opens and after Next or
// Replay, not at each paint.
void UpdateStatusButtons() {
    auto& shown = g_status.set.shown;
    bool prepared = CampaignBattleFileExists(g_campaign);
    shown[kStPlay] = prepared;
    shown[kStReplay] = CampaignBackupExists(g_campaign);
    shown[kStNext] = !IsCampaignFinished(g_campaign) && !prepared;
}

void ShowCompletedMessageOnce() {
    if (!g_status.completedMessagePending) return;
    // Cleared before the box opens, so that further calls queued by repeated paints return at once
    // instead of opening a second box.
    g_status.completedMessagePending = false;
    // Looked at again because the buttons may have changed between the paint that asked for the
    // message and this call.
    if (g_status.set.shown[kStNext] || g_status.set.shown[kStPlay]) return;
    ShowMessage("This campaign has been completed", "Campaign Message");
}

void InitCampaignStatusScreen() {
    LoadBitmapFile(g_backdrop, "Charscrn.bmp");
    g_status.set.Create({kSquare(339, 298), kSquare(339, 358), kSquare(500, 358), kSquare(500, 298),
                         kSquare(339, 418), ButtonSpec{515, 423, 97, 27, 193, 145, 290, 145}});
    // The name is trimmed in the campaign record itself, so all later uses see it without the
    // blanks.
    TrimTrailingBlanks(g_campaign.commanderName);
    UpdateStatusButtons();
    if (g_largerCommandOffer) {
        // The offer is taken back before the question is put, so neither answer nor a return to
        // this screen brings it up again.
        g_largerCommandOffer = false;
        int answer = platform::ui::ShowMessageBox(
            "Due to your obvious leadership qualities, you have been offered the command of a larger unit.\n"
            "Accepting this promotion will more than triple the number of units you command.\n"
            "Turning this down will not affect your overall victory in the campaign.\nDo you accept?",
            "", platform::ui::MessageButtons::kYesNo, platform::ui::MessageIcon::kNone, g_mainWindow);
        if (answer == platform::ui::kAnswerYes) AcceptLargerCommand(g_campaign);
    }
    // Set only after the question above is closed, so a paint that happens behind that box cannot
    // use up the flag or put a second box on top.
    g_status.completedMessagePending = true;
}

void DrawCampaignStatusScreen() {
    Backdrop();
    g_status.set.Draw();
    DrawCommanderPicture(g_campaign, 57, 110, 234, 138);
    const Bitmap& medals = MedalSheet(g_campaign.nation);
    // c runs over the medal classes, k counts only those awarded, so the icons close up without
    // gaps. If just classes 1 and 3 are held, they are cut from the sheet at x = 45 and 135 and
    // drawn at x = 338 and 383. DrawCampaignStatusTexts counts in the same way to put each number
    // under its medal.
    for (int c = 0, k = 0; c < kMedalClasses; ++c)
        if (g_campaign.medals[c] > 0) BlitToBackBuffer(338 + 45 * k++, 183, &medals, 45 * c, 0, 45, 48);
    // A box is never opened inside the paint: it follows at once after it.
    if (g_status.completedMessagePending && !g_status.set.shown[kStNext] && !g_status.set.shown[kStPlay])
        QTimer::singleShot(0, [] {
            // The timer fires after the paint has returned, and by then the player may be on
            // another screen, where the message would be out of place.
            if (g_currentScreen == SCREEN_CAMPAIGN_STATUS) ShowCompletedMessageOnce();
        });
    else
        g_status.completedMessagePending = false;
}

void DrawCampaignStatusTexts(ScreenTextDC& dc) {
    const CampaignRecord& r = g_campaign;
    Text(dc, 105, 265, RankTitle(r.nation, r.rank), kNameColour);
    Text(dc, 105, 305, r.commanderName, kNameColour);
    Text(dc, 105, 348, UnitNameWithoutSuffix(r.unitName), kSelectedColour);
    Text(dc, 105, 392, FormatCampaignDate(r.currentDate + r.dateOffset), kSelectedColour);
    Text(dc, 105, 436, std::to_string(r.campaignPoints), kSelectedColour);
    Text(dc, 337, 122, "Russian", kSelectedColour);
    Text(dc, 493, 121, TheatreName(r.theatre), kSelectedColour);
    for (int c = 0, k = 0; c < kMedalClasses; ++c)
        if (r.medals[c] > 0) Text(dc, 340 + 48 * k++, 233, std::to_string(r.medals[c]), kSelectedColour);
}

// Does not refresh the flags first, since they change here only through Next and Replay, which do
// it themselves.
void HandleCampaignStatusMouseUp(int16_t x, int16_t y) {
    int i = g_status.set.Release(x, y);
    switch (i) {
        case kStBack: BackToMainMenu(); break;
        case kStNext:
            // Linked and dynamic campaigns prepare their battles in different ways, but both
            // report success by true. On failure the screen stays, and the buttons are checked
            // again in either case because files may have changed.
            if (g_campaign.linked ? PrepareLinkedCampaignBattle() : PrepareNextCampaignBattle())
                g_requestedScreen = SCREEN_BRIEFING;
            UpdateStatusButtons();
            break;
        // Starts the prepared battle directly, without the briefing. The command line is built
        // with true here and with false from the briefing.
        case kStPlay: StartEngineProgram(CampaignBattleCommandLine(g_campaign, true)); break;
        case kStHistory: g_requestedScreen = SCREEN_CAMPAIGN_HISTORY; break;
        case kStReview: g_requestedScreen = SCREEN_REVIEW_COMMAND; break;
        case kStReplay:
            RestoreCampaignBackup(g_campaign);
            FreeUnitPatchImage();
            // The screen stays: its buttons follow the restored files.
            UpdateStatusButtons();
            g_requestedScreen = SCREEN_CAMPAIGN_STATUS;
            break;
        default: break;
    }
}

// ---- Screen 9: briefing ----
struct BriefingScreen {
    ButtonSet<kBrButtonCount> set;
    // Loaded in InitBriefingScreen and freed in FreeBriefingScreen. Whether map has pixels decides
    // the whole layout: the backdrop's place for it, the buttons, the text column and the origin
    // of the marker.
    Bitmap map, marker;
} g_briefing;

// A linked campaign replaces the last four characters of its data set name, so "Alpha.ccl" gives
// "AlphaLCG.bmp"; a dynamic one uses the catalogue name, as in "Alpha-map.bmp". The result is
// empty if no name can be formed or the file does not exist, and the briefing then goes without a
// map.
std::string BriefingMapName() {
    const CampaignRecord& r = g_campaign;
    std::string name;
    if (r.linked) {
        if (r.dataSet.size() >= 4) name = r.dataSet.substr(0, r.dataSet.size() - 4) + "LCG.bmp";
    } else {
        CampaignCatalogEntry entry;
        if (ReadCatalogEntryAt(r.catalogIndex, entry)) name = entry.displayName + "-map.bmp";
    }
    return !name.empty() && platform::GameFileExists(name) ? name : "";
}

void InitBriefingScreen() {
    std::string mapName = BriefingMapName();
    g_briefing.map = LoadBitmapIfPresent(mapName);
    bool withMap = g_briefing.map.HasPixels();
    // The backdrop made for a map is used only if both it and the map are there; otherwise the
    // plain one is loaded.
    LoadBitmapFile(g_backdrop, withMap && platform::GameFileExists("Excuse1.bmp") ? "Excuse1.bmp" : "Excuse.bmp");
    if (withMap)
        g_briefing.set.Create({kStartWide(167, 77), kSmallUp(598, 16, 20), kSmallDown(598, 72, 20)});
    else
        g_briefing.set.Create({kStartWide(534, 34), kSmallUp(520, 16, 20), kSmallDown(520, 87, 20)});
    g_textScroll = 0;
    g_textVisibleLines = 5;
    g_briefing.marker = LoadBitmapIfPresent("X_Blit.bmp");
}

void FreeBriefingScreen() {
    g_briefing.set.Destroy();
    FreeBitmapPixels(g_briefing.map);
    FreeBitmapPixels(g_briefing.marker);
}

void DrawBriefingScreen() {
    Backdrop();
    // The marker is 10 by 10 and drawn 5 up and left of its point, so a coordinate under 5 would
    // begin outside the map. A marker at (2, 50) becomes (5, 50) and with a map is drawn at (9,
    // 153), exactly at the map's left edge.
    g_briefingMarker.x = std::max(g_briefingMarker.x, 5);
    g_briefingMarker.y = std::max(g_briefingMarker.y, 5);
    bool withMap = g_briefing.map.HasPixels();
    // Marker coordinates count from the map's corner, which lies at (9, 108) on the screen;
    // without a map they count from the screen's own corner.
    int ox = withMap ? 9 : 0, oy = withMap ? 108 : 0;
    if (withMap) BlitToBackBuffer(9, 108, &g_briefing.map, 0, 0, 624, 362);
    BlitTransparentToBackBuffer(static_cast<int16_t>(g_briefingMarker.x + ox - 5),
                                static_cast<int16_t>(g_briefingMarker.y + oy - 5), &g_briefing.marker, 0, 0, 10, 10);
    g_briefing.set.shown[kBrTextUp] = g_textScroll > 0;
    // Five lines are visible, so with 12 lines the down arrow goes away at scroll 7.
    g_briefing.set.shown[kBrTextDown] = g_textScroll + 5 < g_textLineCount;
    g_briefing.set.Draw();
}

void DrawBriefingTexts(ScreenTextDC& dc) {
    bool withMap = g_briefing.map.HasPixels();
    for (int k = 0; k < 5 && g_textScroll + k < g_textLineCount; ++k)
        Text(dc, withMap ? 289 : 181, (withMap ? 16 : 18) + 16 * k, g_textLines[g_textScroll + k], kPlainColour);
}

// Sets the arrow flags itself because a press must be tested against the present scroll position.
// The arrows act and are let up here; the start button stays pressed until the mouse-up.
void HandleBriefingMouseDown(int16_t x, int16_t y) {
    g_briefing.set.shown[kBrTextUp] = g_textScroll > 0;
    g_briefing.set.shown[kBrTextDown] = g_textScroll + 5 < g_textLineCount;
    int i = g_briefing.set.Press(x, y);
    if (i == kBrTextUp) g_textScroll = std::max(g_textScroll - 1, 0);
    if (i == kBrTextDown && g_textScroll + 5 < g_textLineCount) ++g_textScroll;
    if (i == kBrTextUp || i == kBrTextDown) SetButtonState(g_briefing.set.buttons[i], 0);
}

void HandleBriefingMouseUp(int16_t x, int16_t y) {
    if (g_briefing.set.Release(x, y) != kBrStart) return;
    // The file is checked again at the moment of starting, as it may have gone since it was
    // prepared. The status screen then works out its buttons afresh, so a new battle can be asked
    // for if the campaign is not finished.
    if (!CampaignBattleFileExists(g_campaign)) {
        ShowMessage("The battle " + CampaignFileName(g_campaign, ".cpn") + " is missing.", "Campaign Error");
        g_requestedScreen = SCREEN_CAMPAIGN_STATUS;
        return;
    }
    StartEngineProgram(CampaignBattleCommandLine(g_campaign, false));
}

// ---- Screen 11: campaign history ----
struct HistoryScreen {
    ButtonSet<kHiButtonCount> set;
    // The count is taken once on opening; the history is a linked list, and counting it means
    // walking it.
    int count = 0, scroll = 0;
} g_history;

void InitHistoryScreen() {
    LoadBitmapFile(g_backdrop, "CampHist.bmp");
    g_history.set.Create({kBackWide(270, 416), kSmallDown(610, 362, 20), kSmallUp(610, 164, 20)});
    g_history.count = CountHistoryEntries(g_campaign);
    g_history.scroll = 0;
}

// Thirteen entries are visible. With 20 entries the scroll can reach 7, which shows entries 7 to
// 19.
void UpdateHistoryButtons() {
    g_history.set.shown[kHiDown] = g_history.scroll + 13 < g_history.count;
    g_history.set.shown[kHiUp] = g_history.scroll > 0;
}

void DrawHistoryScreen() {
    Backdrop();
    UpdateHistoryButtons();
    g_history.set.Draw();
}

void DrawHistoryTexts(ScreenTextDC& dc) {
    const CampaignHistoryEntry* e = g_campaign.history;
    // The list has no index access, so the entries above the window are walked over first. The
    // test of e ends both loops at the end of the list and also handles an empty history.
    for (int i = 0; e && i < g_history.scroll; ++i) e = e->next;
    for (int row = 0; e && row < 13; ++row, e = e->next) {
        int y = 140 + 20 * row;
        Text(dc, 20, y, FormatCampaignDate(e->date), kPlainColour);
        Text(dc, 148, y, e->title, kPlainColour);
        Text(dc, 288, y, MissionTypeName(e->battleType), kPlainColour);
        // The same rating number has different names in linked and dynamic campaigns.
        Text(dc, 468, y, g_campaign.linked ? LinkedResultName(e->rating) : RatingName(e->rating), kPlainColour);
    }
}

void HandleHistoryMouseUp(int16_t x, int16_t y) {
    UpdateHistoryButtons();
    switch (g_history.set.Release(x, y)) {
        case kHiBack: g_requestedScreen = SCREEN_CAMPAIGN_STATUS; break;
        case kHiUp: g_history.scroll = std::max(g_history.scroll - 1, 0); break;
        case kHiDown:
            if (g_history.scroll + 13 < g_history.count) ++g_history.scroll;
            break;
        default: break;
    }
}

// ---- Screen 12: command review ----
constexpr std::size_t kReviewLineCapacity = 1500;

struct ReviewScreen {
    ButtonSet<kRvButtonCount> set;
    // The command tree flattened to one string per line in InitReviewScreen; drawing and scrolling
    // work on this copy and never walk the tree.
    std::vector<std::string> lines;
    int scroll = 0;
} g_review;

// Takes the line end off first, since blanks in front of it could not be reached otherwise.
std::string TrimmedName(std::string text) {
    StripNewline(text);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void InitReviewScreen() {
    LoadBitmapFile(g_backdrop, "ReviewComm.bmp");
    g_review.set.Create({kBackWide(523, 421), ButtonSpec{603, 181, 25, 27, 142, 173, 198, 173},
                         ButtonSpec{603, 300, 25, 27, 117, 173, 173, 173}, kSmallDown(603, 389, 20),
                         kSmallUp(603, 107, 20)});
    g_review.lines.clear();
    g_review.scroll = 0;
    bool found = false;
    // A linked campaign lists the tree from its root, as listing is already true. Any other starts
    // silent and lists only what stands below the unit with the campaign's designation.
    ListCommandTree(g_campaign.unitTree, 0, g_campaign.designation, g_campaign.linked, g_review.lines, found);
}

// Only the line arrows come and go. The page buttons keep the shown flag from Create, so their
// handlers must cope with a press at either end.
void UpdateReviewButtons() {
    int count = static_cast<int>(g_review.lines.size());
    g_review.set.shown[kRvLineUp] = g_review.scroll > 0;
    g_review.set.shown[kRvLineDown] = g_review.scroll + 19 < count;
}

void DrawReviewScreen() {
    Backdrop();
    UpdateReviewButtons();
    g_review.set.Draw();
}

void DrawReviewTexts(ScreenTextDC& dc) {
    for (int k = 0; k < 19 && g_review.scroll + k < static_cast<int>(g_review.lines.size()); ++k)
        Text(dc, 27, 103 + 16 * k, g_review.lines[g_review.scroll + k], kPlainColour);
}

void HandleReviewMouseUp(int16_t x, int16_t y) {
    UpdateReviewButtons();
    int count = static_cast<int>(g_review.lines.size());
    switch (g_review.set.Release(x, y)) {
        case kRvBack: g_requestedScreen = SCREEN_CAMPAIGN_STATUS; break;
        case kRvLineUp: g_review.scroll = std::max(g_review.scroll - 1, 0); break;
        case kRvLineDown:
            if (g_review.scroll + 19 < count) ++g_review.scroll;
            break;
        case kRvPageUp: g_review.scroll = std::max(g_review.scroll - 19, 0); break;
        case kRvPageDown:
            // Goes on by a page but stops where the last 19 lines fill the window: with 50 lines,
            // scroll 20 goes to 31, not 39. With 10 lines the limit would be -9, which the outer
            // max raises to 0.
            if (count > 0) g_review.scroll = std::max(std::min(g_review.scroll + 19, count - 19), 0);
            break;
        default: break;
    }
}

// ---- Screen 13: battle outcome ----
struct OutcomeScreen {
    ScreenButton button;
    Bitmap picture;
    std::string pictureName;
} g_outcome;

// Reads g_outcomeFlags, which must be set before the screen opens.
void InitOutcomeScreen() {
    LoadBitmapFile(g_backdrop, "promotionscrn.bmp");
    g_outcome.button = CreateButtonFromSheet(kStartWide(535, 10), g_controlsSheet);
    const CampaignRecord& r = g_campaign;
    // A lost commander comes before the linked ending, and that before the promotion picture.
    // DrawOutcomeScreen tests in the same order, because each kind has its own size and place
    // there; change both together. The fate is settled here, once per visit, so repaints keep the
    // same picture.
    if (g_outcomeFlags & OUTCOME_COMMANDER_LOST)
        g_outcome.pictureName = RollCommanderFate(g_campaign).picture;
    else if (r.linked)
        g_outcome.pictureName = r.dataSet.size() >= 4 ? r.dataSet.substr(0, r.dataSet.size() - 4) + "_endgame.bmp" : "";
    else
        g_outcome.pictureName = platform::StrPrintf("Promotion%d.bmp", r.nation);
    g_outcome.picture = LoadBitmapIfPresent(g_outcome.pictureName);
}

void FreeOutcomeScreen() {
    DestroyScreenButton(g_outcome.button);
    FreeBitmapPixels(g_outcome.picture);
}

void DrawOutcomeScreen() {
    Backdrop();
    const Bitmap* p = &g_outcome.picture;
    // The place and size belong to the kind of picture chosen in InitOutcomeScreen. Nation 0 has a
    // wider promotion picture than the others, 446 against 338 pixels.
    if (g_outcomeFlags & OUTCOME_COMMANDER_LOST)
        BlitToBackBuffer(167, 30, p, 0, 0, 266, 233);
    else if (g_campaign.linked)
        BlitToBackBuffer(180, 60, p, 0, 0, 271, 240);
    else if (g_campaign.nation != 0)
        BlitToBackBuffer(152, 30, p, 0, 0, 338, 296);
    else
        BlitToBackBuffer(97, 30, p, 0, 0, 446, 292);
    DrawButton(g_outcome.button);
}

void DrawOutcomeTexts(ScreenTextDC& dc) {
    for (const OutcomeText& t : OutcomeTexts()) Text(dc, t.x, t.y, t.text, kPlainColour);
}

void HandleOutcomeMouseDown(int16_t x, int16_t y) {
    if (HitTestButton(g_outcome.button, x, y)) SetButtonState(g_outcome.button, 1);
}

// Follows the same rule as ButtonSet::Release for a single button: it is let up wherever the
// pointer is, but acts only if the pointer is still on it.
void HandleOutcomeMouseUp(int16_t x, int16_t y) {
    if (g_outcome.button.state != 1) return;
    SetButtonState(g_outcome.button, 0);
    if (HitTestButton(g_outcome.button, x, y)) g_requestedScreen = SCREEN_CAMPAIGN_STATUS;
}

// Makes the mouse-down function for screens whose buttons act on release. The optional update runs
// first, so Press sees current flags; the status screen passes none and uses those of its last
// update. The set is held by reference and must outlive the returned function, as the global
// screen structs do.
template <int N>
std::function<void(int16_t, int16_t)> PressOn(ButtonSet<N>& set, void (*update)() = nullptr) {
    return [&set, update](int16_t x, int16_t y) {
        if (update) update();
        set.Press(x, y);
    };
}

// Makes the free function for screens that own nothing but their buttons; the same rule on the
// life of the set applies.
template <int N>
std::function<void()> DestroyOn(ButtonSet<N>& set) {
    return [&set] { set.Destroy(); };
}

// Lets the campaign code handle the return from a battle and carries its answer field by field
// into the front end's own type. A field added to CampaignReturn reaches the front end only if it
// is copied here too.
BattleReturnResult OnBattleReturn(const std::string& basePath, int a, int b) {
    CampaignReturn r = HandleCampaignBattleReturn(basePath, a, b);
    BattleReturnResult result;
    result.campaignEnded = r.campaignEnded;
    result.commanderLost = r.commanderLost;
    result.promoted = r.promoted;
    result.medal = r.medal;
    result.largerCommandOffer = r.largerCommandOffer;
    result.medalName = r.medalName;
    result.nation = r.nation;
    result.noCampaign = r.noCampaign;
    return result;
}

}  // namespace

// Walks the siblings in order and each one's children before the next sibling, so lines come out
// in the order of command. While listing is false nodes are visited but not written; the first one
// with the wanted designation switches it on for its children. That unit itself is not listed, and
// its siblings stay silent too. The caller passes found as false.
void ListCommandTree(const UnitNode* node, int indent, const std::string& designation, bool listing,
                     std::vector<std::string>& lines, bool& found) {
    for (const UnitNode* n = node; n; n = n->nextSibling) {
        // Beyond the capacity nothing more is written, though the walk goes on to its end.
        if (listing && lines.size() < kReviewLineCapacity) {
            // Three blanks for each level, and the formats below add one more: a unit at indent 2
            // starts after seven blanks.
            std::string pad(3 * indent, ' ');
            std::string name = TrimmedName(n->name), text = TrimmedName(n->text);
            // The length is checked before the fourth character is read. Platoons with '4' there
            // are shown without their text and experience, other platoons with both, and higher
            // units by name alone.
            if (IsPlatoonDesignation(n->designation) && n->designation.size() > 3 && n->designation[3] == '4')
                lines.push_back(platform::StrPrintf("%s %s Morale(%d) Str.(%d)", pad.c_str(), name.c_str(), n->morale,
                                                    n->strength));
            else if (IsPlatoonDesignation(n->designation))
                lines.push_back(platform::StrPrintf("%s %s %s Morale(%d) Str.(%d) Exp.(%d)", pad.c_str(),
                                                    name.c_str(), text.c_str(), n->morale, n->strength,
                                                    n->experience));
            else
                lines.push_back(platform::StrPrintf("%s %s", pad.c_str(), name.c_str()));
        }
        if (n->firstChild) {
            bool childListing = listing;
            // found is shared by the whole walk, so a later unit with the same designation does
            // not open a second listing.
            if (n->designation == designation && !found) {
                childListing = true;
                found = true;
            }
            // The indent grows only below a listed level; the silent levels above the commander's
            // unit add none, so its direct subordinates stand at indent 1 however deep it lies.
            ListCommandTree(n->firstChild, childListing ? indent + 1 : indent, designation, childListing, lines, found);
        }
    }
}

// The catalogue is asked first. Index -1 together with a data set name means a linked campaign,
// whose title is read from its own file. If neither can be read the result is empty, which callers
// simply draw as nothing.
std::string CampaignDisplayName(int32_t catalogIndex, const std::string& dataSet) {
    CampaignCatalogEntry entry;
    if (ReadCatalogEntryAt(catalogIndex, entry)) return entry.displayName;
    if (catalogIndex == -1 && !dataSet.empty()) {
        LinkedCampaign campaign;
        if (ReadLinkedCampaignFile(dataSet, campaign)) return campaign.title;
    }
    return "";
}

std::vector<OutcomeText> OutcomeTexts() {
    std::vector<OutcomeText> texts;
    // The closing text of a campaign or commander has been wrapped into g_textLines beforehand and
    // is put out line by line from y = 345.
    if (g_outcomeFlags & (OUTCOME_CAMPAIGN_ENDED | OUTCOME_COMMANDER_LOST))
        for (int k = 0; k < g_textLineCount; ++k) texts.push_back({36, 345 + 20 * k, g_textLines[k]});
    bool promoted = g_outcomeFlags & OUTCOME_PROMOTED;
    if (promoted) texts.push_back({36, 353, "Due to your outstanding performance, you have been granted a promotion"});
    if (g_outcomeFlags & OUTCOME_MEDAL) {
        // The medal text moves down a line if a promotion is announced above it: the lines are
        // then at 353, 373 and 393, otherwise the medal takes 353 and 373.
        int y = promoted ? 373 : 353;
        texts.push_back({36, y, "Due to your unit's outstanding performance, individuals under"});
        texts.push_back({36, y + 20, "your command have been granted the " + g_medalName});
    }
    return texts;
}

// Gives access to the live button, so its state can be read or changed from outside. The index
// must be one of the given screen's buttons, as it is not checked. Any screen not named here gives
// the single button of the outcome screen.
ScreenButton& CampaignScreenButton(int16_t screen, int index) {
    switch (screen) {
        case SCREEN_CAMPAIGN_SELECT: return g_select.set.buttons[index];
        case SCREEN_CAMPAIGN_STATUS: return g_status.set.buttons[index];
        case SCREEN_NEW_CAMPAIGN: return g_new.set.buttons[index];
        case SCREEN_BRIEFING: return g_briefing.set.buttons[index];
        case SCREEN_CAMPAIGN_HISTORY: return g_history.set.buttons[index];
        case SCREEN_REVIEW_COMMAND: return g_review.set.buttons[index];
        default: return g_outcome.button;
    }
}

// Brings the flags up to date before answering, where the screen has a function for it. The status
// screen answers from its last update, and the outcome screen's button has no flag and counts as
// shown.
bool CampaignScreenButtonShown(int16_t screen, int index) {
    switch (screen) {
        case SCREEN_CAMPAIGN_SELECT: UpdateSelectButtons(); return g_select.set.shown[index];
        case SCREEN_CAMPAIGN_STATUS: return g_status.set.shown[index];
        case SCREEN_NEW_CAMPAIGN: UpdateNewButtons(); return g_new.set.shown[index];
        case SCREEN_BRIEFING:
            // The briefing sets its flags as part of its paint, so a paint is run to refresh them;
            // this also redraws the back buffer and limits the marker position.
            DrawBriefingScreen();
            return g_briefing.set.shown[index];
        case SCREEN_CAMPAIGN_HISTORY: UpdateHistoryButtons(); return g_history.set.shown[index];
        case SCREEN_REVIEW_COMMAND: UpdateReviewButtons(); return g_review.set.shown[index];
        default: return true;
    }
}

// These read the screens' present state. The lists are returned by reference and change with their
// screen: the saves are emptied on leaving the selection, while the review lines stay until the
// review is opened again.
const std::vector<std::string>& CampaignSaveList() { return g_select.saves; }
int CampaignSaveSelection() { return g_select.selection; }
int NewCampaignSelection() { return g_new.selection; }
int NewCampaignFirstRow() { return g_new.firstRow; }
int32_t NewCampaignNation() { return g_new.nation; }
int32_t NewCampaignEnemy() { return g_new.enemy; }
int CampaignHistoryScroll() { return g_history.scroll; }
int ReviewScroll() { return g_review.scroll; }
const std::vector<std::string>& ReviewLines() { return g_review.lines; }
const std::string& OutcomePictureName() { return g_outcome.pictureName; }

// The order of the functions in each entry is init, free, draw, texts, mouse-down, mouse-up and
// timer. The readers and dialogs are installed first, so the campaign steps have them before any
// of these screens can be opened.
void RegisterCampaignScreens() {
    InstallLinkedCampaignReaders();
    InstallCampaignDialogs();
    RegisterScreen(SCREEN_CAMPAIGN_SELECT,
                   {InitCampaignSelectScreen,
                    [] {
                        g_select.set.Destroy();
                        // The names are dropped with the screen because InitCampaignSelectScreen
                        // reads the folder again in any case, and saves may have come or gone by
                        // then.
                        g_select.saves.clear();
                    },
                    DrawCampaignSelectScreen, DrawCampaignSelectTexts, PressOn(g_select.set, UpdateSelectButtons),
                    HandleCampaignSelectMouseUp, NoTimerAction});
    RegisterScreen(SCREEN_NEW_CAMPAIGN, {InitNewCampaignScreen, FreeNewCampaignScreen, DrawNewCampaignScreen,
                                         DrawNewCampaignTexts, HandleNewCampaignMouseDown, HandleNewCampaignMouseUp,
                                         NoTimerAction});
    RegisterScreen(SCREEN_CAMPAIGN_STATUS,
                   {InitCampaignStatusScreen, DestroyOn(g_status.set), DrawCampaignStatusScreen,
                    DrawCampaignStatusTexts, PressOn(g_status.set), HandleCampaignStatusMouseUp, NoTimerAction});
    RegisterScreen(SCREEN_BRIEFING, {InitBriefingScreen, FreeBriefingScreen, DrawBriefingScreen, DrawBriefingTexts,
                                     HandleBriefingMouseDown, HandleBriefingMouseUp, NoTimerAction});
    RegisterScreen(SCREEN_CAMPAIGN_HISTORY,
                   {InitHistoryScreen, DestroyOn(g_history.set), DrawHistoryScreen, DrawHistoryTexts,
                    PressOn(g_history.set, UpdateHistoryButtons), HandleHistoryMouseUp, NoTimerAction});
    RegisterScreen(SCREEN_REVIEW_COMMAND,
                   {InitReviewScreen, DestroyOn(g_review.set), DrawReviewScreen, DrawReviewTexts,
                    PressOn(g_review.set, UpdateReviewButtons), HandleReviewMouseUp, NoTimerAction});
    RegisterScreen(SCREEN_BATTLE_OUTCOME, {InitOutcomeScreen, FreeOutcomeScreen, DrawOutcomeScreen, DrawOutcomeTexts,
                                           HandleOutcomeMouseDown, HandleOutcomeMouseUp, NoTimerAction});
    // Held by reference, so the assignments take effect in the front end's own record.
    FrontEndHooks& hooks = FrontEndModuleHooks();
    hooks.loadSheets = LoadLeaderSheets;
    hooks.freeSheets = FreeLeaderSheets;
    hooks.battleReturn = OnBattleReturn;
}

}  // namespace frontend
