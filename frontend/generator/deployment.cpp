/*
 * Gives every chosen unit, reserve group and map feature its place on the generated map.
 * InitDeployment resets the state and reads the weapon ranges; DeployForces then cuts the map into
 * two zones and sends each side's tree through the Deployer, which narrows the zone from formation
 * to formation until single platoons get a hex. The grids in DeploymentState record what stands
 * where, so carriers find their guns and objectives find occupied hexes. Map size and cells must
 * exist beforehand, and the positions are left in the unit nodes and features for the writers.
 */
#include "frontend/generator/deployment.h"

#include <algorithm>

#include "frontend/common/game_text_file.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/oob_builder.h"
#include "frontend/common/random_numbers.h"
#include "frontend/generator/force_selection.h"
#include "frontend/generator/generator_state.h"
#include "frontend/generator/random_map.h"
#include "gamedata/scrambler.h"

namespace frontend {

namespace {

struct WeaponRange {
    std::string key;  // at most 9 characters
    int range = 0;
};
// Refilled by each InitDeployment. When it is empty, FindWeaponRange returns 0 and no gun is
// placed off the board.
std::vector<WeaponRange> g_weaponRanges;

int W() { return g_mapDimensions.width; }
int H() { return g_mapDimensions.height; }
// Row by row. It does not check its arguments, so callers must know that the hex is on the map.
int Index(int x, int y) { return x + W() * y; }
bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < W() && y < H(); }

// Rows grow downwards, so a unit facing up has its rear at the larger y.
bool FacesUp(int facing) { return facing == 1 || facing == 2 || facing == 32; }

int CountBlankRuns(const std::string& line) {
    int runs = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == ' ' && (i == 0 || line[i - 1] != ' ')) ++runs;
    return runs;
}

int CountWords(const std::string& line) {
    int words = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] != ' ' && (i == 0 || line[i - 1] == ' ')) ++words;
    return words;
}

// A record is two scrambled lines, and a last line without a partner is ignored. If a line cannot
// be unscrambled, the whole table is dropped rather than kept in part.
void ReadWeaponParameters() {
    g_weaponRanges.clear();
    GameTextFile file;
    if (!file.Open("weapon.pdx")) return;
    std::string first, second;
    while (file.ReadLine(first) && file.ReadLine(second)) {
        if (!UnscrambleText(first) || !UnscrambleText(second)) {
            g_weaponRanges.clear();
            ShowGeneratorMessage(kNoScrambleKeyError, "Error", GeneratorMessageIcon::kError);
            return;
        }
        WeaponRange w;
        std::size_t start = first.find_first_not_of(' ');
        // Without a blank after the key, find returns npos and the difference becomes huge, so the
        // limit of 9 takes over.
        if (start != std::string::npos) w.key = first.substr(start, std::min<std::size_t>(first.find(' ', start) - start, 9));
        // The range is a count, not a number read from the text: two runs of blanks in the first
        // line and four words in the second give 4.
        w.range = std::max(CountBlankRuns(first), CountWords(second));
        g_weaponRanges.push_back(std::move(w));
    }
}

int UnitSide(const UnitNode* node) { return NationSide(DesignationNation(node->designation)); }

// A point of the zone: x0..x1-1, y0..y1-1.
void DrawPoint(const DeploymentZone& zone, int& x, int& y) {
    // Random(n) yields 1..n, hence the -1: a zone from 10 to 20 gives 10..19. Narrowing can leave
    // a zone without any width or height, and then its first column or row is used.
    x = zone.x1 > zone.x0 ? Random(zone.x1 - zone.x0) + zone.x0 - 1 : zone.x0;
    y = zone.y1 > zone.y0 ? Random(zone.y1 - zone.y0) + zone.y0 - 1 : zone.y0;
}

// An objective stores a nation as its owner, a fortification stores a side directly.
int FeatureSide(const MapFeature* f) { return f->kind == FEATURE_OBJECTIVE ? NationSide(f->owner) : f->owner; }

