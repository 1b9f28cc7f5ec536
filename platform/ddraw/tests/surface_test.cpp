/*
 * Checks surfaces by drawing small pictures and comparing them as text, one character per pixel. A
 * test builds its surfaces through the fixture, which paints a grid of letters through a device
 * context, then blits, locks or fills, and reads the result back from the bitmap as a grid. Most
 * expected pictures are written out by hand; the two broadest tests instead compute them, from the
 * pixel rule or from a series of single blits. Tests of keyed copies repeat under the available
 * store ways, because all of them must give the same picture. Blits onto the primary surface are
 * checked through a window that only records what it was asked to show.
 */
#include <gtest/gtest.h>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/testing/pixel_grid.h"
#include "platform/gdi/testing/store_ways.h"

using namespace platform::ddraw;
using namespace platform::gdi::testing;
using Grid = std::vector<std::string>;

namespace {

struct Fixture {
    // The check sits in the static Create because ASSERT_EQ returns from the function it is in,
    // which gtest allows only in functions returning void, so not in a constructor.
    Fixture() { Create(&dd); }
    std::unique_ptr<Surface> Make(int w, int h) {
        std::unique_ptr<Surface> s;
        // EXPECT rather than ASSERT for the same reason: this function returns a value. The
        // description sets the three flags that make caps, width and height count.
        EXPECT_EQ(dd->CreateSurface({kDescCaps | kDescWidth | kDescHeight,
                                     kCapsOffscreenPlain | kCapsSystemMemory, w, h},
                                    &s),
                  Result::Ok);
        return s;
    }
    // Draws a character grid into a surface through its device context.
    std::unique_ptr<Surface> MakeGrid(const Grid& rows) {
        // The first row gives the width, so a grid needs at least one row, and the others should
        // be as long as it.
        auto s = Make(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        platform::gdi::DcHandle* h = nullptr;
        EXPECT_EQ(s->GetDC(&h), Result::Ok);
        platform::gdi::DeviceContext dc;
        dc.Attach(h);
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) dc.SetPixel(x, y, GridColor(rows[y][x]));
        // The surface owns the handle and dc only borrows it, so dc lets go before ReleaseDC ends
        // the handle's use. Until that release the surface counts as busy, and the caller could
        // neither lock nor blit it.
        dc.Detach();
        EXPECT_EQ(s->ReleaseDC(h), Result::Ok);
        return s;
    }
    static void Create(std::unique_ptr<DirectDraw>* out) { ASSERT_EQ(DirectDraw::Create(out), Result::Ok); }
    std::unique_ptr<DirectDraw> dd;
};

Grid G(const Surface& s) { return platform::gdi::testing::GridOf(s.Pixels()); }

// Stands in for a window whose 4 x 3 client area begins at screen position (100, 50). It keeps the
// rectangles it is given and draws nothing, so a test can check both the shift from screen to
// client coordinates and the cut to the client area.
struct RecordingWindow : WindowTarget {
    Point ClientOriginOnScreen() const override { return {100, 50}; }
    Rect ClientArea() const override { return {0, 0, 4, 3}; }
    void ShowOnWindow(const Surface&, const Rect& sourceRect, const Rect& clientRect) override {
        shown.push_back({sourceRect, clientRect});
    }
    std::vector<std::pair<Rect, Rect>> shown;
};

}  // namespace

