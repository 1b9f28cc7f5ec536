/*
 * Runs the folder builder on small source folders written to temporary directories. One test
 * builds a full manifest and compares the output files with text encoded directly by the
 * scrambler. The other reuses one source folder, rewriting its manifests between builds to reach a
 * different failure each time.
 */
#include "tools/mkgamedir/game_folder_builder.h"

#include <gtest/gtest.h>

#include "gamedata/scrambler.h"
#include "platform/testing/scoped_temp_dir.h"

using platform::testing::ScopedTempDir;

// The output goes to a "game" folder that is not there yet, so folder creation is exercised too.
TEST(GameFolderBuilder, CopiesAndScramblesChosenLines) {
    ScopedTempDir src, out;
    src.Write("MANIFEST",
              "# comment\n"
              "copy     plain.txt     Sub/Plain.TXT\n"
              "scramble cat.txt       cat.obx\n"
              "scramble map.txt       a.map lines=2-3,5-\n"
              "copy     \"two words.txt\" \"Two Words.dat\"\n");
    src.Write("two words.txt", "w\n");
    src.Write("plain.txt", "a\r\nb\n");
    src.Write("cat.txt", "one\r\ntwo\n");
    src.Write("map.txt", "5\nl2\nl3\nl4\nl5\nl6");
    demogen::BuildOptions options;
    options.sourceDir = src.path();
    options.outDir = out.path() + "/game";
    options.keyText = "K";
    std::string error;
    ASSERT_TRUE(demogen::BuildGameFolder(options, &error)) << error;
    EXPECT_EQ(out.Read("game/Sub/Plain.TXT"), "a\r\nb\n");  // copies are byte for byte
    EXPECT_EQ(out.Read("game/Two Words.dat"), "w\n");
    // The source has a CR after "one", and the expected text shows it dropped before encoding.
    EXPECT_EQ(out.Read("game/cat.obx"),
              ScrambleTextWithKey("one", "K") + "\n" + ScrambleTextWithKey("two", "K") + "\n");
    EXPECT_EQ(out.Read("game/a.map"), "5\n" + ScrambleTextWithKey("l2", "K") + "\n" + ScrambleTextWithKey("l3", "K") +
                                          "\nl4\n" + ScrambleTextWithKey("l5", "K") + "\n" +
                                          ScrambleTextWithKey("l6", "K"));
}

TEST(GameFolderBuilder, ReportsBadManifestsAndMissingSources) {
    ScopedTempDir src, out;
    demogen::BuildOptions options;
    options.sourceDir = src.path();
    options.outDir = out.path();
    std::string error;
    // The source folder has no manifest at this point, which is an error in itself.
    EXPECT_FALSE(demogen::BuildGameFolder(options, &error));
    src.Write("art.manifest", "paint x y\n");
    // The line parses, since any word is accepted as a verb; it fails only when the entry is
    // carried out.
    EXPECT_FALSE(demogen::BuildGameFolder(options, &error));
    EXPECT_NE(error.find("art.manifest:1: unknown verb"), std::string::npos);
    src.Write("art.manifest", "");
    src.Write("MANIFEST", "copy missing.txt x\n");
    EXPECT_FALSE(demogen::BuildGameFolder(options, &error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
    // One name is too few, so this fails while the manifest is being parsed. The message starts
    // with the full path, hence the search for just its end.
    src.Write("MANIFEST", "copy onlyone\n");
    EXPECT_FALSE(demogen::BuildGameFolder(options, &error));
    EXPECT_NE(error.find("MANIFEST:1:"), std::string::npos);
}
