/*
 * Turns a filled generator record into the files of one battle. WriteBattleScenario runs the whole
 * path: map size, river decision, random map, header, deployment, boats, then features, units and
 * air support as text lines, with the scenario and the organization saved last. The stages share
 * the record, g_mapDimensions, the map cells and g_nextUnitId, and later ones read what earlier
 * ones set, so their order matters. One unit walker serves twice, first without output to count
 * the boats and then to write the lines, so both passes must see the same deployed trees.
 */
#include "frontend/generator/battle_writers.h"

#include <vector>

#include "frontend/campaign/campaign_record.h"
#include "frontend/campaign/campaign_state.h"
#include "frontend/common/game_text_file.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/oob_builder.h"
#include "frontend/common/random_numbers.h"
#include "frontend/generator/deployment.h"
#include "frontend/generator/force_selection.h"
#include "frontend/generator/generator_state.h"
#include "frontend/generator/random_map.h"
#include "platform/core/game_files.h"
#include "platform/core/text_writer.h"

namespace frontend {

// Place number of the next reserve-group member, kept within 0..5 by GroupLines. It runs on from
// group to group and from one side to the other instead of starting afresh.
int32_t g_memberSlot = 1;

namespace {

// Indexed by nation. An entry is the nation times 1000 plus a number within the nation, so nation
// 4 has 4027. The order must match kAirplaneTypes, which uses the same index.
constexpr int kBoatTypes[kFrontEndNationCount] = {51,    1073,  2037,  3027,  4027,  5016,  6011,  7021,
                                                  8029,  9096,  10037, 11011, 12015, 13010, 14004, 15012,
                                                  16021, 17027, 18017, 19041, 20000, 21023, 22000};

// The airplane slots of each nation (0 = empty).
constexpr int kAirplaneTypes[kFrontEndNationCount][10] = {
    {501, 502, 503, 504, 505, 506},
    {1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508},
    {2501, 2502, 2504, 2505},
    {3501, 3502, 3503, 3504, 3505},
    {4501, 4503, 4505, 4506},
    {5501, 5502, 5503, 5504},
    {6501, 6502, 6503},
    {7501, 7502},
    {8501, 8502, 8503, 8504},
    {9501, 9502, 9503, 9504, 9505, 9506, 9507, 9508},
    {10501, 10502, 10503, 10504, 10505},
    {11501},
    {12501},
    {13501},
    {14501},
    {15501},
    {16501, 16503},
    {17501, 17502},
    {18501, 18503, 18504, 18505, 18506},
    {19501, 19502, 19503, 19504},
    {20501},
    {21501, 21502, 21503, 21504, 21505, 21506, 21507},
    {22501}};

int W() { return g_mapDimensions.width; }
int H() { return g_mapDimensions.height; }
// Reads g_mapDimensions, so it means something only after ReadMapSize. Guns deployed off the board
// fail it because their y lies above row 0 or below the last row.
bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < W() && y < H(); }

// These four turn the condition letters into the numbers of the header line. A letter without a
// case becomes 0, so ground 'M' is written as 2 and an unlisted letter as 0.
int TreesCode(char c) { return c == 'F' ? 1 : c == 'B' ? 2 : c == 'S' ? 3 : 0; }
int GroundCode(char c) { return c == 'L' ? 1 : c == 'M' ? 2 : c == 'S' ? 3 : 0; }
int WaterCode(char c) { return c == 'F' ? 1 : 0; }
int FieldsCode(char c) { return c == 'P' ? 1 : c == 'N' ? 2 : 0; }

// When both nations belong to the same side, the player's tree takes that side and the enemy's
// tree stands for the other one, so each side still gets a tree of its own.
UnitNode* TreeOnSide(const BattleGenerator& record, int side) {
    bool nationIsSide = NationSide(record.nation) == side;
    bool sameSide = NationSide(record.nation) == NationSide(record.enemy);
    if (sameSide) return side == NationSide(record.nation) ? record.nationOrganization : record.enemyOrganization;
    return nationIsSide ? record.nationOrganization : record.enemyOrganization;
}

// Walks the units a side writes; with out none it only counts the boat lines.
class UnitLineWriter {
public:
    UnitLineWriter(BattleGenerator& record, platform::TextWriter* out) : record_(record), out_(out) {}

