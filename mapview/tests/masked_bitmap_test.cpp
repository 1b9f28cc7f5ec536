/*
 * Checks colour-keyed bitmaps, sprite animation, figure masks, pooled and offscreen contexts,
 * picture files and the font and pen helpers. The drawing tests spell a small picture as rows of
 * letters, turn it into a bitmap, draw it onto an in-memory destination and read that back as
 * letters to compare. In these grids '#' is black, '.' white and 'y' yellow; in a mask '#' marks
 * opaque pixels and '.' transparent ones.
 */
#include <gtest/gtest.h>

#include "mapview/gdi_helpers.h"
#include "mapview/masked_bitmap.h"
#include "platform/gdi/testing/bmp_builder.h"
#include "platform/testing/scoped_temp_dir.h"

using namespace platform::gdi;
using namespace platform::gdi::testing;
using Grid = std::vector<std::string>;

namespace {

// The picture takes the route of a real file: it is encoded as BMP bytes and parsed again. A
// failed read is reported but does not stop the test, so the image is returned either way.
DibImage Dib(const Grid& g, const BmpLayout& layout = {}) {
    DibImage dib;
    EXPECT_TRUE(dib.Read(BmpBytes(g, layout)));
    return dib;
}

}  // namespace

// Pixels equal to the key turn white in the mask and black in the image. In row "mmr" the key is
// 'm', giving mask "..#" and image "##r". Drawn over yellow, AND with white keeps the yellow and
// OR with black leaves it so, while AND with black clears the third pixel and OR then sets it to
// red.
TEST(MaskedBitmap, MaskComesFromTheTopLeftPixel) {
    const struct {
        Grid picture;
        Grid image;
        Grid mask;
    } cases[] = {
        {{"mmr", "gmb"}, {"##r", "g#b"}, {"..#", "#.#"}},
        // a black key: the mask is built, the image stays as it was
        {{"#r#", "g#b"}, {"#r#", "g#b"}, {".#.", "#.#"}},
    };
    for (const auto& c : cases) {
        CMaskedBitmap masked(Dib(c.picture), nullptr);
        EXPECT_EQ(masked.KeyColor(), GridColor(c.picture[0][0]));
        EXPECT_EQ(GridOf(masked), c.image);
        EXPECT_TRUE(masked.Mask().IsMonochrome());
        EXPECT_EQ(GridOf(masked.Mask()), c.mask);

        // Yellow occurs in neither picture, so a yellow pixel in the result can only be
        // destination that showed through.
        Bitmap dest = SolidBitmap(3, 2, Rgb(255, 255, 0));
        SelectedDc dc(dest);
        masked.DrawMasked(&dc, {0, 0, 3, 2}, {0, 0});
        Grid expected = c.picture;
        for (auto& row : expected)
            for (char& ch : row)
                if (ch == c.picture[0][0]) ch = 'y';
        EXPECT_EQ(GridOf(dest), expected);
    }
}

TEST(MaskedBitmap, ScaledCopiesStretchImageAndMaskSeparately) {
    CMaskedBitmap source(Dib({"mmrrg", "mmrrg", "bbbbb"}), nullptr);
    CMaskedBitmap nearest(source, nullptr, 1, 2, StretchMode::ColorOnColor);
    EXPECT_EQ(nearest.Width(), 2);  // 5 / 2 and 3 / 2, truncated
    EXPECT_EQ(nearest.Height(), 1);
    // The copy's own top-left image pixel is already black, so the key has to be carried over from
    // the source and cannot be read again from the image.
    EXPECT_EQ(nearest.KeyColor(), Rgb(255, 0, 255));
    EXPECT_EQ(GridOf(nearest), (Grid{"#r"}));
    EXPECT_EQ(GridOf(nearest.Mask()), (Grid{".#"}));

    // Black-on-white shrinks the mask (opaque wins) but the image by halftone;
    // the mask is not rebuilt from the key.
    CMaskedBitmap edge(Dib({"mrrr", "mmrr"}), nullptr);
    // The left 2 x 2 block has mask ".#" over "..", and its one opaque pixel makes the result
    // opaque. The image block holds one red pixel and three blackened ones, so halftone averages
    // it to 255 / 4, rounded to 64. The right block is red and opaque throughout.
    CMaskedBitmap half(edge, nullptr, 1, 2, StretchMode::BlackOnWhite);
    EXPECT_EQ(GridOf(half.Mask()), (Grid{"##"}));
    EXPECT_EQ(half.GetPixel(0, 0), Rgb(64, 0, 0));
    EXPECT_EQ(half.GetPixel(1, 0), Rgb(255, 0, 0));
}