// One pass over candidates: the k-th replaces the choice when d100 / 100 <= 1 / k.
struct UniformPick {
    int count = 0;
    int x = -1, y = -1;
    // The first offer is accepted on any roll, so x and y are valid as soon as count is above 0.
    // Each offer draws a random number, so changing the order or number of candidates changes all
    // later draws.
    void Offer(int cx, int cy) {
        ++count;
        if (Random(100) / 100.0 <= 1.0 / count) {
            x = cx;
            y = cy;
        }
    }
};

class Deployer {
public:
    explicit Deployer(DeploymentState& s) : s_(s) {}

    // Walks down to the selected nodes; each one either becomes a reserve or is placed, by a roll
    // against the odds of its side. Depth -1 passes the zone through the top level unchanged.
    // Below that, depth counts the formations that already took a part of the zone, so the next
    // sibling gets a different one.
    void PlaceOrganization(UnitNode* list, DeploymentZone zone, int depth) {
        for (UnitNode* n = list; n; n = n->nextSibling) {
            if (n->state == UNIT_STATE_SELECTED) {
                bool attacking = UnitSide(n) == s_.attacker;
                if (Random(100) <= ReinforcementOdds(s_.missionType, attacking))
                    MakeReserveGroup(n, zone.facing);
                else
                    PlaceFormation(n, zone, depth);
            } else if (depth == -1) {
                PlaceOrganization(n->firstChild, zone, 0);
            } else {
                int x, y;
                DrawPoint(zone, x, y);
                DeploymentZone childZone = zone;
                // The zone is split only while a later sibling still holds chosen forces; the last
                // one keeps all of it. The copy leaves the zone of the siblings untouched.
                bool nextHolds = TopSelectedNode(n->nextSibling) != nullptr;
                if (nextHolds) NarrowZone(x, y, DesignationLetter(n->designation), childZone, zone.facing, depth);
                PlaceOrganization(n->firstChild, childZone, 0);
                if (nextHolds && !IsPlatoonDesignation(n->designation)) ++depth;
            }
        }
    }

    // The formation takes a random point of its zone, the zone is narrowed round it by the
    // designation letter, and the children are placed in that smaller zone. The zone is passed by
    // value, so siblings are not affected.
    void PlaceFormation(UnitNode* node, DeploymentZone zone, int depth) {
        int x, y;
        DrawPoint(zone, x, y);
        if (IsPlatoonDesignation(node->designation)) {
            PlacePlatoon(node, x, y, zone);
            return;
        }
        node->x = x;
        node->y = y;
        node->facing = zone.facing;
        node->place = 1;
        node->entryTime = node->reinforcementOdds = 0;
        // Starts again for each formation, so only guns sent off the board since then can cancel
        // carriers.
        s_.offBoardBudget = 0;
        NarrowZone(x, y, DesignationLetter(node->designation), zone, zone.facing, depth);
        for (UnitNode* c = node->firstChild; c; c = c->nextSibling) PlaceFormation(c, zone, 0);
    }

