// The front end's unit-name lists ("company%d.txt" and the other levels'),
// read by the '&' marker of a template name.
#include <cstdint>

#include "frontend/common/testing/front_end_folder.h"
#include "frontend/common/oob_builder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    frontend_fuzz::EnterFrontEndFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    frontend_fuzz::StartInput();
    frontend_fuzz::WriteFile("company1.txt", platform::testing::FuzzBytes(data, size));
    frontend::UnitNode node;
    frontend::SetDesignation(node, "C0100001");
    frontend::ExpandNameMarkers(node, "& Company");
    return 0;
}