// The masked draw takes one pass over the pixels where it can; it leaves
// them as the mask and image blits do: a scaled copy whose image is not black
// under the mask, other text and background colours, a viewport origin and
// rectangles partly off the destination.
TEST(MaskedBitmap, DrawsWhatTheMaskAndImageBlitsDraw) {
    CMaskedBitmap source(Dib({"mmrrgb", "mrbgmm", "bbmmrg", "gmrbmm"}), nullptr);
    // 6 x 4 scaled by 5 / 4 gives 7 x 5 (7.5 truncated), exactly the size of the destination.
    CMaskedBitmap blurred(source, nullptr, 5, 4, StretchMode::WhiteOnBlack);
    // Red depends on the column and green on the row, so no two pixels are alike and a draw that
    // is off by one pixel shows up. The largest component is 180, so nothing overflows.
    auto pattern = [] {
        Bitmap b = SolidBitmap(7, 5, 0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) b.SetPixel(x, y, Rgb(30 * x, 40 * y + 3, 77 + x * y));
        return b;
    };
    // Right and bottom edges are exclusive. On the 7 x 5 destination the second rectangle hangs
    // over the left and top, the third over the right and bottom, and the fourth, moved by its
    // origin to (-1, 2), over the left and bottom. The last case changes the colours because a
    // monochrome mask blitted to a colour context takes its two values from the text and
    // background colours.
    const struct {
        Color text, bk;
        Point origin;
        Rect dest;
        Point from;
    } cases[] = {
        {kBlack, kWhite, {0, 0}, {1, 1, 5, 4}, {0, 0}},
        {kBlack, kWhite, {0, 0}, {-2, -1, 3, 3}, {1, 0}},
        {kBlack, kWhite, {0, 0}, {4, 2, 10, 8}, {0, 1}},
        {kBlack, kWhite, {-1, 2}, {0, 0, 6, 4}, {0, 0}},
        {Rgb(10, 200, 30), Rgb(250, 5, 128), {0, 0}, {0, 0, 7, 5}, {0, 0}},
    };
    for (const CMaskedBitmap* sprite : {&source, &blurred})
        for (const auto& c : cases) {
            Bitmap drawn = pattern(), blitted = pattern();
            SelectedDc one(drawn), two(blitted);
            for (DeviceContext* dc : {static_cast<DeviceContext*>(&one), static_cast<DeviceContext*>(&two)}) {
                dc->SetTextColor(c.text);
                dc->SetBkColor(c.bk);
                dc->SetViewportOrg(c.origin.x, c.origin.y);
            }
            sprite->DrawMasked(&one, c.dest, c.from);
            // The reference result. The mask has to go first: it clears the opaque pixels that the
            // image is then ORed into. In the other order the AND would wipe the image out again.
            BitBltRect(&two, c.dest, &sprite->MaskDC(), c.from, Rop::SrcAnd);
            BitBltRect(&two, c.dest, &sprite->ImageDC(), c.from, Rop::SrcPaint);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x)
                    ASSERT_EQ(drawn.Row(y)[x], blitted.Row(y)[x])
                        << "pixel " << x << ", " << y << " of a " << sprite->Width() << " x " << sprite->Height()
                        << " sprite at " << c.dest.left << ", " << c.dest.top;
        }
}

TEST(MaskedBitmap, AFileThatCannotBeReadGivesAnEmptyPicture) {
    CMaskedBitmap empty(DibImage("missing.bmp"), nullptr);
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(GetBitmapWidth(empty), 0);
    Bitmap dest = SolidBitmap(2, 1, kWhite);
    SelectedDc dc(dest);
    // Drawing an empty picture must be harmless and leave the white destination as it was.
    empty.DrawMasked(&dc, {0, 0, 2, 1}, {0, 0});
    EXPECT_EQ(GridOf(dest), (Grid{".."}));
}

