#pragma once
// A small catalogue of nation 3 for the organization editor's tests, in a
// folder of its own that is the current folder:
//   platoon types P3101 Rifle Platoon [8], P3102 MG Platoon [4],
//   P3301 Company HQ, leaders P3403, P3405, P3407, airplane P3501, P3103
//   Heavy Gun from 1943; nation 1: P1101, P1102, leaders P1403, P1405, P1407;
//   company C300101 "$(3-3) Kompanie" (morale 7): a leader, "# Trupp",
//   three "$(1-4). Zug" slots of the same 50/50 choices, a 50/30 "Support"
//   slot and a slot from 1/43; company C300102 of 1939 whose only slot
//   starts in 1942; company C300103 whose only choice is the gun; leader names Brandt, Keller, Vogel; company names
//   Adler, Falke.
#include <string>

#include "orgedit/available_units.h"
#include "orgedit/name_lists.h"
#include "platform/testing/scoped_temp_dir.h"

namespace orgedit_testing {

class OrgFixture {
public:
    explicit OrgFixture(int nationCount = kMainEditionNationCount);

    const COrgTemplate* Company() const;
    const COrgTemplate* EarlyCompany() const;
    const CAvailableUnit* Type(uint32_t reference) const { return table.Find(0, reference); }

    platform::testing::ScopedTempDir dir{true};
    CAvailableUnitTable table;
    COrgNameLists names;
    std::string loadError;
};

// A catalogue line of nation 3 (scrambled as the files hold it).
std::string PlatoonLine(const char* designation, int strength, const char* name, int fromYear = 39);

// Builds the game data, the generator's and the organization editor's demo
// data into the folder, scrambled with the key text.
void BuildOrgDemoFolder(const std::string& path, const char* keyText);

// Checks what every written organization file must do: COrgTree reads it
// back to the same bytes, and the scenario object loads it beside the demo
// game data without an error.
void ExpectReadableOrg(const std::string& bytes);

}  // namespace orgedit_testing
