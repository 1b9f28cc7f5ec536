/*
 * Checks the copying and filling operations of a device context pixel by pixel, along with the
 * state the context keeps. The usual path is to build small bitmaps, select each into a context,
 * set colours, brush, clip or stretch mode there, draw, and then read the bitmap back as a grid of
 * letters. Attributes therefore have to be set before the drawing call they should affect.
 * Stretching is also compared with a slow reference written here, over several sizes and each
 * stretch mode used in this code.
 */
#include <gtest/gtest.h>

#include "platform/gdi/device_context.h"
#include "platform/gdi/testing/pixel_grid.h"

using namespace platform::gdi;
using namespace platform::gdi::testing;
using Grid = std::vector<std::string>;

TEST(RasterOps, AreBitwiseOnPixelValues) {
    // The bit patterns overlap only in part, so the operations give different results: s & d is
    // 0x300C05, s | d is 0xFCCFF5 and s ^ d is 0xCCC3F0. Inverting d needs the mask because the
    // top byte of a colour stays zero.
    const Color s = 0x00F0CC55, d = 0x003C0FA5, p = 0x00123456;
    const struct {
        Rop rop;
        Color expected;
    } cases[] = {
        {Rop::SrcCopy, s},
        {Rop::SrcAnd, s & d},
        {Rop::SrcPaint, s | d},
        {Rop::SrcInvert, s ^ d},
        {Rop::PatCopy, p},
        {Rop::Blackness, 0},
        {Rop::Whiteness, 0x00FFFFFF},
        {Rop::DstInvert, ~d & 0x00FFFFFF},
    };
    for (const auto& c : cases) {
        Bitmap src = SolidBitmap(2, 2, s), dst = SolidBitmap(2, 2, d);
        SelectedDc sdc(src), ddc(dst);
        ddc.SelectBrush(Brush::Solid(p));
        // Only the left column of the 2 x 2 target is covered, so (0, 1) must change while (1, 0)
        // keeps the old value.
        EXPECT_TRUE(ddc.BitBlt(0, 0, 1, 2, &sdc, 0, 0, c.rop));
        EXPECT_EQ(dst.GetPixel(0, 1), c.expected) << static_cast<int>(c.rop);
        EXPECT_EQ(dst.GetPixel(1, 0), d) << "outside the rectangle";
    }
}

// Each accepted call touches one pixel of a green row: the first turns red, the second stays
// green, and the third inverts to magenta, hence "rgm". SrcCopy needs a source that PatBlt has no
// way to supply, so it returns false and the red pixel survives.
TEST(RasterOps, PatBltTakesTheBrushAndRefusesSourceOperations) {
    Bitmap dst = SolidBitmap(3, 1, Rgb(0, 255, 0));
    SelectedDc dc(dst);
    dc.SelectBrush(Brush::Solid(Rgb(255, 0, 0)));
    EXPECT_TRUE(dc.PatBlt(0, 0, 1, 1, Rop::PatCopy));
    dc.SelectBrush(Brush::Null());
    EXPECT_TRUE(dc.PatBlt(1, 0, 1, 1, Rop::PatCopy));  // the hollow brush paints nothing
    EXPECT_TRUE(dc.PatBlt(2, 0, 1, 1, Rop::DstInvert));
    EXPECT_FALSE(dc.PatBlt(0, 0, 1, 1, Rop::SrcCopy));
    EXPECT_EQ(GridOf(dst), (Grid{"rgm"}));

    // Into a monochrome bitmap a colour becomes the nearer of black and white.
    Bitmap mono = SolidBitmap(2, 1, kBlack, BitmapFormat::Monochrome);
    SelectedDc mdc(mono);
    mdc.SelectBrush(Brush::Solid(Rgb(200, 200, 200)));
    mdc.PatBlt(0, 0, 1, 1, Rop::PatCopy);
    // Red is 255 away from black but about 361 from white in RGB distance, so it becomes black,
    // while the grey of 200 became white.
    mdc.SelectBrush(Brush::Solid(Rgb(255, 0, 0)));
    mdc.PatBlt(1, 0, 1, 1, Rop::PatCopy);
    EXPECT_EQ(GridOf(mono), (Grid{".#"}));
}