TEST(SpriteAnimation, StepsThroughFramesAndLoops) {
    // Three frames of 1 x 2; the top pixel is the key except in frame 1.
    CMaskedBitmap strip(Dib({"mrm", "rgb"}), nullptr);
    // A loop value of -1 ends the animation after the last frame; otherwise it is the frame to go
    // back to, so 1 plays 0, 1, 2, 1, 2, 1.
    struct Run {
        int loop;
        bool restoring;
        std::vector<Grid> after;  // the canvas after each step
        std::vector<bool> results;
    };
    const Run runs[] = {
        {-1, false, {{"yyy", "yry"}, {"yry", "ygy"}, {"yry", "yby"}, {"yry", "yby"}}, {true, true, true, false}},
        {-1, true, {{"yyy", "yry"}, {"yry", "ygy"}, {"yyy", "yby"}, {"yyy", "yyy"}}, {true, true, true, false}},
        {1, true,
         {{"yyy", "yry"}, {"yry", "ygy"}, {"yyy", "yby"}, {"yry", "ygy"}, {"yyy", "yby"}, {"yry", "ygy"}},
         {true, true, true, true, true, true}},
    };
    for (const Run& run : runs) {
        Bitmap canvas = SolidBitmap(3, 2, Rgb(255, 255, 0));
        SelectedDc dc(canvas);
        SpriteAnimation anim(&dc, 1, 2);
        anim.Start(&dc, {1, 0, 2, 2}, &strip, {0, 0}, 3, run.loop);
        for (size_t i = 0; i < run.after.size(); ++i) {
            // Plain stepping draws over what is there, so the red top of frame 1 still shows
            // through the transparent top of frame 2. The restoring step puts the background back
            // first, and the step that returns false also removes the last frame.
            const bool more = run.restoring ? anim.StepRestoring(&dc) : anim.Step(&dc);
            EXPECT_EQ(more, run.results[i]) << run.loop << run.restoring << " step " << i;
            EXPECT_EQ(GridOf(canvas), run.after[i]) << run.loop << run.restoring << " step " << i;
        }
    }
    // SetFrame moves the source along the strip; DrawCurrent does not advance.
    Bitmap canvas = SolidBitmap(3, 2, Rgb(255, 255, 0));
    SelectedDc dc(canvas);
    SpriteAnimation anim(&dc, 1, 2);
    anim.Start(&dc, {0, 0, 1, 2}, &strip, {0, 0}, 3, -1);
    anim.SetFrame(2);
    EXPECT_EQ(anim.sourceX, 2);
    anim.DrawCurrent(&dc);
    anim.DrawCurrent(&dc);
    EXPECT_EQ(anim.currentFrame, 2);
    EXPECT_EQ(GridOf(canvas), (Grid{"yyy", "byy"}));
}

TEST(FigureMask, FillsTheFigureFromTheColourSource) {
    Bitmap sheet = GridBitmap({"rgby", "cmko"});
    SelectedDc colours(sheet);
    // Bits are taken unchanged whatever the file's colour table says: here
    // the table lists white first, so '.' is bit 0 (figure) and '#' bit 1.
    BmpLayout oneBit;
    oneBit.bitCount = 1;
    FigureMask figure(&colours, Dib({".#", "#."}, oneBit), 2, 2);
    EXPECT_EQ(GridOf(figure.maskBitmap), (Grid{"#.", ".#"}));
    Bitmap dest = SolidBitmap(3, 3, Rgb(255, 255, 0));
    SelectedDc dc(dest);
    // The arguments are the destination, the origin in the colour sheet and the origin in the
    // mask. Figure pixels (0, 0) and (1, 1) therefore take sheet pixels (1, 0) and (2, 1), which
    // are 'g' and 'k'.
    figure.Draw(&dc, {1, 1}, {1, 0}, {0, 0});
    EXPECT_EQ(GridOf(dest), (Grid{"yyy", "ygy", "yyk"}));

    FigureMask wide(&colours, Dib({"....", "##.."}, oneBit), 4, 2);
    // Black wins in this mode, so the left block, half figure and half not, still shrinks to a
    // figure pixel.
    FigureMask half(wide, 1, 2, StretchMode::BlackOnWhite);
    EXPECT_EQ(half.workBitmap.Width(), 2);
    EXPECT_EQ(half.workBitmap.Height(), 1);
    EXPECT_EQ(GridOf(half.maskBitmap), (Grid{"##"}));
}

