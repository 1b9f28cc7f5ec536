/*
 * Runs a campaign from its start through each battle and back, on the one record g_campaign. A
 * start builds or loads the unit tree and saves; a next battle upgrades and selects units, rolls
 * date, place and weather, offers replacements and writes the battle file; a return books the
 * results, saves and deletes the used files. Linked campaigns branch off early to steps that read
 * their battles from a campaign file. Screens are reached through the hooks of
 * CampaignDialogHooks, and a selectedForceCost of 0 asks the next battle to upgrade and select
 * again.
 */
#include "frontend/campaign/flow/campaign_flow.h"

#include <algorithm>

#include "frontend/campaign/campaign_upgrades.h"
#include "frontend/campaign/linked_campaign.h"
#include "frontend/common/campaign_tables.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/map_settings.h"
#include "frontend/common/oob_builder.h"
#include "frontend/common/random_numbers.h"
#include "frontend/common/text_lines.h"
#include "frontend/campaign/command_levels.h"
#include "frontend/generator/battle_generator.h"
#include "frontend/generator/battle_writers.h"
#include "frontend/generator/force_selection.h"
#include "platform/core/game_files.h"
#include "platform/core/program_start.h"
#include "platform/core/text_writer.h"

namespace frontend {

namespace {

void Message(const std::string& text, const std::string& caption = "") { ShowGeneratorMessage(text, caption); }
void CampaignError(const std::string& text) {
    ShowGeneratorMessage(text, "Campaign Error", GeneratorMessageIcon::kError);
}

// The wait hooks are optional; without them the steps run with no screen.
void ShowWait(int id) {
    if (CampaignDialogHooks().showWait) CampaignDialogHooks().showWait(id);
}
void CloseWait() {
    if (CampaignDialogHooks().closeWait) CampaignDialogHooks().closeWait();
}

// The replacements dialog, then the roster written back into the tree.
void RunReplacementsDialog(CampaignRoster& roster, int32_t points, bool everyUnit) {
    // The write-back runs with or without a dialog; without one, the roster goes back as it was
    // built.
    if (CampaignDialogHooks().replacements) CampaignDialogHooks().replacements(roster, points);
    WriteRosterToSubtree(roster, roster.unitTree, everyUnit);
}

// The copy keeps what the selection screen shows; the tree and history stay with g_campaign.
void CopySummary(const CampaignRecord& record) {
    CampaignRecord summary = record;
    // With the pointers cleared, releasing the summary cannot free the campaign's tree.
    summary.unitTree = nullptr;
    summary.history = nullptr;
    g_campaignSummary = summary;
}

}  // namespace

// One set for the whole program, empty until a caller fills it. An unset commander, organization
// or linkedSaveFile hook counts as a cancelled dialog.
CampaignDialogs& CampaignDialogHooks() {
    static CampaignDialogs hooks;
    return hooks;
}

void SetBriefingMarker(int32_t x, int32_t y) { g_briefingMarker = {x, y}; }

// Needs the tree, the designation and the commander's data in the record. When the formation is
// not in the tree nothing is added and hqUnitId keeps its value.
void AddCommanderHqPlatoon(CampaignRecord& record) {
    UnitNode* formation = FindUnitByDesignation(record.unitTree, record.designation);
    if (!formation) return;
    auto* hq = new UnitNode;
    hq->state = UNIT_STATE_SELECTED;
    const std::string& d = formation->designation;
    // Read before the new platoon goes in, because that platoon becomes the formation's first
    // child.
    bool tank = record.organizationType == ORG_TYPE_TANK ||
                (formation->firstChild && (formation->firstChild->classMask[0] & 0x11));
    // Characters 1 and 2 of the formation's designation are carried over, with '0' for a missing
    // one: "B12" gives "P12406" for tanks and "P12401" otherwise, while "B" gives "P00401" without
    // tanks.
    SetDesignation(*hq, platform::StrPrintf("P%c%c40%1d", d.size() > 1 ? d[1] : '0', d.size() > 2 ? d[2] : '0',
                                            tank ? 6 : 1));
    hq->unitId = CommanderHqUnitId(g_nextUnitId, record.portrait);
    record.hqUnitId = hq->unitId;
    // Numbering goes on behind the headquarters id, so that the next unit made does not share it.
    // The record keeps the id to find the platoon again after the tree has changed.
    g_nextUnitId = hq->unitId + 1;
    hq->name = hq->text = record.commanderName;
    hq->strength = hq->maxStrength = hq->cost = 1;
    hq->morale = 7;
    hq->parent = formation;
    // First place matters: UpgradeUnit and PromoteToLargerCommand move this platoon only from the
    // front of its formation.
    hq->nextSibling = formation->firstChild;
    formation->firstChild = hq;
    if (!formation->lastChild) formation->lastChild = hq;
}

// The current campaign is released before the dialogs run, so a cancelled dialog or a failed build
// leaves g_campaign without a tree. A linked start differs: it changes g_campaign only after its
// save is written.
bool StartNewCampaign(const CampaignCatalogEntry& entry, int32_t catalogIndex, int32_t nation, int32_t enemy,
                      int32_t level) {
    if (entry.linked) return StartLinkedCampaign(entry, nation);
    for (int32_t& roll : g_alternativeRolls) roll = Random(100);

    CampaignRecord& r = g_campaign;
    ReleaseCampaignContents(r);
    ResetCampaignRecord(r);
    r.dataSet = entry.name;
    r.unitName = "I Batallion";
    r.startDate = r.currentDate = entry.startDate;
    r.endDate = entry.endDate;
    r.nation = nation;
    r.enemy = enemy;
    r.rank = StartingRankForLevel(level);
    r.commandLevel = level;
    r.theatre = CatalogTheatreForDate(entry, 0);
    r.catalogIndex = catalogIndex;

    std::optional<CommanderChoice> commander;
    if (CampaignDialogHooks().commander) commander = CampaignDialogHooks().commander(nation);
    if (!commander) return false;
    r.portrait = commander->portrait;
    r.commanderName = commander->name;
    r.organizationType = commander->organizationType;
    r.aiLevel = commander->aiLevel;

    OrgPickerFilter filter;
    filter.nation = nation;
    filter.level = level;
    filter.date = r.startDate;
    filter.endDate = r.endDate;
    filter.role = r.organizationType;
    std::optional<OrganizationChoice> pick;
    if (CampaignDialogHooks().organization) pick = CampaignDialogHooks().organization(filter);
    if (pick) {
        r.unitName = pick->unitName;
        r.designation = pick->designation;
        CopySummary(r);
    }
    // A choice without a designation is treated like no choice, since the tree cannot be built or
    // searched without one.
    if (!pick || r.designation.empty()) {
        Message("No Organizations are available for the selected date with the level of command selected. "
                "Please Change your selections.");
        return false;
    }

    // The whole top-level formation is built, so that upgrades and a larger
    // command find the player's formation's parents.
    ShowWait(kWaitGenerating);
    UnitNode* tree = BuildOrganization(r.currentDate, nation, pick->topDesignation.empty() ? r.designation
                                                                                           : pick->topDesignation);
    // When the top-level tree does not hold the player's formation, it is freed and the formation
    // is built alone; the tree then has nothing above it to be promoted into.
    if (tree && !FindUnitByDesignation(tree, r.designation)) {
        FreeUnitTree(tree);
        tree = BuildOrganization(r.currentDate, nation, r.designation);
    }
    CloseWait();
    if (!tree) {
        Message("The Organization selected was not able to build. Please change your selections.");
        return false;
    }
    r.unitTree = tree;
    AddCommanderHqPlatoon(r);
    // A cost other than 0 tells the first PrepareNextCampaignBattle that the tree is already
    // selected, so it skips the upgrades.
    r.selectedForceCost = SelectWholeOrganization(tree, r.designation);
    r.unitName = GetOrganizationName(tree, r.designation);
    return SaveCampaign(r);
}

bool StartLinkedCampaign(const CampaignCatalogEntry& entry, int32_t nation) {
    std::optional<std::string> chosen;
    if (CampaignDialogHooks().linkedSaveFile) chosen = CampaignDialogHooks().linkedSaveFile();
    if (!chosen || chosen->empty()) return false;
    // Later reads use the bare name: the save must be in the game folder.
    std::string name = platform::BaseName(*chosen);
    if (platform::ResolveGamePath(name) != platform::ResolveGamePath(*chosen)) {
        CampaignError("A linked campaign is kept in the game folder; please choose a name there.");
        return false;
    }
    // At least one character must stand before the extension: "Fox" becomes "Fox.ccl", "Fox.CCL"
    // stays, and a bare ".ccl" becomes ".ccl.ccl".
    if (name.size() < 5 || platform::AsciiLower(name.substr(name.size() - 4)) != ".ccl") name += ".ccl";
    std::string base = name.substr(0, name.size() - 4);
    std::string problem = CommanderNameProblem(base, true);
    if (!problem.empty()) {
        Message(problem);
        return false;
    }

    LinkedCampaignSave save;
    save.campaignFile = entry.name;
    save.currentDate = entry.startDate;
    save.battleId = entry.firstBattleId;
    save.nation = nation;
    save.theatre = CatalogTheatreForDate(entry, 0);
    save.unitTree = LoadLinkedCampaignForce(entry.name, save.battleId);
    if (!save.unitTree) {
        CampaignError("The force of this campaign could not be read from the organization file of its first "
                      "battle.");
        return false;
    }
    std::string error;
    // The save is written first, so a write error leaves the current campaign and an existing
    // battle file of that name untouched.
    if (!WriteLinkedCampaignSave(save, name, &error)) {
        CampaignError("The campaign could not be saved to " + name + ": " + error);
        return false;
    }
    SetCampaignFromLinkedSave(g_campaign, name, save);
    // A battle file left under this name belongs to an earlier campaign, not to the one just
    // started.
    platform::DeleteGameFile(base + ".cpn");
    return true;
}

// The tree pointer is shared, not copied, so replacements bought through the setup change the
// campaign's own units. The date of the previous battle is filled in later, by
// GenerateCampaignBattle.
void InitCampaignBattleSetup(CampaignBattleSetup& s, const CampaignRecord& r) {
    s = CampaignBattleSetup{};
    s.date = r.currentDate;
    s.theatre = r.theatre;
    s.nation = r.nation;
    s.enemy = r.enemy;
    s.commandLevel = r.commandLevel;
    s.unitTree = r.unitTree;
    s.campaignName = r.commanderName;
    s.prefix = r.dataSet;
    s.playerSide = NationSide(r.nation);
    s.levelName = CommandLevelName(r.commandLevel);
}

// Needs previousDate and date set, as the points are summed between them. The factor is a
// percentage: 50 points give 30 at level 1 and 200 at level 3. The division drops fractions, so 1
// point at level 1 gives 0.
int32_t ComputeReplacementPoints(const CampaignBattleSetup& s) {
    int32_t points = SumReplacementPoints(s.prefix, s.playerSide, s.theatre, s.previousDate, s.date);
    int32_t factor = 60;
    switch (s.commandLevel) {
        case 2: factor = 220; break;
        case 3: factor = 400; break;
        case 4: factor = 1000; break;
        case 5: factor = 3000; break;
        default: break;
    }
    return points * factor / 100;
}

int16_t ChooseCampaignBattleType(const CampaignBattleSetup& s, const std::string& designation) {
    int16_t type = static_cast<int16_t>(PickEncounterType(s.prefix, s.theatre, s.date).missionType);
    // Type 6 stays only when the player attacks and the formation's role is not 0; otherwise it
    // becomes 7. The attacker must therefore be rolled before this call.
    if (type == 6 && (s.attacker != s.playerSide || DesignationRole(designation) == 0)) type = 7;
    return type;
}

// Returns 1 when the battle file is there, else 0. The steps build on each other: the date decides
// the theatre, both decide the attacker, and the attacker decides type and briefing.
int GenerateCampaignBattle(CampaignBattleSetup& s) {
    CampaignRecord& r = g_campaign;
    SeedRandom();
    // Kept before the date moves on, because the replacement points cover the time between the two
    // dates.
    s.previousDate = s.date;

    g_randomMapSettings.region = AdvanceToLocationDate(s.prefix, s.date, s.theatre);
    // Dates are yymmdd numbers, so a plain comparison orders them within the century: with an end
    // of 451201, a date of 460103 is pulled back to 451201. This comes before the draws, so they
    // use the final date.
    if (s.date > r.endDate) s.date = r.endDate;
    s.theatre = CampaignTheatreForDate(r.catalogIndex, s.date, s.theatre);
    s.attacker = RollAttacker(s.prefix, s.theatre, s.date).attacker;
    s.replacementPoints = ComputeReplacementPoints(s);

    s.battleType = ChooseCampaignBattleType(s, r.designation);

    LocationPick place = PickLocation(s.prefix, s.theatre, s.date);
    s.location = place.mapName;
    s.mapNumber = place.a;
    SetBriefingMarker(place.b, place.c);
    ReadMapDescription(s.mapNumber);

    std::string text;
    PickBriefingText(s.nation, s.battleType, s.attacker == s.playerSide, text);
    StripNewline(text);
    s.briefing = SubstituteBriefingMarks(text, NationName(s.enemy), s.levelName, s.location);

    // The record takes the new date and place before the generator starts, since the generator
    // reads g_campaign as well as its own arguments.
    r.currentDate = s.date;
    r.dateOffset = 0;
    r.location = s.location;
    r.theatre = s.theatre;
    SaveCampaign(r);

    BattleGenerator generator;
    InitBattleGenerator(generator, s.nation, s.enemy, s.unitTree, nullptr, s.date, s.attacker, s.commandLevel,
                        s.battleType, s.prefix);
    ClearBattleConditions();
    // For 410801, the remainder 801 divided by 100 gives month 8.
    int month = s.date % 10000 / 100;
    ReadWeatherTables(s.prefix, WeatherRegionOfTheatre(s.theatre));
    PickWeather(month);
    PickGroundConditions(month);

    // A campaign without history has fought no battle and gets no replacements. They are bought
    // before the forces are chosen, so that the battle gets the new strengths, and saved at once.
    if (r.history && s.replacementPoints > 0) {
        CampaignRoster roster;
        BuildRoster(roster, s.unitTree, ROSTER_MODE_REPLACEMENTS);
        RunReplacementsDialog(roster, s.replacementPoints, false);
        SaveCampaign(r);
    }

    // When no forces can be chosen, nothing is written. The log is closed before the error message
    // sends the player to it.
    int written = ChooseForces(generator) ? WriteBattleScenario(generator, s.campaignName, ".CPN") : 0;
    CloseGeneratorLog();
    if (!written || !CampaignBattleFileExists(r)) {
        CampaignError("The next battle could not be written; the campaign stays as it is. The file campaign.log "
                      "tells what the generator did.");
        return 0;
    }
    return 1;
}

bool PrepareNextCampaignBattle() {
    CampaignRecord& r = g_campaign;
    if (r.linked) return PrepareLinkedCampaignBattle();
    if (!r.unitTree) {
        CampaignError("This campaign has no organization to fight with.");
        return false;
    }
    if (r.selectedForceCost == 0) {
        // The order matters. Selected platoons would be missing from the upgrade roster, so states
        // are cleared first; upgrades free nodes and can change the designation, so the selection
        // comes last.
        ClearSelectionStates(r.unitTree);
        if (ApplyOrganizationUpgrades(r.unitTree, r.currentDate, r.designation)) Message("Upgrades have arrived.");
        r.selectedForceCost = SelectWholeOrganization(r.unitTree, r.designation);
    }
    ShowWait(kWaitGenerating);
    CampaignBattleSetup setup;
    InitCampaignBattleSetup(setup, r);
    int written = GenerateCampaignBattle(setup);
    CloseWait();
    WrapText(setup.briefing, 45);
    return written == 1;
}

bool PrepareLinkedCampaignBattle() {
    CampaignRecord& r = g_campaign;
    LinkedCampaign campaign;
    if (!ReadLinkedCampaignFile(r.dataSet, campaign)) {
        CampaignError("Error reading campaign data");
        return false;
    }
    const LinkedBattle* battle = FindLinkedBattle(campaign, r.linkedBattleId);
    if (!battle) {
        CampaignError("Error in campaign data");
        return false;
    }
    if (battle->replacementPoints > 0) {
        // BuildRoster reads this global, so it is false only for that one call; left false, later
        // rosters would lack their headquarters platoons.
        g_rosterWithHq = false;
        CampaignRoster roster;
        BuildRoster(roster, r.unitTree, ROSTER_MODE_REPLACEMENTS);
        g_rosterWithHq = true;
        // A linked force has no headquarters platoon in front: every unit takes its replacements.
        RunReplacementsDialog(roster, battle->replacementPoints, true);
    }
    std::string error;
    // The copy comes after the replacements, because it takes the units from the tree that they
    // have just changed.
    if (!CopyScenarioWithCampaignUnits(battle->scenarioFile, CampaignFileName(r, ".cpn"), r.unitTree, &error)) {
        CampaignError("The battle could not be prepared: " + error);
        return false;
    }
    SetBriefingMarker(battle->markerX, battle->markerY);
    std::string scenario;
    platform::ReadGameFile(battle->scenarioFile, scenario);
    WrapTextNarrow(ReadScenarioBriefing(scenario));
    return true;
}

// For side 1, headquarters 57 and level 2, a prepared battle gives "vn.exe -k 1 57 2 -o" and the
// file; otherwise an empty text replaces "-o" and leaves two spaces before the file.
std::string CampaignBattleCommandLine(const CampaignRecord& r, bool prepared) {
    std::string file = platform::FileNameArgument(r.commanderName + ".cpn");
    if (prepared)
        return platform::StrPrintf("%s %s %d %d %d %s %s", "vn.exe", "-k", NationSide(r.nation), r.hqUnitId,
                                   r.aiLevel, "-o", file.c_str());
    return platform::StrPrintf("%s %s %d %d %d %s %s", "vn.exe", "-k", NationSide(r.nation), r.hqUnitId, r.aiLevel,
                               "", file.c_str());
}

// The parent's size digit is the lowest level that may command it: '3' allows levels 3 and up. A
// formation without a parent, or a digit that is 0 or not a number, gives false.
bool CanCommandLevel(const CampaignRecord& r, int32_t level) {
    UnitNode* formation = FindUnitByDesignation(r.unitTree, r.designation);
    if (!formation || !formation->parent) return false;
    char digit = DesignationSizeDigit(formation->parent->designation);
    int p = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    return p != 0 && level >= p;
}

void ApplyPromotions(BattleAftermath& m, CampaignRecord& r) {
    int32_t rank = RankForPoints(r.campaignPoints);
    // One rank per battle at most: rank 3 with the points for 5 becomes 4 now and can reach 5
    // after the next return.
    if (r.rank < rank && r.rank < kRankCount) {
        ++r.rank;
        m.promoted = true;
    }
    int32_t level = CommandLevelForPoints(r.campaignPoints);
    // Only an offer; the level itself rises in AcceptLargerCommand.
    if (r.commandLevel < level && CanCommandLevel(r, level)) m.largerCommandOffer = true;
    ImproveCommanderUnit(r, m.scoreRatio);
}

// Honours, history and losses all change the record before the single save, so the file holds
// either the whole aftermath or none of it.
void ProcessBattleAftermath(BattleAftermath& m, CampaignRecord& r) {
    if (!m.valid) return;
    if (m.linked) return ProcessLinkedBattleAftermath(m, r);
    AwardDecoration(m, r, m.scoreRatio);
    ApplyPromotions(m, r);
    AddCampaignHistoryEntry(r, m.battleFileName, m.scoreRatio);
    ApplyBattleLosses(m, r);
    if (!SaveCampaign(r)) return;  // the battle file stays for another return
    ReadCampaignSummary(m.saveName, g_campaignSummary);
    // Deleted only after a good save: earlier, a failed save would lose the results, and a battle
    // file left behind could be counted twice.
    platform::DeleteGameFile(m.battleFileName);
    platform::DeleteGameFile(m.mapName);
}

CampaignReturn HandleCampaignBattleReturn(const std::string& basePath, int32_t a, int32_t b) {
    BattleAftermath m;
    InitBattleAftermath(m, g_campaign, basePath, a, b);
    CampaignReturn result;
    result.noCampaign = !m.saveLoaded;
    if (!m.saveLoaded)
        CampaignError("The campaign of the battle " + m.battleFileName + " could not be read from " + m.saveName + ".");
    // Called even when the save could not be loaded: it returns at once unless the aftermath is
    // valid, and the result is filled either way.
    ProcessBattleAftermath(m, g_campaign);
    result.campaignEnded = m.campaignOver;
    result.commanderLost = m.commanderHit;
    result.promoted = m.promoted;
    result.medal = m.medalClass > 0;
    result.largerCommandOffer = m.largerCommandOffer;
    result.medalName = m.medalName;
    result.nation = g_campaign.nation;
    return result;
}

// Moves the player one step up the tree and takes the headquarters platoon along. Without a parent
// formation nothing changes and the result is false. The command level is left to the caller.
bool PromoteToLargerCommand(CampaignRecord& r) {
    UnitNode* formation = FindUnitByDesignation(r.unitTree, r.designation);
    if (!formation || !formation->parent) return false;
    UnitNode* parent = formation->parent;
    r.designation = parent->designation;
    r.unitName = parent->name;
    UnitNode* hq = FindUnitById(r.unitTree, r.hqUnitId);
    if (hq && hq->parent == formation && formation->firstChild == hq) {
        formation->firstChild = hq->nextSibling;
        // First and last at once means the only child, so the old formation is left empty. The
        // parent already has that formation as a child, so its own last child stays right.
        if (formation->lastChild == hq) formation->lastChild = nullptr;
        hq->parent = parent;
        hq->nextSibling = parent->firstChild;
        parent->firstChild = hq;
    }
    // Selected now; the cost stays 0 so that the next battle still applies the upgrades.
    SelectWholeOrganization(r.unitTree, r.designation);
    return true;
}

// One level for each acceptance, however far the points reach: level 2 with points for 4 becomes
// 3, and a later return can offer the next.
void AcceptLargerCommand(CampaignRecord& r) {
    ++r.commandLevel;
    PromoteToLargerCommand(r);
    SaveCampaign(r);
}

}  // namespace frontend
