// The placing, moving and loading rules of the parameter layer: side mixing,
// carriers kept with their passengers, the stacking limits of the main
// parameter file, capabilities and action points.
#include "gamedata/nations.h"
#include "gamedata/scenario_layers.h"

namespace {

// Refusals of the placing, moving and loading methods, which return them as text; an empty string
// means the action was done.
const char kOffMap[] = "Hex is not on the map";
const char kMixedSides[] = "Cannot mix units from different sides in same hex";
const char kPlacementLimit[] = "Placement exceeds maximum stack limitation";
const char kMissingPassenger[] = "Must include passenger with selection";
const char kMissingCarrier[] = "Must include carrier with selection";
const char kCounterLimit[] = "Movement exceeds maximum counter limitation";
const char kStrengthLimit[] = "Movement exceeds maximum strength point limitation";
const char kNoCarriers[] = "No carriers have been selected";
const char kNothingToLoad[] = "No valid units have been selected to load/unload";

// Refusals that reach the caller through lastRuleMessage_. It holds only a pointer, so whatever it
// points to must outlive the call, as these static arrays do.
const char kDefensiveFirePhase[] = "Units cannot move in Defensive Fire Phase";
const char kOnlyVehiclesInFinal[] = "Only vehicles can move in Final Phase";
const char kDisruptedInFinal[] = "Disrupted units cannot move in Final Phase";
const char kFiredCannotMove[] = "Units that have fired cannot move in same phase";
const char kUnloadedCannotMove[] = "Units which have unloaded cannot move in same turn";
const char kAssaultingCannotMove[] = "Unit which is assaulting cannot move";
const char kFixedCannotMove[] = "Fixed units cannot move";
const char kNeedsCarrier[] = "Unit cannot move without carrier";
const char kNeedsPassenger[] = "Unit cannot move without passenger";

const char kFiredCannotLoad[] = "Units which have fired cannot be loaded in the same phase";
const char kFixedCannotLoad[] = "Fixed units cannot load";
const char kNoMovementPoints[] = "Unit does not have enough movement points to load/unload";
const char kNoActionPoints[] = "Unit does not have enough action points to load/unload";
const char kCannotBeCarried[] = "Unit cannot be carried";
const char kCannotTowHeavyGuns[] = "Unit cannot tow heavy guns";
const char kCannotCarryPassengers[] = "Unit cannot carry passengers";
const char kNotOnHorses[] = "Passenger cannot be carried on horses";
const char kNotOnBicycles[] = "Passenger cannot be carried on bicycles";
const char kNotOnMotorcycles[] = "Passenger cannot be carried on motorcycles";
const char kNotOnBoats[] = "Passenger cannot be carried on boats";
const char kNonCarrier[] = "Cannot load unit on non-carrier";
const char kCarrierTooWeak[] = "Carrier does not have enough strength to carry passenger";

// Takes the place of the passenger's own loadCost when the carrier is a quick loader.
constexpr int32_t kQuickLoadCost = 25;

}  // namespace

// Turns selection positions into 1-based indices from the top, in the order given. In a stack of
// 4, the positions {0, 2, 7} become {4, 2, -1}; in an empty stack position 0 becomes 0, so callers
// skip everything below 1.
std::vector<int> CParameterLayer::StackIndices(int c, int r, std::span<const int> positions) const {
    std::vector<int> indices;
    const CUnitList* stack = GetStack(c, r);
    int count = stack ? static_cast<int>(stack->Count()) : 0;
    indices.reserve(positions.size());
    // Position 0 names the last unit; the rules compare neighbours by index.
    for (int p : positions) indices.push_back(p == 0 ? count : p > 0 && p <= count ? p : -1);
    return indices;
}

