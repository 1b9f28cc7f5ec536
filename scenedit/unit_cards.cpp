/*
 * Works out the contents of cards, info box and hex panel as plain data: positions, texts, colours
 * and icon cells for a painter to place. Stack queries gather the units anew through StackUnits,
 * and a row is an index into that full list, hidden and carried units included, so rows can be
 * passed from one function to another. A carrier and its passenger are neighbours, the carrier
 * first, and the display and selection rules build on that order. The unit pointers refer into the
 * scenario's own stack and should not be kept across a change to it.
 */
#include "scenedit/unit_cards.h"

#include <algorithm>
#include <cstdlib>

#include "gamedata/nations.h"
#include "gamedata/org_tree.h"
#include "gamedata/platoon_types.h"
#include "gamedata/scenario.h"

namespace cards {
namespace {

struct HotSpot {
    int x, y;
};
// Same points as the first three texts of CardValues, in bar mode order; a moved value needs its
// spot moved too.
constexpr HotSpot kHotSpots[3] = {{134, 61}, {93, 37}, {52, 61}};

bool IsLeader(const UnitRecord& unit) { return IsLeaderRef(unit.type); }
int SideOf(const UnitRecord& unit) { return GetRefSide(unit.type) == kSideAllied ? 0 : 1; }

bool FirstSideHidden(const CScenario& scenario, const std::vector<const UnitRecord*>& units) {
    return !units.empty() && scenario.IsSideHidden(GetRefSide(units.front()->type));
}

bool IsEligible(const CScenario& scenario, int c, int r, const std::vector<const UnitRecord*>& units, std::size_t i) {
    const UnitRecord& unit = *units[i];
    if (scenario.IsUnitHidden(unit, c, r)) return false;
    // On a hidden side, a passenger directly behind its transport is passed over, so stepping
    // through the stack does not give away the load.
    if (FirstSideHidden(scenario, units) && unit.Has(kUnitCarried) && i > 0 && units[i - 1]->type &&
        units[i - 1]->type->IsTransport())
        return false;
    return true;
}

std::string Pair(int32_t a, int32_t b) { return std::to_string(a) + "/" + std::to_string(b); }

}  // namespace

CardSize CardSizeOfArt(int artWidth, int artHeight) {
    CardSize size;
    if (artWidth < 4 || artHeight < 2) return size;
    size.width = artWidth / 4;
    size.height = artHeight / 2;
    return size;
}

// The y test is centred 6 above the text baseline, to cover the digits. Spot 0 accepts x 125 to
// 143 and y 42 to 68; the spots are 41 apart in x, so none overlap.
int HitHotSpot(int x, int y) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(x - kHotSpots[i].x) < 10 && std::abs(y - kHotSpots[i].y + 6) < 14) return i;
    return -1;
}

// For a card 186 wide the band is x 29 to 157, y 2 to 14.
bool IsOnNameBand(int x, int y, int cardWidth) { return std::abs(x - cardWidth / 2) < 65 && std::abs(y - 8) < 7; }

Cell CardArtCell(const UnitRecord& unit, bool selected) {
    return Cell{(selected ? 1 : 0) + (IsLeader(unit) ? 2 : 0), GetRefSide(unit.type) > 0 ? 1 : 0};
}

// Numbers past the sheet wrap round: 100 % 84 is 16, column 4 of row 1, so the cell starts at
// (208, 52). nation may be written even when the result is false, so use the outputs after a true
// result.
bool PortraitCell(const UnitRecord& unit, int& nation, int& x, int& y) {
    if (!IsLeader(unit) || !unit.orgNode || unit.orgNode->number < 0) return false;
    nation = GetRefNation(unit.type);
    if (nation < 0 || nation >= kNationCount) return false;
    const int n = unit.orgNode->number % kPortraitCells;
    x = (n % 12) * kPortraitSize;
    y = (n / 12) * kPortraitSize;
    return true;
}

std::string CardName(const UnitRecord& unit) {
    std::string name = unit.GetName();
    return name.size() > 20 ? std::string(unit.GetShortName()) : name;
}

std::vector<const UnitRecord*> StackUnits(const CScenario& scenario, int c, int r) {
    std::vector<const UnitRecord*> units;
    if (const CUnitList* stack = scenario.GetStack(c, r))
        for (const UnitRecord& unit : *stack) units.push_back(&unit);
    return units;
}

