/*
 * Checks that the text after a scenario's body (author, date, description lines) survives reading
 * and writing. The first three tests feed short strings to ReadScenarioTrailer and
 * WriteScenarioTrailer, the last takes a built demo scenario through ReadScenarioDocument and
 * WriteScenarioDocument. The body has to be read from the same reader first, because the trailer
 * begins wherever that reader stopped.
 */
#include "scenedit/scenario_trailer.h"

#include <gtest/gtest.h>

#include "gamedata/build_key.h"
#include "gamedata/scenario.h"
#include "gamedata/scrambler.h"
#include "platform/testing/scoped_temp_dir.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace {

// Plain strings let EXPECT_EQ compare the whole list at once, order and empty lines included.
std::vector<std::string> Lines(const ScenarioTrailer& t) {
    std::vector<std::string> out;
    for (const CHeapString& line : t.description) out.push_back(line.str());
    return out;
}

}  // namespace

TEST(ScenarioTrailer, ReadFromWhereTheBodyEnded) {
    const struct {
        const char* what;
        std::string rest;  // from the body's last value on
        const char *author, *date;
        std::vector<std::string> description;
    } cases[] = {
        {"no trailer", "-1\n", "", "", {}},
        {"no trailer, no line feed", "-1", "", "", {}},
        {"author only", "-1\nA. Author\n", "A. Author", "", {}},
        {"full", "-1\nA. Author\n1 May 1944\nFirst line\nSecond line\n", "A. Author", "1 May 1944",
         {"First line", "Second line"}},
        {"empty lines kept", "-1\nAu\nDa\nOne\n\n\nTwo\n", "Au", "Da", {"One", "", "", "Two"}},
        {"last line without line feed", "-1\nAu\nDa\nOne\nLast", "Au", "Da", {"One", "Last"}},
        {"CRLF", "-1\r\nAu\r\nDa\r\nOne\r\n", "Au", "Da", {"One"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::TextReader in(c.rest);
        // Extraction stops right after -1, so the rest of that line (a line feed, CR LF or
        // nothing) is still unread. Unless the trailer reader skips it, the author comes out empty
        // and the later lines shift by one.
        int32_t end = 0;
        in >> end;  // the body stops after its last value
        ScenarioTrailer t;
        // Stale content goes in first, so the rows without a trailer pass only if reading clears
        // the old fields.
        t.author = "old";
        t.description.Append(CHeapString("old line"));
        ReadScenarioTrailer(in, t);
        EXPECT_EQ(t.author, c.author);
        EXPECT_EQ(t.date, c.date);
        EXPECT_EQ(Lines(t), c.description);
    }
}

TEST(ScenarioTrailer, WrittenLinesReadBackAndALastLineGetsItsLineFeed) {
    platform::TextReader in(std::string_view("-1\nAu\nDa\nOne\n\nLast"));
    int32_t end = 0;
    in >> end;
    ScenarioTrailer t;
    ReadScenarioTrailer(in, t);
    platform::TextWriter out;
    out << "-1\n";
    WriteScenarioTrailer(out, t);
    EXPECT_EQ(out.str(), "-1\nAu\nDa\nOne\n\nLast\n");

    // Author and date take a line each even when empty, so an empty trailer is written as two line
    // feeds.
    ScenarioTrailer empty;
    platform::TextWriter none;
    WriteScenarioTrailer(none, empty);
    EXPECT_EQ(none.str(), "\n\n");
}

TEST(ScenarioTrailer, FailedBodyLeavesAnEmptyTrailer) {
    platform::TextReader in(std::string_view("x\nAu\nDa\n"));
    int32_t end = 0;
    in >> end;  // fails, as a bad body does
    ScenarioTrailer t;
    t.author = "old";
    // The reader has already failed, so "Au" must not be taken for the author, and the old one has
    // to go.
    ReadScenarioTrailer(in, t);
    EXPECT_EQ(t.author, "");
    EXPECT_TRUE(t.description.IsEmpty());
}

TEST(ScenarioDocument, DemoScenarioKeepsItsTrailerThroughASaveAndReload) {
    platform::testing::ScopedTempDir game(true);
    SetScrambleKeyText(kBuildKeyText);
    std::string error;
    ASSERT_TRUE(demogen::BuildManifestTargets(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "gamedata.manifest",
                                              game.path(), kBuildKeyText, &error))
        << error;
    CScenario scenario;
    ScenarioTrailer trailer;
    platform::TextReader in;
    ASSERT_TRUE(in.Open("Prokhorovka.scn"));
    ASSERT_TRUE(ReadScenarioDocument(scenario, in, trailer));
    EXPECT_EQ(trailer.author, "Demo Designer");
    EXPECT_EQ(trailer.date, "12 July 1943");
    ASSERT_EQ(trailer.description.Count(), 2u);
    EXPECT_EQ(trailer.description.First()->value, "The II SS Panzer Corps drives on the village of Prokhorovka.");

    platform::TextWriter first;
    ASSERT_TRUE(WriteScenarioDocument(scenario, first, trailer));
    CScenario again;
    ScenarioTrailer reread;
    platform::TextReader back{std::string_view(first.str())};
    ASSERT_TRUE(ReadScenarioDocument(again, back, reread));
    platform::TextWriter second;
    ASSERT_TRUE(WriteScenarioDocument(again, second, reread));
    EXPECT_EQ(second.str(), first.str());
    // Only the last 100 bytes are held against the built file; the whole text is compared just
    // between the two saves.
    EXPECT_EQ(first.str().substr(first.str().size() - 100),
              game.Read("Prokhorovka.scn").substr(game.Read("Prokhorovka.scn").size() - 100));

    // A body that breaks off: the trailer is empty, the failure reported.
    std::string cut = game.Read("Prokhorovka.scn").substr(0, 60) + "x\nAuthor\n";
    platform::TextReader broken{std::string_view(cut)};
    CScenario third;
    // reread still holds the demo's trailer, so the empty fields below show that a failed read
    // clears them.
    EXPECT_FALSE(ReadScenarioDocument(third, broken, reread));
    EXPECT_EQ(reread.author, "");
    EXPECT_TRUE(reread.description.IsEmpty());
}
