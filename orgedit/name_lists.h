#pragma once
// The name lists of the organization editor: leader names per nation
// ("leader%d.oob") and unit names per nation and level 1 to 7
// ("company%d.txt" .. "army%d.txt"), one name a line, lines taken unchanged.
#include <vector>

#include "gamedata/heap_string.h"
#include "gamedata/linked_list.h"
#include "orgedit/available_units.h"

class COrgNameLists {
public:
    explicit COrgNameLists(int nationCount = kMainEditionNationCount);

    // For every nation in order: the leader list, then the lists of levels 1-7.
    void LoadAll();
    // A missing file leaves the list empty; a nation or level outside the
    // edition is ignored.
    void LoadLeaderNames(const char* pattern, int nation);
    void LoadUnitNames(const char* pattern, int nation, int level);

    // Empty lists for a nation or level outside the edition.
    const CLinkedList<CHeapString>& LeaderNames(int nation) const;
    const CLinkedList<CHeapString>& UnitNames(int nation, int level) const;
    int NationCount() const { return static_cast<int>(leaders_.size()); }

private:
    std::vector<CLinkedList<CHeapString>> leaders_;
    std::vector<CLinkedList<CHeapString>> units_;  // nation x 7 + level - 1
    CLinkedList<CHeapString> empty_;
};

// The unit-name file pattern of a level ("company%d.txt" for 1 .. "army%d.txt" for 7).
const char* UnitNameFilePattern(int level);
