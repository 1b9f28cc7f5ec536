/*
 * Checks the art tools from recipe text to finished files. Most tests write small recipes and a
 * manifest into a temporary folder, run the folder builder with the art verbs and look at the
 * results through ImageMagick, so a mistake shared by the encoder and its own reader can't hide.
 * Others call the recipe, encoder and wave functions directly to see them refuse bad input. Two
 * tests build the demo's own map manifest and compare sizes and names. App() comes first in each
 * test because the fonts of the recipes need a running QGuiApplication.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "gamedata/build_key.h"
#include "platform/core/game_files.h"
#include "platform/gdi/testing/image_magick.h"
#include "platform/testing/scoped_temp_dir.h"
#include "tools/mkgamedir/art/art_verbs.h"
#include "tools/mkgamedir/art/bmp_writer.h"
#include "tools/mkgamedir/art/picture_recipe.h"
#include "tools/mkgamedir/art/wave_recipe.h"

using namespace platform::gdi::testing;
using platform::testing::ScopedTempDir;

namespace {

// Created on the first call and kept for the whole process, since Qt allows one application
// object. QGuiApplication holds on to argc and argv, so these are static as well and are set up
// before it.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "demoart-tests";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
    return app;
}

// What ImageMagick reads from a file: "x,y: (r,g,b) ..." lines.
std::string ImageMagickPixels(const std::string& path) {
    return ImageMagickOutput(std::string(kImageMagickConvert) + " '" + path + "' txt:-");
}

// The format asks for type, width, height, storage class with colourspace, and the number of
// unique colours, so one string comparison covers them all.
std::string Identify(const std::string& path) {
    return ImageMagickOutput(std::string(kImageMagickIdentify) + " -format '%m %w %h %r %k' '" + path + "'");
}

}  // namespace

TEST(DemoArt, PictureRecipesBecomeEightBitFilesThatAnotherToolReads) {
    App();
    ScopedTempDir src, out;
    // The included recipe has no "size" of its own: it draws into the picture that pic.txt has
    // already sized.
    src.Write("frame.txt", "fill 10 20 30\nframe 0 0 8 6 1 200 100 50\n");
    src.Write("pic.txt",
              "# a small face\n"
              "size 8 6\n"
              "include frame.txt\n"
              "rect 2 2 3 2 0 255 0\n");
    src.Write("MANIFEST", "picture pic.txt Face.bmp\nwave click.txt Click.wav\n");
    src.Write("click.txt", "rate 11025\nnoise 20\nsilence 10\ntone 100 440 660\n");
    demogen::BuildOptions options;
    options.sourceDir = src.path();
    options.outDir = out.path();
    demoart::AddArtVerbs(options);
    std::string error;
    ASSERT_TRUE(demogen::BuildGameFolder(options, &error)) << error;

    // The final 3 is the colour count: the fill, the frame and the rectangle.
    EXPECT_EQ(Identify(out / "Face.bmp"), "BMP3 8 6 PseudoClass sRGB  3");
    std::string pixels = ImageMagickPixels(out / "Face.bmp");
    // The points sit on both sides of each edge. The rectangle at (2, 2) is 3 x 2, so (4, 3) is
    // its last pixel and (5, 3) shows the fill again.
    for (const char* expected : {"0,0: (200,100,50)", "7,5: (200,100,50)", "1,1: (10,20,30)", "2,2: (0,255,0)",
                                 "4,3: (0,255,0)", "5,3: (10,20,30)"})
        EXPECT_NE(pixels.find(expected), std::string::npos) << expected << "\n" << pixels;

    std::string wave = out.Read("Click.wav");
    // 44 bytes is the header of a plain PCM wave file; more than that means there are samples.
    ASSERT_GT(wave.size(), 44u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wave.substr(36, 4), "data");
    const std::size_t samples = (20 + 10 + 100) * 11025 / 1000;  // 1433 at 11025 Hz, one byte each
    // The small margin leaves room for rounding and for the pad byte that RIFF puts after a chunk
    // of odd length.
    EXPECT_NEAR(static_cast<double>(wave.size() - 44), static_cast<double>(samples), 2.0);
    // Offset 24 holds the sample rate in little-endian order; 11025 fits in its two low bytes.
    EXPECT_EQ(static_cast<uint8_t>(wave[24]) | static_cast<uint8_t>(wave[25]) << 8, 11025);
}

TEST(DemoArt, RefusesBadRecipesAndTooManyColours) {
    App();
    ScopedTempDir src;
    // Each recipe pairs with a part of its message, so the temporary folder's path doesn't matter.
    // The second case also fixes the line number in the message.
    const struct {
        const char* recipe;
        const char* error;
    } cases[] = {
        {"rect 0 0 1 1 1 1 1\n", "\"size\" must come first"},
        {"size 4 4\nsplash 1\n", "bad.txt:2: unknown command \"splash\""},
        {"size 4 4\nrect 0 0 1\n", "\"rect\" needs 7 numbers"},
        {"size 0 4\n", "bad size"},
        {"size 4 4\ninclude bad.txt\n", "nest too deep"},
    };
    for (const auto& c : cases) {
        // The name must stay bad.txt: the last case includes that name to reach itself, until the
        // depth limit stops it.
        src.Write("bad.txt", c.recipe);
        QImage image;
        std::string error;
        EXPECT_FALSE(demoart::DrawPictureRecipe(src / "bad.txt", image, &error)) << c.recipe;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    QImage many(300, 1, QImage::Format_RGB32);
    // Red repeats after 256 steps, but green then goes from 0 to 1, so all 300 pixels differ: x =
    // 256 gives (0, 1, 7).
    for (int x = 0; x < 300; ++x) many.setPixel(x, 0, qRgb(x % 256, x / 256, 7));
    std::string bytes, error;
    EXPECT_FALSE(demoart::EncodeBmp8(many, true, bytes, &error));
    // The resource form starts with the info header.
    ASSERT_TRUE(demoart::EncodeBmp8(many.copy(0, 0, 5, 1), false, bytes, &error));
    // The first byte is the low byte of the info header's own size, 40; a file header would start
    // with "BM".
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 40);
    // Info header, 5 table entries of 4 bytes, and one row of 5 pixels padded to 8.
    EXPECT_EQ(bytes.size(), 40u + 5 * 4 + 8);

    std::string wave;
    // Refused here are a tone with a single number, a recipe with nothing but a comment, and the
    // verb "hum".
    EXPECT_FALSE(demoart::RenderWaveRecipe("tone 100\n", wave, &error));
    EXPECT_FALSE(demoart::RenderWaveRecipe("# nothing\n", wave, &error));
    EXPECT_FALSE(demoart::RenderWaveRecipe("hum 10 440\n", wave, &error));
}

TEST(DemoArt, SheetsWriteTheirReducedMembersByNearestSampling) {
    App();
    using Members = std::vector<std::pair<std::string, int>>;
    // The four names cover a pair before the extension, a pair followed by digits, a capital D
    // that has to be kept, and a name without a pair.
    EXPECT_EQ(demoart::SheetMembers("Roads2d.bmp"), (Members{{"Roads2d.bmp", 1}, {"Roads1d.bmp", 2}}));
    EXPECT_EQ(demoart::SheetMembers("bases3d09.bmp"),
              (Members{{"bases3d09.bmp", 1}, {"bases4d09.bmp", 2}, {"bases5d09.bmp", 4}}));
    EXPECT_EQ(demoart::SheetMembers("icons3D.bmp"),
              (Members{{"icons3D.bmp", 1}, {"icons4D.bmp", 2}, {"icons5D.bmp", 4}}));
    EXPECT_TRUE(demoart::SheetMembers("Water.bmp").empty());

    ScopedTempDir src, out;
    // A keyed 8 x 8 sheet of four 4 x 4 cells; the cell frames are drawn over
    // the key, and the key comes back at (0, 0).
    src.Write("tiles.txt",
              "size 8 8\n"
              "key 255 0 255\n"
              "rect 4 0 4 4 0 0 200\n"
              "dots 0 4 4 4 0 200 0\n"
              "cells 4 4 250 250 250 3\n");
    // One recipe serves two groups: the "3d" target yields three files and the "2d" target two.
    src.Write("MANIFEST", "sheet tiles.txt Tiles3d.bmp\nsheet tiles.txt Flat2d.bmp\n");
    demogen::BuildOptions options;
    options.sourceDir = src.path();
    options.outDir = out.path();
    demoart::AddArtVerbs(options);
    std::string error;
    ASSERT_TRUE(demogen::BuildGameFolder(options, &error)) << error;
    // The compared part ends with the space after the height, so a height of 80 would not pass for
    // 8.
    EXPECT_EQ(Identify(out / "Tiles3d.bmp").substr(0, 9), "BMP3 8 8 ");
    EXPECT_EQ(Identify(out / "Tiles4d.bmp").substr(0, 9), "BMP3 4 4 ");
    EXPECT_EQ(Identify(out / "Tiles5d.bmp").substr(0, 9), "BMP3 2 2 ");
    EXPECT_EQ(Identify(out / "Flat1d.bmp").substr(0, 9), "BMP3 4 4 ");
    const std::string full = ImageMagickPixels(out / "Tiles3d.bmp");
    // (1,0) and (1,4) still show the key, the latter because 1 + 4 is odd and the dots skip it.
    // (0,4) and (1,5) are dots, and (4,4) and (7,7) are opposite corners of the frame of cell 3.
    for (const char* expected : {"0,0: (255,0,255)", "1,0: (255,0,255)", "4,0: (0,0,200)", "0,4: (0,200,0)",
                                 "1,4: (255,0,255)", "4,4: (250,250,250)", "7,7: (250,250,250)", "1,5: (0,200,0)"})
        EXPECT_NE(full.find(expected), std::string::npos) << expected << "\n" << full;
    // pixel (x, y) of a member is (f x, f y) of the full sheet
    const std::string half = ImageMagickPixels(out / "Tiles4d.bmp");
    // Doubling the coordinates gives the source: (2,2) here is (4,4) of the full sheet, the corner
    // of the frame.
    for (const char* expected : {"0,0: (255,0,255)", "2,0: (0,0,200)", "0,2: (0,200,0)", "2,2: (250,250,250)"})
        EXPECT_NE(half.find(expected), std::string::npos) << expected << "\n" << half;
    const std::string quarter = ImageMagickPixels(out / "Tiles5d.bmp");
    // Sampling from the full sheet by 4, (1,1) is again (4,4). Each pixel left is the top-left one
    // of a cell.
    for (const char* expected : {"0,0: (255,0,255)", "1,0: (0,0,200)", "0,1: (0,200,0)", "1,1: (250,250,250)"})
        EXPECT_NE(quarter.find(expected), std::string::npos) << expected << "\n" << quarter;

    // The new manifest replaces the first and keeps the same options; its target has neither pair,
    // so the sheet handler refuses it by name.
    src.Write("MANIFEST", "sheet tiles.txt Water.bmp\n");
    EXPECT_FALSE(demogen::BuildGameFolder(options, &error));
    EXPECT_NE(error.find("\"2d\" or \"3d\""), std::string::npos) << error;
    // An 8 x 8 picture has four 4 x 4 cells, numbered 0 to 3, so 4 is the first number out of
    // range.
    src.Write("bad.txt", "size 8 8\ncells 4 4 1 2 3 4\n");
    QImage image;
    EXPECT_FALSE(demoart::DrawPictureRecipe(src / "bad.txt", image, &error));
    EXPECT_NE(error.find("no cell 4"), std::string::npos) << error;
}

namespace {

// Width and height from a BMP file's info header; (0, 0) when unreadable.
std::pair<int, int> BmpSize(const std::string& bytes) {
    // The height field ends at byte 26 (18 + 4 + 4), so shorter data can't be read.
    if (bytes.size() < 26 || bytes.compare(0, 2, "BM") != 0) return {0, 0};
    // Joins four bytes, lowest first; the casts to uint8_t stop a byte above 127 from being
    // sign-extended into the higher ones.
    auto at = [&](std::size_t i) {
        return int(uint8_t(bytes[i])) | int(uint8_t(bytes[i + 1])) << 8 | int(uint8_t(bytes[i + 2])) << 16 |
               int(uint8_t(bytes[i + 3])) << 24;
    };
    return {at(18), at(22)};
}

}  // namespace

// Builds the map manifest without an extra filter and compares the header of each listed file, and
// of the members derived from it, with the table below.
TEST(DemoArt, TheMapArtHasEverySheetAtItsSize) {
    App();
    ScopedTempDir out;
    std::string error;
    ASSERT_TRUE(demoart::BuildManifestArt(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "mapview.manifest",
                                          out.path(), kBuildKeyText, &error))
        << error;
    // Sizes are those of the file as named; the sizes of derived members are worked out by
    // division in the loop.
    const struct {
        std::vector<std::string> names;
        int w, h;
    } groups[] = {
        {{"Icons2d", "Icons1d"}, 384, 960},
        {{"Roads2d", "Paths2d", "Rail2d", "Unpaved2d"}, 216, 330},
        {{"Terrain2d", "NWE-Terrain2d"}, 696, 990},
        {{"Sides2d"}, 294, 540},
        {{"Brown2d", "Green2d", "Mud2d", "Snow2d"}, 228, 448},
        {{"Brown3d", "Green3d", "Mud3d", "Snow3d"}, 1200, 1612},
        {{"Edges2d", "SnowEdges2d", "GrassEdges2d", "MudGrassEdges2d", "ShoreEdge2d", "SnowShoreEdge2d",
          "ShallowEdge2d"},
         211, 60},
        {{"Edges3d", "MudEdges3d", "SnowEdges3d", "WadiEdges3d", "MudWadiEdges3d", "GrassEdges3d", "MudGrassEdges3d",
          "ShoreEdge3d", "SnowShoreEdge3d", "ShallowEdge3d"},
         690, 175},
        {{"Water3d", "Frozen3d"}, 1200, 172},
        {{"Terrain3d", "SnowTerrain3d"}, 1200, 1625},
        {{"GreenTrees3d", "BrownTrees3d", "BarrenTrees3d", "SnowTrees3d"}, 1200, 1500},
        {{"Paddies3d"}, 1200, 625},
        {{"Sides3d", "MudSides3d", "SnowSides3d"}, 1260, 2100},
        {{"Roads3d", "MudPavedRoads3d", "SnowPaved3d", "Unpaved3d", "MudRoads3d", "SnowUnpaved3d", "Paths3d",
          "SnowPaths3d", "Railroad3d", "MudRailroad3d", "SnowRailroad3d"},
         984, 946},
        {{"Gullies3d", "MudGullies3d", "SnowGullies3d", "Streams3d", "SnowStreams3d", "Rivers3d", "SnowRivers3d",
          "SandDune3d", "MudSandDune3d"},
         240, 360},
        {{"Blocked3d", "BarrenBlocked3d", "SnowBlocked3d"}, 324, 576},
        {{"Bridges3d", "FrozenBridges3d", "SnowBridges3d", "SnFrBridges3d"}, 600, 496},
        {{"Fords3d"}, 192, 336},
        {{"icons3d"}, 1536, 384},
        {{"bases3d09", "bases3d10"}, 640, 128},
        {{"icons1d09", "icons1d10"}, 384, 576},
    };
    for (const auto& g : groups) {
        for (const std::string& name : g.names) {
            // the full-size member, and the reduced members of the sheets
            std::vector<std::pair<std::string, int>> members = demoart::SheetMembers(name + ".bmp");
            // These names are checked as single files. For "icons1d09" SheetMembers returns
            // nothing, so without this line the inner loop would be skipped and the file would go
            // unchecked. "Icons1d" is listed at the same size as "Icons2d", not at half of it. The
            // comparison is case-sensitive, so "icons3d" is still expanded.
            if (name.rfind("Icons", 0) == 0 || name.rfind("NWE-", 0) == 0 || name.rfind("icons1d", 0) == 0)
                members = {{name + ".bmp", 1}};
            for (const auto& [file, factor] : members) {
                // The division rounds down as NearestReduced does: a 690 x 175 sheet has a quarter
                // member of 172 x 43.
                EXPECT_EQ(BmpSize(out.Read(file)), (std::pair<int, int>{g.w / factor, g.h / factor})) << file;
            }
        }
    }
    // the colour key is the top-left pixel of each sheet
    EXPECT_NE(ImageMagickPixels(out / "Roads1d.bmp").find("0,0: (255,0,255)"), std::string::npos);
}

TEST(DemoArt, MasksMarkTheBackgroundOfAFigureInOneBit) {
    App();
    ScopedTempDir src, out;
    // Two 4 x 2 frames on a key; the figure is one pixel of each frame.
    src.Write("fig.txt", "size 9 2\nkey 255 0 255\nrect 1 1 1 1 200 0 0\nrect 6 0 1 1 0 0 200\n");
    // Picture and mask come from the same recipe, so the two files agree in size and in the place
    // of the figure.
    src.Write("MANIFEST", "picture fig.txt Ufig.bmp\nmask fig.txt Ofig.bit\n");
    demogen::BuildOptions options;
    options.sourceDir = src.path();
    options.outDir = out.path();
    demoart::AddArtVerbs(options);
    std::string error;
    ASSERT_TRUE(demogen::BuildGameFolder(options, &error)) << error;
    // Eight characters cover type and size only; the rest of the line is shown when the check
    // fails.
    EXPECT_EQ(Identify(out / "Ofig.bit").substr(0, 8), "BMP3 9 2") << Identify(out / "Ofig.bit");
    const std::string pixels = ImageMagickPixels(out / "Ofig.bit");
    // White (set) on the background, black under the figure; rows wider than 8 bits.
    for (const char* expected : {"0,0: (255,255,255)", "1,1: (0,0,0)", "6,0: (0,0,0)", "8,1: (255,255,255)",
                                 "8,0: (255,255,255)", "1,0: (255,255,255)"})
        EXPECT_NE(pixels.find(expected), std::string::npos) << expected << "\n" << pixels;
    std::string bytes;
    ASSERT_TRUE(platform::ReadGameFile(out / "Ofig.bit", bytes));
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 1);  // bits per pixel
    // File header, info header, two table entries of 4 bytes, and two rows of 9 bits padded to 4
    // bytes each.
    EXPECT_EQ(bytes.size(), 14u + 40 + 8 + 2 * 4);
}

// Checks for each pairing of nation and kind that the picture strip and its mask exist, have equal
// sizes and keep within the frame limits.
TEST(DemoArt, TheDemoFiguresFitTheirHexAndHaveMasks) {
    App();
    ScopedTempDir out;
    std::string error;
    // Passed as the filter of the build, so only targets starting with one of these four letters
    // are made. The match is on the start of the whole target, so a target inside a folder is
    // judged by the folder's first letter.
    auto figures = [](const std::string& t) {
        return t.rfind("U", 0) == 0 || t.rfind("O", 0) == 0 || t.rfind("M", 0) == 0 || t.rfind("X", 0) == 0;
    };
    ASSERT_TRUE(demoart::BuildManifestArt(std::string(VARNOK_SOURCE_ROOT) + "/data/demo", "mapview.manifest",
                                          out.path(), kBuildKeyText, &error, figures))
        << error;
    int strips = 0;
    for (const char* nation : {"Sov", "Ger", "Brt", "USA"})
        for (const char* kind : {"Inf", "MG", "Eng", "Mtr", "ATe", "ATl", "Truck", "Tke", "Tkl", "Art", "HQ", "Ldr"}) {
            const std::string token = std::string(nation) + kind;
            const std::string strip = Identify(out / ("U" + token + ".bmp")), mask = Identify(out / ("O" + token + ".bit"));
            int w = 0, h = 0, mw = 0, mh = 0;
            // Both numbers must be read before they are used below. Output that isn't of a BMP
            // stops the test here and prints the token with what was returned.
            ASSERT_EQ(std::sscanf(strip.c_str(), "BMP3 %d %d", &w, &h), 2) << token << ": " << strip;
            ASSERT_EQ(std::sscanf(mask.c_str(), "BMP3 %d %d", &mw, &mh), 2) << token << ": " << mask;
            // The strip is measured as six frames side by side: the width must divide by 6, and a
            // frame may be at most 84 x 84, which allows a strip up to 504 wide.
            EXPECT_EQ(w % 6, 0) << token;
            EXPECT_LE(w / 6, 84) << token;
            EXPECT_LE(h, 84) << token;
            // A mask of another size could not be laid over its strip pixel for pixel.
            EXPECT_EQ(std::pair(mw, mh), std::pair(w, h)) << token;
            ++strips;
        }
    // 4 nations times 12 kinds; a change to either list has to change this number.
    EXPECT_EQ(strips, 48);
    // The M and X variants are sampled for one figure only, and just for being readable as BMP,
    // the ".bit" masks included.
    for (const char* variant : {"MSovInf.bmp", "MSovInf.bit", "XSovInf.bmp", "XSovInf.bit"})
        EXPECT_EQ(Identify(out / variant).substr(0, 4), "BMP3") << variant;
}