    // A selected formation writes its platoons and is then descended into, because selected or
    // reserve nodes may lie below it. A reserve group ends the descent: GroupLines has already
    // written its members, and going on could write them twice.
    void WriteSide(UnitNode* list) {
        for (UnitNode* n = list; n; n = n->nextSibling) {
            if (n->state == UNIT_STATE_SELECTED) PlatoonLines(n);
            if (n->state == UNIT_STATE_RESERVE) {
                GroupLines(n);
                continue;
            }
            WriteSide(n->firstChild);
        }
    }
    // Raised in UnitLine in both modes, so the counting pass and the writing pass arrive at the
    // same number as long as the trees do not change between them.
    int boatLines = 0;

private:
    // A platoon that was selected itself is written unless its strength is 0. For a formation only
    // the direct child platoons count; the state test also leaves out carriers that deployment
    // marked as removed.
    void PlatoonLines(UnitNode* node) {
        if (IsPlatoonDesignation(node->designation)) {
            if (node->strength != 0) UnitLine(*node);
            return;
        }
        // Children that are selected or reserve groups themselves are
        // written on their own, so no unit is written twice.
        for (UnitNode* c = node->firstChild; c; c = c->nextSibling)
            if (IsPlatoonDesignation(c->designation) && c->strength > 0 && c->state == UNIT_STATE_NONE) UnitLine(*c);
    }

    // The leading 0 or 6 tells a unit on the map from one off the board, and it follows from the
    // position alone.
    void UnitLine(const UnitNode& u) {
        const bool onMap = OnMap(u.x, u.y);
        if (out_)
            out_->Printf("%d %d %d %d %d %d %d %d 100 %d 0 0\n", onMap ? 0 : 6, u.x, u.y,
                         DesignationAsNumber(u.designation), u.unitId, u.facing, u.place, u.strength, u.morale);
        // The boat line comes straight after its unit, on the same hex. The counting pass has no
        // boats yet, so a missing output stands in for them; every other condition must stay
        // common to both passes, or the boats created and the boat lines would differ in number.
        // The list head's designation serves for all lines because CreateBoats gives all boats the
        // same type.
        if (onMap && NationSide(DesignationNation(u.designation)) == AttackingSide(record_) &&
            DesignationSizeDigit(u.designation) != '0' && (record_.boats || !out_)) {
            ++boatLines;
            if (out_)
                out_->Printf("0 %d %d %d %d %d %d %d 100 %d 0 0\n", u.x, u.y,
                             DesignationAsNumber(record_.boats->designation), record_.nextBoatId++, u.facing,
                             FacingBit(u.place), 6, 6);
        }
    }

    // The flags are 16 for a unit that rides with the carrier listed just before it, and 0 for
    // carriers and for units on their own.
    struct Member {
        const UnitNode* unit;
        int flags;
    };

