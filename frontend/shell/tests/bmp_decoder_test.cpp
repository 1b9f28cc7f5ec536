/*
 * Checks the 8-bit BMP loader against files written by ImageMagick, so that encoder and decoder do
 * not share one mistake. SetUpTestSuite converts a computed picture once into three formats, and
 * SetUp puts the palette version into each test's folder. ExpectPicture computes the same colours
 * again and compares them with the decoded pixels. Refusals are read from the scripted message
 * boxes, which record text and caption.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "frontend/shell/bitmap.h"
#include "platform/gdi/testing/image_magick.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/test_application.h"

using namespace frontend;
using platform::testing::ScopedTempDir;

namespace {

struct Rgb {
    int r, g, b;
};

// A 5 x 4 picture of 20 colours (more than 16, so that the tool writes 8 bits).
Rgb Colour(int x, int y) {
    // i runs from 0 to 19, so red ends at 228, green at 65 and blue at 136: all channels stay
    // within a byte.
    int i = y * 5 + x;
    return {i * 12, 255 - i * 10, i * 7 + 3};
}

std::string Ppm() {
    std::string s = "P3\n5 4\n255\n";
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            Rgb c = Colour(x, y);
            s += std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + "\n";
        }
    return s;
}

struct DecoderTest : ::testing::Test {
    // The tool's files are made once for all cases.
    static void SetUpTestSuite() {
        ScopedTempDir made;
        made.Write("in.ppm", Ppm());
        // A failed conversion is reported here, but a lambda that returns a string cannot use
        // ASSERT to stop; the size check in SetUp does that.
        auto convert = [&](const std::string& how, const std::string& out) {
            EXPECT_TRUE(platform::gdi::testing::RunConvert("in.ppm " + how + " BMP3:" + out, made.path())) << how;
            return made.Read(out);
        };
        Files().pal8 = convert("-type Palette -compress None", "pal8.bmp");
        Files().true24 = convert("-type TrueColor", "true24.bmp");
        Files().rle8 = convert("-type Palette -compress RLE", "rle8.bmp");
    }
    struct ToolFiles {
        std::string pal8, true24, rle8;
    };
    static ToolFiles& Files() {
        static ToolFiles files;
        return files;
    }
    void SetUp() override {
        platform::ui::testing::TestApplication();
        pal8 = Files().pal8;
        // 54 bytes are the 14-byte file header and the 40-byte info header; the tests patch fields
        // at fixed offsets inside them.
        ASSERT_GT(pal8.size(), 54u);
        ASSERT_EQ(pal8[28], 8);  // bits per pixel as the tool wrote them
        dir.Write("pal8.bmp", pal8);
    }
    // Writes the value in place, low byte first as BMP stores it: -4 becomes FC FF FF FF.
    static void Put32(std::string& b, std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    ScopedTempDir dir{true};
    std::string pal8;
    platform::ui::ScriptedMessageBoxes boxes;
    platform::ui::ScopedMessageBoxPresenter scope{boxes};
};

void ExpectPicture(const Bitmap& b) {
    ASSERT_EQ(b.width, 5);
    ASSERT_EQ(b.height, 4);
    EXPECT_EQ(b.pitch, 5);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            Rgb c = Colour(x, y);
            // The expected colour goes through PackColour too, so the bits lost in packing do not
            // count as a difference.
            EXPECT_EQ(b.At(x, y), PackColour(c.r, c.g, c.b)) << x << "," << y;
        }
}

}  // namespace

TEST_F(DecoderTest, DecodesEightBitFilesOfAnIndependentToolInFileAndResourceForm) {
    Bitmap b = CreateBitmapFromFile("PAL8.BMP");  // game names are case-insensitive
    ExpectPicture(b);
    Bitmap r;
    // A bitmap resource has no 14-byte file header; cutting it off turns the file into the
    // resource form.
    ASSERT_TRUE(DecodeBmp8(r, std::string_view(pal8).substr(14), BmpData::kResource));
    ExpectPicture(r);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DecoderTest, RefusesOtherDepthsCompressionAndBrokenHeadersAsImageNotValid) {
    std::vector<std::pair<const char*, std::string>> bad = {
        {"24 bits", Files().true24},
        {"run-length", Files().rle8},
        {"cut short", pal8.substr(0, pal8.size() - 3)},
        {"no header", pal8.substr(0, 30)},
        {"not BM", "XY" + pal8.substr(2)},
    };
    // Each case starts from the good file and changes a single field, so the refusal can come only
    // from that field.
    auto patched = [&](const char* what, std::size_t at, uint32_t v) {
        std::string b = pal8;
        Put32(b, at, v);
        bad.emplace_back(what, b);
    };
    patched("width past the data", 18, 0xFFFF);
    // The low 16 bits of 0x10005 are 5, the true width: a decoder that narrowed the field before
    // checking it would accept this file.
    patched("width over 16 bits", 18, 0x10005);
    patched("top-down", 22, static_cast<uint32_t>(-4));
    patched("zero height", 22, 0);
    patched("300 colours", 46, 300);
    patched("core header", 14, 12);
    patched("header past the data", 14, 0x7FFFFFF0);
    for (const auto& [what, bytes] : bad) {
        dir.Write("bad.bmp", bytes);
        // Starts with pixels, so that HasPixels turning false proves that a refused file also
        // drops the earlier picture.
        Bitmap b = CreateBlankBitmap(3, 3);
        boxes.shown.clear();
        LoadBitmapFile(b, "bad.bmp");
        EXPECT_FALSE(b.HasPixels()) << what;
        ASSERT_EQ(boxes.shown.size(), 1u) << what;
        EXPECT_EQ(boxes.shown[0].text, "Image not Valid");
        EXPECT_EQ(boxes.shown[0].caption, "Load Error");
    }
}

// The two failures differ: a missing file is passed over silently and leaves the picture as it
// was, while an empty one brings up a box with its name.
TEST_F(DecoderTest, MissingFilesKeepThePictureAndEmptyFilesAreReported) {
    Bitmap b = CreateBitmapFromFile("pal8.bmp");
    LoadBitmapFile(b, "missing.bmp");
    ExpectPicture(b);
    EXPECT_TRUE(boxes.shown.empty());
    dir.Write("empty.bmp", "");
    LoadBitmapFile(b, "empty.bmp");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "empty.bmp");
    EXPECT_EQ(boxes.shown[0].caption, "Load Error");
}

TEST_F(DecoderTest, LoadsTheProgramsGlyphSheetResource) {
    Bitmap font = CreateBitmapFromResource("IDB_FONT");
    ASSERT_EQ(font.width, 256);
    ASSERT_EQ(font.height, 256);
    int lit = 0;
    // Glyph 65 is 4 x 16 + 1, so its 16 x 16 cell starts at (16, 64).
    for (int y = 4 * 16; y < 5 * 16; ++y)  // the cell of 'A': column 1, row 4
        for (int x = 16; x < 32; ++x) lit += font.At(x, y) != 0;
    EXPECT_GT(lit, 10);
    EXPECT_TRUE(boxes.shown.empty());
    CreateBitmapFromResource("IDB_NONE");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Resource Not Found");
}