TEST(Surfaces, ColourKeyedBlitsLeaveOutExactlyTheKeyValue) {
    Fixture f;
    auto piece = f.MakeGrid({"mrm", "mgm"});
    auto back = f.MakeGrid({"....", "...."});
    const ColorKey key{platform::gdi::Rgb(255, 0, 255), platform::gdi::Rgb(255, 0, 255)};
    // Asking for a keyed copy before the source has a key is an error and not a plain copy: the
    // background must still be untouched for the grid check further down.
    EXPECT_EQ(back->Blt(nullptr, piece.get(), nullptr, kBltWait | kBltKeySrc), Result::NoColorKey);
    ASSERT_EQ(piece->SetColorKey(kColorKeySrcBlt, &key), Result::Ok);
    const Rect dest{1, 0, 4, 2};
    EXPECT_EQ(back->Blt(&dest, piece.get(), nullptr, kBltWait | kBltKeySrc), Result::Ok);
    // The three source columns land at x = 1 to 3. Of "mrm" only the r at source column 1 is not
    // the key, so it alone arrives, at x = 2.
    EXPECT_EQ(G(*back), (Grid{"..r.", "..g."}));
    // Without the key flag every pixel is copied.
    EXPECT_EQ(back->Blt(&dest, piece.get(), nullptr, kBltWait), Result::Ok);
    EXPECT_EQ(G(*back), (Grid{".mrm", ".mgm"}));
    // A colour one step away from the key is not the key.
    auto near = f.Make(1, 1);
    const Rect one{0, 0, 1, 1};
    // Blue is 254 here and 255 in the key. The match has to be exact, so this pixel is copied
    // although the key flag is set.
    near->Blt(&one, nullptr, nullptr, kBltColorFill, platform::gdi::Rgb(255, 0, 254));
    near->SetColorKey(kColorKeySrcBlt, &key);
    back->Blt(&one, near.get(), nullptr, kBltKeySrc);
    EXPECT_EQ(back->Pixels().GetPixel(0, 0), platform::gdi::Rgb(255, 0, 254));
    // A key is one value, so low 0 with high 5 is refused as unsupported and not narrowed to one
    // of its ends.
    ColorKey range{0, 5};
    EXPECT_EQ(piece->SetColorKey(kColorKeySrcBlt, &range), Result::Unsupported);
}

TEST(Surfaces, RectanglesOutsideTheirSurfacesDrawNothing) {
    Fixture f;
    auto src = f.MakeGrid({"rg", "bm"});
    auto back = f.MakeGrid({"...", "..."});
    const struct {
        Rect dest;
        Rect source;
        Result expected;
    } cases[] = {
        {{0, 0, 2, 2}, {1, 0, 3, 2}, Result::InvalidRect},   // source leaves the source
        {{-1, 0, 1, 2}, {0, 0, 2, 2}, Result::InvalidRect},  // destination leaves, no clip list
        {{0, 0, 0, 2}, {0, 0, 0, 2}, Result::InvalidRect},   // empty
    };
    // The background is compared after each case, so a blit that reports the error but has already
    // drawn part of the rectangle fails too.
    for (const auto& c : cases) {
        EXPECT_EQ(back->Blt(&c.dest, src.get(), &c.source, kBltWait), c.expected);
        EXPECT_EQ(G(*back), (Grid{"...", "..."}));
    }
}

TEST(Surfaces, AnAttachedClipListCutsBlits) {
    Fixture f;
    auto src = f.MakeGrid({"rrrr", "rrrr", "rrrr"});
    auto back = f.MakeGrid({"....", "....", "...."});
    std::shared_ptr<Clipper> clipper;
    ASSERT_EQ(f.dd->CreateClipper(&clipper), Result::Ok);
    // The second rectangle reaches x = 9 on a surface 4 wide: list entries may leave the surface,
    // and the blit still has to stop at its edge.
    clipper->SetClipList({{0, 0, 1, 3}, {2, 1, 9, 2}});
    back->SetClipper(clipper);
    // This destination is 8 wide and the source 4, so the copy is also stretched to double width.
    // The source is all red, so the picture depends on the clipping alone: column 0 from the first
    // rectangle, and columns 2 and 3 of row 1 from the second.
    const Rect all{-2, 0, 6, 3};  // sticks out on both sides: fine with a clip list
    const Rect srcAll{0, 0, 4, 3};
    EXPECT_EQ(back->Blt(&all, src.get(), &srcAll, kBltWait), Result::Ok);
    EXPECT_EQ(G(*back), (Grid{"r...", "r.rr", "r..."}));
    back->SetClipper(nullptr);
    // The same call fails once the clipper is detached, which shows that the list is what allowed
    // the destination to stick out.
    EXPECT_EQ(back->Blt(&all, src.get(), &srcAll, kBltWait), Result::InvalidRect);
}

