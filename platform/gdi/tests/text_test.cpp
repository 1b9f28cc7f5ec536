#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <set>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/testing/pixel_grid.h"
#include "platform/gdi/testing/store_ways.h"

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

namespace {

// The ink pixels of a bitmap, relative to (dx, dy).
std::set<std::pair<int, int>> InkAt(const Bitmap& b, int dx, int dy) {
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.GetPixel(x, y) == kInk) ink.insert({x - dx, y - dy});
    return ink;
}

// Draws text with its box's top-left at (x, y) into a new white bitmap.
std::set<std::pair<int, int>> Drawn(const std::string& text, int width, int height, int x, int y,
                                    const Region* clip = nullptr) {
    Bitmap b = SolidBitmap(width, height, kWhite);
    SelectedDc dc(b);
    Font f = Serif(11);
    f.weight = 400;  // a font no other test draws with: its runs start uncached
    dc.SelectFont(f);
    dc.SetTextColor(kInk);
    dc.SetBkMode(BkMode::Transparent);
    if (clip) dc.SelectClipRegion(clip);
    dc.TextOut(x, y, text);
    return InkAt(b, x, y);
}

}  // namespace

// A run is rasterised once and then filled from its cache: wherever it is
// drawn, on bitmaps of any row length, clipped or not, and after the cache has
// moved it to a newer generation or dropped it, its pixels stay the first
// rasterisation's.
TEST(Text, CachedRunsDrawTheSameEverywhere) {
    for (const std::string text : {"12,34", "Bois de la Ville-Haute"}) {
        // First drawn through a clip of several rectangles: span by span.
        const Region holed = Region::FromRect({0, 0, 200, 40}).Subtracted(Region::FromRect({199, 39, 200, 40}));
        const auto reference = Drawn(text, 200, 40, 3, 4, &holed);
        ASSERT_GT(reference.size(), 10u) << text;
        auto cut = [&](int dx, int dy, const Rect& visible) {
            std::set<std::pair<int, int>> kept;
            for (auto [x, y] : reference)
                if (visible.Contains({x + dx, y + dy})) kept.insert({x, y});
            return kept;
        };
        EXPECT_EQ(Drawn(text, 200, 40, 3, 4), reference) << text;
        EXPECT_EQ(Drawn(text, 200, 40, 17, 9), reference) << text;
        EXPECT_EQ(Drawn(text, 333, 50, 40, 20), reference) << text;  // another row length
        EXPECT_EQ(Drawn(text, 200, 40, 17, 9), reference) << text;   // and back
        EXPECT_EQ(Drawn(text, 200, 40, -5, -3), cut(-5, -3, {0, 0, 200, 40})) << text;
        EXPECT_EQ(Drawn(text, 40, 12, 30, 5), cut(30, 5, {0, 0, 40, 12})) << text;
        const Region window = Region::FromRect({0, 0, 12, 9});
        EXPECT_EQ(Drawn(text, 200, 40, 3, 4, &window), cut(3, 4, {0, 0, 12, 9})) << text;
    }
    // Other texts measured in the same font fill the cache's generations:
    // first the runs above move to the older one, then they are dropped.
    // Drawing in a fixed order in between links each run to the next one.
    Bitmap b = SolidBitmap(10, 10, kWhite);
    SelectedDc dc(b);
    Font f = Serif(11);
    f.weight = 400;
    dc.SelectFont(f);
    const auto first = Drawn("12,34", 200, 40, 3, 4), second = Drawn("Bois de la Ville-Haute", 200, 40, 3, 4);
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 20000; ++k) dc.GetTextExtent(std::to_string(round * 20000 + k) + "t");
        EXPECT_EQ(Drawn("12,34", 200, 40, 3, 4), first) << round;
        EXPECT_EQ(Drawn("Bois de la Ville-Haute", 333, 50, 3, 4), second) << round;
        EXPECT_EQ(Drawn("12,34", 200, 40, 3, 4), first) << round;
    }
}

