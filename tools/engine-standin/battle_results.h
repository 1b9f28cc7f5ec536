#pragma once
// The end of a campaign battle in the stand-in: the results it writes into
// the battle file and the front end's return command line. What a battle
// brings comes from "vn-standin-results.txt" in the game folder, one line
// per battle, taken from the top:
//   A B  lose ID  str ID N  exit ID  hit  date D
// (the two result numbers, then any of: a unit lost, a unit's new strength,
// a unit that left the map, the commander's headquarters platoon hit, the
// battle's date yymmdd). Without a line: 30 20 with two of the player's
// platoons (not the headquarters) hit, one lost and one a point down; a
// linked battle (headquarters unit -1) gives 1 0.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace standin {

inline constexpr const char* kResultsScriptFile = "vn-standin-results.txt";

struct BattleScript {
    bool scripted = false;
    int a = 30, b = 20;
    std::vector<int> lost, exited;
    std::vector<std::pair<int, int>> strengths;  // unit id, new strength
    bool hit = false;
    int32_t date = 0;
};

// One line of the script; false with a reason for a word it does not know.
bool ParseBattleScript(const std::string& line, BattleScript& script, std::string* error);
// The first line of the script file, which is written back without it; the
// default battle when there is none. B is never 0 in a dynamic battle
// (it becomes -1: the front end would take the battle for a linked one).
bool TakeBattleScript(bool linked, BattleScript& script, std::string* error);

// The battle file with the results: placed units ("0" lines) keep their
// place with the new strength, lost units become "15" lines, units that
// left "16" lines, the hit headquarters a "15" line with its strength; each
// unit in one result line only. After the records: "-1", seven lines and
// the date (0 when the script gives none) on the eighth. A unit of a
// reinforcement group stays in its group; its result line follows the records
// (a new strength as a "0" line on the group's entry hex).
std::string WriteBattleResults(const std::string& battleText, const BattleScript& script, int side,
                               int headquartersUnit);

// "Varnok.exe -k A B file": the front end beside the stand-in.
std::string FrontEndReturnCommandLine(const BattleScript& script, const std::string& file);

}  // namespace standin
