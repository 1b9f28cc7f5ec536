#pragma once
// The front end's order-of-battle tree: one UnitNode per army, corps, ...,
// company and platoon, built from the templates for one nation at one date
// and carried by the battle generator and the campaigns.
//
// Designation code (at most 11 characters): the echelon letter (P C B R G D K
// A), two nation digits, the size digit (for formations the template file
// that holds them, 0 company .. 5 corps file, other army file; for platoons
// '3' an attached platoon, '4' a headquarters platoon), the role digit and a
// number. A platoon's designation is "P" and five digits, its catalogue type.
#include <cstdint>
#include <string>
#include <string_view>

namespace frontend {

inline constexpr std::size_t kDesignationLength = 11;
inline constexpr std::size_t kUnitTextLength = 255;

// What a node is doing in the battle being prepared.
inline constexpr int16_t UNIT_STATE_NONE = 0;
inline constexpr int16_t UNIT_STATE_SELECTED = 1;
inline constexpr int16_t UNIT_STATE_RESERVE = 2;  // a reserve group that enters later
inline constexpr int16_t UNIT_STATE_REMOVED = 9;  // the transport of an off-board weapon

struct UnitNode {
    int32_t entryTime = 0;          // game minutes at which a reserve group enters
    int32_t reinforcementOdds = 0;  // percent chance of the group's entry
    std::string designation;        // at most kDesignationLength characters
    int32_t x = 0;                  // map column (-1 when removed)
    int32_t y = 0;                  // map row (beyond the map for an off-board weapon)
    int32_t facing = 0;
    int32_t place = 0;              // the counter's place in its hex, a direction bit
    int32_t unitId = 0;
    std::string name;               // at most kUnitTextLength characters
    std::string text;               // platoons: the catalogue's type name
    int32_t strength = 0;
    int32_t maxStrength = 0;
    int32_t cost = 0;               // platoons: per strength point; formations: the subtree's sum
    uint32_t classMask[4] = {0, 0, 0, 0};  // the catalogue's four flag words
    int32_t experience = 0;
    int32_t morale = 6;
    int16_t state = UNIT_STATE_NONE;
    int32_t dateFrom = 0;           // yymm00
    int32_t dateTo = 0;             // yymm00, last valid month
    UnitNode* parent = nullptr;
    UnitNode* firstChild = nullptr;
    UnitNode* lastChild = nullptr;
    UnitNode* nextSibling = nullptr;
    UnitNode* nextVariant = nullptr;  // later versions from '+' template lines
};

// Every field 0 or empty, morale 6 (the links too: nothing is freed).
void ResetUnitNode(UnitNode& node);
// Frees a node, its children, its variants and its following siblings.
void FreeUnitTree(UnitNode* node);
// Frees one node with its children and variants; its siblings stay.
void FreeUnitSubtree(UnitNode* node);

struct UnitTreeDeleter {
    void operator()(UnitNode* node) const { FreeUnitTree(node); }
};

// The next number of g_nextUnitId (generation_inputs.h), which every parsed
// node takes its unit id from.
int32_t TakeNextUnitId();

void SetDesignation(UnitNode& node, std::string_view designation);

// Designation fields; a designation too short to hold a field gives 0 ('\0').
char DesignationLetter(std::string_view designation);
int DesignationNation(std::string_view designation);
char DesignationSizeDigit(std::string_view designation);
bool IsPlatoonDesignation(std::string_view designation);
// A headquarters platoon: 'P' with size digit '4'.
bool IsHqPlatoon(const UnitNode* node);
// Positions 5 to 7 hold "999": never built, never offered.
bool IsNeverBuilt(std::string_view designation);

// date >= from and date <= to + 31 (yymmdd numbers).
bool IsDateInWindow(int32_t date, int32_t from, int32_t to);
// Appends as the last child; with no parent the node's parent, child and
// sibling links are cleared.
void AttachChild(UnitNode* node, UnitNode* parent);
int CountUnitVariants(const UnitNode* node);
bool NationMatches(int a, int b);

// The role digit (fifth character) as a number; -1 when it is not a digit.
int DesignationRole(std::string_view designation);
// The role of a node; a platoon takes the role of its nearest ancestor that
// is not a platoon (its own when it has none).
int UnitNodeRole(const UnitNode* node);
// The sixth to eighth characters as a three-digit number (999: never
// offered); -1 when they are not digits.
int DesignationNumber(std::string_view designation);
// The digits after the first character, leading zeros skipped: a platoon's
// type. -1 when they do not fit an int (a designation the templates refuse).
int DesignationAsNumber(std::string_view designation);
// Depth first: a node before its children, its children before its next
// sibling.
UnitNode* FindUnitById(UnitNode* tree, int32_t id);

}  // namespace frontend
