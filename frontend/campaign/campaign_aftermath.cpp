/*
 * Turns the result of a finished campaign battle into changes of the campaign: points, medals,
 * rank, command level, losses, history and the commander's fate. InitBattleAftermath comes first,
 * since it loads the record and fills in the file names, score and ratio that the other steps use.
 * A linked battle is then handled as a whole by ProcessLinkedBattleAftermath, whereas the steps of
 * a dynamic battle are separate functions. The steps share the BattleAftermath and the
 * CampaignRecord, and they read their tables from the game's text files at every call. Steps that
 * read the battle file must run while it still exists.
 */
#include "frontend/campaign/campaign_aftermath.h"

#include <algorithm>

#include "frontend/campaign/campaign_roster.h"
#include "frontend/campaign/linked_campaign.h"
#include "frontend/common/campaign_tables.h"
#include "frontend/common/game_text_file.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/random_numbers.h"
#include "frontend/common/text_lines.h"
#include "platform/core/game_files.h"
#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

namespace frontend {

// Element i holds the points at which level i ends and level i + 1 begins. CommandLevelForPoints
// overwrites elements from "campaign.pdt", and the new values stay for later callers.
int32_t g_levelPointThresholds[6] = {2000, 7000, 25000, 100000, 500000, 6000000};

namespace {

constexpr std::size_t kTableLineLength = 254;
constexpr int kDecorationNations = 22;

// A line shorter than two characters simply doesn't match, since compare() stops at the end of the
// string.
bool BeginsWithMinusOne(const std::string& line) { return line.compare(0, 2, "-1") == 0; }

// Reads lines up to and including the n-th line that begins with "-1".
bool SkipMinusOneLines(GameTextFile& file, int n) {
    std::string line;
    for (int seen = 0; seen < n;) {
        if (!file.ReadLine(line, kTableLineLength)) return false;
        if (BeginsWithMinusOne(line)) ++seen;
    }
    return true;
}

// Only the first character counts, so an indented line is skipped as blank even when text follows.
bool IsBlankLine(const std::string& line) { return line.empty() || line[0] == '\n' || line[0] == ' '; }

UnitNode* FindCommanderPlatoon(CampaignRecord& record) { return FindUnitById(record.unitTree, record.hqUnitId); }

std::string SubstituteMarks(const std::string& text, char a, const std::string& forA, char b,
                            const std::string& forB) {
    std::string out;
    for (char c : text) {
        if (c == a)
            out += forA;
        else if (c == b)
            out += forB;
        else
            out += c;
    }
    return out;
}

}  // namespace

// The two flags tell the outcomes apart. With saveLoaded false the record couldn't be read; with
// saveLoaded true and valid false the campaign is there but its battle is not.
void InitBattleAftermath(BattleAftermath& m, CampaignRecord& record, const std::string& base, int32_t a, int32_t b) {
    m = BattleAftermath{};
    record.selectedForceCost = 0;
    m.battleFileName = base + ".cpn";
    m.score = a;
    // With b = 0 a ".ccl" wins over a ".ccd", and the battle also counts as linked when neither
    // exists. Any other b means a dynamic battle.
    bool linked = b == 0 && (platform::GameFileExists(base + ".ccl") || !platform::GameFileExists(base + ".ccd"));
    if (linked) {
        m.linked = true;
        m.saveName = base + ".ccl";
        m.scoreRatio = 0;
    } else {
        m.saveName = base + ".ccd";
        m.mapName = base + ".map";
        // A b of zero or less can't be a divisor, so the ratio becomes a + 2. Otherwise a = 300
        // and b = 200 give 1.5, which RatingForRatio calls Good.
        m.scoreRatio = b <= 0 ? static_cast<float>(a + 2) : static_cast<float>(a) / static_cast<float>(b);
    }
    if (!LoadCampaignSave(record, m.saveName)) return;
    m.saveLoaded = true;
    // A return whose battle file is gone was processed before.
    if (!platform::GameFileExists(m.battleFileName)) return;
    // Added only after the check for the battle file, because a repeated return would otherwise
    // count the same points again.
    if (!m.linked) record.campaignPoints += a;
    m.valid = true;
}

// Each upper bound belongs to the lower rating: exactly 2 is still Good.
int32_t RatingForRatio(float ratio) {
    if (ratio <= 0.7) return CAMPAIGN_RATING_POOR;
    if (ratio <= 1.3) return CAMPAIGN_RATING_SATISFACTORY;
    if (ratio <= 2) return CAMPAIGN_RATING_GOOD;
    return CAMPAIGN_RATING_OUTSTANDING;
}

const char* RatingName(int32_t rating) {
    static const char* const kNames[] = {"Poor", "Satisfactory", "Good", "Outstanding"};
    return rating >= 0 && rating <= 3 ? kNames[rating] : "";
}

// The nation has no influence on the title. Ranks 1 to 7 index the table; any other rank except
// -1, including 0, reads "Lt. General".
const char* RankTitle(int /*nation*/, int rank) {
    static const char* const kTitles[] = {"Lieutenant", "Captain", "Major", "Lt. Colonel",
                                          "Colonel", "Brig. General", "Major General"};
    if (rank == -1) return "N/A";
    return rank >= 1 && rank <= 7 ? kTitles[rank - 1] : "Lt. General";
}

// Each block of the section is a line with a threshold followed by one medal name per nation. The
// search climbs block by block until a threshold exceeds the ratio, so thresholds must ascend.
// With thresholds 1, 1.5 and 2, a ratio of 1.7 passes two blocks and stops at the third:
// medalClass becomes 2, medals[1] grows and the name comes from the second block.
void AwardDecoration(BattleAftermath& m, CampaignRecord& record, float ratio) {
    m.medalClass = 0;
    if (ratio < 1) return;
    GameTextFile file;
    if (!file.Open("campaign.pdt") || !SkipMinusOneLines(file, 6)) return;
    int classes = 0;
    std::string name, line;
    bool searchStopped = false;
    while (!searchStopped && file.ReadLine(line, kTableLineLength)) {
        if (BeginsWithMinusOne(line)) {
            searchStopped = true;
            break;
        }
        platform::TextReader in{std::string_view(line)};
        int32_t number = 0;
        float threshold = 0;
        in >> number >> threshold;
        // Six classes exist; blocks beyond them award the sixth.
        if (ratio < threshold || classes == kMedalClasses) {
            searchStopped = true;
            break;
        }
        ++classes;
        name.clear();
        int nation = 0;
        // Reads all 22 names even after the record's nation was found, so that the next read
        // starts at the following threshold. A block cut short leaves searchStopped false, and no
        // medal is given.
        for (; nation < kDecorationNations && file.ReadLine(line, kTableLineLength); ++nation)
            if (nation == record.nation) name = line;
        if (nation < kDecorationNations) break;
    }
    // A file that ends before the search stops gives nothing.
    if (!searchStopped) classes = 0;
    if (classes <= 0) return;
    m.medalClass = classes;
    ++record.medals[classes - 1];
    StripNewline(name);
    m.medalName = name;
}

// Each row holds a rank and the points it begins at. The first row above the given points ends the
// search, and the rank of the row before it is the answer: with rows "1 0", "2 500" and "3 1500",
// 700 points give rank 2. Points below the first row give 0 as well.
int32_t RankForPoints(int32_t points) {
    GameTextFile file;
    if (!file.Open("campaign.pdt") || !SkipMinusOneLines(file, 3)) return 0;
    std::string line;
    int32_t previousRank = 0;
    while (file.ReadLine(line, kTableLineLength)) {
        if (BeginsWithMinusOne(line)) return 0;
        int32_t v[2];
        if (ParseLineNumbers(line, v, 2) < 2) continue;
        if (v[1] > points) return previousRank;
        previousRank = v[0];
    }
    return 0;
}

void ResetLevelPointThresholds() {
    static const int32_t kDefaults[] = {2000, 7000, 25000, 100000, 500000, 6000000};
    std::copy(std::begin(kDefaults), std::end(kDefaults), g_levelPointThresholds);
}

// Takes level and points from each row until a line has a level outside 0 to 6 or lacks its second
// number, which includes the "-1" that closes the section. If the file can't be read, the
// thresholds already in memory decide.
int32_t CommandLevelForPoints(int32_t points) {
    GameTextFile file;
    if (file.Open("campaign.pdt") && SkipSections(file, 4)) {
        std::string line;
        while (file.ReadLine(line)) {
            int32_t v[2];
            int n = ParseLineNumbers(line, v, 2);
            if (n == 0) continue;
            if (v[0] < 0 || v[0] > 6 || n < 2) break;
            // Level 0 has no threshold.
            if (v[0] >= 1) g_levelPointThresholds[v[0] - 1] = v[1];
        }
    }
    // Reaching a threshold exactly is enough for the next level. With the defaults 1999 points
    // give level 0, 2000 give 1 and 8000 give 2.
    for (int i = 0; i < 6; ++i)
        if (points < g_levelPointThresholds[i]) return i;
    return 6;
}

void AddCampaignHistoryEntry(CampaignRecord& record, const std::string& battleFile, float ratio) {
    auto* entry = new CampaignHistoryEntry;
    entry->title = record.location;
    entry->date = record.currentDate + record.dateOffset;
    entry->battleType = ReadScenarioBattleType(battleFile);
    entry->rating = RatingForRatio(ratio);
    PushHistoryEntry(record, entry);
}

// The order matters: the roster is built from the tree and the battle file, experience is added to
// the roster, and only the write-back changes the tree.
void ApplyBattleLosses(BattleAftermath& m, CampaignRecord& record) {
    CampaignRoster roster;
    BuildRosterFromBattle(roster, record.unitTree, m.battleFileName, record.hqUnitId);
    AddBattleExperience(roster, m.score);
    WriteRosterToTree(roster, record.linked);
    if (!record.linked) m.commanderHit = roster.commanderHit;
}

void ImproveCommanderUnit(CampaignRecord& record, float ratio) {
    // Both conditions must hold: a rating of Good or better and a roll of at most 10 out of 100.
    if (!(ratio > 1.3) || Random(100) > 10) return;
    UnitNode* hq = FindCommanderPlatoon(record);
    // The lookup can fail when the platoon is no longer in the tree. Strength stops growing here
    // at 5, and the maximum rises together with it.
    if (hq && hq->strength < 5) {
        ++hq->strength;
        ++hq->maxStrength;
    }
}

void ProcessLinkedBattleAftermath(BattleAftermath& m, CampaignRecord& record) {
    std::string text;
    LinkedCampaignSave save;
    LinkedCampaign campaign;
    const LinkedBattle* battle = nullptr;
    // The order of this chain is fixed, because the save names the campaign file and also holds
    // the id to look up in it. Nothing in the record has changed yet if a link fails.
    if (platform::ReadGameFile(m.saveName, text) && ReadLinkedCampaignSave(save, text) &&
        ReadLinkedCampaignFile(save.campaignFile, campaign))
        battle = FindLinkedBattle(campaign, save.battleId);
    if (!battle) {
        // The battle file stays, so that the return can be repeated once the data is mended.
        ShowGeneratorMessage("Error reading campaign data", "Campaign Error", GeneratorMessageIcon::kError);
        return;
    }
    // A negative id means that the campaign is over. An id that is already negative is kept;
    // otherwise the score plus 2 selects the successor, which may be negative in turn.
    int32_t id = save.battleId;
    m.campaignOver = id < 0;
    if (!m.campaignOver) {
        id = NextLinkedBattleId(*battle, m.score + 2);
        m.campaignOver = id < 0;
    }
    save.battleId = id;

    auto* entry = new CampaignHistoryEntry;
    entry->title = battle->title;
    entry->rating = m.score;
    entry->battleType = ReadScenarioBattleType(m.battleFileName);
    entry->date = ReadBattleFileDate(m.battleFileName);
    if (!platform::GameFileExists(m.battleFileName)) entry->battleType = 0;
    entry->next = save.history;
    save.history = entry;

    ApplyBattleLosses(m, record);

    record.linkedBattleId = id;
    // The save's history, with the new entry at its front, replaces the record's. For the units it
    // is the other way round: the save's tree knows nothing of the losses, so it is freed and the
    // record's tree is lent to the save for writing.
    FreeCampaignHistory(record.history);
    record.history = save.TakeHistory();
    FreeUnitTree(save.TakeTree());
    save.unitTree = record.unitTree;
    save.history = record.history;

    if (m.campaignOver) {
        // The campaign's closing text is held in the scenarioFile field of the entry with the
        // negative id. Without such an entry an empty text is wrapped.
        const LinkedBattle* closing = FindLinkedBattle(campaign, id);
        WrapText(closing ? closing->scenarioFile : std::string(), 80);
    }
    std::string error;
    bool written = WriteLinkedCampaignSave(save, m.saveName, &error);
    // The record owns both; the save only lent them to the writer.
    save.TakeTree();
    save.TakeHistory();
    if (!written) {
        ShowGeneratorMessage("The campaign could not be saved to " + m.saveName + ": " + error, "Campaign Error",
                             GeneratorMessageIcon::kError);
        return;
    }
    // Comes last and only after a successful write, since the missing battle file marks the return
    // as processed. After a failed write the file remains and the return can be repeated.
    platform::DeleteGameFile(m.battleFileName);
}

// Carries forward only, so k must be zero or more. For example 421115 and k = 3 give month 14,
// which becomes month 2 of the next year: 430215.
int32_t AddMonths(int32_t date, int k) {
    int32_t year = date / 10000, month = date / 100 % 100, day = date % 100;
    month += k;
    while (month > 12) {
        month -= 12;
        ++year;
    }
    return year * 10000 + month * 100 + day;
}

std::string SubstituteFateMarks(const std::string& text, const std::string& rankTitle, const std::string& name) {
    return SubstituteMarks(text, '$', rankTitle, '%', name);
}

// A section starts with the number of its texts, followed by one text per line. The number must
// not exceed the texts present, because the second loop counts lines without looking for the "-1"
// that ends the section.
std::string ChooseFateText(const CampaignRecord& record, int32_t fate) {
    GameTextFile file;
    if (!file.Open(platform::StrPrintf("wound%d.dat", record.nation))) return "";
    // Fate 0 is the first section and needs no skipping; fate n begins after the n-th "-1" line.
    if (fate > 0 && !SkipMinusOneLines(file, fate)) return "";
    std::string line;
    int32_t count = 0;
    while (file.ReadLine(line, kTableLineLength)) {
        if (IsBlankLine(line)) continue;
        ParseLineNumbers(line, &count, 1);
        break;
    }
    if (count <= 0) return "";
    int k = Random(count);
    for (int seen = 0; file.ReadLine(line, kTableLineLength);) {
        if (IsBlankLine(line)) continue;
        if (++seen == k) {
            StripNewline(line);
            return SubstituteFateMarks(line, RankTitle(record.nation, record.rank), record.commanderName);
        }
    }
    return "";
}

CommanderFate RollCommanderFate(CampaignRecord& record) {
    CommanderFate result;
    SeedRandom();
    int d = Random(100);
    // A roll up to 20 means captured, 21 to 40 killed and anything higher wounded.
    result.fate = d <= 20 ? COMMANDER_FATE_CAPTURED : d <= 40 ? COMMANDER_FATE_KILLED : COMMANDER_FATE_WOUNDED;
    if (result.fate == COMMANDER_FATE_WOUNDED) {
        result.picture = platform::StrPrintf("Wound%d.bmp", record.nation);
        record.currentDate = AddMonths(record.currentDate, Random(3));
    } else {
        result.picture = platform::StrPrintf(result.fate == COMMANDER_FATE_CAPTURED ? "Capture%d.bmp" : "Dead%d.bmp",
                                             record.nation);
        record.endDate = record.currentDate;
    }
    // Saved after the dates have changed, so that the file holds the recovery time or the end of
    // the campaign.
    SaveCampaign(record);
    result.text = ChooseFateText(record, result.fate);
    WrapText(result.text, 80);
    return result;
}

}  // namespace frontend
