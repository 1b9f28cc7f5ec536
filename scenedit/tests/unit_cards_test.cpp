/*
 * Checks what a unit card shows and where, without opening a window. The plain tests cover
 * geometry, bar lengths, names, art cells and marks with bare numbers and hand-made units. The
 * fixture's tests use a demo scenario built and read anew for each of them, so a test may edit
 * units and header in place. In the last test the order counts, since each edit to flags, options
 * or night stays in force for the checks after it.
 */
#include "scenedit/unit_cards.h"

#include <gtest/gtest.h>

#include <climits>

#include "gamedata/build_key.h"
#include "gamedata/org_tree.h"
#include "gamedata/platoon_types.h"
#include "gamedata/scenario.h"
#include "gamedata/scrambler.h"
#include "platform/testing/scoped_temp_dir.h"
#include "scenedit/tests/demo_folder.h"

namespace {

// The demo's St. Denis: (0, 5) a truck carrying a platoon, (9, 4) a German
// leader and a digging-in gun spotted by the Allies, (4, 4) empty.
class UnitCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenedit_testing::BuildDemo(game_);
        ScenarioTrailer trailer;
        scenario_ = scenedit_testing::ReadDemoScenario("StDenis.scn", trailer);
    }
    // Goes through at(), so a row the demo lacks throws instead of reading past the end.
    const UnitRecord& Unit(int c, int r, int row) { return *cards::StackUnits(*scenario_, c, r).at(row); }

    platform::testing::ScopedTempDir game_{true};
    std::unique_ptr<CScenario> scenario_;
};

TEST(UnitCardGeometry, SizeHotSpotsAndNameBand) {
    // The art holds 4 columns by 2 rows of cards: 744 / 4 = 186 and 364 / 2 = 182. Art 3 pixels
    // wide leaves 0 per column, which counts as empty.
    EXPECT_EQ(cards::CardSizeOfArt(744, 364).width, 186);
    EXPECT_EQ(cards::CardSizeOfArt(744, 364).height, 182);
    EXPECT_TRUE(cards::CardSizeOfArt(3, 364).IsEmpty());
    EXPECT_TRUE(cards::CardSizeOfArt(0, 0).IsEmpty());
    // The points sit on both sides of the spots' edges, with -1 for no spot. On the line y = 55
    // spot 0 runs from x = 125 to 143, so 124 and 144 miss; at x = 93 spot 1 still holds at y = 44
    // but not at 45.
    const struct {
        int x, y, spot;
    } hits[] = {{134, 55, 0}, {143, 55, 0}, {144, 55, -1}, {125, 55, 0}, {124, 55, -1}, {93, 31, 1},
                {93, 44, 1},  {93, 45, -1}, {52, 42, 2},   {52, 41, -1}, {52, 68, 2},   {10, 10, -1}};
    for (const auto& h : hits) EXPECT_EQ(cards::HitHotSpot(h.x, h.y), h.spot) << h.x << "," << h.y;
    // On a card 186 wide the band reaches 64 pixels to either side of the centre: 93 - 64 = 29 and
    // 93 + 64 = 157 are on it, 28 and 158 are not.
    const struct {
        int x, y;
        bool on;
    } band[] = {{93, 8, true}, {29, 8, true}, {28, 8, false}, {157, 8, true}, {158, 8, false},
                {93, 14, true}, {93, 15, false}, {93, 1, false}};
    for (const auto& b : band) EXPECT_EQ(cards::IsOnNameBand(b.x, b.y, 186), b.on) << b.x << "," << b.y;
}

TEST(UnitCardValues, BarsNeverDivideByZeroAndStayWithinTheBitmap) {
    // The bar is value * width / full, held between 0 and width: 50 * 130 / 100 = 65, while 150 of
    // 100 stops at 130. A full value of zero or less gives no bar. INT_MAX * 130 does not fit in
    // an int, so that row guards against a product that wraps.
    const struct {
        int value, full, width, expected;
    } bars[] = {{50, 100, 130, 65}, {150, 100, 130, 130}, {-5, 100, 130, 0},
                {3, 0, 130, 0},     {INT_MAX, 1, 130, 130}, {7, -2, 130, 0}, {5, 10, 0, 0}};
    for (const auto& b : bars) EXPECT_EQ(cards::BarWidth(b.value, b.full, b.width), b.expected) << b.value << "/" << b.full;
    EXPECT_STREQ(cards::BarLabel(0, false), "Action");
    EXPECT_STREQ(cards::BarLabel(0, true), "Move");
    EXPECT_STREQ(cards::BarLabel(1, true), "Strength");
    EXPECT_STREQ(cards::BarLabel(2, false), "Morale");
    // The new offset is the old one plus the start y minus the current y, never below 0: 0 + 100 -
    // 150 is cut to 0, and 10 + 150 - 100 = 60.
    EXPECT_EQ(cards::ScrollAfterDrag(0, 100, 150), 0);  // dragging down past the top
    EXPECT_EQ(cards::ScrollAfterDrag(10, 150, 100), 60);
}

