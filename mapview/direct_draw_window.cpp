/*
 * Draws into an off-screen back surface and copies parts of it to the window. Blits and device
 * contexts take map pixels; the scroll offset is subtracted here to get client pixels, which are
 * also the back surface's own pixels. PresentRect goes through the primary surface, while painting
 * reads the back surface directly, so a repaint needs no new drawing. The clip stack reaches
 * device contexts directly and blits through the back clipper. OnCreate has to make the surfaces
 * first: without a back surface blits return an error and painting gives white.
 */
#include "mapview/direct_draw_window.h"

#include <QPaintEvent>
#include <QPainter>

#include "mapview/drawing_messages.h"
#include "mapview/pooled_mem_dc.h"
#include "platform/gdi/dib.h"

using platform::ddraw::Result;
using platform::gdi::Rect;
namespace dd = platform::ddraw;

namespace {

// Built from a size, because Rect's right and bottom lie one past the last pixel while QRect's own
// right() is the last pixel itself.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

constexpr char kDirectDrawCaption[] = "Direct Draw Message";

}  // namespace

// ---- CDirectDrawWindow -------------------------------------------------------------

CDirectDrawWindow::CDirectDrawWindow(int width, int height, QWidget* parent) : CScrollWindow(parent) {
    SetSurfaceSize(width, height);
    if (!dd::Succeeded(dd::DirectDraw::Create(&ddraw_))) {
        ddraw_.reset();
        ReportFailure("Failure to create direct draw object");
    }
}

// Goes from users to owners: the surfaces let go of their clippers before either is released, and
// the DirectDraw object that made them all goes last.
CDirectDrawWindow::~CDirectDrawWindow() {
    clipStack_.clear();
    if (back_) back_->SetClipper(nullptr);
    if (primary_) primary_->SetClipper(nullptr);
    backClipper_.reset();
    primaryClipper_.reset();
    back_.reset();
    primary_.reset();
    ddraw_.reset();
}

// Queued, not shown at once, so it can be called from the constructor and in the middle of
// creation. The empty caption becomes "Error", and repeated failures are each reported.
void CDirectDrawWindow::ReportFailure(std::string_view text) {
    mapview::QueueDrawingMessage(std::string(text), "", this, false);
}

// Each side falls back to the screen on its own: (0, 600) gives screen width by 600. Only the
// numbers change here; the clipping in BlitToBack trusts them, so a back surface of that size has
// to be made right after.
void CDirectDrawWindow::SetSurfaceSize(int width, int height) {
    const QSize screen = ScreenSize();
    surfaceWidth_ = width ? width : screen.width();
    surfaceHeight_ = height ? height : screen.height();
}

// Only a failure of the base class stops creation. DirectDraw failures are reported and the window
// lives on, since the drawing methods test for their surfaces.
int CDirectDrawWindow::OnCreate() {
    if (CScrollWindow::OnCreate() == -1) return -1;
    if (ddraw_) {
        if (!dd::Succeeded(ddraw_->SetCooperativeLevel(this, dd::kCooperativeNormal)))
            ReportFailure("Failure to set cooperative level");
        CreatePrimarySurface();
        CreateBackSurface();
    }
    return 0;
}

void CDirectDrawWindow::CreatePrimarySurface() {
    if (!dd::Succeeded(ddraw_->CreateSurface({dd::kDescCaps, dd::kCapsPrimarySurface, 0, 0}, &primary_))) {
        ReportFailure("Failure to create primary surface");
        return;
    }
    if (!dd::Succeeded(ddraw_->CreateClipper(&primaryClipper_))) {
        ReportFailure("Failure to create primary clipper");
        return;
    }
    if (!dd::Succeeded(primaryClipper_->SetWindow(this))) {
        ReportFailure("Failure to set window handle");
        return;
    }
    if (!dd::Succeeded(primary_->SetClipper(primaryClipper_))) ReportFailure("Failure to set primary clipper");
}