TEST(Surfaces, ScaledCopiesSampleTheNearestPixelSoKeysStayKeys) {
    Fixture f;
    auto src = f.MakeGrid({"mmrr", "mmrr", "ggmm", "ggmm"});
    auto half = f.Make(2, 2);
    EXPECT_EQ(half->Blt(nullptr, src.get(), nullptr, kBltWait), Result::Ok);
    // The source is made of 2 x 2 blocks of one colour, so halving it has to give one pure pixel
    // per block. A filter that blended neighbours would produce colours that no longer equal the
    // key.
    EXPECT_EQ(G(*half), (Grid{"mr", "gm"}));
    auto big = f.Make(3, 3);
    const Rect srcRect{0, 0, 2, 2};
    src->Blt(&srcRect, nullptr, nullptr, kBltColorFill, platform::gdi::Rgb(0, 0, 255));
    big->Blt(nullptr, src.get(), nullptr, kBltWait);
    // This pins the rounding. For 3 pixels from 4, positions 0, 1 and 2 read source x * 4 / 3
    // rounded down, which is 0, 1 and 2, hence "bbr". Sampling at pixel centres would read 0, 2
    // and 3 and give "brr".
    EXPECT_EQ(G(*big), (Grid{"bbr", "bbr", "ggm"}));
}

TEST(Surfaces, BlitsInsideOneSurfaceMoveTheImage) {
    Fixture f;
    auto s = f.MakeGrid({"rgb.", "rgb."});
    // Source and destination share columns 1 and 2. A plain left-to-right copy would read pixels
    // it had just written and smear the first one into "rrrr".
    const Rect from{0, 0, 3, 2}, to{1, 0, 4, 2};
    EXPECT_EQ(s->Blt(&to, s.get(), &from, kBltWait), Result::Ok);
    EXPECT_EQ(G(*s), (Grid{"rrgb", "rrgb"}));
}

TEST(Surfaces, LocksAndDeviceContextsAreExclusive) {
    Fixture f;
    auto s = f.MakeGrid({"rg"});
    auto other = f.Make(2, 1);
    platform::gdi::DcHandle* h = nullptr;
    ASSERT_EQ(s->GetDC(&h), Result::Ok);
    platform::gdi::DcHandle* h2 = nullptr;
    // A second request for a context has its own result, while a lock or a blit that meets the
    // open context reports SurfaceBusy. Being the source of a blit is enough to be refused.
    EXPECT_EQ(s->GetDC(&h2), Result::DcAlreadyCreated);
    LockedRect lr;
    EXPECT_EQ(s->Lock(&lr, 0), Result::SurfaceBusy);
    EXPECT_EQ(other->Blt(nullptr, s.get(), nullptr, kBltWait), Result::SurfaceBusy);
    EXPECT_EQ(s->ReleaseDC(h), Result::Ok);

    // Two locks use up the count and the third succeeds. The refused ones must leave nothing
    // locked, or the third would report SurfaceBusy.
    s->SimulateStillDrawing(2);
    EXPECT_EQ(s->Lock(&lr, 0), Result::WasStillDrawing);
    EXPECT_EQ(s->Lock(&lr, 0), Result::WasStillDrawing);
    ASSERT_EQ(s->Lock(&lr, 0), Result::Ok);
    // The top byte is not part of a colour, so it is masked off before the comparison.
    EXPECT_EQ(lr.bits[0] & platform::gdi::kPixelMask, platform::gdi::Rgb(255, 0, 0));
    lr.bits[1] = platform::gdi::Rgb(0, 0, 255);  // a bare colour value
    // The exclusion holds the other way round as well: no device context while a lock is open.
    EXPECT_EQ(s->GetDC(&h), Result::SurfaceBusy);
    EXPECT_EQ(s->Unlock(), Result::Ok);
    EXPECT_EQ(s->Unlock(), Result::NotLocked);
    EXPECT_EQ(G(*s), (Grid{"rb"}));
    // Compares the raw value. The caller wrote 0x000000FF, and unlocking has to put back the 0xFF
    // top byte that stored pixels carry.
    EXPECT_EQ(s->Pixels().Row(0)[1], 0xFF0000FFu);
}

