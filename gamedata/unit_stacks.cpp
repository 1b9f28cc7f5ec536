// Unit stacks of the scenario data: placing, moving, reordering, turning,
// loading and unloading, and the counts the rules ask for.
#include <algorithm>

#include "gamedata/nations.h"
#include "gamedata/scenario_data.h"

namespace {

// Rearranges the linked lists of units on the map's hexes while keeping two things consistent: who
// carries whom, and which corner of the hex a unit stands on. Operations that relink a selection
// first turn its positions into node pointers with ResolvePositions, then relink, then let
// NormalizeCarryFlags drop the flags of pairs that were split. Corners come from FreePlace, which
// walks one of the step tables below around a base direction; SpreadPlaces does so for a group.
// Loading takes two calls: SortLoadSelection sorts the selection into lists of nodes and
// ApplyLoadUnload relinks them, so those nodes must stay in the stack in between.
constexpr int kSingleSteps[6] = {0, -1, 1, -2, 2, 3};
// Steps are sixths of a turn, positive clockwise. An even group stands on both sides of the base
// direction, which itself comes last: around up-right (2), two units get 1 and 4.
constexpr int kEvenSteps[6] = {-1, 1, -2, 2, 3, 0};
// An odd group puts its first unit on the base direction and the others alternately to its right
// and left.
constexpr int kOddSteps[6] = {0, 1, -1, 2, -2, 3};
// On a road the first two units stand in line with it, ahead and behind: for up-right (2) that is
// 2 and 16.
constexpr int kRoadSteps[6] = {0, 3, -1, 1, -2, 2};

// Passengers and leaders are left out of the counts and strength sums that use this.
bool IsCounter(const UnitRecord& unit) { return !unit.Has(kUnitCarried) && !IsLeaderRef(unit.type); }

// The first rotation of base by the steps that is not used, else the facing.
HexDirection FreePlace(HexDirection base, const int (&steps)[6], HexDirectionSet used, HexDirection facing) {
    // An invalid base yields no corner here, and neither does a full hex. The caller then gets the
    // facing back, so units can share a corner.
    for (int step : steps) {
        HexDirection d = base.Rotate(step);
        if (d.IsValid() && !used.Contains(d)) return d;
    }
    return facing;
}

// Links the unlinked nodes on top of the stack, the first of them topmost.
void PutOnTop(CUnitList& stack, const std::vector<UnitNode*>& nodes) {
    // Linking runs backwards because each node goes above the one linked before it. The top is
    // read again on every pass, which also makes an empty stack work.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) stack.LinkBefore(stack.First(), *it);
}

// The pointers lead into the nodes themselves, so they stay good when nodes are relinked but not
// after a node is removed.
std::vector<UnitRecord*> RecordsOf(const std::vector<UnitNode*>& nodes) {
    std::vector<UnitRecord*> records;
    records.reserve(nodes.size());
    for (UnitNode* n : nodes) records.push_back(&n->value);
    return records;
}

}  // namespace

// Restores the rule that a carrier is directly followed by its one passenger. The carrying flags
// are settled first, since the second pass judges passengers by them. For a carrier, then a unit
// with both flags, then a passenger, the middle unit loses its carrying flag in the first pass and
// the last one its carried flag in the second.
void NormalizeCarryFlags(CUnitList& stack) {
    for (UnitNode* n = stack.First(); n; n = n->next) {
        UnitRecord& unit = n->value;
        if (unit.Has(kUnitCarrying) && (unit.Has(kUnitCarried) || !n->next || !n->next->value.Has(kUnitCarried)))
            unit.flags &= ~kUnitCarrying;
    }
    for (UnitNode* n = stack.First(); n; n = n->next) {
        // The top node's prev leads to the last node, so prev alone cannot tell that there is
        // nothing above.
        UnitNode* before = stack.Before(n);
        if (n->value.Has(kUnitCarried) && (!before || !before->value.Has(kUnitCarrying)))
            n->value.flags &= ~kUnitCarried;
    }
}

// The nodes come back in the order of the positions, not of the stack, and callers depend on that
// for the new order and for who gets the first corner. Positions without a unit are dropped, so
// the result can be shorter than the input.
std::vector<UnitNode*> CScenarioData::ResolvePositions(int c, int r, std::span<const int> positions) const {
    std::vector<UnitNode*> nodes;
    const CUnitList* stack = GetStack(c, r);
    if (!stack) return nodes;
    for (int p : positions) {
        UnitNode* n = p == 0 ? stack->Last() : p > 0 ? stack->At(static_cast<std::size_t>(p - 1)) : nullptr;
        // Each unit once: unlinking a node twice would corrupt the stack.
        if (n && std::find(nodes.begin(), nodes.end(), n) == nodes.end()) nodes.push_back(n);
    }
    return nodes;
}

