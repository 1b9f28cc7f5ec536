#pragma once
// The scenario browser's list: one row per scenario file or saved battle of
// the game folder, in parallel columns, sorted by one of six keys; and the
// engine command line that starts the chosen row.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/browser/scenario_header.h"

namespace frontend {

// Sort keys, as the browser's sort buttons number them.
enum ScenarioSortKey {
    kSortByDate = 0,
    kSortByLength = 1,
    kSortBySizeClass = 2,
    kSortByFileName = 3,
    kSortByAuthor = 4,
    kSortBySide = 5,
};

// Every column holds one entry per row; the columns grow together as the
// folder is read.
struct ScenarioList {
    std::vector<std::string> fileNames;
    std::vector<std::string> titles;  // at most 37 characters
    std::vector<std::string> authors;
    std::vector<int32_t> dateKeys;    // ScenarioDateSortKey of the date text
    std::vector<int32_t> lengths;
    std::vector<int32_t> sides;
    std::vector<int32_t> sizeClasses;

    int Count() const { return static_cast<int>(fileNames.size()); }
    bool Empty() const { return fileNames.empty(); }
};

// "*.SCN" for scenario files, the kind's battle pattern for saved battles;
// null when the choice lists nothing (the battles of 'C').
const char* ScenarioFilePattern(const ScenarioListChoice& choice);

// The files of the current folder that match the pattern, each with its
// title and facts (files that cannot be read are left out), sorted by the
// key. Returns the row count.
int BuildScenarioList(const std::string& pattern, ScenarioList& list, const ScenarioListChoice& choice, int sortKey);
void FreeScenarioList(ScenarioList& list);

// Ascending by the key: numeric columns for date, length, size class and
// side; file name and author character by character as signed characters,
// case-sensitive, a text before the longer texts it begins. Rows with equal
// keys keep their order.
void SortScenarioList(ScenarioList& list, int sortKey);
// Exchanges rows i and j in every column.
void SwapScenarioEntries(ScenarioList& list, int i, int j);

// A date text as a number that sorts by date: month (31 x 1-12, the first of
// "Jan" .. "Dec" found; none 1000000) + day (the first two characters) +
// year (38000-45000 for the first of "38" .. "45" found; none 1000000).
// A text of two characters or fewer, leading blanks and tabs aside, is
// 1000000. "22 Jun 41" is 41208.
int32_t ScenarioDateSortKey(std::string dateText);

// "vn.exe " + the kind's engine option + "-o " for saved battles + the file
// (none when empty). The file is an argument that cannot be taken for an
// option: a name that begins with '-' gets "./" in front, and one with
// blanks is quoted; a plain name stands as it is.
std::string ScenarioCommandLine(const ScenarioListChoice& choice, std::string_view fileName);

}  // namespace frontend
