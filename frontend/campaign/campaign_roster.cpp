/*
 * Carries platoon strength, morale and experience between the unit tree and a flat roster.
 * BuildRoster copies the units the mode calls for, battle results or replacements then change the
 * copies, and the tree sees nothing until WriteRosterToTree is called. Entries and nodes are
 * matched by unit id, except in CopyRosterToVariant, which goes by position. ReplacementsList is
 * the buying list over such a roster and edits its entries directly.
 */
#include "frontend/campaign/campaign_roster.h"

#include <algorithm>

#include "frontend/common/campaign_tables.h"
#include "frontend/common/game_text_file.h"
#include "platform/core/text_writer.h"

namespace frontend {

// When false, headquarters platoons and units listed for themselves rather than through a parent
// stay out of the roster.
bool g_rosterWithHq = true;
// Element i is the experience needed to rise from morale kFirstThresholdMorale + i.
// ReadExperienceThresholds may overwrite single elements.
int32_t g_moraleThresholds[7] = {12, 25, 50, 100, 200, 400, 800};

namespace {

constexpr std::size_t kResultLineLength = 254;

RosterEntry CopyUnitToRosterEntry(const UnitNode& n) {
    RosterEntry e;
    e.designation = n.designation;
    e.unitId = n.unitId;
    e.text = n.text.substr(0, 79);
    // The start values stay fixed while strength and morale change; AddReplacementStrength takes
    // its lower limit and its morale from them.
    e.strength = e.startStrength = n.strength;
    e.maxStrength = n.maxStrength;
    e.morale = e.startMorale = n.morale;
    e.experience = n.experience;
    return e;
}

void AddRosterChildren(CampaignRoster& roster, UnitNode* first) {
    for (UnitNode* n = first; n; n = n->nextSibling) {
        if (roster.mode == ROSTER_MODE_REPLACEMENTS && n->strength == n->maxStrength) continue;
        if (!g_rosterWithHq && IsHqPlatoon(n)) continue;
        // Adding at the front reverses the siblings and puts them before everything collected so
        // far: children a, b end up as b, a.
        roster.entries.push_front(CopyUnitToRosterEntry(*n));
    }
}

void CollectRosterUnits(CampaignRoster& roster, UnitNode* node) {
    for (UnitNode* n = node; n; n = n->nextSibling) {
        // Upgrade mode lists units of every state; the other modes take only selected and reserve
        // units.
        if (n->state == UNIT_STATE_SELECTED || n->state == UNIT_STATE_RESERVE || roster.mode == ROSTER_MODE_UPGRADE) {
            if (n->firstChild)
                AddRosterChildren(roster, n->firstChild);
            else if (g_rosterWithHq)
                roster.entries.push_back(CopyUnitToRosterEntry(*n));
        }
        // Descends whatever the state, so a platoon can be listed through its parent and again for
        // itself. FindRosterEntry then settles on the first of the two.
        if (n->firstChild) CollectRosterUnits(roster, n->firstChild);
    }
}

// Platoons on one level take entries in turn, regardless of unit ids. Strength is not copied, and
// the walk stops when the entries run out.
void CopyRosterToPlatoons(const CampaignRoster& roster, UnitNode* node, std::size_t cursor) {
    for (UnitNode* n = node; n && cursor < roster.entries.size(); n = n->nextSibling) {
        if (DesignationLetter(n->designation) == 'P') {
            n->experience = roster.entries[cursor].experience;
            n->morale = roster.entries[cursor].morale;
            ++cursor;
        } else if (n->firstChild) {
            CopyRosterToPlatoons(roster, n->firstChild, cursor);
        }
    }
}

}  // namespace

// Needed to undo values from "campaign.pdt", since reading that file replaces only the thresholds
// it names.
void ResetMoraleThresholds() {
    static const int32_t kDefaults[] = {12, 25, 50, 100, 200, 400, 800};
    std::copy(std::begin(kDefaults), std::end(kDefaults), g_moraleThresholds);
}

void BuildRoster(CampaignRoster& roster, UnitNode* tree, int32_t mode) {
    roster.entries.clear();
    // Zero marks the index as unusable while the entries are being collected.
    roster.indexedEntries = 0;
    roster.mode = mode;
    roster.unitTree = tree;
    roster.commanderHit = false;
    CollectRosterUnits(roster, tree);
    roster.firstEntry.clear();
    // emplace leaves an existing key alone, so a unit listed twice is indexed at its first entry,
    // the same one a linear search would find.
    for (std::size_t i = 0; i < roster.entries.size(); ++i) roster.firstEntry.emplace(roster.entries[i].unitId, i);
    roster.indexedEntries = roster.entries.size();
}

void BuildRosterFromBattle(CampaignRoster& roster, UnitNode* tree, const std::string& battleFile, int32_t hqUnitId) {
    // Set before the results are read, because they are compared with this id to detect a hit on
    // the commander.
    roster.hqUnitId = hqUnitId;
    BuildRoster(roster, tree, ROSTER_MODE_BATTLE_RESULT);
    ReadBattleResults(roster, battleFile);
}

// The count includes the version line itself: version 1 gives 10, version 5 gives 12 and version
// 10 gives 13.
int ScenarioHeaderLineCount(int version) {
    if (version <= 1) return 10;
    return version < 10 ? 12 : 13;
}

int ReadScenarioVersion(const std::string& scenarioText) {
    int32_t version = 0;
    std::size_t end = scenarioText.find('\n');
    ParseLineNumbers(scenarioText.substr(0, end), &version, 1);
    return version;
}

void ReadBattleResults(CampaignRoster& roster, const std::string& battleFile) {
    GameTextFile file;
    // If the file cannot be opened, the roster keeps the strengths copied from the tree.
    if (file.Open(battleFile)) ReadBattleResults(roster, file);
}

void ReadBattleResultsText(CampaignRoster& roster, std::string_view text) {
    GameTextFile file;
    file.OpenText(text);
    ReadBattleResults(roster, file);
}

void ReadBattleResults(CampaignRoster& roster, GameTextFile& file) {
    std::string line;
    if (!file.ReadLine(line, kResultLineLength)) return;
    int32_t version = 0;
    // The version line is already consumed, so the loop below starts at 1: version 5 has 12 header
    // lines and 11 are skipped.
    ParseLineNumbers(line, &version, 1);
    // The header's length follows the file's version.
    for (int i = 1; i < ScenarioHeaderLineCount(version); ++i)
        if (!file.ReadLine(line, kResultLineLength)) return;
    while (file.ReadLine(line, kResultLineLength)) {
        if (line.compare(0, 2, "-1") == 0) break;
        int32_t v[10];
        int n = ParseLineNumbers(line, v, 10);
        if (n == 0) continue;
        int32_t unitId = 0, strength = 0;
        // The first character is tested too, so an indented line is not taken for a unit. In this
        // kind the id is the fifth number and the strength the eighth.
        if (v[0] == 0 && line[0] == '0') {
            if (n < 8) continue;
            unitId = v[4];
            strength = v[7];
        } else if ((v[0] == 15 || v[0] == 16) && line[0] == '1') {
            if (n < 6) continue;
            unitId = v[2];
            strength = v[5];
            // Kind 15 sets the strength to 0, except for the headquarters platoon, which keeps the
            // strength in the line and marks the commander as hit. With "15 0 37 0 0 4", unit 37
            // drops to 0 unless it is that platoon, which gets 4.
            if (v[0] == 15) {
                if (unitId == roster.hqUnitId)
                    roster.commanderHit = true;
                else
                    strength = 0;
            }
        } else {
            continue;
        }
        // Ids outside the roster are ignored, and a later line for the same unit overrides an
        // earlier one.
        if (RosterEntry* e = FindRosterEntry(roster, unitId)) e->strength = strength;
    }
}

void AddBattleExperience(CampaignRoster& roster, int32_t score) {
    // Five percent, rounded toward zero: a score of 250 gives 12. A score of 19 would give 0 and
    // is raised to 1.
    int32_t gain = score * 5 / 100;
    if (gain == 0) gain = 1;
    for (RosterEntry& e : roster.entries) e.experience += gain;
    ApplyExperienceLevels(roster);
}

void ReadExperienceThresholds() {
    GameTextFile file;
    // Without the file or its eighth section the thresholds stay as they are.
    if (!file.Open("campaign.pdt") || !SkipSections(file, 8)) return;
    std::string line;
    while (file.ReadLine(line)) {
        int32_t v[2];
        int n = ParseLineNumbers(line, v, 2);
        if (n == 0) continue;
        // Stopping at a morale above the last one also keeps the index below inside the table.
        if (v[0] == -1 || v[0] > kLastThresholdMorale || n < 2) break;
        // A morale below 2 has no threshold to set.
        if (v[0] >= kFirstThresholdMorale) g_moraleThresholds[v[0] - kFirstThresholdMorale] = v[1];
    }
}

void ApplyExperienceLevels(CampaignRoster& roster) {
    ReadExperienceThresholds();
    for (RosterEntry& e : roster.entries) {
        if (e.morale < kFirstThresholdMorale || e.morale > kLastThresholdMorale) continue;
        int32_t threshold = g_moraleThresholds[e.morale - kFirstThresholdMorale];
        // One level at most per call. With the default table, morale 2 and experience 40 become
        // morale 3 and 28; although 28 exceeds the next threshold of 25, that rise waits for the
        // next call.
        if (e.experience >= threshold) {
            e.experience -= threshold;
            ++e.morale;
        }
    }
}

void WriteRosterToTree(CampaignRoster& roster, bool flag) { WriteRosterToSubtree(roster, roster.unitTree, flag); }

void WriteRosterToSubtree(const CampaignRoster& roster, UnitNode* node, bool flag) {
    for (UnitNode* n = node; n; n = n->nextSibling) {
        if (flag) {
            // Nodes without a roster entry keep their values, so a partial roster is fine.
            if (const RosterEntry* e = FindRosterEntry(roster, n->unitId)) {
                n->strength = e->strength;
                n->morale = e->morale;
                n->experience = e->experience;
            }
        }
        WriteRosterToSubtree(roster, n->firstChild, flag);
        if (n->state == UNIT_STATE_SELECTED) flag = true;
    }
}

void CopyRosterToVariant(const CampaignRoster& roster, UnitNode* node) { CopyRosterToPlatoons(roster, node, 0); }

RosterEntry* FindRosterEntry(CampaignRoster& roster, int32_t unitId) {
    // The index counts only while its size matches the entries. After entries are added or removed
    // the linear search takes over, but a swap of equal size would go unnoticed.
    if (roster.indexedEntries == roster.entries.size() && roster.indexedEntries > 0) {
        auto it = roster.firstEntry.find(unitId);
        return it == roster.firstEntry.end() ? nullptr : &roster.entries[it->second];
    }
    for (RosterEntry& e : roster.entries)
        if (e.unitId == unitId) return &e;
    return nullptr;
}

const RosterEntry* FindRosterEntry(const CampaignRoster& roster, int32_t unitId) {
    return FindRosterEntry(const_cast<CampaignRoster&>(roster), unitId);
}

bool AddReplacementStrength(RosterEntry& entry, int delta) {
    int32_t strength = entry.strength + delta;
    if (strength < entry.startStrength || strength > entry.maxStrength || strength <= 0) return false;
    // An average in which the original strength counts with its start morale and each replacement
    // with 4. Start strength 3 at morale 7, raised to 4, gives (3 * 3 + 16) / 4 = 6. Working from
    // the start values makes single purchases add up to the same result as one large one.
    entry.morale = ((entry.startMorale - 4) * entry.startStrength + 4 * strength) / strength;
    entry.strength = strength;
    return true;
}

// The list refers to the caller's roster, which must outlive it. unitIds_ and lines_ run in
// parallel, so one index serves both.
ReplacementsList::ReplacementsList(CampaignRoster& roster, int32_t points) : roster_(roster), points_(points) {
    for (const RosterEntry& e : roster.entries) {
        // A platoon in the roster twice is bought for through its first entry: one line.
        if (e.strength >= e.maxStrength ||
            std::find(unitIds_.begin(), unitIds_.end(), e.unitId) != unitIds_.end())
            continue;
        unitIds_.push_back(e.unitId);
        lines_.push_back(LineFor(e));
    }
}

std::string ReplacementsList::LineFor(const RosterEntry& e) const {
    std::string text = e.text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return platform::StrPrintf("%s Strength-%d Max Strength-%d Morale-%d", text.c_str(), e.strength, e.maxStrength,
                               e.morale);
}

RosterEntry* ReplacementsList::SelectedEntry() const {
    if (selected_ < 0 || selected_ >= size()) return nullptr;
    // Looked up by id each time, so no pointer into the entries is kept between calls.
    return FindRosterEntry(roster_, unitIds_[selected_]);
}

void ReplacementsList::Select(int i) {
    // An index outside the list leaves the selection unchanged.
    if (i >= 0 && i < size()) selected_ = i;
}

std::string ReplacementsList::PointsText() const {
    return platform::StrPrintf("Total Replacement Points: %d", points_);
}

std::string ReplacementsList::StrengthText() const {
    const RosterEntry* e = SelectedEntry();
    return platform::StrPrintf("Platoon Strength: %d", e ? e->strength : 0);
}

std::string ReplacementsList::MoraleText() const {
    const RosterEntry* e = SelectedEntry();
    return platform::StrPrintf("Platoon Morale: %d", e ? e->morale : 6);
}

bool ReplacementsList::BuyForSelected() {
    RosterEntry* e = SelectedEntry();
    // AddReplacementStrength comes last because it changes the entry. A refused purchase, such as
    // for a platoon already at full strength, costs no point.
    if (points_ <= 0 || !e || !AddReplacementStrength(*e, 1)) return false;
    --points_;
    // The line holds a copy of the numbers and has to be rebuilt after each purchase.
    lines_[selected_] = LineFor(*e);
    return true;
}

}  // namespace frontend
