/*
 * Looks up nations, sides, levels and mission types in constant tables, and answers an index out
 * of range with a fallback instead of reading past a table. The two side names are the one thing
 * that changes at run time: SetSideNames replaces them and GetSideName returns pointers into them.
 */
#include "gamedata/nations.h"

#include <string>

namespace {

struct Nation {
    const char* name;
    const char* adjective;
    int side;
};

// The row index is the nation id, so inserting or moving a row renumbers the nations after it.
const Nation kNations[kNationCount] = {
    {"Russia", "Russian", 0},
    {"Germany", "German", 1},
    {"Italy", "Italian", 1},
    {"Romania", "Romanian", 1},
    {"Hungary", "Hungarian", 1},
    {"Finland", "Finnish", 1},
    {"Slovakia", "Slovakian", 1},
    {"Poland", "Polish", 0},
    {"France", "French", 0},
    {"Great Britain", "British", 0},
    {"United States", "American", 0},
    {"Netherlands", "Netherland", 0},
    {"Belgium", "Belgian", 0},
    {"Yugoslavia", "Yugoslavian", 0},
    {"Norway", "Norwegian", 0},
    {"Greece", "Greek", 0},
    {"Bulgaria", "Bulgarian", 1},
    {"Allied Romania", "Allied Romanian", 0},
    {"Allied Italy", "Allied Italian", 0},
    {"Allied Bulgaria", "A.Bulgarian", 0},
    {"Nationalist China", "Nationalist Chinese", 0},
    {"Japan", "Japanese", 1},
    {"Red China", "Red Chinese", 0},
};

// The index is the level. GetLevelFromLetter must stay the inverse of this table: "R" stands at 3,
// and 'R' gives 3.
const char* const kLevelLetters[8] = {"P", "C", "B", "R", "G", "D", "K", "A"};

const char* const kMissionNames[12] = {
    "Non-Specific",         "Meeting Engagement", "Delaying Action", "Static Line Defense",
    "Pocket Breakout",      "Armored Breakthrough", "River Crossing", "Bridgehead",
    "Mopping Up",           "Highway Clearing",   "Recon Attack",    "Mountain Pass",
};

std::string& SideName(int side) {
    static std::string names[2] = {"Allied", "Axis"};
    return names[side];
}

bool ValidNation(int id) { return id >= 0 && id < kNationCount; }

}  // namespace

const char* GetNationName(int id) { return ValidNation(id) ? kNations[id].name : "Unknown"; }

const char* GetNationAdjective(int id) { return ValidNation(id) ? kNations[id].adjective : "Unknown"; }

// An unknown id counts as side 1, so the result alone does not tell it from an Axis nation.
int GetNationSide(int id) { return ValidNation(id) ? kNations[id].side : 1; }

int OtherSide(int side) { return side == 0 ? 1 : side == 1 ? 0 : -1; }

// Replacing a name may invalidate a pointer that GetSideName returned earlier, so fetch it again
// afterwards.
void SetSideNames(const char* first, const char* second) {
    SideName(0) = first ? first : "";
    SideName(1) = second ? second : "";
}

const char* GetSideName(int side) {
    if (side == 0 || side == 1) return SideName(side).c_str();
    return "Unknown";
}

const char* GetLevelLetter(int level) { return level >= 0 && level < 8 ? kLevelLetters[level] : "X"; }

// 'P', lower-case letters and unknown ones all give 0, the level of a leaf.
int GetLevelFromLetter(char letter) {
    switch (letter) {
        case 'A': return 7;
        case 'B': return 2;
        case 'C': return 1;
        case 'D': return 5;
        case 'G': return 4;
        case 'K': return 6;
        case 'R': return 3;
        default: return 0;
    }
}

int GetLevelFromLetter(const char* letter) { return letter ? GetLevelFromLetter(letter[0]) : 0; }

const char* GetMissionTypeName(int value) { return value >= 1 && value <= 11 ? kMissionNames[value] : kMissionNames[0]; }
