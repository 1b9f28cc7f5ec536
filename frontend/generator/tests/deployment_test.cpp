/*
 * Checks where a deployment puts units and map features. Map sets the size and allocates the
 * global cells, Node and Battalion build unit trees, and InitDeployment takes side 0, side 1, the
 * mission type and the attacker. DeployForces then writes positions, facings, states and entry
 * times into the nodes, and positions into the features. Side 1 holds the bottom of the map and
 * faces 1, side 0 the top and faces 8. Placement is random, so checks are mainly about zones and
 * about how units lie to each other.
 */
#include "frontend/generator/deployment.h"

#include <gtest/gtest.h>

#include "frontend/common/generation_inputs.h"
#include "frontend/common/testing/test_folder.h"
#include "frontend/generator/force_selection.h"
#include "frontend/generator/generator_state.h"
#include "frontend/generator/random_map.h"

using namespace frontend;
using frontend::testing::TestFolder;

namespace {

// The state keeps its default, so the caller must mark a formation as selected to have it
// deployed.
UnitNode* Node(UnitNode* parent, const char* designation, uint32_t classFlags = 0x2, uint32_t capability = 0,
               uint32_t third = 0) {
    auto* n = new UnitNode;
    SetDesignation(*n, designation);
    n->strength = 4;
    n->classMask[0] = classFlags;
    n->classMask[1] = capability;
    n->classMask[2] = third;
    AttachChild(n, parent);
    return n;
}

// A battalion: leader (selected headquarters), attached staff, and
// `companies` selected companies of three foot platoons.
UnitNode* Battalion(const char* nation, int companies) {
    // The nation is the two-digit part of a designation: "01" gives "B0112001".
    std::string n(nation);
    UnitNode* b = Node(nullptr, ("B" + n + "12001").c_str());
    // The order of children matters: tests take the first as the headquarters, the second as the
    // attached staff and the rest as companies.
    Node(b, ("P" + n + "402").c_str())->state = UNIT_STATE_SELECTED;
    Node(b, ("P" + n + "301").c_str())->state = UNIT_STATE_SELECTED;
    for (int c = 0; c < companies; ++c) {
        UnitNode* company = Node(b, ("C" + n + "02001").c_str());
        company->state = UNIT_STATE_SELECTED;
        // Platoons are not selected themselves; they are deployed through their selected company.
        for (int p = 0; p < 3; ++p) Node(company, ("P" + n + "001").c_str());
    }
    return b;
}

void Map(int width, int height) {
    // The size must be set before the cells are allocated. Clearing the map settings keeps those
    // of an earlier test out.
    g_mapDimensions = {static_cast<int16_t>(width), static_cast<int16_t>(height), width * height};
    g_randomMapSettings = {};
    AllocateMapCells();
}

}  // namespace

