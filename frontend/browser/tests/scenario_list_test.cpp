/*
 * Checks the scenario browser's list: the date keys it sorts by, the sorting itself, the building
 * of a list from a folder and the command line that starts the chosen file. The sort tests make
 * their lists in memory with ListOf, while the build test writes real files into a temporary
 * folder and reads them back through BuildScenarioList. A list is a set of parallel columns, so
 * the tests compare whole columns or look up each row again to prove that an entry's values stayed
 * together. The command line test also splits its result again, to show that the file name
 * survives quoting.
 */
#include "frontend/browser/scenario_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/browser/testing/scenario_fixture.h"
#include "platform/core/program_start.h"
#include "platform/testing/scoped_temp_dir.h"

using namespace frontend;
using frontend::testing::ScenarioText;
using frontend::testing::UnitLines;

namespace {

// A list of rows given as (file name, author, date key, length, side, size class).
struct Row {
    std::string file, author;
    int32_t date, length, side, sizeClass;
};

// Pushes one element to every column for each row, so that all columns have the same length, as
// the sort needs. The title is derived from the file name, which lets a test see whether a title
// moved along with its row.
ScenarioList ListOf(const std::vector<Row>& rows) {
    ScenarioList list;
    for (const Row& r : rows) {
        list.fileNames.push_back(r.file);
        list.titles.push_back("title of " + r.file);
        list.authors.push_back(r.author);
        list.dateKeys.push_back(r.date);
        list.lengths.push_back(r.length);
        list.sides.push_back(r.side);
        list.sizeClasses.push_back(r.sizeClass);
    }
    return list;
}

}  // namespace

// In these cases a month counts 31 times its number (June 186, July 217) and the last two digits
// of the year count thousands, so "22 Jun 41" gives 186 + 22 + 41000 = 41208. Month and day
// together stay below 1000, and therefore the year decides the order first. A text that lacks the
// month or the year gets 1000000 on top and sorts behind complete dates: "22 Jun" gives 1000000 +
// 208. A missing day merely counts 0.
TEST(ScenarioDateSortKey, MonthDayAndYear) {
    const struct {
        const char* text;
        int32_t key;
    } cases[] = {
        {"22 Jun 41", 186 + 22 + 41000},
        {"22 41", 1041022},           // no month
        {"22 Jun", 1000208},          // no year
        {"41", 1000000},              // two characters
        {" \t41", 1000000},           // two characters after the blanks
        {"", 1000000},
        {"July 1943", 217 + 43000},   // no day
        {" \t7 July 1943", 217 + 7 + 43000},
        {"12 Dec 1938", 372 + 12 + 38000},
        {"Jan Dec 45", 31 + 0 + 45000},  // the first month of the list wins
        {"01 Jan 40 41", 31 + 1 + 40000},
    };
    for (const auto& c : cases) EXPECT_EQ(ScenarioDateSortKey(c.text), c.key) << '"' << c.text << '"';
}

