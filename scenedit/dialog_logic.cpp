/*
 * Turns dialog input into scenario values and scenario data into list text, with no widget
 * involved. Numbers are scanned and computed in 64 bits, then narrowed or rejected, so that
 * extreme input does not overflow. Reinforcements and releases share one ordered insert, which
 * expects a list already in order and takes the first side from the scenario header at the time of
 * the call. The off-board functions work from one picture rectangle: it is computed first, then
 * used to turn points into hexes and entries into squares.
 */
#include "scenedit/dialog_logic.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "gamedata/heap_string.h"
#include "gamedata/nations.h"
#include "gamedata/org_tree.h"
#include "gamedata/platoon_types.h"
#include "gamedata/scenario_data.h"

namespace {

int32_t Saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Also keeps a zero divisor out of TimeToTurn and HeaderValuesOf.
int32_t UsableMinutes(int32_t minutesPerTurn) { return minutesPerTurn > 0 ? minutesPerTurn : 1; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One "%d" field from pos on; pos moves past it.
bool ScanNumber(std::string_view text, std::size_t& pos, int32_t& value) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    bool negative = false;
    // No blank may stand between the sign and the digits: "-5" reads as -5, while "- 5" fails at
    // the next test.
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
    int64_t v = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        v = v * 10 + (text[pos++] - '0');
        // Lets 2147483648 through, one above the largest int32_t, because "-2147483648" needs it
        // before the sign is applied. Leaving at once on anything larger also keeps v from
        // overflowing on a long run of digits.
        if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
    }
    if (negative) v = -v;
    // Turns down the 2147483648 that the loop let through when no minus sign came with it.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// The width is a minimum: 7 at width 3 becomes "  7", but 1234 stays "1234" and pushes the columns
// of its line out.
std::string Padded(int value, int width) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%*d", width, value);
    return buffer;
}

// With the first side A and a list of 0 A, 0 B, 10 A, a new 0 A stops at 0 B and goes before it,
// while a new 0 B passes both and goes before 10 A. Entries equal in time and side keep the order
// in which they were inserted. The scan stops at the first match, so the list must already be in
// order.
template <typename T, typename SideOf>
void OrderedInsert(CLinkedList<T>& list, const T& entry, int32_t firstSide, SideOf sideOf) {
    const int side = sideOf(entry);
    for (auto* n = list.First(); n; n = n->next) {
        if (n->value.time > entry.time) {
            list.InsertBefore(n, entry);
            return;
        }
        if (n->value.time == entry.time && side == firstSide && sideOf(n->value) != side) {
            list.InsertBefore(n, entry);
            return;
        }
    }
    list.Append(entry);
}

int ReleaseSide(const ReleaseRecord& r) { return GetRefSide(r.orgNode); }
int GroupSide(const ReinforcementGroup& g) { return g.GetSide(); }

}  // namespace

bool ParseEditNumber(std::string_view text, int32_t& value, std::size_t maxChars) {
    // The cut comes before the scan, so a long number is shortened and not refused: "12345" with
    // maxChars 3 gives 123.
    text = text.substr(0, maxChars);
    std::size_t pos = 0;
    int32_t v = 0;
    if (!ScanNumber(text, pos, v)) return false;
    value = v;
    return true;
}

bool ParseEditPair(std::string_view text, int32_t& first, int32_t& second, std::size_t maxChars) {
    text = text.substr(0, maxChars);
    std::size_t pos = 0;
    int32_t a = 0, b = 0;
    // The second scan starts where the first one stopped, and blanks between them are optional:
    // "12-5" gives 12 and -5, but "12,5" fails at the comma. Locals hold both numbers until both
    // are known to be good.
    if (!ScanNumber(text, pos, a) || !ScanNumber(text, pos, b)) return false;
    first = a;
    second = b;
    return true;
}

// At 60 minutes per turn, turn 3 is 120 and turn 0 is -60. The subtraction is done in 64 bits
// because the lowest int32_t would overflow.
int32_t TurnToTime(int32_t turn, int32_t minutesPerTurn) {
    return Saturate((int64_t{turn} - 1) * UsableMinutes(minutesPerTurn));
}