TEST(Deployment, ZonesTablesAndHelpers) {
    Map(20, 14);
    DeploymentState s;
    s.missionType = 3;
    SetDeploymentZones(s);
    // On 14 rows zone A takes 8 to 13 and zone B 0 to 5, which leaves rows 6 and 7 between the
    // sides.
    EXPECT_EQ(s.zoneA.y0, 8);
    EXPECT_EQ(s.zoneA.y1, 13);
    EXPECT_EQ(s.zoneA.x1, 19);
    EXPECT_EQ(s.zoneA.facing, 1);
    EXPECT_EQ(s.zoneB.y0, 0);
    EXPECT_EQ(s.zoneB.y1, 5);
    EXPECT_EQ(s.zoneB.facing, 8);
    s.missionType = 6;  // river crossing, side 1 attacks
    s.attacker = 1;
    SetDeploymentZones(s);
    // In a river crossing both zones include the dividing row, here 10, so the attacker below has
    // four rows. With side 0 attacking the row is mirrored: 13 - 10 = 3.
    EXPECT_EQ(s.zoneA.y0, 10);
    EXPECT_EQ(s.zoneB.y1, 10);
    s.attacker = 0;
    SetDeploymentZones(s);
    EXPECT_EQ(s.zoneA.y0, 3);
    EXPECT_EQ(s.zoneB.y1, 3);

    // The second argument is a mask of facings that are ruled out. With 1 and 2 excluded, a zone
    // facing 1 moves on to 32; when all six are excluded (63), the answer falls back to 1.
    EXPECT_EQ(ZoneFacingChoice(1, 0), 1);
    EXPECT_EQ(ZoneFacingChoice(1, 1 | 2), 32);
    EXPECT_EQ(ZoneFacingChoice(8, 8 | 16 | 4), 32);
    EXPECT_EQ(ZoneFacingChoice(7, 0), 1);  // another facing: the first row
    EXPECT_EQ(ZoneFacingChoice(4, 63), 1);
    const struct { int mission, attacker, defender; } odds[] = {
        {1, 100, 100}, {3, 30, 10}, {4, 0, 20}, {9, 30, 70}, {11, 40, 25}, {12, 0, 0}};
    // 12 is no mission type and gives odds of 0 for both sides.
    for (const auto& o : odds) {
        EXPECT_EQ(ReinforcementOdds(o.mission, true), o.attacker);
        EXPECT_EQ(ReinforcementOdds(o.mission, false), o.defender);
    }

    // NarrowZone changes the zone in place, so it is set afresh before each call.
    DeploymentZone zone{0, 8, 19, 13, 1};
    NarrowZone(4, 10, 'B', zone, 1, 0);  // a battalion: 12 hexes around the point
    // 4 - 12 lies left of the map and is cut to 0, while the right side is 4 + 12 = 16.
    EXPECT_EQ(zone.x0, 0);
    EXPECT_EQ(zone.x1, 16);
    zone = {0, 8, 19, 13, 1};
    NarrowZone(4, 10, 'C', zone, 1, 0);
    // A company gets 6 hexes to the side: 4 + 6 = 10.
    EXPECT_EQ(zone.x1, 10);
    EXPECT_EQ(zone.y0, 8);
    zone = {0, 8, 19, 13, 1};
    NarrowZone(4, 10, 'R', zone, 1, 0);  // depth 0, facing 1: the left front quarter
    EXPECT_EQ(zone.x1, 9);
    EXPECT_EQ(zone.y1, 10);
    zone = {0, 0, 19, 5, 8};
    NarrowZone(4, 2, 'D', zone, 8, 1);  // depth 1, facing 8: left, rear half
    EXPECT_EQ(zone.x1, 9);
    EXPECT_EQ(zone.y0, 2);
    zone = {0, 0, 19, 5, 8};
    NarrowZone(4, 2, 'K', zone, 8, 2);
    EXPECT_EQ(zone.y1, 2);
    // The width stays whole for this size letter; just the rows are cut.
    EXPECT_EQ(zone.x1, 19);

    for (int x = 0; x < 3; ++x) g_mapCells[x + 20 * 13].terrain = 'w';
    int x = 1, y = 13;
    // Columns 0 to 2 are water, so both neighbours of column 1 fail and column 3 is the first dry
    // hex.
    MoveOffWater(x, y, 1);  // the bottom row: then left, then right
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 13);
    FreeMapCells();
}

TEST(Deployment, AMeetingEngagementSendsEveryUnitInLater) {
    TestFolder folder;
    Map(20, 14);
    // Six companies with the headquarters and the staff make eight groups, enough for two waves of
    // four.
    UnitNode* german = Battalion("01", 6);
    UnitNode* russian = Battalion("00", 1);
    SeedRandomWith(2);
    DeploymentState s;
    InitDeployment(s, russian, german, 1, 1);
    // A null feature list is allowed: units are placed without objectives.
    DeployForces(s, nullptr);
    std::vector<int> times;
    for (UnitNode* c = german->firstChild; c; c = c->nextSibling) {
        EXPECT_EQ(c->state, UNIT_STATE_RESERVE) << c->designation;
        EXPECT_EQ(c->reinforcementOdds, 100);
        EXPECT_EQ(c->y, 13);  // side 1 enters at the bottom row
        EXPECT_EQ(c->facing, 1);
        // Gathered in child order: headquarters 0, staff 0 + 30, two companies 0 and the other
        // four 6.
        times.push_back(c->entryTime);
    }
    // Groups 0-3 at once, 4-7 after 6 minutes; the attached staff 30 later.
    EXPECT_EQ(times, (std::vector<int>{0, 30, 0, 0, 6, 6, 6, 6}));
    for (UnitNode* c = russian->firstChild; c; c = c->nextSibling) EXPECT_EQ(c->y, 0);
    FreeUnitTree(german);
    FreeUnitTree(russian);
    FreeMapCells();
}

