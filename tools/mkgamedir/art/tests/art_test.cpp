#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/testing/scoped_temp_dir.h"
#include "tools/mkgamedir/art/art_verbs.h"
#include "tools/mkgamedir/art/bmp_writer.h"
#include "tools/mkgamedir/art/picture_recipe.h"
#include "tools/mkgamedir/art/wave_recipe.h"

using platform::testing::ScopedTempDir;

namespace {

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
    std::string out;
    FILE* p = ::popen(("convert-im6.q16 '" + path + "' txt:- 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

std::string Identify(const std::string& path) {
    std::string out;
    FILE* p = ::popen(("identify-im6.q16 -format '%m %w %h %r %k' '" + path + "' 2>&1").c_str(), "r");
    char buf[512];
    std::size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (p) ::pclose(p);
    return out;
}

}  // namespace

TEST(DemoArt, PictureRecipesBecomeEightBitFilesThatAnotherToolReads) {
    App();
    ScopedTempDir src, out;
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

    EXPECT_EQ(Identify(out / "Face.bmp"), "BMP3 8 6 PseudoClass sRGB  3");
    std::string pixels = ImageMagickPixels(out / "Face.bmp");
    for (const char* expected : {"0,0: (200,100,50)", "7,5: (200,100,50)", "1,1: (10,20,30)", "2,2: (0,255,0)",
                                 "4,3: (0,255,0)", "5,3: (10,20,30)"})
        EXPECT_NE(pixels.find(expected), std::string::npos) << expected << "\n" << pixels;

    std::string wave = out.Read("Click.wav");
    ASSERT_GT(wave.size(), 44u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wave.substr(36, 4), "data");
    const std::size_t samples = (20 + 10 + 100) * 11025 / 1000;  // 1433 at 11025 Hz, one byte each
    EXPECT_NEAR(static_cast<double>(wave.size() - 44), static_cast<double>(samples), 2.0);
    EXPECT_EQ(static_cast<uint8_t>(wave[24]) | static_cast<uint8_t>(wave[25]) << 8, 11025);
}

TEST(DemoArt, RefusesBadRecipesAndTooManyColours) {
    App();
    ScopedTempDir src;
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
        src.Write("bad.txt", c.recipe);
        QImage image;
        std::string error;
        EXPECT_FALSE(demoart::DrawPictureRecipe(src / "bad.txt", image, &error)) << c.recipe;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    QImage many(300, 1, QImage::Format_RGB32);
    for (int x = 0; x < 300; ++x) many.setPixel(x, 0, qRgb(x % 256, x / 256, 7));
    std::string bytes, error;
    EXPECT_FALSE(demoart::EncodeBmp8(many, true, bytes, &error));
    // The resource form starts with the info header.
    ASSERT_TRUE(demoart::EncodeBmp8(many.copy(0, 0, 5, 1), false, bytes, &error));
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 40);
    EXPECT_EQ(bytes.size(), 40u + 5 * 4 + 8);

    std::string wave;
    EXPECT_FALSE(demoart::RenderWaveRecipe("tone 100\n", wave, &error));
    EXPECT_FALSE(demoart::RenderWaveRecipe("# nothing\n", wave, &error));
    EXPECT_FALSE(demoart::RenderWaveRecipe("hum 10 440\n", wave, &error));
}
