#pragma once
// The campaign catalogue of the new-campaign screen: the built-in campaigns
// of "chardesc.txt", the numbered catalogue "chardesc1.txt" (campaigns with
// a data set of their own) and every ".lcg" file of the current folder; and
// the commander's name, rank and headquarters platoon of a new campaign.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

inline constexpr int kCatalogTheatreCapacity = 100;

struct CampaignCatalogEntry {
    std::string displayName;
    std::string name;  // numbered catalogue: the data-set prefix; ".lcg": its file name; else ""
    bool linked = false;
    int32_t commandLevel = 1;
    int32_t firstBattleId = 0;
    std::vector<int32_t> theatreIds;
    std::vector<int32_t> theatreDates;  // the date up to which each theatre applies
    int32_t startDate = 410721, endDate = 410721;
    int32_t enemy = 1;
    int32_t nation = 0;
    std::string description;
};

// Ignored when the entry holds 100 theatres.
void AddCatalogTheatre(CampaignCatalogEntry& entry, int32_t id, int32_t date);
// The first theatre whose date is at or after the date, else the first.
int32_t CatalogTheatreForDate(const CampaignCatalogEntry& entry, int32_t date);
std::string CatalogTheatreNameForDate(const CampaignCatalogEntry& entry, int32_t date);

// The entries of a "chardesc" text; numbered catalogues name their entries
// after the data set.
std::vector<CampaignCatalogEntry> ReadCampaignCatalog(std::string_view text, bool numbered);
// "chardesc.txt", then "chardesc1.txt", then every ".lcg" file.
std::vector<CampaignCatalogEntry> LoadCampaignCatalog();
// The entry at a catalogue index among the first two files (the ones a
// dynamic campaign can come from); false when there is none.
bool ReadCatalogEntryAt(int32_t index, CampaignCatalogEntry& entry);
// The theatre of a dynamic campaign at a date: its catalogue entry's, or
// the fallback when the entry cannot be read.
int32_t CampaignTheatreForDate(int32_t catalogIndex, int32_t date, int32_t fallback);
// The weather region of a theatre: North, Central, South stay; Finland is
// North, Poland Central, Hungary South.
int WeatherRegionOfTheatre(int32_t theatre);

// 1 -> 2, 2 -> 3, 3 -> 5, 4 and 5 -> 7, any other 1.
int32_t StartingRankForLevel(int32_t level);
// g_nextUnitId rounded up to a multiple of 24, plus the portrait.
int32_t CommanderHqUnitId(int32_t nextUnitId, int32_t portrait);

// A random line of "leader%d.oob"; "Anonymous" when it is missing.
std::string RandomLeaderName(int nation);

// Why a commander name cannot be used ("" when it can): letters, digits,
// '-', '_' and single inner blanks, no leading '-', at most 19 characters,
// and no file of the campaign kinds may be named after it yet (a ".ccl"
// of that name is allowed when the caller has asked before overwriting).
std::string CommanderNameProblem(const std::string& name, bool allowExistingLinkedSave = false);
inline constexpr std::size_t kCommanderNameLength = 19;

}  // namespace frontend
