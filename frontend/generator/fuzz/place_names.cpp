// The place names of the random map's labels, "mapname%d.txt".
#include <cstdint>

#include "frontend/common/testing/front_end_folder.h"
#include "frontend/generator/map_cells.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    frontend_fuzz::EnterFrontEndFolder();
    return 0;
}

// The data is stored as region 1 because the reader builds the file name from the region number it
// is given; both numbers must stay the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    frontend_fuzz::WriteFile("mapname1.txt", platform::testing::FuzzBytes(data, size));
    for (const std::string& name : frontend::ReadRegionPlaceNames(1)) name.size();
    return 0;
}
