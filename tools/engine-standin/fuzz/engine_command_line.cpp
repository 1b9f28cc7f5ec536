// The engine stand-in's command line, split as Windows would, and the run it
// asks for in the demo game folder.
#include <cstdint>
#include <string>

#include "gamedata/testing/demo_game_data.h"
#include "platform/core/program_start.h"
#include "tools/engine-standin/engine_standin.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedata_fuzz::EnterDemoGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments =
        platform::SplitCommandLine("vn.exe " + std::string(platform::testing::FuzzBytes(data, size)));
    if (!arguments.empty()) arguments.erase(arguments.begin());  // the program's name
    standin::EngineCommandLine line;
    std::string error;
    if (!standin::ParseEngineCommandLine(arguments, line, &error)) return 0;
    standin::LinesBeforeScenario(line.file);
    standin::FormatRunLog(arguments, standin::RunEngineStandIn(line));
    return 0;
}