    // Pairs carriers with passengers, guns before foot units, and then appends whatever is left.
    // With children truck, gun, truck, foot, truck and one other unit, the result is truck + gun,
    // truck + foot and the other unit: five members, since the third truck finds no partner and is
    // dropped.
    std::vector<Member> GroupMembers(const UnitNode* node) {
        std::vector<Member> members;
        if (IsPlatoonDesignation(node->designation)) {
            members.push_back({node, 0});
            return members;
        }
        std::vector<const UnitNode*> children;
        for (const UnitNode* c = node->firstChild; c; c = c->nextSibling) children.push_back(c);
        std::vector<bool> used(children.size(), false);
        // A unit can pass several of the class tests, so the carrier test goes first, then gun,
        // then foot. That order gives each child a single kind.
        auto isGun = [&](std::size_t i) { return !IsCarrierUnit(children[i]) && IsTowedGun(children[i]); };
        auto isFoot = [&](std::size_t i) {
            return !IsCarrierUnit(children[i]) && !IsTowedGun(children[i]) && IsFootUnit(children[i]);
        };
        // The cursors only move forward: whatever lies behind them is used or of another kind, so
        // no child has to be looked at again for a later carrier.
        std::size_t gunCursor = 0, footCursor = 0;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (!IsCarrierUnit(children[i])) continue;
            used[i] = true;  // a carrier without a partner is not written
            std::size_t partner = children.size();
            while (gunCursor < children.size() && !(isGun(gunCursor) && !used[gunCursor])) ++gunCursor;
            if (gunCursor < children.size()) {
                partner = gunCursor++;
            } else {
                while (footCursor < children.size() && !(isFoot(footCursor) && !used[footCursor])) ++footCursor;
                if (footCursor < children.size()) partner = footCursor++;
            }
            if (partner == children.size()) continue;
            used[partner] = true;
            members.push_back({children[i], 0});
            members.push_back({children[partner], 16});
        }
        // The leftovers are taken in three passes, guns, foot units and then everything else, each
        // in the order of the tree.
        for (auto kind : {0, 1, 2})
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (used[i]) continue;
                bool take = kind == 0 ? isGun(i) : kind == 1 ? isFoot(i) : true;
                if (!take) continue;
                used[i] = true;
                members.push_back({children[i], 0});
            }
        return members;
    }

    // The counting pass leaves at once, since reserve groups get no boat lines. Otherwise it needs
    // record_.scenarioLength, which ScenarioHeaderText sets.
    void GroupLines(UnitNode* node) {
        if (!out_) return;
        std::vector<Member> members = GroupMembers(node);
        if (members.empty()) return;
        const int length = record_.scenarioLength;
        // A group due after the end of the battle gets a new time within it, rounded down to a
        // multiple of 6: with length 200, an entry at 210 and a draw of 100, it enters at 96. The
        // new time is stored in the tree.
        if (node->entryTime > length) node->entryTime = Random(length) / 6 * 6;
        if (node->entryTime > length) return;
        // The head line carries the number of member lines that follow, so a member must not be
        // skipped in the loop below.
        out_->Printf("7 %d %d %d %d %d\n", node->x, node->y, node->entryTime, node->reinforcementOdds,
                     static_cast<int>(members.size()));
        for (const Member& m : members) {
            const UnitNode& u = *m.unit;
            // The facing is the group's, not the member's own. A strength of 0 is written as 1, so
            // members without strength still appear.
            out_->Printf("    %d %d %d %d %d 100 %d 0 %d\n", DesignationAsNumber(u.designation), u.unitId,
                         node->facing, g_memberSlot, u.strength == 0 ? 1 : u.strength, u.morale, m.flags);
            if (m.flags == 0) g_memberSlot = (g_memberSlot + 1) % 6;
        }
    }

    BattleGenerator& record_;
    platform::TextWriter* out_;
};

// Writes as many lines as the nation's side has air support, which ReadMissionParameters must have
// filled. A nation out of range, or one without a known airplane type, writes none.
void WriteAirSupport(const BattleGenerator& record, int nation, platform::TextWriter& out) {
    if (nation < 0 || nation >= kFrontEndNationCount) return;
    // Only types of the nation's catalogue: the editors refuse any other.
    std::vector<int> types;
    // The zeros that pad the shorter rows are skipped here as well.
    for (int type : kAirplaneTypes[nation])
        if (type && PlatoonTypeExists(type)) types.push_back(type);
    if (types.empty()) return;
    for (int line = 0; line < record.airSupport[NationSide(nation)]; ++line) {
        int chosen = types[0];
        // The j-th type replaces the choice with a chance of 1 in j, which keeps all types about
        // equally likely: with three types the second wins on a roll up to 50 and the third on a
        // roll up to 33. The first is accepted on any roll.
        for (std::size_t j = 1; j <= types.size(); ++j)
            if (Random(100) / 100.0 <= 1.0 / j) chosen = types[j - 1];
        out.Printf("19 %d\n", chosen);
    }
}

// Depth first, four blanks for each level. A formation is closed by an "End" one level deeper than
// itself, even when it has no children; a platoon without children gets none.
void WriteOrgTree(platform::TextWriter& out, const UnitNode* list, int depth) {
    for (const UnitNode* n = list; n; n = n->nextSibling) {
        std::string indent(4 * depth, ' ');
        // A newline kept at the end of a name would split the entry into two lines.
        std::string name = n->name;
        while (!name.empty() && name.back() == '\n') name.pop_back();
        out.Printf("%s%s %d %d %s\n", indent.c_str(), n->designation.c_str(), n->unitId, n->morale, name.c_str());
        if (n->firstChild) {
            WriteOrgTree(out, n->firstChild, depth + 1);
            out.Printf("%s    End\n", indent.c_str());
        } else if (!IsPlatoonDesignation(n->designation)) {
            out.Printf("%s    End\n", indent.c_str());
        }
    }
}

}  // namespace

