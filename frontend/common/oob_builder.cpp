/*
 * Builds a tree of units from text templates. BuildOrganization finds the root's line in the file
 * of its echelon; ExpandOrganization then reads the lines below a formation's heading, up to a
 * blank line, and calls itself for each chosen subunit that is not a platoon. Platoons get their
 * values from the catalogue, and costs are summed on the way back up. One parser serves root and
 * subunit lines. It uses the shared alternative rolls and the last unit number, so the order in
 * which lines are read affects the result.
 */
#include "frontend/common/oob_builder.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/random_numbers.h"
#include "gamedata/scrambler.h"
#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

namespace frontend {

int32_t g_alternativeRolls[5] = {50, 50, 50, 50, 50};
// Starts at 1, so a '#' that comes before any '$' or '@' gives "1st".
int32_t g_lastUnitNumber = 1;
bool g_orgPickerActive = false;

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }
// ReadTemplateToken stops in front of these, which leaves the marker for ExpandNameMarkers to
// replace.
bool IsMarker(char c) { return c == '#' || c == '$' || c == '&' || c == '@'; }

// Sizes 1 to 5 reuse a stored roll, so lines of the same size with the same weights pick the same
// position; other digits get a new roll per call.
int RollForSizeDigit(int digit) {
    if (digit >= 1 && digit <= 5) return g_alternativeRolls[digit - 1];
    return Random(100);
}

