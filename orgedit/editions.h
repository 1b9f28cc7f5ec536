#pragma once
// The values in which the organization editor's two editions differ: the
// main game "Varnok II" and the sister game "The Corvale". Everything else is
// the same program.
#include <cstdint>
#include <string>
#include <string_view>

struct OrgEdition {
    const char* gameTitle;    // "Varnok II"
    const char* editorTitle;  // "Varnok II Organization Editor"
    const char* version;      // the About box's "Version ..."
    int nationCount;          // nations of the files, name lists and trees
    const char* const* nationNames;
    uint32_t alliedNations;   // bit n: nation n is Allied
    int comboFirstYear, comboLastYear;  // what the year filter offers
    int textFirstYear, textLastYear;    // what ParseYearText knows
    int defaultMonth;                   // at start and of a new document
    int moraleNation, moraleValue;      // a new top-level organization of that nation gets that morale (-1: none)
    const char* frontEnd;               // the front end started again at exit
    int flagImages;                     // flags in the image list
};

const OrgEdition& MainOrgEdition();
const OrgEdition& SisterOrgEdition();

// "Unknown" outside the edition's nations.
const char* OrgEditorNationName(const OrgEdition& edition, int nation);
// 0 for the edition's Allied nations, 1 for every other number.
int OrgEditorNationSide(const OrgEdition& edition, int nation);
// 'P' 'C' 'B' 'R' 'G' 'D' 'K' 'A' for levels 0-7, otherwise 'X'.
char OrgLevelLetter(int level);

// "January" .. "December"; "" outside 1-12.
const char* MonthName(int month);
// The month whose name equals the text, 1 when none does.
int ParseMonthText(std::string_view text);
// "19" and the two digits: 41 gives "1941".
std::string YearText(int year);
// The two-digit year whose text equals the text, the edition's first text
// year when none does.
int ParseYearText(const OrgEdition& edition, std::string_view text);

// The filter combos' rows: -1 (nothing selected) for a date the combo does
// not offer.
int MonthComboIndex(int month);
int YearComboIndex(const OrgEdition& edition, int year);

// Image list: 0 the roots, 1 + level for a level, 9 + nation for a flag; a
// nation without a flag in the edition gets the neutral root image.
constexpr int kRootImage = 0;
int LevelImage(int level);
int NationImage(const OrgEdition& edition, int nation);