// Fills larger than the cache take another way to memory: the same pixels
// for each solid operation, rows starting and ending off any alignment,
// inside a clip of two rectangles and beside a small fill of the same call.
TEST(RasterOps, LargeSolidFillsSetExactlyTheirPixels) {
    const Color bk = Rgb(0, 0, 255), brush = Rgb(10, 200, 30);
    const struct {
        Rop rop;
        Color expected;
    } cases[] = {{Rop::PatCopy, brush}, {Rop::Blackness, kBlack}, {Rop::Whiteness, kWhite}};
    for (const auto& c : cases) {
        Bitmap dst = SolidBitmap(1203, 460, bk);
        SelectedDc dc(dst);
        dc.SelectBrush(Brush::Solid(brush));
        // The fill spans x 3 to 1199 and y 0 to 454. Within the clip that leaves rows 1 to 449 at
        // full width, plus a 4 x 4 patch at x 5 to 8, y 451 to 454. Row 450 lies between the two
        // rectangles and must keep the background.
        const Region clip = Region::FromRect({1, 1, 1202, 450}).United(Region::FromRect({5, 451, 9, 460}));
        dc.SelectClipRegion(&clip);
        EXPECT_TRUE(dc.PatBlt(3, 0, 1197, 455, c.rop));
        // The whole bitmap is read, not just the filled part, so a store that runs past either end
        // of a row is caught as well.
        for (int y = 0; y < dst.Height(); ++y)
            for (int x = 0; x < dst.Width(); ++x) {
                const bool in = x >= 3 && x < 1200 && ((y >= 1 && y < 450) || (y >= 451 && y < 455 && x >= 5 && x < 9));
                ASSERT_EQ(dst.GetPixel(x, y), in ? c.expected : bk) << int(c.rop) << " at " << x << "," << y;
            }
    }
}

// The bits become colours before the raster operation is applied, which is why SrcAnd and SrcPaint
// combine red and blue with the white destination instead of combining bits.
TEST(RasterOps, MonochromeSourceTakesTheDestinationsTextAndBackgroundColours) {
    const struct {
        Rop rop;
        Grid expected;
    } cases[] = {
        // bit 0 -> text colour (red), bit 1 -> background colour (blue)
        {Rop::SrcCopy, {"rbbr"}},
        // against white: white & red = red, white & blue = blue
        {Rop::SrcAnd, {"rbbr"}},
        // against white everything stays white
        {Rop::SrcPaint, {"...."}},
    };
    for (const auto& c : cases) {
        Bitmap m = GridBitmap({"#..#"}, BitmapFormat::Monochrome);
        Bitmap dst = SolidBitmap(4, 1, kWhite);
        SelectedDc sdc(m), ddc(dst);
        sdc.SetTextColor(Rgb(0, 255, 0));  // the source's colours play no part
        sdc.SetBkColor(Rgb(0, 255, 0));
        ddc.SetTextColor(Rgb(255, 0, 0));
        ddc.SetBkColor(Rgb(0, 0, 255));
        ddc.BitBlt(0, 0, 4, 1, &sdc, 0, 0, c.rop);
        EXPECT_EQ(GridOf(dst), c.expected) << static_cast<int>(c.rop);
    }
}

// A source pixel equal to the source context's background colour becomes white and the others
// black. With red as background, "rgrb" turns into ".#.#".
TEST(RasterOps, ColourToMonochromeMarksTheSourceBackgroundColour) {
    Bitmap src = GridBitmap({"rgrb"});
    Bitmap mono = SolidBitmap(4, 1, kBlack, BitmapFormat::Monochrome);
    SelectedDc sdc(src), mdc(mono);
    sdc.SetBkColor(Rgb(255, 0, 0));
    mdc.SetBkColor(Rgb(0, 255, 0));  // the destination's colours play no part
    mdc.BitBlt(0, 0, 4, 1, &sdc, 0, 0, Rop::SrcCopy);
    EXPECT_EQ(GridOf(mono), (Grid{".#.#"}));

    // Monochrome to monochrome copies the bits whatever the colours.
    Bitmap other = SolidBitmap(4, 1, kWhite, BitmapFormat::Monochrome);
    SelectedDc odc(other);
    odc.SetTextColor(kWhite);
    odc.SetBkColor(kBlack);
    // The colours on both contexts are set so that a conversion through them would swap black and
    // white and give "#.#.". Only a plain copy of the bits yields ".#.#".
    mdc.SetBkColor(kBlack);
    odc.BitBlt(0, 0, 4, 1, &mdc, 0, 0, Rop::SrcCopy);
    EXPECT_EQ(GridOf(other), (Grid{".#.#"}));
}