TEST(Surfaces, DeviceContextsStartFreshOnTheSurfacesPixels) {
    Fixture f;
    auto s = f.MakeGrid({"..."});
    platform::gdi::DcHandle* h = nullptr;
    ASSERT_EQ(s->GetDC(&h), Result::Ok);
    platform::gdi::DeviceContext dc;
    dc.Attach(h);
    platform::gdi::Bitmap other(1, 1, platform::gdi::BitmapFormat::Color);
    EXPECT_EQ(dc.SelectBitmap(&other), nullptr);  // a surface context keeps its surface
    dc.SetViewportOrg(1, 0);
    // With the origin at (1, 0), logical (0, 0) is surface pixel (1, 0). The final grid ".#."
    // shows both that the shift was applied and that the drawing went to the surface and not to
    // the other bitmap.
    dc.SetPixel(0, 0, platform::gdi::kBlack);
    dc.Detach();
    s->ReleaseDC(h);
    ASSERT_EQ(s->GetDC(&h), Result::Ok);
    dc.Attach(h);
    // The origin set through the first context must not carry over to the next one obtained from
    // the same surface.
    EXPECT_EQ(dc.ViewportOrg(), (Point{0, 0}));
    dc.Detach();
    s->ReleaseDC(h);
    EXPECT_EQ(G(*s), (Grid{".#."}));
}

TEST(Surfaces, ThePrimaryShowsBlitsInTheClippersWindow) {
    Fixture f;
    RecordingWindow window;
    std::unique_ptr<Surface> primary;
    ASSERT_EQ(f.dd->SetCooperativeLevel(&window, kCooperativeNormal), Result::Ok);
    // A primary surface is asked for by its caps alone; the zero width and height are not flagged
    // as given.
    ASSERT_EQ(f.dd->CreateSurface({kDescCaps, kCapsPrimarySurface, 0, 0}, &primary), Result::Ok);
    auto back = f.Make(8, 8);
    const Rect src{1, 1, 6, 4};
    const Rect dest = src.Offset(100, 50);
    // With no clipper the blit still reports Ok but nothing is shown: the window given to
    // SetCooperativeLevel is not used in its place.
    EXPECT_EQ(primary->Blt(&dest, back.get(), &src, kBltWait), Result::Ok);
    EXPECT_TRUE(window.shown.empty());  // no clipper bound to the window yet
    std::shared_ptr<Clipper> clipper;
    f.dd->CreateClipper(&clipper);
    clipper->SetWindow(&window);
    primary->SetClipper(clipper);
    EXPECT_EQ(primary->Blt(&dest, back.get(), &src, kBltWait), Result::Ok);
    ASSERT_EQ(window.shown.size(), 1u);
    // cut to the 4 x 3 client area
    EXPECT_EQ(window.shown[0].first, (Rect{1, 1, 4, 3}));
    EXPECT_EQ(window.shown[0].second, (Rect{1, 1, 4, 3}));
    platform::gdi::DcHandle* h = nullptr;
    EXPECT_EQ(primary->GetDC(&h), Result::Unsupported);
}

TEST(Surfaces, CreationChecksItsDescription) {
    Fixture f;
    std::unique_ptr<Surface> s;
    // The refused descriptions are, in turn: no caps flag, a width of zero, and a width of 20000,
    // above kMaxSurfaceSide (16384).
    EXPECT_EQ(f.dd->CreateSurface({kDescWidth | kDescHeight, 0, 4, 4}, &s), Result::InvalidParams);
    EXPECT_EQ(f.dd->CreateSurface({kDescCaps | kDescWidth | kDescHeight, kCapsOffscreenPlain, 0, 4}, &s),
              Result::InvalidParams);
    EXPECT_EQ(f.dd->CreateSurface({kDescCaps | kDescWidth | kDescHeight, kCapsOffscreenPlain, 20000, 4}, &s),
              Result::InvalidParams);
    // A refused creation must leave the caller's pointer null.
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(f.dd->SetCooperativeLevel(nullptr, kCooperativeNormal), Result::InvalidParams);
}

