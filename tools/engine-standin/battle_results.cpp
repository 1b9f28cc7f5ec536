/*
 * Makes up the outcome of a battle in place of the engine: it turns the battle text into a results
 * text, following a script or a small default loss. TakeBattleScript uses up one line of the
 * script file for each battle and has ParseBattleScript read it. WriteBattleResults then applies
 * that script to the unit records, and FrontEndReturnCommandLine hands its two result numbers back
 * to the front end.
 */
#include "tools/engine-standin/battle_results.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "gamedata/platoon_types.h"
#include "platform/core/game_files.h"
#include "platform/core/program_start.h"
#include "platform/core/text_writer.h"

namespace standin {

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a CR LF line end, which would break the
        // comparisons with "-1".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Stops at the first word that is not a number: "0 12 x 5" gives 0 and 12.
std::vector<long long> Numbers(const std::string& line) {
    std::vector<long long> v;
    std::istringstream in(line);
    for (long long n; in >> n;) v.push_back(n);
    return v;
}

std::string Join(const std::vector<long long>& v, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < v.size(); ++i) out += (i > from ? " " : "") + std::to_string(v[i]);
    return out;
}

// Version 1 has 10 lines, version 5 has 12 and version 10 has 13.
int HeaderLines(int version) { return version <= 1 ? 10 : version < 10 ? 12 : 13; }

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

bool ReadInt(std::istringstream& in, int& value) { return static_cast<bool>(in >> value); }

}  // namespace

// "1 0 lose 12 str 7 3" sets a to 1 and b to 0, loses unit 12 and brings unit 7 to strength 3. On
// failure the script may be partly filled and must not be used.
bool ParseBattleScript(const std::string& line, BattleScript& s, std::string* error) {
    s = BattleScript{};
    s.scripted = true;
    std::istringstream in(line);
    if (!ReadInt(in, s.a) || !ReadInt(in, s.b)) {
        if (error) *error = "a results line begins with the two result numbers: \"" + line + "\"";
        return false;
    }
    for (std::string word; in >> word;) {
        int id = 0, n = 0;
        bool ok = true;
        if (word == "lose") ok = ReadInt(in, id), s.lost.push_back(id);
        else if (word == "exit") ok = ReadInt(in, id), s.exited.push_back(id);
        else if (word == "str") ok = ReadInt(in, id) && ReadInt(in, n), s.strengths.push_back({id, n});
        else if (word == "hit") s.hit = true;
        else if (word == "date") ok = ReadInt(in, n), s.date = n;
        else ok = false;
        if (!ok) {
            if (error) *error = "the results line \"" + line + "\" has \"" + word + "\" without its numbers or unknown";
            return false;
        }
    }
    return true;
}

// Without a usable line the script stays unscripted. A line that is found replaces the linked
// defaults completely, because parsing resets the script first.
bool TakeBattleScript(bool linked, BattleScript& s, std::string* error) {
    s = BattleScript{};
    if (linked) {
        s.a = 1;
        s.b = 0;
    }
    std::string text;
    if (platform::ReadGameFile(kResultsScriptFile, text)) {
        std::vector<std::string> lines = Lines(text);
        std::size_t first = 0;
        while (first < lines.size() && lines[first].find_first_not_of(" \t") == std::string::npos) ++first;
        if (first < lines.size()) {
            // A faulty line returns before the file is rewritten, so it is still there on the next
            // call.
            if (!ParseBattleScript(lines[first], s, error)) return false;
            std::string rest;
            for (std::size_t i = first + 1; i < lines.size(); ++i) rest += lines[i] + "\n";
            // Writes back what follows the used line; blank lines before it go too.
            if (!platform::WriteGameFileSafely(kResultsScriptFile, rest, error)) return false;
        }
    }
    // This also holds for a scripted line, so "1 0" gives -1 for b in an unlinked battle.
    if (!linked && s.b == 0) s.b = -1;
    return true;
}

