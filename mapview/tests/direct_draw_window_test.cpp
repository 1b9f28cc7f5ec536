/*
 * Checks a window that draws through an off-screen back surface, the bitmap surfaces drawn onto
 * it, and the queue of drawing messages. Drawing goes through a CSurfaceDC, which takes scrolled
 * coordinates and keeps to the clip stack, or through blits placed on the back surface. Presenting
 * then hands client rectangles to ShowOnWindow, where TestWindow notes them. Fixture makes a 6 x 4
 * window and reads its back surface as rows of letters, with a dot for white. Failures are queued
 * and shown once events are processed, so the tests call processEvents before they look for a
 * message.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "mapview/direct_draw_window.h"
#include "mapview/drawing_messages.h"
#include "platform/gdi/testing/bmp_builder.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/message_box.h"

using namespace platform::gdi;
using namespace platform::gdi::testing;
namespace dd = platform::ddraw;
using Grid = std::vector<std::string>;

namespace {

// A small window whose presents are recorded.
class TestWindow : public CDirectDrawWindow {
public:
    explicit TestWindow(int w = 6, int h = 4) : CDirectDrawWindow(w, h) {}
    // Notes the client rectangle and then calls the base class, so that the window still gets its
    // pixels and can be grabbed.
    void ShowOnWindow(const dd::Surface& s, const Rect& src, const Rect& client) override {
        presented.push_back(client);
        CDirectDrawWindow::ShowOnWindow(s, src, client);
    }
    std::vector<Rect> presented;
};

// Created, shown, without scroll bars, scrolled by (dx, dy) pixels.
struct Fixture {
    explicit Fixture(int dx = 0, int dy = 0) {
        // Clears what an earlier test may have left in the queue, or it would be counted here.
        mapview::ResetDrawingMessages();
        window.SetAutoScroll(true);
        // With a step of 1 a scroll position is a pixel offset: Fixture f(2, 1) gives the viewport
        // origin (-2, -1).
        window.SetHorzStep(1, 100);
        window.SetVertStep(1, 100);
        window.SetHorzScrollPos(dx);
        window.SetVertScrollPos(dy);
        EXPECT_TRUE(window.Create(nullptr, QRect(0, 0, 6, 4)));
        // Creating the window may already present something; the tests count from here.
        window.presented.clear();
    }
    // The whole back surface in its own coordinates, so scrolling does not shift the letters'
    // places.
    Grid Back() const { return GridOf(window.BackSurface()->Pixels()); }
    // The rectangle is far larger than the window, to cover it at the small scroll offsets used
    // here. The top clip region still limits the fill.
    void Fill(Color c) {
        CSurfaceDC dc(&window);
        dc.FillRect({-1000, -1000, 1000, 1000}, Brush::Solid(c));
    }
    // Makes an off-screen surface with one pixel for each letter. The first row sets the width, so
    // there must be at least one row and none may be longer than the first.
    std::unique_ptr<dd::Surface> Piece(const Grid& rows) {
        std::unique_ptr<dd::Surface> s;
        window.GetDirectDraw()->CreateSurface({dd::kDescCaps | dd::kDescWidth | dd::kDescHeight,
                                               dd::kCapsOffscreenPlain,
                                               static_cast<int>(rows[0].size()), static_cast<int>(rows.size())},
                                              &s);
        DcHandle* h = nullptr;
        s->GetDC(&h);
        DeviceContext dc;
        dc.Attach(h);
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) dc.SetPixel(x, y, GridColor(rows[y][x]));
        // The handle is the surface's, so dc lets go of it before it is given back. The other way
        // round dc would still hold a released handle.
        dc.Detach();
        s->ReleaseDC(h);
        return s;
    }
    // Declared before the window, so the recorder is in place when the window is built and
    // outlives it.
    mapview::RecordedDrawingMessages messages;
    TestWindow window;
};

// The region is made anew and handed over, since the clip stack keeps it after the call.
std::unique_ptr<Region> RectRegion(const Rect& r) { return std::make_unique<Region>(Region::FromRect(r)); }

}  // namespace

TEST(DirectDrawWindow, CreationMakesAWhiteBackSurface) {
    Fixture f;
    ASSERT_NE(f.window.GetDirectDraw(), nullptr);
    ASSERT_NE(f.window.PrimarySurface(), nullptr);
    ASSERT_NE(f.window.BackSurface(), nullptr);
    EXPECT_EQ(f.Back(), (Grid{"......", "......", "......", "......"}));
    QApplication::processEvents();
    EXPECT_TRUE(f.messages.shown.empty());
    // A size of 0 x 0 stands for the size of the primary screen, and is known before the window is
    // created.
    CDirectDrawWindow screenSized(0, 0);
    EXPECT_EQ(QSize(screenSized.SurfaceWidth(), screenSized.SurfaceHeight()),
              QGuiApplication::primaryScreen()->geometry().size());
}

TEST(DirectDrawWindow, ClipStackPushIntersectAndPop) {
    Fixture f(2, 1);
    f.window.PushClipRegion(RectRegion({2, 1, 6, 4}), false);                // client (0,0)-(4,3)
    f.window.PushIntersectedClipRegion(RectRegion({4, 2, 9, 9}), false);     // client (2,1)-(7,8)
    EXPECT_EQ(f.window.ClipDepth(), 2u);
    // The stack holds client coordinates, with the scroll offset (2, 1) already taken off.
    // (2,1)-(7,8) cut by (0,0)-(4,3) leaves (2,1)-(4,3).
    EXPECT_EQ(f.window.TopClipRegion()->Rects(), (std::vector<Rect>{{2, 1, 4, 3}}));
    {
        CSurfaceDC dc(&f.window);
        ASSERT_TRUE(dc.IsValid());
        EXPECT_EQ(dc.ViewportOrg(), (Point{-2, -1}));
        dc.FillRect({0, 0, 100, 100}, Brush::Solid(kBlack));
        // An open context keeps the clip it was made with.
        f.window.PushClipRegion(nullptr, false);
        // The null region has just popped the stack, yet this red fill covers the same 2 x 2
        // pixels as the black one before it.
        dc.FillRect({0, 0, 100, 100}, Brush::Solid(Rgb(255, 0, 0)));
    }
    EXPECT_EQ(f.Back(), (Grid{"......", "..rr..", "..rr..", "......"}));
    {
        // A new context takes the region now on top, the first one pushed: 4 x 3 pixels from the
        // corner.
        CSurfaceDC dc(&f.window);
        dc.FillRect({0, 0, 100, 100}, Brush::Solid(Rgb(0, 255, 0)));
    }
    EXPECT_EQ(f.Back(), (Grid{"gggg..", "gggg..", "gggg..", "......"}));
    f.window.PushClipRegion(nullptr, false);
    f.window.PushClipRegion(nullptr, false);  // popping an empty stack does nothing
    EXPECT_EQ(f.window.ClipDepth(), 0u);
    // With no region left, the fill reaches the whole surface.
    f.Fill(Rgb(0, 0, 255));
    EXPECT_EQ(f.Back(), (Grid{"bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb"}));
    // Intersecting with nothing on the stack pushes the region as it is.
    f.window.PushIntersectedClipRegion(RectRegion({2, 1, 3, 2}), false);
    // The scroll offset comes off here as well: (2,1)-(3,2) becomes (0,0)-(1,1).
    EXPECT_EQ(f.window.TopClipRegion()->Rects(), (std::vector<Rect>{{0, 0, 1, 1}}));
}

TEST(DirectDrawWindow, BlitsAreCutToTheBackSurfaceAndFollowTheClipWhenAsked) {
    Fixture f;
    auto piece = f.Piece({"rgby", "cmko"});
    // Begins two pixels left of the surface: the visible half from the matching source part.
    EXPECT_EQ(f.window.BlitToBack({-2, 0, 2, 2}, piece.get(), {0, 0, 4, 2}, 0), dd::Result::Ok);
    // Sticks out at the right and the bottom.
    EXPECT_EQ(f.window.BlitToBackAt({5, 3, 9, 5}, piece.get(), {0, 0}, 0), dd::Result::Ok);
    // The first blit put source columns 2 and 3 into columns 0 and 1. Of the second only pixel (5,
    // 3) is on the surface, and it takes the source's corner, r.
    EXPECT_EQ(f.Back(), (Grid{"by....", "ko....", "......", ".....r"}));
    // A source rectangle outside the source draws nothing.
    EXPECT_EQ(f.window.BlitToBack({0, 2, 4, 4}, piece.get(), {1, 0, 5, 2}, 0), dd::Result::InvalidRect);
    // A target wholly off the surface is cut to nothing and counts as success, unlike a bad source
    // rectangle.
    EXPECT_EQ(f.window.BlitToBack({50, 50, 54, 52}, piece.get(), {0, 0, 4, 2}, 0), dd::Result::Ok);
    EXPECT_EQ(f.Back(), (Grid{"by....", "ko....", "......", ".....r"}));

    // Pushed with true, the region bounds blits too. Of the piece at (0,2)-(4,4) it lets through
    // columns 1 and 2: gb above mk.
    f.window.PushClipRegion(RectRegion({1, 2, 3, 4}), true);
    f.window.BlitToBackAt({0, 2, 4, 4}, piece.get(), {0, 0}, 0);
    EXPECT_EQ(f.Back(), (Grid{"by....", "ko....", ".gb...", ".mk..r"}));
    f.window.PushClipRegion(nullptr, true);
    f.window.BlitToBackAt({2, 0, 6, 1}, piece.get(), {0, 0}, 0);
    EXPECT_EQ(f.Back(), (Grid{"byrgby", "ko....", ".gb...", ".mk..r"}));
}

TEST(DirectDrawWindow, ScrollingMovesTheImageAndPresentsTheStrip) {
    Fixture f(5, 5);
    {
        CSurfaceDC dc(&f.window);
        // With both offsets at 5 these pixels land in client row 0, as rgbycm.
        for (int x = 0; x < 6; ++x) dc.SetPixel(5 + x, 5, GridColor("rgbycm"[x]));
    }
    f.window.SetHorzPos(7);  // two pixels on: the image moves left
    // Four pixels moved two places left. Columns 4 and 5 still show their old c and m, because
    // nothing here repaints the uncovered strip; it is only presented.
    EXPECT_EQ(f.Back()[0], "bycmcm");
    EXPECT_EQ(f.window.presented, (std::vector<Rect>{{4, 0, 6, 4}}));
    // Cleared so that the next check sees the vertical strip alone.
    f.window.presented.clear();
    f.window.SetVertPos(4);  // one up: the image moves down
    // The image moved down one row, so row 0 is the uncovered strip.
    EXPECT_EQ(f.Back()[1], "bycmcm");
    EXPECT_EQ(f.window.presented, (std::vector<Rect>{{0, 0, 6, 1}}));

    f.window.presented.clear();
    f.window.PresentRect({-5, -5, 100, 100});
    f.window.PresentRect({10, 10, 20, 20});
    // The first rectangle is cut to the 6 x 4 client area; the second lies outside it and presents
    // nothing.
    EXPECT_EQ(f.window.presented, (std::vector<Rect>{{0, 0, 6, 4}}));
}

TEST(DirectDrawWindow, ThePaintedWindowShowsTheBackSurface) {
    Fixture f;
    f.Fill(Rgb(0, 0, 255));
    {
        CSurfaceDC dc(&f.window);
        dc.SetPixel(2, 1, Rgb(255, 0, 0));
    }
    f.window.PresentClient();
    // Grabbing makes the widget paint itself, so this tests the path from back surface to screen.
    // The fixed format makes the pixel values comparable.
    const QImage shot = f.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(6, 4));
    // The mask drops the unused top byte. One red and one blue pixel would show the two channels
    // swapped.
    EXPECT_EQ(shot.pixel(2, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
}

TEST(DirectDrawWindow, ResizingMakesANewWhiteBackSurface) {
    Fixture f;
    f.Fill(kBlack);
    f.window.ResizeSurfaces(3, 2);
    EXPECT_EQ(f.Back(), (Grid{"...", "..."}));
    CDirectDrawWindow uncreated(4, 4);
    uncreated.ResizeSurfaces(8, 8);  // no back surface yet: nothing
    // The refused resize also leaves the stored size alone.
    EXPECT_EQ(uncreated.BackSurface(), nullptr);
    EXPECT_EQ(uncreated.SurfaceWidth(), 4);
}

TEST(DirectDrawWindow, FailuresAreShownAfterTheEventWithTheWindowAsOwner) {
    mapview::ResetDrawingMessages();
    mapview::RecordedDrawingMessages messages;
    // One pixel wider than a surface may be, so that creating the back surface fails.
    TestWindow tooBig(dd::DirectDraw::kMaxSurfaceSide + 1, 10);
    tooBig.Create(nullptr, QRect(0, 0, 10, 10));
    EXPECT_EQ(tooBig.BackSurface(), nullptr);
    EXPECT_TRUE(messages.shown.empty());  // not inside the handler
    EXPECT_EQ(mapview::QueuedDrawingMessageCount(), 1u);
    QApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Failure to create secondary surface");
    EXPECT_EQ(messages.shown[0].caption, "");
    // The owner is the window whose creation failed, so the box belongs to it.
    EXPECT_EQ(messages.shown[0].owner, &tooBig);
    // Drawing without a back surface is skipped.
    CSurfaceDC dc(&tooBig);
    EXPECT_FALSE(dc.IsValid());
    // Without a back surface there is nothing to copy, so ShowOnWindow must not be reached.
    tooBig.PresentClient();
    EXPECT_TRUE(tooBig.presented.empty());
}

TEST(BitmapSurface, LoadsKeysAndDrawsPictures) {
    Fixture f;
    platform::testing::ScopedTempDir dir(true);
    dir.Write("Piece.bmp", BmpBytes({"mrg", "bmm"}, BmpLayout{8}));
    BitmapSurface piece;
    // Written as Piece.bmp and loaded as PIECE.BMP: the case of the name doesn't matter.
    ASSERT_EQ(piece.LoadFile(f.window.GetDirectDraw(), "PIECE.BMP"), dd::Result::Ok);
    EXPECT_EQ(piece.width, 3);
    EXPECT_EQ(piece.height, 2);
    EXPECT_FALSE(piece.keyed);
    EXPECT_EQ(GridOf(piece.surface->Pixels()), (Grid{"mrg", "bmm"}));
    // The pixel at (0, 0), here m, becomes the transparent colour. Loading alone sets no key.
    ASSERT_EQ(piece.SetColorKeyFromCorner(), dd::Result::Ok);
    EXPECT_TRUE(piece.keyed);
    EXPECT_EQ(piece.DrawTo(&f.window, {1, 1, 4, 3}, {0, 0}), dd::Result::Ok);
    // The three m pixels are skipped and leave the white below them; r, g and b are drawn from (1,
    // 1) on.
    EXPECT_EQ(f.Back(), (Grid{"......", "..rg..", ".b....", "......"}));

    // A pixel of the key colour is not opaque, and neither is a place outside the picture.
    const struct {
        int x, y;
        bool opaque;
    } hits[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {2, 1, false}, {-1, 0, false}, {3, 0, false}, {0, 2, false}};
    for (const auto& h : hits) EXPECT_EQ(piece.IsOpaqueAt(h.x, h.y), h.opaque) << h.x << "," << h.y;
    EXPECT_FALSE(BitmapSurface().IsOpaqueAt(0, 0));
}

TEST(BitmapSurface, ScaledCopiesKeepTheirOwnKey) {
    Fixture f;
    BitmapSurface source;
    ASSERT_EQ(source.Create(f.window.GetDirectDraw(), 4, 4), dd::Result::Ok);
    // Blocks of 2 x 2 equal pixels: at half size each becomes one pixel, whichever of its four is
    // sampled.
    const auto grid = f.Piece({"mmrr", "mmrr", "ggmm", "ggmm"});
    source.surface->Blt(nullptr, grid.get(), nullptr, dd::kBltWait);
    source.SetColorKeyFromCorner();
    BitmapSurface half;
    ASSERT_EQ(half.CreateScaled(f.window.GetDirectDraw(), source, 1, 2), dd::Result::Ok);
    EXPECT_EQ(half.width, 2);
    EXPECT_TRUE(half.keyed);
    // The key is read back from the copy's own surface, where a blit needs it; the keyed flag
    // alone would not show that it was set.
    dd::ColorKey key;
    ASSERT_EQ(half.surface->GetColorKey(dd::kColorKeySrcBlt, &key), dd::Result::Ok);
    EXPECT_EQ(key.low, Rgb(255, 0, 255));
    half.DrawTo(&f.window, {0, 0, 2, 2}, {0, 0});
    EXPECT_EQ(f.Back(), (Grid{".r....", "g.....", "......", "......"}));
    BitmapSurface plain;
    plain.Create(f.window.GetDirectDraw(), 2, 2);
    BitmapSurface plainHalf;
    // A source without a key gives a copy without one.
    plainHalf.CreateScaled(f.window.GetDirectDraw(), plain, 1, 2);
    EXPECT_FALSE(plainHalf.keyed);
}

TEST(BitmapSurface, TheKeyLockIsRetriedButNotForEver) {
    Fixture f;
    BitmapSurface s;
    s.Create(f.window.GetDirectDraw(), 2, 2);
    // The next three locks answer that drawing is still going on, which is within the allowed
    // attempts.
    s.surface->SimulateStillDrawing(3);
    EXPECT_EQ(s.SetColorKeyFromCorner(), dd::Result::Ok);
    EXPECT_TRUE(s.keyed);
    BitmapSurface busy;
    busy.Create(f.window.GetDirectDraw(), 2, 2);
    // More busy answers than attempts: the call gives up with the last result and sets no key, and
    // so cannot hang.
    busy.surface->SimulateStillDrawing(BitmapSurface::kMaxLockAttempts + 5);
    EXPECT_EQ(busy.SetColorKeyFromCorner(), dd::Result::WasStillDrawing);
    EXPECT_FALSE(busy.keyed);
    // No surface to lock at all is a plain failure.
    EXPECT_EQ(BitmapSurface().SetColorKeyFromCorner(), dd::Result::Generic);
}

TEST(BitmapSurface, LoaderFailuresAreQueuedOncePerFile) {
    Fixture f;
    platform::testing::ScopedTempDir dir(true);
    // The file begins like a bitmap but is too short for the headers.
    dir.Write("bad.bmp", "BM, but nothing more");
    BitmapSurface a, b, c, d;
    EXPECT_FALSE(dd::Succeeded(a.LoadFile(f.window.GetDirectDraw(), "missing.bmp")));
    // The second failure for the same file adds no message, so four failures give three messages.
    EXPECT_FALSE(dd::Succeeded(b.LoadFile(f.window.GetDirectDraw(), "missing.bmp")));
    EXPECT_FALSE(dd::Succeeded(c.LoadFile(f.window.GetDirectDraw(), "bad.bmp")));
    // The source never got a surface, so there is nothing to stretch.
    EXPECT_FALSE(dd::Succeeded(d.CreateScaled(f.window.GetDirectDraw(), a, 1, 2)));
    EXPECT_EQ(a.surface, nullptr);
    EXPECT_TRUE(f.messages.shown.empty());
    QApplication::processEvents();
    ASSERT_EQ(f.messages.shown.size(), 3u);
    EXPECT_EQ(f.messages.shown[0].text, "Failure to create bitmap surface: missing.bmp");
    EXPECT_EQ(f.messages.shown[0].caption, "Direct Draw Message");
    EXPECT_EQ(f.messages.shown[0].owner, nullptr);
    EXPECT_EQ(f.messages.shown[1].text, "Failure to create bitmap surface: bad.bmp");
    EXPECT_EQ(f.messages.shown[2].text, "Failure to stretch bitmap surface");
}

TEST(DrawingMessages, TheDefaultPresenterShowsMessageBoxesAfterTheEvent) {
    mapview::ResetDrawingMessages();
    platform::ui::ScriptedMessageBoxes boxes;
    platform::ui::ScopedMessageBoxPresenter scoped(boxes);
    QWidget owner;
    // The last argument says whether an equal message is dropped. It is true for the two equal
    // ones below, so three calls give two boxes.
    mapview::QueueDrawingMessage("Failure to set cooperative level", "", &owner, false);
    mapview::QueueDrawingMessage("Failure to create bitmap surface: a.bmp", "Direct Draw Message", nullptr, true);
    mapview::QueueDrawingMessage("Failure to create bitmap surface: a.bmp", "Direct Draw Message", nullptr, true);
    EXPECT_TRUE(boxes.shown.empty());
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "Error");  // the system's title when none is given
    EXPECT_EQ(boxes.shown[0].owner, &owner);
    EXPECT_EQ(boxes.shown[0].buttons, platform::ui::MessageButtons::kOk);
    EXPECT_EQ(boxes.shown[1].caption, "Direct Draw Message");
    EXPECT_EQ(boxes.shown[1].owner, nullptr);
}
