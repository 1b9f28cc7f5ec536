// The trailer of author, date and description lines behind a scenario's body:
// read, written and read again, which must give the same texts (a text that
// ends in a carriage return loses it on the way back, as every text line does).
#include <cstdint>
#include <cstdlib>

#include "platform/testing/fuzz_support.h"
#include "scenedit/scenario_trailer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TextReader in(platform::testing::FuzzBytes(data, size));
    ScenarioTrailer trailer;
    ReadScenarioTrailer(in, trailer);
    platform::TextWriter out;
    out << "-1\n";
    WriteScenarioTrailer(out, trailer);
    platform::TextReader back{std::string_view(out.str())};
    ScenarioTrailer again;
    ReadScenarioTrailer(back, again);
    platform::TextWriter twice;
    twice << "-1\n";
    WriteScenarioTrailer(twice, again);
    if (out.str().find('\r') == std::string::npos && twice.str() != out.str()) std::abort();
    return 0;
}
