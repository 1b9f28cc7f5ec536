#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <set>

#include "platform/gdi/device_context.h"
#include "platform/gdi/testing/pixel_grid.h"

using namespace platform::gdi;
using namespace platform::gdi::testing;

namespace {

const Color kInk = Rgb(255, 0, 0);
const Color kPaper = Rgb(0, 0, 255);

// The box of every pixel that is no longer white, and the colours seen.
Rect ChangedBox(const Bitmap& b, std::set<Color>* colours = nullptr) {
    Rect box{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const Color c = b.GetPixel(x, y);
            if (c == kWhite) continue;
            if (colours) colours->insert(c);
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    return box;
}

Font Serif(int height) {
    Font f;
    f.faceName = "Times New Roman";
    f.height = height;
    f.weight = 700;
    return f;
}

}  // namespace

TEST(Text, TextOutAnchorsByAlignment) {
    const char* text = "HIH";
    const struct {
        int align;
        int dx;  // multiples of half the width to the left
        int dy;  // 0 top, 1 ascent, 2 height
    } cases[] = {
        {kAlignLeft | kAlignTop, 0, 0},
        {kAlignCenter | kAlignBaseline, 1, 1},
        {kAlignRight | kAlignBottom, 2, 2},
    };
    for (const auto& c : cases) {
        Bitmap b = SolidBitmap(120, 80, kWhite);
        SelectedDc dc(b);
        dc.SelectFont(Serif(20));
        dc.SetTextColor(kInk);
        dc.SetBkColor(kPaper);
        dc.SetTextAlign(c.align);
        dc.SetViewportOrg(10, 5);
        const Size extent = dc.GetTextExtent(text);
        const TextMetrics tm = dc.GetTextMetrics();
        ASSERT_GT(extent.cx, 10);
        EXPECT_EQ(extent.cy, tm.height);
        dc.TextOut(50, 35, text);
        const int left = 60 - (c.dx == 1 ? extent.cx / 2 : c.dx == 2 ? extent.cx : 0);
        const int top = 40 - (c.dy == 1 ? tm.ascent : c.dy == 2 ? tm.height : 0);
        std::set<Color> colours;
        EXPECT_EQ(ChangedBox(b, &colours), Rect::FromSize(left, top, extent.cx, extent.cy)) << c.align;
        // Nothing blended: only the text and background colours appear.
        EXPECT_EQ(colours, (std::set<Color>{kInk, kPaper})) << c.align;
    }
}

TEST(Text, TransparentTextLeavesTheBackground) {
    Bitmap b = SolidBitmap(80, 40, kWhite);
    SelectedDc dc(b);
    dc.SelectFont(Serif(-16));
    dc.SetTextColor(kInk);
    dc.SetBkMode(BkMode::Transparent);
    dc.TextOut(5, 5, "HIH");
    std::set<Color> colours;
    const Rect box = ChangedBox(b, &colours);
    EXPECT_EQ(colours, (std::set<Color>{kInk}));
    const Size extent = dc.GetTextExtent("HIH");
    EXPECT_GE(box.left, 5);
    EXPECT_LE(box.right, 5 + extent.cx);
    EXPECT_GE(box.top, 5);
    EXPECT_LE(box.bottom, 5 + extent.cy);
}

TEST(Text, DrawTextCentresInItsRectangleAndClipsToIt) {
    Bitmap b = SolidBitmap(100, 50, kWhite);
    SelectedDc dc(b);
    dc.SelectFont(Serif(14));
    dc.SetTextColor(kInk);
    dc.SetBkColor(kPaper);
    Rect rect{10, 10, 90, 40};
    const Size extent = dc.GetTextExtent("HIH");
    EXPECT_EQ(dc.DrawText("HIH", rect, kDtCenter | kDtVCenter | kDtSingleLine), extent.cy);
    EXPECT_EQ(ChangedBox(b), Rect::FromSize(10 + (80 - extent.cx) / 2, 10 + (30 - extent.cy) / 2, extent.cx,
                                            extent.cy));

    Bitmap c = SolidBitmap(100, 50, kWhite);
    SelectedDc cdc(c);
    cdc.SelectFont(Serif(14));
    cdc.SetBkColor(kPaper);
    Rect narrow{20, 10, 24, 40};
    cdc.DrawText("HIH", narrow, kDtLeft | kDtSingleLine);
    EXPECT_EQ(ChangedBox(c), (Rect{20, 10, 24, 10 + extent.cy}));
    cdc.DrawText("HIH", narrow, kDtLeft | kDtSingleLine | kDtNoClip);
    EXPECT_EQ(ChangedBox(c).right, 20 + extent.cx);

    Rect measure{5, 5, 6, 6};
    cdc.DrawText("HIH\nHIHIH", measure, kDtCalcRect);
    EXPECT_EQ(measure.bottom, 5 + 2 * extent.cy);
    EXPECT_EQ(measure.right, 5 + cdc.GetTextExtent("HIHIH").cx);
}

TEST(Text, FacesMapToFreeFontsWithoutAntiAliasing) {
    EXPECT_EQ(MappedFamily("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(MappedFamily("TIMES ROMAN"), "Liberation Serif");
    EXPECT_EQ(MappedFamily("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(MappedFamily("No Such Face"), "Liberation Sans");
    const QFont cell = ResolveFont(Serif(14));
    EXPECT_TRUE(cell.styleStrategy() & QFont::NoAntialias);
    EXPECT_LE(QFontMetrics(cell).height(), 14);
    EXPECT_GE(QFontMetrics(cell).height(), 12);
    EXPECT_EQ(ResolveFont(Serif(-14)).pixelSize(), 14);
    EXPECT_EQ(ResolveFont(Serif(14)).weight(), QFont::Bold);
}