void CDirectDrawWindow::CreateBackSurface() {
    const dd::SurfaceDesc desc{dd::kDescCaps | dd::kDescWidth | dd::kDescHeight,
                               dd::kCapsOffscreenPlain | dd::kCapsSystemMemory, surfaceWidth_, surfaceHeight_};
    if (!dd::Succeeded(ddraw_->CreateSurface(desc, &back_))) {
        ReportFailure("Failure to create secondary surface");
        return;
    }
    platform::gdi::DcHandle* h = nullptr;
    if (dd::Succeeded(back_->GetDC(&h))) {
        platform::gdi::DeviceContext dc;
        dc.Attach(h);
        // A new surface is made white so that presenting it before anything is drawn matches what
        // OnPaint shows outside the surface.
        dc.FillRect({0, 0, surfaceWidth_, surfaceHeight_}, platform::gdi::Brush::Solid(platform::gdi::kWhite));
        dc.Detach();
        back_->ReleaseDC(h);
    }
    // The clipper is only made here; ApplyClipRegion attaches it once there is a region to clip
    // blits with.
    if (!dd::Succeeded(ddraw_->CreateClipper(&backClipper_))) ReportFailure("Failure to create secondary clipper");
}

// Pointers obtained earlier from BackSurface() are dead after this, and the old picture is lost,
// so everything must be drawn again. The clip stack is kept, but the new surface has no clipper
// until the next ApplyClipRegion(true).
void CDirectDrawWindow::ResizeSurfaces(int width, int height) {
    if (!back_ || !ddraw_) return;
    back_.reset();
    backClipper_.reset();
    SetSurfaceSize(width, height);
    CreateBackSurface();
}

// ---- presenting --------------------------------------------------------------------

void CDirectDrawWindow::PresentRect(const Rect& clientRect) {
    if (!primary_ || !back_) return;
    // Cut to both the client area and the surface, so that source and destination keep the same
    // size and nothing is read beyond the back surface.
    const Rect r = clientRect.Intersect(GetClientRect()).Intersect(back_->Pixels().Bounds());
    if (r.IsEmpty()) return;
    const platform::gdi::Point origin = ClientOriginOnScreen();
    // The primary surface is addressed in screen pixels. With the client origin at (200, 150), the
    // rectangle 10, 10, 50, 50 goes to 210, 160, 250, 200.
    const Rect dest = r.Offset(origin.x, origin.y);
    primary_->Blt(&dest, back_.get(), &r, dd::kBltWait);
}

void CDirectDrawWindow::PresentClient() { PresentRect(GetClientRect()); }

platform::gdi::Point CDirectDrawWindow::ClientOriginOnScreen() const {
    const QPoint p = mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
}

Rect CDirectDrawWindow::ClientArea() const { return GetClientRect(); }

void CDirectDrawWindow::ShowOnWindow(const dd::Surface&, const Rect&, const Rect& clientRect) {
    // The window always shows its back surface; inside a paint the pixels go
    // out with that paint.
    if (painting_ || !isVisible()) return;
    // repaint() runs paintEvent before it returns, so the pixels are on the window when the caller
    // goes on. Qt forbids such a call from within a paint, hence the test of painting_.
    repaint(ToQRect(clientRect));
}

void CDirectDrawWindow::paintEvent(QPaintEvent* event) {
    CScrollWindow::paintEvent(event);
    // Set around OnPaint so that an override which presents the back surface does not start a
    // second paint inside this one.
    painting_ = true;
    OnPaint(event->region());
    painting_ = false;
}

void CDirectDrawWindow::OnPaint(const QRegion& region) {
    QPainter p(this);
    const QRect client = ToQRect(GetClientRect());
    for (const QRect& r : region) {
        const QRect area = r.intersected(client);
        if (area.isEmpty()) continue;
        if (!back_) {
            p.fillRect(area, Qt::white);
            continue;
        }
        // Surface and client pixels coincide, so one rectangle serves as source and target. With a
        // 640 x 480 surface in an 800 x 600 client area, the right 160 columns and the bottom 120
        // rows are left for the white fill.
        const QRect shown = area.intersected(back_->Pixels().Image().rect());
        if (!shown.isEmpty()) p.drawImage(shown.topLeft(), back_->Pixels().Image(), shown);
        // Beyond the back surface (a window larger than it) stays white.
        for (const QRect& rest : QRegion(area).subtracted(shown)) p.fillRect(rest, Qt::white);
    }
}

// ---- scrolling -----------------------------------------------------------------------

void CDirectDrawWindow::ScrollImageX(int dx) {
    if (!back_) return;
    const int w = std::min(ClientWidth(), surfaceWidth_), h = std::min(ClientHeight(), surfaceHeight_);
    const Rect src = dx <= 0 ? Rect{-dx, 0, w, h} : Rect{0, 0, w - dx, h};
    const Rect dst = dx <= 0 ? Rect{0, 0, w + dx, h} : Rect{dx, 0, w, h};
    if (!src.IsEmpty()) back_->Blt(&dst, back_.get(), &src, dd::kBltWait);
}

