/*
 * Builds the platoon catalogue from its scrambled files and answers lookups in it. LoadAll passes
 * each file name to ReadFile, which turns every line into an entry, gives it a group index worked
 * out from the entries already listed, and then appends it. Lookups walk the list from the front,
 * so file order decides which of two equal references is found. The table owns its entries, and
 * the pointers it hands out last only until Clear.
 */
#include "gamedata/platoon_types.h"

#include <memory>

#include "gamedata/nations.h"
#include "gamedata/scrambler.h"
#include "platform/core/text_writer.h"

int RefNation(int32_t level, uint32_t reference) {
    // Reference 12045 at level 0 gives 12045 / 1000 = 12, nation 12; a formation needs two more
    // digits below the nation, so 1204500 gives 12 as well.
    return static_cast<int>(level == 0 ? reference / 1000 % 100 : reference / 100000 % 100);
}

int RefKindDigit(int32_t level, uint32_t reference) {
    // Reference 12345 gives 123 mod 10 = 3, a headquarters. The -1 equals none of the kind
    // constants, so the kind tests are false for formations.
    return level == 0 ? static_cast<int>(reference / 100 % 10) : -1;
}

int RefSide(int32_t level, uint32_t reference) { return GetNationSide(RefNation(level, reference)); }

bool CAvailableUnit::IsAvailableAt(int month, int year) const {
    if (year < startYear || year > endYear) return false;
    // Both months count only when the window lies within one year. For 6/41 to 12/45, month 3 of
    // 41 is too early, while month 3 of 42 lies in a middle year and passes whatever the month.
    if (startYear == endYear) return month >= startMonth && month <= endMonth;
    if (year == startYear) return month >= startMonth;
    if (year == endYear) return month <= endMonth;
    return true;
}

platform::TextReader& CPlatoonType::ReadLine(platform::TextReader& in) {
    CHeapString line;
    if (!line.ReadLine(in)) return in;
    if (!UnscrambleText(line.Buffer())) {
        in.setstate_fail();
        return in;
    }
    // ParseLine works on a reader of its own, so a bad field does not set the fail state that
    // ReadFile tests on the file's stream.
    ParseLine(line.c_str());
    return in;
}

void CPlatoonType::ParseLine(const char* text) {
    platform::TextReader in{std::string_view(text)};
    // The first character is read only to step over it; the record does not keep it.
    char letter;
    in >> letter;
    // A leading zero would select octal reading in the old stream library.
    while (in.peek() == '0') in.get();
    in >> reference >> strength >> value4 >> value5 >> fireCost >> loadCost >> value8 >> speed >> value10 >>
        value11 >> kind;
    for (int32_t& v : values13to16) in >> v;
    in >> value17 >> value18 >> value19;
    iconToken.Read(in);
    in >> cost >> classFlags >> capabilityFlags >> thirdFlags >> fourthFlags >> value26 >> startYear >>
        startMonth >> endYear >> endMonth;
    for (int32_t& v : values31to33) in >> v;
    char separator;
    if (in.get(separator)) name = CHeapString(in.remaining());
    // The rest of the line holds up to three names. "A, B, C" is cut into "A" and "B, C", then the
    // second cut gives "B" and "C". Without a comma all three names are the same.
    SplitAtComma(name, shortName);
    SplitAtComma(shortName, thirdName);
}

void SplitAtComma(CHeapString& text, CHeapString& rest) {
    std::string_view all = text.view();
    std::size_t comma = all.find(',');
    if (comma == std::string_view::npos) {
        rest = text;
        return;
    }
    // Both ends move away from the comma over white space: in "Alpha , Al" the comma is at 6, from
    // goes from 7 to 8 and to goes from 6 to 5, giving "Al" and "Alpha".
    std::size_t from = comma + 1;
    while (from < all.size() && platform::IsWhite(static_cast<unsigned char>(all[from]))) ++from;
    std::size_t to = comma;
    while (to > 0 && platform::IsWhite(static_cast<unsigned char>(all[to - 1]))) --to;
    // Both parts are built before either string is assigned, because all still looks into text's
    // buffer.
    CHeapString after(all.substr(from));
    CHeapString before(all.substr(0, to));
    rest = after;
    text = before;
}

std::string CPlatoonTypeTable::LoadAll(const char* singleName, const char* nationPattern) {
    bool opened = false;
    for (int n = 0; n < kNationCount; ++n) {
        // A missing file returns "" and leaves opened alone, so the loop goes on; one existing
        // nation file is enough to keep the single file from being read.
        std::string error = ReadFile(platform::StrPrintf(nationPattern, n), opened);
        if (!error.empty()) return error;
    }
    if (!opened) return ReadFile(singleName, opened);
    return "";
}

std::string CPlatoonTypeTable::ReadFile(const std::string& name, bool& opened) {
    platform::TextReader in;
    if (!in.Open(name)) return "";
    opened = true;
    int line = 1;
    while (in.good() && in.peek() != platform::TextReader::kEof) {
        auto type = std::make_unique<CPlatoonType>();
        type->ReadLine(in);
        // The unique_ptr frees the unfinished type on this return, while entries from earlier
        // lines stay in the table.
        if (in.fail()) return platform::StrPrintf("File %s: line %d: error reading data", name.c_str(), line);
        // This must come before Append. Once listed, a type with a new icon token would match
        // itself and keep index 0.
        AssignGroupIndex(type.get());
        entries_.Append(type.release());
        ++line;
    }
    return "";
}

CAvailableUnit* CPlatoonTypeTable::FindById(uint32_t reference) const {
    for (CAvailableUnit* e : entries_)
        if (e->reference == reference) return e;
    return nullptr;
}

const CPlatoonType* CPlatoonTypeTable::FindTypeById(uint32_t reference) const {
    // An entry with the right reference that is no platoon type is passed over and the search goes
    // on.
    for (CAvailableUnit* e : entries_)
        if (e->reference == reference && e->AsPlatoonType()) return e->AsPlatoonType();
    return nullptr;
}

CAvailableUnit* CPlatoonTypeTable::GetAt(int position) const {
    if (position == -1) {
        auto* last = entries_.Last();
        return last ? last->value : nullptr;
    }
    // The cast below would turn a negative position into a huge index, so these are turned away
    // first; -1 has already been handled.
    if (position < 0) return nullptr;
    auto* node = entries_.At(static_cast<std::size_t>(position));
    return node ? node->value : nullptr;
}

int CPlatoonTypeTable::IndexOf(const CAvailableUnit* entry) const {
    int i = 0;
    for (CAvailableUnit* e : entries_) {
        if (e == entry) return i;
        ++i;
    }
    return 0;
}

void CPlatoonTypeTable::AssignGroupIndex(CPlatoonType* type) const {
    // Starting at -1 gives the first type index 0. Icon tokens a, b, a in file order get 0, 1, 0.
    int highest = -1;
    for (CAvailableUnit* e : entries_) {
        const CPlatoonType* t = e->AsPlatoonType();
        if (!t) continue;
        if (t->iconToken == type->iconToken) {
            type->groupIndex = t->groupIndex;
            return;
        }
        if (t->groupIndex > highest) highest = t->groupIndex;
    }
    type->groupIndex = highest + 1;
}

// The list holds bare pointers, so the entries are deleted before the nodes go. Type pointers held
// by unit records must not be used afterwards.
void CPlatoonTypeTable::Clear() {
    for (CAvailableUnit* e : entries_) delete e;
    entries_.Clear();
}