// At 60 minutes per turn, times 120 to 179 are all turn 3, so taking 130 to a turn and back gives
// 120: the minutes within the turn are lost. Division goes toward zero, so -30 shows as turn 1.
int32_t TimeToTurn(int32_t time, int32_t minutesPerTurn) {
    return Saturate(int64_t{time} / UsableMinutes(minutesPerTurn) + 1);
}

int32_t TurnsToMinutes(int32_t turns, int32_t minutesPerTurn) {
    return Saturate(int64_t{turns} * UsableMinutes(minutesPerTurn));
}

HeaderValues HeaderValuesOf(const CScenarioData& scenario, int32_t minutesPerTurn) {
    const ScenarioHeader& h = scenario.Header();
    HeaderValues v;
    v.title = h.title.str();
    v.visibility = h.visibility;
    v.firstSide = h.firstSide;
    // The map holds minutes. A remainder is dropped, 150 at 60 giving 2 turns, and a length under
    // one turn gives 0 until ClampHeaderValues raises it to 1.
    v.length = scenario.GetMap().length / UsableMinutes(minutesPerTurn);
    for (int s = 0; s < 2; ++s) {
        v.air[s] = h.air[s];
        v.ammo[s] = h.ammo[s];
        v.smoke[s] = h.smoke[s];
        v.ai[s] = h.ai[s];
        v.starshells[s] = h.starshells[s];
    }
    for (int i = 0; i < 4; ++i) v.victoryLevels[i] = h.victoryLevels[i];
    v.mission = h.mission;
    v.night = h.night;
    return v;
}

// The title is cut by bytes, not by characters. First side, air, victory levels, mission, night
// and starshells pass through as they are, so their ranges must be kept elsewhere.
void ClampHeaderValues(HeaderValues& v) {
    if (v.title.size() > kMaxTitleLength) v.title.resize(kMaxTitleLength);
    v.visibility = std::max(v.visibility, 0);
    v.length = std::max(v.length, 1);
    v.ammo[0] = std::clamp(v.ammo[0], 0, 100);
    v.ammo[1] = std::clamp(v.ammo[1], 0, 100);
    v.smoke[0] = std::max(v.smoke[0], 0);
    v.smoke[1] = std::max(v.smoke[1], 0);
    v.ai[0] = std::clamp(v.ai[0], 0, 100);
    v.ai[1] = std::clamp(v.ai[1], 0, 100);
}

std::string JoinDescription(const CLinkedList<CHeapString>& lines) {
    std::string out;
    for (auto* n = lines.First(); n; n = n->next) {
        // Tests the node and not the text so far, so an empty first line still gets its separator
        // and the number of blanks matches the number of joins.
        if (n != lines.First()) out += ' ';
        out += n->value.str();
    }
    return out;
}

// A CR directly before an LF is skipped and the LF gives the blank: "a\r\nb" becomes "a b", while
// "a\n\nb" keeps two blanks.
std::string FlattenLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // one blank per break
        out += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
    }
    return out;
}

std::vector<std::string> WrapDescription(std::string_view text) {
    constexpr std::size_t kLineLength = 60;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // The search starts 60 characters into the line, so words are not split and a line can run
        // well past 60. With blanks at 58, 63 and 125 in a text of 130, the lines are 63, 61 and 4
        // characters long. A start beyond the end gives npos, which makes the rest the last line.
        std::size_t blank = text.find(' ', start + kLineLength);
        if (blank == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, blank - start));
        // Exactly one blank is dropped per break, so JoinDescription puts the text together again,
        // except for a blank that ended the whole text.
        start = blank + 1;
    }
    return lines;
}

void InsertReinforcementGroup(CScenarioData& scenario, const ReinforcementGroup& group) {
    OrderedInsert(scenario.GetReinforcements(), group, scenario.Header().firstSide, GroupSide);
}

void InsertRelease(CScenarioData& scenario, const ReleaseRecord& release) {
    OrderedInsert(scenario.GetReleases(), release, scenario.Header().firstSide, ReleaseSide);
}

// Needed after a change of the header's first side or of an entry's time, since an insert places
// just the new entry. Groups equal in time and side keep their relative order.
void ResortReinforcements(CScenarioData& scenario) {
    CLinkedList<ReinforcementGroup> old(std::move(scenario.GetReinforcements()));
    // A moved-from list need not be empty, so it is cleared before the groups go back in one by
    // one; leftovers would show up twice.
    scenario.GetReinforcements().Clear();
    for (const ReinforcementGroup& g : old) InsertReinforcementGroup(scenario, g);
}

