/*
 * Checks how device-independent bitmap data turns into a Bitmap. Small byte arrays written out by
 * hand are wrapped in a DibView, converted, and read back as a grid of letters to compare with the
 * expected picture. The indexed cases share one four-entry colour table: 0 white, 1 black, 2 red,
 * 3 green. Refused input must return false and leave the target null.
 */
#include <gtest/gtest.h>

#include "platform/gdi/dib.h"
#include "platform/gdi/testing/pixel_grid.h"
#include "platform/testing/scoped_temp_dir.h"

using namespace platform::gdi;
using namespace platform::gdi::testing;
using Grid = std::vector<std::string>;

namespace {

// blue, green, red, reserved
const uint8_t kTable[] = {255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};

}  // namespace

TEST(Dib, IndexedAndTrueColourRowsBecomeBitmaps) {
    // 3 x 2 pixels, bottom row stored first, rows padded to 4 bytes.
    const uint8_t bits1[] = {0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0};
    // Two pixels share a byte, the high nibble first: 0x23 0x10 gives indices 2, 3, 1, the bottom
    // row "rg#".
    const uint8_t bits4[] = {0x23, 0x10, 0, 0, 0x01, 0x20, 0, 0};
    const uint8_t bits8[] = {2, 3, 1, 0, 0, 1, 7, 0};
    // Nine bytes of pixels in blue, green, red order, then three of padding to reach the 12-byte
    // row.
    const uint8_t bits24[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
                              255, 255, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0};
    const struct {
        int bitCount;
        const uint8_t* bits;
        size_t size;
        int colours;
        Grid expected;
    } cases[] = {
        {1, bits1, sizeof bits1, 2, {"#.#", ".#."}},
        {4, bits4, sizeof bits4, 4, {".#r", "rg#"}},
        {8, bits8, sizeof bits8, 4, {".##", "rg#"}},  // index 7 lies beyond the table: black
        {24, bits24, sizeof bits24, 0, {".#r", "rgb"}},
    };
    for (const auto& c : cases) {
        const DibView dib{3, 2, c.bitCount, kTable, c.colours, c.bits, c.size};
        Bitmap b;
        ASSERT_TRUE(CreateBitmapFromDib(dib, b)) << c.bitCount;
        EXPECT_EQ(GridOf(b), c.expected) << c.bitCount;
        // Stored top row first, the same picture.
        DibView topDown = dib;
        // A negative height marks rows stored from the top, while the picture is still 2 rows
        // high.
        topDown.height = -2;
        std::vector<uint8_t> flipped(c.bits + c.size / 2, c.bits + c.size);
        flipped.insert(flipped.end(), c.bits, c.bits + c.size / 2);
        // The pointer is taken after the insert, which may move the vector's storage.
        topDown.bits = flipped.data();
        ASSERT_TRUE(CreateBitmapFromDib(topDown, b));
        EXPECT_EQ(GridOf(b), c.expected) << c.bitCount << " top-down";
    }
}

// Read through the inverted table, bits 101 would give "#.#". Copied as bits, with 1 as white,
// they give ".#.". The result 1 matches the one row supplied.
TEST(Dib, MonochromeTargetsTakeOneBitRowsUnchanged) {
    // A table that says 0 is white: the bits still land unchanged.
    const uint8_t inverted[] = {255, 255, 255, 0, 0, 0, 0, 0};
    const uint8_t bits[] = {0b10100000, 0, 0, 0};
    Bitmap mono(3, 1, BitmapFormat::Monochrome);
    EXPECT_EQ(SetDibBits(mono, DibView{3, 1, 1, inverted, 2, bits, sizeof bits}), 1);
    EXPECT_EQ(GridOf(mono), (Grid{".#."}));
}

TEST(Dib, ShortOrMalformedDataIsRefused) {
    const uint8_t bits[] = {0, 0, 0, 0};
    Bitmap b(1, 1, BitmapFormat::Color);
    EXPECT_FALSE(CreateBitmapFromDib(DibView{2, 2, 8, kTable, 4, bits, sizeof bits}, b));  // needs 8 bytes
    // The bitmap was a valid 1 x 1 before the call, so a refusal drops the earlier contents.
    EXPECT_TRUE(b.IsNull());
    EXPECT_FALSE(CreateBitmapFromDib(DibView{1, 1, 16, kTable, 4, bits, sizeof bits}, b));
    EXPECT_FALSE(CreateBitmapFromDib(DibView{0, 1, 8, kTable, 4, bits, sizeof bits}, b));
    EXPECT_FALSE(CreateBitmapFromDib(DibView{1, 1, 8, nullptr, 4, bits, sizeof bits}, b));
    // Rows round up to 4 bytes: 3 x 24 bits is 9 bytes, stored as 12, and 33 bits need 5 bytes,
    // stored as 8.
    EXPECT_EQ(DibStride(3, 24), 12u);
    EXPECT_EQ(DibStride(33, 1), 8u);
}

TEST(Dib, LoadBitmapFileReadsGameFilesCaseInsensitively) {
    platform::testing::ScopedTempDir dir(true);
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    ASSERT_TRUE(image.save(QString::fromStdString(dir / "Art.bmp"), "BMP"));
    dir.Write("broken.bmp", "BM not really");
    Bitmap b;
    ASSERT_TRUE(LoadBitmapFile("ART.BMP", b));
    EXPECT_EQ(GridOf(b), (Grid{"rb"}));
    EXPECT_FALSE(LoadBitmapFile("missing.bmp", b));
    EXPECT_FALSE(LoadBitmapFile("broken.bmp", b));
    // The picture loaded above is gone after the failed loads.
    EXPECT_TRUE(b.IsNull());
}