// A shadowed label is exactly its two runs drawn one after the other, the
// second over the first: in each way of storing pixels the processor has,
// with either background mode, shadows on any side, at the
// bitmap's edges, through a clip of several rectangles, and in a font too big
// for the masks a label keeps.
TEST(Text, ShadowedTextIsTheShadowThenTheText) {
    const Region holed = Region::FromRect({0, 0, 60, 30}).Subtracted(Region::FromRect({18, 0, 21, 30}));
    struct Case {
        int height;
        Point at, shadow;
        const Region* clip;
    };
    const Case cases[] = {
        {-12, {20, 15}, {1, 2}, nullptr},  {-12, {2, 3}, {1, 2}, nullptr},   {-12, {20, 15}, {-1, -1}, nullptr},
        {-12, {20, 15}, {3, 0}, nullptr},  {-12, {55, 28}, {1, 1}, nullptr}, {-12, {20, 15}, {1, 1}, &holed},
        {-30, {30, 28}, {1, 1}, nullptr},
    };
    for (const StoreWay way : AvailableStoreWays()) {
        const StoreWayLimit limit(way);
        for (const BkMode mode : {BkMode::Transparent, BkMode::Opaque}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << WayName(way) << " " << int(mode) << " font " << c.height
                                                  << " at " << c.at.x << "," << c.at.y << " shadow " << c.shadow.x
                                                  << "," << c.shadow.y << (c.clip ? " clipped" : ""));
                Bitmap twice = SolidBitmap(60, 30, kWhite), once = SolidBitmap(60, 30, kWhite);
                for (Bitmap* b : {&twice, &once}) {
                    SelectedDc dc(*b);
                    dc.SelectFont(Serif(c.height));
                    dc.SetBkMode(mode);
                    dc.SetBkColor(kPaper);
                    dc.SetTextAlign(kAlignCenter | kAlignBaseline);
                    dc.SetTextColor(kInk);
                    if (c.clip) dc.SelectClipRegion(c.clip);
                    if (b == &twice) {
                        dc.SetTextColor(kBlack);
                        dc.TextOut(c.at.x + c.shadow.x, c.at.y + c.shadow.y, "7,12");
                        dc.SetTextColor(kInk);
                        dc.TextOut(c.at.x, c.at.y, "7,12");
                    } else {
                        dc.TextOutShadowed(c.at.x, c.at.y, "7,12", kBlack, c.shadow.x, c.shadow.y);
                        EXPECT_EQ(dc.TextColor(), kInk);
                    }
                }
                EXPECT_EQ(GridOf(once), GridOf(twice));
                std::set<Color> colours;
                ChangedBox(once, &colours);
                EXPECT_TRUE(colours.count(mode == BkMode::Opaque ? kPaper : kBlack) && colours.count(kInk));
            }
        }
    }
}

// A batch of shadowed labels is each label's call in turn: later labels over
// earlier ones where they overlap, each through the clip.
TEST(Text, ABatchOfShadowedTextsIsEachLabelInTurn) {
    const Region holed = Region::FromRect({0, 0, 60, 30}).Subtracted(Region::FromRect({18, 0, 21, 30}));
    const DeviceContext::TextAt labels[] = {{20, 15, "7,12"}, {24, 17, "8,13"}, {58, 29, "99,99"}, {5, 8, ""}};
    for (const StoreWay way : AvailableStoreWays()) {
        const StoreWayLimit limit(way);
        for (const Region* clip : {static_cast<const Region*>(nullptr), &holed}) {
            SCOPED_TRACE(::testing::Message() << WayName(way) << (clip ? " clipped" : ""));
            Bitmap single = SolidBitmap(60, 30, kWhite), batch = SolidBitmap(60, 30, kWhite);
            for (Bitmap* b : {&single, &batch}) {
                SelectedDc dc(*b);
                dc.SelectFont(Serif(-12));
                dc.SetBkMode(BkMode::Transparent);
                dc.SetTextAlign(kAlignCenter | kAlignBaseline);
                dc.SetTextColor(kInk);
                if (clip) dc.SelectClipRegion(clip);
                if (b == &single) {
                    for (const auto& l : labels) dc.TextOutShadowed(l.x, l.y, l.text, kBlack, 1, 1);
                } else {
                    EXPECT_TRUE(dc.TextOutShadowed(labels, kBlack, 1, 1));
                    EXPECT_TRUE(dc.TextOutShadowed(std::span<const DeviceContext::TextAt>(), kBlack, 1, 1));
                }
            }
            EXPECT_EQ(GridOf(batch), GridOf(single));
            std::set<Color> colours;
            ChangedBox(batch, &colours);
            EXPECT_TRUE(colours.count(kBlack) && colours.count(kInk));
        }
    }
    DeviceContext none;
    EXPECT_FALSE(none.TextOutShadowed(labels, kBlack, 1, 1));
}