void ResortReleases(CScenarioData& scenario) {
    CLinkedList<ReleaseRecord> old(std::move(scenario.GetReleases()));
    scenario.GetReleases().Clear();
    for (const ReleaseRecord& r : old) InsertRelease(scenario, r);
}

std::string ScheduleLine(const ReinforcementGroup& group, int32_t minutesPerTurn) {
    std::string line = std::to_string(TimeToTurn(group.time, minutesPerTurn)) + " (" +
                       std::to_string(group.probability) + "%)";
    const bool para = group.flags & kGroupParatroopDrop, glider = group.flags & kGroupGliderLanding;
    if (para || glider) {
        line += " (";
        if (para) line += "Para";
        if (para && glider) line += ", ";
        if (glider) line += "Glider";
        line += ")";
    }
    // No blank is added here, since the location text brings its own, as in "(Para) at 4, 7".
    line += FormatHexLocation(group.entryColumn, group.entryRow);
    line += ' ';
    line += GetSideName(group.GetSide());
    // The first unit stands for the group, and ", ..." tells that more follow. A group without
    // units ends at the side's name.
    if (const auto* first = group.units.First()) {
        line += ' ';
        line += first->value.GetName();
        if (first->next) line += ", ...";
    }
    return line;
}

std::string ReleaseLine(const ReleaseRecord& release, int32_t minutesPerTurn, int32_t currentTurn) {
    const int32_t turn = TimeToTurn(release.time, minutesPerTurn);
    // The comparison is strict, so a release due in the current turn has no mark.
    std::string line = turn < currentTurn ? "* " : "";
    line += std::to_string(turn) + " (" + std::to_string(release.probability) + "%) ";
    line += GetSideName(GetRefSide(release.orgNode));
    line += ' ';
    if (release.orgNode) line += release.orgNode->name.str();
    return line;
}

std::string ObjectiveLine(int nation, int column, int row, int32_t value) {
    std::string line = GetNationAdjective(nation);
    line += "\t(" + Padded(column, 2) + ", " + Padded(row, 2) + ") \tvalue = ";
    // Shifted by one so that a zero value can carry the X too: -1 shows as 0 X and -11 as 10 X.
    // Negating in 64 bits lets the lowest int32_t come out as 2147483647.
    if (value < 0) line += Padded(static_cast<int>(-int64_t{value} - 1), 3) + " X";
    else line += Padded(value, 3);
    return line;
}

std::string OffBoardLine(const OffBoardArtilleryEntry& entry) {
    return std::string(entry.unit.GetName()) + FormatHexLocation(entry.column, entry.row);
}

std::string AirplaneItem(const CPlatoonType& type) {
    return std::string(GetNationAdjective(GetRefNation(&type))) + " " + type.name.str();
}

StrengthLines BuildStrengthLines(const CScenarioData& scenario) {
    StrengthLines out;
    std::vector<int32_t> counts, disrupted;
    scenario.CountUnitsByType(counts, disrupted);
    const std::vector<int32_t>& losses = scenario.GetLosses();
    std::size_t i = 0;
    for (const CAvailableUnit* entry : scenario.GetCatalogue().Entries()) {
        // Counted for each catalogue entry, before the skip of those that are not platoon types,
        // because counts and losses are indexed by catalogue position. Moving the increment below
        // the skip would pair types with other types' numbers.
        const std::size_t index = i++;
        const CPlatoonType* type = entry ? entry->AsPlatoonType() : nullptr;
        if (!type) continue;
        const int side = GetRefSide(type) == kSideAllied ? 0 : 1;
        const std::string tail = " [" + std::to_string(type->cost) + "VP] " + type->name.str();
        if (index < counts.size() && counts[index] > 0) {
            std::string line = std::to_string(counts[index]);
            if (disrupted[index] > 0) line += " (" + std::to_string(disrupted[index]) + ")";
            out.strength[side].push_back(line + tail);
        }
        // Tested apart from the unit count, so a type with no units left still gets its loss line.
        if (index < losses.size() && losses[index] != 0) out.losses[side].push_back(std::to_string(losses[index]) + tail);
    }
    return out;
}

