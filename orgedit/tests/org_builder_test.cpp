/*
 * Tests how a template from the available units becomes a tree of created nodes. A name template
 * is expanded at its first marker, and the text put in for the marker is handed down, so that a
 * child's # can repeat it. Automatic mode takes its decisions from separately seeded random
 * sequences, while user mode puts them to an OrgBuilderQuestions object. The seeds have to be set
 * before the build, since the expected results depend on the exact sequence of draws. Finished
 * trees go through a new document and are compared as written text.
 */
#include "orgedit/org_builder.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "gamedata/random.h"
#include "orgedit/editions.h"
#include "orgedit/org_document.h"
#include "orgedit/tests/org_fixture.h"

namespace {

using orgedit_testing::OrgFixture;

// Answers the user-mode questions from queues and keeps what was asked.
struct ScriptedQuestions : OrgBuilderQuestions {
    // Records the template's raw names, markers included, before answering. Once the queue is
    // empty it answers -1, which leaves the slot unfilled.
    int ChooseSlotChoice(const COrgTemplate& owner, const TemplateSlot& slot) override {
        asked.push_back(owner.name.str() + " / " + slot.name.str());
        if (choices.empty()) return -1;
        int c = choices.front();
        choices.pop_front();
        return c;
    }
    std::string AskDescription(const std::string& subject) override {
        described.push_back(subject);
        if (descriptions.empty()) return "";
        std::string d = descriptions.front();
        descriptions.pop_front();
        return d;
    }
    std::deque<int> choices;
    std::deque<std::string> descriptions;
    std::vector<std::string> asked, described;
};

// Takes over a node the caller has released from its smart pointer and adds it to an empty main
// edition document, so numbering starts at 0 and the header carries that edition's default date.
std::string Written(COrgNode* built, int morale) {
    COrgTree doc;
    NewOrgDocument(doc, MainOrgEdition());
    AddCreatedNode(doc, MainOrgEdition(), built, morale);
    return WriteOrgDocument(doc);
}

}  // namespace

