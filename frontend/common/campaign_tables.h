#pragma once
// The plain-text tables that drive generated battles and dynamic campaigns:
// the campaign parameter file "campaign.pdt", the weather tables, the
// per-theatre campaign tables and the fixed nation and theatre tables of the
// front end. Readers open their file in the current folder, read it in lines
// of 255 characters (511 for the briefing texts) and never fail loudly: a
// missing file gives the reader's default. Dates are yymmdd numbers.
//
// Per-theatre files: with a data-set prefix the file "prefix-name" holds one
// theatre and is read from its top; without one, the plain file holds one
// section per theatre, in theatre order.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/common/game_text_file.h"

namespace frontend {

inline constexpr int kFrontEndNationCount = 23;
inline constexpr int kRoleCount = 10;
inline constexpr int kMissionTypeCount = 11;

// The front end's own nation names ("Russian" .. "Red Chinese"; "" for any
// other id), sides (0 Allied, 1 Axis) and theatres.
const char* NationName(int id);
int NationSide(int id);
const char* TheatreName(int id);

struct NationPeriodRow {
    int fromMonth = 0, fromYear = 0, toMonth = 0, toYear = 0;  // four-digit years
};
// The months in which a nation can fight; an id outside 0-22 has no months.
NationPeriodRow NationPeriod(int id);
bool IsDateInPeriod(int month, int year, int fromMonth, int fromYear, int toMonth, int toYear);
bool IsNationAvailable(int month, int year, int nation);

// Every month has 28 days here: 411228 -> 420101, 410528 -> 410601.
int32_t NextCampaignDay(int32_t date);
// 1 when Random(100) is greater than the percent.
int RollPercentAbove(int percent);

// Whole numbers of a line in the classic locale; returns how many were read.
int ParseLineNumbers(const std::string& line, int32_t* values, int max);

// "campaign.pdt": the rows of section n, the lines after the n-th line that
// begins with "-1" (counted from the top) up to the next one. False when the
// file or the section is missing.
bool ReadPdtSection(int section, std::vector<std::string>& rows);

// ---- Weather and ground conditions ----
inline constexpr int kWeatherRows = 11;
inline constexpr int kGroundRows = 22;
inline constexpr int kRegionCount = 3;  // North, Central, South

struct WeatherTables {
    int32_t thresholds[kWeatherRows][12] = {};  // cumulative percentages by month
    int32_t visibility[kWeatherRows] = {};      // hexes
};
struct GroundTables {
    int32_t thresholds[kGroundRows][12] = {};
    char codes[kGroundRows][4] = {};  // ground, trees, fields, water
};

// The four condition letters of the battle (trees, ground, water, fields)
// and its visibility in hexes.
struct BattleConditions {
    char trees = 0, ground = 0, water = 0, fields = 0;
    int32_t visibility = 0;
};
void ClearBattleConditions();

// Fills both tables from "weather.dat" (or "prefix-weather.dat", one region,
// read without skipping). 1 when both parts were read; 0 when the file is
// missing or ends early (the tables keep what was read) and when the region
// index is not 0-2 without a prefix (then nothing is read and error says so).
// (The tables and the conditions are in generation_inputs.h.)
int ReadWeatherTables(const std::string& prefix, int region, std::string* error = nullptr);

struct WeatherPick {
    int index = 0;       // row 0-10
    int visibility = 0;  // hexes
};
WeatherPick PickWeather(int month);   // month 1-12
void PickGroundConditions(int month);  // sets the four letters of g_battleConditions

// ---- Per-theatre campaign tables ----
// Opens a per-theatre table positioned at the theatre's section.
bool OpenTheatreTable(GameTextFile& file, const std::string& prefix, const std::string& name, int theatre);

struct AttackerRoll {
    int status = -1;  // -1 no file, 0 no row for the date, 1 rolled
    int attacker = 1;
};
AttackerRoll RollAttacker(const std::string& prefix, int theatre, int32_t date);

struct EncounterPick {
    int status = -1;  // -1 no file, 0 no row for the date, 1 picked
    int missionType = 1;
};
EncounterPick PickEncounterType(const std::string& prefix, int theatre, int32_t date);

int SumReplacementPoints(const std::string& prefix, int n, int theatre, int32_t from, int32_t to);

// The k-th line (with its newline) of one of the two lists of a text group of
// "excuse%d.dat"; false when the group or the line does not exist.
bool PickBriefingText(int fileNumber, int group, bool firstList, std::string& text);

// A briefing with every '#' replaced by the enemy's name, '$' by the level
// name and '%' by the location. Inserted text is never scanned again, so a
// name holding a mark stays as it is; the result keeps below 400 characters.
std::string SubstituteBriefingMarks(const std::string& text, const std::string& enemyName,
                                    const std::string& levelName, const std::string& location);

// The ten needs (points in percent) of a side for a mission type, the block
// letter ('A' attacking side, 'D' defending side) and a date; 10 each when no
// block fits.
void ReadForceNeeds(const std::string& prefix, int missionType, char letter, int32_t date, int side,
                    int32_t needs[kRoleCount]);

// Moves the date forward through "location.dat" (at least one day); returns
// the third number of the last date line read. A date line after
// kLastCampaignDate ends the reading with a data error.
inline constexpr int32_t kLastCampaignDate = 991231;
int AdvanceToLocationDate(const std::string& prefix, int32_t& date, int theatre);

struct LocationPick {
    int status = -1;  // 1 found; -1 no file, no date line, or too few places (error says which)
    std::string mapName;
    int a = 0, b = 0, c = 0;
    std::string error;
};
LocationPick PickLocation(const std::string& prefix, int theatre, int32_t date);

}  // namespace frontend