std::vector<const CPlatoonType*> AvailableAirplanes(const CScenarioData& scenario) {
    std::vector<const CPlatoonType*> out;
    const int month = scenario.GetOrgTree().month, year = scenario.GetOrgTree().year;
    for (const CAvailableUnit* entry : scenario.GetCatalogue().Entries()) {
        const CPlatoonType* type = entry ? entry->AsPlatoonType() : nullptr;
        if (type && IsAirplaneRef(type) && type->IsAvailableAt(month, year)) out.push_back(type);
    }
    return out;
}

// Both 1 and 100 are accepted. Probability is tested first, so input that is wrong in both ways
// reports that alone.
const char* CheckReinforcement(const CScenarioData& scenario, int32_t probability, int32_t column, int32_t row) {
    if (probability < 1 || probability > 100) return kBadProbability;
    if (!scenario.GetMap().IsInside(column, row)) return kBadArrivalHex;
    return "";
}

// Six single-bit values share three buttons, 1 and 8 both giving button 1, so a trip through
// PontoonDirectionOf does not tell such a pair apart. A combination such as 3 selects no button.
int PontoonButtonOf(HexDirection direction) {
    switch (direction.Value()) {
        case 1: case 8: return 1;
        case 2: case 16: return 2;
        case 4: case 32: return 3;
        case 64: return 0;
        default: return -1;
    }
}

HexDirection PontoonDirectionOf(int button) {
    switch (button) {
        case 1: return HexDirection(HexDirection::kUp);
        case 2: return HexDirection(HexDirection::kUpRight);
        case 3: return HexDirection(HexDirection::kDownRight);
        default: return HexDirection(HexDirection::kNone);
    }
}

// The width is tried first and the height limit then takes over if the picture is too tall. An
// area of 1000 x 600 with 100 x 100 hexes starts at 880 x 880, is cut to 480 x 480 and lands at
// (260, 60).
OffBoardPicture ComputeOffBoardPicture(int areaWidth, int areaHeight, int columns, int rows) {
    OffBoardPicture p;
    if (columns <= 0 || rows <= 0) return p;
    int64_t w = areaWidth - 120;
    int64_t h = w * rows / columns;
    if (h > areaHeight - 120) {
        h = areaHeight - 120;
        w = int64_t{columns} * h / rows;
    }
    // An area of 120 pixels or less in either direction leaves no room; the picture stays all zero
    // and IsEmpty tells the callers.
    if (w <= 0 || h <= 0) return p;
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    p.x0 = (areaWidth - p.width) / 2;
    p.y0 = (areaHeight - p.height) / 2;
    return p;
}

// With x0 260, width 480 and 100 columns, x = 500 gives 240 * 100 / 480 = 50. Points beside the
// picture give columns and rows off the map, which is how an off-board place is picked; x = 250
// gives -2. Just left of the edge, x = 258 still gives 0.
HexPos PictureHexAt(const OffBoardPicture& picture, int x, int y, int columns, int rows) {
    if (picture.IsEmpty()) return HexPos{-1, -1};
    const int64_t c = int64_t{x - picture.x0} * columns / picture.width;
    const int64_t r = int64_t{y - picture.y0} * rows / picture.height;
    return HexPos{Saturate(c), Saturate(r)};
}

void OffBoardSquareAt(const OffBoardPicture& picture, int areaWidth, int areaHeight, int column, int row, int columns,
                      int rows, int& x, int& y) {
    constexpr int kSquare = 6;
    const int64_t px = columns > 0 ? int64_t{picture.width} * column / columns : 0;
    const int64_t py = rows > 0 ? int64_t{picture.height} * row / rows : 0;
    // In the same picture column -80 comes to 260 - 384 = -124 and is held at 0. The inner max
    // keeps the upper bound from going negative in an area narrower than the square, since
    // std::clamp needs ordered bounds.
    x = static_cast<int>(std::clamp<int64_t>(picture.x0 + px, 0, std::max(areaWidth - kSquare, 0)));
    y = static_cast<int>(std::clamp<int64_t>(picture.y0 + py, 0, std::max(areaHeight - kSquare, 0)));
}