// With rightHeld false, passengers have no card and the carrier stands for the pair; with it true,
// the passenger's card takes the carrier's place.
bool IsCardShown(const CScenario& scenario, int c, int r, int row, bool rightHeld) {
    const std::vector<const UnitRecord*> units = StackUnits(scenario, c, r);
    if (row < 0 || row >= static_cast<int>(units.size())) return false;
    const UnitRecord& unit = *units[static_cast<std::size_t>(row)];
    if (scenario.IsUnitHidden(unit, c, r)) return false;
    if (!rightHeld) return !unit.Has(kUnitCarried);
    // On a hidden side the swap is withheld for transports: the transport keeps its card and the
    // passenger behind it stays off, so rightHeld does not reveal the load. Pairs whose carrier is
    // no transport swap as usual.
    if (FirstSideHidden(scenario, units)) {
        if (unit.Has(kUnitCarried)) {
            const UnitRecord* before = row > 0 ? units[static_cast<std::size_t>(row) - 1] : nullptr;
            return !(before && before->type && before->type->IsTransport());
        }
        if (unit.Has(kUnitCarrying)) return unit.type && unit.type->IsTransport();
        return true;
    }
    return !unit.Has(kUnitCarrying);
}

// Stacks the shown cards downwards from -scroll; units without a card take no height but still
// count in the row. With height 190 and scroll 100 the first card ends at 90, so y 120 falls on
// the second.
int FindCardAt(const CScenario& scenario, int c, int r, int y, int scroll, int cardHeight, bool rightHeld) {
    if (cardHeight <= 0) return -1;
    const int count = static_cast<int>(StackUnits(scenario, c, r).size());
    int top = -scroll;
    for (int row = 0; row < count; ++row) {
        if (!IsCardShown(scenario, c, r, row, rightHeld)) continue;
        if (top + cardHeight > y) return row;
        top += cardHeight;
    }
    return -1;
}

// Dragging up scrolls forward: scroll 50, anchor 100 and y 70 give 80. The sum is done in 64 bits,
// so extreme values are clamped instead of overflowing.
int ScrollAfterDrag(int scroll, int anchorY, int y) {
    const int64_t s = int64_t{scroll} + anchorY - y;
    return s < 0 ? 0 : s > INT32_MAX ? INT32_MAX : static_cast<int>(s);
}

void SetRowSelected(const CScenario& scenario, int c, int r, std::vector<bool>& selection, int row, bool selected) {
    const std::vector<const UnitRecord*> units = StackUnits(scenario, c, r);
    // The shorter of the two lengths bounds both the row and its partner, as selection may differ
    // in size from the stack.
    const int count = static_cast<int>(std::min(units.size(), selection.size()));
    if (row < 0 || row >= count) return;
    selection[static_cast<std::size_t>(row)] = selected;
    const UnitRecord& unit = *units[static_cast<std::size_t>(row)];
    if (unit.Has(kUnitCarrying) && row + 1 < count) selection[static_cast<std::size_t>(row) + 1] = selected;
    else if (unit.Has(kUnitCarried) && row > 0) selection[static_cast<std::size_t>(row) - 1] = selected;
}

// index itself is the first candidate, so a caller moving on passes the current index plus one.
int NextEligibleUnit(const CScenario& scenario, int c, int r, int index) {
    const std::vector<const UnitRecord*> units = StackUnits(scenario, c, r);
    const int count = static_cast<int>(units.size());
    if (count == 0) return -1;
    // Brings a negative index into range as well: -1 in a stack of 4 becomes 3.
    index = ((index % count) + count) % count;
    for (int step = 0; step < count; ++step) {  // one round, never more
        const int i = (index + step) % count;
        if (IsEligible(scenario, c, r, units, static_cast<std::size_t>(i))) return i;
    }
    return -1;
}

// The org node's rating comes before the type's default; 6 serves when there is neither.
int MoraleCap(const UnitRecord& unit) {
    if (unit.orgNode) return unit.orgNode->rating;
    return unit.type ? unit.type->GetDefaultMorale() : 6;
}