TEST(MemDCPool, ContextsAreReusedInTheOrderTheyCameBack) {
    // The pool is shared by the whole process. Taking every free context and holding it until the
    // end makes the counts and the order below independent of earlier tests.
    std::vector<std::unique_ptr<CPooledMemDC>> hold;
    while (MemDCPool::Instance().FreeCount() > 0) hold.push_back(std::make_unique<CPooledMemDC>());
    auto a = std::make_unique<CPooledMemDC>();
    auto b = std::make_unique<CPooledMemDC>();
    const DcHandle* ha = a->Handle();
    const DcHandle* hb = b->Handle();
    EXPECT_NE(ha, hb);
    a->SetTextColor(Rgb(1, 2, 3));
    a.reset();
    b.reset();
    EXPECT_EQ(MemDCPool::Instance().FreeCount(), 2u);
    CPooledMemDC c;
    CPooledMemDC d;
    EXPECT_EQ(c.Handle(), ha);
    EXPECT_EQ(d.Handle(), hb);
    EXPECT_EQ(c.TextColor(), Rgb(1, 2, 3));  // the last user's colours stay
    const DcHandle* he = nullptr;
    {
        // Both returned contexts are in use by c and d, so the pool has none free here and the one
        // e gives back is the only one f can receive.
        CPooledMemDC e;
        he = e.Handle();
    }
    {
        CPooledMemDC f;
        EXPECT_EQ(f.Handle(), he);  // one after the other: the same context
    }
    Bitmap picture(2, 2, BitmapFormat::Color);
    Bitmap* original = c.OriginalBitmap();
    c.SelectBitmap(&picture);
    // picture is declared after c and so is destroyed before it; c must not still have it selected
    // by then.
    c.RestoreOriginalBitmap();
    EXPECT_EQ(c.CurrentBitmap(), original);
}

TEST(OffscreenDC, SavesAndRestoresARectangle) {
    Bitmap canvas = GridBitmap({"rgb", "cmk"});
    SelectedDc dc(canvas);
    COffscreenDC saved(&dc, 2, 1);
    EXPECT_FALSE(saved.Image().IsMonochrome());
    saved.SaveBackground(&dc, {1, 1, 3, 2});
    EXPECT_TRUE(saved.IsSaved());
    dc.FillRect({0, 0, 3, 2}, Brush::Solid(kBlack));
    // No rectangle is passed: the saved one is remembered, and only its two pixels come back out
    // of the black.
    saved.RestoreBackground(&dc);
    EXPECT_EQ(GridOf(canvas), (Grid{"###", "#mk"}));
    // Compatible with a context that holds a monochrome bitmap: monochrome.
    auto memory = DeviceContext::CreateMemory();
    EXPECT_TRUE(COffscreenDC(memory.get(), 1, 1).Image().IsMonochrome());
}

TEST(BitmapDC, DrawsAPictureFileAndNothingForAMissingOne) {
    platform::testing::ScopedTempDir dir(true);
    dir.Write("Card.bmp", BmpBytes({"rg", "bk"}, BmpLayout{8}));
    // The name differs in case from the file written above and must still find it.
    BitmapDC card("CARD.BMP", nullptr);
    EXPECT_EQ(card.GetHeight(), 2);
    Bitmap dest = SolidBitmap(3, 1, kWhite);
    SelectedDc dc(dest);
    card.Draw(&dc, {1, 0, 3, 1}, {0, 1});
    EXPECT_EQ(GridOf(dest), (Grid{".bk"}));
    card.Release();
    // A second release must do no harm.
    card.Release();
    EXPECT_EQ(card.GetHeight(), 0);
    BitmapDC missing("missing.bmp", nullptr);
    EXPECT_EQ(missing.GetHeight(), 0);
    missing.Draw(&dc, {0, 0, 3, 1}, {0, 0});
    EXPECT_EQ(GridOf(dest), (Grid{".bk"}));
}

TEST(GdiHelpers, MakeFontTakesPitchAndFamilyAfterTheWeight) {
    // The face name comes first, and pitch and family follow the weight instead of standing near
    // the end as in the Win32 CreateFont. Numbers and flags convert to each other silently, so a
    // mixed-up order would still compile.
    const auto f = MakeFont("Times Roman", 14, 3, 1, 2, 700, 34, true, false, true, 1, 4, 5, 6);
    EXPECT_EQ(f->faceName, "Times Roman");
    EXPECT_EQ(f->height, 14);
    EXPECT_EQ(f->width, 3);
    EXPECT_EQ(f->escapement, 1);
    EXPECT_EQ(f->orientation, 2);
    EXPECT_EQ(f->weight, 700);
    EXPECT_EQ(f->pitchAndFamily, 34);
    EXPECT_TRUE(f->italic);
    EXPECT_FALSE(f->underline);
    EXPECT_TRUE(f->strikeOut);
    EXPECT_EQ(f->charSet, 1);
    EXPECT_EQ(f->outputPrecision, 4);
    EXPECT_EQ(f->clipPrecision, 5);
    EXPECT_EQ(f->quality, 6);
    EXPECT_EQ(*MakePen(PenStyle::Solid, 3, Rgb(255, 51, 0)), Pen::Solid(3, Rgb(255, 51, 0)));
}