TEST(Surfaces, KeyedBlitsFollowEveryChangeOfTheSourceAndItsKey) {
    // With vector stores and by runs (which must be built again after each change).
    for (const platform::gdi::StoreWay way : AvailableStoreWays()) {
        SCOPED_TRACE(WayName(way));
        // The limit needs a name: an unnamed temporary would be destroyed at the end of its own
        // statement, before any blit ran.
        const StoreWayLimit limit(way);
        Fixture f;
        auto piece = f.MakeGrid({"mrmgm", "bmmmr"});
        auto back = f.Make(5, 2);
        const ColorKey magenta{platform::gdi::Rgb(255, 0, 255), platform::gdi::Rgb(255, 0, 255)};
        piece->SetColorKey(kColorKeySrcBlt, &magenta);
        // The background is filled white before the blit, so the returned grid shows this copy
        // alone, with '.' wherever the source pixel was the key. Calling it between changes also
        // matters: data derived from the old pixels or key is then already in place and would show
        // up as a stale picture if a change did not discard it.
        auto blit = [&](const Rect* dest = nullptr, const Rect* src = nullptr) {
            back->Blt(nullptr, nullptr, nullptr, kBltColorFill, platform::gdi::kWhite);
            EXPECT_EQ(back->Blt(dest, piece.get(), src, kBltKeySrc), Result::Ok);
            return G(*back);
        };
        EXPECT_EQ(blit(), (Grid{".r.g.", "b...r"}));
        // a source rectangle and a clip list cut runs on both sides
        const Rect src{1, 0, 5, 2}, dest{0, 0, 4, 2};
        // Starting at source column 1, the rows are "rmgm" and "mmmr", placed at x = 0. Column 4
        // lies outside the destination and stays white.
        EXPECT_EQ(blit(&dest, &src), (Grid{"r.g..", "...r."}));
        std::shared_ptr<Clipper> clipper;
        f.dd->CreateClipper(&clipper);
        clipper->SetClipList({{1, 0, 2, 2}, {3, 1, 4, 2}});
        // The fill comes before the clipper is attached, so the whole background turns black and
        // not just the listed parts.
        back->Blt(nullptr, nullptr, nullptr, kBltColorFill, platform::gdi::kBlack);
        back->SetClipper(clipper);
        EXPECT_EQ(back->Blt(&dest, piece.get(), &src, kBltKeySrc), Result::Ok);
        // The list lets through column 1 of both rows, where the source holds the key, and (3, 1),
        // where it holds red. So one pixel changes.
        EXPECT_EQ(G(*back), (Grid{"#####", "###r#"}));
        back->SetClipper(nullptr);
        // new pixels by fill, by lock and by device context, and a new key
        const Rect first{0, 0, 1, 1};
        piece->Blt(&first, nullptr, nullptr, kBltColorFill, platform::gdi::Rgb(0, 255, 0));
        EXPECT_EQ(blit(), (Grid{"gr.g.", "b...r"}));
        LockedRect lr;
        ASSERT_EQ(piece->Lock(&lr, 0), Result::Ok);
        lr.bits[2] = platform::gdi::Rgb(0, 0, 255);
        piece->Unlock();
        EXPECT_EQ(blit(), (Grid{"grbg.", "b...r"}));
        platform::gdi::DcHandle* h = nullptr;
        ASSERT_EQ(piece->GetDC(&h), Result::Ok);
        platform::gdi::DeviceContext dc;
        dc.Attach(h);
        dc.SetPixel(4, 0, platform::gdi::Rgb(255, 0, 0));
        dc.Detach();
        piece->ReleaseDC(h);
        EXPECT_EQ(blit(), (Grid{"grbgr", "b...r"}));
        const ColorKey red{platform::gdi::Rgb(255, 0, 0), platform::gdi::Rgb(255, 0, 0)};
        piece->SetColorKey(kColorKeySrcBlt, &red);
        // With red as the key, magenta becomes an ordinary colour and is copied: "bmmmr" now gives
        // "bmmm.".
        EXPECT_EQ(blit(), (Grid{"g.bg.", "bmmm."}));
    }
}

