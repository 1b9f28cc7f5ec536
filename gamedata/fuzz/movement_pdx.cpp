// The movement file "movement.pdx": every table of every class, as the game state reads it.
#include <cstdint>

#include "gamedata/parameters.h"
#include "gamedata/testing/demo_game_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetScrambleKeyText(kBuildKeyText);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TextReader in(gamedata_fuzz::Scrambled(platform::testing::FuzzBytes(data, size)));
    static MovementRecord tables[kMovementTables][kMovementClasses];
    for (auto& table : tables)
        for (MovementRecord& record : table) record.Read(in);
    return 0;
}