// Labels laid out into bands and drawn band by band, in any order of bands,
// are the same labels drawn at once in the order laid out: labels on a band's
// edge, at and past the bitmap's edges, two calls of other colours and
// shadows, either background mode, through a clip of several rectangles.
TEST(Text, LabelsDrawnBandByBandAreTheLabelsDrawnAtOnce) {
    const Region holed = Region::FromRect({0, 0, 60, 30}).Subtracted(Region::FromRect({18, 0, 21, 30}));
    const DeviceContext::TextAt first[] = {{20, 15, "7,12"}, {24, 17, "8,13"}, {58, 29, "99,99"},
                                           {5, 8, ""},       {30, -3, "1,1"},  {30, 45, "2,2"}};
    const DeviceContext::TextAt second[] = {{22, 16, "3,4"}, {10, 1, "5,6"}};
    for (const StoreWay way : AvailableStoreWays()) {
        const StoreWayLimit limit(way);
        for (const BkMode mode : {BkMode::Transparent, BkMode::Opaque})
            for (const Region* clip : {static_cast<const Region*>(nullptr), &holed})
                for (const int rows : {4, 7}) {
                    SCOPED_TRACE(::testing::Message() << WayName(way) << " " << int(mode) << (clip ? " clipped" : "")
                                                      << " bands of " << rows);
                    Bitmap atOnce = SolidBitmap(60, 30, kWhite), banded = SolidBitmap(60, 30, kWhite);
                    BandedLabels laidOut;
                    laidOut.Reset(rows, (30 + rows - 1) / rows);
                    for (Bitmap* b : {&atOnce, &banded}) {
                        SelectedDc dc(*b);
                        dc.SelectFont(Serif(-12));
                        dc.SetBkMode(mode);
                        dc.SetBkColor(kPaper);
                        dc.SetTextAlign(kAlignCenter | kAlignBaseline);
                        if (clip) dc.SelectClipRegion(clip);
                        for (const bool isFirst : {true, false}) {
                            dc.SetTextColor(isFirst ? kInk : kWhite);
                            const std::span<const DeviceContext::TextAt> texts =
                                isFirst ? std::span<const DeviceContext::TextAt>(first) : second;
                            const Color shadow = isFirst ? kBlack : Rgb(0, 128, 0);
                            const int d = isFirst ? 1 : -1;
                            if (b == &atOnce)
                                dc.TextOutShadowed(texts, shadow, d, 2 * d);
                            else
                                EXPECT_TRUE(dc.LayOutShadowed(texts, shadow, d, 2 * d, laidOut));
                        }
                        if (b == &atOnce) continue;
                        EXPECT_EQ(GridOf(banded), GridOf(SolidBitmap(60, 30, kWhite))) << "drawn when laid out";
                        for (int band = laidOut.Bands() - 1; band >= 0; --band)
                            EXPECT_TRUE(dc.DrawLabelBand(laidOut, band));
                        EXPECT_FALSE(dc.DrawLabelBand(laidOut, laidOut.Bands()));
                    }
                    EXPECT_EQ(GridOf(banded), GridOf(atOnce));
                }
    }
    DeviceContext none;
    BandedLabels laidOut;
    laidOut.Reset(4, 2);
    EXPECT_FALSE(none.LayOutShadowed(first, kBlack, 1, 1, laidOut));
    EXPECT_FALSE(none.DrawLabelBand(laidOut, 0));
}

// The runs of labels laid out stay while the labels wait, however many other
// texts the font measures meanwhile (each new one a run of its cache).
TEST(Text, LaidOutLabelsKeepTheirRunsWhileTheyWait) {
    Bitmap atOnce = SolidBitmap(60, 30, kWhite), banded = SolidBitmap(60, 30, kWhite);
    const DeviceContext::TextAt labels[] = {{20, 15, "7,12"}, {40, 20, "Pinned"}};
    BandedLabels laidOut;
    laidOut.Reset(8, 4);
    for (Bitmap* b : {&atOnce, &banded}) {
        SelectedDc dc(*b);
        dc.SelectFont(Serif(-12));
        dc.SetBkMode(BkMode::Transparent);
        dc.SetTextColor(kInk);
        if (b == &atOnce) {
            dc.TextOutShadowed(labels, kBlack, 1, 1);
            continue;
        }
        ASSERT_TRUE(dc.LayOutShadowed(labels, kBlack, 1, 1, laidOut));
        for (int i = 0; i < 40000; ++i) dc.GetTextExtent("m" + std::to_string(i));
        for (int band = 0; band < laidOut.Bands(); ++band) dc.DrawLabelBand(laidOut, band);
    }
    EXPECT_EQ(GridOf(banded), GridOf(atOnce));
}