TEST(NameTemplates, NumbersSuffixesAndNumerals) {
    // The suffix follows the last two digits before the last one: 111 ends in 11 and gets "th",
    // while 21 gets "st". Zero and negative numbers have no numeral and give an empty text.
    const struct { int32_t n; const char* suffix; const char* roman; } cases[] = {
        {1, "st", "I"},      {2, "nd", "II"},     {3, "rd", "III"},         {4, "th", "IV"},
        {11, "th", "XI"},    {12, "th", "XII"},   {13, "th", "XIII"},       {21, "st", "XXI"},
        {111, "th", "CXI"},  {112, "th", "CXII"}, {14, "th", "XIV"},        {1999, "th", "MCMXCIX"},
        {3000, "th", "MMM"}, {0, "th", ""},       {-3, "rd", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(OrdinalSuffix(c.n), c.suffix) << c.n;
        EXPECT_EQ(ToRomanNumeral(c.n), c.roman) << c.n;
    }
}

TEST(NameTemplates, MarkersExpandInAutomaticMode) {
    OrgFixture f;
    // Each row gives the template, the text inherited from the parent, the finished name and the
    // text handed on to the children. A full stop right after the marker suppresses the ordinal
    // suffix, so "$(3-3). Zug" hands on "3" and not "3rd".
    const struct { const char* text; const char* parent; const char* name; const char* replacement; } cases[] = {
        {"Company", "3rd", "Company", "3rd"},  // no marker: unchanged, the parent's text goes on
        {"# Trupp", "3rd", "3rd Trupp", "3rd"},
        {"Kompanie # Trupp", "", " Trupp", ""},  // the text before the marker is dropped
        {"$(3-3) Company", "", "3rd Company", "3rd"},
        {"$(12-12)", "", "12th", "12th"},
        {"$(111-111) Rgt.", "", "111th Rgt.", "111th"},
        {"$(3-3). Zug", "", "3. Zug", "3"},
        {"$ (3-3)", "", "514th (3-3)", "514th"},  // a range must follow the marker at once
        {"@(14-14) Corps", "", "XIV Corps", "XIV"},
        {"@(1999-1999).", "", "MCMXCIX.", "MCMXCIX"},  // numerals never get a suffix
        {"Company $", "", "514th", "514th"},           // the only marker last: the number alone
        {"& Kompanie", "", "Falke Kompanie", "Falke"},
        {"#$ both", "P", "P$ both", "P"},  // only the first marker counts
        // Ranges cut short stay inside the text.
        {"$(5", "", "5th", "5th"},
        {"@(7-", "", "VII", "VII"},
        {"$(9-)x", "", "9thx", "9th"},
        {"$(8-3) Low", "", "8th Low", "8th"},  // high below low: the low number
    };
    for (const auto& c : cases) {
        // A new builder for each row restarts the sequences and empties the list of used numbers.
        // With a shared one, the second row that draws 514 would find it taken. The number comes
        // from 0.514 * 999 = 513.5, cut to 513, plus 1.
        COrgBuilder b(f.names);
        b.SeedNumbers(1);     // first draw 0.514: 514 of 1-999
        b.SeedUnitNames(1);   // 0.514 of two names: the second
        CHeapString replacement;
        CHeapString name = b.ExpandNameAuto(c.text, c.parent, replacement, f.Company());
        EXPECT_EQ(name.str(), c.name) << c.text;
        EXPECT_EQ(replacement.str(), c.replacement) << c.text;
    }
}

TEST(NameTemplates, HugeRangesAreBoundedWhereTheyAreRead) {
    OrgFixture f;
    COrgBuilder b(f.names);
    CHeapString replacement;
    // A numeral needs one M for each thousand, so without the bound this range would produce a
    // name of more than two million characters.
    CHeapString name = b.ExpandNameAuto("@(2147483640-2147483647)", "", replacement, f.Company());
    EXPECT_EQ(name.str().substr(0, 99), std::string(99, 'M'));
    EXPECT_LT(name.Length(), 120u);
    NameMarker m = ScanNameTemplate("$(99999999999-5)");
    EXPECT_EQ(m.low, kMaxNameNumber);
    EXPECT_EQ(m.high, 5);
}

TEST(NameTemplates, UserModeAsksForTheNumberedPart) {
    OrgFixture f;
    ScriptedQuestions q;
    // The answer replaces the marker as typed, with no suffix added, and is cut to 79 characters.
    // The question shows only the text after the marker, and # asks nothing because it reuses the
    // parent's text.
    q.descriptions = {"7.", std::string(100, 'x')};
    COrgBuilder b(f.names);
    b.SetQuestions(&q);
    CHeapString replacement;
    EXPECT_EQ(b.ExpandNameUser("$(3-3) Kompanie", "", replacement, f.Company()).str(), "7. Kompanie");
    EXPECT_EQ(replacement.str(), "7.");
    EXPECT_EQ(b.ExpandNameUser("@ Corps", "", replacement, f.Company()).str(), std::string(79, 'x') + " Corps");
    EXPECT_EQ(b.ExpandNameUser("# Trupp", "7.", replacement, f.Company()).str(), "7. Trupp");
    EXPECT_EQ(q.described, (std::vector<std::string>{" Kompanie", " Corps"}));
}

TEST(UniqueNumbers, ARangeUsedUpGivesTheNumberDrawn) {
    OrgFixture f;
    COrgBuilder b(f.names);
    b.SeedNumbers(7);
    // A twin generator with the same seed, kept in step by one Next() for each number drawn. This
    // relies on DrawUniqueNumber using exactly one draw even when the number is taken and another
    // has to be found.
    CRandom same(7);
    std::set<int32_t> first;
    for (int i = 0; i < 4; ++i) {
        same.Next();
        first.insert(b.DrawUniqueNumber(1, 4));
    }
    EXPECT_EQ(first, (std::set<int32_t>{1, 2, 3, 4}));
    // All four numbers are now in use, so the drawn number is returned although it repeats: a draw
    // of 0.6 would give 2 + 1 = 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(b.DrawUniqueNumber(1, 4), static_cast<int32_t>(same.Next() * 4) + 1);
    // The list is shared by every range.
    EXPECT_EQ(b.DrawUniqueNumber(4, 4), 4);
    // An upside-down range starting at 0 still gives 1, even though 1 is already used.
    EXPECT_EQ(b.DrawUniqueNumber(0, -5), 1);
}

TEST(Builder, RollsTakeTheFirstChoiceWhoseRunningSumLiesAbove) {
    OrgFixture f;
    ASSERT_EQ(f.loadError, "");
    COrgBuilder b(f.names);
    TemplateSlot slot;
    slot.name = "Slot";
    slot.choices.Append(SlotChoice{const_cast<CAvailableUnit*>(f.Type(3101)), 50});
    slot.choices.Append(SlotChoice{const_cast<CAvailableUnit*>(f.Type(3102)), 30});
    slot.choices.Append(SlotChoice{const_cast<CAvailableUnit*>(f.Type(3301)), 10});
    // The shares 50, 30 and 10 give running sums of 50, 80 and 90. Roll 79 is below 80 and takes
    // the second choice, 80 takes the third, and from 90 on no choice is left, so the result is
    // null and the slot stays empty.
    const struct { int roll; uint32_t reference; } cases[] = {
        {0, 3101}, {49, 3101}, {50, 3102}, {79, 3102}, {80, 3301}, {89, 3301}, {90, 0}, {99, 0}};
    for (const auto& c : cases) {
        auto node = b.PickChoice(slot, c.roll, nullptr, "P");
        EXPECT_EQ(node ? node->reference : 0u, c.reference) << c.roll;
        if (node) {
            EXPECT_EQ(node->name, "Slot");
        }
    }
}

TEST(Builder, AutomaticBuildOfTheFixtureCompany) {
    OrgFixture f;
    ASSERT_EQ(f.loadError, "");
    COrgBuilder b(f.names);
    b.SetFilterDate(6, 41);
    b.SeedChoiceRolls(1);    // 51 (the formation's own), 17, 30, 53 (shared by the three Zug slots), 94
    b.SeedNumbers(1);        // 3; then of 1-4: 1; 2; 3 (taken by the company) so 4
    b.SeedProgramRandom(3);  // 0.54, 0.22, 0.32: the third leader name wins
    auto built = b.BuildAuto(f.Company(), "", nullptr, nullptr);
    ASSERT_TRUE(built);
    // There is no Support line because its choices, 50 and 30, add up to 80 and the roll was 94.
    // The second header line is the next free number, one above the last node's 5.
    const std::string golden =
        "1\n"
        "6\n"
        "6 41\n"
        "C300101 0 7 3rd Kompanie\n"
        "    P3403 1 7 Oblt. Vogel\n"
        "    P3301 2 7 3rd Trupp\n"
        "    P3102 3 7 1. Zug\n"
        "    P3102 4 7 2. Zug\n"
        "    P3102 5 7 4. Zug\n"
        "    End\n";
    const std::string written = Written(built.release(), f.Company()->GetDefaultMorale());
    EXPECT_EQ(written, golden);
    orgedit_testing::ExpectReadableOrg(written);
}

TEST(Builder, SlotsWithTheSameChoicesShareOneRoll) {
    OrgFixture f;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        COrgBuilder b(f.names);
        b.SeedChoiceRolls(seed);
        auto built = b.BuildAuto(f.Company(), "", nullptr, nullptr);
        std::set<uint32_t> zugTypes;
        for (const COrgNode* child : built->AsFormation()->children)
            if (child->name.view().find("Zug") != std::string_view::npos) zugTypes.insert(child->reference);
        // The set holds one type only if the Zug slots agree and at least one of them was filled.
        EXPECT_EQ(zugTypes.size(), 1u) << seed;
    }
}

