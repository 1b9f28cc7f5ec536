#pragma once
// The front end's order-of-battle builder: reads the order-of-battle
// templates (".OOB") and the platoon catalogue (".obx") with its own reader
// and builds a UnitNode tree for one nation at one date.
//
// Template files (current folder; %02d the nation): size code 0
// "Company%02d.OOB", 1 "Battalion", 2 "Regiment", 3 "Brigade", 4
// "Division", 5 "Campaign" (the corps), other "Army"; each falls back to the
// name without the number. A formation's line is followed by its sub-unit
// lines up to an empty line:
//   start-year start-month end-year end-month [+] designation [morale] name
// where the designation may be a run of weighted alternatives
// "(weight)designation ..." and a '+' marks that the next line is a later
// version (variant) of the unit. Text in square brackets is a comment.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/common/game_text_file.h"
#include "frontend/common/unit_node.h"

namespace frontend {

// Its state (g_alternativeRolls, g_lastUnitNumber, g_orgPickerActive) is in
// generation_inputs.h.

// Seeds the random source with the time, finds the organization line whose
// designation equals the wanted one in the template file of its echelon
// letter and expands it at the date. None (after the message "No Units on
// File") when no line matches, or when the data files' key text is not set
// (after kNoScrambleKeyError). The caller owns the tree.
UnitNode* BuildOrganization(int32_t date, int nation, const std::string& designation);
// Adds the sub-units valid at the date below a formation (recursively) and
// returns the total cost (the sum of its platoons' costs per strength point).
// A formation that contains itself, directly or through others, is refused
// with a message and stays without sub-units.
int32_t ExpandOrganization(UnitNode* node, int32_t date);

// Fill a fresh node from one cleaned template line; 1 when the line yields a
// unit. The sub-unit form takes the open file to read '+' variants from and
// the designation being varied (or none).
int ParseOrganizationLine(UnitNode& node, const std::string& line);
int ParseSubunitLine(UnitNode& node, const std::string& line, GameTextFile* file, const char* variedDesignation);

// Strength, cost, flag words, window and type name of a platoon designation
// from the catalogue of its nation; the node is left as it is when no line
// matches. A fresh unit id is taken.
void LoadPlatoonRecord(UnitNode& node, const std::string& designation);
// True when the nation's catalogue lists the platoon type.
bool PlatoonTypeExists(int type);

bool OpenEchelonTemplate(GameTextFile& file, int nation, int sizeCode);
// Moves to the formation's own line: the first (cleaned) line that contains
// its designation; for a platoon the first that begins with it.
bool FindTemplateLine(GameTextFile& file, const std::string& designation);
// Platoons: the catalogue; others: the template file of the size digit.
bool OpenTemplateFor(GameTextFile& file, const std::string& designation);
// The corps (size code 5, letter 'K') of the nation valid at the date with
// the role digit, never those numbered 999.
std::vector<std::string> ListCorpsOrganizations(int nation, int32_t date, int role);

// Template-line helpers.
std::string CleanTemplateLine(const std::string& raw);  // brackets and leading blanks removed
int ReadTemplateToken(const char* text, std::string& token);  // characters consumed
std::string UnitOrdinalSuffix(int n);
std::string UnitRomanNumeral(int n);
// The name-marker expansion ('$', '@', '#', '&') of the rest of a name.
std::string ExpandNameMarkers(const UnitNode& node, const std::string& rest);

}  // namespace frontend
