/*
 * Reads each file that matches a pattern into one row of parallel columns, sorts the rows, and
 * forms the command line that starts the engine. BuildScenarioList empties the list, takes each
 * file's facts from ReadScenarioHeader and hands the filled columns to SortScenarioList. Sorting
 * arranges a vector of row numbers first and moves the rows only at the end, through
 * SwapScenarioEntries, so that the columns stay aligned.
 */
#include "frontend/browser/scenario_list.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "platform/core/game_files.h"
#include "platform/core/program_start.h"

namespace frontend {

namespace {

bool SignedCharsBefore(const std::string& a, const std::string& b) {
    // Bytes from 0x80 up count as negative and so come before all ASCII characters, whether or not
    // plain char is signed on the platform.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<signed char>(x) < static_cast<signed char>(y);
    });
}

// Rows so that row k becomes the row that was at order[k], by exchanges
// along each cycle of the order.
void ApplyOrder(ScenarioList& list, std::vector<int>& order) {
    // With rows A B C and order {2, 0, 1}, the exchanges 0-2 and 2-1 give C A B.
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        int j = i;
        for (;;) {
            const int k = order[j];
            // Marks position j as settled, so that the outer loop passes over it when it gets
            // there.
            order[j] = j;
            if (k == i) break;
            SwapScenarioEntries(list, j, k);
            j = k;
        }
    }
}

}  // namespace

// A new column must be exchanged here too, or sorting would mix the facts of different files.
void SwapScenarioEntries(ScenarioList& list, int i, int j) {
    std::swap(list.fileNames[i], list.fileNames[j]);
    std::swap(list.titles[i], list.titles[j]);
    std::swap(list.authors[i], list.authors[j]);
    std::swap(list.dateKeys[i], list.dateKeys[j]);
    std::swap(list.lengths[i], list.lengths[j]);
    std::swap(list.sides[i], list.sides[j]);
    std::swap(list.sizeClasses[i], list.sizeClasses[j]);
}

void SortScenarioList(ScenarioList& list, int sortKey) {
    // The comparisons look values up by row number, so no column may move until the order is
    // complete.
    std::vector<int> order(list.Count());
    std::iota(order.begin(), order.end(), 0);
    auto byNumber = [&](const std::vector<int32_t>& column) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return column[a] < column[b]; });
    };
    auto byText = [&](const std::vector<std::string>& column) {
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return SignedCharsBefore(column[a], column[b]); });
    };
    switch (sortKey) {
        case kSortByDate: byNumber(list.dateKeys); break;
        case kSortByLength: byNumber(list.lengths); break;
        case kSortBySizeClass: byNumber(list.sizeClasses); break;
        case kSortByFileName: byText(list.fileNames); break;
        case kSortByAuthor: byText(list.authors); break;
        case kSortBySide: byNumber(list.sides); break;
        default: return;
    }
    ApplyOrder(list, order);
}

int32_t ScenarioDateSortKey(std::string dateText) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A missing month or year counts as 1000000, which puts the text after all complete dates.
    int32_t month = 1000000;
    for (int m = 0; m < 12; ++m) {
        if (dateText.find(kMonths[m]) != std::string::npos) {
            month = 31 * (m + 1);
            break;
        }
    }
    const std::size_t start = dateText.find_first_not_of(" \t");
    dateText.erase(0, start == std::string::npos ? dateText.size() : start);
    if (dateText.size() <= 2) return 1000000;
    int32_t day = 0;
    // Stops at the first character that is no digit, so "5 Jul 43" has day 5 and gives 217 + 5 +
    // 43000 = 43222.
    for (int i = 0; i < 2 && dateText[i] >= '0' && dateText[i] <= '9'; ++i) day = day * 10 + (dateText[i] - '0');
    int32_t year = 1000000;
    for (int y = 38; y <= 45; ++y) {
        if (dateText.find(std::to_string(y)) != std::string::npos) {
            // Month and day together reach at most 372 + 99 = 471, so a thousand per year keeps
            // the years apart.
            year = y * 1000;
            break;
        }
    }
    return month + day + year;
}

const char* ScenarioFilePattern(const ScenarioListChoice& choice) {
    return choice.scenarios ? "*.SCN" : BattlePatternForKind(choice.kind);
}

int BuildScenarioList(const std::string& pattern, ScenarioList& list, const ScenarioListChoice& choice, int sortKey) {
    FreeScenarioList(list);
    for (const std::string& name : platform::ListGameFiles(pattern)) {
        // Passing false for the wrapping leaves the shared text lines alone while the folder is
        // read.
        ScenarioInfo info;
        // A file that has gone since the folder was listed is no row.
        if (!ReadScenarioHeader(name, info, choice, false)) continue;
        list.fileNames.push_back(name);
        list.titles.push_back(std::move(info.title));
        list.authors.push_back(std::move(info.author));
        list.dateKeys.push_back(ScenarioDateSortKey(std::move(info.date)));
        list.lengths.push_back(info.length);
        list.sides.push_back(info.side);
        list.sizeClasses.push_back(info.sizeClass);
    }
    SortScenarioList(list, sortKey);
    return list.Count();
}

void FreeScenarioList(ScenarioList& list) { list = ScenarioList{}; }

std::string ScenarioCommandLine(const ScenarioListChoice& choice, std::string_view fileName) {
    // The kind's option goes in for scenario files as well; a saved battle of kind 'M' gives
    // "vn.exe -h -o " before its file.
    std::string line = std::string("vn.exe ") + EngineOptionForKind(choice.kind);
    if (!choice.scenarios) line += "-o ";
    if (!fileName.empty()) line += platform::FileNameArgument(fileName);
    return line;
}

}  // namespace frontend
