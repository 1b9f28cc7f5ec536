// The main parameter file "main.pdx". Its lines are descrambled before the
// parse, so the fuzzer's plain text goes to the parse directly.
#include <cstdint>

#include "gamedata/parameters.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TextReader in(platform::testing::FuzzBytes(data, size));
    CParameterSet parameters;
    parameters.Read(in);
    parameters.GetPercentage(22, 45);
    return 0;
}