// Every way of a keyed blit (masked or blended stores where the processor has
// them, runs elsewhere) against the rule itself, over widths that end inside
// and on the four-, eight- and sixteen-pixel steps, with source offsets and a
// clip list.
TEST(Surfaces, KeyedBlitsOfEveryWidthMatchThePixelRule) {
    Fixture f;
    // The widest case, 50 pixels from source offset 3, ends exactly at column 53, so no case asks
    // for pixels beyond the source.
    const int w = 53, h = 6, backWidth = 60;
    Grid rows(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // a wholly opaque row, a wholly keyed one, then a mix
            const bool keyed = y == 0 ? false : y == 1 ? true : (x * 7 + y * 3) % 5 < 2;
            // The opaque letters leave out 'm', the key, and 'c', the background, so a pixel
            // wrongly copied or wrongly skipped cannot pass unnoticed.
            rows[y] += keyed ? 'm' : ".#rgbyko"[(x + y) % 8];
        }
    auto piece = f.MakeGrid(rows);
    const ColorKey key{platform::gdi::Rgb(255, 0, 255), platform::gdi::Rgb(255, 0, 255)};
    piece->SetColorKey(kColorKeySrcBlt, &key);
    std::shared_ptr<Clipper> clipper;
    f.dd->CreateClipper(&clipper);
    // Rows 0 to 2 are cut to columns 2 to 39, so the destination, which starts at 1, loses its
    // first pixel there and the widest copies lose their end. Rows 3 to 5 are not cut at all.
    clipper->SetClipList({{2, 0, 40, 3}, {0, 3, backWidth, 6}});
    for (int width : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 31, 32, 33, 47, 50}) {
        for (int sx : {0, 3}) {
            const Rect src{sx, 0, sx + width, h}, dest{1, 0, 1 + width, h};
            Grid expected(h, std::string(backWidth, 'c'));
            for (int y = 0; y < h; ++y)
                for (int x = 1; x < 1 + width; ++x) {
                    // The clip list above written as a condition; the two have to be changed
                    // together.
                    const bool inClip = y >= 3 || (x >= 2 && x < 40);
                    // Destination column x reads source column x - 1 + sx, because the destination
                    // starts at 1: with sx = 3, column 1 takes source column 3.
                    const char c = rows[y][x - 1 + sx];
                    if (inClip && c != 'm') expected[y][x] = c;
                }
            for (const platform::gdi::StoreWay way : AvailableStoreWays()) {
                const StoreWayLimit limit(way);
                auto back = f.Make(backWidth, h);
                back->Blt(nullptr, nullptr, nullptr, kBltColorFill, platform::gdi::Rgb(0, 255, 255));
                back->SetClipper(clipper);
                EXPECT_EQ(back->Blt(&dest, piece.get(), &src, kBltKeySrc), Result::Ok);
                EXPECT_EQ(G(*back), expected) << WayName(way) << ", width " << width << " from " << sx;
            }
        }
    }
}