    // Tries off the board first, then, for a carrier, a hex where a unit waits for transport, and
    // otherwise the drawn point. The point must lie on the map because it indexes the grids.
    void PlacePlatoon(UnitNode* node, int x, int y, const DeploymentZone& zone) {
        const int facing = zone.facing;
        if (PlaceOffBoard(node, facing)) return;
        bool found = false;
        if (IsCarrierUnit(node)) {
            // Waiting guns are served before other units. Only units placed earlier are waiting,
            // so the order of the tree decides which carrier finds a partner.
            for (auto* waiting : {&s_.waitingTowedGuns, &s_.waitingOthers}) {
                for (int cx = zone.x0; cx < zone.x1 && !found; ++cx)
                    for (int cy = zone.y0; cy < zone.y1 && !found; ++cy) {
                        if (!Inside(cx, cy) || (*waiting)[Index(cx, cy)] <= 0) continue;
                        // One waiting unit is used up for each carrier, so two carriers do not
                        // claim the same one.
                        --(*waiting)[Index(cx, cy)];
                        x = cx;
                        y = cy;
                        found = true;
                    }
                if (found) break;
            }
        }
        if (!found) {
            // With four or more units on the hex the point is drawn once more; the second point is
            // taken even if it is just as full.
            if (s_.occupancy[Index(x, y)] > 3) DrawPoint(zone, x, y);
            MoveOffWater(x, y, facing);
        }
        node->x = x;
        node->y = y;
        node->entryTime = node->reinforcementOdds = 0;
        MoveHqWithPlatoon(node, facing);
        const int i = Index(x, y);
        if (!IsCarrierUnit(node)) (IsTowedGun(node) ? s_.waitingTowedGuns : s_.waitingOthers)[i] += 1;
        s_.occupancy[i] += 1;
        node->facing = facing;
        // The chosen place is added to the mask, so the next unit on this hex gets another one
        // while any of the six is free.
        node->place = ZoneFacingChoice(facing, s_.placeMask[i]);
        s_.placeMask[i] |= node->place;
        // The first unit on a hex brings the next feature of its side with it. The cursor moves
        // past that feature, so none is handed out twice to a side. PlaceObjectives later gives
        // objectives their final hexes, so this position matters for fortifications.
        if (s_.occupancy[i] == 1) {
            const int side = UnitSide(node);
            MapFeature* f = s_.featureCursor;
            while (f && FeatureSide(f) != side) f = f->next;
            if (f) {
                f->x = x;
                f->y = y;
                s_.featureCursor = f->next;
            } else {
                s_.featureCursor = nullptr;
            }
        }
    }

    // Returns true when the unit needs no hex: a gun that outranges the map's height, or the
    // carrier of such a gun.
    bool PlaceOffBoard(UnitNode* node, int facing) {
        int range = (node->classMask[2] & 0x8) ? FindWeaponRange(node->designation) : 0;
        if ((node->classMask[2] & 0x8) && range > H()) {
            // The distance beyond the edge is limited to about ten rows. With height 60 and range
            // 75, a gun facing up stands at y 70 and one facing down at y -10; with range 64 they
            // stand at 64 and -4.
            node->y = FacesUp(facing) ? std::min(H() + 10, range) : std::max(H() - range, -10);
            node->x = Random(W()) - 1;
            node->facing = node->place = facing;
            node->entryTime = node->reinforcementOdds = 0;
            if (IsTowedGun(node)) ++s_.offBoardBudget;
            return true;
        }
        // Each towed gun off the board cancels one carrier that comes after it. The removed state
        // keeps the carrier out of the unit lines.
        if (!(node->classMask[2] & 0x8) && IsCarrierUnit(node) && s_.offBoardBudget >= 1) {
            node->state = UNIT_STATE_REMOVED;
            node->x = node->y = -1;
            --s_.offBoardBudget;
            return true;
        }
        return false;
    }

    // The headquarters and the attached platoon of the platoon's battalion
    // (its grandparent) go with it.
    void MoveHqWithPlatoon(UnitNode* node, int facing) {
        UnitNode* grand = node->parent ? node->parent->parent : nullptr;
        if (!grand || !grand->firstChild) return;
        UnitNode* first = grand->firstChild;
        UnitNode* next = first;
        if (IsHqPlatoon(first)) {
            // The headquarters follows each platoon placed later, so it ends up with the last one.
            // The grids are not updated for this move.
            if (first->state == UNIT_STATE_SELECTED) {
                first->x = node->x;
                first->y = node->y;
            }
            next = first->nextSibling;
        }
        if (next && IsAttachedPlatoon(next) && next->state == UNIT_STATE_SELECTED) {
            // The attached platoon moves only towards the rear or along the row: facing up, that
            // is a y at least as large as its own.
            bool behind = FacesUp(facing) ? node->y >= next->y : node->y <= next->y;
            if (behind) {
                next->x = node->x;
                next->y = node->y;
            }
        }
    }

