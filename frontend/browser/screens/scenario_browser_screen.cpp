/*
 * Runs the scenario browser screen: it lists the files, keeps a selected row with its facts and
 * picture, draws them and answers the mouse. The list, the selection, the first visible row and
 * the text scroll are globals that RefreshScenarioList resets together. Each later move of the
 * selection goes through ReadSelectedRow, which rereads the file and its picture. A mouse press
 * sorts or scrolls the text at once, while paging, row moves, start and leaving the screen wait
 * for the release over the same button. RegisterScenarioBrowserScreen hands these functions to the
 * shell.
 */
#include "frontend/browser/screens/scenario_browser_screen.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>

#include "frontend/shell/back_buffer.h"
#include "frontend/shell/entry_screens.h"
#include "frontend/shell/front_end.h"
#include "frontend/shell/music.h"
#include "frontend/common/text_lines.h"
#include "platform/core/game_files.h"

namespace frontend {

ScenarioList g_scenarioList;
ScenarioInfo g_scenarioInfo;
int g_browserSelection = 0;
int g_browserFirstRow = 0;
int g_browserSortKey = kSortBySizeClass;
Bitmap g_browserPreview;

namespace {

constexpr uint32_t kSelectedColour = 0x00C8C8;
constexpr uint32_t kTextColour = 0x6DAAB7;

// The sort buttons differ only in position, so the other six values are filled in here.
constexpr ButtonSpec kSortButton(int16_t x, int16_t y) { return {x, y, 32, 32, 0, 0, 32, 0}; }

// Entry i becomes g_buttons[i], so the order must match the button indices. The sort buttons stay
// together at the end, because loops run from kFirstSortButton to the button count.
constexpr std::array<ButtonSpec, kScenarioBrowserButtonCount> kSpecs = {{
    {16, 440, 97, 27, 193, 145, 290, 145},   // main menu
    {121, 440, 97, 27, 0, 81, 97, 81},       // start
    {226, 440, 97, 27, 194, 0, 291, 0},      // exit
    {303, 104, 21, 21, 117, 148, 145, 148},  // row up
    {303, 236, 21, 21, 60, 148, 89, 148},    // row down
    {300, 131, 25, 27, 142, 173, 198, 173},  // page up
    {303, 200, 25, 27, 117, 173, 173, 173},  // page down
    {303, 269, 21, 21, 117, 148, 145, 148},  // text up
    {303, 387, 21, 21, 60, 148, 89, 148},    // text down
    kSortButton(383, 43),                    // size class
    kSortButton(604, 248),                   // length
    kSortButton(604, 290),                   // date
    kSortButton(604, 330),                   // side
    kSortButton(604, 371),                   // file name
    kSortButton(604, 411),                   // author
}};
constexpr int kFirstSortButton = kBrowserSortSizeClass;
// Follows the order of the sort buttons, not the values of ScenarioSortKey: the third sort button
// is date, whose key is 0.
constexpr int kSortKeys[] = {kSortBySizeClass, kSortByLength, kSortByDate, kSortBySide, kSortByFileName, kSortByAuthor};

std::array<ScreenButton, kScenarioBrowserButtonCount> g_buttons;

bool Hit(int index, int16_t x, int16_t y) { return HitTestButton(g_buttons[index], x, y); }
bool IsDown(int index) { return g_buttons[index].state == 1; }

// Releases a pressed button; true when the mouse is still over it.
bool ReleaseOver(int index, int16_t x, int16_t y) {
    // The button comes up wherever the mouse is, so dragging off a pressed button cancels it.
    SetButtonState(g_buttons[index], 0);
    return Hit(index, x, y);
}

// Gives -1 for an empty list, so the range checks against it turn down even selection 0.
int LastRow() { return g_scenarioList.Count() - 1; }

// The selection's facts and picture, after a move of the selection.
void ReadSelectedRow() {
    if (g_browserSelection < 0 || g_browserSelection > LastRow()) return;
    // Wrapping is on by default here, so this also replaces the shared description lines and sets
    // their scroll to 0.
    ReadScenarioHeader(g_scenarioList.fileNames[g_browserSelection], g_scenarioInfo, CurrentScenarioListChoice());
    LoadScenarioPreview();
}

const char* SideWord(int32_t side) { return side == 0 ? "Allies" : side == 1 ? "Axis" : ""; }

}  // namespace

ScreenButton& ScenarioBrowserButtonAt(int index) { return g_buttons[index]; }

// The index must be that of a sort button; a lower one would read in front of the table.
int SortKeyOfButton(int index) { return kSortKeys[index - kFirstSortButton]; }

ScenarioListChoice CurrentScenarioListChoice() { return {g_listScenarios != 0, g_scenarioKind}; }

void ListScenarioFiles() {
    const ScenarioListChoice choice = CurrentScenarioListChoice();
    // A null pattern means that the choice has no files to list; the list is then emptied, so no
    // rows of an earlier choice remain.
    if (const char* pattern = ScenarioFilePattern(choice))
        BuildScenarioList(pattern, g_scenarioList, choice, g_browserSortKey);
    else
        FreeScenarioList(g_scenarioList);
}

void RefreshScenarioList() {
    ListScenarioFiles();
    // The old selection may lie beyond the end of the new list, so it is reset before
    // ReadSelectedRow uses it as an index.
    g_browserSelection = 0;
    g_browserFirstRow = 0;
    g_textScroll = 0;
    g_textVisibleLines = kBrowserTextLines;
    if (!g_scenarioList.Empty()) {
        ReadSelectedRow();
    } else {
        // No facts and no description of a file that is not listed.
        g_scenarioInfo = ScenarioInfo{};
        g_textLineCount = 0;
    }
}

void SetSortKey(int key) {
    // The folder is listed and read again rather than just reordered, so the selection returns to
    // the first row, and files added or removed since then are taken into account.
    g_browserSortKey = key;
    RefreshScenarioList();
}

std::string ScenarioPreviewFileName(const std::string& fileName) {
    // The dot is kept and the last three characters are replaced: "Kursk.SCN" looks for
    // "Kursk.bmp". For a shorter name the unsigned subtraction would wrap round.
    if (fileName.size() >= 3) {
        const std::string picture = fileName.substr(0, fileName.size() - 3) + "bmp";
        if (platform::GameFileExists(picture)) return picture;
    }
    // Stands in for every file that has no picture of its own.
    return "Zendrel.bmp";
}

void LoadScenarioPreview() {
    if (g_browserSelection < 0 || g_browserSelection > LastRow()) return;
    FreeBitmapPixels(g_browserPreview);
    LoadBitmapFile(g_browserPreview, ScenarioPreviewFileName(g_scenarioList.fileNames[g_browserSelection]));
}

void StartSelectedScenario() {
    // With no row selected the name is empty, and the engine starts with the options alone.
    const bool any = g_browserSelection >= 0 && g_browserSelection <= LastRow();
    const std::string line = ScenarioCommandLine(CurrentScenarioListChoice(),
                                                 any ? g_scenarioList.fileNames[g_browserSelection] : "");
    // What is waiting (the release's repaint) is dealt with before the
    // engine takes over.
    QCoreApplication::processEvents();
    StartEngineProgram(line);
}

void InitScenarioBrowserScreen() {
    // The key is set before the list is built, and the size class button is pressed at the end to
    // match it.
    g_browserSortKey = kSortBySizeClass;
    LoadBitmapFile(g_backdrop, "Scenario.bmp");
    // The sort buttons are cut from a sheet of their own. All buttons must exist before one can be
    // set as pressed below.
    for (int i = 0; i < kScenarioBrowserButtonCount; ++i)
        g_buttons[i] = CreateButtonFromSheet(kSpecs[i], i >= kFirstSortButton ? g_controls4Sheet : g_controlsSheet);
    RefreshScenarioList();
    SetButtonState(g_buttons[kBrowserSortSizeClass], 1);
}

void FreeScenarioBrowserScreen() {
    for (ScreenButton& b : g_buttons) DestroyScreenButton(b);
    FreeBitmapPixels(g_browserPreview);
    FreeScenarioList(g_scenarioList);
}

void DrawScenarioBrowserScreen() {
    // The backdrop goes first, since it would cover whatever was drawn before it.
    BlitToBackBuffer(0, 0, &g_backdrop, 0, 0, kPictureWidth, kPictureHeight);
    BlitToBackBuffer(338, 106, &g_browserPreview, 0, 0, 255, 125);
    // An arrow is drawn only while it has somewhere to go. One that is not drawn can still be hit,
    // so the mouse handlers test the same limits again.
    if (g_browserSelection > 0) DrawButton(g_buttons[kBrowserRowUp]);
    if (g_browserSelection < LastRow()) DrawButton(g_buttons[kBrowserRowDown]);
    if (g_textScroll > 0) DrawButton(g_buttons[kBrowserTextUp]);
    // If 8 lines were visible out of 12, the arrow would disappear at scroll 4, when the last line
    // is in view.
    if (g_textVisibleLines + g_textScroll < g_textLineCount) DrawButton(g_buttons[kBrowserTextDown]);
    for (int i : {kBrowserMainMenu, kBrowserStart, kBrowserExit, kBrowserPageUp, kBrowserPageDown})
        DrawButton(g_buttons[i]);
    for (int i = kFirstSortButton; i < kScenarioBrowserButtonCount; ++i) DrawButton(g_buttons[i]);
}

std::vector<BrowserText> ScenarioBrowserTexts() {
    std::vector<BrowserText> texts;
    const int count = g_scenarioList.Count();
    // The selection is used as an index further down, and the facts shown belong to that row, so
    // without a valid row there is no text at all.
    if (count == 0 || g_browserSelection < 0 || g_browserSelection >= count) return texts;
    for (int i = 0; i < kBrowserRows && g_browserFirstRow + i < count; ++i) {
        const int row = g_browserFirstRow + i;
        // Rows are 16 apart: the fourth visible row is at 106 + 48 = 154.
        texts.push_back({30, 106 + 16 * i, g_scenarioList.titles[row],
                         row == g_browserSelection ? kSelectedColour : kTextColour});
    }
    for (int j = 0; j < kBrowserTextLines && g_textScroll + j < g_textLineCount; ++j)
        texts.push_back({30, 273 + 16 * j, g_textLines[g_textScroll + j], kTextColour});
    const ScenarioInfo& info = g_scenarioInfo;
    texts.push_back({457, 381, g_scenarioList.fileNames[g_browserSelection], kTextColour});
    // Whole division drops the remainder, so a length of 100 is shown as 16.
    texts.push_back({457, 260, std::to_string(info.length / 6), kTextColour});
    texts.push_back({457, 423, info.author, kTextColour});
    texts.push_back({457, 301, info.date, kTextColour});
    // Size class and side are shown for scenario files only. Author and date need no such test, as
    // they are empty for saved battles.
    if (g_listScenarios) {
        texts.push_back({338, 50, std::to_string(info.sizeClass), kTextColour});
        texts.push_back({457, 342, SideWord(info.side), kTextColour});
    }
    return texts;
}

void DrawScenarioBrowserTexts(ScreenTextDC& dc) {
    for (const BrowserText& t : ScenarioBrowserTexts()) DrawScreenText(dc, t.x, t.y, t.text, t.colour);
}

void HandleScenarioBrowserMouseDown(int16_t x, int16_t y) {
    // These buttons are only marked as pressed here; HandleScenarioBrowserMouseUp finds the marked
    // one and acts on it.
    for (int i : {kBrowserMainMenu, kBrowserStart, kBrowserExit, kBrowserPageUp, kBrowserPageDown, kBrowserRowUp,
                  kBrowserRowDown}) {
        if (Hit(i, x, y)) {
            SetButtonState(g_buttons[i], 1);
            break;
        }
    }
    // The text arrows act on the press, one line each time, and never enter the pressed state, so
    // the release has nothing to do for them.
    if (Hit(kBrowserTextUp, x, y) && g_textScroll > 0) --g_textScroll;
    if (Hit(kBrowserTextDown, x, y) && g_textVisibleLines + g_textScroll < g_textLineCount) ++g_textScroll;
    for (int i = kFirstSortButton; i < kScenarioBrowserButtonCount; ++i) {
        if (!Hit(i, x, y)) continue;
        // The sort buttons work as a group: the chosen one stays down to show the current key and
        // the others come up.
        for (int other = kFirstSortButton; other < kScenarioBrowserButtonCount; ++other)
            SetButtonState(g_buttons[other], other == i ? 1 : 0);
        SetSortKey(SortKeyOfButton(i));
        PlaySoundAsync("FlipButton.wav");
    }
}

void HandleScenarioBrowserMouseUp(int16_t x, int16_t y) {
    const int count = g_scenarioList.Count();
    bool moved = false;
    if (IsDown(kBrowserMainMenu)) {
        if (ReleaseOver(kBrowserMainMenu, x, y)) g_requestedScreen = SCREEN_MAIN_MENU;
    } else if (IsDown(kBrowserPageUp)) {
        if (ReleaseOver(kBrowserPageUp, x, y) && count > 0) {
            // Stops at the top, so paging up from a first row smaller than a page lands on row 0.
            g_browserFirstRow = std::max(g_browserFirstRow - kBrowserRows, 0);
            g_browserSelection = g_browserFirstRow;
            moved = true;
        }
    } else if (IsDown(kBrowserPageDown)) {
        // Pages down only if a row exists beyond the visible ones. The last page may be partly
        // filled.
        if (ReleaseOver(kBrowserPageDown, x, y) && count > 0 && g_browserFirstRow + kBrowserRows < count) {
            g_browserFirstRow += kBrowserRows;
            g_browserSelection = g_browserFirstRow;
            moved = true;
        }
    } else if (IsDown(kBrowserRowUp)) {
        if (ReleaseOver(kBrowserRowUp, x, y) && g_browserSelection >= 1 && count > 0) {
            --g_browserSelection;
            // The window follows by one row when the selection leaves it at the top; moving down
            // does the same at the bottom.
            if (g_browserSelection < g_browserFirstRow) --g_browserFirstRow;
            moved = true;
        }
    } else if (IsDown(kBrowserRowDown)) {
        // For an empty list count - 1 is -1, so this test also covers the case without rows.
        if (ReleaseOver(kBrowserRowDown, x, y) && g_browserSelection < count - 1) {
            ++g_browserSelection;
            if (g_browserSelection > g_browserFirstRow + kBrowserRows - 1) ++g_browserFirstRow;
            moved = true;
        }
    }
    // Reading the file and its picture waits until the new selection is final, and is left out
    // when nothing moved.
    if (moved) ReadSelectedRow();
    // The button is already up when StartSelectedScenario handles the pending events, so the
    // repaint shows it released.
    if (IsDown(kBrowserStart) && ReleaseOver(kBrowserStart, x, y)) StartSelectedScenario();
    if (IsDown(kBrowserExit) && ReleaseOver(kBrowserExit, x, y)) g_requestedScreen = SCREEN_QUIT;
}

void RegisterScenarioBrowserScreen() {
    // The functions are matched by position, and several have the same signature, so a swapped
    // pair would still compile.
    RegisterScreen(SCREEN_SCENARIO_BROWSER,
                   {InitScenarioBrowserScreen, FreeScenarioBrowserScreen, DrawScenarioBrowserScreen,
                    DrawScenarioBrowserTexts, HandleScenarioBrowserMouseDown, HandleScenarioBrowserMouseUp,
                    NoTimerAction});
}

}  // namespace frontend