std::vector<CardText> CardValues(CScenario& scenario, int c, int r, const UnitRecord& unit) {
    std::vector<CardText> out;
    const bool phased = (scenario.Header().optionWord2 & kOptionPhasedTurns) != 0;
    const CPlatoonType* type = unit.type;
    if (phased) {
        // The allowance is in tenths: 45 is written 4.5 and 40 is written 4.
        const int32_t tenths = scenario.GetMoveAllowance(unit);
        const std::string text = tenths % 10 == 0 ? std::to_string(tenths / 10)
                                                  : std::to_string(tenths / 10) + "." + std::to_string(std::abs(tenths % 10));
        out.push_back({134, 61, text, kWhite});
    } else {
        out.push_back({134, 61, std::to_string(unit.actionPoints), kWhite});
    }
    out.push_back({93, 37, std::to_string(unit.strength), type && unit.strength < type->strength ? kYellow : kWhite});
    const int32_t morale = scenario.GetEffectiveMorale(unit, c, r);
    uint32_t moraleColour = kWhite;
    // Red is tested first and wins: stored 5, effective 6 and cap 8 give red, while an effective 5
    // gives yellow.
    if (morale > unit.morale) moraleColour = kRed;
    else if (morale < MoraleCap(unit)) moraleColour = kYellow;
    out.push_back({52, 61, std::to_string(morale), moraleColour});
    if (type) {
        out.push_back({52, 109, std::to_string(phased ? scenario.GetWeaponRange(*type) : type->fireCost), kWhite});
        out.push_back({93, 134, std::to_string(type->value5), (type->thirdFlags & 0x2) ? kRed : kWhite});
        out.push_back({134, 109, std::to_string(type->value4), kWhite});
    }
    return out;
}

std::vector<int> UnitMarks(CScenario& scenario, int c, int r, const UnitRecord& unit) {
    std::vector<int> marks;
    const bool phased = (scenario.Header().optionWord2 & kOptionPhasedTurns) != 0;
    const int side = GetRefSide(unit.type);
    if (unit.Has(kUnitFixed)) marks.push_back(213);
    if (unit.Has(kUnitDisrupted)) marks.push_back(188);
    if (scenario.GetMap().IsInside(c, r)) {
        // Spotting is looked up for the opponent of the hex's top unit, not of this unit; a state
        // of 0 gives no mark.
        const int opposing = OtherSide(scenario.GetTopUnitSide(c, r));
        if (opposing >= 0) {
            const int32_t state = scenario.GetSpotting(c, r, opposing);
            if (state == 1) marks.push_back(191);
            else if (state != 0) marks.push_back(185);
        }
    }
    if (unit.Has(kUnitDiggingIn)) marks.push_back(197);
    // Phased turns work out whether the unit can fire or move and require its side to match the
    // map's; otherwise the stored flags 0x1000 and 0x2000 decide.
    if (phased ? scenario.CanUnitFire(unit) && side == scenario.GetMap().side : unit.Has(0x1000)) marks.push_back(180);
    if (phased ? scenario.CanUnitMove(unit) && !unit.Has(kUnitMoved) && side == scenario.GetMap().side
               : unit.Has(0x2000))
        marks.push_back(181);
    if (unit.Has(kUnitMoved)) marks.push_back(187);
    if (unit.Has(kUnitFired)) marks.push_back(186);
    if (unit.Has(kUnitUnavailable | kUnitIndirectFireBlocked)) marks.push_back(212);
    if (unit.Has(kUnitFatigued)) marks.push_back(214);
    return marks;
}

std::vector<int> TypeMarks(const CScenario& scenario, const UnitRecord& unit) {
    std::vector<int> marks;
    const CPlatoonType* t = unit.type;
    if (!t) return marks;
    const uint32_t options = scenario.Header().optionWord2;
    // 0x40 takes precedence over 0x20. The later tests are separate, so one flag can give two
    // marks, as fourthFlags 0x2 does with 192 and 182.
    if (t->classFlags & 0x40) marks.push_back(211);
    else if (t->classFlags & 0x20) marks.push_back(210);
    if (t->fourthFlags & 0x2) marks.push_back(192);
    if (t->thirdFlags & 0x8) marks.push_back(215);
    if ((t->thirdFlags & 0x10) || (t->fourthFlags & 0x2)) marks.push_back(182);
    if (t->thirdFlags & 0x6) marks.push_back(195);
    if (t->classFlags & 0x80) marks.push_back(194);
    if (t->CanBeFatigued() && !unit.Has(kUnitFatigued)) marks.push_back(193);
    // A unit digging in already has 197 from UnitMarks, so this test avoids showing it twice.
    if ((t->fourthFlags & 0x1) && (options & kOptionUnitListMarker) && !unit.Has(kUnitDiggingIn)) marks.push_back(197);
    if (t->capabilityFlags & 0x18) marks.push_back(202);
    // Bit 0x08 is in both this mask and the one above, and gives both 202 and 196.
    if (t->capabilityFlags & 0x68) marks.push_back(196);
    if (t->fourthFlags & 0x20) marks.push_back(39);
    if (unit.orgNode && unit.orgNode->IsCompanyHeadquarters() && (options & kOptionLeaderCommandBonus))
        marks.push_back(38);
    return marks;
}