// The rows are chosen so that each key gives a different order from the one they are listed in.
// Size class 10 must come after 3, which shows that numbers are compared as numbers and not as
// text.
TEST(SortScenarioList, EveryKeyAscendingWithEveryColumnMoved) {
    const std::vector<Row> rows = {
        {"b.SCN", "Zed", 43217, 300, 1, 2},
        {"Ab.SCN", "ann", 41208, 120, 0, 10},
        {"A.SCN", "Ann", 1000000, 600, 2, 1},
        {"\xE9t\xE9.SCN", "\xC9mile", 42000, 60, 1, 3},
    };
    const struct {
        int key;
        std::vector<std::string> files;
    } cases[] = {
        {kSortByDate, {"Ab.SCN", "\xE9t\xE9.SCN", "b.SCN", "A.SCN"}},
        {kSortByLength, {"\xE9t\xE9.SCN", "Ab.SCN", "b.SCN", "A.SCN"}},
        {kSortBySizeClass, {"A.SCN", "b.SCN", "\xE9t\xE9.SCN", "Ab.SCN"}},
        // Signed characters: bytes from 0x80 before ASCII; upper case before
        // lower case; "A.SCN" before "Ab.SCN" ('.' < 'b').
        {kSortByFileName, {"\xE9t\xE9.SCN", "A.SCN", "Ab.SCN", "b.SCN"}},
        {kSortByAuthor, {"\xE9t\xE9.SCN", "A.SCN", "b.SCN", "Ab.SCN"}},
        {kSortBySide, {"Ab.SCN", "b.SCN", "\xE9t\xE9.SCN", "A.SCN"}},  // equal sides keep their order
    };
    for (const auto& c : cases) {
        // Each key starts from a fresh list in the original order. Sorting the previous result
        // again would change which of the two rows with side 1 comes first.
        ScenarioList list = ListOf(rows);
        SortScenarioList(list, c.key);
        EXPECT_EQ(list.fileNames, c.files) << "key " << c.key;
        for (int i = 0; i < list.Count(); ++i) {
            // File names are unique in the rows, so the name finds the one source row. The
            // dereference relies on the sort only moving names and never altering them.
            const Row& r = *std::find_if(rows.begin(), rows.end(), [&](const Row& x) { return x.file == list.fileNames[i]; });
            EXPECT_EQ(list.titles[i], "title of " + r.file);
            EXPECT_EQ(std::tie(list.authors[i], list.dateKeys[i], list.lengths[i], list.sides[i], list.sizeClasses[i]),
                      std::tie(r.author, r.date, r.length, r.side, r.sizeClass));
        }
    }
}

// Digits compare as characters, so "Road10" comes before "Road2" because '1' < '2'. The lower case
// "road" comes last because 'r' lies behind 'R' in ASCII.
TEST(SortScenarioList, APrefixSortsBeforeTheLongerNames) {
    ScenarioList list = ListOf({{"Road2", "", 0, 0, 0, 0}, {"Road", "", 0, 0, 0, 0}, {"Ro", "", 0, 0, 0, 0},
                                {"road", "", 0, 0, 0, 0}, {"Road10", "", 0, 0, 0, 0}});
    SortScenarioList(list, kSortByFileName);
    EXPECT_EQ(list.fileNames, (std::vector<std::string>{"Ro", "Road", "Road10", "Road2", "road"}));
}