    // Searches depth first, through the node, its descendants and then its later siblings, and
    // turns only the first node without grandchildren into a reserve group. Nodes passed on the
    // way have their position reset.
    bool MakeReserveGroup(UnitNode* node, int facing) {
        for (UnitNode* n = node; n; n = n->nextSibling) {
            n->entryTime = n->reinforcementOdds = 0;
            n->x = n->y = 0;
            n->facing = facing;
            n->place = 1;
            bool groupable = true;
            for (UnitNode* c = n->firstChild; c; c = c->nextSibling)
                if (c->firstChild) groupable = false;
            if (groupable) {
                n->state = UNIT_STATE_RESERVE;
                // Four groups share an entry time, then the next four come 6 later. With the
                // counter at 9 that is 12, or 42 for an attached platoon.
                n->entryTime = (s_.groupCounter / 4) * 6 + (IsAttachedPlatoon(n) ? 30 : 0);
                ++s_.groupCounter;
                n->reinforcementOdds = ReinforcementOdds(s_.missionType, UnitSide(n) == s_.attacker);
                PickEdgeHex(facing, n->x, n->y);
                AlignWithPrecedingGroup(n);
                return true;
            }
            if (MakeReserveGroup(n->firstChild, facing)) return true;
        }
        return false;
    }

    // Takes over the hex of the group before it, but only when all earlier siblings are reserve
    // platoons. It must run after PickEdgeHex, whose result it replaces.
    void AlignWithPrecedingGroup(UnitNode* node) {
        if (!node->parent || node->parent->firstChild == node) return;
        UnitNode* last = nullptr;
        for (UnitNode* c = node->parent->firstChild; c && c != node; c = c->nextSibling) {
            if (!IsPlatoonDesignation(c->designation) || c->state != UNIT_STATE_RESERVE) return;
            last = c;
        }
        if (last) {
            node->x = last->x;
            node->y = last->y;
        }
    }

    void PlaceObjectives(int side, DeploymentZone rect, int facing, MapFeature* features) {
        // Everything starts blocked, and each column is then opened from the side's own edge up to
        // the first water, so a chosen objective lies on the near bank. The scan ends at the first
        // column whose edge hex is water.
        std::fill(s_.objectiveBlock.begin(), s_.objectiveBlock.end(), 1);
        const bool fromBottom = facing == 1 || facing == 2 || facing == 4 || facing == 32;
        for (int x = 0; x < W(); ++x) {
            int edgeRow = fromBottom ? H() - 1 : 0;
            if (IsWaterHex(x, edgeRow)) break;
            for (int y = edgeRow; y >= 0 && y < H() && !IsWaterHex(x, y); y += fromBottom ? -1 : 1)
                s_.objectiveBlock[Index(x, y)] = 0;
        }
        for (MapFeature* f = features; f; f = f->next) {
            if (f->kind != FEATURE_OBJECTIVE || NationSide(f->owner) != side) continue;
            if (f->value == -1) {
                // An exit objective goes to the edge the side is facing: for a side at the bottom,
                // facing 1, that is the top row.
                PickEdgeHex(OppositeFacing(facing), f->x, f->y);
                continue;
            }
            int x, y;
            if (s_.missionType == 1) {
                x = Random(W()) - 1;
                // Near the middle row: with height 40 the result is 18..21.
                y = H() / 2 - Random(4) + 2;
            } else {
                ChooseObjectiveHex(rect, x, y);
            }
            // Keeps the objective away from the border. On a map too small for both limits the 5
            // wins.
            x = std::max(5, std::min(x, W() - 5));
            y = std::max(5, std::min(y, H() - 5));
            f->x = x;
            f->y = y;
            // Blocks a square of 7 x 7 hexes, so the next objective chosen by ChooseObjectiveHex
            // does not land close by.
            for (int by = y - 3; by <= y + 3; ++by)
                for (int bx = x - 3; bx <= x + 3; ++bx)
                    if (Inside(bx, by)) s_.objectiveBlock[Index(bx, by)] = 1;
        }
    }