TEST(UnitCardValues, PortraitsNamesAndMarksOfAHandMadeUnit) {
    CPlatoonType leader;
    leader.reference = 1404;
    leader.name = "Leader";
    COrgNode node;
    node.name = "Major Keller";
    // Portraits are 52 pixels square, 12 to a row, and numbers start over after 84. So 83 is
    // column 11 of row 6, and 97 becomes 13, column 1 of row 1. A negative number or a reference
    // that has no portrait yields false.
    const struct {
        int number;
        uint32_t reference;
        bool shown;
        int x, y;
    } portraits[] = {
        {5, 1404, true, 260, 0}, {97, 1404, true, 52, 52}, {83, 1404, true, 11 * 52, 6 * 52},
        {-1, 1404, false, 0, 0}, {5, 23404, false, 0, 0},  {5, 1001, false, 0, 0},
    };
    for (const auto& p : portraits) {
        leader.reference = p.reference;
        node.number = p.number;
        UnitRecord unit(&leader, &node);
        int nation = -1, x = -1, y = -1;
        EXPECT_EQ(cards::PortraitCell(unit, nation, x, y), p.shown) << p.number << " " << p.reference;
        if (p.shown) {
            EXPECT_EQ(nation, 1);
            EXPECT_EQ(x, p.x);
            EXPECT_EQ(y, p.y);
        }
    }
    CPlatoonType rifle;
    // This name is exactly 20 characters long, the longest that is still shown in full; at 21 the
    // short name takes its place. The unit only points to its type, so the later change of name
    // reaches it.
    rifle.reference = 10001;
    rifle.name = "Twenty characters ok";
    rifle.shortName = "Rifle Plt";
    UnitRecord unit(&rifle, nullptr);
    EXPECT_EQ(cards::CardName(unit), "Twenty characters ok");
    rifle.name = "Twenty-one characters";
    EXPECT_EQ(cards::CardName(unit), "Rifle Plt");

    // Art cells, transport and side marks by side and nation.
    EXPECT_EQ(cards::CardArtCell(unit, true).column, 1);
    EXPECT_EQ(cards::CardArtCell(unit, true).row, 0);
    // The portrait loop left 1001 here, so the leader's reference has to be restored before the
    // German unit is checked.
    leader.reference = 1404;
    UnitRecord german(&leader, &node);
    // A leader uses columns 2 and 3, and being selected adds one, as it does for the rifle platoon
    // above. The row follows the side.
    EXPECT_EQ(cards::CardArtCell(german, false).column, 2);
    EXPECT_EQ(cards::CardArtCell(german, true).column, 3);
    EXPECT_EQ(cards::CardArtCell(german, true).row, 1);
    EXPECT_EQ(cards::SideMark(german).cell, 209 - 1);
    EXPECT_EQ(cards::SideMark(unit).nation, 10);
    EXPECT_EQ(cards::SideMark(unit).cell, 35);
    EXPECT_EQ(cards::TransportMark(unit).cell, -1);
    unit.flags = kUnitCarried;
    EXPECT_EQ(cards::TransportMark(unit).cell, 32);
    german.flags = kUnitCarrying;
    EXPECT_EQ(cards::TransportMark(german).cell, 175);
    // With neither flag set, the type's ability to carry is enough for a mark, but a different one
    // from that of a unit carrying now.
    german.flags = 0;
    leader.capabilityFlags = kCapCarriesPassengers;
    EXPECT_EQ(cards::TransportMark(german).cell, 177);
}

TEST_F(UnitCardsTest, CarrierAndPassengerShareOneCardAndOneSelection) {
    // (0, 5): row 0 carries row 1.
    EXPECT_TRUE(cards::IsCardShown(*scenario_, 0, 5, 0, false));
    EXPECT_FALSE(cards::IsCardShown(*scenario_, 0, 5, 1, false));
    EXPECT_FALSE(cards::IsCardShown(*scenario_, 0, 5, 0, true));  // the right button shows the passenger
    EXPECT_TRUE(cards::IsCardShown(*scenario_, 0, 5, 1, true));
    EXPECT_FALSE(cards::IsCardShown(*scenario_, 0, 5, 2, false));
    // The row comes from (y + scroll) / 182 counted over shown cards only. 81 + 100 = 181 is still
    // on the first card, 82 + 100 = 182 is past it, and there is no second card because the two
    // units share one.
    const struct {
        int y, scroll;
        bool right;
        int row;
    } hits[] = {{10, 0, false, 0}, {181, 0, false, 0}, {182, 0, false, -1}, {10, 0, true, 1},
                {81, 100, false, 0}, {82, 100, false, -1}};
    for (const auto& h : hits)
        EXPECT_EQ(cards::FindCardAt(*scenario_, 0, 5, h.y, h.scroll, 182, h.right), h.row) << h.y << " " << h.scroll;
    EXPECT_EQ(cards::FindCardAt(*scenario_, 9, 4, 200, 0, 182, false), 1);
    EXPECT_EQ(cards::FindCardAt(*scenario_, 4, 4, 10, 0, 182, false), -1);

    std::vector<bool> selection(2, false);
    // Either row of the pair moves both: selecting the carrier takes the passenger along, and
    // clearing the passenger clears the carrier.
    cards::SetRowSelected(*scenario_, 0, 5, selection, 0, true);
    EXPECT_EQ(selection, (std::vector<bool>{true, true}));
    cards::SetRowSelected(*scenario_, 0, 5, selection, 1, false);
    EXPECT_EQ(selection, (std::vector<bool>{false, false}));
    cards::SetRowSelected(*scenario_, 0, 5, selection, 2, true);  // past the end: nothing
    cards::SetRowSelected(*scenario_, 0, 5, selection, -1, true);
    EXPECT_EQ(selection, (std::vector<bool>{false, false}));
    std::vector<bool> shorter(1, false);  // a list box behind the stack never grows
    cards::SetRowSelected(*scenario_, 0, 5, shorter, 0, true);
    EXPECT_EQ(shorter, std::vector<bool>{true});

    // The info box's search ends after one round.
    EXPECT_EQ(cards::NextEligibleUnit(*scenario_, 9, 4, 1), 1);
    EXPECT_EQ(cards::NextEligibleUnit(*scenario_, 9, 4, 2), 0);
    EXPECT_EQ(cards::NextEligibleUnit(*scenario_, 4, 4, 0), -1);
}

