/*
 * Turns the campaign's text tables into battle settings, mostly by rolling Random against
 * percentages. The dated readers share one path: OpenTheatreTable places the file at the theatre's
 * section, the reader walks down to the first row dated on or after the wanted day, and that row
 * decides. Weather works in two stages: ReadWeatherTables must fill the global tables before
 * PickWeather and PickGroundConditions draw from them. PickWeather returns its result, while
 * PickGroundConditions writes into g_battleConditions. Dates are compared as plain numbers, so
 * rows have to stand in ascending order for the first fit to be the nearest one.
 */
#include "frontend/common/campaign_tables.h"

#include <algorithm>
#include <cctype>

#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/random_numbers.h"
#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

namespace frontend {

// Both tables are overwritten in place, row by row, so a load that fails halfway leaves new rows
// above old ones.
WeatherTables g_weatherTable;
GroundTables g_groundTable;
BattleConditions g_battleConditions;

namespace {

// The index is the nation id, shared with kNationPeriods, so a nation added or moved here needs
// the same change there.
const char* const kNationNames[kFrontEndNationCount] = {
    "Russian", "German",   "Italian",       "Romanian",    "Hungarian", "Finn",
    "Slovakian", "Polish", "French",        "British",     "American",  "Dutch",
    "Belgian", "Yugoslavian", "Norwegian",  "Greek",       "Bulgarian", "A. Romanian",
    "Allied Italian", "A.Bulgarian", "Nationalist Chinese", "Japanese", "Red Chinese"};

// Each row is first month, first year, last month, last year: {8, 1941, 3, 1943} runs from August
// 1941 to March 1943.
const NationPeriodRow kNationPeriods[kFrontEndNationCount] = {
    {11, 1939, 5, 1945}, {9, 1939, 5, 1945},  {8, 1941, 3, 1943},  {7, 1941, 8, 1944},
    {7, 1941, 5, 1945},  {11, 1939, 9, 1944}, {6, 1941, 6, 1944},  {9, 1939, 9, 1939},
    {9, 1939, 6, 1940},  {9, 1939, 5, 1945},  {11, 1942, 5, 1945}, {5, 1940, 5, 1940},
    {5, 1940, 5, 1940},  {4, 1941, 4, 1941},  {4, 1940, 6, 1940},  {10, 1940, 5, 1941},
    {7, 1940, 11, 1942}, {8, 1944, 5, 1945},  {9, 1943, 5, 1945},  {8, 1940, 5, 1945},
    {1, 1939, 8, 1945},  {12, 1941, 12, 1946}, {1, 1939, 8, 1945}};

// Keeps a month outside 1-12 from indexing past a table row: 0 gives column 0 and 13 gives column
// 11.
int ClampMonthColumn(int month) { return std::clamp(month, 1, 12) - 1; }

// The first number of a line, or false.
bool FirstNumber(const std::string& line, int32_t& value) { return ParseLineNumbers(line, &value, 1) == 1; }

}  // namespace

const char* NationName(int id) { return id >= 0 && id < kFrontEndNationCount ? kNationNames[id] : ""; }

// The side hangs on the id, not on the country: Romanian (3) gives 1 and A. Romanian (17) gives 0.
// An id without a nation also gives 1.
int NationSide(int id) {
    if (id == 0 || (id >= 7 && id <= 15) || (id >= 17 && id <= 19)) return 0;
    return 1;
}

const char* TheatreName(int id) {
    static const char* const kNames[] = {"North", "Central", "South", "Poland", "Finland", "Hungary"};
    return id >= 0 && id < 6 ? kNames[id] : "";
}

NationPeriodRow NationPeriod(int id) {
    return id >= 0 && id < kFrontEndNationCount ? kNationPeriods[id] : NationPeriodRow{};
}

// Counts both dates in months so that a period may cross a new year: 11/1939 is 23279 and 1/1940
// is 23281. Both end months belong to the period. All years must be written the same way; a
// two-digit year never falls in a four-digit period.
bool IsDateInPeriod(int month, int year, int fromMonth, int fromYear, int toMonth, int toYear) {
    int at = year * 12 + month, from = fromYear * 12 + fromMonth, to = toYear * 12 + toMonth;
    return at >= from && at <= to;
}

bool IsNationAvailable(int month, int year, int nation) {
    if (nation < 0 || nation >= kFrontEndNationCount) return false;
    const NationPeriodRow& p = kNationPeriods[nation];
    return IsDateInPeriod(month, year, p.fromMonth, p.fromYear, p.toMonth, p.toYear);
}

// Splits yymmdd by division. Any day from 28 up moves to the first of the next month, so 410530
// gives 410601. The year is not wrapped: 991228 gives 1000101, which still compares as later.
int32_t NextCampaignDay(int32_t date) {
    int32_t day = date % 100, month = date / 100 % 100, year = date / 10000;
    if (day < 28) return date + 1;
    if (++month > 12) {
        month = 1;
        ++year;
    }
    return year * 10000 + month * 100 + 1;
}

int RollPercentAbove(int percent) { return Random(100) > percent ? 1 : 0; }

// Stops at the first word that is not a number and leaves the remaining values untouched, so
// callers preset their defaults and check the count. "430601 35 x" with room for three returns 2.
int ParseLineNumbers(const std::string& line, int32_t* values, int max) {
    platform::TextReader in{std::string_view(line)};
    int n = 0;
    while (n < max) {
        int32_t v;
        if (!(in >> v)) break;
        values[n++] = v;
    }
    return n;
}

// Only "-1" separates sections here, so blank lines are kept as rows, unlike in the theatre
// tables. Section 0 starts at the top, and a last section without a closing "-1" still counts. The
// rows are emptied even when the result is false.
bool ReadPdtSection(int section, std::vector<std::string>& rows) {
    rows.clear();
    GameTextFile file;
    if (!file.Open("campaign.pdt")) return false;
    std::string line;
    for (int seen = 0; seen < section;) {
        if (!file.ReadLine(line)) return false;
        if (line.compare(0, 2, "-1") == 0) ++seen;
    }
    while (file.ReadLine(line) && line.compare(0, 2, "-1") != 0) rows.push_back(line);
    return true;
}

void ClearBattleConditions() { g_battleConditions = BattleConditions{}; }

namespace {

// One region's part: heading, rows, end line.
bool ReadWeatherRows(GameTextFile& file) {
    std::string line;
    if (!file.ReadLine(line)) return false;
    for (int r = 0; r < kWeatherRows; ++r) {
        if (!file.ReadLine(line)) return false;
        // Zeros stand in for numbers a short row lacks. The thirteenth number is the visibility,
        // after the twelve months.
        int32_t v[13] = {};
        ParseLineNumbers(line, v, 13);
        std::copy(v, v + 12, g_weatherTable.thresholds[r]);
        g_weatherTable.visibility[r] = v[12];
    }
    // The end line has to be consumed here, because the caller's section skipping starts from the
    // line after it. A file that stops right after the last row therefore counts as incomplete.
    return file.ReadLine(line);
}

bool ReadGroundRows(GameTextFile& file) {
    std::string line;
    if (!file.ReadLine(line)) return false;
    for (int r = 0; r < kGroundRows; ++r) {
        if (!file.ReadLine(line)) return false;
        // One reader runs through the whole line, since the four letters follow directly after the
        // twelve numbers.
        platform::TextReader in{std::string_view(line)};
        for (int m = 0; m < 12; ++m) {
            int32_t v = 0;
            in >> v;
            g_groundTable.thresholds[r][m] = in ? v : 0;
        }
        for (int k = 0; k < 4; ++k) {
            char c = 0;
            in >> c;
            g_groundTable.codes[r][k] = in ? c : 0;
        }
    }
    return file.ReadLine(line);
}

}  // namespace

int ReadWeatherTables(const std::string& prefix, int region, std::string* error) {
    GameTextFile file;
    if (!prefix.empty()) {
        if (!file.Open(prefix + "-weather.dat")) return 0;
        return ReadWeatherRows(file) && ReadGroundRows(file) ? 1 : 0;
    }
    if (region < 0 || region >= kRegionCount) {
        // The plain file holds North, Central and South only.
        if (error) *error = platform::StrPrintf("The weather tables have no region %d.", region);
        return 0;
    }
    if (!file.Open("weather.dat")) return 0;
    // All three weather parts come before the three ground parts. Region 0 skips none, reads, then
    // skips two; region 2 skips two, reads, then skips none. Either way the file then stands at
    // the first ground part, and the region is skipped to once more.
    if (!SkipSections(file, region) || !ReadWeatherRows(file) || !SkipSections(file, 2 - region)) return 0;
    if (!SkipSections(file, region) || !ReadGroundRows(file)) return 0;
    return 1;
}

// Takes the first row whose cumulative threshold reaches the roll: with 20, 55, 100 a roll of 40
// gives row 1 and a roll of 20 gives row 0. When no threshold reaches the roll, row 0 is used.
WeatherPick PickWeather(int month) {
    int column = ClampMonthColumn(month);
    int roll = Random(100);
    for (int r = 0; r < kWeatherRows; ++r)
        if (g_weatherTable.thresholds[r][column] >= roll) return {r, g_weatherTable.visibility[r]};
    return {0, g_weatherTable.visibility[0]};
}

void PickGroundConditions(int month) {
    int column = ClampMonthColumn(month);
    int roll = Random(100);
    int row = 0;
    // Here the threshold must exceed the roll, so with 20 and 55 a roll of 20 gives row 1, not row
    // 0 as in PickWeather. Row 0 stays chosen when no row qualifies.
    for (int r = 0; r < kGroundRows; ++r)
        if (g_groundTable.thresholds[r][column] > roll) {
            row = r;
            break;
        }
    // The letters' order in the file differs from the field order of BattleConditions, hence the
    // assignment by name. The visibility is left as it was.
    const char* codes = g_groundTable.codes[row];
    g_battleConditions.ground = codes[0];
    g_battleConditions.trees = codes[1];
    g_battleConditions.fields = codes[2];
    g_battleConditions.water = codes[3];
}

// With a prefix the theatre is ignored. Otherwise its index is the number of sections to skip, and
// a negative one reads the first section. A file with too few sections gives false just like a
// missing one.
bool OpenTheatreTable(GameTextFile& file, const std::string& prefix, const std::string& name, int theatre) {
    if (!prefix.empty()) return file.Open(prefix + "-" + name);
    if (!file.Open(name)) return false;
    return SkipSections(file, std::max(theatre, 0));
}

AttackerRoll RollAttacker(const std::string& prefix, int theatre, int32_t date) {
    AttackerRoll result;
    GameTextFile file;
    if (!OpenTheatreTable(file, prefix, "attacker.dat", theatre)) return result;
    result.status = 0;
    std::string line;
    if (!file.ReadLine(line)) return result;  // heading
    while (file.ReadLine(line) && !IsSectionEnd(line)) {
        int32_t v[2] = {};
        // For 430601, a row dated 430301 is passed over and one dated 430901 is used. Lines
        // without two numbers are skipped.
        if (ParseLineNumbers(line, v, 2) < 2 || v[0] < date) continue;
        result.attacker = Random(100) > v[1] ? 1 : 0;
        result.status = 1;
        return result;
    }
    return result;
}

// The row's percentages are separate shares, not running totals, so each one that fails is
// subtracted from the roll. With 30, 50, 20 and a roll of 60, the first leaves 30 and the second
// covers it, giving type 2.
EncounterPick PickEncounterType(const std::string& prefix, int theatre, int32_t date) {
    EncounterPick result;
    GameTextFile file;
    if (!OpenTheatreTable(file, prefix, "encounters.dat", theatre)) return result;
    result.status = 0;
    std::string line;
    if (!file.ReadLine(line)) return result;
    while (file.ReadLine(line) && !IsSectionEnd(line)) {
        int32_t v[1 + kMissionTypeCount] = {};
        int n = ParseLineNumbers(line, v, 1 + kMissionTypeCount);
        if (n < 1 || v[0] < date) continue;
        int roll = Random(100);
        result.status = 1;
        for (int i = 1; i < n; ++i) {
            if (v[i] >= roll) {
                result.missionType = i;
                return result;
            }
            roll -= v[i];
        }
        // The shares added up to less than the roll; the default type 1 stands and still counts as
        // picked.
        return result;
    }
    return result;
}

// The first row dated from the start day on only marks the place; adding begins with the row after
// it. The first row past the end day is still added, then the sum stops. For 430601 to 440101,
// rows of 430901 with 5, 431201 with 7 and 440301 with 9 give 16.
int SumReplacementPoints(const std::string& prefix, int n, int theatre, int32_t from, int32_t to) {
    GameTextFile file;
    if (!OpenTheatreTable(file, prefix, platform::StrPrintf("replacements%d.dat", n), theatre)) return 0;
    std::string line;
    int32_t v[2] = {0, 0};
    bool found = false;
    while (file.ReadLine(line) && !IsSectionEnd(line)) {
        if (ParseLineNumbers(line, v, 2) == 2 && v[0] >= from) {
            found = true;
            break;
        }
    }
    if (!found || v[0] > to) return 0;
    int points = 0;
    while (file.ReadLine(line) && !IsSectionEnd(line)) {
        if (ParseLineNumbers(line, v, 2) < 2) continue;
        points += v[1];
        if (v[0] > to) break;
    }
    return points;
}

bool PickBriefingText(int fileNumber, int group, bool firstList, std::string& text) {
    text.clear();
    if (group < 1) return false;
    GameTextFile file;
    if (!file.Open(platform::StrPrintf("excuse%d.dat", fileNumber))) return false;
    // Every group takes two sections, one per list, so group 3 lies behind four section ends.
    for (int i = 0; i < 2 * group - 2; ++i)
        if (!SkipSection(file)) return false;
    std::string line;
    if (!file.ReadLine(line, 511)) return false;
    // The group's first line holds the sizes of both lists; a size that is missing counts as 1.
    int32_t counts[2] = {1, 1};
    ParseLineNumbers(line, counts, 2);
    int k = Random(firstList ? counts[0] : counts[1]);
    // The first list begins right below the sizes, the second only after the first one's section
    // end.
    if (!firstList && !SkipSection(file)) return false;
    bool newline = false;
    for (int i = 1; i <= k; ++i) {
        if (!file.ReadLine(line, 511, &newline) || IsSectionEnd(line)) return false;
    }
    text = line;
    if (newline) text += '\n';
    return true;
}

std::string SubstituteBriefingMarks(const std::string& text, const std::string& enemyName,
                                    const std::string& levelName, const std::string& location) {
    std::string out;
    for (char c : text) {
        if (c == '#')
            out += enemyName;
        else if (c == '$')
            out += levelName;
        else if (c == '%')
            out += location;
        else
            out += c;
        // Tested after each mark or character, so an inserted name can be cut in the middle: 395
        // characters plus a name of nine are trimmed to 399.
        if (out.size() >= 399) return out.substr(0, 399);
    }
    return out;
}

void ReadForceNeeds(const std::string& prefix, int missionType, char letter, int32_t date, int side,
                    int32_t needs[kRoleCount]) {
    // Set before anything can fail, so every early return leaves a full set of needs.
    std::fill(needs, needs + kRoleCount, 10);
    if (missionType < 1 || missionType > kMissionTypeCount) return;
    GameTextFile file;
    std::string name = prefix.empty() ? platform::StrPrintf("forces%d.dat", side)
                                      : platform::StrPrintf("%s-forces%d.dat", prefix.c_str(), side);
    if (!file.Open(name)) return;
    std::string line;
    while (file.ReadLine(line)) {
        if (IsWhiteSpaceLine(line)) continue;
        platform::TextReader in{std::string_view(line)};
        int32_t headingDate = 0;
        char headingLetter = 0;
        in >> headingDate >> headingLetter;
        if (!in || headingDate == -1) continue;  // separators between blocks
        bool match = headingDate >= date && headingLetter == letter;
        // A block is a heading and one line per mission type, in order. The lines of a block that
        // does not fit must be read too, or they would be taken for headings.
        for (int m = 1; m <= kMissionTypeCount; ++m) {
            if (!file.ReadLine(line)) return;
            if (match && m == missionType) {
                int32_t v[1 + kRoleCount];
                int n = ParseLineNumbers(line, v, 1 + kRoleCount);
                // The line's leading number is stepped over. "3 20 15" sets the first two needs to
                // 20 and 15 and leaves the others at 10.
                for (int i = 0; i + 1 < n; ++i) needs[i] = v[i + 1];
                return;
            }
        }
    }
}

int AdvanceToLocationDate(const std::string& prefix, int32_t& date, int theatre) {
    // Comes before the file is opened, so the date moves on even when there is no table.
    date = NextCampaignDay(date);
    GameTextFile file;
    if (!OpenTheatreTable(file, prefix, "location.dat", theatre)) return 0;
    int value = 0, daysAdded = 0;
    std::string line;
    while (file.ReadLine(line) && !IsSectionEnd(line)) {
        std::size_t first = line.find_first_not_of(" \t");
        // Only date lines start with a digit; place lines and headings are passed over.
        if (first == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[first]))) continue;
        // A line with just a date counts as 100 percent with a third number of 0.
        int32_t v[3] = {0, 100, 0};
        ParseLineNumbers(line, v, 3);
        if (v[0] > kLastCampaignDate) {
            // Days past the last year would run the campaign's calendar out of numbers.
            ShowGeneratorMessage(platform::StrPrintf("The location table of theatre %d holds the date %d, after "
                                                     "the last day %d.",
                                                     theatre, v[0], kLastCampaignDate),
                                 "Data Error", GeneratorMessageIcon::kError);
            return value;
        }
        int percent = v[1];
        value = v[2];
        // Each day up to the row's date gets its own roll, and the next row's percentage takes
        // over after that. The days are counted across rows, and after 30 of them a row with a
        // nonzero percentage ends the search at once; a row of 0 percent is not cut short.
        while (date <= v[0]) {
            int roll = Random(100);
            if (percent >= roll || (percent != 0 && daysAdded >= 30)) return value;
            date = NextCampaignDay(date);
            ++daysAdded;
        }
    }
    return value;
}

