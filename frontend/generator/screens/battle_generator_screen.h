#pragma once
// Screen 3, the battle generator: the player picks year, month, region,
// weather, force size, both nations, the mission type and a prepared random
// map, each stepped by its arrow; a closed lock keeps a value when Random or
// Default is pressed. Generate writes "Random%d.SCN" with its map and
// organization, starts the engine on it and ends the front end.
#include <cstdint>
#include <string>

#include "frontend/shell/screen_image.h"
#include "frontend/shell/widgets.h"

namespace frontend {

// The screen's values; they stay while the program runs. Init sets all but
// the two nations, which keep what the player chose.
struct BattleGeneratorSettings {
    int16_t year = 1941;      // 1939-1945
    int16_t month = 6;        // 1-12
    int16_t region = 1;       // 1 North, 2 Central, 3 South
    int16_t weather = 1;      // 1-9 (Random may give 0-10)
    int16_t forceSize = 1;    // command level 1-5 (Random may give 0)
    int16_t missionType = 1;  // 1-11
    int32_t mapNumber = 1;    // line of "Map Description.dat"
    int32_t visibility = 0;   // of the last weather that Random rolled
    int32_t nation = 1;       // the player's nation, of side 1 (German)
    int32_t enemy = 0;        // of side 0 (Russian)
};
// Written by the screen's buttons and Init; read by its Draw and Generate.
extern BattleGeneratorSettings g_battleSettings;

enum BattleGeneratorButton {
    kGenRandom, kGenDefault, kGenBack, kGenGenerate, kGenQuit,
    kGenYearArrow, kGenMonthArrow, kGenRegionArrow, kGenWeatherArrow, kGenForceSizeArrow,
    kGenMissionArrow, kGenMapArrow, kGenNationArrow, kGenEnemyArrow,
    kGenYearLock, kGenMonthLock, kGenRegionLock, kGenWeatherLock, kGenForceSizeLock,
    kGenMissionLock, kGenMapLock,
    kBattleGeneratorButtonCount
};
// The screen's buttons while it is set up (a lock is closed in state 1).
ScreenButton& BattleGeneratorButtonAt(int index);

void InitBattleGeneratorScreen();
void FreeBattleGeneratorScreen();
void DrawBattleGeneratorScreen();
void DrawBattleGeneratorTexts(ScreenTextDC& dc);
void HandleBattleGeneratorMouseDown(int16_t x, int16_t y);
void HandleBattleGeneratorMouseUp(int16_t x, int16_t y);

struct GeneratorMessage;
// A message of the generation logic as a message box of the front end.
void ShowGeneratorMessageBox(const GeneratorMessage& message);

void RandomizeBattleSettings();
void DefaultBattleSettings();
void GenerateQuickBattle();

// The map number goes back to 1 while "Map Description.dat" has fewer lines.
void NextMapNumber();
// The next nation id (mod 23) of the side; an id above 1 only when its
// "icons2d%02d.bmp" exists.
int NextNationOfSide(int nation, int side);
// Both nations can fight in the chosen month and year.
bool IsBattleDateValid();
// The first "Random%d" (from 0) without a ".SCN" file; "Random999" at the end.
std::string NextRandomBattleName();

const char* MonthText(int month);      // "January" .. "December", any other "??"
const char* RegionName(int region);    // 2 "Central", 3 "South", any other "North"
const char* WeatherName(int weather);  // 1 "Clear" .. 8 "Fog", any other "Thick Fog"
const char* ForceSizeName(int size);   // 1 "Battalion" .. 4 "Division", any other "Corps"
void DrawRegionName(ScreenTextDC& dc, int region);

inline constexpr const char* kDateOutOfRangeText = "Selected date is out of range. Please reselect.";

}  // namespace frontend
