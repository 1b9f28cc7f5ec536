#pragma once
// What the scenario editor's dialogs compute without widgets: number parsing,
// clamps, the description's line wrap, turns and times, the ordered lists of
// reinforcements and releases, the list lines, and the geometry of the
// off-board artillery picture.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/hex_geometry.h"
#include "gamedata/linked_list.h"
#include "gamedata/records.h"

class CHeapString;
class CPlatoonType;
class CScenarioData;

// ---- Numbers typed into edits.
// Reads a leading decimal number as "%d" does (blanks, a sign, digits) from
// at most maxChars characters. Fails, leaving value, when no digit follows or
// the number does not fit in 32 bits.
bool ParseEditNumber(std::string_view text, int32_t& value, std::size_t maxChars = 127);
// Two numbers ("%d %d"); both or neither are stored.
bool ParseEditPair(std::string_view text, int32_t& first, int32_t& second, std::size_t maxChars = 127);

// ---- Turns and times. A turn n stands for the time (n - 1) x minutes per
// turn; a time t is shown as turn t / minutes per turn + 1. Minutes per turn
// below 1 count as 1; results beyond 32 bits are held at the limit.
int32_t TurnToTime(int32_t turn, int32_t minutesPerTurn);
int32_t TimeToTurn(int32_t time, int32_t minutesPerTurn);
int32_t TurnsToMinutes(int32_t turns, int32_t minutesPerTurn);

// ---- Header dialog.
constexpr std::size_t kMaxTitleLength = 37;

struct HeaderValues {
    std::string title;
    int32_t visibility = 0;
    int32_t firstSide = 0;
    int32_t length = 1;  // turns
    int32_t air[2] = {0, 0};
    int32_t ammo[2] = {0, 0};
    int32_t smoke[2] = {0, 0};
    int32_t victoryLevels[4] = {0, 0, 0, 0};
    int32_t ai[2] = {0, 0};
    int32_t mission = 0;
    bool night = false;
    int32_t starshells[2] = {0, 0};
};

// From the scenario (the title through GetTitle is the caller's).
HeaderValues HeaderValuesOf(const CScenarioData& scenario, int32_t minutesPerTurn);
// The limits applied after reading, in the dialog's order.
void ClampHeaderValues(HeaderValues& v);

// ---- Description dialog.
// The lines joined with single blanks.
std::string JoinDescription(const CLinkedList<CHeapString>& lines);
// Line breaks (CR, LF) become blanks, so that a pasted text stays one paragraph.
std::string FlattenLineBreaks(std::string_view text);
// A line runs to the first blank 60 or more characters after its start, or
// to the end; that blank is dropped. An empty text gives no lines.
std::vector<std::string> WrapDescription(std::string_view text);

// ---- Ordered lists.
// Before the first later entry; at an equal time a first-side entry goes
// before the first entry of the other side, any other after its time's entries.
void InsertReinforcementGroup(CScenarioData& scenario, const ReinforcementGroup& group);
void InsertRelease(CScenarioData& scenario, const ReleaseRecord& release);
void ResortReinforcements(CScenarioData& scenario);
void ResortReleases(CScenarioData& scenario);

// ---- List lines.
// "3 (50%) (Para) at 4, 7 Allied Rifle Platoon, ..."
std::string ScheduleLine(const ReinforcementGroup& group, int32_t minutesPerTurn);
// "* 3 (100%) Axis I. Battalion"; the mark when the release's turn is before
// the turn record's turn.
std::string ReleaseLine(const ReleaseRecord& release, int32_t minutesPerTurn, int32_t currentTurn);
// "<adjective>\t( 3,  4) \tvalue =  10"; a negative value v shows -v - 1 and " X".
std::string ObjectiveLine(int nation, int column, int row, int32_t value);
// "Rifle Platoon at 3, -1"
std::string OffBoardLine(const OffBoardArtilleryEntry& entry);
// "<adjective> <name>"
std::string AirplaneItem(const CPlatoonType& type);

struct StrengthLines {
    std::vector<std::string> strength[2];  // per side
    std::vector<std::string> losses[2];
};
// "5 (1) [2VP] name" per type with units; "3 [2VP] name" per type with losses.
StrengthLines BuildStrengthLines(const CScenarioData& scenario);

// The airplanes available at the organization's month and year, in catalogue order.
std::vector<const CPlatoonType*> AvailableAirplanes(const CScenarioData& scenario);

// ---- Reinforcement checks: the error text, "" when the group may be stored.
const char* CheckReinforcement(const CScenarioData& scenario, int32_t probability, int32_t column, int32_t row);
inline constexpr const char* kBadProbability = "Reinforcement probability is invalid";
inline constexpr const char* kBadArrivalHex = "Reinforcement arrival hex is invalid";

// ---- Pontoon dialog: the radio button of a direction (0 None, 1 Up, 2 Up
// Right, 3 Down Right, -1 none) and back.
int PontoonButtonOf(HexDirection direction);
HexDirection PontoonDirectionOf(int button);

// ---- Add Off-Board Artillery picture.
struct OffBoardPicture {
    int x0 = 0, y0 = 0;  // offset of the map picture in the area
    int width = 0, height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};
// The map picture, 120 pixels narrower than the area and at most 120 pixels
// lower, in the map's proportions, centred.
OffBoardPicture ComputeOffBoardPicture(int areaWidth, int areaHeight, int columns, int rows);
// The hex under an area point (before the view's rotation); (-1, -1) for an
// empty picture. Division is C's, toward zero.
HexPos PictureHexAt(const OffBoardPicture& picture, int x, int y, int columns, int rows);
// The top-left corner of an entry's 6 x 6 square in the area, kept inside it.
void OffBoardSquareAt(const OffBoardPicture& picture, int areaWidth, int areaHeight, int column, int row, int columns,
                      int rows, int& x, int& y);
