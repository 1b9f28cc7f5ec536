#pragma once
// Scenarios for the rule tests: the demo game data, a few platoon types of
// our own that the demo catalogue lacks (rider carriers, a tractor, a quick
// loader, a ferry), and a scenario on a flat map of a chosen size whose
// stacks are written as short tokens.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/scenario.h"
#include "gamedata/testing/test_support.h"

namespace gamedata_testing {

// Platoon types of nation 2 written beside the demo catalogue.
constexpr uint32_t kHorses = 2001;
constexpr uint32_t kBicycles = 2002;
constexpr uint32_t kMotorcycles = 2003;
constexpr uint32_t kBoats = 2004;
constexpr uint32_t kTractor = 2005;      // tows
constexpr uint32_t kHalftrack = 2006;    // carries passengers, loads for 25 action points
constexpr uint32_t kFerry = 2007;        // carries anything
constexpr uint32_t kLightGun = 2008;     // carried only by towing
constexpr uint32_t kHeavyLoad = 2009;    // loading costs 120 action points
constexpr uint32_t kCaveInfantry = 21001;  // nation 21, hides in caves
constexpr uint32_t kCaveTank = 21008;      // nation 21, a vehicle
// Demo types.
constexpr uint32_t kGermanRifle = 1001, kGermanMG = 1002, kGermanMortar = 1004, kGermanPaK = 1006,
                   kGermanTruck = 1007, kPanther = 1009, kGermanHQ = 1301, kGermanLeader = 1402;
constexpr uint32_t kSovietRifle = 1, kT34 = 9;
constexpr uint32_t kUsRifle = 10001, kUsMG = 10002, kUsTruck = 10007;

struct HexStack {
    int column;
    int row;
    // Units top first, each "<reference>" followed by any of: '*' carried by
    // the unit before it, "!<flags>", "@<action points>", "#<strength>",
    // "=<organization number>".
    std::string units;
};

struct ScenarioSettings {
    int columns = 6;
    int rows = 6;
    int phase = 0;
    uint32_t option2 = 0;
    std::string records;  // further body lines
};

class RuleScenarioTest : public DemoFolderTest {
protected:
    void SetUp() override;

public:

    // Writes and reads the scenario; the object is built afresh.
    void ReadScenario(const std::vector<HexStack>& stacks, const ScenarioSettings& settings = {});
    CScenario& S() { return *scenario_; }
    // "<reference>[+][*]" per unit, top first.
    std::string StackText(int c, int r) const;
    // Every non-empty stack: "c,r: units; ...".
    std::string AllStacks() const;
    const CPlatoonType* Type(uint32_t reference) const;
    // A unit of the type at full strength, without a node.
    UnitRecord Unit(uint32_t reference, uint32_t flags = 0, int32_t actionPoints = 100) const;

    std::unique_ptr<CScenario> scenario_;
    // Makes the object that ReadScenario reads into.
    std::function<std::unique_ptr<CScenario>()> make_ = [] { return std::make_unique<CScenario>(); };
};

}  // namespace gamedata_testing
