// A battle file as the engine returns it, read into the roster of a small
// force, with experience and the write-back.
#include <cstdint>
#include <cstdlib>

#include "frontend/campaign/campaign_roster.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = platform::testing::FuzzBytes(data, size);
    frontend::UnitNode formation, hq, platoon;
    formation.designation = "B0112001";
    formation.state = frontend::UNIT_STATE_SELECTED;
    hq.designation = "P01401";
    hq.unitId = 79;
    hq.strength = hq.maxStrength = 1;
    platoon.designation = "P01001";
    platoon.unitId = 11;
    platoon.strength = 3;
    platoon.maxStrength = 4;
    formation.firstChild = &hq;
    hq.parent = platoon.parent = &formation;
    hq.nextSibling = &platoon;
    frontend::CampaignRoster roster;
    frontend::BuildRoster(roster, &formation, frontend::ROSTER_MODE_BATTLE_RESULT);
    roster.hqUnitId = 79;
    frontend::ReadBattleResultsText(roster, bytes);
    // Only the commander's own platoon can set the flag.
    if (roster.commanderHit && bytes.find("79") == std::string_view::npos) std::abort();
    frontend::WriteRosterToTree(roster, true);
    frontend::ReplacementsList list(roster, 3);
    while (!list.empty() && list.BuyForSelected()) {
    }
    return 0;
}
