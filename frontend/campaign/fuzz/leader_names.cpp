// The leader-name lists "leader%d.oob" from which a campaign's commander of
// another nation takes a name.
#include <cstdint>

#include "frontend/campaign/campaign_catalog.h"
#include "frontend/common/testing/front_end_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    frontend_fuzz::EnterFrontEndFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    frontend_fuzz::StartInput();
    frontend_fuzz::WriteFile("leader1.oob", platform::testing::FuzzBytes(data, size));
    frontend::RandomLeaderName(1);
    return 0;
}
