// The front end's command line (the engine starts it with "-k" and the
// battle's results), split as Windows would.
#include <cstdint>
#include <string>

#include "frontend/shell/front_end.h"
#include "platform/core/program_start.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments =
        platform::SplitCommandLine("Varnok " + std::string(platform::testing::FuzzBytes(data, size)));
    if (!arguments.empty()) arguments.erase(arguments.begin());  // the program's name
    frontend::ParseFrontEndCommandLine(arguments);
    return 0;
}