TEST(Deployment, PlacedUnitsStayInTheirZoneAndTheHeadquartersFollows) {
    TestFolder folder;
    Map(20, 14);
    UnitNode* german = Battalion("01", 2);
    UnitNode* russian = Battalion("00", 3);
    auto* objective = new MapFeature{0, 0, FEATURE_OBJECTIVE, 100, 0, nullptr};
    // The mines link to the objective and so head the list; freeing from here releases both. Owner
    // 0 is the defending side.
    auto* mines = new MapFeature{0, 0, 4, 0, 0, objective};
    SeedRandomWith(3);
    DeploymentState s;
    InitDeployment(s, russian, german, 8, 1);  // Mopping Up: the defenders never wait
    DeployForces(s, mines);
    UnitNode* hq = russian->firstChild;
    UnitNode* lastPlatoon = nullptr;
    std::map<int, int> placesInHex;
    // Starts at the third child, past the headquarters and the staff.
    for (UnitNode* c = hq->nextSibling->nextSibling; c; c = c->nextSibling) {
        EXPECT_EQ(c->state, UNIT_STATE_SELECTED);
        for (UnitNode* p = c->firstChild; p; p = p->nextSibling) {
            EXPECT_GE(p->y, 0);
            EXPECT_LE(p->y, 4);  // zone B: rows 0 to 0.4 x 14, points below its last row
            EXPECT_GE(p->x, 0);
            EXPECT_LE(p->x, 18);
            EXPECT_EQ(p->facing, 8);
            int key = p->x + 20 * p->y;
            // A place is a bit in a mask, so units may share a hex as long as their bits differ.
            EXPECT_EQ(placesInHex[key] & p->place, 0) << "two units share a place";
            placesInHex[key] |= p->place;
            lastPlatoon = p;
        }
    }
    // The headquarters check below reads this pointer, so the test must stop here if no platoon
    // was found.
    ASSERT_NE(lastPlatoon, nullptr);
    EXPECT_EQ(hq->x, lastPlatoon->x);
    EXPECT_EQ(hq->y, lastPlatoon->y);
    // The mines of the defenders lie under no unit; the objective is kept 5 from the edges.
    EXPECT_EQ(placesInHex.count(mines->x + 20 * mines->y), 0u);
    EXPECT_GE(objective->x, 5);
    // 5 hexes from the right edge of a map 20 wide is column 15.
    EXPECT_LE(objective->x, 15);
    EXPECT_EQ(objective->y, 5);  // the shrunk zone lies above row 5
    FreeMapFeatures(mines);
    FreeUnitTree(german);
    FreeUnitTree(russian);
    FreeMapCells();
}

