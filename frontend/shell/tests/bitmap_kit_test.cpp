/*
 * Checks the drawing primitives by drawing on small targets and reading the pixels back: colour
 * packing, clipped and transparent copies, mask fills, buttons, sliders and glyph text. Picture
 * builds a source from a function of its coordinates, so a copied pixel can be compared with the
 * value its place should hold. Target owns a back buffer and selects it as the draw target, which
 * is why the drawing calls name no destination. The selection is shared, so a Target has to stay
 * alive while anything is drawn.
 */
#include <gtest/gtest.h>

#include <functional>

#include "frontend/shell/back_buffer.h"
#include "frontend/shell/bitmap_font.h"
#include "frontend/shell/screen_image.h"
#include "frontend/shell/widgets.h"

using namespace frontend;

namespace {

Bitmap Picture(int w, int h, const std::function<Pixel(int, int)>& at) {
    Bitmap b = CreateBlankBitmap(w, h);
    // Rows are reached through rowOffsets, so the function gets y counted from the top whatever
    // order the rows are stored in.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.pixels[b.rowOffsets[y] + x] = at(x, y);
    return b;
}

// Pixel (x, y) of a picture as a distinct non-zero value.
Pixel Code(int x, int y) { return static_cast<Pixel>(0x100 + y * 16 + x); }

struct Target {
    explicit Target(int w = 8, int h = 6) {
        CreateBackBuffer(buffer, w, h);
        SelectDrawTarget(&buffer);
    }
    ~Target() { DestroyBackBuffer(buffer); }
    // The rows as text: '.' for 0, '#' for anything else.
    std::string Rows() const {
        std::string s;
        for (int y = 0; y < buffer.height; ++y) {
            for (int x = 0; x < buffer.width; ++x) s += buffer.At(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    // Counts over the stored bits, not through At, so a stray write anywhere in the buffer changes
    // the result.
    int Count(Pixel v) const {
        int n = 0;
        for (Pixel p : buffer.bits) n += p == v;
        return n;
    }
    BackBuffer buffer;
};

}  // namespace

// Red sits in bits 11 to 14, green in 5 to 9, blue in 0 to 4. For (200, 200, 0), 200 / 16 = 12
// gives 0x6000 and 200 / 8 = 25 gives 0x0320, together 0x6320.
TEST(BitmapKit, PackColourKeepsFourBitsOfRedAndFiveOfGreenAndBlue) {
    EXPECT_EQ(PackColour(255, 255, 255), 0x7BFF);
    EXPECT_EQ(PackColour(0, 0, 64), 0x0008);
    EXPECT_EQ(PackColour(200, 200, 0), 0x6320);
    EXPECT_EQ(PackColour(16, 8, 8), 0x0821);
    EXPECT_EQ(PackColour(15, 7, 7), 0);  // near-black is transparent
    // Bit 10 would be red's lowest bit in a 5-5-5 pixel; it stays clear even for full red.
    EXPECT_EQ(PackColour(255, 0, 0) & 0x0400, 0);
}

TEST(BitmapKit, CopiesNeverWriteTheTargetsLastColumnOrRow) {
    Target t(640, 480);
    Bitmap full = Picture(640, 480, [](int, int) { return Pixel{0x1234}; });
    // Asking for 640 or 639 columns must give the same picture, since 639 is the most that a copy
    // writes here.
    for (int16_t w : {640, 639}) {
        // Cleared for each width, or the second pass could succeed on pixels left by the first.
        std::fill(t.buffer.bits.begin(), t.buffer.bits.end(), 0);
        BlitToBackBuffer(0, 0, &full, 0, 0, w, 480);
        EXPECT_EQ(t.Count(0x1234), 639 * 479) << w;
        EXPECT_EQ(t.buffer.At(638, 478), 0x1234);
        EXPECT_EQ(t.buffer.At(639, 0), 0);
        EXPECT_EQ(t.buffer.At(0, 479), 0);
    }
    // Stored rows run bottom-up as in a DIB: picture row 0 is the last stored row.
    EXPECT_EQ(t.buffer.pitch, -640);
    EXPECT_EQ(t.buffer.bits[479 * 640], 0x1234);
    QImage image;
    CopyBackBufferToImage(t.buffer, image);
    ASSERT_EQ(image.format(), QImage::Format_RGB555);
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(image.constScanLine(0))[0], 0x1234);
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(image.constScanLine(479))[0], 0);
}

// On the 8 x 6 target the last writable column is 6 and the last writable row 4. A 4 x 3 copy to
// (5, 3) therefore keeps columns 5 and 6 of rows 3 and 4. With a source x of -1 and width 3,
// source columns 0 and 1 land at x 1 and 2: the missing column leaves a gap and does not shift the
// rest.
TEST(BitmapKit, CopiesClipAgainstTargetAndSourceOnEverySide) {
    Bitmap src = Picture(4, 3, Code);
    const struct {
        int16_t x, y, sx, sy, w, h;
        const char* rows;
    } cases[] = {
        {1, 1, 0, 0, 4, 3, "........\n.####...\n.####...\n.####...\n........\n........\n"},
        {-2, -1, 0, 0, 4, 3, "##......\n##......\n........\n........\n........\n........\n"},
        {5, 3, 0, 0, 4, 3, "........\n........\n........\n.....##.\n.....##.\n........\n"},
        {0, 0, 2, 1, 9, 9, "##......\n##......\n........\n........\n........\n........\n"},
        {0, 0, -1, 0, 3, 1, ".##.....\n........\n........\n........\n........\n........\n"},
        {20, 0, 0, 0, 4, 3, "........\n........\n........\n........\n........\n........\n"},
        {0, 0, 5, 0, 4, 3, "........\n........\n........\n........\n........\n........\n"},
        {0, 0, 0, 0, 0, 3, "........\n........\n........\n........\n........\n........\n"},
    };
    for (const auto& c : cases) {
        Target t;
        BlitToBackBuffer(c.x, c.y, &src, c.sx, c.sy, c.w, c.h);
        EXPECT_EQ(t.Rows(), c.rows) << c.x << "," << c.y << " from " << c.sx << "," << c.sy;
    }
    Target t;
    BlitToBackBuffer(-2, -1, &src, 0, 0, 4, 3);
    EXPECT_EQ(t.buffer.At(0, 0), Code(2, 1));  // the part left of and above the target is skipped
    Bitmap none;
    BlitToBackBuffer(0, 0, &none, 0, 0, 4, 3);
    BlitToBackBuffer(0, 0, nullptr, 0, 0, 4, 3);
    // The four pixels of the first copy are still the only ones set: a picture without pixels and
    // a null one both draw nothing.
    EXPECT_EQ(t.Count(0), 8 * 6 - 4);
}

TEST(BitmapKit, TransparentCopiesAndMaskFillsSkipZeroPixels) {
    // A chequerboard: (0, 0), (2, 0) and (1, 1) hold values, the other three pixels are zero.
    Bitmap holes = Picture(3, 2, [](int x, int y) { return (x + y) % 2 ? Pixel{0} : Code(x, y); });
    Target t;
    // The ground is not zero, so a skipped pixel can be told from one overwritten with zero.
    FillTargetRect(0, 0, 8, 6, 0x0042);
    BlitTransparentToBackBuffer(1, 1, &holes, 0, 0, 3, 2);
    EXPECT_EQ(t.buffer.At(1, 1), Code(0, 0));
    EXPECT_EQ(t.buffer.At(2, 1), 0x0042);
    EXPECT_EQ(t.buffer.At(2, 2), Code(1, 1));
    // The mask only decides where to fill: its non-zero pixels come out as 0x7BFF, not as their
    // own values.
    FillThroughMask(4, 3, &holes, 0, 0, 3, 2, 0x7BFF);
    EXPECT_EQ(t.buffer.At(4, 3), 0x7BFF);
    EXPECT_EQ(t.buffer.At(5, 3), 0x0042);
    EXPECT_EQ(t.buffer.At(5, 4), 0x7BFF);
    // Copies between pictures follow the same rules.
    Bitmap dest = Picture(4, 4, [](int, int) { return Pixel{9}; });
    CopyBitmapRectTransparent(dest, 0, 0, holes, 0, 0, 3, 2);
    EXPECT_EQ(dest.At(0, 0), Code(0, 0));
    EXPECT_EQ(dest.At(1, 0), 9);
    // This copy is opaque and would store the zeros of the chequerboard, so a 9 that survives was
    // really not written.
    CopyBitmapRect(dest, 2, 2, holes, 0, 0, 3, 2);
    EXPECT_EQ(dest.At(2, 2), Code(0, 0));
    EXPECT_EQ(dest.At(3, 2), 9);  // the last column stays unwritten
    EXPECT_EQ(dest.At(2, 3), 9);
    // A fill is clipped to the target; an empty one fills nothing.
    FillTargetRect(-3, 4, 100, 100, 0x0001);
    // Rows 4 and 5 are filled over all 8 columns: unlike a copy, a fill reaches the last column
    // and row.
    EXPECT_EQ(t.Count(0x0001), 8 * 2);
    FillTargetRect(0, 0, 0, 6, 0x0002);
    FillTargetRect(0, 0, 8, -1, 0x0002);
    EXPECT_EQ(t.Count(0x0002), 0);
}

TEST(BitmapKit, ButtonsDrawTheirFaceWithoutItsLastColumnAndRow) {
    Bitmap sheet = Picture(200, 60, Code);
    ScreenButton b = CreateScreenButton(3, 4, 97, 27);
    SetButtonImage(b, 0, sheet, 10, 20);
    SetButtonImage(b, 1, sheet, 100, 0);
    SetButtonImage(b, 2, sheet, 0, 0);  // no face for other states
    EXPECT_EQ(b.up.At(0, 0), Code(10, 20));
    EXPECT_EQ(b.down.At(5, 6), Code(105, 6));
    Target t(120, 40);
    DrawButton(b);
    // A 97 x 27 button covers 96 x 26 pixels.
    EXPECT_EQ(t.Count(0), 120 * 40 - 96 * 26);
    EXPECT_EQ(t.buffer.At(3, 4), Code(10, 20));
    EXPECT_EQ(t.buffer.At(3 + 95, 4 + 25), Code(10 + 95, 20 + 25));
    EXPECT_EQ(t.buffer.At(3 + 96, 4), 0);
    SetButtonState(b, 1);
    DrawButton(b);
    EXPECT_EQ(t.buffer.At(3, 4), Code(100, 0));
    std::fill(t.buffer.bits.begin(), t.buffer.bits.end(), 0);
    SetButtonState(b, 2);  // hidden
    DrawButton(b);
    EXPECT_EQ(t.Count(0), 120 * 40);

    // The hit area is the full 97 x 27, so x runs from 3 to 99 and y from 4 to 30, one more each
    // way than the face that is drawn.
    EXPECT_TRUE(HitTestButton(b, 3, 4));
    EXPECT_TRUE(HitTestButton(b, 99, 30));
    EXPECT_FALSE(HitTestButton(b, 100, 30));  // right and bottom edges are outside
    EXPECT_FALSE(HitTestButton(b, 99, 31));
    EXPECT_FALSE(HitTestButton(b, 2, 4));
    DestroyScreenButton(b);
    EXPECT_FALSE(b.up.HasPixels() || b.down.HasPixels());
}

// The longer side sets the direction: 12 x 129 fills upwards, 150 x 8 fills to the right.
TEST(BitmapKit, SlidersFillFromTheBottomOrLeftAndMapTheMouse) {
    Target t(40, 140);
    Slider v = CreateSlider(2, 3, 12, 129);
    EXPECT_EQ(v.min, 0);
    EXPECT_EQ(v.max, 100);
    EXPECT_EQ(v.back, PackColour(0, 0, 64));
    EXPECT_EQ(v.fore, PackColour(200, 200, 0));
    DrawSlider(v);  // value 0: only the back colour, only inside the rectangle
    EXPECT_EQ(t.Count(v.back), 12 * 129);
    EXPECT_EQ(t.Count(0), 40 * 140 - 12 * 129);
    SetSliderRange(v, 0, 12);
    v.value = 6;  // trunc(129 / 12 x 6) = 64 rows from the bottom
    DrawSlider(v);
    EXPECT_EQ(t.Count(v.fore), 12 * 64);
    EXPECT_EQ(t.buffer.At(2, 3 + 129 - 1), v.fore);
    EXPECT_EQ(t.buffer.At(2, 3 + 129 - 65), v.back);

    // The value is the distance from the bottom, y = 132, scaled by 12 / 129 and truncated. At y =
    // 67 that is 65 x 12 / 129 = 6.04, so 6; at y = -40 it is 172 x 12 / 129 = 16, beyond the
    // maximum of 12.
    EXPECT_EQ(SetSliderFromMouse(v, 5, 3), 12);
    EXPECT_EQ(SetSliderFromMouse(v, 5, 3 + 129), 0);
    EXPECT_EQ(SetSliderFromMouse(v, 5, 3 + 64), 6);
    EXPECT_EQ(SetSliderFromMouse(v, 5, -40), 16);  // not clamped to the range
    EXPECT_EQ(v.value, 16);
    EXPECT_TRUE(HitTestSlider(v, 2 + 12, 3 + 129));  // edges included
    EXPECT_FALSE(HitTestSlider(v, 2 + 13, 3));

    Slider hz = CreateSlider(0, 0, 150, 8);
    hz.value = 50;
    DrawSlider(hz);
    EXPECT_EQ(t.buffer.At(0, 0), hz.fore);
    EXPECT_EQ(t.buffer.At(39, 7), hz.fore);  // 75 columns, clipped to the 40 of the target
    EXPECT_EQ(SetSliderFromMouse(hz, 75, 0), 50);
    // 149 x 100 / 150 = 99.3, truncated to 99; the full 100 needs x = 150, on the edge itself.
    EXPECT_EQ(SetSliderFromMouse(hz, 149, 0), 99);
    Slider empty = CreateSlider(0, 0, 10, 20);
    SetSliderRange(empty, 5, 5);  // an empty range maps to 0
    EXPECT_EQ(SetSliderFromMouse(empty, 0, 0), 0);
    // Drawing with an empty range has no result to compare; the call only has to return, although
    // maximum minus minimum is zero.
    DrawSlider(empty);
}

TEST(BitmapKit, FontTextFillsEachGlyphCellAtTheAdvance) {
    // Cells of 4 x 3 with an advance of 2. The sheet holds 16 x 16 cells, hence 64 x 48.
    BitmapFont font = CreateBitmapFont(4, 3, 2);
    ASSERT_EQ(font.sheet.width, 64);
    ASSERT_EQ(font.sheet.height, 48);
    // Glyph 'A' (65: column 1, row 4) is a single dot at its cell's (1, 1);
    // glyph 'B' (66) a dot at (0, 2).
    Bitmap glyphs = CreateBlankBitmap(64, 48);
    glyphs.pixels[glyphs.rowOffsets[4 * 3 + 1] + 1 * 4 + 1] = 0x7BFF;
    glyphs.pixels[glyphs.rowOffsets[4 * 3 + 2] + 2 * 4 + 0] = 0x7BFF;
    LoadFontGlyphs(font, glyphs, 0, 0, 63, 47);
    Target t(12, 6);
    // 'A' starts at (1, 1), which puts its dot at (2, 2). 'B' starts one advance further, at x =
    // 3, which puts its dot at (3, 3). 0xFF selects the last cell of the sheet, which is blank, so
    // just two pixels are set.
    DrawFontText(font, 1, 1, "AB\xFF", PackColour(200, 200, 0));
    EXPECT_EQ(t.buffer.At(2, 2), PackColour(200, 200, 0));
    EXPECT_EQ(t.buffer.At(3, 3), PackColour(200, 200, 0));
    EXPECT_EQ(t.Count(0), 12 * 6 - 2);
    DestroyBitmapFont(font);
}
