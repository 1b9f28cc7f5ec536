// The per-theatre campaign tables. The first byte picks the table ('0' to '5':
// attacker, encounters, replacements, forces, location, briefing texts), the
// second the theatre ('0' to '5'); the rest replaces the table's file.
#include <cstdint>
#include <string>

#include "frontend/common/campaign_tables.h"
#include "frontend/common/testing/front_end_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    frontend_fuzz::EnterFrontEndFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace frontend;
    if (size < 2) return 0;
    frontend_fuzz::StartInput();
    // The code of '0' is 48, a multiple of 6, so the digits '0' to '5' map to 0 to 5; other bytes
    // wrap around, as '7' gives 1.
    const int table = data[0] % 6, theatre = data[1] % 6;
    const std::string_view text = platform::testing::FuzzBytes(data + 2, size - 2);
    // The order must match the cases of the switch below.
    static const char* const kFiles[6] = {"attacker.dat", "encounters.dat", "replacements0.dat",
                                          "forces0.dat",  "location.dat",   "excuse0.dat"};
    frontend_fuzz::WriteFile(kFiles[table], text);
    // The empty prefix makes the readers use the plain files, where the theatre decides how many
    // sections are skipped.
    switch (table) {
    case 0: RollAttacker("", theatre, 430601); break;
    case 1: PickEncounterType("", theatre, 430601); break;
    case 2: SumReplacementPoints("", 0, theatre, 430601, 440101); break;
    case 3: {
        int32_t needs[kRoleCount];
        ReadForceNeeds("", 1 + theatre, theatre % 2 ? 'A' : 'D', 430601, theatre % 2, needs);
        break;
    }
    // The advance changes only the local date; PickLocation starts again from the fixed one, so
    // the second call does not depend on the first.
    case 4: {
        int32_t date = 430601;
        AdvanceToLocationDate("", date, theatre);
        PickLocation("", theatre, 430601);
        break;
    }
    // Groups count from 1, hence the added one; even theatres draw from the first list, odd ones
    // from the second.
    case 5: {
        std::string briefing;
        if (PickBriefingText(0, 1 + theatre, theatre % 2 == 0, briefing))
            SubstituteBriefingMarks(briefing, "German", "Battalion", "Orel");
        break;
    }
    }
    return 0;
}
