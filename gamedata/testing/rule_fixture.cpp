/*
 * Writes scenarios as text and reads them through CScenario's own reader, so that rule tests start
 * from state that was really loaded. SetUp puts extra platoon types beside the demo files;
 * ReadScenario then expands the short stack tokens into unit lines and parses the result.
 * StackText and AllStacks go the other way and turn the stacks into short strings that a test can
 * compare.
 */
#include "gamedata/testing/rule_fixture.h"

#include <sstream>

namespace gamedata_testing {

namespace {

struct ExtraType {
    uint32_t reference;
    int strength;
    int loadCost;
    int speed;
    uint32_t classFlags;
    uint32_t capabilities;
    uint32_t fourth;
    const char* name;
};

constexpr ExtraType kExtraTypes[] = {
    {kHorses, 8, 30, 15, 0x2, 0x2000, 0, "Cavalry Squadron, Cavalry, Horses"},
    {kBicycles, 8, 30, 12, 0x2, 0x4000, 0, "Bicycle Company, Bicycles, Bicycles"},
    {kMotorcycles, 6, 30, 40, 0x4, 0x8000, 0, "Motorcycle Platoon, Kradschuetzen, Motorcycles"},
    {kBoats, 8, 30, 6, 0x2, 0x10000, 0, "Assault Boat Section, Sturmboote, Boats"},
    {kTractor, 10, 100, 20, 0x4, 0x20, 0, "Tractor Section, Tractor, Tractor"},
    {kHalftrack, 10, 100, 35, 0x1004, 0x40, 0, "Halftrack Section, SdKfz 251, Halftrack"},
    {kFerry, 10, 100, 8, 0x4, 0, 0x100, "Ferry, Ferry, Ferry"},
    {kLightGun, 3, 30, 0, 0x2, 0x1, 0, "Light Gun Section, le IG, Gun"},
    {kHeavyLoad, 6, 120, 4, 0x3, 0x4, 0, "Heavy Weapons Platoon, Hv Wpns, Heavy"},
    {kCaveInfantry, 8, 30, 4, 0x3, 0x4, 0, "Cave Infantry, Cave Inf, Rifle"},
    {kCaveTank, 6, 100, 30, 0x8, 0, 0, "Cave Tank, Cave Tk, Tank"},
};

// Pads the reference to five digits, 2001 to P02001 and 21001 to P21001, which works for
// references from 1000 up. The newline is added after scrambling, because the key depends on the
// length of the line.
std::string CatalogueLine(const ExtraType& t) {
    std::ostringstream line;
    line << "P" << (t.reference < 10000 ? "0" : "") << t.reference << ' ' << t.strength << " 4 4 40 " << t.loadCost << " 100 " << t.speed
         << " 0 0 1 0 0 0 0 0 1 1 Extra" << t.reference << " 6 " << t.classFlags << ' ' << t.capabilities << " 0 "
         << t.fourth << " 0 39 1 45 12 0 0 0 " << t.name;
    return Scrambled(line.str()) + "\n";
}

}  // namespace

// The catalogue files have to be in the folder before the first CScenario is made, and the base
// class builds the demo files that the extra types join.
void RuleScenarioTest::SetUp() {
    DemoFolderTest::SetUp();
    std::string extra;
    for (const ExtraType& t : kExtraTypes) extra += CatalogueLine(t);
    dir_.Write("platoon02.obx", extra);
    scenario_ = std::make_unique<CScenario>();
}

// The ASSERT and FAIL macros return from this method only, so after a bad token the calling test
// goes on with a scenario that was not read.
void RuleScenarioTest::ReadScenario(const std::vector<HexStack>& stacks, const ScenarioSettings& settings) {
    dir_.Write("rules.map", FlatMapText(settings.columns, settings.rows));
    // Made before the tokens are expanded, since Type looks in this object's catalogue. The old
    // object is destroyed here, so references taken from S() earlier dangle.
    scenario_ = make_();
    std::ostringstream t;
    t << "7\nRules\n1 0 " << settings.phase << " 60\n0 0 0 0 20\n0 0 0 0 80 80\n0\n0 0 0 0 1\n50 50 0 "
      << settings.option2 << "\nrules.map\ndemo.org\n 3 3 3 3 3 3 3 3 3\n 3 3 3 3 3 3 3 3 3\n";
    for (const HexStack& hex : stacks) {
        std::istringstream units(hex.units);
        std::string token;
        while (units >> token) {
            std::istringstream in(token);
            uint32_t reference = 0;
            in >> reference;
            const CPlatoonType* type = Type(reference);
            ASSERT_NE(type, nullptr) << token;
            uint32_t flags = 0;
            // Values for whatever the token leaves out: 100 action points, the type's full
            // strength and organization -1.
            int32_t ap = 100, strength = type->strength, org = -1;
            // For "1001*@50#4" this gives reference 1001, the carried flag, 50 action points and
            // strength 4. Numbers are decimal, and '!' replaces the flags collected so far, so a
            // '*' has to come after it.
            for (char mark; in >> mark;) {
                if (mark == '*') flags |= kUnitCarried;
                else if (mark == '!') in >> flags;
                else if (mark == '@') in >> ap;
                else if (mark == '#') in >> strength;
                else if (mark == '=') in >> org;
                else FAIL() << "bad token " << token;
            }
            t << "0 " << hex.column << ' ' << hex.row << ' ' << reference << ' ' << org << " 1 1 " << strength << ' '
              << ap << " 6 0 " << flags << " 3 3 3\n";
        }
    }
    // The records are followed directly by the closing lines, so settings.records must end with
    // its own newline.
    t << settings.records << "-1\n0 -1\n1\n";
    platform::TextReader in(t.str());
    ASSERT_TRUE(scenario_->ReadScenario(in, true)) << t.str();
}

// A loaded carrier and its passenger read as "2001+ 1001*". A hex off the map and an empty stack
// both give an empty string.
std::string RuleScenarioTest::StackText(int c, int r) const {
    std::string out;
    if (const CUnitList* stack = scenario_->GetStack(c, r))
        for (const UnitRecord& u : *stack) {
            if (!out.empty()) out += ' ';
            out += std::to_string(u.type->reference);
            if (u.Has(kUnitCarrying)) out += '+';
            if (u.Has(kUnitCarried)) out += '*';
        }
    return out;
}

// Goes down each column before the next one and ends each entry with "; ", as in "0,1: 1001 1002;
// ".
std::string RuleScenarioTest::AllStacks() const {
    std::string out;
    for (int c = 0; c < scenario_->GetMap().GetColumns(); ++c)
        for (int r = 0; r < scenario_->GetMap().GetRows(); ++r) {
            std::string units = StackText(c, r);
            if (!units.empty()) out += std::to_string(c) + "," + std::to_string(r) + ": " + units + "; ";
        }
    return out;
}

const CPlatoonType* RuleScenarioTest::Type(uint32_t reference) const {
    return scenario_->GetCatalogue().FindTypeById(reference);
}

UnitRecord RuleScenarioTest::Unit(uint32_t reference, uint32_t flags, int32_t actionPoints) const {
    UnitRecord u(Type(reference), nullptr);
    u.flags = flags;
    u.actionPoints = actionPoints;
    return u;
}

}  // namespace gamedata_testing