TEST(RasterOps, OutputStaysInsideTheClipRegionTheBitmapAndTheSource) {
    Bitmap src = SolidBitmap(2, 2, Rgb(255, 0, 0));
    Bitmap dst = SolidBitmap(5, 4, kWhite);
    SelectedDc sdc(src), ddc(dst);
    // Clip regions are in device pixels; the viewport origin moves only drawing.
    const Region clip = Region::FromRect({0, 0, 3, 4});
    ddc.SelectClipRegion(&clip);
    ddc.SetViewportOrg(1, 1);
    // The origin moves the blit to device pixel (1, 1). The 2 x 2 source then covers columns 1 and
    // 2 of rows 1 and 2, and the rest of the requested 4 x 4 area has no source and stays white.
    ddc.BitBlt(0, 0, 4, 4, &sdc, 0, 0, Rop::SrcCopy);  // source is only 2 x 2
    EXPECT_EQ(GridOf(dst), (Grid{".....", ".rr..", ".rr..", "....."}));

    // The clip ends before column 3, where the next blit starts, so it has to be lifted first.
    ddc.SelectClipRegion(nullptr);
    ddc.SetViewportOrg(0, 0);
    // Destination (3, 2) corresponds to source (-1, -1), so source (0, 0) lands on (4, 3). The
    // next diagonal pixel, (5, 4), is already off the 5 x 4 bitmap, leaving one red pixel.
    ddc.BitBlt(3, 2, 3, 3, &sdc, -1, -1, Rop::SrcCopy);  // source starts outside
    EXPECT_EQ(GridOf(dst), (Grid{".....", ".rr..", ".rr..", "....r"}));
    EXPECT_EQ(ddc.GetPixel(-1, 0), kInvalidColor);
}

// Copying right in place from left to right would smear the first red pixel along the row, and
// copying left from right to left would smear the last white one. Both directions are tried for
// that reason.
TEST(RasterOps, ABlitInsideOneBitmapReadsTheOldPixels) {
    Bitmap b = GridBitmap({"rgb.."});
    SelectedDc dc(b);
    dc.BitBlt(1, 0, 4, 1, &dc, 0, 0, Rop::SrcCopy);
    EXPECT_EQ(GridOf(b), (Grid{"rrgb."}));
    dc.BitBlt(0, 0, 4, 1, &dc, 1, 0, Rop::SrcCopy);
    EXPECT_EQ(GridOf(b), (Grid{"rgb.."}));
}

TEST(StretchBlt, ModesMergeShrunkPixels) {
    // Each 2 x 2 block holds one of the cases.
    const Grid source = {"#.rr..", "..rg.."};
    const struct {
        StretchMode mode;
        Grid expected;
    } cases[] = {
        {StretchMode::ColorOnColor, {"#r."}},
        {StretchMode::BlackOnWhite, {"##."}},   // AND: black wins; red & green = black
        {StretchMode::WhiteOnBlack, {".y."}},   // OR: white wins; red | green = yellow
    };
    // The blue destination differs from each expected colour, so a pixel left unwritten would
    // show.
    for (const auto& c : cases) {
        Bitmap src = GridBitmap(source), dst = SolidBitmap(3, 1, Rgb(0, 0, 255));
        SelectedDc sdc(src), ddc(dst);
        ddc.SetStretchBltMode(c.mode);
        ddc.StretchBlt(0, 0, 3, 1, &sdc, 0, 0, 6, 2, Rop::SrcCopy);
        EXPECT_EQ(GridOf(dst), c.expected) << static_cast<int>(c.mode);
    }
    Bitmap src = GridBitmap(source), dst = SolidBitmap(3, 1, kBlack);
    SelectedDc sdc(src), ddc(dst);
    ddc.SetStretchBltMode(StretchMode::Halftone);
    ddc.StretchBlt(0, 0, 3, 1, &sdc, 0, 0, 6, 2, Rop::SrcCopy);
    EXPECT_EQ(dst.GetPixel(0, 0), Rgb(191, 191, 191));  // three whites and a black, rounded
    // Red is 3 x 255 / 4 = 191.25, rounded to 191, and green is 255 / 4 = 63.75, rounded to 64.
    EXPECT_EQ(dst.GetPixel(1, 0), Rgb(191, 64, 0));
    EXPECT_EQ(dst.GetPixel(2, 0), kWhite);
}

