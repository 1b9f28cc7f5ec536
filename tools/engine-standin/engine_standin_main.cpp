// engine-standin: stands in for the game engine "vn.exe" (see engine_standin.h).
// Exit status: 0 read, 1 the scenario could not be read, 2 a bad command line.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/core/game_files.h"
#include "platform/core/program_start.h"
#include "tools/engine-standin/engine_standin.h"

int main(int argc, char** argv) {
    // Has to precede the run, which may meet scrambled names in the scenario files.
    SetScrambleKeyText(kBuildKeyText);
    std::vector<std::string> arguments(argv + 1, argv + argc);

    standin::EngineCommandLine line;
    std::string error;
    standin::EngineRun run;
    if (!standin::ParseEngineCommandLine(arguments, line, &error)) {
        // A bad command line leaves the run empty with ok false, so its reason takes the same way
        // to stderr and the log as a failed read.
        run.error = error;
    } else {
        run = standin::RunEngineStandIn(line);
    }
    const std::string log = standin::FormatRunLog(arguments, run);
    std::fputs(log.c_str(), run.ok ? stdout : stderr);
    // The temporary stream is closed at the end of this statement, so the entry is written out
    // before the front end starts.
    std::ofstream(platform::ResolveGamePath(standin::kStandInLogFile), std::ios::app | std::ios::binary) << log;
    // Only the parser fills this string; a failed run keeps its reason in run.error and ends with
    // 1.
    if (!error.empty()) return 2;
    if (run.ok && !run.frontEndCommandLine.empty()) {
        std::string startError;
        if (!platform::StartProgram(run.frontEndCommandLine, &startError)) {
            std::fprintf(stderr, "The front end could not be started again: %s\n", startError.c_str());
            return 1;
        }
    }
    return run.ok ? 0 : 1;
}