// Compares addresses, so the pointer must be to the record inside the stack, not to a copy. A
// result of 0 means not found, yet ResolvePositions reads 0 as the last unit; check it before
// passing it on.
int CScenarioData::PositionOf(int c, int r, const UnitRecord* unit) const {
    const CUnitList* stack = GetStack(c, r);
    if (!stack) return 0;
    int position = 1;
    for (const UnitRecord& u : *stack) {
        if (&u == unit) return position;
        ++position;
    }
    return 0;
}

// Passengers take up no corner of their own, so a hex holding a pair has one used corner.
HexDirectionSet CScenarioData::GetUsedPlaces(int c, int r) const {
    HexDirectionSet used;
    if (const CUnitList* stack = GetStack(c, r))
        for (const UnitRecord& unit : *stack)
            if (!unit.Has(kUnitCarried) && unit.place.IsValid()) used.Add(static_cast<uint32_t>(unit.place.Value()));
    return used;
}

void CScenarioData::AssignPlace(UnitRecord& unit, HexDirection base, int c, int r) const {
    HexDirection from = base.IsValid() ? base : unit.facing;
    unit.place = FreePlace(from, kSingleSteps, GetUsedPlaces(c, r), unit.facing);
}

void CScenarioData::AddUnitToHex(const UnitRecord& unit, int c, int r) {
    CUnitList* stack = GetStack(c, r);
    if (!stack) return;
    UnitRecord placed = unit;
    // The corner is chosen before the unit is appended, otherwise its own old place would count as
    // used.
    AssignPlace(placed, HexDirection::kNone, c, r);
    stack->Append(placed);
    // A unit added with the carried flag keeps it only if the unit just above is marked as
    // carrying.
    NormalizeCarryFlags(*stack);
}

bool CScenarioData::IsRoadAlong(int c, int r, HexDirection direction) const {
    // The road formation is for a hex where no corner is in use. As soon as one is, the even or
    // odd steps apply.
    if (!GetUsedPlaces(c, r).IsEmpty() || !direction.IsValid()) return false;
    // A road on either the far or the near side is enough; it need not run through.
    for (HexDirection d : {direction, direction.Opposite()})
        for (int layer : {kSideRoad, kSideUnpaved, kSideRail})
            if (turnRecord_.GetHexSides(c, r, layer).Contains(d)) return true;
    return false;
}

void CScenarioData::SpreadPlaces(std::span<UnitRecord* const> units, HexDirection base, int c, int r) const {
    int free = 0;
    // Passengers are not counted, so a carrier with its passenger is a group of one and stands
    // straight on the base direction.
    for (const UnitRecord* unit : units)
        if (!unit->Has(kUnitCarried)) ++free;
    const int(&steps)[6] = IsRoadAlong(c, r, base) ? kRoadSteps : free % 2 == 0 ? kEvenSteps : kOddSteps;
    // Corners already held count as used, including those of the given units if they are in this
    // hex. Clear their places first when they are to be arranged anew.
    HexDirectionSet used = GetUsedPlaces(c, r);
    for (UnitRecord* unit : units) {
        if (unit->Has(kUnitCarried)) continue;
        // Without a base, as between hexes that do not touch, each unit is placed around its own
        // facing.
        unit->place = FreePlace(base.IsValid() ? base : unit->facing, steps, used, unit->facing);
        if (unit->place.IsValid()) used.Add(static_cast<uint32_t>(unit->place.Value()));
    }
}