TEST(StretchBlt, TruncatedHalvesAndQuartersAndEnlargement) {
    // 7 columns into 3: source columns 0-1, 2-3, 4-6.
    Bitmap src = GridBitmap({"#....#."}), dst = SolidBitmap(3, 1, Rgb(0, 0, 255));
    SelectedDc sdc(src), ddc(dst);
    ddc.SetStretchBltMode(StretchMode::BlackOnWhite);
    ddc.StretchBlt(0, 0, 7 / 2, 1, &sdc, 0, 0, 7, 1, Rop::SrcCopy);
    // The black pixels in columns 0 and 5 fall in the first and last blocks, and AND lets a single
    // black pixel darken its block.
    EXPECT_EQ(GridOf(dst), (Grid{"#.#"}));
    ddc.SetStretchBltMode(StretchMode::ColorOnColor);
    ddc.StretchBlt(0, 0, 7 / 4, 1, &sdc, 1, 0, 7 - 1, 1, Rop::SrcCopy);  // 6 -> 1: first pixel
    // Only column 0 is rewritten, with the white source pixel at column 1. The last two pixels
    // remain from the stretch before.
    EXPECT_EQ(GridOf(dst), (Grid{"..#"}));

    Bitmap small = GridBitmap({"rg"}), wide = SolidBitmap(5, 1, kWhite);
    SelectedDc smdc(small), wdc(wide);
    for (StretchMode m : {StretchMode::BlackOnWhite, StretchMode::Halftone}) {
        wdc.SetStretchBltMode(m);
        wdc.StretchBlt(0, 0, 5, 1, &smdc, 0, 0, 2, 1, Rop::SrcCopy);  // replication
        // Destination column i reads source column i * 2 / 5, giving 0, 0, 0, 1, 1. Each block is
        // one pixel, so neither mode has anything to merge.
        EXPECT_EQ(GridOf(wide), (Grid{"rrrgg"}));
    }
}

// The top-left block has one black pixel among four, and it alone separates the modes. The
// bottom-right block is entirely black and stays black in each of them.
TEST(StretchBlt, MonochromeMasksShrinkWithTheirMode) {
    const Grid mask = {"#...", "....", "..##", "..##"};
    const struct {
        StretchMode mode;
        Grid expected;
    } cases[] = {
        {StretchMode::BlackOnWhite, {"#.", ".#"}},
        {StretchMode::WhiteOnBlack, {"..", ".#"}},
        {StretchMode::Halftone, {"..", ".#"}},  // three of four white rounds to white
    };
    for (const auto& c : cases) {
        Bitmap src = GridBitmap(mask, BitmapFormat::Monochrome);
        Bitmap dst = SolidBitmap(2, 2, kBlack, BitmapFormat::Monochrome);
        SelectedDc sdc(src), ddc(dst);
        ddc.SetStretchBltMode(c.mode);
        ddc.StretchBlt(0, 0, 2, 2, &sdc, 0, 0, 4, 4, Rop::SrcCopy);
        EXPECT_EQ(GridOf(dst), c.expected) << static_cast<int>(c.mode);
    }
}