std::string WriteBattleResults(const std::string& battleText, const BattleScript& script, int side,
                               int headquartersUnit) {
    std::vector<std::string> lines = Lines(battleText);
    if (lines.empty()) return battleText;
    std::vector<long long> first = Numbers(lines[0]);
    // A first line without a number counts as version 1, and a text shorter than its header is
    // copied as far as it goes.
    std::size_t header = std::min<std::size_t>(HeaderLines(first.empty() ? 1 : static_cast<int>(first[0])),
                                               lines.size());
    BattleScript s = script;
    if (!s.scripted) {
        // Two of the player's platoons: the first lost, the second a point down.
        int picked = 0;
        for (std::size_t i = header; i < lines.size() && lines[i] != "-1" && picked < 2; ++i) {
            std::vector<long long> v = Numbers(lines[i]);
            if (lines[i].empty() || lines[i][0] != '0' || v.size() < 8) continue;
            int id = static_cast<int>(v[4]);
            // Field 4 is the unit and field 7 its strength: "0 5 6 300 12 1 8 4" is unit 12 at
            // strength 4. The headquarters and the other side are not picked.
            if (id == headquartersUnit || RefSide(0, static_cast<uint32_t>(v[3])) != side) continue;
            if (picked++ == 0)
                s.lost.push_back(id);
            else
                s.strengths.push_back({id, static_cast<int>(std::max<long long>(v[7] - 1, 0))});
        }
    }
    std::string out;
    for (std::size_t i = 0; i < header; ++i) out += lines[i] + "\n";
    // Each unit gets one result; a later record with the same number is copied unchanged.
    std::set<int> written;
    std::size_t i = header;
    // Units that came in with a reinforcement group keep their place in the
    // group; what became of them follows the records as result lines of their own.
    std::string arrived;
    long long groupLeft = 0, groupColumn = 0, groupRow = 0;
    for (; i < lines.size() && lines[i] != "-1"; ++i) {
        const std::string& line = lines[i];
        std::vector<long long> v = Numbers(line);
        // A group member is an indented line without the leading 0, column and row, so its unit is
        // field 1 and its strength field 4.
        if (groupLeft > 0 && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            --groupLeft;
            out += line + "\n";
            if (v.size() < 5) continue;
            int id = static_cast<int>(v[1]);
            bool named = Contains(s.lost, id) || Contains(s.exited, id) || (s.hit && id == headquartersUnit);
            for (const auto& [unit, strength] : s.strengths) named = named || unit == id;
            if (!named || !written.insert(id).second) continue;
            if (Contains(s.lost, id)) {
                v[4] = 0;
                arrived += "15 " + Join(v, 0) + "\n";
            } else if (Contains(s.exited, id)) {
                arrived += "16 " + Join(v, 0) + "\n";
            } else if (s.hit && id == headquartersUnit) {
                arrived += "15 " + Join(v, 0) + "\n";
            } else {
                for (const auto& [unit, strength] : s.strengths)
                    if (unit == id) v[4] = strength;
                arrived += "0 " + std::to_string(groupColumn) + " " + std::to_string(groupRow) + " " + Join(v, 0) + "\n";
            }
            continue;
        }
        groupLeft = 0;
        if (!line.empty() && line[0] == '7' && v.size() >= 6 && v[0] == 7) {
            // "7 3 4 0 0 2" announces two members arriving at column 3, row 4. Any line that is
            // not a member ends the group.
            groupColumn = v[1];
            groupRow = v[2];
            groupLeft = std::max<long long>(v[5], 0);
        }
        if (line.empty() || line[0] != '0' || v.size() < 8) {
            out += line + "\n";
            continue;
        }
        int id = static_cast<int>(v[4]);
        if (!written.insert(id).second) {
            out += line + "\n";
            continue;
        }
        // The unit text without the column and row.
        std::vector<long long> text(v.begin() + 3, v.end());
        // Lost comes before exited, exited before a headquarters hit, and that before a new
        // strength. Losing unit 12 turns "0 5 6 300 12 1 8 4" into "15 300 12 1 8 0"; a hit
        // headquarters keeps its strength.
        if (Contains(s.lost, id)) {
            text[4] = 0;
            out += "15 " + Join(text, 0) + "\n";
        } else if (Contains(s.exited, id)) {
            out += "16 " + Join(text, 0) + "\n";
        } else if (s.hit && id == headquartersUnit) {
            out += "15 " + Join(text, 0) + "\n";
        } else {
            for (const auto& [unit, strength] : s.strengths)
                if (unit == id) v[7] = strength;
            out += Join(v, 0) + "\n";
        }
    }
    // Nothing after the first "-1" of the battle text is copied; this fixed ending and the date
    // take its place.
    out += arrived + "-1\n-1\n";
    for (int k = 0; k < 7; ++k) out += "0\n";
    out += std::to_string(s.date) + "\n";
    return out;
}

std::string FrontEndReturnCommandLine(const BattleScript& s, const std::string& file) {
    return platform::StrPrintf("Varnok.exe -k %d %d ", s.a, s.b) + platform::FileNameArgument(file);
}

}  // namespace standin