// The same along y: a negative dy moves the rows up and leaves the bottom strip to be drawn, a
// positive one leaves the top strip.
void CDirectDrawWindow::ScrollImageY(int dy) {
    if (!back_) return;
    const int w = std::min(ClientWidth(), surfaceWidth_), h = std::min(ClientHeight(), surfaceHeight_);
    const Rect src = dy <= 0 ? Rect{0, -dy, w, h} : Rect{0, 0, w, h - dy};
    const Rect dst = dy <= 0 ? Rect{0, 0, w, h + dy} : Rect{0, dy, w, h};
    if (!src.IsEmpty()) back_->Blt(&dst, back_.get(), &src, dd::kBltWait);
}

void CDirectDrawWindow::ShowScrolledStripX(int dx) {
    const int w = ClientWidth(), h = ClientHeight();
    // The strip lies on the side the picture moved away from: for dx = -16 and a width of 800 it
    // is columns 784 to 799, for dx = 16 columns 0 to 15.
    const Rect strip = dx <= 0 ? Rect{w + dx, 0, w, h} : Rect{0, 0, dx, h};
    PresentRect(strip);
    ValidateRect(&strip);
}

void CDirectDrawWindow::ShowScrolledStripY(int dy) {
    const int w = ClientWidth(), h = ClientHeight();
    const Rect strip = dy <= 0 ? Rect{0, h + dy, w, h} : Rect{0, 0, w, dy};
    PresentRect(strip);
    ValidateRect(&strip);
}

// ---- blits into the back surface ---------------------------------------------------

Result CDirectDrawWindow::BlitToBack(const Rect& destRect, dd::Surface* source, const Rect& sourceRect,
                                     uint32_t flags) {
    if (!back_ || !source) return Result::Generic;
    Rect d = destRect.Offset(-ScrollOffsetX(), -ScrollOffsetY());
    Rect s = sourceRect;
    // With a scroll offset of 100, a 32-pixel piece at map x 90 lands at -10: the left of d
    // becomes 0 and the left of s moves 10 to the right, leaving 22 columns in both. The cut is
    // counted in pixels, without regard to any scaling between the rectangles.
    if (d.left < 0) {
        s.left -= d.left;
        d.left = 0;
    }
    if (d.top < 0) {
        s.top -= d.top;
        d.top = 0;
    }
    if (d.right > surfaceWidth_) {
        s.right -= d.right - surfaceWidth_;
        d.right = surfaceWidth_;
    }
    if (d.bottom > surfaceHeight_) {
        s.bottom -= d.bottom - surfaceHeight_;
        d.bottom = surfaceHeight_;
    }
    if (d.IsEmpty() || s.IsEmpty()) return Result::Ok;  // nothing of it is on the surface
    return back_->Blt(&d, source, &s, flags | dd::kBltWait);
}

Result CDirectDrawWindow::BlitToBackAt(const Rect& destRect, dd::Surface* source, platform::gdi::Point sourcePoint,
                                       uint32_t flags) {
    return BlitToBack(destRect, source,
                      Rect::FromSize(sourcePoint.x, sourcePoint.y, destRect.Width(), destRect.Height()), flags);
}

Result CDirectDrawWindow::BlitPiecesToBack(dd::Surface* source, std::span<const dd::Surface::Piece> pieces,
                                           uint32_t flags, int top, int bottom) {
    if (!back_ || !source) return Result::Generic;
    // The scroll offset is passed on as a shift for all pieces, so they stay in map pixels; top
    // and bottom are already surface rows and are only limited to the surface.
    return back_->BltPieces(source, pieces, {-ScrollOffsetX(), -ScrollOffsetY()},
                            {0, std::max(0, top), surfaceWidth_, std::min(surfaceHeight_, bottom)}, flags | dd::kBltWait);
}

// ---- clip regions ------------------------------------------------------------------

const platform::gdi::Region* CDirectDrawWindow::TopClipRegion() const {
    return clipStack_.empty() ? nullptr : clipStack_.back().get();
}

// The region is shifted by the scroll offset of this moment and does not follow later scrolling. A
// null region on an empty stack pops nothing, but the clipper is still brought up to date.
void CDirectDrawWindow::PushClipRegion(std::unique_ptr<platform::gdi::Region> region, bool applyToBlits) {
    if (region) {
        region->Offset(-ScrollOffsetX(), -ScrollOffsetY());
        clipStack_.push_back(std::move(region));
    } else if (!clipStack_.empty()) {
        clipStack_.pop_back();
    }
    ApplyClipRegion(applyToBlits);
}

