#pragma once
// Surfaces in memory in place of the platform's DirectDraw: 32-bit surfaces,
// source colour keys, clippers with clip lists, Blt with clipping and nearest
// scaling, locking for pixel access, and a device context on a surface. The
// primary surface stands for the screen: what is blitted onto it appears in
// the window that its clipper is bound to.
//
// Pixel values are 0xFFRRGGBB in memory; colour keys and fills compare and
// write the low 24 bits (the top byte is never part of a colour).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/device_context.h"

namespace platform::ddraw {

using gdi::Color;
using gdi::Point;
using gdi::Rect;

enum class Result {
    Ok = 0,
    Generic,
    InvalidParams,
    InvalidRect,       // a rectangle outside its surface, or empty
    OutOfMemory,
    SurfaceBusy,       // locked, or its device context is out
    WasStillDrawing,   // a lock that may succeed when tried again
    NoColorKey,
    DcAlreadyCreated,
    NotLocked,
    Unsupported,
};
constexpr bool Succeeded(Result r) { return r == Result::Ok; }
const char* ResultName(Result r);

enum BltFlags : uint32_t {
    kBltWait = 1,       // wait while the blitter is busy (always the case here)
    kBltKeySrc = 2,     // leave out source pixels equal to the source colour key
    kBltColorFill = 4,  // fill the destination with the given colour
};
enum LockFlags : uint32_t {
    kLockWait = 1,
    kLockReadOnly = 16,  // the caller only reads: unlocking touches no pixel
};
enum CooperativeLevel : uint32_t { kCooperativeNormal = 8 };
enum SurfaceCaps : uint32_t { kCapsPrimarySurface = 1, kCapsOffscreenPlain = 2, kCapsSystemMemory = 4 };
enum SurfaceDescFlags : uint32_t { kDescCaps = 1, kDescWidth = 2, kDescHeight = 4 };
enum ColorKeyFlags : uint32_t { kColorKeySrcBlt = 8 };

struct SurfaceDesc {
    uint32_t flags = 0;
    uint32_t caps = 0;
    int width = 0;
    int height = 0;
};

struct ColorKey {
    uint32_t low = 0;
    uint32_t high = 0;
};

struct LockedRect {
    uint32_t* bits = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0;
    int height = 0;
};

class Surface;

// A window that shows what is blitted onto the primary surface.
class WindowTarget {
public:
    virtual ~WindowTarget() = default;
    virtual Point ClientOriginOnScreen() const = 0;
    virtual Rect ClientArea() const = 0;  // client coordinates, (0, 0) top-left
    // The pixels of source at sourceRect now stand at clientRect (same size).
    virtual void ShowOnWindow(const Surface& source, const Rect& sourceRect, const Rect& clientRect) = 0;
};

class Clipper {
public:
    Result SetWindow(WindowTarget* window);
    WindowTarget* Window() const { return window_; }
    // The rectangles blits into an attached surface are cut to (an empty list
    // lets nothing through); ClearClipList removes the list.
    Result SetClipList(const std::vector<Rect>& rects);
    Result ClearClipList();
    bool HasClipList() const { return hasList_; }
    const std::vector<Rect>& ClipList() const { return list_; }

private:
    WindowTarget* window_ = nullptr;
    std::vector<Rect> list_;
    bool hasList_ = false;
};

class Surface {
public:
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsPrimary() const { return primary_; }
    int BitsPerPixel() const { return 32; }

    // Copies source's sourceRect (null: all of it) to destRect (null: all of
    // this surface), scaling by nearest sampling when the sizes differ. A
    // source rectangle that leaves the source, or a destination that leaves
    // this surface while no clip list is attached, draws nothing and fails.
    Result Blt(const Rect* destRect, Surface* source, const Rect* sourceRect, uint32_t flags, Color fill = 0);

    // A piece of another surface: its rectangle of dest's size at source.
    struct Piece {
        Rect dest;
        Point source;
    };
    // The pieces of one source in turn, moved by offset, each as one Blt of
    // it would draw after cutting its destination to cut (and its source by
    // the same amount): unscaled, keyed with kBltKeySrc. A piece that is cut
    // away or whose source leaves the source draws nothing. The checks of the
    // surfaces are made once: many small pieces cost less than their Blts.
    Result BltPieces(Surface* source, std::span<const Piece> pieces, Point offset, const Rect& cut, uint32_t flags);