// Selecting returns the bitmap that was selected before, or null when refused. A context from
// CreateMemory starts with a 1 x 1 monochrome stock bitmap and falls back to it when its selected
// bitmap is destroyed.
TEST(DeviceContextState, BitmapsBelongToOneContextAndLeaveItWhenDestroyed) {
    auto a = DeviceContext::CreateMemory();
    auto b = DeviceContext::CreateMemory();
    Bitmap* stock = a->CurrentBitmap();
    ASSERT_NE(stock, nullptr);
    EXPECT_TRUE(stock->IsMonochrome());
    EXPECT_EQ(stock->Width(), 1);
    {
        // The inner scope ends this bitmap's life while it is still selected into a.
        Bitmap bmp(2, 2, BitmapFormat::Color);
        EXPECT_EQ(a->SelectBitmap(&bmp), stock);
        EXPECT_EQ(b->SelectBitmap(&bmp), nullptr);  // already in a
        EXPECT_EQ(a->CurrentBitmap(), &bmp);
    }
    EXPECT_EQ(a->CurrentBitmap(), stock);
    // A context that is default-constructed, not made by CreateMemory, refuses both the selection
    // and the blit.
    DeviceContext none;
    Bitmap c(1, 1, BitmapFormat::Color);
    EXPECT_EQ(none.SelectBitmap(&c), nullptr);
    EXPECT_FALSE(none.BitBlt(0, 0, 1, 1, a.get(), 0, 0, Rop::SrcCopy));
}

TEST(DeviceContextState, SaveAndRestoreKeepAttributesButNotTheBitmap) {
    Bitmap one(1, 1, BitmapFormat::Color), two(1, 1, BitmapFormat::Color);
    auto dc = DeviceContext::CreateMemory();
    dc->SelectBitmap(&one);
    dc->SetTextColor(Rgb(1, 2, 3));
    const Region clip = Region::FromRect({0, 0, 1, 1});
    dc->SelectClipRegion(&clip);
    const int level = dc->SaveDC();
    dc->SetTextColor(Rgb(9, 9, 9));
    dc->SetViewportOrg(5, 5);
    dc->SelectClipRegion(nullptr);
    dc->SelectBitmap(&two);
    // This second level holds the later colours. Restoring the first level by number has to
    // discard it too, so a further restore finds nothing.
    dc->SaveDC();
    EXPECT_TRUE(dc->RestoreDC(level));
    EXPECT_EQ(dc->TextColor(), Rgb(1, 2, 3));
    EXPECT_EQ(dc->ViewportOrg(), (Point{0, 0}));
    EXPECT_TRUE(dc->ClipRegion().has_value());
    // The bitmap selected after the save stays selected, unlike the colour, origin and clip
    // region, which return to their saved values.
    EXPECT_EQ(dc->CurrentBitmap(), &two);
    EXPECT_FALSE(dc->RestoreDC(-1));  // both levels are gone
}

namespace {

// The stretch written out the slow way: destination pixel (i, j) merges the
// source block [i*sw/w, (i+1)*sw/w) x [j*sh/h, (j+1)*sh/h) (at least one
// pixel; only the first with ColorOnColor) inside the source.
Color ReferenceStretchPixel(const Bitmap& src, int i, int j, int w, int h, int sx, int sy, int sw, int sh,
                            StretchMode mode, bool& found) {
    // Computes one axis of the block. Shrinking 13 to 6, k = 1 gives first = 13 / 6 = 2 and end =
    // 26 / 6 = 4, so two pixels. Enlarging 13 to 29, k = 0 starts and ends at 0, and the minimum
    // of 1 still supplies a pixel. The products are taken in 64 bits so they cannot overflow int.
    auto span = [](int k, int s, int d, int& first, int& count) {
        first = int(int64_t(k) * s / d);
        count = std::max(1, int(int64_t(k + 1) * s / d) - first);
    };
    int cx, cn, ry, rn;
    span(i, sw, w, cx, cn);
    span(j, sh, h, ry, rn);
    if (mode == StretchMode::ColorOnColor) cn = rn = 1;
    std::vector<Color> v;
    // Pixels outside the source are skipped, not counted as black, so a block across the edge
    // merges only those inside. With nothing inside, found is false and the caller expects the
    // destination unchanged.
    for (int y = sy + ry; y < sy + ry + rn; ++y)
        for (int x = sx + cx; x < sx + cx + cn; ++x)
            if (x >= 0 && y >= 0 && x < src.Width() && y < src.Height()) v.push_back(src.GetPixel(x, y));
    found = !v.empty();
    if (!found) return 0;
    Color c = v[0];
    // AND and OR work on the packed colour, which merges the three channels at once.
    if (mode == StretchMode::BlackOnWhite)
        for (Color p : v) c &= p;
    if (mode == StretchMode::WhiteOnBlack)
        for (Color p : v) c |= p;
    if (mode == StretchMode::Halftone && v.size() > 1) {
        int r = 0, g = 0, b = 0, n = int(v.size());
        for (Color p : v) r += RedOf(p), g += GreenOf(p), b += BlueOf(p);
        // Adding n / 2 rounds to the nearest value, and n counts only the pixels found: a sum of
        // 255 over 4 pixels gives 257 / 4 = 64.
        c = Rgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
    }
    return c;
}

}  // namespace