TEST_F(UnitCardsTest, ValuesMarksAndHexPanelDayAndNight) {
    const UnitRecord& gun = Unit(9, 4, 1);
    const std::vector<cards::CardText> values = cards::CardValues(*scenario_, 9, 4, gun);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0].text, "100");
    EXPECT_EQ(values[1].text, "3");
    EXPECT_EQ(values[1].colour, cards::kWhite);  // full strength
    EXPECT_EQ(cards::UnitMarks(*scenario_, 9, 4, gun), (std::vector<int>{185, 197}));  // spotted, digging in

    // The flags 0x1000 and 0x2000 give the marks 180 and 181 without phased
    // turns; with them the rules decide, for the side to move only.
    UnitRecord& editable = scenario_->GetStack(9, 4)->At(1)->value;
    editable.flags |= 0x1000 | 0x2000;
    EXPECT_EQ(cards::UnitMarks(*scenario_, 9, 4, editable), (std::vector<int>{185, 197, 180, 181}));
    scenario_->Header().optionWord2 |= kOptionPhasedTurns;
    EXPECT_EQ(cards::UnitMarks(*scenario_, 9, 4, editable), (std::vector<int>{185, 197}));  // the Allies move
    const std::vector<cards::CardText> phased = cards::CardValues(*scenario_, 9, 4, gun);
    // The allowance is counted in tenths and the decimal is dropped when it is zero: 45 reads
    // "4.5", 40 reads "4".
    const int32_t tenths = scenario_->GetMoveAllowance(gun);
    EXPECT_EQ(phased[0].text, tenths % 10 ? std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)
                                          : std::to_string(tenths / 10));
    EXPECT_EQ(phased[3].text, std::to_string(scenario_->GetWeaponRange(*gun.type)));  // range for fire cost
    // values was filled before phased turns were switched on, so it still has the fire cost in
    // this place.
    EXPECT_EQ(values[3].text, std::to_string(gun.type->fireCost));

    std::vector<std::string> labels;
    for (const cards::PanelRow& row : cards::HexPanelRows(*scenario_, 9, 4)) labels.push_back(row.label);
    ASSERT_EQ(labels.size(), 8u);
    // The first row's label is left out of the comparison; the remaining seven must come in this
    // order.
    EXPECT_EQ(std::vector<std::string>(labels.begin() + 1, labels.end()),
              (std::vector<std::string>{"Objective", "Wrecks", "Concealment", "Visibility", "Air Power", "Smoke",
                                        "Ammo"}));
    const auto day = cards::HexPanelRows(*scenario_, 9, 4);
    EXPECT_EQ(day[1].value, "10");
    EXPECT_EQ(day[4].value, "12");
    EXPECT_EQ(day[5].value, "3/0");
    EXPECT_EQ(day[6].value, "3/2");
    EXPECT_EQ(day[7].value, "80/80");
    scenario_->Header().night = true;
    scenario_->Header().starshells[0] = 4;
    const auto night = cards::HexPanelRows(*scenario_, 9, 4);
    // Night adds the Starshells row before Ammo, which moves from index 7 to 8.
    ASSERT_EQ(night.size(), 9u);
    EXPECT_EQ(night[7].label, "Starshells");
    EXPECT_EQ(night[7].value, "4/3");
    EXPECT_EQ(night[8].label, "Ammo");
    // A negative objective value is shown without its sign and one lower: -11 reads "10".
    scenario_->GetHexMarks(9, 4)->objectiveValue = -11;
    EXPECT_EQ(cards::HexPanelRows(*scenario_, 9, 4)[1].value, "10");
}

}  // namespace