    // Prefers a hex with units, then a town, then the highest ground, picking at random among
    // equals. If no hex of the rectangle is free, any point of it is drawn, blocked or not.
    void ChooseObjectiveHex(const DeploymentZone& r, int& x, int& y) {
        auto isFree = [&](int cx, int cy) { return Inside(cx, cy) && !s_.objectiveBlock[Index(cx, cy)]; };
        UniformPick occupied, town, high;
        int highest = -1;
        // The greatest height must be known before the second pass can offer the hexes that reach
        // it.
        for (int cx = r.x0; cx < r.x1; ++cx)
            for (int cy = r.y0; cy < r.y1; ++cy)
                if (isFree(cx, cy)) highest = std::max<int>(highest, g_mapCells[Index(cx, cy)].elevation);
        for (int cx = r.x0; cx < r.x1; ++cx)
            for (int cy = r.y0; cy < r.y1; ++cy) {
                if (!isFree(cx, cy)) continue;
                if (s_.occupancy[Index(cx, cy)] > 0) occupied.Offer(cx, cy);
                if (IsTownHex(cx, cy)) town.Offer(cx, cy);
                if (g_mapCells[Index(cx, cy)].elevation == highest) high.Offer(cx, cy);
            }
        for (const UniformPick* p : {&occupied, &town, &high})
            if (p->count) {
                x = p->x;
                y = p->y;
                return;
            }
        x = Random(r.x1 - r.x0 + 1) + r.x0 - 1;
        y = Random(r.y1 - r.y0 + 1) + r.y0 - 1;
    }

    static int OppositeFacing(int facing) {
        switch (facing) {
        case 1: return 8;
        case 8: return 1;
        case 2: return 16;
        case 16: return 2;
        case 4: return 32;
        case 32: return 4;
        default: return facing;
        }
    }

private:
    DeploymentState& s_;
};

// Takes a quarter off each edge and leaves the middle: rows 24..39 become 27..36, since 15 / 4 is
// 3.
DeploymentZone Shrunk(const DeploymentZone& zone) {
    DeploymentZone r = zone;
    int w = zone.x1 - zone.x0, h = zone.y1 - zone.y0;
    r.x0 += w / 4;
    r.x1 -= w / 4;
    r.y0 += h / 4;
    r.y1 -= h / 4;
    return r;
}

}  // namespace

bool IsCarrierUnit(const UnitNode* n) { return (n->classMask[1] & 0x1E068u) != 0; }

// This looks at other mask words than IsCarrierUnit, so a carrier can pass as well. Callers that
// sort units into kinds rule carriers out first.
bool IsTowedGun(const UnitNode* n) {
    return (n->classMask[0] & 0x3F1Fu) == 0 || ((n->classMask[2] & 0x8u) && !(n->classMask[0] & 0x4u));
}

bool IsFootUnit(const UnitNode* n) { return (n->classMask[0] & 0x2u) != 0; }

// False off the map, which also ends the search loops that use it.
bool IsWaterHex(int x, int y) { return Inside(x, y) && g_mapCells[Index(x, y)].terrain == 'w'; }

bool IsTownHex(int x, int y) {
    if (!Inside(x, y)) return false;
    char t = g_mapCells[Index(x, y)].terrain;
    return t == 'b' || t == 'c' || t == 'i' || t == 'u' || t == 'v';
}

// The whole designation must match. An unknown one gives 0, which keeps the gun on the map.
int FindWeaponRange(const std::string& designation) {
    for (const WeaponRange& w : g_weaponRanges)
        if (w.key == designation) return w.range;
    return 0;
}

// Percentages, attacker first: in mission 9 the attacker holds back 30 and the defender 70.
// Mission 1 has 100 for both, so each selected node goes to the reserve branch.
int ReinforcementOdds(int missionType, bool attackingSide) {
    static const int kOdds[12][2] = {{0, 0},   {100, 100}, {30, 30}, {30, 10}, {0, 20}, {50, 20},
                                     {30, 0},  {20, 0},    {25, 0},  {30, 70}, {60, 25}, {40, 25}};
    if (missionType < 1 || missionType > 11) return 0;
    return kOdds[missionType][attackingSide ? 0 : 1];
}

// A row starts with the facing itself, goes on to its neighbours and ends with the opposite place.
// Facing 8 with 8 and 16 taken gives 4. With all six taken the result is 1, and the place is
// shared.
int ZoneFacingChoice(int facing, int placeMask) {
    static const int kOrders[6][6] = {{1, 2, 32, 4, 16, 8}, {2, 4, 1, 8, 32, 16}, {4, 8, 2, 16, 1, 32},
                                      {8, 16, 4, 32, 2, 1}, {16, 32, 8, 1, 4, 2}, {32, 1, 16, 2, 8, 4}};
    int row = 0;
    switch (facing) {
    case 2: row = 1; break;
    case 4: row = 2; break;
    case 8: row = 3; break;
    case 16: row = 4; break;
    case 32: row = 5; break;
    default: break;
    }
    for (int place : kOrders[row])
        if (!(placeMask & place)) return place;
    return 1;
}

