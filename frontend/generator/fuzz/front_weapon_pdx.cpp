// The generator's own reader of "weapon.pdx" (the weapons' ranges for the
// deployment): plain lines from the fuzzer, scrambled as the file holds them.
#include <cstdint>

#include "frontend/common/testing/front_end_folder.h"
#include "frontend/generator/deployment.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    frontend_fuzz::EnterFrontEndFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace frontend;
    frontend_fuzz::WriteFile("weapon.pdx", gamedata_fuzz::Scrambled(platform::testing::FuzzBytes(data, size)));
    DeploymentState state;
    InitDeployment(state, nullptr, nullptr, 1, 0);
    for (const char* designation : {"P01001", "P00001", "P10037", ""}) FindWeaponRange(designation);
    return 0;
}