void CDirectDrawWindow::PushIntersectedClipRegion(std::unique_ptr<platform::gdi::Region> region,
                                                  bool applyToBlits) {
    if (region && !clipStack_.empty()) {
        region->Offset(-ScrollOffsetX(), -ScrollOffsetY());
        // The top region is already in client pixels, so the new one has to be shifted before they
        // are intersected. The result is pushed as a region of its own, which lets a single pop
        // bring back the former top.
        clipStack_.push_back(std::make_unique<platform::gdi::Region>(region->Intersected(*clipStack_.back())));
        ApplyClipRegion(applyToBlits);
        return;
    }
    // Reached with a null region, which pops, or with an empty stack, where there is nothing to
    // intersect. The region has not been shifted yet, so PushClipRegion does it once.
    PushClipRegion(std::move(region), applyToBlits);
}

void CDirectDrawWindow::ApplyClipRegion(bool applyToBlits) {
    // Without applyToBlits the clipper stays as it was, even though the stack has changed. A push
    // made with true therefore needs its pop made with true as well, or blits keep the old clip.
    if (!applyToBlits || !back_ || !backClipper_) return;
    if (clipStack_.empty()) {
        // An empty stack means no clipping at all, so the clipper is detached instead of being
        // given an empty list.
        backClipper_->ClearClipList();
        back_->SetClipper(nullptr);
        return;
    }
    backClipper_->SetClipList(clipStack_.back()->Rects());
    if (!dd::Succeeded(back_->SetClipper(backClipper_))) ReportFailure("Failure to set secondary clipper");
}

// ---- device context ------------------------------------------------------------------

Result CDirectDrawWindow::GetSurfaceDC(platform::gdi::DcHandle** out) {
    if (!out) return Result::InvalidParams;
    *out = nullptr;
    if (!back_) return Result::Generic;
    const Result r = back_->GetDC(out);
    if (!dd::Succeeded(r)) return r;
    // A temporary wrapper sets the clip region and origin on the handle, then detaches so that the
    // handle stays with the caller, who must give it back through ReleaseSurfaceDC.
    platform::gdi::DeviceContext dc;
    dc.Attach(*out);
    if (!clipStack_.empty()) dc.SelectClipRegion(clipStack_.back().get());
    dc.SetViewportOrg(-ScrollOffsetX(), -ScrollOffsetY());
    dc.Detach();
    return r;
}

Result CDirectDrawWindow::ReleaseSurfaceDC(platform::gdi::DcHandle* handle) {
    return back_ ? back_->ReleaseDC(handle) : Result::Generic;
}

CSurfaceDC::CSurfaceDC(CDirectDrawWindow* window) : window_(window) {
    platform::gdi::DcHandle* h = nullptr;
    // On failure no handle is attached, and Release then has nothing to give back.
    if (window_ && dd::Succeeded(window_->GetSurfaceDC(&h))) Attach(h);
}

CSurfaceDC::~CSurfaceDC() { Release(); }

void CSurfaceDC::Release() {
    // The handle is taken out first, so the destructor can follow an explicit Release without
    // giving it back twice. window_ must outlive an attached context.
    if (platform::gdi::DcHandle* h = Detach()) window_->ReleaseSurfaceDC(h);
}

// ---- BitmapSurface ---------------------------------------------------------------------

BitmapSurface::~BitmapSurface() = default;

// The old surface and its key are dropped first, and the new size is recorded even when creation
// fails; test the surface, not the size.
Result BitmapSurface::Create(dd::DirectDraw* ddraw, int w, int h) {
    width = w;
    height = h;
    keyed = false;
    surface.reset();
    if (!ddraw) return Result::InvalidParams;
    return ddraw->CreateSurface({dd::kDescCaps | dd::kDescHeight | dd::kDescWidth,
                                 dd::kCapsOffscreenPlain | dd::kCapsSystemMemory, w, h},
                                &surface);
}

