/*
 * Turns a battle record and the tables of "campaign.pdt" into the setting of a battle: support
 * levels, fortifications, map size, objectives, rivers and length. InitBattleGenerator fills the
 * record and starts the log; the later steps read the record and process-wide settings, and add
 * MapFeature nodes to the record's list. Features are placed by g_mapDimensions as it stands at
 * that moment, so the size has to be set before any is added. A missing table row leads to zeros
 * or built-in defaults. Log lines gather in memory until the log is closed.
 */
#include "frontend/generator/battle_generator.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "frontend/campaign/campaign_state.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/map_settings.h"
#include "frontend/common/random_numbers.h"
#include "frontend/generator/force_selection.h"
#include "frontend/generator/generator_state.h"
#include "platform/core/game_files.h"
#include "platform/core/text_writer.h"

namespace frontend {

namespace {

struct GeneratorLogState {
    bool open = false;
    std::string text;
};
GeneratorLogState g_log;

constexpr int kDefaultTurnLimit = 10;
// Far above any battle; the scenario's length in minutes must fit its 16-bit field.
constexpr int kMaxTurnLimit = 999;
// The objectives' points of a map, shared out among them.
constexpr int kMaxObjectivePoints = 1000000;

// A row of numbers of a "campaign.pdt" section; false when it is missing.
bool ReadPdtRow(int section, int row, int32_t* values, int count) {
    std::vector<std::string> rows;
    if (row < 0 || !ReadPdtSection(section, rows) || row >= static_cast<int>(rows.size())) return false;
    // Cleared so that a short row does not leave old values in the columns it lacks; an absent row
    // returns above with the values untouched.
    std::fill(values, values + count, 0);
    return ParseLineNumbers(rows[row], values, count) > 0;
}

int PowerOfThree(int level) {
    int n = 1;
    for (int i = 0; i < std::clamp(level, 0, 5); ++i) n *= 3;
    return n;
}

void PushFeature(BattleGenerator& record, int kind, int value, int owner) {
    auto* f = new MapFeature;
    f->kind = kind;
    f->value = value;
    f->owner = owner;
    // Random counts from 1, so 1 is taken off for columns 0 to width - 1; two features may land on
    // the same hex.
    f->x = Random(g_mapDimensions.width) - 1;
    f->y = Random(g_mapDimensions.height) - 1;
    f->next = record.features;
    record.features = f;
}

}  // namespace

BattleGenerator::~BattleGenerator() {
    FreeMapFeatures(features);
    FreeUnitTree(boats);
    // The trees are freed only when the record owns them; otherwise they stay with whoever passed
    // them in.
    if (ownsNationOrganization) FreeUnitTree(nationOrganization);
    if (ownsEnemyOrganization) FreeUnitTree(enemyOrganization);
}

void FreeMapFeatures(MapFeature* feature) {
    while (feature) {
        MapFeature* next = feature->next;
        delete feature;
        feature = next;
    }
}

int AttackingSide(const BattleGenerator& record) { return record.attacker == 0 ? 0 : 1; }
int DefendingSide(const BattleGenerator& record) { return 1 - AttackingSide(record); }

int NationOnSide(const BattleGenerator& record, int side) {
    return NationSide(record.nation) == side ? record.nation : record.enemy;
}

void InitBattleGenerator(BattleGenerator& record, int nation, int enemy, UnitNode* nationOrganization,
                         UnitNode* enemyOrganization, int32_t date, int attacker, int commandLevel,
                         int missionType, const std::string& prefix) {
    // A record can be set up again, so the old features go first; the pointer must be null or a
    // valid list here.
    FreeMapFeatures(record.features);
    record.features = nullptr;
    record.nation = nation;
    record.enemy = enemy;
    record.nationOrganization = nationOrganization;
    record.enemyOrganization = enemyOrganization;
    record.ownsNationOrganization = record.ownsEnemyOrganization = false;
    record.date = date;
    record.attacker = attacker;
    record.commandLevel = commandLevel;
    record.missionType = static_cast<int16_t>(missionType);
    record.dataSetPrefix = prefix.substr(0, 99);
    record.smoke[0] = record.smoke[1] = 0;

    g_log.text = "campaign generation log\n";
    g_log.text += platform::StrPrintf(
        "nation = %d, enemy = %d, date = %d, attacker = %d, level = %d, mission type = %d\n", nation, enemy, date,
        attacker, commandLevel, missionType);
    // The last log is replaced at once; when it cannot be, nothing is logged.
    g_log.open = platform::WriteGameFileSafely("campaign.log", g_log.text);
    if (!g_log.open) g_log.text.clear();
}

void CloseGeneratorLog() {
    if (!g_log.open) return;
    platform::WriteGameFileSafely("campaign.log", g_log.text);
    g_log.open = false;
}

bool IsGeneratorLogOpen() { return g_log.open; }

void ResetGeneratorState() {
    g_weatherTable = {};
    g_groundTable = {};
    g_battleConditions = {};
    g_mapDimensions = {};
    g_randomMapSettings = {};
    // Ids start over at 0, so trees parsed before this can share ids with trees parsed after it.
    g_nextUnitId = 0;
    std::fill(std::begin(g_alternativeRolls), std::end(g_alternativeRolls), 50);
    g_lastUnitNumber = 1;
    g_orgPickerActive = false;

    FreeMapCells();
    g_baseLevel = 0;
    g_memberSlot = 1;
    g_generatorOrgType = ORG_ROLE_TANK;
    // A log still open is dropped without its gathered lines being written; CloseGeneratorLog has
    // to come first to keep them.
    g_log = {};

    ResetCampaignRecord(g_campaign);
    ResetCampaignRecord(g_campaignSummary);
    g_newCampaignLevel = 1;
}

void GeneratorLog(const char* format, ...) {
    if (!g_log.open) return;
    va_list args;
    va_start(args, format);
    g_log.text += platform::StrVPrintf(format, args);
    va_end(args);
    g_log.text += '\n';
}

void GeneratorLogNeeds(const char* text, const int32_t needs[kRoleCount]) {
    if (!g_log.open) return;
    g_log.text += text;
    for (int i = 0; i < kRoleCount; ++i) g_log.text += platform::StrPrintf(" %d", needs[i]);
    g_log.text += '\n';
}

const std::string& GeneratorLogText() { return g_log.text; }

int ReadPointsRow(int level) {
    int32_t row[2] = {0, 0};
    if (!ReadPdtRow(7, level, row, 2)) return 0;
    return row[1];
}

int PickFortificationKind(int value) {
    std::vector<std::string> rows;
    if (!ReadPdtSection(1, rows)) return 0;
    for (std::size_t i = 0; i < rows.size() && i < 7; ++i) {
        int32_t row[2] = {0, 0};
        if (ParseLineNumbers(rows[i], row, 2) < 2 || row[0] == -1) return 0;
        // The first row whose bound reaches the value wins, so bounds must rise. With rows 3 40
        // and 5 70, a value of 55 gives kind 5 and 80 gives none.
        if (row[1] >= value) return row[0];
    }
    return 0;
}

void AddFortifications(BattleGenerator& record, int count, int modifier) {
    for (int i = 0; i < count; ++i) {
        // A roll past the last bound adds nothing, so count is a number of tries and a higher
        // modifier favours the later rows.
        int kind = PickFortificationKind(modifier + Random(100));
        if (kind != 0) PushFeature(record, kind, 0, DefendingSide(record));
    }
}

void ReadMissionParameters(BattleGenerator& record) {
    int32_t c[17] = {};  // columns 1 to 16
    bool haveRow = record.missionType >= 1 && record.missionType <= kMissionTypeCount &&
                   ReadPdtRow(0, record.missionType - 1, c + 1, 16);
    const int attacking = AttackingSide(record), defending = DefendingSide(record);
    if (haveRow) {
        c[9] = std::min(c[9] + Random(10), 100);
        c[10] = std::min(c[10] + Random(10), 100);
        // Tries triple with each level up to 5: at level 3 a column value of 2 makes 54 tries.
        int n = PowerOfThree(record.commandLevel);
        AddFortifications(record, n * c[13], c[15]);
        AddFortifications(record, n * c[14], c[16]);
    }
    // Nation modifiers of the battle's year, nations 0 to 17.
    int32_t modifiers[kFrontEndNationCount] = {};
    int year = record.date / 10000;
    std::vector<std::string> rows;
    if (year != 0 && ReadPdtSection(2, rows)) {
        for (const std::string& line : rows) {
            int32_t v[19] = {};
            int n = ParseLineNumbers(line, v, 19);
            if (n >= 1 && v[0] == year) {
                // The first number is the year, so n numbers carry n - 1 modifiers; nations beyond
                // the row's end keep 0.
                std::copy(v + 1, v + std::max(n, 1), modifiers);
                break;
            }
        }
    }
    auto modifierOf = [&](int side) {
        int id = NationOnSide(record, side);
        return id >= 0 && id < kFrontEndNationCount ? modifiers[id] : 0;
    };
    const int f = modifierOf(0), g = modifierOf(1);

    int32_t air[2];
    // The table is laid out by attacker and defender, the record by side 0 and 1; these indices
    // translate.
    air[attacking] = c[7];
    air[defending] = c[8];
    record.aiValue[attacking] = c[9];
    record.aiValue[defending] = c[10];
    record.ammunition[attacking] = c[11];
    record.ammunition[defending] = c[12];
    // At visibility 14 or less there is no air support and no draw is made, so g_battleConditions
    // must be set beforehand. Otherwise a base of 2 at level 3 with modifier 0 gives 1 to 7.
    if (g_battleConditions.visibility > 14) {
        record.airSupport[0] = std::max(air[0] + record.commandLevel + Random(7) + f - 5, 0);
        record.airSupport[1] = std::max(air[1] + record.commandLevel + Random(7) + g - 5, 0);
    } else {
        record.airSupport[0] = record.airSupport[1] = 0;
    }
    record.ammunition[0] += Random(12) + 2 * f + 69;
    record.ammunition[1] += Random(12) + 2 * g + 69;
    record.smoke[0] = Random(10) + 3 * record.commandLevel - 3;
    record.smoke[1] = Random(10) + 3 * record.commandLevel - 3;
}

void ReadMapSize(BattleGenerator& record) {
    int width = 20, height = 14, base = 100, step = 50, count = 2;
    int32_t row[6] = {};
    if (record.commandLevel >= 1 && ReadPdtRow(10, record.commandLevel - 1, row, 6)) {
        // A row the map generator cannot take is refused whole, and the defaults stand.
        const int w = row[1] > 0 ? row[1] : width, h = row[2] > 0 ? row[2] : height;
        // Summed in 64 bits, since three times a large step could overflow before the range check
        // sees it.
        const int64_t points = static_cast<int64_t>(row[3]) + 3 * static_cast<int64_t>(row[4]);
        std::string error;
        if (w > kMaxMapSide || h > kMaxMapSide)
            error = platform::StrPrintf("The map of command level %d is %d x %d hexes; at most %d x %d are possible.",
                                        record.commandLevel, w, h, kMaxMapSide, kMaxMapSide);
        else if (row[5] > w * h)
            error = platform::StrPrintf("Command level %d asks for %d objectives on a map of %d hexes.",
                                        record.commandLevel, row[5], w * h);
        else if (points < -kMaxObjectivePoints || points > kMaxObjectivePoints)
            error = platform::StrPrintf("The objective points of command level %d lie outside %d to %d.",
                                        record.commandLevel, -kMaxObjectivePoints, kMaxObjectivePoints);
        if (error.empty()) {
            width = w;
            height = h;
            base = row[3];
            step = row[4];
            count = row[5];
        } else {
            ShowGeneratorMessage(error + " (campaign.pdt, section 10)", "Data Error", GeneratorMessageIcon::kError);
        }
    }
    // The stretch comes before the random growth, so that growth works on the longer map: 14
    // becomes 16 here, or 21 for type 6.
    if (record.missionType == 1 || record.missionType == 9) height += height / 5;
    if (record.missionType == 6) height += height / 2;
    // Adds 1 to 20 percent, rounded down: 20 becomes 20 to 24, and an odd result goes up to the
    // next even width.
    width += Random(20) * width / 100;
    if (width % 2) ++width;
    height += Random(20) * height / 100;
    g_mapDimensions.width = static_cast<int16_t>(width);
    g_mapDimensions.height = static_cast<int16_t>(height);
    g_mapDimensions.cellCount = width * height;
    AddObjectives(record, count, base + 3 * step);
    AddExitObjective(record);
}

void AddObjectives(BattleGenerator& record, int count, int total) {
    if (count <= 0) return;
    const int owner = NationSide(record.nation) == AttackingSide(record) ? record.enemy : record.nation;
    // About half the total is split evenly and the rest at random, the last objective taking what
    // remains. For 250 points and 2 objectives, b is 62 and rest 126; a draw of 50 gives 112 and
    // 138, rounded up to 115 and 140.
    int b = total / (2 * count);
    int rest = total - count * b;
    for (int i = 0; i < count; ++i) {
        int d = i == count - 1 ? rest : Random(rest);
        int value = b + d;
        // Rounds up to a multiple of 5 for negative values too: -7 becomes -5.
        if (value % 5) value += 5 - ((value % 5) + 5) % 5;
        rest -= d;
        PushFeature(record, FEATURE_OBJECTIVE, value, owner);
    }
}

void AddExitObjective(BattleGenerator& record) {
    switch (record.missionType) {
    case 2: case 4: case 5: case 9: break;
    default: return;
    }
    const int owner = NationSide(record.nation) == AttackingSide(record) ? record.nation : record.enemy;
    // Held by the attacker, unlike the others. The value -1 sets it apart, because AddObjectives
    // yields multiples of 5.
    PushFeature(record, FEATURE_OBJECTIVE, -1, owner);
}

void DecideRiverCrossing(BattleGenerator& record) {
    if (record.missionType != 6) return;
    if (!g_campaign.designation.empty() && DesignationRole(g_campaign.designation) == 0) {
        // ReadMapSize stretches type 6 and ReadMissionParameters picks its row by type, so calling
        // this before or after them changes their result.
        record.missionType = 7;
        return;
    }
    g_randomMapSettings.riverSwitch = true;
    g_randomMapSettings.rivers = static_cast<int8_t>(Random(7) + 3);
}

int ReadTurnLimit(const BattleGenerator& record, char ground) {
    std::vector<std::string> rows;
    if (!ReadPdtSection(12, rows)) return kDefaultTurnLimit;
    for (const std::string& line : rows) {
        int32_t v[6] = {};
        if (ParseLineNumbers(line, v, 6) < 2 || v[0] != record.commandLevel) continue;
        int64_t turns = v[1];
        // A ground letter other than these three adds nothing to the base turns.
        if (ground == 'L') turns += v[2];
        if (ground == 'M') turns += v[3];
        if (ground == 'S') turns += v[4];
        if (turns < 0 || turns > kMaxTurnLimit) {
            ShowGeneratorMessage(platform::StrPrintf("The turn limit of command level %d is %lld turns; 0 to %d are "
                                                     "possible. (campaign.pdt, section 12)",
                                                     record.commandLevel, static_cast<long long>(turns),
                                                     kMaxTurnLimit),
                                 "Data Error", GeneratorMessageIcon::kError);
            return kDefaultTurnLimit;
        }
        return static_cast<int>(turns);
    }
    return kDefaultTurnLimit;
}

int16_t ComputeScenarioLength(const BattleGenerator& record) {
    int t = ReadTurnLimit(record, g_battleConditions.ground);
    // Varies the limit by -19 to +20 percent, so 10 turns become 9 to 12, and a second call can
    // give another length.
    t += t * (Random(40) - 20) / 100;
    // 10 turns give 84; the largest, 999 + 199 = 1198 turns, gives 7212 and fits 16 bits.
    return static_cast<int16_t>(t * 6 + 24);
}

}  // namespace frontend