void CScenarioData::TransferSelection(int fromC, int fromR, int toC, int toR, std::span<int> positions) {
    CUnitList* source = GetStack(fromC, fromR);
    CUnitList* destination = GetStack(toC, toR);
    if (!source || !destination) return;
    HexDirection direction = HexDirectionBetween(fromC, fromR, toC, toR);
    std::vector<UnitNode*> nodes = ResolvePositions(fromC, fromR, positions);
    // Corners are assigned before the units are linked into the destination, while the corners in
    // use there are still those of the units already present.
    SpreadPlaces(RecordsOf(nodes), direction, toC, toR);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        UnitRecord& unit = (*it)->value;
        unit.flags &= ~(kUnitAssaulting | kUnitConcealed);
        // For hexes that do not touch there is no direction, and the units keep their facings.
        if (direction.IsValid()) unit.facing = direction;
        source->Unlink(*it);
    }
    PutOnTop(*destination, nodes);
    // Both hexes need this: a split pair leaves half of itself in each.
    NormalizeCarryFlags(*source);
    NormalizeCarryFlags(*destination);
    // The moved units now lie on top in selection order, so positions {1, 3} become {1, 2}.
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<int>(i) + 1;
    // This comes after linking, because it looks at the whole destination stack, including units
    // that were there before.
    CaptureObjective(toC, toR);
}

void CScenarioData::CaptureObjective(int c, int r) {
    const CUnitList* stack = GetStack(c, r);
    HexMarks* marks = GetHexMarks(c, r);
    if (!stack || !marks || marks->objectiveValue < 1) return;
    // One unit with a non-zero first table value is enough, at any depth and even when carried.
    // The nation recorded is that of the top unit, which may be a different one.
    for (const UnitRecord& unit : *stack) {
        if (unit.type && GetFirstTableValue(*unit.type) != 0) {
            marks->objectiveNation = GetTopUnitNation(c, r);
            return;
        }
    }
}

void CScenarioData::PutSelectionOnTop(int c, int r, std::span<const int> positions) {
    CUnitList* stack = GetStack(c, r);
    if (!stack) return;
    std::vector<UnitNode*> nodes = ResolvePositions(c, r, positions);
    // The whole selection is unlinked before any of it is linked again, so the top it is placed on
    // is a unit that was not selected.
    for (UnitNode* n : nodes) stack->Unlink(n);
    PutOnTop(*stack, nodes);
    NormalizeCarryFlags(*stack);
}

void CScenarioData::PutSelectionAtBottom(int c, int r, std::span<const int> positions) {
    CUnitList* stack = GetStack(c, r);
    if (!stack) return;
    std::vector<UnitNode*> nodes = ResolvePositions(c, r, positions);
    for (UnitNode* n : nodes) stack->Unlink(n);
    // Linking before null appends, so going forwards leaves the last position picked at the very
    // bottom.
    for (UnitNode* n : nodes) stack->LinkBefore(nullptr, n);
    NormalizeCarryFlags(*stack);
}

void CScenarioData::CycleStack(int c, int r) {
    CUnitList* stack = GetStack(c, r);
    if (!stack || !stack->First() || !stack->First()->next) return;
    UnitNode* top = stack->First();
    stack->Unlink(top);
    stack->LinkBefore(nullptr, top);
    // A passenger follows its carrier to the bottom.
    UnitNode* now = stack->First();
    // With "truck+ rifle* tank" the truck goes down first, which leaves the rifle on top; it then
    // follows, giving "tank truck+ rifle*". The pair is adjacent again, so its flags stay true.
    if (now->value.Has(kUnitCarried)) {
        stack->Unlink(now);
        stack->LinkBefore(nullptr, now);
    }
}

void CScenarioData::TurnSelectionClockwise(int c, int r, std::span<const int> positions) {
    for (UnitNode* n : ResolvePositions(c, r, positions)) n->value.facing = n->value.facing.Clockwise();
}

void CScenarioData::TurnSelectionCounterclockwise(int c, int r, std::span<const int> positions) {
    for (UnitNode* n : ResolvePositions(c, r, positions)) n->value.facing = n->value.facing.CounterClockwise();
}

void CScenarioData::AlignSelection(int c, int r, std::span<const int> positions, bool reversed) {
    std::vector<UnitNode*> nodes = ResolvePositions(c, r, positions);
    if (nodes.empty()) return;
    // The facing of the first position picked, not of the topmost unit, becomes the common one.
    HexDirection common = nodes.front()->value.facing;
    for (UnitNode* n : nodes) {
        n->value.facing = common;
        // Clearing the places keeps the selection's old corners from blocking the new arrangement.
        n->value.place = HexDirection::kNone;
    }
    SpreadPlaces(RecordsOf(nodes), reversed ? common.Opposite() : common, c, r);
}

void CScenarioData::AlignFacings(int c, int r, std::span<const int> positions) { AlignSelection(c, r, positions, false); }

void CScenarioData::AlignFacingsReversed(int c, int r, std::span<const int> positions) {
    AlignSelection(c, r, positions, true);
}

