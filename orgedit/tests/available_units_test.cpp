/*
 * Writes small catalogue and name files into a temporary directory, loads them through the real
 * loaders and checks the resulting entries or the exact error text. The fixture supplies two
 * scrambled platoon records, and the template tests add plain-text company and battalion files
 * whose slots refer to entries loaded earlier. Files must therefore be written before a load, and
 * load order matters: platoons come first, then companies, then battalions. The name list test
 * stands apart and needs neither the platoons nor the scramble key.
 */
#include "orgedit/available_units.h"

#include <gtest/gtest.h>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "orgedit/name_lists.h"
#include "platform/testing/scoped_temp_dir.h"

namespace {

// Builds one platoon record, varying only the designation in front and the name at the end. The
// newline is added after scrambling, so it stays readable as the separator between records.
std::string Platoon(const char* designation, const char* name) {
    return ScrambleText(std::string(designation) +
                        " 8 4 4 40 30 100 4 0 0 1 0 0 0 0 0 1 1 Inf 6 3 3716 0 0 0 39 1 45 12 0 0 0 " + name) +
           "\n";
}

class TemplateFiles : public ::testing::Test {
protected:
    // The key has to be set before Platoon() runs, because that helper scrambles its text at once.
    // The two records take positions 0 and 1 of a loaded table, so the first template is at
    // position 2.
    void SetUp() override {
        SetScrambleKeyText(kBuildKeyText);
        dir.Write("platoon03.obx", Platoon("P03101", "Rifle Platoon") + Platoon("P03102", "MG Platoon"));
    }
    // Gives null both for a position past the end and for an entry that is not a template, such as
    // a platoon type, so callers assert on the result before using it.
    const COrgTemplate* TemplateAt(const CAvailableUnitTable& table, int position) {
        const auto* node = table.Entries().At(position);
        return node ? dynamic_cast<const COrgTemplate*>(node->value) : nullptr;
    }
    platform::testing::ScopedTempDir dir{true};
};

}  // namespace

TEST_F(TemplateFiles, AHeaderAndItsSlotsMakeOneTemplate) {
    dir.Write("company03.oob",
              "[companies of nation 3]\n"
              "41 06 45 12 C1234 7 1st Company\n"
              "  [a line that holds only a comment]\n"
              "41 6 45 12 P3101 Platoon #\n"
              "42 1 44 12 + (50) P3101 (025)P03102 Mixed [weights] Platoon\n"
              "41 6 45 12 (50) P3101 P3102 Name\n"
              "\n"
              "41 6 45 12 P3102 Not a slot: the blank line ended the record\n");
    CAvailableUnitTable table;
    ASSERT_EQ(table.LoadAll(), "");
    // Two platoon types, the template, and the line after the blank one read
    // as a header of its own (its letter is not reported).
    ASSERT_EQ(table.Count(), 4);
    // The file decides the level, not the letter: P3102 as a header in a company file is stored at
    // level 1, apart from the platoon 3102 at level 0.
    EXPECT_EQ(table.Find(1, 3102), table.Entries().Last()->value);
    const COrgTemplate* t = TemplateAt(table, 2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->level, 1);
    EXPECT_EQ(t->reference, 1234u);
    EXPECT_EQ(t->startMonth, 6);
    EXPECT_EQ(t->startYear, 41);
    EXPECT_EQ(t->endMonth, 12);
    EXPECT_EQ(t->endYear, 45);
    EXPECT_EQ(t->morale, 7);
    EXPECT_EQ(t->GetDefaultMorale(), 7);
    EXPECT_EQ(t->name, "1st Company");
    ASSERT_EQ(t->slots.Count(), 3u);

    const TemplateSlot& first = t->slots.At(0)->value;
    EXPECT_EQ(first.name, "Platoon #");
    ASSERT_EQ(first.choices.Count(), 1u);
    // A first choice written without parentheses counts as 100.
    EXPECT_EQ(first.choices.First()->value.probability, 100);
    EXPECT_EQ(first.choices.First()->value.entry, table.Find(0, 3101));
    EXPECT_EQ(first.GetLevel(), 0);
    EXPECT_EQ(first.plus, 0);

    const TemplateSlot& second = t->slots.At(1)->value;
    EXPECT_EQ(second.plus, 1);
    // Only the bracketed comment is cut out; the spaces on both sides of it stay, hence two in a
    // row.
    EXPECT_EQ(second.name, "Mixed  Platoon");
    ASSERT_EQ(second.choices.Count(), 2u);
    // "(025)" is read as decimal 25 despite its leading zero, and no space is needed before the
    // designation that follows.
    EXPECT_EQ(second.choices.At(1)->value.probability, 25);
    EXPECT_EQ(second.choices.At(1)->value.entry, table.Find(0, 3102));
    // The arguments are month, then year. The slot runs from 1/42 to 12/44, so 12/41 is one month
    // too early, 1/42 is already inside and 1/45 is one month too late.
    EXPECT_FALSE(second.IsAvailableAt(12, 41));
    EXPECT_TRUE(second.IsAvailableAt(1, 42));
    EXPECT_FALSE(second.IsAvailableAt(1, 45));

    // Only the first choice may go without a probability.
    const TemplateSlot& third = t->slots.At(2)->value;
    ASSERT_EQ(third.choices.Count(), 1u);
    EXPECT_EQ(third.choices.First()->value.probability, 50);
    // With no probability before it, P3102 is not taken as a second choice and becomes the start
    // of the name.
    EXPECT_EQ(third.name, "P3102 Name");
    EXPECT_TRUE(table.HasNation(3));
    EXPECT_FALSE(table.HasNation(1));
}

