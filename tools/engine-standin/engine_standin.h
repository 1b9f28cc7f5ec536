#pragma once
// A stand-in for the game engine "vn.exe", for tests and for the demo game
// folder. It takes the command lines the front end starts the engine with:
//   vn.exe A.SCN                      a scenario
//   vn.exe -c A.SCN                   a connected game (also -h, -e, -t)
//   vn.exe -h -o A.BTX                a saved battle of a kind
//   vn.exe -k side hq ai  Name.cpn    a campaign battle
//   vn.exe -k side hq ai -o Name.cpn  a prepared campaign battle
// reads the scenario it is given (with its map and organization) through the
// game data's readers in the current folder, reports what it read, and ends.
#include <string>
#include <vector>

namespace standin {

struct EngineCommandLine {
    bool connected = false;  // -c
    char kindOption = 0;     // 'h', 'e' or 't': the kind of a saved battle
    bool open = false;       // -o: a saved battle, or a prepared campaign battle
    bool campaign = false;   // -k with its three numbers
    int side = 0, headquartersUnit = 0, aiLevel = 0;
    std::string file;  // "" when the command line names none
};

// Arguments without the program name. The file is the rest of the line after
// the options, its words joined by one blank (the engine takes the rest of
// its command line as the file name). False with a reason for an unknown
// option or a "-k" without its three numbers.
bool ParseEngineCommandLine(const std::vector<std::string>& arguments, EngineCommandLine& line, std::string* error);

// Lines that come before the scenario text in a file: a saved battle of the
// multi-player kind ".BTX" has 1, of the kinds ".BTE" and ".BTT" 4; every
// other file (".SCN", ".BTL", ".CPN", ...) none.
int LinesBeforeScenario(const std::string& file);

// What one start read. `lines` is the report, one fact a line.
struct EngineRun {
    bool ok = false;
    std::vector<std::string> lines;
    std::string error;  // why the scenario could not be read
    // A campaign battle: the front end's return, started once the run is logged.
    std::string frontEndCommandLine;
};

// Reads the command line's scenario in the current folder. A command line
// without a file reads nothing and succeeds (the engine's own menus).
EngineRun RunEngineStandIn(const EngineCommandLine& line);

// The log the stand-in appends each run to, in the current folder.
inline constexpr const char* kStandInLogFile = "vn-standin.log";
// The whole command line (words joined by one blank), then the report.
std::string FormatRunLog(const std::vector<std::string>& arguments, const EngineRun& run);

}  // namespace standin