TEST(StretchBlt, MatchesTheBlockRuleForEverySizeAndMode) {
    Bitmap src(13, 11, BitmapFormat::Color);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x) src.SetPixel(x, y, Rgb(x * 19 + y, y * 23 + 7 * x, (x * y * 5) & 255));
    SelectedDc sdc(src);
    const struct {
        int w, h, sx, sy, sw, sh;
    } sizes[] = {{6, 5, 0, 0, 13, 11}, {3, 2, 1, 1, 12, 10}, {29, 17, 0, 0, 13, 11}, {7, 7, -2, 3, 9, 11},
                 {5, 9, 4, 0, 13, 5},  {1, 1, 0, 0, 13, 11}, {13, 4, 0, 0, 13, 11}};
    for (StretchMode mode :
         {StretchMode::ColorOnColor, StretchMode::BlackOnWhite, StretchMode::WhiteOnBlack, StretchMode::Halftone}) {
        for (const auto& z : sizes) {
            Bitmap dst = SolidBitmap(z.w + 2, z.h + 2, Rgb(1, 2, 3));
            SelectedDc ddc(dst);
            ddc.SetStretchBltMode(mode);
            ASSERT_TRUE(ddc.StretchBlt(1, 1, z.w, z.h, &sdc, z.sx, z.sy, z.sw, z.sh, Rop::SrcCopy));
            // The target has a one-pixel border around the stretched area, and the loops run over
            // it too. There found stays false, so the border must still hold the background.
            for (int j = -1; j <= z.h; ++j)
                for (int i = -1; i <= z.w; ++i) {
                    bool found = false;
                    const bool inside = i >= 0 && j >= 0 && i < z.w && j < z.h;
                    const Color want = inside ? ReferenceStretchPixel(src, i, j, z.w, z.h, z.sx, z.sy, z.sw, z.sh,
                                                                      mode, found)
                                              : 0;
                    EXPECT_EQ(dst.GetPixel(i + 1, j + 1), found ? want : Rgb(1, 2, 3))
                        << int(mode) << " " << z.w << "x" << z.h << " at " << i << "," << j;
                }
        }
    }
}

// Each move asks for the full 5 x 4 area, and the part without a source pixel keeps its old
// contents. The shifts go down-right, up-left, right and left, since an in-place copy needs a
// different row or column order to avoid reading pixels it has already written.
TEST(BitBlt, OverlappingMovesInsideOneBitmapReadTheOldPixels) {
    const Grid start{"rgb..", "kyc..", "mo#..", "....."};
    const struct {
        int x, y, sx, sy;
        Rop rop;
        Grid expected;
    } cases[] = {
        {1, 1, 0, 0, Rop::SrcCopy, {"rgb..", "krgb.", "mkyc.", ".mo#."}},
        {0, 0, 1, 1, Rop::SrcCopy, {"yc...", "o#...", ".....", "....."}},
        {2, 0, 0, 0, Rop::SrcCopy, {"rgrgb", "kykyc", "momo#", "....."}},
        {0, 0, 2, 0, Rop::SrcCopy, {"b....", "c....", "#....", "....."}},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        Bitmap b = GridBitmap(start);
        SelectedDc dc(b);
        dc.BitBlt(c.x, c.y, 5, 4, &dc, c.sx, c.sy, c.rop);
        EXPECT_EQ(GridOf(b), c.expected) << n;
    }
    // a rop that reads the destination too: r ^ g = y, g ^ b = c, b ^ white = y
    Bitmap b = GridBitmap({"rgb."});
    SelectedDc dc(b);
    // If the third pixel read the already changed second one, it would be blue ^ yellow = white
    // instead of cyan.
    dc.BitBlt(1, 0, 3, 1, &dc, 0, 0, Rop::SrcInvert);
    EXPECT_EQ(GridOf(b), (Grid{"rycy"}));
}
