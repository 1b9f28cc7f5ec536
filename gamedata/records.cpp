/*
 * Converts scenario records to text and back, and keeps their values consistent while reading.
 * Units, groups and releases store numbers in place of pointers, and reading resolves them through
 * the catalogue or the organization tree, so these must be filled first and outlive the records. A
 * group reads its units in order and rebuilds each carrier flag from the passenger that follows. A
 * failed read can leave a record partly changed, so callers must heed the result.
 */
#include "gamedata/records.h"

#include "gamedata/org_tree.h"
#include "gamedata/platoon_types.h"

namespace {

// Facings and places index the display's corner tables: anything but the six
// directions (and none, for a place) becomes up.
HexDirection ValidFacing(int32_t v) { return HexDirection::IsDirectionValue(v) ? v : HexDirection::kUp; }
HexDirection ValidPlace(int32_t v) {
    return HexDirection::IsDirectionValue(v) || v == HexDirection::kNone ? v : HexDirection::kUp;
}

}  // namespace

UnitRecord::UnitRecord(const CPlatoonType* t, COrgNode* node)
    : type(t), orgNode(node), strength(t ? t->strength : 0), morale(node ? node->rating : 6) {}

bool UnitRecord::Read(platform::TextReader& in, const CPlatoonTypeTable& catalogue, const COrgTree& tree,
                      bool withExtras) {
    uint32_t typeId;
    int32_t orgNumber;
    in >> typeId >> orgNumber;
    if (in.fail()) return false;
    type = catalogue.FindTypeById(typeId);
    // -1 is what Write stores for a unit without a node. Such a unit is accepted, whereas a
    // release without a node fails.
    orgNode = orgNumber == -1 ? nullptr : tree.FindByNumber(orgNumber);
    if (IsLeaderRef(type) && orgNode) {
        // A leader shows as the catalogue entry of its node's own rating.
        const CPlatoonType* own = catalogue.FindTypeById(orgNode->reference);
        // When the catalogue has no entry for the node's reference, the type named in the file
        // stays.
        if (own && own != type) type = own;
    }
    int32_t f, p;
    in >> f >> p >> strength >> actionPoints >> morale >> extra4 >> flags;
    // Without extras these three keep what they held, which is 3 in a new record.
    if (withExtras) in >> extra1 >> extra2 >> extra3;
    if (in.fail() || !type) return false;
    facing = ValidFacing(f);
    place = ValidPlace(p);
    if (orgNode) {
        // The node's rating is a ceiling: with rating 5, a stored morale of 6 becomes 5 and 4
        // stays 4. A leader takes the rating itself, so his 4 becomes 5.
        if (morale > orgNode->rating) morale = orgNode->rating;
        if (IsLeaderRef(type)) morale = orgNode->rating;
    }
    return true;
}

// The extras are always written, so reading this text back needs withExtras set.
void UnitRecord::Write(platform::TextWriter& out) const {
    out << (type ? type->reference : 0u) << ' ' << (orgNode ? orgNode->number : -1) << ' ' << facing.Value() << ' '
        << place.Value() << ' ' << strength << ' ' << actionPoints << ' ' << morale << ' ' << extra4 << ' '
        << (flags & ~kUnitUnstoredFlags) << ' ' << extra1 << ' ' << extra2 << ' ' << extra3;
}

const char* UnitRecord::GetName() const {
    // A leader goes by his node's name. The pointer returned belongs to the node or the type and
    // is valid only while that string is unchanged.
    if (IsLeaderRef(type) && orgNode) return orgNode->name.c_str();
    return type ? type->name.c_str() : "";
}

const char* UnitRecord::GetShortName() const {
    if (IsLeaderRef(type) && orgNode) return orgNode->name.c_str();
    return type ? type->shortName.c_str() : "";
}

COrgNode* UnitRecord::GetCommandingNode() const {
    if (!orgNode || !orgNode->parent) return nullptr;
    // A parent without sub-formations commands the unit directly. Where it has some, the unit's
    // own node is the answer, except that leaders and headquarters still answer to the parent.
    if (!orgNode->parent->HasSubFormation() || IsLeaderRef(orgNode) || IsHeadquartersRef(orgNode))
        return orgNode->parent;
    return orgNode;
}

// Node, facing, place and extra 1 to 3 are left out, so like platoons of different formations
// compare equal.
bool UnitRecord::operator==(const UnitRecord& o) const {
    return type == o.type && strength == o.strength && actionPoints == o.actionPoints && morale == o.morale &&
           extra4 == o.extra4 && flags == o.flags;
}