Result BitmapSurface::LoadFile(dd::DirectDraw* ddraw, std::string_view fileName) {
    platform::gdi::Bitmap picture;
    platform::gdi::LoadBitmapFile(fileName, picture);
    CPooledMemDC memory;
    memory.SelectBitmap(&picture);
    const Result r = Create(ddraw, picture.Width(), picture.Height());
    if (!dd::Succeeded(r)) {
        memory.RestoreOriginalBitmap();
        // The file name is part of the text, so each file is reported once rather than once for
        // all files.
        mapview::QueueDrawingMessage("Failure to create bitmap surface: " + std::string(fileName), kDirectDrawCaption,
                                     nullptr, true);
        return r;
    }
    platform::gdi::DcHandle* h = nullptr;
    if (dd::Succeeded(surface->GetDC(&h))) {
        platform::gdi::DeviceContext dc;
        dc.Attach(h);
        dc.BitBlt(0, 0, width, height, &memory, 0, 0, platform::gdi::Rop::SrcCopy);
        dc.Detach();
        surface->ReleaseDC(h);
    }
    // The picture is local and the memory context comes from a pool, so both ways out put the
    // original bitmap back before the picture is destroyed.
    memory.RestoreOriginalBitmap();
    return r;
}

Result BitmapSurface::CreateScaled(dd::DirectDraw* ddraw, const BitmapSurface& source, int numerator,
                                   int denominator) {
    Result r = Result::InvalidParams;
    if (source.surface && denominator > 0 && numerator > 0) {
        // Sizes round down: 33 pixels at 1/2 give 16. The source must be another object, since
        // Create drops this object's surface before the copy reads from the source.
        r = Create(ddraw, source.width * numerator / denominator, source.height * numerator / denominator);
        if (dd::Succeeded(r)) r = surface->Blt(nullptr, source.surface.get(), nullptr, dd::kBltWait);
    }
    if (!dd::Succeeded(r)) {
        Release();
        mapview::QueueDrawingMessage("Failure to stretch bitmap surface", kDirectDrawCaption, nullptr, true);
        return r;
    }
    // Create cleared the key, so it is taken anew from the scaled picture. The result returned is
    // that of the copy, not of the keying.
    if (source.keyed) SetColorKeyFromCorner();
    return r;
}

Result BitmapSurface::SetColorKeyFromCorner() {
    if (!surface) return Result::Generic;
    dd::LockedRect locked;
    Result r = Result::WasStillDrawing;
    // The lock may report that the surface is busy drawing; it is tried again,
    // but not for ever.
    const Rect corner{0, 0, 1, 1};
    // Starting r at WasStillDrawing gets the loop going; success or a different error ends it at
    // once, and a surface still busy after the last attempt is returned as such.
    for (int attempt = 0; attempt < kMaxLockAttempts && r == Result::WasStillDrawing; ++attempt)
        r = surface->Lock(&corner, &locked, dd::kLockReadOnly);
    if (!dd::Succeeded(r)) return r;
    const int depth = surface->BitsPerPixel();
    // Keeps the bits of one pixel: 0xFF at 8 bits, 0xFFFF at 16. A depth of 32 is handled apart
    // because shifting a 32-bit value by 32 is undefined.
    const uint32_t mask = depth >= 32 ? 0xFFFFFFFFu : ((1u << depth) - 1);
    const uint32_t value = locked.bits[0] & mask;
    surface->Unlock();
    // Low and high ends are equal, so exactly one colour is transparent.
    const dd::ColorKey key{value, value};
    r = surface->SetColorKey(dd::kColorKeySrcBlt, &key);
    if (dd::Succeeded(r)) keyed = true;
    return r;
}

Result BitmapSurface::DrawTo(CDirectDrawWindow* window, const Rect& destRect, platform::gdi::Point sourcePoint) const {
    if (!window || !surface) return Result::Generic;
    return window->BlitToBackAt(destRect, surface.get(), sourcePoint, keyed ? uint32_t(dd::kBltKeySrc) : 0u);
}

// Compares with the corner pixel whether or not the surface is keyed, so the corner itself counts
// as not opaque. Each call takes and releases a device context, which makes it costly for scanning
// whole pictures.
bool BitmapSurface::IsOpaqueAt(int x, int y) const {
    if (!surface) return false;
    platform::gdi::DcHandle* h = nullptr;
    if (!dd::Succeeded(surface->GetDC(&h))) return false;
    platform::gdi::DeviceContext dc;
    dc.Attach(h);
    const platform::gdi::Color pixel = dc.GetPixel(x, y);
    const platform::gdi::Color corner = dc.GetPixel(0, 0);
    dc.Detach();
    surface->ReleaseDC(h);
    return pixel != platform::gdi::kInvalidColor && pixel != corner;
}

// Width, height and keyed keep their values; DrawTo and IsOpaqueAt go by the surface alone.
void BitmapSurface::Release() { surface.reset(); }
