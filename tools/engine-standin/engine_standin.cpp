/*
 * Turns the words of an engine command line into options and a file name, loads that file as a
 * scenario and gathers a readable report about it. The parsed line is handed to the run, which
 * opens the file, skips the leading lines its extension calls for and passes the same reader on to
 * the scenario. A campaign run then replaces the battle file with its results and composes the
 * front end's command line, which the caller has to start. A failure comes back as text in the
 * run's error with ok left false, and the formatter turns either outcome into one log entry.
 */
#include "tools/engine-standin/engine_standin.h"

#include <cerrno>
#include <cstdlib>
#include <strings.h>

#include "gamedata/scenario.h"
#include "tools/engine-standin/battle_results.h"
#include "platform/core/game_files.h"
#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

namespace standin {

namespace {

// Takes the whole text or nothing: "-3" is a number, "12x" is refused because strtol stops before
// the end. On failure the caller's value is left as it was.
bool ParseNumber(const std::string& text, int& value) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would make
    // a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Where long has 64 bits, a number such as 3000000000 passes strtol without an error; the
    // range test keeps it from being cut down to an int.
    if (errno != 0 || *end != '\0' || v < -2147483647L - 1 || v > 2147483647L) return false;
    value = static_cast<int>(v);
    return true;
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    const std::string s = suffix;
    // The length is compared first, because for a text shorter than the suffix the pointer would
    // land before its start.
    return text.size() >= s.size() && strcasecmp(text.c_str() + text.size() - s.size(), s.c_str()) == 0;
}

std::string Quoted(const CHeapString& text) { return "\"" + std::string(text.view()) + "\""; }

// Counts what stands on hexes at the start; a hex without a stack gives a null pointer and adds
// nothing. Units still to arrive are summed apart in RunEngineStandIn.
int UnitsOnMap(const CScenario& s) {
    int n = 0;
    for (int c = 0; c < s.GetMap().GetColumns(); ++c)
        for (int r = 0; r < s.GetMap().GetRows(); ++r)
            if (const CUnitList* stack = s.GetStack(c, r)) n += static_cast<int>(stack->Count());
    return n;
}

// A campaign outranks "-c" when both are given. "-h -o A.BTX" becomes "scenario, saved battle,
// kind -h".
std::string DescribeStart(const EngineCommandLine& line) {
    std::string what = line.campaign ? "campaign battle" : line.connected ? "connected game" : "scenario";
    if (line.open) what += line.campaign ? ", prepared battle" : ", saved battle";
    if (line.kindOption) what += std::string(", kind -") + line.kindOption;
    if (line.campaign)
        what += platform::StrPrintf(": side %d, headquarters unit %d, A/I level %d", line.side,
                                    line.headquartersUnit, line.aiLevel);
    return what;
}

}  // namespace