LocationPick PickLocation(const std::string& prefix, int theatre, int32_t date) {
    LocationPick result;
    GameTextFile file;
    if (!OpenTheatreTable(file, prefix, "location.dat", theatre)) {
        result.error = "The location table is missing.";
        return result;
    }
    std::string line;
    while (file.ReadLine(line) && !IsSectionEnd(line)) {
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[first]))) continue;
        int32_t lineDate = 0;
        if (!FirstNumber(line, lineDate) || lineDate < date) continue;
        // The draw is the number of lines to go down from the date line: 3 takes the third place.
        // Meeting another date line or the section end first is an error, so a place of a later
        // date is never used.
        int k = Random(10);
        for (int i = 1; i <= k; ++i) {
            bool isPlace = file.ReadLine(line) && !IsSectionEnd(line);
            if (isPlace) {
                first = line.find_first_not_of(" \t");
                isPlace = first != std::string::npos && !std::isdigit(static_cast<unsigned char>(line[first]));
            }
            if (!isPlace) {
                // A date line lists fewer places than a draw can ask for.
                result.error = platform::StrPrintf(
                    "The location table of theatre %d lists fewer than %d places after the date %d.", theatre, k,
                    lineDate);
                return result;
            }
        }
        platform::TextReader in{std::string_view(line)};
        // Read only to get past the number between the map name and the three values that are
        // kept.
        int32_t n = 0;
        in >> result.mapName >> n >> result.a >> result.b >> result.c;
        result.status = 1;
        return result;
    }
    result.error = platform::StrPrintf("The location table of theatre %d has no date from %d on.", theatre, date);
    return result;
}

}  // namespace frontend