// A carried unit sits directly below its carrier, so the selection must name the carrier in the
// entry just before it. With unit 3 carried, {2, 3} is complete, while {3} and {3, 2} both miss
// the carrier: the order of the entries matters.
bool CParameterLayer::SelectionMissesCarrier(int c, int r, std::span<const int> positions) const {
    const CUnitList* stack = GetStack(c, r);
    if (!stack) return false;
    std::vector<int> indices = StackIndices(c, r, positions);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Indices are 1-based and At is 0-based, hence the minus one.
        if (indices[i] < 1 || !stack->At(static_cast<std::size_t>(indices[i] - 1))->value.Has(kUnitCarried))
            continue;
        if (i == 0 || indices[i - 1] != indices[i] - 1) return true;
    }
    return false;
}

// The mirror of SelectionMissesCarrier: it looks at the unit below each selected one. If unit 3 is
// carried, selecting {2} without 3 right after it is refused. It goes by the passenger's
// kUnitCarried flag and does not look at the carrier's flags.
bool CParameterLayer::SelectionMissesPassenger(int c, int r, std::span<const int> positions) const {
    const CUnitList* stack = GetStack(c, r);
    if (!stack) return false;
    int count = static_cast<int>(stack->Count());
    std::vector<int> indices = StackIndices(c, r, positions);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        int p = indices[i];
        // The last unit has nothing below it, and a following entry of p + 1 means that the unit
        // below comes along.
        if (p < 1 || p >= count || (i + 1 < indices.size() && indices[i + 1] == p + 1)) continue;
        // With p 1-based, At(p) is already the unit below the selected one.
        if (stack->At(static_cast<std::size_t>(p))->value.Has(kUnitCarried)) return true;
    }
    return false;
}

// Adds the unit only after every test has passed, so a refusal leaves the hex as it was.
CHeapString CParameterLayer::PlaceUnit(const UnitRecord& unit, int c, int r) {
    if (!GetStack(c, r)) return kOffMap;
    if (GetRefSide(unit.type) == OtherSide(GetTopUnitSide(c, r))) return kMixedSides;
    // The counter test uses >= because the new unit needs a free place: with a limit of 6, a hex
    // of 5 accepts it and a hex of 6 does not. The strength test already includes the unit, so
    // filling the limit exactly is allowed.
    if (CountCounters(c, r) >= parameters_.maxCountersPerHex ||
        GetHexStrength(c, r) + unit.strength > parameters_.maxStrengthPerHex)
        return kPlacementLimit;
    AddUnitToHex(unit, c, r);
    return "";
}

// All tests come before TransferSelection, so no refusal leaves a selection half moved. The order
// of the tests decides which message the player gets when several rules are broken.
CHeapString CParameterLayer::MoveSelectionToHex(int fromC, int fromR, int toC, int toR, std::span<int> positions) {
    if (!GetStack(fromC, fromR) || !GetStack(toC, toR)) return kOffMap;
    if (GetTopUnitSide(fromC, fromR) == OtherSide(GetTopUnitSide(toC, toR))) return kMixedSides;
    if (SelectionMissesPassenger(fromC, fromR, positions)) return kMissingPassenger;
    if (SelectionMissesCarrier(fromC, fromR, positions)) return kMissingCarrier;
    // The whole selection is added to what stands in the target hex; reaching the limit exactly is
    // allowed, for strength as well.
    if (CountCounters(toC, toR) + CountSelectedCounters(fromC, fromR, positions) > parameters_.maxCountersPerHex)
        return kCounterLimit;
    if (GetHexStrength(toC, toR) + GetSelectionStrength(fromC, fromR, positions) > parameters_.maxStrengthPerHex)
        return kStrengthLimit;
    TransferSelection(fromC, fromR, toC, toR, positions);
    return "";
}

CHeapString CParameterLayer::MoveSelectionToTop(int c, int r, std::span<const int> positions) {
    return ReorderSelection(c, r, positions, true);
}

CHeapString CParameterLayer::MoveSelectionToBottom(int c, int r, std::span<const int> positions) {
    return ReorderSelection(c, r, positions, false);
}