TEST_F(TemplateFiles, AHeaderOfAnotherLevelIsNotReported) {
    dir.Write("company03.oob",
              "41 06 45 12 B1234 7 Wrong level\n"
              "41 6 45 12 P3101 Platoon\n");
    CAvailableUnitTable table;
    ASSERT_EQ(table.LoadAll(), "");
    const COrgTemplate* t = TemplateAt(table, 2);
    ASSERT_NE(t, nullptr);
    // The number is read before the letter is rejected, so 1234 is kept. Parsing stops there: the
    // line's morale 7 and its name are never taken, leaving morale 6 and an empty name, yet the
    // slot below is still attached.
    EXPECT_EQ(t->reference, 1234u);
    EXPECT_EQ(t->morale, 6);
    EXPECT_EQ(t->name, "");
    EXPECT_EQ(t->slots.Count(), 1u);

    // LoadAll gives no error for a bad header, so the messages are checked by calling ParseHeader
    // directly. An empty string means success.
    COrgTemplate header(1);
    const struct { const char* line; const char* error; } cases[] = {
        {"41 x 45 12 C1 7 N", "Invalid unit date range"},
        {"41 6 45 12 1234 7 N", "Missing unit type prefix"},
        {"41 6 45 12 C N", "Missing unit reference number"},
        {"41 6 45 12 Cx 7 N", "Missing unit reference number"},
        {"41 6 45 12 D0012 7 N", "Invalid unit type prefix: 12"},
        {"41 6 45 12 C12 x", "Missing unit morale"},
        {"41 6 45 12 C12 5 Name", ""},
    };
    for (const auto& c : cases) {
        platform::TextReader line{std::string_view(c.line)};
        EXPECT_EQ(header.ParseHeader(line, 1), c.error) << c.line;
    }
}

