#include <gtest/gtest.h>

#include "platform/gdi/device_context.h"
#include "platform/gdi/testing/pixel_grid.h"

using namespace platform::gdi;
using namespace platform::gdi::testing;
using Grid = std::vector<std::string>;

TEST(RasterOps, AreBitwiseOnPixelValues) {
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
        EXPECT_TRUE(ddc.BitBlt(0, 0, 1, 2, &sdc, 0, 0, c.rop));
        EXPECT_EQ(dst.GetPixel(0, 1), c.expected) << static_cast<int>(c.rop);
        EXPECT_EQ(dst.GetPixel(1, 0), d) << "outside the rectangle";
    }
}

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
    mdc.SelectBrush(Brush::Solid(Rgb(255, 0, 0)));
    mdc.PatBlt(1, 0, 1, 1, Rop::PatCopy);
    EXPECT_EQ(GridOf(mono), (Grid{".#"}));
}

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
    ddc.BitBlt(0, 0, 4, 4, &sdc, 0, 0, Rop::SrcCopy);  // source is only 2 x 2
    EXPECT_EQ(GridOf(dst), (Grid{".....", ".rr..", ".rr..", "....."}));

    ddc.SelectClipRegion(nullptr);
    ddc.SetViewportOrg(0, 0);
    ddc.BitBlt(3, 2, 3, 3, &sdc, -1, -1, Rop::SrcCopy);  // source starts outside
    EXPECT_EQ(GridOf(dst), (Grid{".....", ".rr..", ".rr..", "....r"}));
    EXPECT_EQ(ddc.GetPixel(-1, 0), kInvalidColor);
}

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
    EXPECT_EQ(dst.GetPixel(1, 0), Rgb(191, 64, 0));
    EXPECT_EQ(dst.GetPixel(2, 0), kWhite);
}

TEST(StretchBlt, TruncatedHalvesAndQuartersAndEnlargement) {
    // 7 columns into 3: source columns 0-1, 2-3, 4-6.
    Bitmap src = GridBitmap({"#....#."}), dst = SolidBitmap(3, 1, Rgb(0, 0, 255));
    SelectedDc sdc(src), ddc(dst);
    ddc.SetStretchBltMode(StretchMode::BlackOnWhite);
    ddc.StretchBlt(0, 0, 7 / 2, 1, &sdc, 0, 0, 7, 1, Rop::SrcCopy);
    EXPECT_EQ(GridOf(dst), (Grid{"#.#"}));
    ddc.SetStretchBltMode(StretchMode::ColorOnColor);
    ddc.StretchBlt(0, 0, 7 / 4, 1, &sdc, 1, 0, 7 - 1, 1, Rop::SrcCopy);  // 6 -> 1: first pixel
    EXPECT_EQ(GridOf(dst), (Grid{"..#"}));

    Bitmap small = GridBitmap({"rg"}), wide = SolidBitmap(5, 1, kWhite);
    SelectedDc smdc(small), wdc(wide);
    for (StretchMode m : {StretchMode::BlackOnWhite, StretchMode::Halftone}) {
        wdc.SetStretchBltMode(m);
        wdc.StretchBlt(0, 0, 5, 1, &smdc, 0, 0, 2, 1, Rop::SrcCopy);  // replication
        EXPECT_EQ(GridOf(wide), (Grid{"rrrgg"}));
    }
}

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

TEST(DeviceContextState, BitmapsBelongToOneContextAndLeaveItWhenDestroyed) {
    auto a = DeviceContext::CreateMemory();
    auto b = DeviceContext::CreateMemory();
    Bitmap* stock = a->CurrentBitmap();
    ASSERT_NE(stock, nullptr);
    EXPECT_TRUE(stock->IsMonochrome());
    EXPECT_EQ(stock->Width(), 1);
    {
        Bitmap bmp(2, 2, BitmapFormat::Color);
        EXPECT_EQ(a->SelectBitmap(&bmp), stock);
        EXPECT_EQ(b->SelectBitmap(&bmp), nullptr);  // already in a
        EXPECT_EQ(a->CurrentBitmap(), &bmp);
    }
    EXPECT_EQ(a->CurrentBitmap(), stock);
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
    dc->SaveDC();
    EXPECT_TRUE(dc->RestoreDC(level));
    EXPECT_EQ(dc->TextColor(), Rgb(1, 2, 3));
    EXPECT_EQ(dc->ViewportOrg(), (Point{0, 0}));
    EXPECT_TRUE(dc->ClipRegion().has_value());
    EXPECT_EQ(dc->CurrentBitmap(), &two);
    EXPECT_FALSE(dc->RestoreDC(-1));  // both levels are gone
}