// Needs no stacking limits or side test, since the hex keeps the same units. The carrier tests
// still apply, because moving one half of a pair would part it from the other.
CHeapString CParameterLayer::ReorderSelection(int c, int r, std::span<const int> positions, bool toTop) {
    if (!GetStack(c, r)) return kOffMap;
    if (SelectionMissesPassenger(c, r, positions)) return kMissingPassenger;
    if (SelectionMissesCarrier(c, r, positions)) return kMissingCarrier;
    if (toTop) PutSelectionOnTop(c, r, positions);
    else PutSelectionAtBottom(c, r, positions);
    return "";
}

// SortLoadSelection splits the selection into groups, and loading and unloading may happen in one
// call. Passengers need at least one carrier, but units to unload need none. All pairs are tested
// before ApplyLoadUnload changes the stack.
CHeapString CParameterLayer::LoadUnloadSelection(int c, int r, std::span<int> positions) {
    if (!GetStack(c, r)) return kOffMap;
    LoadSelection selection = SortLoadSelection(c, r, positions);
    if (!selection.passengers.empty() && selection.carriers.empty()) return kNoCarriers;
    if (selection.passengers.empty() && selection.unload.empty()) return kNothingToLoad;
    if (!CheckLoadPairs(selection)) return lastRuleMessage_;
    ApplyLoadUnload(c, r, selection);
    std::size_t next = 0;
    // The stack order has changed, so positions is rewritten to where the same units now stand,
    // group by group. The groups hold node pointers, which must therefore stay valid through
    // ApplyLoadUnload. Entries left over become 0.
    for (const auto* group : {&selection.unload, &selection.carriers, &selection.passengers, &selection.others})
        for (UnitNode* n : *group)
            if (next < positions.size()) positions[next++] = PositionOf(c, r, &n->value);
    while (next < positions.size()) positions[next++] = 0;
    return "";
}

bool CParameterLayer::CanUnitMove(const UnitRecord& unit) {
    auto refuse = [this](const char* text) {
        lastRuleMessage_ = text;
        return false;
    };
    // These limits hold only in games with phased turns; otherwise having fired or unloaded does
    // not stop a move here.
    if (HasPhasedTurns()) {
        int32_t phase = turnRecord_.phase;
        if (phase == kPhaseDefensiveFire) return refuse(kDefensiveFirePhase);
        // A unit without a type counts as no vehicle and is refused as well.
        if (phase == kPhaseFinal && !(unit.type && unit.type->IsVehicle())) return refuse(kOnlyVehiclesInFinal);
        if (phase == kPhaseFinal && unit.Has(kUnitDisrupted)) return refuse(kDisruptedInFinal);
        if (unit.Has(kUnitFired)) return refuse(kFiredCannotMove);
        if (unit.Has(kUnitUnloaded)) return refuse(kUnloadedCannotMove);
    }
    if (unit.Has(kUnitAssaulting)) return refuse(kAssaultingCannotMove);
    // Also clears the message of an earlier refusal, so after a success lastRuleMessage_ is empty.
    return CheckMoveCapability(unit);
}

// Tests whether the unit can move by itself, whatever the phase. The first rule that fails gives
// the message, and an empty message is the result "yes".
bool CParameterLayer::CheckMoveCapability(const UnitRecord& unit) {
    lastRuleMessage_ = "";
    if (unit.Has(kUnitFixed)) lastRuleMessage_ = kFixedCannotMove;
    else if (!unit.type || unit.type->speed == 0) lastRuleMessage_ = kNeedsCarrier;
    else if (unit.type->IsRiderCarrier() && !unit.Has(kUnitCarrying)) lastRuleMessage_ = kNeedsPassenger;
    return *lastRuleMessage_ == '\0';
}

// Outside the final phase a unit with 100 points or more can pay any cost when there is no extra:
// a load costing 120 passes with 100 points but not with 99. In the final phase, or with an extra,
// the sum must fit.
bool CParameterLayer::HasActionPoints(const UnitRecord& unit, int32_t cost, int32_t extra) const {
    bool finalPhase = turnRecord_.phase == kPhaseFinal;
    if (extra == 0 && unit.actionPoints >= 100 && !finalPhase) return true;
    // Added in 64 bits so that two large costs cannot overflow.
    return static_cast<int64_t>(cost) + extra <= unit.actionPoints;
}

