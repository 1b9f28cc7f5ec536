// "Map Description.dat", the prepared random-map settings: the first byte
// picks the line ('0' to '9' for 0 to 9), the rest is the file.
#include <cstdint>

#include "frontend/common/testing/front_end_folder.h"
#include "frontend/common/map_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    frontend_fuzz::EnterFrontEndFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    frontend_fuzz::WriteFile("Map Description.dat", platform::testing::FuzzBytes(data + 1, size - 1));
    const int line = static_cast<uint8_t>(data[0] - '0') % 64;
    frontend::MapDescriptionExists(line);
    frontend::ReadMapDescription(line);
    return 0;
}