    // Only one lock or device context at a time. A lock of a rectangle gives
    // its top-left pixel and size; unlocking repairs only the locked pixels
    // (bare 0x00RRGGBB values written by the caller), and none after a
    // read-only lock.
    Result Lock(LockedRect* out, uint32_t flags);
    Result Lock(const Rect* rect, LockedRect* out, uint32_t flags);
    Result Unlock();
    Result GetDC(gdi::DcHandle** out);
    Result ReleaseDC(gdi::DcHandle* handle);
    bool IsBusy() const { return locked_ || dc_ != nullptr; }

    // A key is one exact pixel value (low == high). Null removes it.
    Result SetColorKey(uint32_t flags, const ColorKey* key);
    Result GetColorKey(uint32_t flags, ColorKey* out) const;
    bool HasColorKey() const { return hasKey_; }

    // Null detaches.
    Result SetClipper(std::shared_ptr<Clipper> clipper);
    const std::shared_ptr<Clipper>& GetClipper() const { return clipper_; }

    // The pixels, for showing a surface and for tests.
    const gdi::Bitmap& Pixels() const { return pixels_; }

    // For tests: the next count locks report that the surface is still drawing.
    void SimulateStillDrawing(int count) { stillDrawing_ = count; }

private:
    friend class DirectDraw;
    Surface() = default;
    Result BltToWindow(const Rect* destRect, Surface* source, const Rect* sourceRect);
    // The pixels may have changed: the opaque runs are built again when next needed.
    void Touch() { runsValid_ = false; }
    void BuildKeyRuns();
    // An unscaled copy of the visible rectangle v from (sx, sy) of from, the
    // rows of both found from their first (base: this surface's row 0).
    enum class CopyWay { Plain, Masked, Blended, Runs, Keyed };
    struct RowSource {
        const uint32_t* base;
        size_t pitch;  // bytes
        int width;
    };
    void CopyRows(uint32_t* base, const Rect& v, int sx, int sy, const RowSource& from, const Surface& source,
                  CopyWay way, uint32_t key);
    // The way of an unscaled copy from source (from its own pixels or from a
    // copy of them); builds the source's opaque runs when that way needs them.
    static CopyWay ChooseCopyWay(Surface& source, bool keyed, bool fromSourcePixels);

    // The size and row pitch never change after creation: a blit takes them
    // without calls into the image.
    Rect Bounds() const { return {0, 0, width_, height_}; }
    bool HasPixels() const { return width_ > 0; }

    gdi::Bitmap pixels_;
    int width_ = 0, height_ = 0;
    size_t pitch_ = 0;  // bytes
    bool primary_ = false;
    bool locked_ = false;
    bool lockReadOnly_ = false;
    Rect lockRect_;
    std::unique_ptr<gdi::DcHandle> dc_;
    std::shared_ptr<Clipper> clipper_;
    bool hasKey_ = false;
    uint32_t key_ = 0;
    int stillDrawing_ = 0;
    // The source colour key's opaque runs, row by row: row y's runs are the
    // [begin, end) pairs runs_[rowRuns_[y] .. rowRuns_[y + 1]). A keyed blit
    // copies only them; built once per key and contents.
    bool runsValid_ = false;
    std::vector<int> rowRuns_;
    std::vector<std::pair<int, int>> runs_;
    static constexpr int kRunBand = 32;
    int runBands_ = 0;
    std::vector<int> bandFirstRun_;
};

class DirectDraw {
public:
    static constexpr int kMaxSurfaceSide = 16384;

    static Result Create(std::unique_ptr<DirectDraw>* out);
    Result SetCooperativeLevel(WindowTarget* window, uint32_t level);
    WindowTarget* CooperativeWindow() const { return window_; }
    Result CreateSurface(const SurfaceDesc& desc, std::unique_ptr<Surface>* out);
    Result CreateClipper(std::shared_ptr<Clipper>* out);

private:
    DirectDraw() = default;
    WindowTarget* window_ = nullptr;
};

}  // namespace platform::ddraw