// Pairs the first passenger with the first carrier, the second with the second, and so on. The
// loop ends with the shorter list, so passengers beyond the last carrier are not tested here. The
// first refusal stops it and leaves its text in lastRuleMessage_.
bool CParameterLayer::CheckLoadPairs(const LoadSelection& selection) {
    lastRuleMessage_ = "";
    for (std::size_t i = 0; i < selection.passengers.size() && i < selection.carriers.size(); ++i)
        if (!CheckLoadPair(selection.passengers[i]->value, selection.carriers[i]->value)) return false;
    return true;
}

bool CParameterLayer::CheckLoadPair(const UnitRecord& passenger, const UnitRecord& carrier) {
    auto refuse = [this](const char* text) {
        lastRuleMessage_ = text;
        return false;
    };
    const CPlatoonType* passengerType = passenger.type;
    const CPlatoonType* carrierType = carrier.type;
    if (HasPhasedTurns() && passenger.Has(kUnitFired)) return refuse(kFiredCannotLoad);
    if (passenger.Has(kUnitFixed)) return refuse(kFixedCannotLoad);

    int32_t cost = passengerType ? passengerType->loadCost : 0;
    // The quick-loader price replaces the passenger's before the doubling, so a disrupted
    // passenger costs 50 there, and one with a loadCost of 30 costs 60 elsewhere. The carrier's
    // own disruption does not count.
    if (carrierType && (carrierType->classFlags & kClassQuickLoader)) cost = kQuickLoadCost;
    if (passenger.Has(kUnitDisrupted)) cost *= 2;
    // Passenger and carrier must each be able to pay the full cost.
    if (!HasActionPoints(passenger, cost, 0) || !HasActionPoints(carrier, cost, 0))
        return refuse(HasPhasedTurns() ? kNoMovementPoints : kNoActionPoints);

    uint32_t rides = passengerType ? passengerType->capabilityFlags : 0;
    uint32_t carries = carrierType ? carrierType->capabilityFlags : 0;
    // A carrier with kFourthAnyCarrier skips the capability matching but not the cost or strength
    // tests. The tests inside are independent, so a carrier with several capabilities must satisfy
    // each one it has.
    if (!carrierType || !(carrierType->fourthFlags & kFourthAnyCarrier)) {
        // Leaders may ride horses, bicycles, motorcycles and boats without the matching flag, but
        // they still need one of the kCapCarriedMask flags. Headquarters have this exemption for
        // boats only.
        bool leader = IsLeaderRef(passengerType);
        if (!(rides & kCapCarriedMask)) return refuse(kCannotBeCarried);
        if ((carries & kCapTows) && (rides & kCapHeavyGun)) return refuse(kCannotTowHeavyGuns);
        if ((carries & kCapCarriesPassengers) && !(rides & (kCapPassenger | kCapHeavyGun)))
            return refuse(kCannotCarryPassengers);
        if ((carries & kCapHorses) && !(rides & kCapRidesHorses) && !leader) return refuse(kNotOnHorses);
        if ((carries & kCapBicycles) && !(rides & kCapRidesBicycles) && !leader) return refuse(kNotOnBicycles);
        if ((carries & kCapMotorcycles) && !(rides & kCapRidesMotorcycles) && !leader)
            return refuse(kNotOnMotorcycles);
        if ((carries & kCapBoats) && !(rides & kCapRidesBoats) && !leader && !IsHeadquartersRef(passengerType))
            return refuse(kNotOnBoats);
        if ((carries & kCapCarriesRiders) && !(rides & kCapRider)) return refuse(kNonCarrier);
    }
    // Riders may have twice the carrier's strength: a carrier of 4 takes riders of up to 8, but
    // any other passenger of up to 4 only. The doubling is done in 64 bits to avoid overflow.
    bool riders = (carries & kCapCarriesRiders) && (rides & kCapRider);
    int64_t limit = riders ? 2 * static_cast<int64_t>(carrier.strength) : carrier.strength;
    if (passenger.strength > limit) return refuse(kCarrierTooWeak);
    return true;
}
