/*
 * Runs one front-end screen on which a battle is set up by mouse and then generated. Init fills
 * the button array and the starting values, so it must come before drawing or mouse handling, and
 * Free destroys the buttons again. A press changes a button's state, and a release over the same
 * button runs its action, which steps a shared setting, asks for another screen or starts
 * generation. Drawing reads the same settings afresh each time. Generation turns them into a date,
 * conditions and a force record, writes the scenario and hands its name to the engine.
 */
#include "frontend/generator/screens/battle_generator_screen.h"

#include <array>

#include "frontend/common/campaign_tables.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/map_settings.h"
#include "frontend/common/random_numbers.h"
#include "frontend/generator/battle_generator.h"
#include "frontend/generator/battle_writers.h"
#include "frontend/generator/force_selection.h"
#include "frontend/shell/back_buffer.h"
#include "frontend/shell/front_end.h"
#include "frontend/shell/wait_dialogs.h"
#include "platform/core/game_files.h"
#include "platform/core/program_start.h"
#include "platform/core/text_writer.h"
#include "platform/ui/message_box.h"

namespace frontend {

BattleGeneratorSettings g_battleSettings;

namespace {

// Generation compares this count before and after its work; if it is unchanged after a failure,
// nothing has told the player why and a general message is shown.
int g_messagesShown = 0;  // generator messages so far, to tell one failure once

constexpr uint32_t kValueColour = 0x00C8C8;
constexpr uint32_t kUnavailableColour = 0x6DAAB7;

constexpr ButtonSpec kArrow(int16_t x, int16_t y) { return {x, y, 21, 21, 60, 148, 89, 148}; }
constexpr ButtonSpec kLock(int16_t x, int16_t y) { return {x, y, 14, 20, 14, 176, 0, 176}; }

// Entries are found by BattleGeneratorButton value, so their order must match the enum:
// kGenMissionArrow is 10 and takes the eleventh entry, at (602, 240). A button added to the enum
// without an entry here would still compile, but would shift or zero the later ones.
constexpr std::array<ButtonSpec, kBattleGeneratorButtonCount> kSpecs = {{
    {46, 424, 97, 27, 0, 0, 97, 0},      // Random
    {160, 424, 97, 27, 0, 27, 97, 27},   // Default
    {274, 424, 97, 27, 0, 54, 97, 54},   // Back
    {387, 424, 97, 27, 0, 81, 97, 81},   // Generate
    {499, 424, 97, 27, 194, 0, 291, 0},  // Quit
    kArrow(279, 139), kArrow(279, 189), kArrow(279, 239), kArrow(279, 289), kArrow(279, 339),
    kArrow(602, 240),  // mission type
    kArrow(602, 336),  // map
    kArrow(448, 139),  // nation
    kArrow(598, 139),  // enemy
    kLock(304, 139), kLock(304, 189), kLock(304, 239), kLock(304, 289), kLock(304, 339),
    kLock(559, 200),  // mission type
    kLock(512, 297),  // map
}};

// State 1 has two meanings: a push button is held down, a lock is closed. Code that loops over
// states has to keep the two kinds apart.
std::array<ScreenButton, kBattleGeneratorButtonCount> g_buttons;

bool Hit(int index, int16_t x, int16_t y) { return HitTestButton(g_buttons[index], x, y); }
bool IsDown(int index) { return g_buttons[index].state == 1; }
bool Unlocked(int lock) { return g_buttons[lock].state != 1; }

// The engine keys its tables by command levels 1-5; a size outside them is
// shown as "Corps" and generated as one.
int CommandLevelOfForceSize(int size) { return size >= 1 && size <= 5 ? size : 5; }

// The visibility in hexes a chosen weather stands for; 0 for weather 0,
// which keeps the rolled one.
int VisibilityOfWeather(int weather) {
    // Weather numbers count from 1, so entry 0 is padding. Weather 5 gives 8 hexes. Entry 10 can
    // be reached by a rolled weather, not by the arrow, which wraps after 9.
    static constexpr int kHexes[] = {0, 20, 18, 15, 10, 8, 5, 6, 4, 3, 1};
    return weather >= 1 && weather <= 10 ? kHexes[weather] : 0;
}

void Act(int index) {
    BattleGeneratorSettings& s = g_battleSettings;
    switch (index) {
        case kGenRandom: RandomizeBattleSettings(); break;
        case kGenDefault: DefaultBattleSettings(); break;
        case kGenBack: g_requestedScreen = SCREEN_MAIN_MENU; break;
        case kGenGenerate: GenerateQuickBattle(); break;
        case kGenQuit: g_requestedScreen = SCREEN_QUIT; break;
        case kGenMapArrow:
            // Stepping past the last described map is allowed here because NextMapNumber then
            // brings the number back to 1.
            ++s.mapNumber;
            NextMapNumber();
            break;
        case kGenYearArrow: s.year = s.year >= 1945 ? 1939 : s.year + 1; break;
        case kGenMonthArrow: s.month = s.month >= 12 ? 1 : s.month + 1; break;
        case kGenRegionArrow:
            s.region = s.region >= 3 ? 1 : s.region + 1;
            NextMapNumber();
            break;
        case kGenWeatherArrow: s.weather = s.weather + 1 > 9 ? 1 : s.weather + 1; break;
        case kGenMissionArrow: s.missionType = s.missionType >= 11 ? 1 : s.missionType + 1; break;
        // Sizes 0 and 5 both read "Corps", and both step to 1, so the arrow behaves the same
        // whichever one is stored.
        case kGenForceSizeArrow: s.forceSize = s.forceSize >= 1 && s.forceSize < 5 ? s.forceSize + 1 : 1; break;
        case kGenNationArrow: s.nation = NextNationOfSide(s.nation, 1); break;
        case kGenEnemyArrow: s.enemy = NextNationOfSide(s.enemy, 0); break;
    }
}

}  // namespace

ScreenButton& BattleGeneratorButtonAt(int index) { return g_buttons[index]; }

const char* MonthText(int month) {
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "??";
}

const char* RegionName(int region) { return region == 2 ? "Central" : region == 3 ? "South" : "North"; }

// The rolled values 0, 9 and 10 share the name "Thick Fog" but not the effect: 9 sets 3 hexes, 10
// sets 1, and 0 leaves the rolled visibility in place.
const char* WeatherName(int weather) {
    static const char* const kNames[] = {"Clear", "Overcast", "Hazy", "Showers", "Squalls", "Downpour",
                                         "Light Fog", "Fog"};
    return weather >= 1 && weather <= 8 ? kNames[weather - 1] : "Thick Fog";
}

const char* ForceSizeName(int size) {
    static const char* const kNames[] = {"Battalion", "Regiment", "Brigade", "Division"};
    return size >= 1 && size <= 4 ? kNames[size - 1] : "Corps";
}

void DrawRegionName(ScreenTextDC& dc, int region) { DrawScreenText(dc, 139, 239, RegionName(region), kValueColour); }

void NextMapNumber() {
    for (int i = 0; i < 200; ++i) {
        if (MapDescriptionExists(g_battleSettings.mapNumber) != 0) return;
        g_battleSettings.mapNumber = 1;
    }
}

// The search starts after the given nation and wraps, so its last step tests that nation itself.
// If no nation of the side qualifies, the given one is returned unchanged.
int NextNationOfSide(int nation, int side) {
    int n = nation;
    for (int i = 0; i < kFrontEndNationCount; ++i) {
        n = (n + 1) % kFrontEndNationCount;
        if (NationSide(n) != side) continue;
        if (n <= 1 || platform::GameFileExists(platform::StrPrintf("icons2d%02d.bmp", n))) return n;
    }
    return nation;
}

bool IsBattleDateValid() {
    const BattleGeneratorSettings& s = g_battleSettings;
    return IsNationAvailable(s.month, s.year, s.nation) && IsNationAvailable(s.month, s.year, s.enemy);
}

// The first gap is used: with Random0 and Random2 present the result is "Random1". The name
// carries no extension, and nothing is created here, so it stays free only until some file takes
// it.
std::string NextRandomBattleName() {
    int n = 0;
    while (n < 999 && platform::GameFileExists(platform::StrPrintf("Random%d.SCN", n))) ++n;
    return platform::StrPrintf("Random%d", n);
}

void InitBattleGeneratorScreen() {
    LoadBitmapFile(g_backdrop, "Btl_GEn.bmp");
    for (int i = 0; i < kBattleGeneratorButtonCount; ++i)
        g_buttons[i] = CreateButtonFromSheet(kSpecs[i], g_controlsSheet);
    BattleGeneratorSettings& s = g_battleSettings;
    s.year = 1941;
    s.month = 6;
    s.region = 1;
    s.weather = 1;
    s.forceSize = 1;
    s.missionType = 1;
    s.mapNumber = 1;
    NextMapNumber();
    // The settings count regions from 1 and this call from 0, so region 1 is passed as 0.
    ReadWeatherTables("", s.region - 1);
}

void FreeBattleGeneratorScreen() {
    for (ScreenButton& b : g_buttons) DestroyScreenButton(b);
}

void DrawBattleGeneratorScreen() {
    BlitToBackBuffer(0, 0, &g_backdrop, 0, 0, kPictureWidth, kPictureHeight);
    for (const ScreenButton& b : g_buttons) DrawButton(b);
}

void DrawBattleGeneratorTexts(ScreenTextDC& dc) {
    const BattleGeneratorSettings& s = g_battleSettings;
    // One unavailable nation is enough to recolour both year and month; the same test makes
    // Generate refuse the date.
    const uint32_t dateColour = IsBattleDateValid() ? kValueColour : kUnavailableColour;
    DrawScreenText(dc, 139, 139, platform::StrPrintf("%d", s.year), dateColour);
    DrawScreenText(dc, 139, 189, MonthText(s.month), dateColour);
    DrawRegionName(dc, s.region);
    DrawScreenText(dc, 139, 289, WeatherName(s.weather), kValueColour);
    DrawScreenText(dc, 139, 339, ForceSizeName(s.forceSize), kValueColour);
    DrawScreenText(dc, 331, 139, NationName(s.nation), kValueColour);
    DrawScreenText(dc, 478, 139, NationName(s.enemy), kValueColour);
    DrawScreenText(dc, 331, 236, MissionTypeName(s.missionType), kValueColour);
    // Reading the line also loads its random-map settings.
    DrawScreenText(dc, 331, 336, ReadMapDescription(s.mapNumber), kValueColour);
}

void HandleBattleGeneratorMouseDown(int16_t x, int16_t y) {
    static constexpr int kFirst[] = {kGenRandom, kGenDefault, kGenMapArrow, kGenYearArrow, kGenMonthArrow,
                                     kGenRegionArrow, kGenWeatherArrow, kGenForceSizeArrow};
    static constexpr int kLocks[] = {kGenYearLock, kGenMonthLock, kGenRegionLock, kGenWeatherLock,
                                     kGenForceSizeLock, kGenMissionLock, kGenMapLock};
    static constexpr int kThen[] = {kGenBack, kGenGenerate, kGenQuit, kGenMissionArrow};
    static constexpr int kLast[] = {kGenNationArrow, kGenEnemyArrow};
    for (int i : kFirst)
        if (Hit(i, x, y)) return SetButtonState(g_buttons[i], 1);
    // Locks flip on the press itself and need no release, unlike the push buttons, which only go
    // down here.
    for (int i : kLocks)
        if (Hit(i, x, y)) return SetButtonState(g_buttons[i], g_buttons[i].state == 1 ? 0 : 1);
    for (int i : kThen)
        if (Hit(i, x, y)) return SetButtonState(g_buttons[i], 1);
    for (int i : kLast)
        if (Hit(i, x, y)) return SetButtonState(g_buttons[i], 1);
}

// The first held button comes up, and its action runs only if the pointer is still over it, so
// dragging off cancels the click. Locks are left out of kOrder on purpose: their state 1 means
// closed, so a listed lock would spring open on release and end the search early.
void HandleBattleGeneratorMouseUp(int16_t x, int16_t y) {
    static constexpr int kOrder[] = {kGenRandom,      kGenDefault,      kGenBack,          kGenGenerate,
                                     kGenQuit,        kGenMapArrow,     kGenYearArrow,     kGenMonthArrow,
                                     kGenRegionArrow, kGenWeatherArrow, kGenMissionArrow,  kGenForceSizeArrow,
                                     kGenNationArrow, kGenEnemyArrow};
    for (int i : kOrder) {
        if (!IsDown(i)) continue;
        SetButtonState(g_buttons[i], 0);
        if (Hit(i, x, y)) Act(i);
        return;
    }
}

void RandomizeBattleSettings() {
    BattleGeneratorSettings& s = g_battleSettings;
    // The uses in this function treat Random(n) as running from 1 to n, which makes the years 1941
    // to 1945.
    if (Unlocked(kGenYearLock)) s.year = static_cast<int16_t>(1940 + Random(5));
    if (Unlocked(kGenMonthLock)) s.month = Random(12);
    if (Unlocked(kGenRegionLock)) s.region = Random(3);
    if (Unlocked(kGenWeatherLock)) {
        // The weather is picked for the month, so the month has to be rolled first.
        const WeatherPick pick = PickWeather(s.month);
        s.weather = static_cast<int16_t>(pick.index);
        s.visibility = pick.visibility;
    }
    if (Unlocked(kGenMapLock)) s.mapNumber = Random(52);
    if (Unlocked(kGenForceSizeLock)) {
        const int size = Random(6);
        // A roll of 6 is stored as 0, which CommandLevelOfForceSize turns into level 5, the same
        // as a roll of 5.
        s.forceSize = static_cast<int16_t>(size == 6 ? 0 : size);
    }
    if (Unlocked(kGenMissionLock)) s.missionType = Random(11);
}

// Mission type, map number and both nations keep their values. Region becomes 2, whereas Init
// starts it at 1.
void DefaultBattleSettings() {
    BattleGeneratorSettings& s = g_battleSettings;
    if (Unlocked(kGenYearLock)) s.year = 1941;
    if (Unlocked(kGenMonthLock)) s.month = 6;
    if (Unlocked(kGenRegionLock)) s.region = 2;
    if (Unlocked(kGenWeatherLock)) s.weather = 1;
    // The size a fresh screen starts with.
    if (Unlocked(kGenForceSizeLock)) s.forceSize = 1;
}

void ShowGeneratorMessageBox(const GeneratorMessage& message) {
    ++g_messagesShown;
    platform::ui::ShowMessageBox(message.text, message.caption, platform::ui::MessageButtons::kOk,
                                 message.icon == GeneratorMessageIcon::kError ? platform::ui::MessageIcon::kError
                                                                              : platform::ui::MessageIcon::kNone,
                                 g_mainWindow);
}

void GenerateQuickBattle() {
    BattleGeneratorSettings& s = g_battleSettings;
    // The check comes before any table is read or condition changed, so a refused date leaves
    // everything as it was.
    if (!IsBattleDateValid()) {
        platform::ui::ShowMessageBox(kDateOutOfRangeText, "", platform::ui::MessageButtons::kOk,
                                     platform::ui::MessageIcon::kNone, g_mainWindow);
        return;
    }
    ReadWeatherTables("", s.region - 1);
    // Packs the date as year since 1900, month and a day of 00: June 1941 gives 19410000 + 600 -
    // 19000000 = 410600.
    const int32_t date = s.year * 10000 + s.month * 100 - 19000000;
    g_battleConditions.visibility = PickWeather(s.month).visibility;
    PickGroundConditions(s.month);
    // This must follow the roll above, which it replaces: weather 3 sets 15 hexes. Weather 0
    // yields 0 here and lets the rolled visibility stand.
    if (const int hexes = VisibilityOfWeather(s.weather)) g_battleConditions.visibility = hexes;
    // With draws from 1 to 10, 1 to 5 give 1 and 6 to 10 give 0, an even chance.
    const int attacker = Random(10) < 6 ? 1 : 0;

    // Taken before any generation step, so that messages from all of them are counted.
    const int messagesBefore = g_messagesShown;
    ShowWaitDialog(WAIT_DIALOG_GENERATING);
    // The random map of the line the screen shows.
    ReadMapDescription(s.mapNumber);
    BattleGenerator record;
    InitBattleGenerator(record, s.nation, s.enemy, nullptr, nullptr, date, attacker,
                        CommandLevelOfForceSize(s.forceSize), s.missionType, "");
    const std::string base = NextRandomBattleName();
    // ChooseForces works on the record that InitBattleGenerator prepared, and the writer runs only
    // if it succeeds. Either failure ends in the same branch.
    if (!ChooseForces(record) || !WriteBattleScenario(record, base, ".SCN")) {
        // No engine on a battle that is not there: the player stays here,
        // told once (the generation may have said why already).
        CloseWaitDialog();
        CloseGeneratorLog();
        if (g_messagesShown == messagesBefore)
            platform::ui::ShowMessageBox("The battle \"" + base + ".SCN\" could not be written.", "File Write Error",
                                         platform::ui::MessageButtons::kOk, platform::ui::MessageIcon::kError,
                                         g_mainWindow);
        return;
    }
    CloseWaitDialog();
    StartEngineProgram("vn.exe " + platform::FileNameArgument(base + ".SCN"));
    CloseGeneratorLog();
}

}  // namespace frontend
