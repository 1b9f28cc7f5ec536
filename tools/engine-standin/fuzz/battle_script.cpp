// The stand-in's results script and the battle file it writes them into:
// the first line is the script, the rest the battle.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/testing/fuzz_support.h"
#include "tools/engine-standin/battle_results.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = platform::testing::FuzzBytes(data, size);
    const std::size_t end = bytes.find('\n');
    const std::string line(bytes.substr(0, end));
    const std::string battle(end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1));
    standin::BattleScript script;
    std::string error;
    if (!standin::ParseBattleScript(line, script, &error)) script = standin::BattleScript{};
    const std::string out = standin::WriteBattleResults(battle, script, 1, 79);
    // The results end with the date line the front end reads back.
    if (!battle.empty() && out.find("-1\n-1\n") == std::string::npos) std::abort();
    standin::FrontEndReturnCommandLine(script, "Hans Weber.cpn");
    return 0;
}