void CScenarioData::ToggleDiggingIn(int c, int r, std::span<const int> positions) {
    for (UnitNode* n : ResolvePositions(c, r, positions)) {
        UnitRecord& unit = n->value;
        // A passenger can stop digging in but cannot start, so the two directions have different
        // conditions.
        if (unit.Has(kUnitDiggingIn)) unit.flags &= ~kUnitDiggingIn;
        else if (!unit.Has(kUnitCarried)) unit.flags |= kUnitDiggingIn;
    }
}

void CScenarioData::RemoveSelection(int c, int r, std::span<const int> positions) {
    CUnitList* stack = GetStack(c, r);
    if (!stack) return;
    // All positions are resolved before the first removal, so they refer to the stack as it was
    // and do not shift while units go.
    for (UnitNode* n : ResolvePositions(c, r, positions)) stack->Remove(n);
    NormalizeCarryFlags(*stack);
}

// Passengers are tested before carriers, so a type that can be both is sorted as a passenger. A
// unit that already carries ends up among the others. Nothing in the stack changes here.
LoadSelection CScenarioData::SortLoadSelection(int c, int r, std::span<const int> positions) {
    LoadSelection s;
    for (UnitNode* n : ResolvePositions(c, r, positions)) {
        const UnitRecord& unit = n->value;
        const CPlatoonType* type = unit.type;
        if (unit.Has(kUnitCarried)) {
            s.unload.push_back(n);
            s.unloadStrength += unit.strength;
        } else if (type && type->CanBeCarried() && !unit.Has(kUnitCarrying)) {
            // A unit that carries is never loaded itself.
            s.passengers.push_back(n);
            s.passengerStrength += unit.strength;
        } else if (type && type->IsCarrier() && !unit.Has(kUnitCarrying)) {
            s.carriers.push_back(n);
        } else {
            s.others.push_back(n);
        }
    }
    // Spare carriers take riders from the others, the last one picked first, as when a tank is
    // selected with two trucks. A unit that is carrying is passed over.
    while (s.carriers.size() > s.passengers.size()) {
        auto it = std::find_if(s.others.rbegin(), s.others.rend(),
                               [](UnitNode* n) { return !n->value.Has(kUnitCarrying); });
        if (it == s.others.rend()) break;
        s.passengers.push_back(*it);
        // A reverse iterator's base is one element further on, hence the step before converting it
        // for erase.
        s.others.erase(std::next(it).base());
    }
    PairPassengersWithCarriers(s);
    return s;
}

// Lets ordinary carriers ride when at least one selected carrier takes anything. For a truck and a
// ferry there are 2 carriers and 0 passengers; the truck changes lists, leaving 1 and 1, and the
// loop ends. The types need no null test, since only units with a type are put among the carriers.
void CScenarioData::PairPassengersWithCarriers(LoadSelection& s) const {
    auto anyCarrier = [](UnitNode* n) { return (n->value.type->fourthFlags & kFourthAnyCarrier) != 0; };
    while (s.carriers.size() > s.passengers.size()) {
        if (std::none_of(s.carriers.begin(), s.carriers.end(), anyCarrier)) return;
        auto it = std::find_if_not(s.carriers.begin(), s.carriers.end(), anyCarrier);
        if (it == s.carriers.end()) return;
        s.passengers.push_back(*it);
        s.passengerStrength += (*it)->value.strength;
        *it = s.carriers.back();
        // The last carrier has been copied into the gap. This changes the order of the carriers,
        // and with it the pairing, which goes by index.
        s.carriers.pop_back();
    }
}