TEST(Surfaces, MovesInsideOneSurfaceInEveryDirection) {
    Fixture f;
    const Grid start{"rgb..", "kyc..", "mo#..", "....."};
    // The moves go down and right, up and left, sideways both ways, and by whole rows both ways,
    // since a different copying order is needed for each overlap. In the first case row 2 receives
    // the old row 1, "kyc", while row 1 is itself overwritten with "rgb", so copying from the top
    // row down would lose it.
    const struct {
        Rect from, to;
        Grid expected;
    } cases[] = {
        {{0, 0, 3, 3}, {1, 1, 4, 4}, {"rgb..", "krgb.", "mkyc.", ".mo#."}},
        {{1, 1, 4, 4}, {0, 0, 3, 3}, {"yc...", "o#...", ".....", "....."}},
        {{0, 0, 3, 4}, {2, 0, 5, 4}, {"rgrgb", "kykyc", "momo#", "....."}},
        {{2, 0, 5, 4}, {0, 0, 3, 4}, {"b....", "c....", "#....", "....."}},
        {{0, 0, 5, 3}, {0, 1, 5, 4}, {"rgb..", "rgb..", "kyc..", "mo#.."}},  // whole rows: one block
        {{0, 1, 5, 4}, {0, 0, 5, 3}, {"kyc..", "mo#..", ".....", "....."}},
    };
    for (const auto& c : cases) {
        // The picture is built anew for each case because the move changes its own source.
        auto s = f.MakeGrid(start);
        EXPECT_EQ(s->Blt(&c.to, s.get(), &c.from, kBltWait), Result::Ok);
        EXPECT_EQ(G(*s), c.expected) << c.to.left << "," << c.to.top;
    }
    // through a clip list of two rectangles the move still reads the old pixels
    auto s = f.MakeGrid(start);
    std::shared_ptr<Clipper> clipper;
    f.dd->CreateClipper(&clipper);
    clipper->SetClipList({{0, 0, 5, 2}, {0, 2, 2, 4}});
    s->SetClipper(clipper);
    const Rect from{0, 0, 3, 3}, to{1, 1, 4, 4};
    s->Blt(&to, s.get(), &from, kBltWait);
    // Rows 0 and 1 are open in full, rows 2 and 3 only in columns 0 and 1. So (1, 2) takes k from
    // (0, 1) and (1, 3) takes m from (0, 2), while the # at (2, 2) is outside the list and stays.
    EXPECT_EQ(G(*s), (Grid{"rgb..", "krgb.", "mk#..", ".m..."}));
}

TEST(Surfaces, UnlockRepairsOnlyWhatTheLockGaveOut) {
    Fixture f;
    auto s = f.MakeGrid({"rgb", "kyc"});
    const Rect corner{1, 1, 3, 2};
    LockedRect lr;
    ASSERT_EQ(s->Lock(&corner, &lr, 0), Result::Ok);
    // The size is that of the locked rectangle and not of the surface, and bits[0] is its top-left
    // pixel (1, 1), the yellow one. That makes bits[1] the pixel (2, 1), which is read back below
    // as Row(1)[2].
    EXPECT_EQ(lr.width, 2);
    EXPECT_EQ(lr.height, 1);
    EXPECT_EQ(lr.bits[0] & platform::gdi::kPixelMask, platform::gdi::Rgb(255, 255, 0));
    lr.bits[1] = platform::gdi::Rgb(255, 0, 255);  // bare value
    s->Unlock();
    EXPECT_EQ(s->Pixels().Row(1)[2], 0xFFFF00FFu);
    // a read-only lock writes nothing back
    ASSERT_EQ(s->Lock(nullptr, &lr, kLockReadOnly), Result::Ok);
    EXPECT_EQ(lr.bits[0] & platform::gdi::kPixelMask, platform::gdi::Rgb(255, 0, 0));
    s->Unlock();
    EXPECT_EQ(G(*s), (Grid{"rgb", "kym"}));
    // Its right edge, 4, is past the width of 3. A lock is refused then and not cut to fit.
    const Rect outside{2, 1, 4, 2};
    EXPECT_EQ(s->Lock(&outside, &lr, 0), Result::InvalidRect);
}

