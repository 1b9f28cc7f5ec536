/*
 * Collects the campaigns a player can choose from and supplies the starting values of a new one.
 * LoadCampaignCatalog joins the entries of two description files with one entry for each readable
 * linked campaign file. ReadCatalogEntryAt reads just the two description files, in the same
 * order, so an index means the same entry in both as long as it lies before the linked ones.
 * Nothing is cached: each call reads its files again. The remaining functions derive theatre,
 * weather region, rank, unit id and names, and check the name of a new commander.
 */
#include "frontend/campaign/campaign_catalog.h"

#include <algorithm>

#include "frontend/campaign/linked_campaign.h"
#include "frontend/common/campaign_tables.h"
#include "frontend/common/game_text_file.h"
#include "frontend/common/random_numbers.h"
#include "frontend/common/text_lines.h"
#include "platform/core/game_files.h"
#include "platform/core/text_writer.h"

namespace frontend {

namespace {

constexpr std::size_t kCatalogLineLength = 254;
constexpr std::size_t kCatalogNameLength = 49;
constexpr std::size_t kCatalogDescriptionLength = 9999;

// Appends to what is already in the list. A missing file adds nothing, and the callers carry on
// without it.
bool ReadCatalogFile(const char* name, bool numbered, std::vector<CampaignCatalogEntry>& out) {
    std::string text;
    if (!platform::ReadGameFile(name, text)) return false;
    for (CampaignCatalogEntry& e : ReadCampaignCatalog(text, numbered)) out.push_back(std::move(e));
    return true;
}

}  // namespace

// Ids and dates grow together, so that index i means the same theatre in both. Theatres beyond the
// capacity are dropped.
void AddCatalogTheatre(CampaignCatalogEntry& entry, int32_t id, int32_t date) {
    if (entry.theatreIds.size() >= kCatalogTheatreCapacity) return;
    entry.theatreIds.push_back(id);
    entry.theatreDates.push_back(date);
}

// A theatre's date is the last one it covers, so the dates must ascend. With theatre 0 up to
// 411231 and theatre 2 up to 431231, the date 420601 gives 2. A date behind them all falls back to
// the first theatre, as happens for entries with a single theatre of date 0.
int32_t CatalogTheatreForDate(const CampaignCatalogEntry& entry, int32_t date) {
    for (std::size_t i = 0; i < entry.theatreIds.size(); ++i)
        if (entry.theatreDates[i] >= date) return entry.theatreIds[i];
    return entry.theatreIds.empty() ? 0 : entry.theatreIds.front();
}

std::string CatalogTheatreNameForDate(const CampaignCatalogEntry& entry, int32_t date) {
    return TheatreName(CatalogTheatreForDate(entry, date));
}

// The first line gives the format. Each entry then has lines for name, enemy, nation and the two
// dates, followed by its theatres and a description that ends at "-1"; "-2" ends the catalogue. A
// text that ends within the first four lines drops that entry, while one that ends among the
// theatres still keeps it.
std::vector<CampaignCatalogEntry> ReadCampaignCatalog(std::string_view text, bool numbered) {
    std::vector<CampaignCatalogEntry> entries;
    GameTextFile file;
    file.OpenText(text);
    std::string line;
    auto next = [&]() { return file.ReadLine(line, kCatalogLineLength); };
    int32_t format = 1;
    if (!next()) return entries;
    if (ParseLineNumbers(line, &format, 1) == 0) format = 1;
    while (next()) {
        if (line.compare(0, 2, "-2") == 0) break;
        CampaignCatalogEntry e;
        e.displayName = line.substr(0, kCatalogNameLength);
        if (numbered) e.name = e.displayName;
        int32_t v[2];
        if (!next()) break;
        if (ParseLineNumbers(line, v, 1)) e.enemy = v[0];
        if (!next()) break;
        if (ParseLineNumbers(line, v, 1)) e.nation = v[0];
        if (!next()) break;
        if (ParseLineNumbers(line, v, 2) == 2) {
            e.startDate = v[0];
            e.endDate = v[1];
        }
        bool complete = true;
        // Format 1 has exactly one theatre line without a date. Every other format lists pairs of
        // theatre and date up to a line that begins with 999.
        if (format == 1) {
            if ((complete = next()) && ParseLineNumbers(line, v, 1)) AddCatalogTheatre(e, v[0], 0);
        } else {
            while ((complete = next())) {
                int n = ParseLineNumbers(line, v, 2);
                if (n >= 1 && v[0] == 999) break;
                if (n == 2) AddCatalogTheatre(e, v[0], v[1]);
            }
        }
        bool hadNewline = true;
        while (complete && file.ReadLine(line, kCatalogLineLength, &hadNewline)) {
            if (line.compare(0, 2, "-1") == 0) break;
            e.description += line;
            // The newline is added only where the file had one, so a long line that arrives in
            // several pieces is joined again without breaks.
            if (hadNewline) e.description += '\n';
        }
        if (e.description.size() > kCatalogDescriptionLength) e.description.resize(kCatalogDescriptionLength);
        // Later code can rely on both numbers lying within the nation range, whatever the file
        // says.
        e.nation = std::clamp(e.nation, 0, kFrontEndNationCount - 1);
        e.enemy = std::clamp(e.enemy, 0, kFrontEndNationCount - 1);
        entries.push_back(std::move(e));
        if (!complete) break;
    }
    return entries;
}

std::vector<CampaignCatalogEntry> LoadCampaignCatalog() {
    std::vector<CampaignCatalogEntry> entries;
    ReadCatalogFile("chardesc.txt", false, entries);
    ReadCatalogFile("chardesc1.txt", true, entries);
    for (const std::string& name : platform::ListGameFiles("*.lcg")) {
        LinkedCampaign campaign;
        if (!ReadLinkedCampaignFile(name, campaign)) continue;
        CampaignCatalogEntry e;
        e.displayName = campaign.title;
        // For a linked campaign the name is that of its file, while the title is only displayed.
        e.name = name;
        e.linked = true;
        e.enemy = std::clamp(campaign.enemy, 0, kFrontEndNationCount - 1);
        e.nation = std::clamp(campaign.nation, 0, kFrontEndNationCount - 1);
        e.startDate = campaign.startDate;
        e.endDate = 0;
        e.firstBattleId = FirstLinkedBattleId(campaign);
        AddCatalogTheatre(e, campaign.theatre, 0);
        e.description = campaign.description.substr(0, kCatalogDescriptionLength);
        e.commandLevel = campaign.commandLevel;
        entries.push_back(std::move(e));
    }
    return entries;
}

// The entry is left untouched when the index is out of range.
bool ReadCatalogEntryAt(int32_t index, CampaignCatalogEntry& entry) {
    if (index < 0) return false;
    std::vector<CampaignCatalogEntry> entries;
    ReadCatalogFile("chardesc.txt", false, entries);
    ReadCatalogFile("chardesc1.txt", true, entries);
    if (index >= static_cast<int32_t>(entries.size())) return false;
    entry = std::move(entries[index]);
    return true;
}

// The theatre found is limited to 0 to 5, but the fallback is returned exactly as given.
int32_t CampaignTheatreForDate(int32_t catalogIndex, int32_t date, int32_t fallback) {
    CampaignCatalogEntry entry;
    if (!ReadCatalogEntryAt(catalogIndex, entry) || entry.theatreIds.empty()) return fallback;
    return std::clamp(CatalogTheatreForDate(entry, date), 0, 5);
}

// Theatres 0 to 2 are their own region, 3 to 5 share one of those, and unknown values use region
// 1, so the result is always 0 to 2.
int WeatherRegionOfTheatre(int32_t theatre) {
    switch (theatre) {
        case 3: return 1;  // Poland
        case 4: return 0;  // Finland
        case 5: return 2;  // Hungary
        default: return theatre >= 0 && theatre <= 2 ? theatre : 1;
    }
}

int32_t StartingRankForLevel(int32_t level) {
    switch (level) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 5;
        case 4:
        case 5: return 7;
        default: return 1;
    }
}