// Zone A is the bottom of the map facing up, zone B the top facing down. With height 40 they span
// rows 24..39 and 0..16, leaving a gap between the sides.
void SetDeploymentZones(DeploymentState& s) {
    const int w = W(), h = H();
    s.zoneA = {0, static_cast<int32_t>(0.6 * h), w - 1, h - 1, 1};
    s.zoneB = {0, 0, w - 1, static_cast<int32_t>(0.4 * h), 8};
    if (s.missionType == 6) {
        // In a river crossing the attacker gets a quarter of the height and the defender the rest:
        // with height 40 and attacker 1, zone A starts at row 30, where zone B ends.
        s.zoneA.y0 = s.attacker == 1 ? 3 * h / 4 : h / 4;
        s.zoneB.y1 = s.attacker == 0 ? h / 4 : 3 * h / 4;
    }
}

// For the listed letters the zone is divided by depth: for facings 1 and 8, depth 0 takes the
// front left quarter as the side sees it, depth 1 the front right, and any other depth the rear
// half. Columns 0..49 and rows 24..39 facing 1 become 0..24 and 24..31 at depth 0.
void NarrowZone(int x, int y, char letter, DeploymentZone& z, int facing, int depth) {
    const bool up = facing == 1 || facing == 2 || facing == 32;
    switch (letter) {
    case 'A': case 'D': case 'G': case 'K': case 'R': {
        int mx = (z.x0 + z.x1) / 2, my = (z.y0 + z.y1) / 2;
        if (depth == 0) {
            if (up) {
                z.x1 = mx;
                z.y1 = my;
            } else {
                z.x0 = mx;
                z.y0 = my;
            }
        } else if (depth == 1) {
            if (up) {
                z.x0 = mx;
                z.y1 = my;
            } else {
                z.x1 = mx;
                z.y0 = my;
            }
        } else if (facing == 1 || facing == 2 || facing == 4) {
            z.y0 = my;
        } else {
            z.y1 = my;
        }
        break;
    }
    default: {
        // Other letters get a box round the point, cut to the old zone, so a child's zone does not
        // reach beyond its parent's.
        int r = letter == 'B' ? 12 : 6;
        z.x0 = std::max(z.x0, x - r);
        z.x1 = std::min(z.x1, x + r);
        z.y0 = std::max(z.y0, y - r);
        z.y1 = std::min(z.y1, y + r);
        break;
    }
    }
}

// Steps back towards the unit's own edge first and then sideways, each loop starting where the
// last one stopped. A point on land does not move; if no loop meets land, the point stays on
// water.
void MoveOffWater(int& x, int& y, int facing) {
    auto water = [&]() { return IsWaterHex(x, y); };
    switch (facing) {
    case 1:
        while (water() && y < H() - 1) ++y;
        while (water() && x > 0) --x;
        while (water() && x < W() - 1) ++x;
        break;
    case 8:
        while (water() && y > 0) --y;
        while (water() && x > 0) --x;
        while (water() && x < W() - 1) ++x;
        break;
    case 2: case 4:
        while (water() && x > 0) --x;
        while (water() && y > 0) --y;
        while (water() && y < H() - 1) ++y;
        break;
    case 16: case 32:
        while (water() && x < W() - 1) ++x;
        while (water() && y > 0) --y;
        while (water() && y < H() - 1) ++y;
        break;
    default: break;
    }
}