const char* MissionTypeName(int missionType) {
    static const char* const kNames[] = {"",
                                         "Meeting Engagement",
                                         "Delaying Action",
                                         "Static Line",
                                         "Pocket Breakout",
                                         "Armored Breakthrough",
                                         "River Crossing",
                                         "Bridgehead",
                                         "Mopping Up",
                                         "Highway Clearing",
                                         "Recon Attack",
                                         "Mountain Pass"};
    return missionType >= 1 && missionType <= 11 ? kNames[missionType] : "";
}

// Moves the place two steps round the ring of six bits 1, 2, 4, 8, 16, 32. Place 16 wraps round to
// 1 through the default, which also catches any value that is not a single place.
int FacingBit(int place) {
    switch (place) {
    case 1: return 4;
    case 2: return 8;
    case 4: return 16;
    case 8: return 32;
    case 32: return 2;
    default: return 1;
    }
}

int BoatTypeOf(int nation) { return nation >= 0 && nation < kFrontEndNationCount ? kBoatTypes[nation] : 0; }

// Must run after deployment, because the count depends on final positions and states, and before
// the unit lines are written. Without a known boat type the list stays empty, and UnitLine then
// writes no boat lines.
void CreateBoats(BattleGenerator& record, int nation, UnitNode* tree) {
    FreeUnitTree(record.boats);
    record.boats = nullptr;
    const int type = BoatTypeOf(nation);
    if (!type || !PlatoonTypeExists(type)) {
        GeneratorLog("no boats: the catalogue has no boat type %d", type);
        return;
    }
    UnitLineWriter counter(record, nullptr);
    counter.WriteSide(tree);
    for (int i = 0; i < counter.boatLines; ++i) {
        auto* boat = new UnitNode;
        // Five digits with leading zeros: type 51 becomes P00051, type 1073 becomes P01073.
        SetDesignation(*boat, platform::StrPrintf("P%05d", type));
        boat->unitId = TakeNextUnitId();
        boat->strength = boat->maxStrength = 6;
        boat->morale = 6;
        boat->cost = 4;
        boat->name = boat->text = "Boats";
        boat->state = UNIT_STATE_NONE;
        boat->nextSibling = record.boats;
        record.boats = boat;
    }
}

std::string ScenarioHeaderText(BattleGenerator& record, const std::string& mapPath, const std::string& orgPath) {
    platform::TextWriter out;
    out << "1\n" << MissionTypeName(record.missionType) << '\n';
    // Set before the line that prints it and long before GroupLines compares entry times with it.
    record.scenarioLength = ComputeScenarioLength(record);
    out.Printf("0 %d 0 %d\n", AttackingSide(record), record.scenarioLength);
    const BattleConditions& c = g_battleConditions;
    out.Printf("%d %d %d %d ", TreesCode(c.trees), GroundCode(c.ground), WaterCode(c.water), FieldsCode(c.fields));
    // Fills the air support, smoke, ammunition and A/I values printed below. It also adds the
    // fortifications to the features, so the header has to be built before DeployForces gives the
    // features their places.
    ReadMissionParameters(record);
    out.Printf("%d \n", c.visibility);
    out.Printf("%d %d %d %d %d %d\n", record.airSupport[0], record.airSupport[1], record.smoke[0], record.smoke[1],
               record.ammunition[0], record.ammunition[1]);
    out.Printf("%d\n", AttackingSide(record));
    out.Printf("0 0 %d %d %d\n", 0, 0, record.missionType);
    out.Printf("%d %d 0 0\n", record.aiValue[0], record.aiValue[1]);
    out << mapPath << '\n' << orgPath << '\n';
    return out.str();
}