// A whole number as atoi reads it: blanks, a sign, digits up to the first
// other character. False when there are no digits; huge values stop early.
bool ReadLeadingNumber(const char* text, int64_t& value) {
    while (IsBlankChar(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    if (*text < '0' || *text > '9') return false;
    int64_t n = 0;
    // The bound is tested before each further digit, so n stays below 2.2e10 and cannot overflow
    // 64 bits. A number cut off here is still above INT32_MAX and fails the callers' range checks.
    for (; *text >= '0' && *text <= '9' && n <= INT32_MAX; ++text) n = n * 10 + (*text - '0');
    value = negative ? -n : n;
    return true;
}

// The number of a field, or false when there is none or it lies outside lo..hi.
bool ReadBoundedNumber(const char* text, int32_t lo, int32_t hi, int32_t& value) {
    int64_t n = 0;
    if (!ReadLeadingNumber(text, n) || n < lo || n > hi) return false;
    value = static_cast<int32_t>(n);
    return true;
}

void ReportDataError(const std::string& text) {
    ShowGeneratorMessage(text, "Data Error", GeneratorMessageIcon::kError);
}

// A calendar month of a two-digit year as a yymm00 date, or false.
bool TemplateDate(const std::string& yearText, const std::string& monthText, int32_t& date) {
    int32_t year = 0, month = 0;
    if (!ReadBoundedNumber(yearText.c_str(), 0, 99, year) || !ReadBoundedNumber(monthText.c_str(), 1, 12, month))
        return false;
    // June 1944, read as 44 and 6, becomes 440600.
    date = year * 10000 + month * 100;
    return true;
}

// Weights are percentages; a line cannot hold enough of these to overflow a roll.
constexpr int kMaxWeight = 100000;

// The weight of "(weight)": none counts as 0; -1 when it is out of range.
int TokenNumber(const std::string& token) {
    std::size_t i = 0;
    while (i < token.size() && (token[i] == '(' || IsBlankChar(token[i]))) ++i;
    int64_t n = 0;
    if (!ReadLeadingNumber(token.c_str() + i, n)) return 0;
    return n >= 0 && n <= kMaxWeight ? static_cast<int>(n) : -1;
}

// Far above any real corps and its seven echelons: templates whose formations
// each hold the next twice would otherwise double the work with every level.
constexpr int32_t kMaxExpandedUnits = 100000;
// Also keeps the difference of two such bounds well inside 32 bits.
constexpr int32_t kMaxNameNumber = 999999;

// Each level is a recursive call with its own template file, so the depth needs a limit apart from
// the unit count.
constexpr std::size_t kMaxExpansionDepth = 32;

// The organization being expanded: its formations, outermost first, and the
// units it holds so far.
struct ExpansionState {
    std::vector<std::string> stack;
    int32_t units = 0;
    bool tooLarge = false;
};

// One state serves the whole recursion. An empty stack marks the outermost call, which resets the
// counts, so only one organization can be expanded at a time.
ExpansionState& Expansion() {
    static ExpansionState state;
    return state;
}

// Platoon records looked up during one cached build.
struct PlatoonRecord {
    bool found = false;
    UnitNode fields;
};

// Indexed by size code 0 to 5; the last entry serves all other codes. Corps have code 5 and are
// kept in the Campaign files.
const char* const kTemplateNames[7] = {"Company", "Battalion", "Regiment", "Brigade", "Division", "Campaign", "Army"};

// The nation's own file wins; the plain one is tried only when that cannot be opened.
bool OpenNumberedFile(GameTextFile& file, const std::string& numbered, const std::string& plain) {
    return file.Open(numbered) || file.Open(plain);
}

bool OpenCatalogueOf(GameTextFile& file, int nation) {
    return OpenNumberedFile(file, platform::StrPrintf("platoon%02d.obx", nation), "platoon.obx");
}

// Parses "first word, strength, 16 numbers and a word, cost, four flag words,
// one number, start year, start month, end year, end month, three numbers".
// The date window is taken from the same columns as the editors' catalogue
// reader (27 to 30); a date outside the calendar is a data error and the
// line counts as missing.
bool ParsePlatoonRecord(UnitNode& node, const std::string& line) {
    platform::TextReader in{std::string_view(line)};
    std::string word;
    int32_t skip = 0;
    in >> word >> node.strength;
    for (int i = 0; i < 16; ++i) in >> skip;
    in >> word >> node.cost;
    for (uint32_t& mask : node.classMask) in >> mask;
    std::string startYear, startMonth, endYear, endMonth;
    in >> skip >> startYear >> startMonth >> endYear >> endMonth;
    node.maxStrength = node.strength;
    // A line that ends before the dates leaves their texts empty, so it is rejected here as well.
    if (!TemplateDate(startYear, startMonth, node.dateFrom) || !TemplateDate(endYear, endMonth, node.dateTo)) {
        ReportDataError(platform::StrPrintf("The catalogue line of %s has a date outside the calendar.",
                                            line.substr(0, line.find(' ')).c_str()));
        return false;
    }
    // The type name: the field after the first comma, running to the next.
    std::size_t comma = line.find(',');
    std::string name;
    if (comma != std::string::npos) {
        // Repeated commas and blanks are skipped: "x,, Rifle squad ,y" gives "Rifle squad".
        std::size_t from = comma + 1;
        while (from < line.size() && (line[from] == ',' || IsBlankChar(line[from]))) ++from;
        std::size_t to = line.find(',', from);
        name = line.substr(from, to == std::string::npos ? std::string::npos : to - from);
        while (!name.empty() && IsBlankChar(name.back())) name.pop_back();
    }
    node.text = name.substr(0, kUnitTextLength);
    // Taken only once the dates have passed, so a rejected line uses up no id.
    node.unitId = TakeNextUnitId();
    return true;
}

bool FindPlatoonLine(const std::string& designation, std::string& found) {
    GameTextFile file;
    if (!OpenCatalogueOf(file, DesignationNation(designation))) return false;
    std::string line;
    while (file.ReadLine(line)) {
        if (!UnscrambleText(line)) return false;  // BuildOrganization has said why
        // The match must be followed by a blank or the end of the line, or a short designation
        // would match the start of a longer one.
        if (line.compare(0, designation.size(), designation) == 0 &&
            (line.size() == designation.size() || IsBlankChar(line[designation.size()]))) {
            found = line;
            return true;
        }
    }
    return false;
}

// What a catalogue line gives a node.
void CopyPlatoonFields(const UnitNode& from, UnitNode& to) {
    to.strength = from.strength;
    to.maxStrength = from.maxStrength;
    to.cost = from.cost;
    std::copy(from.classMask, from.classMask + 4, to.classMask);
    to.dateFrom = from.dateFrom;
    to.dateTo = from.dateTo;
    to.text = from.text;
}

// Unlike CopyPlatoonFields, this leaves the dates alone, so the window of the template line stays
// in force. The node also keeps the id from its own line; the record's id is dropped. A platoon
// missing from the catalogue gets the values of a blank UnitNode.
void FillPlatoonFromTemplate(UnitNode& node) {
    UnitNode record;
    LoadPlatoonRecord(record, node.designation);
    node.strength = record.strength;
    node.maxStrength = record.maxStrength;
    node.cost = record.cost;
    std::copy(record.classMask, record.classMask + 4, node.classMask);
    node.text = record.text;
}

// The echelon letter's name-list file.
std::string UnitNameFile(const UnitNode& node) {
    // Letters not listed below use the company list. The nation is not padded here: a battalion of
    // nation 2 uses "battalion2.txt".
    const char* base = "company";
    switch (DesignationLetter(node.designation)) {
    case 'A': base = "army"; break;
    case 'B': base = "battalion"; break;
    case 'D': base = "division"; break;
    case 'G': base = "brigade"; break;
    case 'K': base = "corps"; break;
    case 'R': base = "regiment"; break;
    default: break;
    }
    return platform::StrPrintf("%s%d.txt", base, DesignationNation(node.designation));
}

// The parts of a line common to both forms; sets plus when the line carries
// '+' before its designation.
int ParseTemplateLine(UnitNode& node, const std::string& line, const char* varied, bool& plus) {
    ResetUnitNode(node);
    // Every parsed line takes an id, even one that is then rejected, so the ids in a tree can have
    // gaps.
    node.unitId = TakeNextUnitId();
    plus = false;
    const char* p = line.c_str();
    std::string token;
    std::string dates[4];
    for (std::string& d : dates) p += ReadTemplateToken(p, d);
    if (!TemplateDate(dates[0], dates[1], node.dateFrom) || !TemplateDate(dates[2], dates[3], node.dateTo)) {
        ReportDataError("The template line \"" + line + "\" has a date outside the calendar.");
        return 0;
    }

    // From here on p stays in front of the token just read and n holds its length, so a token that
    // a step does not want is left for the next step.
    int n = ReadTemplateToken(p, token);
    if (token == "+") {
        plus = true;
        p += n;
        n = ReadTemplateToken(p, token);
    }
    std::string designation;
    if (!token.empty() && token[0] == '(') {
        // Weighted alternatives share one roll.
        bool skipToVaried = varied && *varied && line.find(varied) != std::string::npos;
        // Stands only when the first alternative has no size digit from 1 to 9; otherwise that
        // digit decides the roll for the whole line.
        int roll = Random(100);
        bool first = true;
        // Each weight that fails is taken off the roll: with weights 30, 50 and 20, a roll of 60
        // fails the first, drops to 30 and picks the second. After a choice the loop goes on only
        // to move p past the other alternatives.
        while (!token.empty() && token[0] == '(') {
            int weight = TokenNumber(token);
            if (weight < 0) {
                ReportDataError("The template line \"" + line + "\" has a weight out of range.");
                return 0;
            }
            p += n;
            std::string alternative;
            p += ReadTemplateToken(p, alternative);
            if (first) {
                char digit = DesignationSizeDigit(alternative);
                if (digit >= '1' && digit <= '9') roll = RollForSizeDigit(digit - '0');
                first = false;
            }
            if (designation.empty()) {
                // In a variant line, alternatives listed before the previous version's designation
                // are passed over at the cost of their weight, so the variant cannot fall back to
                // one of them.
                if (skipToVaried && alternative != varied) {
                    roll -= weight;
                } else {
                    skipToVaried = false;
                    if (roll < weight)
                        designation = alternative;
                    else
                        roll -= weight;
                }
            }
            n = ReadTemplateToken(p, token);
        }
        // Weights may add up to less than 100: with 30 and 50, a roll of 90 means that the line
        // gives no unit.
        if (designation.empty()) return 0;
    } else {
        designation = token;
        p += n;
    }
    if (DesignationAsNumber(designation) < 0) {
        ReportDataError("The template line \"" + line + "\" has a designation out of range.");
        return 0;
    }
    SetDesignation(node, designation);

    n = ReadTemplateToken(p, token);
    // A lone digit is the morale; anything longer, such as "12", is already the first word of the
    // name.
    if (token.size() == 1 && token[0] >= '0' && token[0] <= '9') {
        node.morale = token[0] - '0';
        p += n;
        n = ReadTemplateToken(p, token);
    }
    p += n;
    while (IsBlankChar(*p)) ++p;
    std::string name = token;
    // The first word has been split off and only the start of the rest is tested, so a marker is
    // replaced only when it begins the name or follows its first word.
    std::string rest = ExpandNameMarkers(node, p);
    if (!token.empty() && !rest.empty()) name += ' ';
    name += rest;
    // Blanks before a trailing comment are not part of the name.
    while (!name.empty() && IsBlankChar(name.back())) name.pop_back();
    node.name = name.substr(0, kUnitTextLength);
    if (node.designation.empty() || IsNeverBuilt(node.designation)) return 0;
    return 1;
}


// The cache scope in which the platoon memo was filled; a different generation empties the memo.
uint64_t g_platoonCacheScope = 0;

}  // namespace

std::string CleanTemplateLine(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\n') break;
        if (c == '[') {
            std::size_t close = raw.find(']', i + 1);
            // A comment without its closing bracket runs to the end of the line.
            if (close == std::string::npos) break;
            i = close;
            continue;
        }
        out.push_back(c);
    }
    // A line with only blanks or a comment comes out empty, and within a formation's section that
    // ends the section.
    std::size_t first = out.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : out.substr(first);
}

