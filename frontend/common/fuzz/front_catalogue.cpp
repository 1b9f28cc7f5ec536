// The front end's own reader of the platoon catalogue: plain lines from the
// fuzzer, scrambled into nation 01's catalogue; the record of each line's
// designation is looked up as the order-of-battle builder does.
#include <cstdint>
#include <string>

#include "frontend/common/testing/front_end_folder.h"
#include "frontend/common/oob_builder.h"
#include "platform/core/text_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    frontend_fuzz::EnterFrontEndFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    frontend_fuzz::StartInput();
    const std::string_view plain = platform::testing::FuzzBytes(data, size);
    frontend_fuzz::WriteFile("platoon01.obx", gamedata_fuzz::Scrambled(plain));
    platform::TextReader lines(plain);
    std::string line, designation;
    for (int n = 0; n < 32 && lines.getline(line, '\n', 1023); ++n) {
        platform::TextReader(line).ReadWord(designation);
        frontend::UnitNode node;
        frontend::LoadPlatoonRecord(node, designation);
    }
    frontend::PlatoonTypeExists(1001);
    return 0;
}