std::string OrgFileText(const BattleGenerator& record) {
    platform::TextWriter out;
    // The date is yymmdd, so 430700 gives month 7 and year 43. The next free unit number is stored
    // too, which is why the text must be built after the boats have taken theirs.
    out.Printf("1\n%d\n%d %d\n", g_nextUnitId, record.date / 100 % 100, record.date / 10000);
    WriteOrgTree(out, record.nationOrganization, 0);
    WriteOrgTree(out, record.enemyOrganization, 0);
    WriteOrgTree(out, record.boats, 0);
    return out.str();
}

// Uses up boat numbers and member places, so a repeated call on the same record numbers its lines
// differently.
std::string SideUnitLines(BattleGenerator& record, UnitNode* tree) {
    platform::TextWriter out;
    UnitLineWriter units(record, &out);
    units.WriteSide(tree);
    return out.str();
}

bool WriteOrgFile(const BattleGenerator& record, const std::string& path) {
    return platform::WriteGameFileSafely(path, OrgFileText(record));
}

int WriteBattleScenario(BattleGenerator& record, const std::string& base, const std::string& extension) {
    GameTextFileCacheScope cache;
    const std::string scenarioPath = base + extension, orgPath = base + ".ORG", mapPath = base + ".MAP";
    // Checked before anything is generated, so a battle without forces on one side leaves no map
    // file behind.
    for (UnitNode* tree : {record.nationOrganization, record.enemyOrganization}) {
        if (!tree || !TopSelectedNode(tree)) {
            int nation = tree == record.nationOrganization ? record.nation : record.enemy;
            ShowGeneratorMessage(platform::StrPrintf("No forces of the %s side were chosen; the battle is not written.",
                                                     NationName(nation)),
                                 "Data Error", GeneratorMessageIcon::kError);
            return 0;
        }
    }
    // The size comes first because map and deployment depend on it. The river decision may change
    // the mission type and switch the map's rivers on, so it must precede the map, the header and
    // the deployment.
    ReadMapSize(record);
    DecideRiverCrossing(record);
    if (!GenerateRandomMap(mapPath)) {
        FreeMapCells();
        return 0;
    }
    platform::TextWriter out;
    out << ScenarioHeaderText(record, mapPath, orgPath);

    DeploymentState deployment;
    // Deployment reads terrain, elevation and roads from the cells that GenerateRandomMap left in
    // memory.
    InitDeployment(deployment, TreeOnSide(record, 0), TreeOnSide(record, 1), record.missionType, record.attacker);
    DeployForces(deployment, record.features);

    // Remembers the first number that CreateBoats will take, so the boat lines written later carry
    // the same numbers as the boats in the organization file.
    record.nextBoatId = g_nextUnitId;
    FreeUnitTree(record.boats);
    record.boats = nullptr;
    if (record.missionType == 6) {
        const int side = AttackingSide(record);
        CreateBoats(record, NationOnSide(record, side), TreeOnSide(record, side));
    }

    // Objectives are written with their points and owner, fortifications with their kind only.
    for (const MapFeature* f = record.features; f; f = f->next) {
        if (!OnMap(f->x, f->y)) continue;  // the editors refuse a feature off the map
        if (f->kind == FEATURE_OBJECTIVE)
            out.Printf("5 %d %d %d %d \n", f->x, f->y, f->value, f->owner);
        else
            out.Printf("2 %d %d %d \n", f->x, f->y, f->kind);
    }
    // The units come after the boats exist; SideUnitLines would write the same lines for one tree.
    UnitLineWriter units(record, &out);
    units.WriteSide(record.nationOrganization);
    units.WriteSide(record.enemyOrganization);
    WriteAirSupport(record, record.nation, out);
    WriteAirSupport(record, record.enemy, out);
    FreeMapCells();

    // The campaign's date offset is added for this line only; the organization file uses the
    // record's plain date.
    out << "-1\n0 -1\n1 \n\n" << FormatCampaignDate(record.date + g_campaign.dateOffset) << " \n";
    // A battle is written whole or not at all: the engine must never get a
    // scenario whose map or organization is missing.
    if (!platform::WriteGameFileSafely(scenarioPath, out.str())) {
        platform::DeleteGameFile(mapPath);
        return 0;
    }
    if (!WriteOrgFile(record, orgPath)) {
        platform::DeleteGameFile(scenarioPath);
        platform::DeleteGameFile(mapPath);
        return 0;
    }
    return 1;
}

}  // namespace frontend
