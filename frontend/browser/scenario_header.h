#pragma once
// The facts the scenario browser shows of one scenario file or saved battle,
// read from its text lines: length, side, size class, and for scenario files
// the trailer's author, date and description.
//
// A saved battle is a scenario file with a few lines of its own in front, by
// its kind (the letter chosen on the scenario-type screen):
//   kind  battle files  lines in front  engine option
//   'S'   "*.BTL"       0               none
//   'M'   "*.BTX"       1               "-h "
//   'E'   "*.BTE"       4               "-e "
//   'H'   "*.BTT"       4               "-t "
//   'C'   none          0               "-c "
#include <cstdint>
#include <string>
#include <string_view>

namespace frontend {

// What the browser lists: scenario files, or the saved battles of a kind.
struct ScenarioListChoice {
    bool scenarios = true;
    char kind = 'S';
};

inline constexpr std::size_t kTitleChars = 37;
inline constexpr std::size_t kDateChars = 19;
inline constexpr std::size_t kAuthorChars = 254;
inline constexpr std::size_t kDescriptionChars = 10000;

struct ScenarioInfo {
    int32_t length = 0;      // game minutes (shown divided by 6)
    std::string date;        // the trailer's date line (scenario files only)
    int32_t side = 0;        // 0 Allies, 1 Axis, others nothing
    std::string description; // the trailer's lines, each followed by one blank
    std::string author;      // the trailer's author line (scenario files only)
    int32_t sizeClass = 0;   // 1-10 once read
    std::string title;       // the header's title line, bars as blanks
};

// Lines in front of the header of a saved battle of the kind (0 for others).
int ExtraLinesForKind(char kind);
// "*.BTL", "*.BTX", "*.BTE", "*.BTT"; null for 'C' (no saved battles) and
// letters that are no kind.
const char* BattlePatternForKind(char kind);
// "", "-h ", "-e ", "-t ", "-c "; "" for letters that are no kind.
const char* EngineOptionForKind(char kind);

// 1 for 1-20 units, 2 for 21-50, ... 9 for 501-750; 10 for more, and for a
// count of 0 or below.
int SizeClassOfUnitCount(int count);

// Reads the facts of a file of the game folder into a cleared info; false
// (the info cleared) when the file cannot be opened. With wrapDescription the
// description is word-wrapped into the shared text lines (34 characters a
// line), which also sets their scroll to 0.
bool ReadScenarioHeader(const std::string& fileName, ScenarioInfo& info, const ScenarioListChoice& choice,
                        bool wrapDescription = true);
// The same over the bytes of a file.
void ReadScenarioHeaderText(std::string_view bytes, ScenarioInfo& info, const ScenarioListChoice& choice,
                            bool wrapDescription = true);

}  // namespace frontend
