// The weather tables "weather.dat": the first byte picks the region, the rest
// is the file; the weather and ground of every month are picked from it.
#include <cstdint>

#include "frontend/common/campaign_tables.h"
#include "frontend/common/testing/front_end_folder.h"
#include "frontend/common/generation_inputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    frontend_fuzz::EnterFrontEndFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace frontend;
    if (size == 0) return 0;
    frontend_fuzz::StartInput();
    frontend_fuzz::WriteFile("weather.dat", platform::testing::FuzzBytes(data + 1, size - 1));
    g_weatherTable = {};
    g_groundTable = {};
    if (ReadWeatherTables("", data[0] % kRegionCount) == 0) return 0;
    for (int month = 1; month <= 12; ++month) {
        PickWeather(month);
        PickGroundConditions(month);
    }
    return 0;
}
