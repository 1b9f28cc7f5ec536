// The weapon file "weapon.pdx": records of two lines up to the end of the file.
#include <cstdint>

#include "gamedata/parameters.h"
#include "gamedata/testing/demo_game_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetScrambleKeyText(kBuildKeyText);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TextReader in(gamedata_fuzz::Scrambled(platform::testing::FuzzBytes(data, size)));
    while (in.good()) {
        WeaponRecord record;
        record.Read(in);
        if (in.fail()) break;
        record.GetLastIndexA();
        record.GetLastIndexB();
        record.GetFirstValueA();
        record.GetFirstValueB();
    }
    return 0;
}