Icon TransportMark(const UnitRecord& unit) {
    const int nation = GetRefNation(unit.type);
    const int side = SideOf(unit);
    const bool paired = unit.Has(kUnitCarried | kUnitCarrying);
    const bool empty = !paired && unit.type && unit.type->IsTransport();
    if (!paired && !empty) return Icon{};
    if (nation >= 2 && nation < kNationCount) return Icon{nation, 32 + side};  // a nation's own sheet: one per side
    return Icon{-1, (paired ? 174 : 176) + side};
}

Icon SideMark(const UnitRecord& unit) {
    const int nation = GetRefNation(unit.type);
    if (nation >= 2 && nation < kNationCount) return Icon{nation, 35};
    return Icon{-1, SideOf(unit) == 0 ? 209 : 208};
}

const char* BarLabel(int mode, bool phasedTurns) {
    if (mode == 1) return "Strength";
    if (mode == 2) return "Morale";
    return phasedTurns ? "Move" : "Action";
}

// Rounds down twice: 3 of 8 is 37 percent, and 130 * 37 / 100 gives 48 pixels. Values above full
// or below 0 are held at the ends, and 64-bit products keep large values from overflowing.
int BarWidth(int value, int full, int bitmapWidth) {
    if (full <= 0 || bitmapWidth <= 0) return 0;
    const int64_t percent = std::clamp<int64_t>(int64_t{value} * 100 / full, 0, 100);
    return static_cast<int>(bitmapWidth * percent / 100);
}

std::vector<PanelRow> HexPanelRows(const CScenario& scenario, int c, int r) {
    std::vector<PanelRow> rows;
    const HexMarks* marks = scenario.GetHexMarks(c, r);
    const ScenarioHeader& h = scenario.Header();
    const uint32_t flags = marks ? marks->flags : 0;
    std::string terrain;
    if (flags & kHexDamagedBridge) terrain = "Damaged";
    else if (flags & kHexRubble) terrain = "Rubble";
    else if (scenario.GetMap().HasBridge(c, r)) terrain = "Bridge";
    else if (scenario.HasPontoonBridge(c, r)) terrain = marks->pontoon.GetText();
    else terrain = scenario.GetTerrainName(c, r);
    // Tags are added where the hex content may be seen, in table order: rubble with a trench and
    // the first mine flag reads "Rubble (TR) (MN1)".
    if (marks && scenario.IsHexContentVisible(c, r)) {
        const struct {
            uint32_t flag;
            const char* tag;
        } tags[] = {{kHexImproved, " (IP)"}, {kHexTrench, " (TR)"},  {kHexBunker, " (BK)"},
                    {kHexPillbox, " (PB)"},  {kHexCaves, " (CV)"},   {kHexMines1, " (MN1)"},
                    {kHexMines2, " (MN2)"},  {kHexMines3, " (MN3)"}, {kHexBlocked, " (BLK)"}};
        for (const auto& t : tags)
            if (flags & t.flag) terrain += t.tag;
    }
    rows.push_back({terrain, scenario.GetMap().GetElevationText(c, r)});
    const int32_t objective = marks ? marks->objectiveValue : 0;
    // Negative values are shown as -value - 1, so -1 gives 0 and -5 gives 4. Widening first keeps
    // the negation of the lowest 32-bit value in range.
    rows.push_back({"Objective", std::to_string(objective < 0 ? -int64_t{objective} - 1 : objective)});
    rows.push_back({"Wrecks", std::to_string(scenario.GetWrecks(c, r))});
    rows.push_back({"Concealment", std::to_string(scenario.GetHexConcealment(c, r))});
    rows.push_back({"Visibility", std::to_string(h.visibility)});
    rows.push_back({"Air Power", Pair(h.air[0], h.air[1])});
    rows.push_back({"Smoke", Pair(h.smoke[0], h.smoke[1])});
    if (h.night) rows.push_back({"Starshells", Pair(h.starshells[0], h.starshells[1])});
    rows.push_back({"Ammo", Pair(h.ammo[0], h.ammo[1])});
    return rows;
}

}  // namespace cards