TEST_F(TemplateFiles, TheFirstBadSlotEndsTheLoadingWithItsLine) {
    const struct { const char* slot; const char* error; } cases[] = {
        {"41 6 45 12 (0) P3101 Name", "Invalid unit probability value"},
        {"41 6 45 12 () P3101 Name", "Invalid unit probability value"},
        {"41 6 45 12 (50 P3101 Name", "Missing right parenthesis in unit probability"},
        {"41 6 45 12 3101 Name", "Missing unit type prefix"},
        {"41 6 45 12 P Name", "Missing unit reference number"},
        {"41 6 45 12 P3999 Name", "Invalid unit reference number: 3999"},
        {"41 6 B0001 Name", "Invalid unit date range"},
        // A company cannot name a battalion: battalions load later.
        {"41 6 45 12 B77 Name", "Invalid unit reference number: 77"},
    };
    for (const auto& c : cases) {
        dir.Write("company03.oob", std::string("41 06 45 12 C1 7 Good\n41 6 45 12 P3101 Platoon\n\n"
                                               "[second]\n41 06 45 12 C2 7 Bad\n") +
                                       c.slot + "\n");
        // Battalion 77 does exist here, so the B77 case fails because of load order and not
        // because the file lacks it.
        dir.Write("battalion03.oob", "41 6 45 12 B77 7 Battalion\n41 6 45 12 C1 Company\n");
        CAvailableUnitTable table;
        EXPECT_EQ(table.LoadAll(), std::string("File company03.oob: line 6: ") + c.error) << c.slot;
        // The three are the two platoons and C1. C2 is dropped along with its bad slot, and the
        // battalion is not added.
        EXPECT_EQ(table.Count(), 3) << c.slot;  // what was read before the error stays
    }
}

TEST_F(TemplateFiles, LevelsLoadInOrderAndNationFilesHideTheSingleFile) {
    dir.Write("company03.oob", "41 6 45 12 C1 7 Company\n41 6 45 12 P3101 Platoon\n");
    dir.Write("company.oob", "41 6 45 12 C9 7 Never read\n41 6 45 12 P3101 Platoon\n");
    dir.Write("battalion.oob", "41 6 45 12 B2 6 Battalion\n41 6 45 12 C1 Company\n41 6 45 12 B2 Itself\n");
    CAvailableUnitTable table;
    EXPECT_EQ(table.LoadAll(), "File battalion.oob: line 3: Invalid unit reference number: 2");
    EXPECT_EQ(table.Find(1, 9), nullptr);
    EXPECT_NE(table.Find(1, 1), nullptr);
    // The failed battalion is not kept, although its header and first slot were good.
    EXPECT_EQ(table.Find(2, 2), nullptr);
}

TEST_F(TemplateFiles, NationsOutsideTheEditionAreNotRead) {
    dir.Write("platoon21.obx", Platoon("P21101", "Rifle Platoon"));
    // Nation 21 lies within the sister edition's count but beyond the main one's, so the same
    // directory yields two platoons for one table and three for the other.
    CAvailableUnitTable main(kMainEditionNationCount), sister(kSisterEditionNationCount);
    EXPECT_EQ(main.LoadPlatoons(), "");
    EXPECT_EQ(sister.LoadPlatoons(), "");
    EXPECT_EQ(main.Count(), 2);
    EXPECT_EQ(sister.Count(), 3);
}

TEST(NameLists, LinesAreTakenUnchangedAndMissingFilesGiveEmptyLists) {
    platform::testing::ScopedTempDir dir(true);
    dir.Write("leader1.oob", "Hans Muller\n\nKarl Weber\n");
    dir.Write("battalion1.txt", "Grossdeutschland");
    COrgNameLists lists;
    lists.LoadAll();
    // The blank line in the middle counts as an entry, but the newline ending the file does not
    // start a fourth. A last line without a newline, as in the battalion file, is still read.
    ASSERT_EQ(lists.LeaderNames(1).Count(), 3u);
    EXPECT_EQ(lists.LeaderNames(1).At(1)->value, "");
    EXPECT_EQ(lists.LeaderNames(1).At(2)->value, "Karl Weber");
    ASSERT_EQ(lists.UnitNames(1, 2).Count(), 1u);
    EXPECT_EQ(lists.UnitNames(1, 2).First()->value, "Grossdeutschland");
    EXPECT_TRUE(lists.UnitNames(1, 1).IsEmpty());
    EXPECT_TRUE(lists.LeaderNames(0).IsEmpty());
    EXPECT_TRUE(lists.UnitNames(1, 8).IsEmpty());  // outside the levels
    EXPECT_TRUE(lists.LeaderNames(20).IsEmpty());  // outside the main edition
}