TEST(Surfaces, PiecesDrawWhatOneCutBlitEachWould) {
    Fixture f;
    // A keyed source of two colours, and pieces that overlap, stick out of
    // each side, lie wholly outside, or ask for pixels beyond the source.
    auto sheet = f.MakeGrid({"rrmgg#", "rmmmg#", "bbmyy#", "bmmmy#"});
    const ColorKey key{platform::gdi::Rgb(255, 0, 255), platform::gdi::Rgb(255, 0, 255)};
    sheet->SetColorKey(kColorKeySrcBlt, &key);
    // Example with the offset (1, -1): the third piece becomes (-1, -2)-(4, 2), is cut to (0,
    // 0)-(4, 2), and its source corner moves with it from (0, 0) to (1, 2). The sixth asks for
    // source columns 4 to 7 of a sheet 6 wide, so it draws nothing.
    const std::vector<Surface::Piece> pieces = {
        {{1, 1, 6, 4}, {0, 0}},  {{3, 2, 8, 6}, {1, 0}},   {{-2, -1, 3, 3}, {0, 0}}, {{7, 4, 12, 8}, {0, 0}},
        {{20, 20, 23, 23}, {0, 0}}, {{0, 5, 4, 7}, {4, 3}}, {{5, -3, 8, 1}, {2, 0}}, {{2, 0, 4, 2}, {3, 2}},
    };
    const Point offset{1, -1};
    const int w = 10, h = 7;
    std::shared_ptr<Clipper> clipper;
    f.dd->CreateClipper(&clipper);
    // Cut to the surface, or to a larger area (then only a clip list lets the
    // parts outside the surface through).
    for (const Rect cut : {Rect{0, 0, w, h}, Rect{0, 0, w + 3, h + 2}})
        for (bool listed : {false, true})
            for (const platform::gdi::StoreWay way : AvailableStoreWays())
                for (uint32_t flags : {uint32_t(kBltKeySrc), 0u}) {
                    const StoreWayLimit limit(way);
                    // One surface takes the pieces as single blits and serves as the reference;
                    // the other takes them in one batch. Pieces overlap, so the batch must also
                    // keep their order to match.
                    auto one = f.Make(w, h), all = f.Make(w, h);
                    for (Surface* s : {one.get(), all.get()}) {
                        // Filled before the clipper goes on, so the background is complete even
                        // when the list covers only part of the surface.
                        s->Blt(nullptr, nullptr, nullptr, kBltColorFill, platform::gdi::Rgb(0, 255, 255));
                        if (listed) s->SetClipper(clipper);
                    }
                    // The two rectangles overlap in columns 2 and 3 from row 3 down. Drawing those
                    // pixels twice must not change the result.
                    clipper->SetClipList({{0, 0, 4, h}, {2, 3, w, h}});
                    for (const Surface::Piece& p : pieces) {
                        const Rect dest = p.dest.Offset(offset.x, offset.y);
                        const Rect d = dest.Intersect(cut);
                        // A piece that is cut away is skipped here because Blt treats an empty
                        // rectangle as an error, while the batch passes over it.
                        if (d.IsEmpty()) continue;
                        const Rect src = Rect::FromSize(p.source.x + d.left - dest.left, p.source.y + d.top - dest.top,
                                                        d.Width(), d.Height());
                        // The result is left unchecked on purpose: some pieces are meant to be
                        // refused. With the larger cut, the fourth piece covers columns 8 to 12 of
                        // a surface 10 wide, so without a list nothing of it is drawn, and with
                        // one its columns 8 and 9 are.
                        one->Blt(&d, sheet.get(), &src, flags);
                    }
                    // The batch reports Ok even though some of its pieces draw nothing.
                    EXPECT_EQ(all->BltPieces(sheet.get(), pieces, offset, cut, flags), Result::Ok);
                    EXPECT_EQ(G(*all), G(*one)) << "cut " << cut.right << (listed ? ", listed" : "")
                                                << ", " << WayName(way) << ", flags " << flags;
                }

    // What refuses the whole batch.
    auto back = f.Make(w, h);
    // Unlike Blt, a batch does not accept its own surface as the source.
    EXPECT_EQ(back->BltPieces(back.get(), pieces, {}, back->Pixels().Bounds(), 0), Result::InvalidParams);
    auto plain = f.MakeGrid({"rg"});
    EXPECT_EQ(back->BltPieces(plain.get(), pieces, {}, back->Pixels().Bounds(), kBltKeySrc), Result::NoColorKey);
    platform::gdi::DcHandle* h1 = nullptr;
    ASSERT_EQ(sheet->GetDC(&h1), Result::Ok);
    EXPECT_EQ(back->BltPieces(sheet.get(), pieces, {}, back->Pixels().Bounds(), kBltKeySrc), Result::SurfaceBusy);
    // Released before the next check, so that the second SurfaceBusy can only come from the
    // destination's open context.
    sheet->ReleaseDC(h1);
    ASSERT_EQ(back->GetDC(&h1), Result::Ok);
    EXPECT_EQ(back->BltPieces(sheet.get(), pieces, {}, back->Pixels().Bounds(), kBltKeySrc), Result::SurfaceBusy);
    back->ReleaseDC(h1);
}