TEST(Deployment, LongRangeGunsStandOffTheMapAndTheirTransportStaysHome) {
    TestFolder folder;
    // A gun has a named line and a second line without a name, and its range is a count of number
    // fields, not one of the values: thirty ones mean range 30.
    std::string ranges = "P01010";
    for (int i = 0; i < 30; ++i) ranges += " 1";
    folder.WriteScrambled("weapon.pdx", {ranges, "1 1", "P00010 5 5", "1 1 1"});
    // The first pass tests a long range for side 1, the second a short range for side 0.
    for (int facing : {1, 8}) {
        Map(20, 20);
        UnitNode* battery = Node(nullptr, facing == 1 ? "C0101001" : "C0001001");
        battery->state = UNIT_STATE_SELECTED;
        const char* gun = facing == 1 ? "P01010" : "P00010";
        Node(battery, gun, 0, 0x1000, 0x8);
        Node(battery, facing == 1 ? "P01007" : "P00007", 0x4, 0x40);
        UnitNode* side1 = facing == 1 ? battery : nullptr;
        UnitNode* side0 = facing == 1 ? nullptr : battery;
        DeploymentState s;
        InitDeployment(s, side0, side1, 8, facing == 1 ? 0 : 1);  // the battery's side defends
        EXPECT_EQ(FindWeaponRange("P01010"), 30);
        // "5 5" has two fields and "1 1 1" has three, so the range is 3 whatever the values are.
        EXPECT_EQ(FindWeaponRange("P00010"), 3);  // the larger count of fields of its two lines
        EXPECT_EQ(FindWeaponRange("P01001"), 0);
        SeedRandomWith(8);
        DeployForces(s, nullptr);
        UnitNode* placedGun = battery->firstChild;
        UnitNode* truck = placedGun->nextSibling;
        // Row 30 lies below the last row, 19, so the gun stands off the map and its truck is taken
        // out of play.
        if (facing == 1) {
            EXPECT_EQ(placedGun->y, 30);  // range 30 on a map 20 high
            EXPECT_EQ(truck->state, UNIT_STATE_REMOVED);
            EXPECT_EQ(truck->x, -1);
        } else {
            EXPECT_GE(placedGun->y, 0);  // range 3 fits the map: placed on it
            EXPECT_LE(placedGun->y, 8);
            EXPECT_EQ(truck->state, UNIT_STATE_NONE);
            EXPECT_EQ(truck->x, placedGun->x);  // the truck joins the waiting gun
            EXPECT_EQ(truck->y, placedGun->y);
        }
        FreeUnitTree(battery);
        FreeMapCells();
    }
    // Ten more fields make the range 40. The new DeploymentState is set up after the file is
    // rewritten, so it works with the new range.
    folder.WriteScrambled("weapon.pdx", {ranges + " 1 1 1 1 1 1 1 1 1 1", "1"});
    Map(20, 20);
    UnitNode* battery = Node(nullptr, "C0001001");
    battery->state = UNIT_STATE_SELECTED;
    Node(battery, "P01010", 0, 0x1000, 0x8);
    DeploymentState s;
    InitDeployment(s, battery, nullptr, 8, 1);
    DeployForces(s, nullptr);
    EXPECT_EQ(battery->firstChild->y, -10);  // range 40, facing 8: at most 10 behind the top edge
    FreeUnitTree(battery);
    FreeMapCells();
}

TEST(Deployment, ObjectivesBehindWaterTakeTheFallBackHex) {
    TestFolder folder;
    Map(20, 14);
    g_mapCells[0 + 20 * 13].terrain = 'w';  // the bottom-left hex: every hex stays blocked
    MapFeature* features = nullptr;
    // Each new feature is put in front of the list, so the last one made leads it.
    for (int i = 0; i < 3; ++i) features = new MapFeature{0, 0, FEATURE_OBJECTIVE, 50, 1, features};
    UnitNode* german = Battalion("01", 1);
    SeedRandomWith(12);
    DeploymentState s;
    // Side 0 may be null. With side 0 as attacker, side 1 defends zone A, and the objectives
    // belong to it.
    InitDeployment(s, nullptr, german, 3, 0);
    DeployForces(s, features);
    for (MapFeature* f = features; f; f = f->next) {
        EXPECT_GE(f->x, 5);
        EXPECT_LE(f->x, 15);  // the shrunk zone A: columns 4 to 15, clamped to 5
        EXPECT_EQ(f->y, 9);   // rows 9 to 12, clamped to 14 - 5
    }
    FreeMapFeatures(features);
    FreeUnitTree(german);
    FreeMapCells();
}
