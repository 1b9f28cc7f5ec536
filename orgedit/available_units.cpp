/*
 * Reads the platoon catalogues and the organization template files into one table and answers
 * look-ups by level and reference. Loading climbs from the platoons to the top level, because each
 * slot choice is resolved to a table entry while its line is parsed, so what it names must already
 * be loaded. Lines are stripped of comments, then go to the header, slot and choice parsers in
 * turn. Errors travel back as text, empty for success, and gain the file name and line number at
 * the file stage.
 */
#include "orgedit/available_units.h"

#include <memory>

#include "gamedata/nations.h"
#include "platform/core/text_writer.h"

namespace {

const char* const kSingleNames[kTopTemplateLevel + 1] = {
    "", "company.oob", "battalion.oob", "regiment.oob", "brigade.oob", "division.oob", "corps.oob", "army.oob"};
const char* const kNationPatterns[kTopTemplateLevel + 1] = {"",
                                                            "company%02d.oob",
                                                            "battalion%02d.oob",
                                                            "regiment%02d.oob",
                                                            "brigade%02d.oob",
                                                            "division%02d.oob",
                                                            "corps%02d.oob",
                                                            "army%02d.oob"};
const char kLevelLetters[] = "PCBRGDKA";

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// "00301" leaves "301". A field made only of zeros is eaten whole, so no digit is left for the
// number read that follows.
void SkipZeros(platform::TextReader& in) {
    while (in.peek() == '0') in.get();
}

// Year, month, year, month; one '0' before each month is skipped.
bool ReadDateWindow(platform::TextReader& in, int32_t& startYear, int32_t& startMonth, int32_t& endYear,
                    int32_t& endMonth) {
    in >> startYear;
    // The blanks go first so that the test for '0' sees the month's first character: "39 01 45 12"
    // gives 39, 1, 45 and 12.
    in.SkipWhite();
    if (in.peek() == '0') in.get();
    in >> startMonth >> endYear;
    in.SkipWhite();
    if (in.peek() == '0') in.get();
    in >> endMonth;
    return !in.fail();
}

bool IsBlank(const std::string& line) {
    for (char c : line)
        if (!platform::IsWhite(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

int OrgLevelFromLetter(char letter) { return GetLevelFromLetter(letter); }

const char* TemplateSingleFileName(int level) {
    return level >= 1 && level <= kTopTemplateLevel ? kSingleNames[level] : "";
}

const char* TemplateNationFilePattern(int level) {
    return level >= 1 && level <= kTopTemplateLevel ? kNationPatterns[level] : "";
}

bool ReadTemplateLine(platform::TextReader& in, int& lineCounter, std::string& line) {
    for (;;) {
        if (!in.getline(line)) return false;
        ++lineCounter;
        std::size_t open = line.find('[');
        // A line without a bracket is returned even when blank, since a blank line ends a record.
        // A line that is blank only once its comment is cut is skipped and leaves the record open.
        if (open == std::string::npos) return true;
        std::size_t close = line.find(']', open + 1);
        if (close == std::string::npos)
            line.erase(open);
        else
            line.erase(open, close - open + 1);
        if (!IsBlank(line)) return true;
    }
}

std::string SlotChoice::Parse(platform::TextReader& in, const CAvailableUnitTable& table) {
    in.SkipWhite();
    if (in.peek() == '(') {
        in.get();
        in.SkipWhite();
        SkipZeros(in);
        // The zeros are already skipped, so "(060)" gives 60, while "(0)" arrives here at ')' and
        // is refused.
        if (!IsDigit(in.peek())) return "Invalid unit probability value";
        in >> probability;
        if (in.fail()) return "Invalid unit probability value";
        in.SkipWhite();
        if (in.get() != ')') return "Missing right parenthesis in unit probability";
    }
    char letter = 0;
    in >> letter;
    if (in.fail() || IsDigit(letter)) return "Missing unit type prefix";
    SkipZeros(in);
    uint32_t reference = 0;
    in >> reference;
    if (in.fail()) return "Missing unit reference number";
    entry = table.Find(OrgLevelFromLetter(letter), reference);
    if (!entry) return platform::StrPrintf("Invalid unit reference number: %lu", static_cast<unsigned long>(reference));
    return "";
}

bool TemplateSlot::IsAvailableAt(int month, int year) const {
    if (year < startYear || year > endYear) return false;
    // Must come before the one-sided tests: for a window from month 6 to 9 of one year, the
    // start-year test alone would accept month 11.
    if (startYear == endYear) return month >= startMonth && month <= endMonth;
    if (year == startYear) return month >= startMonth;
    if (year == endYear) return month <= endMonth;
    return true;
}

// A slot whose first choice is a platoon type also gives 0, so 0 does not prove the slot empty.
int TemplateSlot::GetLevel() const {
    const auto* first = choices.First();
    return first && first->value.entry ? first->value.entry->level : 0;
}

std::string TemplateSlot::ParseLine(platform::TextReader& in, const CAvailableUnitTable& table) {
    if (!ReadDateWindow(in, startYear, startMonth, endYear, endMonth)) return "Invalid unit date range";
    in.SkipWhite();
    if (in.peek() == '+') {
        in.get();
        plus = 1;
    }
    // At least one choice is required, and a further one must open with '('. In "(60) P1 (40) P101
    // $(1-9). Platoon" the loop ends at '$' and the rest becomes the name.
    do {
        SlotChoice choice;
        std::string error = choice.Parse(in, table);
        if (!error.empty()) return error;
        choices.Append(choice);
        in.SkipWhite();
    } while (in.peek() == '(');
    name = CHeapString(in.remaining());
    return "";
}

std::string COrgTemplate::ParseHeader(platform::TextReader& in, int32_t fileLevel) {
    if (!ReadDateWindow(in, startYear, startMonth, endYear, endMonth)) return "Invalid unit date range";
    char letter = 0;
    in >> letter;
    if (in.fail() || IsDigit(letter)) return "Missing unit type prefix";
    SkipZeros(in);
    uint32_t ref = 0;
    in >> ref;
    if (in.fail()) return "Missing unit reference number";
    // Stored before the level check, so a header with another level's letter still leaves a
    // nonzero reference, and the loader keeps that record.
    reference = ref;
    if (OrgLevelFromLetter(letter) != fileLevel)
        return platform::StrPrintf("Invalid unit type prefix: %lu", static_cast<unsigned long>(ref));
    in >> morale;
    if (in.fail()) {
        morale = 6;
        return "Missing unit morale";
    }
    in.get();  // the blank before the name
    name = CHeapString(in.remaining());
    return "";
}

std::string COrgTemplate::Read(int32_t fileLevel, platform::TextReader& in, int& lineCounter,
                               const CAvailableUnitTable& table) {
    slots.Clear();
    name = "";
    level = fileLevel;
    std::string line;
    do {
        if (!ReadTemplateLine(in, lineCounter, line)) return "";
    } while (IsBlank(line));
    {
        platform::TextReader header{std::string_view(line)};
        ParseHeader(header, fileLevel);  // a bad header is not reported
    }
    for (;;) {
        // The end of the file closes a record just as a blank line does, so the last record needs
        // no blank line after it.
        if (!ReadTemplateLine(in, lineCounter, line) || IsBlank(line)) return "";
        TemplateSlot slot;
        platform::TextReader slotLine{std::string_view(line)};
        std::string error = slot.ParseLine(slotLine, table);
        if (!error.empty()) return error;
        slots.Append(slot);
    }
}

std::string CAvailableUnitTable::LoadAll() {
    std::string error = LoadPlatoons();
    for (int32_t level = 1; error.empty() && level <= kTopTemplateLevel; ++level)
        error = LoadTemplates(level, TemplateSingleFileName(level), TemplateNationFilePattern(level));
    return error;
}

std::string CAvailableUnitTable::LoadPlatoons() {
    // One flag serves all nations: a single nation file that opens rules out the common file.
    bool opened = false;
    for (int n = 0; n < nationCount_; ++n) {
        std::string error = entries_.ReadFile(platform::StrPrintf("platoon%02d.obx", n), opened);
        if (!error.empty()) return error;
    }
    if (!opened) return entries_.ReadFile("platoon.obx", opened);
    return "";
}

std::string CAvailableUnitTable::LoadTemplates(int32_t level, const char* singleName, const char* nationPattern) {
    bool opened = false;
    for (int n = 0; n < nationCount_; ++n) {
        std::string error = LoadTemplateFile(level, platform::StrPrintf(nationPattern, n), opened);
        if (!error.empty()) return error;
    }
    if (!opened) return LoadTemplateFile(level, singleName, opened);
    return "";
}

std::string CAvailableUnitTable::LoadTemplateFile(int32_t level, const std::string& fileName, bool& opened) {
    platform::TextReader in;
    if (!in.Open(fileName)) return "";
    opened = true;
    int lineCounter = 0;
    // Each pass reads one record into a new entry. Trailing blank lines give a last entry with
    // reference 0, which its unique_ptr deletes.
    while (in.good()) {
        auto entry = std::make_unique<COrgTemplate>(level);
        std::string error = entry->Read(level, in, lineCounter, *this);
        if (!error.empty())
            return platform::StrPrintf("File %s: line %d: %s", fileName.c_str(), lineCounter, error.c_str());
        // The table takes ownership here, and later records of the same file can now name this
        // entry too.
        if (entry->reference != 0) entries_.Append(entry.release());
    }
    return "";
}

namespace {
// The level fills the upper 32 bits and the reference the lower, so level 7 with reference 1 gives
// 0x700000001, and equal references on different levels stay apart.
uint64_t IndexKey(int32_t level, uint32_t reference) {
    return static_cast<uint64_t>(static_cast<uint32_t>(level)) << 32 | reference;
}
}  // namespace

void CAvailableUnitTable::UpdateIndex() const {
    const CLinkedList<CAvailableUnit*>& list = entries_.Entries();
    for (auto* n = indexed_ ? indexed_->next : list.First(); n; n = n->next) {
        // emplace leaves an existing key alone, so the entry loaded first wins among duplicates.
        // Level and reference must be final by now, as the key is not computed again.
        index_.emplace(IndexKey(n->value->level, n->value->reference), n->value);
        indexed_ = n;
    }
}

// Although const, a look-up may extend the index, so threads sharing one table need a lock.
CAvailableUnit* CAvailableUnitTable::Find(int32_t level, uint32_t reference) const {
    UpdateIndex();
    auto it = index_.find(IndexKey(level, reference));
    return it == index_.end() ? nullptr : it->second;
}

bool CAvailableUnitTable::HasNation(int nation) const {
    for (CAvailableUnit* e : entries_.Entries())
        if (GetRefNation(e) == nation) return true;
    return false;
}