// Rounds up to a multiple of 24 and adds the portrait, so the id modulo 24 gives back a portrait
// of 0 to 23. A next id of 30 and portrait 5 give 48 + 5 = 53; a next id of 48 stays at 48.
int32_t CommanderHqUnitId(int32_t nextUnitId, int32_t portrait) {
    int32_t base = (nextUnitId + 23) / 24 * 24;
    return base + portrait;
}

std::string RandomLeaderName(int nation) {
    GameTextFile file;
    if (!file.Open(platform::StrPrintf("leader%d.oob", nation))) return "Anonymous";
    std::string line, pick;
    // Line i replaces the pick with a chance of about 1 in i, which gives all lines nearly the
    // same chance without counting them first. The first line always passes, so a file with lines
    // always yields a pick.
    for (int i = 1; file.ReadLine(line); ++i) {
        int r = Random(10000);
        if (1.0 / i >= r * 0.0001) pick = line;
    }
    StripNewline(pick);
    return pick.empty() ? "Anonymous" : pick;
}

// Returns the message to show, or an empty string when the name can be used.
std::string CommanderNameProblem(const std::string& name, bool allowExistingLinkedSave) {
    if (name.empty()) return "Please enter the commander's name.";
    bool ok = name.size() <= kCommanderNameLength && name[0] != '-' && name[0] != ' ' && name.back() != ' ';
    for (std::size_t i = 0; ok && i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // Looking back one character is valid because a leading blank was already refused above,
        // so i is at least 1 here.
        if (c == ' ')
            ok = name[i - 1] != ' ';
        else
            ok = letter || c == '-' || c == '_';
    }
    if (!ok)
        return "A commander's name may hold only letters, digits, '-', '_' and single blanks between words, "
               "and may not begin with '-'.";
    // The name is the base of all the campaign's files, so one existing file is enough to refuse
    // it. With allowExistingLinkedSave a ".ccl" alone is no obstacle.
    for (const char* ext : {".ccd", ".ccx", ".ccl", ".cpn", ".org", ".map"}) {
        if (allowExistingLinkedSave && std::string(ext) == ".ccl") continue;
        if (platform::GameFileExists(name + ext)) return "This Name is already in use, please choose another...";
    }
    return "";
}

}  // namespace frontend
