/*
 * Checks that bitmap files become a header, a colour table and pixel rows fit for drawing. The
 * bytes come from two sources: files written by ImageMagick, which show that the reader agrees
 * with another program, and bytes built in memory, where single fields can be set wrong. Read
 * returns false on failure and the constructor that takes a file name returns nothing, but both
 * leave header null. Pictures are compared after MakeBitmapFromDib, so row order and colour lookup
 * are tested together with the header fields.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "mapview/dib_image.h"
#include "platform/gdi/testing/bmp_builder.h"
#include "platform/gdi/testing/image_magick.h"
#include "platform/testing/scoped_temp_dir.h"

using namespace platform::gdi;
using namespace platform::gdi::testing;
using platform::testing::ScopedTempDir;
using Grid = std::vector<std::string>;

namespace {

// A PPM of the given colours, row by row.
void WritePpm(const std::string& path, int w, int h, const std::vector<Color>& pixels) {
    // The stream closes when the function returns, so the file is complete before convert reads
    // it.
    std::ofstream out(path);
    // P3 is the plain-text form of PPM: the size, the highest channel value, then three numbers a
    // pixel with the top row first.
    out << "P3\n" << w << " " << h << "\n255\n";
    for (Color c : pixels) out << RedOf(c) << " " << GreenOf(c) << " " << BlueOf(c) << "\n";
}

// Lists the pixels in the order WritePpm takes them, top row first, so that the two lists compare
// directly.
std::vector<Color> PixelsOf(const Bitmap& b) {
    std::vector<Color> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) out.push_back(b.GetPixel(x, y));
    return out;
}

}  // namespace

TEST(DibImage, ReadsFilesWrittenByAnIndependentTool) {
    if (!HaveImageMagick()) GTEST_SKIP() << "convert-im6.q16 (ImageMagick) is not installed";
    // With true the folder is also entered, which is why the names below carry no path.
    ScopedTempDir dir(true);
    // Eight colours (a 4-bit palette), eighteen colours (8-bit), two (1-bit).
    const std::vector<Color> eight = {Rgb(255, 0, 0),   Rgb(0, 255, 0),     Rgb(0, 0, 255), kWhite, kBlack,
                                      kBlack,           Rgb(255, 255, 0),   Rgb(255, 0, 255), Rgb(0, 255, 255),
                                      Rgb(128, 128, 128), kWhite, Rgb(255, 0, 0), kBlack, Rgb(0, 255, 0),
                                      Rgb(0, 0, 255)};
    std::vector<Color> many;
    // The reds run from 0 to 221 in steps of 13, so all 18 colours differ and are too many for the
    // 16 places of a 4-bit palette.
    for (int i = 0; i < 18; ++i) many.push_back(Rgb(i * 13, 255 - i * 7, (i * 37) % 256));
    const std::vector<Color> two = {kWhite, kBlack, kWhite, kBlack, kBlack, kBlack, kWhite, kWhite, kWhite, kBlack};
    WritePpm(dir / "eight.ppm", 5, 3, eight);
    WritePpm(dir / "many.ppm", 6, 3, many);
    WritePpm(dir / "two.ppm", 5, 2, two);
    ASSERT_TRUE(RunConvert("eight.ppm -type palette -compress none BMP3:Pal4.bmp"));
    ASSERT_TRUE(RunConvert("many.ppm -type palette -compress none BMP3:pal8.bmp"));
    ASSERT_TRUE(RunConvert("two.ppm -type bilevel -compress none BMP3:mono1.bmp"));
    ASSERT_TRUE(RunConvert("eight.ppm -type truecolor BMP3:true24.bmp"));
    ASSERT_TRUE(RunConvert("eight.ppm -type truecolor BMP:v5header.bmp"));  // 124-byte info header
    const struct {
        const char* name;
        int bits;
        int width;
        int height;
        int colours;
        const std::vector<Color>* pixels;
    } cases[] = {
        {"PAL4.BMP", 4, 5, 3, 16, &eight}, {"pal8.bmp", 8, 6, 3, 256, &many}, {"mono1.bmp", 1, 5, 2, 2, &two},
        {"true24.bmp", 24, 5, 3, 0, &eight}, {"v5header.bmp", 24, 5, 3, 0, &eight},
    };
    for (const auto& c : cases) {
        // The first file was written as Pal4.bmp and is opened as PAL4.BMP, so the lookup must
        // ignore the case of the name.
        DibImage dib(c.name);
        ASSERT_NE(dib.header, nullptr) << c.name;
        EXPECT_EQ(dib.header->bitCount, c.bits) << c.name;
        // Holds for v5header.bmp too: its 124-byte header has to come out as a plain 40-byte one.
        EXPECT_EQ(dib.header->size, 40u) << c.name;
        EXPECT_EQ(dib.width, c.width) << c.name;
        EXPECT_EQ(dib.height, c.height) << c.name;
        // An upper bound only, because the tool may store a shorter table than the depth allows.
        EXPECT_LE(dib.colorCount, c.colours) << c.name;
        if (c.bits == 24) {
            EXPECT_EQ(dib.colorCount, 0) << c.name;
        }
        EXPECT_EQ(dib.usage, kDibRgbColors);
        Bitmap b;
        MakeBitmapFromDib(b, dib, nullptr);
        // Colours are compared and not palette indices, since the order of the table is the tool's
        // choice.
        EXPECT_EQ(PixelsOf(b), *c.pixels) << c.name;
    }
}

TEST(DibImage, RefusesWhatItCannotRead) {
    ScopedTempDir dir(true);
    const Grid g = {"rgb", "b.r"};
    std::string notBm = BmpBytes(g);
    notBm[0] = 'X';
    BmpLayout planes;
    planes.planes = 2;
    BmpLayout rle;
    rle.bitCount = 8;
    rle.compression = 1;
    BmpLayout shortHeader;
    shortHeader.headerSize = 12;
    BmpLayout sixteen;
    sixteen.bitCount = 16;
    std::string truncated = BmpBytes(g);
    // One byte missing from the last row is enough for a refusal.
    truncated.resize(truncated.size() - 1);
    std::string huge = BmpBytes(g);
    // The width field is at offset 18: 14 bytes of file header, then 4 for the info header's own
    // size.
    PutU32(huge, 18, 40000);  // wider than any bitmap, and than the file
    std::string cutTable = BmpBytes(g, BmpLayout{8});
    // The 100 bytes left hold 25 colours of four bytes, where a full 8-bit table has 256.
    cutTable.resize(14 + 40 + 100);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not BM", notBm},
        {"two planes", BmpBytes(g, planes)},
        {"compressed", BmpBytes(g, rle)},
        {"12-byte header", BmpBytes(g, shortHeader)},
        {"16 bits", BmpBytes(g, sixteen)},
        {"rows cut short", truncated},
        {"huge width", huge},
        {"colour table cut short", cutTable},
        {"file header only", BmpBytes(g).substr(0, 14)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        // A new object for each case, so the empty fields checked below can't be left from an
        // earlier one.
        DibImage dib;
        EXPECT_FALSE(dib.Read(c.bytes)) << c.what;
        EXPECT_EQ(dib.header, nullptr) << c.what;
        EXPECT_EQ(dib.bits, nullptr) << c.what;
        EXPECT_EQ(dib.width, 0) << c.what;
        EXPECT_EQ(dib.colorCount, 0) << c.what;
        EXPECT_TRUE(dib.block.empty()) << c.what;
    }
    // Real files of two refused kinds, run-length coded rows and the older OS/2 header, go through
    // the constructor.
    if (HaveImageMagick()) {
        ASSERT_TRUE(RunConvert("-size 4x2 xc:red -type palette -compress RLE BMP3:rle.bmp"));
        ASSERT_TRUE(RunConvert("-size 4x2 xc:red BMP2:os2.bmp"));
        EXPECT_EQ(DibImage("rle.bmp").header, nullptr);
        EXPECT_EQ(DibImage("os2.bmp").header, nullptr);
    }
    EXPECT_EQ(DibImage("missing.bmp").header, nullptr);
}

TEST(DibImage, ColourCountsOffsetsAndRowOrder) {
    const Grid g = {"rgb", "b.r"};
    BmpLayout over;
    over.bitCount = 8;
    over.colorsUsed = 300;  // more than 8 bits hold
    DibImage dib;
    ASSERT_TRUE(dib.Read(BmpBytes(g, over)));
    // The count is cut to the 256 colours that 8 bits can index, while the header keeps the file's
    // own 300.
    EXPECT_EQ(dib.colorCount, 256);
    EXPECT_EQ(dib.header->colorsUsed, 300u);
    EXPECT_EQ(MakePaletteFromDib(dib, 0)->entries.size(), 256u);

    BmpLayout gap;
    gap.extraGap = 10;  // rows start further on, as the file header says
    gap.topDown = true;
    ASSERT_TRUE(dib.Read(BmpBytes(g, gap)));
    // A top-down file stores its height as a negative number, here -2. After reading it is 2 and
    // the picture still comes out the right way up.
    EXPECT_EQ(dib.header->height, 2);
    Bitmap b;
    MakeBitmapFromDib(b, dib, nullptr);
    EXPECT_EQ(GridOf(b), g);

    BmpLayout four;
    four.bitCount = 4;
    four.colorsUsed = 5;
    ASSERT_TRUE(dib.Read(BmpBytes(g, four)));
    EXPECT_EQ(dib.colorCount, 5);
    // The second argument ends up as the last field of the palette entries, next to their red,
    // green and blue.
    const auto palette = MakePaletteFromDib(dib, 4);
    ASSERT_EQ(palette->entries.size(), 5u);
    EXPECT_EQ(palette->entries[0], (PaletteEntry{255, 0, 0, 4}));
    EXPECT_EQ(palette->entries[3], (PaletteEntry{255, 255, 255, 4}));

    // Read is called again on an object in use and must replace what it held. This picture has no
    // colour table, which gives a palette without entries and not a null one.
    ASSERT_TRUE(dib.Read(BmpBytes(g)));
    EXPECT_TRUE(MakePaletteFromDib(dib, 0)->entries.empty());
    EXPECT_TRUE(MakePaletteFromDib(DibImage(), 0)->entries.empty());
    // Moving keeps the pointers into the block right.
    DibImage moved = std::move(dib);
    // The source gives up its header, so only the new object still points into the block.
    EXPECT_EQ(dib.header, nullptr);
    MakeBitmapFromDib(b, moved, nullptr);
    EXPECT_EQ(GridOf(b), g);

    // 0 and -1 differ: 24 bits is a readable depth without a table, -1 marks a depth that is not
    // supported.
    const struct {
        int bits;
        int size;
    } depths[] = {{1, 2}, {4, 16}, {8, 256}, {24, 0}, {16, -1}, {32, -1}, {0, -1}};
    for (const auto& d : depths) EXPECT_EQ(GetPaletteSizeForDepth(d.bits), d.size) << d.bits;
    // A bitmap without pixels has width 0 and is no error.
    EXPECT_EQ(GetBitmapWidth(Bitmap()), 0);
    EXPECT_EQ(GetBitmapHeight(Bitmap(3, 4, BitmapFormat::Color)), 4);
}
