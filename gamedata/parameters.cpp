/*
 * Reads game parameters, movement records and weapon records, and works out figures from them.
 * CParameterSet reads plain text straight from the stream, while the two record types first
 * descramble a whole line and then parse it with a reader of its own, so a short line cannot take
 * numbers from the next. Record entries for which no number is found keep their former value.
 */
#include "gamedata/parameters.h"

#include <cmath>

#include "gamedata/nations.h"
#include "gamedata/platoon_types.h"
#include "gamedata/scrambler.h"

namespace {

bool ReadDescrambledLine(platform::TextReader& in, std::string& line) {
    return in.getline(line, '\n', 1023) && UnscrambleText(line);
}

void SkipZeros(platform::TextReader& in) {
    while (in.peek() == '0') in.get();
}

// Up to kRanges numbers; the first token that is not one ends the table.
void ReadTable(platform::TextReader& in, int32_t (&table)[WeaponRecord::kRanges]) {
    for (int32_t& v : table) {
        int32_t value;
        in >> value;
        if (in.fail()) return;
        v = value;
    }
}

// Returns a one-based index, or 0 when no entry is positive: 5 0 3 followed by zeros gives 3.
int LastIndex(const int32_t (&table)[WeaponRecord::kRanges]) {
    for (int i = WeaponRecord::kRanges; i >= 1; --i)
        if (table[i - 1] > 0) return i;
    return 0;
}

int32_t FirstValue(const int32_t (&table)[WeaponRecord::kRanges]) {
    for (int32_t v : table)
        if (v != 0) return v;
    return 0;
}

}  // namespace

// GetPercentage also returns 100 outside the table, so a nation and year the file does not name
// read the same as a pair out of range.
CParameterSet::CParameterSet() {
    for (auto& row : percentages)
        for (int32_t& p : row) p = 100;
}

void CParameterSet::Read(platform::TextReader& in) {
    in >> version;
    // A version above 2 leaves the stream unfailed and the other fields as they were, so the
    // caller has to look at version too.
    if (in.fail() || version > 2) return;
    in.get();
    title.ReadLine(in);
    in >> minutesPerTurn >> hexMetres >> maxCountersPerHex >> maxStrengthPerHex >> item6 >> wreckThreshold;

    entryFirst.clear();
    entrySecond.clear();
    entryFive.clear();
    int32_t count;
    in >> count;
    if (in.fail()) return;
    if (count < 0 || count > kMaxEntries) {
        in.setstate_fail();
        return;
    }
    entryFirst.assign(static_cast<std::size_t>(count), 0);
    entrySecond.assign(static_cast<std::size_t>(count), 0);
    // Flat, five numbers per entry: entry 2 occupies 10 to 14.
    entryFive.assign(static_cast<std::size_t>(count) * 5, 0);
    for (int32_t i = 0; i < count; ++i) {
        in >> entryFirst[i] >> entrySecond[i];
        for (int k = 0; k < 5; ++k) in >> entryFive[static_cast<std::size_t>(i) * 5 + k];
    }

    for (int32_t& v : terrainValues) in >> v;
    for (int32_t& v : sideValues) in >> v;
    in >> item60 >> item61;
    if (in.fail()) return;
    for (int32_t& v : obstacleHeight) in >> v;
    in >> smokeHeight;
    for (int32_t& v : items91to94) in >> v;
    in >> item95;
    for (int32_t& v : items96to99) in >> v;
    for (int32_t& v : items100to101) in >> v;
    in >> item102;
    for (int32_t& v : terrainValues2) in >> v;
    for (int32_t& v : items131to134) in >> v;
    if (version != 2) return;

    // Triples of nation, year key and value; a nation or year out of range ends
    // them, the end of the text fails the reading.
    for (;;) {
        int32_t nation, year, value;
        in >> nation;
        if (in.fail() || nation < 0 || nation >= kNationCount) return;
        in >> year >> value;
        if (in.fail() || year < 39 || year > 45) return;
        // Year 41 goes to column 2; a repeated pair overwrites the earlier value.
        percentages[nation][year - 39] = value;
    }
}

int32_t CParameterSet::GetPercentage(int nation, int yearKey) const {
    if (yearKey < 39 || yearKey > 45 || nation < 0 || nation >= kNationCount) return 100;
    return percentages[nation][yearKey - 39];
}

void MovementRecord::Read(platform::TextReader& in) {
    std::string line;
    do {
        if (!ReadDescrambledLine(in, line)) return;
    } while (CHeapString(line.c_str()).IsBlank());
    platform::TextReader fields(line);
    for (int32_t& v : values) {
        int32_t value;
        fields >> value;
        if (fields.fail()) return;
        v = value;
    }
}

// The first matching flag wins, so the order of the tests matters: 0x2 together with 0x8 gives 2,
// not 5. The table number counts just for 0x100. A result of -1 means that no tested flag is set,
// and must not be used as an index.
int GetMovementClass(const CPlatoonType& type, int table) {
    uint32_t f = type.classFlags;
    if (f & 0x100) return table == 3 ? 8 : 5;
    if (f & 0x1) return 0;
    if (f & 0x4) return 1;
    if (f & 0x8) return 2;
    if (f & 0x10) return 3;
    if (f & 0x2000) return 4;
    if (f & 0x2) return 5;
    if (f & 0x200) return 6;
    if (f & 0x400) return 7;
    if (f & 0x800) return 9;
    if (f & 0x1000) return 10;
    return -1;
}

void WeaponRecord::Read(platform::TextReader& in) {
    std::string line;
    if (!ReadDescrambledLine(in, line)) return;
    {
        platform::TextReader fields(line);
        char letter;
        // The letter is read to get past it and is not kept.
        fields >> letter;
        SkipZeros(fields);
        fields >> reference;
        ReadTable(fields, tableA);
    }
    if (!ReadDescrambledLine(in, line)) return;
    platform::TextReader fields(line);
    ReadTable(fields, tableB);
}

int WeaponRecord::GetLastIndexA() const { return LastIndex(tableA); }
int WeaponRecord::GetLastIndexB() const { return LastIndex(tableB); }
int32_t WeaponRecord::GetFirstValueA() const { return FirstValue(tableA); }
int32_t WeaponRecord::GetFirstValueB() const { return FirstValue(tableB); }

// Prices one hex as a percentage of the turn. With 6 minutes, speed 40 and 250 metres, perHour,
// which holds the distance covered in one turn, is 4 and cost is 6.25. So n is 6, or 18 for a
// vehicle, and 100 action points give 166 or 55.
int32_t ComputeMoveAllowance(const CPlatoonType& type, int32_t actionPoints, int32_t minutesPerTurn,
                             int32_t hexMetres) {
    double perHour = minutesPerTurn * 0.016666666666666666 * type.speed;
    // Nothing to divide by: the unit covers no ground.
    if (!(perHour > 0.0)) return 0;
    double cost = hexMetres * 0.001 * 100.0 / perHour;
    // Converting a double beyond the range of int32_t is undefined, so a huge cost gives 0 before
    // it gets there.
    if (!(cost < 1e9)) return 0;
    int32_t n = static_cast<int32_t>(cost);
    // Keeps the divisor above zero when a hex takes less than one percent of the turn.
    if (n <= 0) n = 1;
    if (type.IsVehicle()) n *= 3;
    return actionPoints * 10 / n;
}