TEST(Builder, UserBuildOfTheFixtureCompany) {
    OrgFixture f;
    ScriptedQuestions q;
    q.choices = {0, 1};  // Rifle for the Zug slots (asked once), the 30% Rifle for Support
    q.descriptions = {"7.", "1", "2", "3"};
    COrgBuilder b(f.names);
    b.SetQuestions(&q);
    b.SetFilterDate(6, 41);
    auto built = b.BuildUser(f.Company(), "", nullptr, nullptr);
    ASSERT_TRUE(built);
    // The leader and Trupp slots are filled without a question. The shared choice for the Zug
    // slots is asked once, but each of the three still asks for its own number.
    EXPECT_EQ(q.asked, (std::vector<std::string>{"$(3-3) Kompanie / $(1-4). Zug", "$(3-3) Kompanie / Support"}));
    EXPECT_EQ(q.described, (std::vector<std::string>{" Kompanie", ". Zug", ". Zug", ". Zug"}));
    const std::string golden =
        "1\n"
        "7\n"
        "6 41\n"
        "C300101 0 7 7. Kompanie\n"
        "    P3403 1 7 Oblt.\n"
        "    P3301 2 7 7. Trupp\n"
        "    P3101 3 7 1. Zug\n"
        "    P3101 4 7 2. Zug\n"
        "    P3101 5 7 3. Zug\n"
        "    P3101 6 7 Support\n"
        "    End\n";
    const std::string written = Written(built.release(), 7);
    EXPECT_EQ(written, golden);
    orgedit_testing::ExpectReadableOrg(written);

    // Nothing chosen, or a choice past the last: the slot stays empty.
    ScriptedQuestions none;
    // The -1 answers for all three Zug slots together and the 5 for Support, so only the leader
    // and the Trupp remain.
    none.choices = {-1, 5};
    b.SetQuestions(&none);
    auto bare = b.BuildUser(f.Company(), "", nullptr, nullptr);
    EXPECT_EQ(bare->AsFormation()->children.Count(), 2u);
}

TEST(Builder, LeadersAndPlatoonsAddedAlone) {
    OrgFixture f;
    COrgBuilder b(f.names);
    b.SeedProgramRandom(3);
    EXPECT_EQ(b.BuildAuto(f.Type(3403), "", nullptr, nullptr)->name, "Vogel");
    EXPECT_EQ(b.BuildUser(f.Type(3403), "", nullptr, nullptr)->name, "Independent Unit");
    EXPECT_EQ(b.BuildAuto(f.Type(3101), "", nullptr, nullptr)->name, "Independent Unit");
    // A given name replaces the default one. Its parenthesised part is dropped, but the space
    // before it stays.
    EXPECT_EQ(b.BuildAuto(f.Type(3101), "", nullptr, "Zug (alt)")->name, "Zug ");
    // Slots that are not available at the filter date are not built.
    b.SetFilterDate(2, 43);
    auto late = b.BuildAuto(f.Company(), "", nullptr, nullptr);
    EXPECT_EQ(late->AsFormation()->children.Last()->value->name, "Late Platoon");
    // Where no names are listed the result is an empty text, so callers need no separate check for
    // a missing list.
    EXPECT_EQ(b.PickLeaderName(4), "");
    EXPECT_EQ(b.PickUnitName(f.Type(3101)), "");
}