bool ParseEngineCommandLine(const std::vector<std::string>& arguments, EngineCommandLine& line, std::string* error) {
    // Clears what an earlier parse left in the structure. After a failure it may hold the options
    // read before the bad one.
    line = EngineCommandLine{};
    std::size_t i = 0;
    for (; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // The first word that is not an option ends the options for good, so "A.SCN -c" is one
        // file name with a blank in it. An empty word or a lone "-" also starts the name.
        if (a.size() < 2 || a[0] != '-') break;
        // Options may come in any order and be repeated; of several kind options the last one
        // stays.
        if (a == "-c") line.connected = true;
        else if (a == "-h" || a == "-e" || a == "-t") line.kindOption = a[1];
        else if (a == "-o") line.open = true;
        else if (a == "-k") {
            // The third number sits at i + 3, which must be a valid index: "-k 1 2" has i = 0 and
            // 3 words, and 3 >= 3 refuses it.
            if (i + 3 >= arguments.size()) {
                if (error) *error = "\"-k\" needs the side, the headquarters unit and the A/I level";
                return false;
            }
            // The numbers are taken by position, so a negative one such as "-3" is not mistaken
            // for an option.
            if (!ParseNumber(arguments[i + 1], line.side) || !ParseNumber(arguments[i + 2], line.headquartersUnit) ||
                !ParseNumber(arguments[i + 3], line.aiLevel)) {
                if (error) *error = "\"-k\" needs the side, the headquarters unit and the A/I level as numbers";
                return false;
            }
            line.campaign = true;
            // Steps over the three numbers; the loop's own increment then passes the last of them.
            // With "-k" at 0, i goes to 3 and then to 4.
            i += 3;
        } else {
            if (error) *error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    for (; i < arguments.size(); ++i) {
        if (!line.file.empty()) line.file += ' ';
        line.file += arguments[i];
    }
    return true;
}

int LinesBeforeScenario(const std::string& file) {
    if (EndsWithNoCase(file, ".BTX")) return 1;
    if (EndsWithNoCase(file, ".BTE") || EndsWithNoCase(file, ".BTT")) return 4;
    return 0;
}

// Each early return leaves ok false and keeps the report lines gathered so far. In a campaign
// battle ok also depends on the results being written, not just on the scenario being read.
EngineRun RunEngineStandIn(const EngineCommandLine& line) {
    EngineRun run;
    run.lines.push_back("start: " + DescribeStart(line));
    if (line.file.empty()) {
        run.lines.push_back("no battle file given");
        run.ok = true;
        return run;
    }

    platform::TextReader in;
    if (!in.Open(line.file)) {
        run.error = "cannot open \"" + line.file + "\"";
        return run;
    }
    // Must come before ReadScenario, which goes on from the reader's position and would take these
    // lines for the header.
    for (int n = LinesBeforeScenario(line.file); n > 0; --n) in.ignore_line();

    CScenario scenario;  // reads the catalogue and parameter files of the folder
    // A constructor cannot return a failure, so it is asked for here, before the battle file could
    // be blamed for it.
    if (!scenario.GetCatalogueError().empty()) {
        run.error = scenario.GetCatalogueError();
        return run;
    }
    if (!scenario.ReadScenario(in, false)) {
        // The map's file name shows how far the reading got: still empty means that the header did
        // not yield it.
        if (scenario.GetMapFileName().view().empty()) {
            run.error = "\"" + line.file + "\" has no readable scenario header";
        } else {
            // The header named its files: the reason is in loading them, or
            // else in the records.
            const std::string why = scenario.Load();
            run.error = why.empty() ? "a record of \"" + line.file + "\" cannot be read" : why;
        }
        return run;
    }

    const ScenarioHeader& h = scenario.Header();
    const CTurnRecord& map = scenario.GetMap();
    CLinkedList<COrgNode*> nodes;
    scenario.GetOrgTree().CollectAll(nodes);
    run.lines.push_back(platform::StrPrintf("scenario: %s, version %d, ", line.file.c_str(), h.version) +
                        Quoted(h.title) + platform::StrPrintf(", mission %d", h.mission));
    run.lines.push_back(platform::StrPrintf("map: %s, %d x %d hexes, theatre %d, %zu labels",
                                            std::string(scenario.GetMapFileName().view()).c_str(),
                                            map.GetColumns(), map.GetRows(), map.GetTheatre(),
                                            map.GetLabels().Count()));
    run.lines.push_back(platform::StrPrintf("organization: %s, %zu top-level formations, %zu nodes, %d/%d",
                                            std::string(scenario.GetOrgFileName().view()).c_str(),
                                            scenario.GetOrgTree().nodes.Count(), nodes.Count(),
                                            scenario.GetOrgTree().month, scenario.GetOrgTree().year));
    std::size_t arriving = 0;
    for (const ReinforcementGroup& g : scenario.GetReinforcements()) arriving += g.units.Count();
    run.lines.push_back(platform::StrPrintf(
        "units on the map: %d, reinforcement groups: %zu (%zu units), releases: %zu, off-board artillery: %zu",
        UnitsOnMap(scenario), scenario.GetReinforcements().Count(), arriving, scenario.GetReleases().Count(),
        scenario.GetOffBoardArtillery().Count()));
    run.lines.push_back(platform::StrPrintf("visibility %d hexes, first side %d", h.visibility, h.firstSide));

    if (line.campaign) {
        // The battle ends: its results go into the battle file, and the
        // front end is started again with "-k", the two numbers and the file.
        BattleScript script;
        std::string error, text;
        // A headquarters unit of -1 marks a linked battle and changes the default results. Taking
        // a script uses up its line, so successive campaign runs work through the script file in
        // order.
        if (!TakeBattleScript(line.headquartersUnit == -1, script, &error)) {
            run.error = error;
            return run;
        }
        // The results are worked into the file's text as it stands, not into the loaded scenario.
        // The read has to succeed first, since the text to write is made from it.
        if (!platform::ReadGameFile(line.file, text) ||
            !platform::WriteGameFileSafely(line.file, WriteBattleResults(text, script, line.side,
                                                                         line.headquartersUnit),
                                           &error)) {
            run.error = "the results could not be written to \"" + line.file + "\": " + error;
            return run;
        }
        run.lines.push_back(platform::StrPrintf("campaign battle: results %d %d written", script.a, script.b));
        run.frontEndCommandLine = FrontEndReturnCommandLine(script, line.file);
    }
    run.ok = true;
    return run;
}

std::string FormatRunLog(const std::vector<std::string>& arguments, const EngineRun& run) {
    std::string text = "vn.exe";
    for (const std::string& a : arguments) text += " " + a;
    text += "\n";
    for (const std::string& l : run.lines) text += "  " + l + "\n";
    // The condition covers the whole joined text, so the reason is added only to a failed run.
    text += run.ok ? "  read: ok\n" : "  read failed: " + run.error + "\n";
    return text;
}

}  // namespace standin
