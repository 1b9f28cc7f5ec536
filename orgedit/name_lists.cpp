/*
 * Loads leader and unit names from numbered text files into one list per nation, or per nation and
 * level, and hands the lists out by reference. Loading and lookup use the same index formula and
 * the same range checks, so they must change together.
 */
#include "orgedit/name_lists.h"

#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

namespace {

const char* const kUnitNamePatterns[kTopTemplateLevel + 1] = {
    "", "company%d.txt", "battalion%d.txt", "regiment%d.txt", "brigade%d.txt", "division%d.txt", "corps%d.txt",
    "army%d.txt"};

// Appends to what the list already holds, so loading the same file twice doubles its names.
void ReadNames(const std::string& fileName, CLinkedList<CHeapString>& list) {
    platform::TextReader in;
    if (!in.Open(fileName)) return;
    CHeapString line;
    while (line.ReadLine(in)) list.Append(line);
}

}  // namespace

const char* UnitNameFilePattern(int level) {
    return level >= 1 && level <= kTopTemplateLevel ? kUnitNamePatterns[level] : "";
}

// units_ is sized from leaders_, which works because leaders_ is declared first and so built
// first. A negative count becomes zero nations.
COrgNameLists::COrgNameLists(int nationCount)
    : leaders_(nationCount > 0 ? nationCount : 0), units_(leaders_.size() * kTopTemplateLevel) {}

void COrgNameLists::LoadAll() {
    for (int n = 0; n < NationCount(); ++n) {
        LoadLeaderNames("leader%d.oob", n);
        for (int level = 1; level <= kTopTemplateLevel; ++level) LoadUnitNames(UnitNameFilePattern(level), n, level);
    }
}

void COrgNameLists::LoadLeaderNames(const char* pattern, int nation) {
    if (nation < 0 || nation >= NationCount()) return;
    ReadNames(platform::StrPrintf(pattern, nation), leaders_[nation]);
}

void COrgNameLists::LoadUnitNames(const char* pattern, int nation, int level) {
    if (nation < 0 || nation >= NationCount() || level < 1 || level > kTopTemplateLevel) return;
    // With seven levels per nation, nation 2 at level 3 is at 2 * 7 + 3 - 1 = 16.
    ReadNames(platform::StrPrintf(pattern, nation), units_[nation * kTopTemplateLevel + level - 1]);
}

const CLinkedList<CHeapString>& COrgNameLists::LeaderNames(int nation) const {
    return nation >= 0 && nation < NationCount() ? leaders_[nation] : empty_;
}

const CLinkedList<CHeapString>& COrgNameLists::UnitNames(int nation, int level) const {
    if (nation < 0 || nation >= NationCount() || level < 1 || level > kTopTemplateLevel) return empty_;
    return units_[nation * kTopTemplateLevel + level - 1];
}
