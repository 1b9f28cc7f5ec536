#pragma once
// The drawing model of the map view and the editor's panels: everything is
// drawn into a back surface (whose pixel (x, y) is the client pixel (x, y))
// and presented to the window, clipped to it. Drawing code works in map
// pixels; the scroll offset turns them into client pixels.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mapview/scroll_window.h"
#include "platform/ddraw/ddraw.h"

class CDirectDrawWindow : public CScrollWindow, public platform::ddraw::WindowTarget {
public:
    // width or height 0: the screen's.
    CDirectDrawWindow(int width, int height, QWidget* parent = nullptr);
    ~CDirectDrawWindow() override;

    // Copies a client rectangle of the back surface to the window, now.
    void PresentRect(const platform::gdi::Rect& clientRect);
    void PresentClient();

    // Draws part of another surface into the back surface. destRect is in
    // map pixels; where it sticks out of the back surface both rectangles are
    // cut by the same amount on the same side.
    platform::ddraw::Result BlitToBack(const platform::gdi::Rect& destRect, platform::ddraw::Surface* source,
                                       const platform::gdi::Rect& sourceRect, uint32_t flags);
    platform::ddraw::Result BlitToBackAt(const platform::gdi::Rect& destRect, platform::ddraw::Surface* source,
                                         platform::gdi::Point sourcePoint, uint32_t flags);
    // Many pieces of one source, each as BlitToBackAt would draw it, within
    // the back surface's rows [top, bottom).
    platform::ddraw::Result BlitPiecesToBack(platform::ddraw::Surface* source,
                                             std::span<const platform::ddraw::Surface::Piece> pieces, uint32_t flags,
                                             int top, int bottom);

    // The clip-region stack. A region (map pixels) is moved into client pixels
    // and pushed, the window owning it; null pops and deletes the top one. GDI
    // drawing through a CSurfaceDC made afterwards uses the top region; blits
    // into the back surface follow it only with applyToBlits.
    void PushClipRegion(std::unique_ptr<platform::gdi::Region> region, bool applyToBlits);
    // Pushes the intersection with the top region when there is one.
    void PushIntersectedClipRegion(std::unique_ptr<platform::gdi::Region> region, bool applyToBlits);
    void ApplyClipRegion(bool applyToBlits);
    size_t ClipDepth() const { return clipStack_.size(); }
    const platform::gdi::Region* TopClipRegion() const;

    // A device context on the back surface with the top clip region and the
    // viewport origin at minus the scroll offset (coordinates are map pixels).
    platform::ddraw::Result GetSurfaceDC(platform::gdi::DcHandle** out);
    platform::ddraw::Result ReleaseSurfaceDC(platform::gdi::DcHandle* handle);

    // New back surface (filled white) and clipper of a new size (0: the
    // screen's); only when a back surface exists.
    void ResizeSurfaces(int width, int height);
    void SetSurfaceSize(int width, int height);

    platform::ddraw::DirectDraw* GetDirectDraw() const { return ddraw_.get(); }
    platform::ddraw::Surface* BackSurface() const { return back_.get(); }
    platform::ddraw::Surface* PrimarySurface() const { return primary_.get(); }
    int SurfaceWidth() const { return surfaceWidth_; }
    int SurfaceHeight() const { return surfaceHeight_; }

    // Move the back-surface image with the scroll, and show the strip that
    // came into view.
    void ScrollImageX(int dx) override;
    void ScrollImageY(int dy) override;
    void ShowScrolledStripX(int dx) override;
    void ShowScrolledStripY(int dy) override;

    int OnCreate() override;
    virtual void OnPaint(const QRegion& region);

    // The primary surface shows in this window.
    platform::gdi::Point ClientOriginOnScreen() const override;
    platform::gdi::Rect ClientArea() const override;
    void ShowOnWindow(const platform::ddraw::Surface& source, const platform::gdi::Rect& sourceRect,
                      const platform::gdi::Rect& clientRect) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void CreatePrimarySurface();
    void CreateBackSurface();
    // A message of this window, shown after the current event.
    void ReportFailure(std::string_view text);

private:
    std::unique_ptr<platform::ddraw::DirectDraw> ddraw_;
    std::unique_ptr<platform::ddraw::Surface> primary_;
    std::unique_ptr<platform::ddraw::Surface> back_;
    std::shared_ptr<platform::ddraw::Clipper> primaryClipper_;
    std::shared_ptr<platform::ddraw::Clipper> backClipper_;
    std::vector<std::unique_ptr<platform::gdi::Region>> clipStack_;  // top last
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    bool painting_ = false;
};

// A device context on a window's back surface, in map pixels, clipped by the
// top clip region at the time it is made. Release it before blitting into or
// presenting the back surface.
class CSurfaceDC : public platform::gdi::DeviceContext {
public:
    explicit CSurfaceDC(CDirectDrawWindow* window);
    ~CSurfaceDC() override;
    void Release();

private:
    CDirectDrawWindow* window_;
};

// A picture in a surface, optionally colour-keyed, drawn onto a window's back
// surface.
struct BitmapSurface {
    BitmapSurface() = default;
    ~BitmapSurface();
    BitmapSurface(const BitmapSurface&) = delete;
    BitmapSurface& operator=(const BitmapSurface&) = delete;

    platform::ddraw::Result Create(platform::ddraw::DirectDraw* ddraw, int width, int height);
    // Loads a ".bmp" file of the game folder; a file that cannot be loaded is
    // reported once ("Failure to create bitmap surface: " and the name).
    platform::ddraw::Result LoadFile(platform::ddraw::DirectDraw* ddraw, std::string_view fileName);
    // The source scaled by numerator / denominator, keyed again on its own
    // top-left pixel when the source is keyed.
    platform::ddraw::Result CreateScaled(platform::ddraw::DirectDraw* ddraw, const BitmapSurface& source,
                                         int numerator, int denominator);
    // The top-left pixel becomes the source colour key.
    platform::ddraw::Result SetColorKeyFromCorner();
    platform::ddraw::Result DrawTo(CDirectDrawWindow* window, const platform::gdi::Rect& destRect,
                                   platform::gdi::Point sourcePoint) const;
    // Whether the pixel differs from the top-left one (false outside).
    bool IsOpaqueAt(int x, int y) const;
    void Release();

    static constexpr int kMaxLockAttempts = 1000;

    int width = 0;
    int height = 0;
    std::unique_ptr<platform::ddraw::Surface> surface;
    bool keyed = false;
};