int ReadTemplateToken(const char* text, std::string& token) {
    token.clear();
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
    // The token stays empty and only the blanks are counted, so the caller finds the marker at its
    // new position.
    if (IsMarker(*p)) return static_cast<int>(p - text);
    if (*p == '(' || *p == '[') {
        // Blanks inside the brackets belong to the token, so a weight stays in one piece.
        while (*p && *p != '\r') {
            token.push_back(*p);
            if (*p++ == ')') break;
        }
    } else if (*p == '+') {
        token = "+";
        ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && !IsMarker(*p) && *p != '(')
            token.push_back(*p++);
    }
    return static_cast<int>(p - text);
}

std::string UnitOrdinalSuffix(int n) {
    // The tens digit decides first: 11 and 112 take "th", while 21 takes "st".
    if (n / 10 % 10 == 1) return "th";
    switch (n % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

// Takes the largest value that fits each time: 49 takes XL, then IX for the remaining 9, giving
// "XLIX". Zero and negative numbers give an empty text, and nothing more is added once the text
// has reached kUnitTextLength.
std::string UnitRomanNumeral(int n) {
    static const struct { int value; const char* symbol; } kSymbols[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    for (const auto& s : kSymbols) {
        while (n >= s.value && out.size() < kUnitTextLength) {
            out += s.symbol;
            n -= s.value;
        }
    }
    return out;
}

std::string ExpandNameMarkers(const UnitNode& node, const std::string& rest) {
    if (rest.empty()) return rest;
    const char marker = rest[0];
    if (marker == '$' || marker == '@') {
        std::size_t after = 1;
        // The range used without brackets; "$(5)" replaces only its lower bound.
        int32_t lo = 0, hi = 100;
        if (after < rest.size() && rest[after] == '(') {
            std::size_t dash = rest.find('-', after);
            std::size_t close = rest.find(')', after);
            // A missing number counts as 0; one outside the bounds is a data error.
            int64_t from = 0, to = 100;
            if (!ReadLeadingNumber(rest.c_str() + after + 1, from)) from = 0;
            // The dash counts only inside the brackets, since the name after them may hold one of
            // its own.
            if (dash != std::string::npos && (close == std::string::npos || dash < close) &&
                !ReadLeadingNumber(rest.c_str() + dash + 1, to))
                to = 0;
            if (from < 0 || from > kMaxNameNumber || to < 0 || to > kMaxNameNumber) {
                ReportDataError(platform::StrPrintf("The name of %s numbers its units outside 0 to %d.",
                                                    node.designation.c_str(), kMaxNameNumber));
                return rest;
            }
            lo = static_cast<int32_t>(from);
            hi = static_cast<int32_t>(to);
            after = close == std::string::npos ? rest.size() : close + 1;
        }
        std::string tail = rest.substr(after);
        // No number is drawn and g_lastUnitNumber stays as it was. A dot meant to follow the
        // number goes too, so "$. Infantry" is listed as "Infantry".
        if (g_orgPickerActive) {
            if (!tail.empty() && tail[0] == '.') tail[0] = ' ';
            std::size_t first = tail.find_first_not_of(" \t");
            return first == std::string::npos ? std::string() : tail.substr(first);
        }
        // The max keeps a range written backwards from passing a negative bound to Random.
        int number = lo + Random(std::max(hi - lo, 0));
        if (number == 0) number = 1;
        g_lastUnitNumber = number;
        if (marker == '@') return UnitRomanNumeral(number) + tail;
        // A dot after the marker replaces the suffix: for 45, "$ Infantry" gives "45th Infantry"
        // and "$. Infantry" gives "45. Infantry".
        bool plain = !tail.empty() && tail[0] == '.';
        return std::to_string(number) + (plain ? "" : UnitOrdinalSuffix(number)) + tail;
    }
    if (marker == '#') {
        if (g_orgPickerActive) return "";
        std::string tail = rest.substr(1);
        bool plain = !tail.empty() && tail[0] == '.';
        return std::to_string(g_lastUnitNumber) + (plain ? "" : UnitOrdinalSuffix(g_lastUnitNumber)) + tail;
    }
    if (marker == '&') {
        GameTextFile file;
        if (!file.Open(UnitNameFile(node))) return rest;
        std::string line, chosen;
        // Picks a line in one pass without knowing how many there are: the first is taken, and
        // line k then replaces the choice with a chance of about 1 in k.
        for (int k = 1; file.ReadLine(line); ++k)
            if (Random(100) / 100.0 <= 1.0 / k) chosen = line;
        return chosen + rest.substr(1);
    }
    return rest;
}

bool FindTemplateLine(GameTextFile& file, const std::string& designation) {
    std::string raw;
    bool platoon = IsPlatoonDesignation(designation);
    while (file.ReadLine(raw)) {
        std::string line = CleanTemplateLine(raw);
        // A template heading has dates before its designation, so the designation is searched for
        // anywhere in the line. On success the file stands just after the heading, where the
        // subunits begin.
        if (platoon ? line.compare(0, designation.size(), designation) == 0
                    : line.find(designation) != std::string::npos)
            return true;
    }
    return false;
}

// A '+' has no effect here: the version lines that follow reach the caller as lines of their own.
int ParseOrganizationLine(UnitNode& node, const std::string& line) {
    bool plus = false;
    return ParseTemplateLine(node, line, nullptr, plus);
}

int ParseSubunitLine(UnitNode& node, const std::string& line, GameTextFile* file, const char* variedDesignation) {
    bool plus = false;
    int result = ParseTemplateLine(node, line, variedDesignation, plus);
    // The '+' variants follow line by line; a blank line ends the chain and
    // is left for the caller (it also ends the formation's section).
    std::string varied = node.designation;
    UnitNode* tail = &node;
    while (tail->nextVariant) tail = tail->nextVariant;
    // The chain is read on even when the first line gave no unit; otherwise the caller would take
    // its variants for separate subunits.
    while (plus && file) {
        std::size_t mark = file->Tell();
        std::string raw;
        if (!file->ReadLine(raw)) break;
        std::string next = CleanTemplateLine(raw);
        if (next.empty()) {
            file->Seek(mark);
            break;
        }
        auto* variant = new UnitNode;
        bool variantPlus = false;
        if (ParseTemplateLine(*variant, next, varied.c_str(), variantPlus)) {
            // The next line is matched against the latest version, not the first.
            varied = variant->designation;
            tail->nextVariant = variant;
            tail = variant;
        } else {
            delete variant;
        }
        plus = variantPlus;
    }
    // The caller discards a failed node, so the variants hung on it are freed here.
    if (!result) {
        FreeUnitTree(node.nextVariant);
        node.nextVariant = nullptr;
    }
    return result;
}

void LoadPlatoonRecord(UnitNode& node, const std::string& designation) {
    static std::map<std::string, PlatoonRecord> memo;
    if (GameTextFileCacheScope::Active()) {
        if (g_platoonCacheScope != GameTextFileCacheScope::Generation()) {
            memo.clear();
            g_platoonCacheScope = GameTextFileCacheScope::Generation();
        }
        auto it = memo.find(designation);
        if (it != memo.end()) {
            if (!it->second.found) return;
            CopyPlatoonFields(it->second.fields, node);
            // A record from the memo still takes a new id, as a freshly parsed one does, so
            // platoons do not share ids.
            node.unitId = TakeNextUnitId();
            return;
        }
    }
    std::string line;
    PlatoonRecord record;
    if (FindPlatoonLine(designation, line) && ParsePlatoonRecord(record.fields, line)) {
        record.found = true;
        CopyPlatoonFields(record.fields, node);
        node.unitId = record.fields.unitId;
    }
    // A failure is stored as well, so within a scope a bad line is reported once and not for each
    // platoon that names it.
    if (GameTextFileCacheScope::Active()) memo[designation] = record;
}

bool PlatoonTypeExists(int type) {
    std::string line;
    // The type is padded to five digits: 1203 is looked up as P01203.
    return FindPlatoonLine(platform::StrPrintf("P%05d", type), line);
}

bool OpenEchelonTemplate(GameTextFile& file, int nation, int sizeCode) {
    // Code 1 with nation 3 tries "Battalion03.OOB", then "Battalion.OOB".
    const char* base = kTemplateNames[sizeCode >= 0 && sizeCode < 6 ? sizeCode : 6];
    std::string plain = sizeCode == 5 ? "Campaign.oob" : std::string(base) + ".OOB";
    return OpenNumberedFile(file, platform::StrPrintf("%s%02d.OOB", base, nation), plain);
}

bool OpenTemplateFor(GameTextFile& file, const std::string& designation) {
    if (IsPlatoonDesignation(designation)) return OpenCatalogueOf(file, DesignationNation(designation));
    char digit = DesignationSizeDigit(designation);
    // A designation without a size digit goes to the army files, as do digits 6 to 9.
    int size = digit >= '0' && digit <= '9' ? digit - '0' : 6;
    return OpenEchelonTemplate(file, DesignationNation(designation), size);
}

int32_t ExpandOrganization(UnitNode* node, int32_t date) {
    if (!node) return 0;
    GameTextFile file;
    if (!OpenTemplateFor(file, node->designation)) return 0;
    ExpansionState& state = Expansion();
    auto& stack = state.stack;
    // The stack holds only the formations above this one, so a designation may occur many times
    // side by side but not below itself.
    if (std::find(stack.begin(), stack.end(), node->designation) != stack.end()) {
        ShowGeneratorMessage(platform::StrPrintf("The organization %s contains itself; it is left without units.",
                                                 node->designation.c_str()),
                             "Data Error", GeneratorMessageIcon::kError);
        return 0;
    }
    if (stack.empty()) {
        state.units = 0;
        state.tooLarge = false;
    }
    if (state.tooLarge) return 0;
    // Only the flag is set here; the outermost call drops the tree and reports it once.
    if (stack.size() >= kMaxExpansionDepth) {
        state.tooLarge = true;
        return 0;
    }
    stack.push_back(node->designation);
    // The result is not needed: without a heading the file is at its end, and the loop below adds
    // nothing.
    FindTemplateLine(file, node->designation);
    int32_t total = 0;
    std::string raw;
    while (file.ReadLine(raw)) {
        std::string line = CleanTemplateLine(raw);
        if (line.empty()) break;
        auto* unit = new UnitNode;
        if (!ParseSubunitLine(*unit, line, &file, nullptr)) {
            delete unit;
            continue;
        }
        unit->strength = 5;
        // The first version valid at the date, or the last one.
        UnitNode* chosen = unit;
        UnitNode* before = nullptr;
        // Walks the '+' chain: with windows 390100 to 411200 and 420100 to 451200, the date 430600
        // passes over the first version and stops at the second.
        while (!IsDateInWindow(date, chosen->dateFrom, chosen->dateTo) && chosen->nextVariant) {
            before = chosen;
            chosen = chosen->nextVariant;
        }
        if (!IsDateInWindow(date, chosen->dateFrom, chosen->dateTo)) {
            FreeUnitSubtree(unit);
            continue;
        }
        if (before) {
            // Cutting the link first takes the chosen version out of the chain that is freed next.
            before->nextVariant = nullptr;  // the versions before it are obsolete
            FreeUnitSubtree(unit);
        }
        AttachChild(chosen, node);
        if (++state.units > kMaxExpandedUnits) state.tooLarge = true;
        // The unit is already attached at this point, so it goes with the rest when the outermost
        // call frees the tree.
        if (state.tooLarge) break;
        // Set before the recursion, so a formation's morale is the floor for everything built
        // below it: under a formation with 6, a unit listed with 4 gets 6.
        chosen->morale = std::max(chosen->morale, node->morale);
        if (IsPlatoonDesignation(chosen->designation)) {
            FillPlatoonFromTemplate(*chosen);
            total += chosen->cost;
        } else {
            total += ExpandOrganization(chosen, date);
        }
    }
    stack.pop_back();
    if (stack.empty() && state.tooLarge) {
        FreeUnitTree(node->firstChild);
        node->firstChild = node->lastChild = nullptr;
        total = 0;
        ShowGeneratorMessage(
            platform::StrPrintf("The organization %s holds more than %d units or %d levels; it is left without units.",
                                node->designation.c_str(), kMaxExpandedUnits, static_cast<int>(kMaxExpansionDepth)),
            "Data Error", GeneratorMessageIcon::kError);
    }
    node->cost = total;
    return total;
}

// Returns a tree that the caller must free, or null after showing a message.
UnitNode* BuildOrganization(int32_t date, int nation, const std::string& designation) {
    if (!GetScrambleKeyText()) {
        ShowGeneratorMessage(kNoScrambleKeyError, "Error", GeneratorMessageIcon::kError);
        return nullptr;
    }
    SeedRandom();
    // The scope lasts until the return, which lets LoadPlatoonRecord reuse its records across the
    // whole tree.
    GameTextFileCacheScope cache;
    int size = 6;
    // Turns the echelon letter into the size code that selects the template file; other letters
    // keep 6, the army file.
    switch (DesignationLetter(designation)) {
    case 'B': size = 1; break;
    case 'C': size = 0; break;
    case 'D': size = 4; break;
    case 'G': size = 3; break;
    case 'K': size = 5; break;
    case 'R': size = 2; break;
    default: break;
    }
    GameTextFile file;
    if (OpenEchelonTemplate(file, nation, size)) {
        std::string raw;
        while (file.ReadLine(raw)) {
            std::string line = CleanTemplateLine(raw);
            if (line.empty()) continue;
            auto* root = new UnitNode;
            // Lines are parsed before they are compared, because a weighted line has no fixed
            // designation until its roll is made.
            if (ParseOrganizationLine(*root, line) && root->designation == designation) {
                root->strength = 5;
                ExpandOrganization(root, date);
                return root;
            }
            FreeUnitTree(root);
        }
    }
    // Reached both when no template file opens and when no line gives the designation.
    ShowGeneratorMessage("No Units on File", "");
    return nullptr;
}

// The result keeps the order of the file and does not remove duplicates. A line with weighted
// alternatives is judged only by the one its roll picks.
std::vector<std::string> ListCorpsOrganizations(int nation, int32_t date, int role) {
    std::vector<std::string> list;
    GameTextFile file;
    if (!OpenEchelonTemplate(file, nation, 5)) return list;
    std::string raw;
    while (file.ReadLine(raw)) {
        std::string line = CleanTemplateLine(raw);
        if (line.empty()) continue;
        UnitNode node;
        if (!ParseOrganizationLine(node, line)) continue;
        // The nation is checked because the plain Campaign file serves any nation without a file
        // of its own. Number 999 is kept out of the list.
        if (DesignationLetter(node.designation) == 'K' && IsDateInWindow(date, node.dateFrom, node.dateTo) &&
            NationMatches(DesignationNation(node.designation), nation) &&
            DesignationRole(node.designation) == role && DesignationNumber(node.designation) != 999)
            list.push_back(node.designation);
    }
    return list;
}

}  // namespace frontend