// Prefers a dry hex of the edge where a road-like side exists, chosen evenly among all of them.
void PickEdgeHex(int facing, int& x, int& y) {
    // The edge line: a row (facing 1 bottom, 8 top) or a column (2, 4 left; 16, 32 right).
    const bool row = facing == 1 || facing == 8;
    const int fixed = facing == 1 ? H() - 1 : facing == 8 ? 0 : (facing == 2 || facing == 4) ? 0 : W() - 1;
    const int length = row ? W() : H();
    auto at = [&](int k, int& cx, int& cy) {
        cx = row ? k : fixed;
        cy = row ? fixed : k;
    };
    UniformPick pick;
    for (int k = 0; k < length; ++k) {
        int cx, cy;
        at(k, cx, cy);
        bool roadEnd = false;
        for (int d = 1; d <= 6 && !roadEnd; ++d) roadEnd = HasRoadLikeSide(Index(cx, cy), d);
        if (roadEnd && !IsWaterHex(cx, cy)) pick.Offer(cx, cy);
    }
    if (pick.count) {
        x = pick.x;
        y = pick.y;
    } else {
        at(0, x, y);
    }
    // Runs only when no road end was found: up to ten random hexes of the edge, stopping at the
    // first dry one. If all ten are water, the last is kept.
    for (int tries = 0; (!pick.count || IsWaterHex(x, y)) && tries < 10; ++tries) {
        at(Random(length) - 1, x, y);
        if (!IsWaterHex(x, y)) break;
    }
}

// Clears what an earlier battle left. The zones and grids are filled only by DeployForces.
void InitDeployment(DeploymentState& state, UnitNode* side0Tree, UnitNode* side1Tree, int missionType, int attacker) {
    state = DeploymentState{};
    state.side0Tree = side0Tree;
    state.side1Tree = side1Tree;
    state.missionType = missionType;
    state.attacker = attacker;
    ReadWeaponParameters();
}

void DeployForces(DeploymentState& s, MapFeature* features) {
    const std::size_t cells = static_cast<std::size_t>(std::max(W() * H(), 0));
    // Without a cell for each hex of the map nothing is deployed, since the grids and terrain
    // tests index by map position.
    if (g_mapCells.size() < cells || cells == 0) return;
    for (auto* grid : {&s.placeMask, &s.waitingTowedGuns, &s.waitingOthers, &s.occupancy, &s.objectiveBlock})
        grid->assign(cells, 0);
    SetDeploymentZones(s);
    Deployer d(s);
    const struct { UnitNode* tree; DeploymentZone zone; } sides[] = {{s.side1Tree, s.zoneA}, {s.side0Tree, s.zoneB}};
    for (const auto& side : sides) {
        // Both sides search the feature list from its head and count their reserve groups from 0,
        // while the grids are shared.
        s.groupCounter = 0;
        s.featureCursor = features;
        d.PlaceOrganization(TopSelectedNode(side.tree), side.zone, -1);
    }
    const bool river = s.missionType == 6;
    // Objectives come after the units of both sides because occupied hexes are preferred. A river
    // crossing uses the whole zone instead of its middle.
    d.PlaceObjectives(1, river ? s.zoneA : Shrunk(s.zoneA), s.zoneA.facing, features);
    d.PlaceObjectives(0, river ? s.zoneB : Shrunk(s.zoneB), s.zoneB.facing, features);
    const int attackerFacing = s.attacker == 1 ? s.zoneA.facing : s.zoneB.facing;
    // Features of both sides are moved by the attacker's facing, so a wet one goes first towards
    // the attacker's edge.
    for (MapFeature* f = features; f; f = f->next) MoveOffWater(f->x, f->y, attackerFacing);
    for (MapFeature* f = features; f; f = f->next) {
        if (f->kind != 4) continue;
        // This kind must not share a hex with a unit or lie in water. After ten draws the last
        // position stays as it is.
        for (int tries = 0; tries < 10; ++tries) {
            bool bad = !Inside(f->x, f->y) || s.occupancy[Index(f->x, f->y)] > 0 || IsWaterHex(f->x, f->y);
            if (!bad) break;
            f->x = Random(W()) - 1;
            f->y = Random(H()) - 1;
        }
    }
    // The grids serve only during deployment, so their memory is given back here.
    for (auto* grid : {&s.placeMask, &s.waitingTowedGuns, &s.waitingOthers, &s.occupancy, &s.objectiveBlock}) {
        grid->clear();
        grid->shrink_to_fit();
    }
}

}  // namespace frontend
