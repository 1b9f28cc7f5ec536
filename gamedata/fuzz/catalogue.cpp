// The platoon catalogue as the editors read it: a file of scrambled lines.
#include <cstdint>
#include <fstream>

#include "gamedata/platoon_types.h"
#include "gamedata/testing/demo_game_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetScrambleKeyText(kBuildKeyText);
    platform::testing::EnterFuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream("platoon.obx", std::ios::binary | std::ios::trunc)
        << gamedata_fuzz::Scrambled(platform::testing::FuzzBytes(data, size));
    CPlatoonTypeTable table;
    bool opened = false;
    table.ReadFile("platoon.obx", opened);
    table.FindTypeById(1);
    table.GetAt(-1);
    return 0;
}