void CScenarioData::ApplyLoadUnload(int c, int r, LoadSelection& s) {
    CUnitList* stack = GetStack(c, r);
    if (!stack) return;
    // Entry i of one list rides entry i of the other; whatever is left over in the longer list
    // stays as it is.
    for (std::size_t i = 0; i < s.passengers.size() && i < s.carriers.size(); ++i) {
        UnitNode* passenger = s.passengers[i];
        UnitNode* carrier = s.carriers[i];
        if (passenger == carrier || carrier->value.Has(kUnitCarrying | kUnitCarried)) continue;
        passenger->value.flags = (passenger->value.flags | kUnitCarried) & ~(kUnitDiggingIn | kUnitAssaulting);
        carrier->value.flags |= kUnitCarrying;
        // A passenger with speed 0 stays where it stands, and the carrier takes over its corner.
        if (passenger->value.type && passenger->value.type->speed == 0) carrier->value.place = passenger->value.place;
        // Unlinking must come before carrier->next is read: if the passenger already follows the
        // carrier, next would be the passenger itself.
        stack->Unlink(passenger);
        stack->LinkBefore(carrier->next, passenger);
    }

    HexDirection spreadFrom = HexDirection::kNone;
    std::vector<UnitRecord*> unloadedCarriers;
    // Going backwards and putting each unit on top leaves the first one picked topmost.
    for (auto it = s.unload.rbegin(); it != s.unload.rend(); ++it) {
        UnitNode* unit = *it;
        // The carrier has to be found before the unit is moved, as being next to each other is all
        // that ties them together.
        UnitNode* carrier = stack->Before(unit);
        unit->value.flags &= ~kUnitCarried;
        if (carrier && carrier->value.Has(kUnitCarrying)) {
            unit->value.facing = carrier->value.facing;
            unit->value.place = carrier->value.place;
            carrier->value.flags &= ~kUnitCarrying;
            // The passenger has taken over this corner, so the carrier gives it up and waits for a
            // new one from SpreadPlaces.
            carrier->value.place = HexDirection::kNone;
            if (!spreadFrom.IsValid()) spreadFrom = carrier->value.facing;
            unloadedCarriers.push_back(&carrier->value);
        }
        stack->Unlink(unit);
        stack->LinkBefore(stack->First(), unit);
    }
    // The carriers move to the side opposite the facing. With a truck facing up-right (2), the
    // rifle gets the truck's corner and the truck tries 16 first. With nothing unloaded the list
    // is empty and this does nothing.
    SpreadPlaces(unloadedCarriers, spreadFrom.Opposite(), c, r);
    NormalizeCarryFlags(*stack);
}

bool CScenarioData::MarkLastUnitAsCarrier(int c, int r) {
    CUnitList* stack = GetStack(c, r);
    UnitNode* last = stack ? stack->Last() : nullptr;
    // A passenger never carries, and a carrier carries one unit.
    if (!last || !last->value.type || !last->value.type->IsCarrier() ||
        last->value.Has(kUnitCarried | kUnitCarrying))
        return false;
    // The flag has no passenger yet, and NormalizeCarryFlags would clear it. The next unit added
    // to the hex must therefore be the carried one, before any other operation that normalizes the
    // stack.
    last->value.flags |= kUnitCarrying;
    return true;
}

// Gives -1 for an empty hex or one without a stack; IsStackSpottedByEnemy leaves such hexes out
// before it asks for the other side.
int CScenarioData::GetTopUnitSide(int c, int r) const {
    const CUnitList* stack = GetStack(c, r);
    return stack && stack->First() ? GetRefSide(stack->First()->value.type) : -1;
}

int CScenarioData::GetTopUnitNation(int c, int r) const {
    const CUnitList* stack = GetStack(c, r);
    return stack && stack->First() ? GetRefNation(stack->First()->value.type) : -1;
}

int CScenarioData::CountCounters(int c, int r) const {
    int count = 0;
    if (const CUnitList* stack = GetStack(c, r))
        for (const UnitRecord& unit : *stack)
            if (IsCounter(unit)) ++count;
    return count;
}

int CScenarioData::CountSelectedCounters(int c, int r, std::span<const int> positions) const {
    int count = 0;
    for (UnitNode* n : ResolvePositions(c, r, positions))
        if (IsCounter(n->value)) ++count;
    return count;
}

// Since positions are resolved once each, a unit picked twice adds its strength once.
int32_t CScenarioData::GetSelectionStrength(int c, int r, std::span<const int> positions) const {
    int32_t sum = 0;
    for (UnitNode* n : ResolvePositions(c, r, positions))
        if (IsCounter(n->value)) sum += n->value.strength;
    return sum;
}

int32_t CScenarioData::GetHexStrength(int c, int r) const {
    // Wrecks count towards the hex's strength even when no unit is there.
    int32_t sum = GetWrecks(c, r);
    if (const CUnitList* stack = GetStack(c, r))
        for (const UnitRecord& unit : *stack)
            if (IsCounter(unit)) sum += unit.strength;
    return sum;
}

bool CScenarioData::IsStackSpottedByEnemy(int c, int r) const {
    if (!HexHasUnits(c, r)) return false;
    int enemy = OtherSide(GetTopUnitSide(c, r));
    return enemy >= 0 && GetSpotting(c, r, enemy) == 2;
}