TEST(BuildScenarioList, ScenarioFilesAndTheSavedBattlesOfEachKind) {
    platform::testing::ScopedTempDir game(true);
    // The four saved battles differ in their number of front lines: none for ".BTL", one for
    // ".BTX" and four for both ".BTE" and ".BTT". The last two are therefore told apart by their
    // extension.
    auto battle = [](int frontLines, const std::string& title, int units) {
        ScenarioText t{.version = 10, .title = title, .turn = 2, .body = UnitLines(units)};
        for (int i = 0; i < frontLines; ++i) t.front.push_back("front line " + std::to_string(i));
        return t.Text();
    };
    game.Write("Big.SCN", ScenarioText{.title = "A big one", .body = UnitLines(60), .author = "B"}.Text());
    game.Write("small.scn", ScenarioText{.title = "A small one", .side = 1, .body = UnitLines(3), .author = "A",
                                         .date = "July 1943"}.Text());
    game.Write("Mid.Scn", ScenarioText{.title = "Mid", .body = UnitLines(30), .author = "C", .date = ""}.Text());
    game.Write("notes.txt", "not listed\n");
    game.Write("One.BTL", battle(0, "Solo battle", 5));
    game.Write("Two.BTX", battle(1, "Hosted battle", 5));
    game.Write("Three.BTE", battle(4, "Mailed battle", 5));
    game.Write("Four.BTT", battle(4, "Hot seat battle", 5));

    ScenarioList list;
    // The three scenarios are found whatever the case of their extension, while the text file and
    // the four battles stay out of the count. Bodies made with 3, 30 and 60 units fall into size
    // classes 1, 2 and 3.
    EXPECT_EQ(BuildScenarioList(ScenarioFilePattern({true, 'S'}), list, {true, 'S'}, kSortBySizeClass), 3);
    EXPECT_EQ(list.fileNames, (std::vector<std::string>{"small.scn", "Mid.Scn", "Big.SCN"}));
    EXPECT_EQ(list.titles, (std::vector<std::string>{"A small one", "Mid", "A big one"}));
    EXPECT_EQ(list.authors, (std::vector<std::string>{"A", "C", "B"}));
    // "Big.SCN" is written without a date of its own and gets the fixture's, 186 + 22 + 41000 =
    // 41208. The empty date of "Mid.Scn" gives 1000000.
    EXPECT_EQ(list.dateKeys, (std::vector<int32_t>{43217, 1000000, 41208}));
    EXPECT_EQ(list.sides, (std::vector<int32_t>{1, 0, 0}));
    EXPECT_EQ(list.sizeClasses, (std::vector<int32_t>{1, 2, 3}));
    BuildScenarioList("*.SCN", list, {true, 'S'}, kSortByAuthor);
    EXPECT_EQ(list.fileNames, (std::vector<std::string>{"small.scn", "Big.SCN", "Mid.Scn"}));

    const struct {
        char kind;
        const char* file;
        const char* title;
    } kinds[] = {{'S', "One.BTL", "Solo battle"},
                 {'M', "Two.BTX", "Hosted battle"},
                 {'E', "Three.BTE", "Mailed battle"},
                 {'H', "Four.BTT", "Hot seat battle"}};
    for (const auto& k : kinds) {
        const ScenarioListChoice choice{false, k.kind};
        // ASSERT rather than EXPECT, because the lines below index element 0 and must not run on
        // an empty list.
        ASSERT_EQ(BuildScenarioList(ScenarioFilePattern(choice), list, choice, kSortBySizeClass), 1) << k.kind;
        EXPECT_EQ(list.fileNames[0], k.file);
        EXPECT_EQ(list.titles[0], k.title);
        EXPECT_EQ(list.authors[0], "");
        EXPECT_EQ(list.dateKeys[0], 1000000);
    }
    // Kind 'C' has no saved battles to list, so there is no pattern and the result is a null
    // pointer.
    EXPECT_EQ(ScenarioFilePattern({false, 'C'}), nullptr);

    // A folder that lost its files: the list is rebuilt, never left over.
    std::filesystem::remove(game / "Big.SCN");
    EXPECT_EQ(BuildScenarioList("*.SCN", list, {true, 'S'}, kSortBySizeClass), 2);
    EXPECT_EQ(list.titles.size(), 2u);
    FreeScenarioList(list);
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.sizeClasses.empty());
}

// Kind 'S' adds no option, the others add one each, and a saved battle adds "-o" directly before
// the file. A name with a blank is quoted, and a name that begins with '-' gets "./" in front so
// that it cannot be read as an option.
TEST(ScenarioCommandLine, EveryKindWithScenariosAndBattles) {
    const struct {
        bool scenarios;
        char kind;
        const char* file;
        const char* line;
    } cases[] = {
        {true, 'S', "A.SCN", "vn.exe A.SCN"},          {false, 'S', "A.BTL", "vn.exe -o A.BTL"},
        {true, 'M', "A.SCN", "vn.exe -h A.SCN"},       {false, 'M', "A.BTX", "vn.exe -h -o A.BTX"},
        {true, 'E', "A.SCN", "vn.exe -e A.SCN"},       {false, 'E', "A.BTE", "vn.exe -e -o A.BTE"},
        {true, 'H', "A.SCN", "vn.exe -t A.SCN"},       {false, 'H', "A.BTT", "vn.exe -t -o A.BTT"},
        {true, 'C', "A.SCN", "vn.exe -c A.SCN"},       {false, 'C', "", "vn.exe -c -o "},
        {true, 'S', "", "vn.exe "},                    {true, 'S', "-x y.SCN", "vn.exe \"./-x y.SCN\""},
        {false, 'M', "My Battle.BTX", "vn.exe -h -o \"My Battle.BTX\""},
    };
    for (const auto& c : cases) {
        const std::string line = ScenarioCommandLine({c.scenarios, c.kind}, c.file);
        EXPECT_EQ(line, c.line);
        // The file comes back as one argument after the options.
        const std::vector<std::string> argv = platform::SplitCommandLine(line);
        // Without a file the last argument is the program or an option, so there is nothing to
        // compare.
        if (*c.file) {
            EXPECT_EQ(argv.back(), c.file[0] == '-' ? std::string("./") + c.file : std::string(c.file));
        }
    }
}
