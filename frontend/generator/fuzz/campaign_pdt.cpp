// The campaign parameter file "campaign.pdt", through the generator's readers
// of its sections: mission values and fortifications, nation modifiers, points,
// map size and objectives, turn limits. The first byte picks the command level
// ('1' to '5'), the second the mission type ('1' to '9', ':' and ';' for 10 and 11).
#include <cstdint>

#include "frontend/common/testing/front_end_folder.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/map_settings.h"
#include "frontend/generator/battle_generator.h"
#include "frontend/generator/random_map.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    frontend_fuzz::EnterFrontEndFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace frontend;
    if (size < 2) return 0;
    frontend_fuzz::StartInput();
    frontend_fuzz::WriteFile("campaign.pdt", platform::testing::FuzzBytes(data + 2, size - 2));
    const int level = 1 + static_cast<uint8_t>(data[0] - '1') % 5;
    const int mission = 1 + static_cast<uint8_t>(data[1] - '1') % kMissionTypeCount;
    BattleGenerator record;
    InitBattleGenerator(record, 1, 0, nullptr, nullptr, 430601, level % 2, level, mission, "");
    g_battleConditions.visibility = 20;
    ReadMissionParameters(record);
    ReadMapSize(record);
    // Small maps go through the random map generator, which takes their size,
    // with the demo's first prepared settings.
    if (static_cast<int>(g_mapDimensions.width) * g_mapDimensions.height <= 2000) {
        ReadMapDescription(1);
        AllocateMapCells();
        RunRandomMapPasses();
        FreeMapCells();
    }
    for (int l = 0; l < 6; ++l) ReadPointsRow(l);
    for (char ground : {'D', 'M', 'S'}) ReadTurnLimit(record, ground);
    ComputeScenarioLength(record);
    CloseGeneratorLog();
    return 0;
}