ReinforcementGroup::ReinforcementGroup(const CUnitList& u, int32_t column, int32_t row, int32_t t, int32_t p,
                                       uint32_t f, int32_t s)
    : units(u), entryColumn(column), entryRow(row), time(t), probability(p), flags(f), scatter(s) {}

bool ReinforcementGroup::Read(platform::TextReader& in, const CPlatoonTypeTable& catalogue, const COrgTree& tree,
                              bool withFlags, bool withExtras) {
    units.Clear();
    // Cleared first, so that a text without these two fields does not leave earlier values behind.
    flags = 0;
    scatter = 0;
    int32_t count;
    in >> time >> probability >> count;
    if (withFlags) in >> flags >> scatter;
    // The count is checked before the loop, so an oversized group fails before any unit is read.
    if (in.fail() || count > kMaxUnits) return false;
    for (int32_t i = 0; i < count; ++i) {
        UnitRecord unit;
        if (!unit.Read(in, catalogue, tree, withExtras)) return false;
        unit.flags &= ~kUnitCarrying;
        // This runs before Append, while the last unit is still the one just ahead. In the order
        // carrier, passenger, passenger, the first passenger marks the carrier; the second finds a
        // passenger ahead of it and loses its carried flag.
        if (unit.Has(kUnitCarried) && !MarkLastAsCarrier()) unit.flags &= ~kUnitCarried;
        units.Append(unit);
    }
    return true;
}

// Flags, scatter and unit extras are always written, so reading back takes both withFlags and
// withExtras.
void ReinforcementGroup::Write(platform::TextWriter& out) const {
    out << entryColumn << ' ' << entryRow << ' ' << time << ' ' << probability << ' '
        << static_cast<int32_t>(units.Count()) << ' ' << flags << ' ' << scatter << '\n';
    for (const UnitRecord& unit : units) {
        out << "    ";
        unit.Write(out);
        out << '\n';
    }
}

bool ReinforcementGroup::MarkLastAsCarrier() {
    CListNode<UnitRecord>* last = units.Last();
    // A passenger never carries, and a carrier carries one unit.
    if (!last || !last->value.type || !last->value.type->IsCarrier() ||
        last->value.Has(kUnitCarried | kUnitCarrying))
        return false;
    last->value.flags |= kUnitCarrying;
    return true;
}

int ReinforcementGroup::GetSide() const { return units.First() ? GetRefSide(units.First()->value.type) : -1; }

int ReinforcementGroup::GetNation() const { return units.First() ? GetRefNation(units.First()->value.type) : -1; }

bool ReleaseRecord::Read(platform::TextReader& in, const COrgTree& tree) {
    int32_t number;
    in >> time >> probability >> number;
    if (in.fail()) return false;
    orgNode = tree.FindByNumber(number);
    return orgNode != nullptr;
}

void ReleaseRecord::Write(platform::TextWriter& out) const {
    out << time << ' ' << probability << ' ' << (orgNode ? orgNode->number : -1) << '\n';
}

void SpottingState::Set(int32_t newState, int32_t newTurn) {
    // From turn -1, state 1 at turn 4 sets 4; state 1 at turn 6 keeps 4, but at turn 3 moves it
    // back to 3. Other states always take the new turn.
    bool keepsFirstTurn = newState == 1 && turn != -1 && newTurn >= turn;
    state = newState;
    if (!keepsFirstTurn) turn = newTurn;
}

std::string PontoonBridge::GetText() const {
    // The upper bounds are inclusive: 3 is still light, 4 to 6 medium, and 7 the first heavy
    // strength.
    const char* kind = strength == 0 ? "Damaged" : strength <= 3 ? "Lt Pontoon" : strength <= 6 ? "Med Pontoon"
                                                                                               : "Hvy Pontoon";
    return std::string(kind) + " (" + std::to_string(strength) + ")";
}

void GroundWreck::Read(platform::TextReader& in) {
    // Read into locals first, so a failed read leaves the wreck as it was.
    int32_t k, f;
    in >> k >> f;
    if (in.fail()) return;
    kind = k;
    flag = f != 0;
}

void GroundWreck::Write(platform::TextWriter& out) const { out << kind << ' ' << (flag ? 1 : 0); }

void TargetingRecord::Read(platform::TextReader& in) {
    // Only the flag waits for success; the five numbers go straight into the fields. A non-zero
    // value counts as set, and Write stores it as 1.
    int32_t f;
    in >> unit >> sourceColumn >> sourceRow >> targetColumn >> targetRow >> f;
    if (!in.fail()) flag = f != 0;
}

void TargetingRecord::Write(platform::TextWriter& out) const {
    out << unit << ' ' << sourceColumn << ' ' << sourceRow << ' ' << targetColumn << ' ' << targetRow << ' '
        << (flag ? 1 : 0);
}
