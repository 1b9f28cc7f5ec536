/*
 * Holds two constant tables, one per edition, and the lookups that read them. Callers take one of
 * the tables by reference and pass it to the nation, year and image functions, so edition
 * differences stay in data; month and level lookups are the same for both. Nothing here changes
 * after start-up, and input outside a lookup's range gives a fallback value instead of an error.
 */
#include "orgedit/editions.h"

namespace {

const char* const kMainNames[20] = {
    "Russia",    "Germany",       "Italy",         "Romania",     "Hungary",    "Finland",    "Slovakia",
    "Poland",    "France",        "Great Britain", "United States", "Netherlands", "Belgium",  "Yugoslavia",
    "Norway",    "Greece",        "Bulgaria",      "Allied Romania", "Allied Italy", "A Bulgaria"};

const char* const kSisterNames[23] = {
    "Russia",     "Germany",          "Italy",         "Romania",      "Hungary",       "Finland",
    "Slovakia",   "Poland",           "France",        "Great Britain", "United States", "Netherlands",
    "Belgium",    "Yugoslavia",       "Norway",        "Greece",       "Thailand",      "Allied Romania",
    "Allied Italy", "Free France",    "Nationalist China", "Japan",    "Red China"};

// Sets bits from through to, both included: Bits(7, 9) is 0x380. Both ends must stay within 0-31,
// the width of the mask.
constexpr uint32_t Bits(int from, int to) {
    uint32_t bits = 0;
    for (int n = from; n <= to; ++n) bits |= 1u << n;
    return bits;
}

const OrgEdition kMain = {
    "Varnok II", "Varnok II Organization Editor", "Version 1.01", 20, kMainNames,
    Bits(0, 0) | Bits(7, 15) | Bits(17, 19),
    39, 45, 39, 45, 6, -1, 0, "Varnok -i", 20};

// Bits 16 and 21 stay clear, so Thailand and Japan are not Allied. Nation 21, Japan, is also the
// one whose new top-level organizations get morale 8.
const OrgEdition kSister = {
    "The Corvale", "The Corvale Organization Editor", "Version 1.0", 23, kSisterNames,
    Bits(0, 0) | Bits(7, 15) | Bits(17, 20) | Bits(22, 22),
    41, 46, 37, 46, 12, 21, 8, "Corvale -i", 23};

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

}  // namespace

const OrgEdition& MainOrgEdition() { return kMain; }
const OrgEdition& SisterOrgEdition() { return kSister; }

const char* OrgEditorNationName(const OrgEdition& edition, int nation) {
    return nation >= 0 && nation < edition.nationCount ? edition.nationNames[nation] : "Unknown";
}

// The limit of 32 keeps the shift inside the mask; a number past the edition's nations finds a
// clear bit and gives 1.
int OrgEditorNationSide(const OrgEdition& edition, int nation) {
    return nation >= 0 && nation < 32 && (edition.alliedNations >> nation & 1u) ? 0 : 1;
}

char OrgLevelLetter(int level) { return level >= 0 && level <= 7 ? "PCBRGDKA"[level] : 'X'; }

const char* MonthName(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : ""; }

int ParseMonthText(std::string_view text) {
    for (int m = 1; m <= 12; ++m)
        if (text == kMonths[m - 1]) return m;
    return 1;
}

std::string YearText(int year) {
    std::string digits = std::to_string(year);
    // Pads one digit to two, so 5 gives "1905" and not "195".
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return "19" + digits;
}

// Compares with the text YearText makes, so the two must keep the same format.
int ParseYearText(const OrgEdition& edition, std::string_view text) {
    for (int y = edition.textFirstYear; y <= edition.textLastYear; ++y)
        if (text == YearText(y)) return y;
    return edition.textFirstYear;
}

int MonthComboIndex(int month) { return month >= 1 && month <= 12 ? month - 1 : -1; }

int YearComboIndex(const OrgEdition& edition, int year) {
    return year >= edition.comboFirstYear && year <= edition.comboLastYear ? year - edition.comboFirstYear : -1;
}

// Levels 0-7 take images 1-8, which is why the flags start at 9.
int LevelImage(int level) { return level >= 0 && level <= 7 ? 1 + level : kRootImage; }

int NationImage(const OrgEdition& edition, int nation) {
    return nation >= 0 && nation < edition.flagImages ? 9 + nation : kRootImage;
}
