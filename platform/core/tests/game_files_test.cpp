/*
 * Runs the file helpers on real files in a temporary directory. The tests that touch the disk
 * write files with known spellings through `dir`, then ask for them by relative names that differ
 * in case or separator, so `dir` has to be built before the first helper call and outlive the
 * last. The pattern table alone needs no directory.
 */
#include "platform/core/game_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/testing/scoped_temp_dir.h"

using namespace platform;
using platform::testing::ScopedTempDir;

TEST(GameFiles, NamesResolveCaseInsensitivelyWithEitherSeparator) {
    ScopedTempDir dir(true);
    dir.Write("Maps/Demo.MAP", "m");
    dir.Write("main.pdx", "p");
    // Each part found on disk takes the disk's spelling, and backslashes become slashes. For
    // "maps\new.scn" the folder is found as "Maps", while "other\x.scn" matches nothing and
    // changes only its separator.
    const struct {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"main.pdx", "main.pdx"},
        {"MAIN.PDX", "main.pdx"},
        {"maps\\demo.map", "Maps/Demo.MAP"},
        {"MAPS/DEMO.map", "Maps/Demo.MAP"},
        {".\\Maps\\demo.map", "./Maps/Demo.MAP"},
        {"maps\\new.scn", "Maps/new.scn"},    // missing last part keeps its spelling
        {"other\\x.scn", "other/x.scn"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveGamePath(c.name), c.resolved) << c.name;
    EXPECT_TRUE(GameFileExists("MAPS\\DEMO.MAP"));
    // The name does resolve to "Maps", but a directory does not count as a file.
    EXPECT_FALSE(GameFileExists("maps"));
    EXPECT_TRUE(GameDirectoryExists("maps"));
    std::string bytes;
    ASSERT_TRUE(ReadGameFile("Maps\\DEMO.map", bytes));
    EXPECT_EQ(bytes, "m");
}

TEST(GameFiles, ExactSpellingWinsOverAFoldedOne) {
    ScopedTempDir dir(true);
    // The two names must stay separate files. On a file system that folds case the second write
    // would replace the first and both reads would give "upper".
    dir.Write("a.scn", "lower");
    dir.Write("A.scn", "upper");
    std::string bytes;
    ASSERT_TRUE(ReadGameFile("A.scn", bytes));
    EXPECT_EQ(bytes, "upper");
    ASSERT_TRUE(ReadGameFile("a.scn", bytes));
    EXPECT_EQ(bytes, "lower");
}

TEST(GameFiles, PatternListingIsCaseInsensitiveAndSorted) {
    ScopedTempDir dir(true);
    for (const char* n : {"b.scn", "A.SCN", "c.Scn", "d.scl", "e.scnx", "notes.txt"}) dir.Write(n, "x");
    // Neither this file one level down nor the directory "dir.scn" may show up in the top folder's
    // lists.
    dir.Write("sub/f.scn", "x");
    ::mkdir((dir / "dir.scn").c_str(), 0777);
    // The pattern must cover the whole name, so "e.scnx" is out. The expected order is the same
    // bytewise and with case folded.
    EXPECT_EQ(ListGameFiles("*.SCN"), (std::vector<std::string>{"A.SCN", "b.scn", "c.Scn"}));
    EXPECT_EQ(ListGameFiles("?.sc?"), (std::vector<std::string>{"A.SCN", "b.scn", "c.Scn", "d.scl"}));
    // Results are bare names; the folder part of the pattern is not repeated in them.
    EXPECT_EQ(ListGameFiles("SUB\\*.scn"), (std::vector<std::string>{"f.scn"}));
    EXPECT_EQ(ListGameFiles("*.*").size(), 6u);
    EXPECT_TRUE(ListGameFiles("missing\\*.scn").empty());
}

TEST(GameFiles, PatternMatchingTable) {
    // In "aXXbYYc" the stars take "XX" and "YY"; without the final c nothing is left for the
    // pattern's last letter. A star accepts an empty name, a question mark needs one character.
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.ccd", "Smith.CCD", true}, {"*.ccd", "Smith.ccx", false}, {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},   {"Random*.SCN", "random12.scn", true}, {"?", "", false},
        {"*", "", true},              {"a?c", "abc", true},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(GameFiles, SafeWriteReplacesAndKeepsTheOldFileOnFailure) {
    ScopedTempDir dir(true);
    dir.Write("Save.CCD", "old");
    std::string error;
    ASSERT_TRUE(WriteGameFileSafely("save.ccd", "new", &error)) << error;
    EXPECT_EQ(dir.Read("Save.CCD"), "new");  // the existing spelling is replaced, not doubled
    EXPECT_EQ(ListGameFiles("*").size(), 1u);  // no temporary file left behind

    ::mkdir((dir / "locked").c_str(), 0555);
    dir.Write("locked/keep.txt", "keep");
    ::chmod((dir / "locked").c_str(), 0555);
    if (::geteuid() != 0) {  // root ignores folder permissions
        EXPECT_FALSE(WriteGameFileSafely("locked\\keep.txt", "lost", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(dir.Read("locked/keep.txt"), "keep");
    }
    // A missing folder is reported as an error.
    EXPECT_FALSE(WriteGameFileSafely("nofolder\\x.txt", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(GameFiles, TimesDeleteCopyAndNames) {
    ScopedTempDir dir(true);
    EXPECT_EQ(GameFileTime("none.dat"), -1);
    dir.Write("one.dat", "1");
    EXPECT_GT(GameFileTime("ONE.DAT"), 0);
    ASSERT_TRUE(CopyGameFile("one.dat", "two.dat"));
    // "TWO.DAT" resolves to the existing "two.dat", and with true as third argument an existing
    // target makes the copy fail.
    EXPECT_FALSE(CopyGameFile("one.dat", "TWO.DAT", true));
    EXPECT_EQ(dir.Read("two.dat"), "1");
    EXPECT_TRUE(DeleteGameFile("Two.Dat"));
    EXPECT_FALSE(GameFileExists("two.dat"));
    // Only a dot after the last separator starts an extension, so "a.b" and "dir.x" stay whole.
    EXPECT_EQ(StripExtension("saves\\a.b\\Smith.cpn"), "saves\\a.b\\Smith");
    EXPECT_EQ(StripExtension("dir.x/name"), "dir.x/name");
    EXPECT_EQ(BaseName("C:\\game\\A.SCN"), "A.SCN");
}
