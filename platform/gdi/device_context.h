#pragma once
// A software device context over a bitmap: the selected bitmap, pen, brush,
// font and palette, text and background colours, background mode, text
// alignment, stretch mode, viewport origin and clip region; blits with raster
// operations and colour conversion, lines, polygons, rectangles and text, all
// without anti-aliasing.
//
// Coordinates given to drawing calls are logical; the viewport origin is added
// to make device (pixel) coordinates. The clip region is in device
// coordinates. Right and bottom edges of rectangles are outside.
//
// A DcHandle holds the state (what a device-context handle designates); a
// DeviceContext is the object that draws through an attached handle, and may
// own it. Drawing without a handle does nothing and reports failure.
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/region.h"

namespace platform::gdi {

namespace detail {
struct RasterTarget;
struct TextRun;
struct FontInfo;
}  // namespace detail

// Bitwise raster operations on pixel values (S source, D destination,
// P the brush's colour).
enum class Rop {
    SrcCopy,    // S
    SrcAnd,     // S & D
    SrcPaint,   // S | D
    SrcInvert,  // S ^ D
    PatCopy,    // P
    Blackness,  // 0
    Whiteness,  // all ones
    DstInvert,  // ~D
};
bool RopUsesSource(Rop rop);

// How StretchBlt merges the source pixels that fall on one destination pixel.
enum class StretchMode {
    BlackOnWhite = 1,  // AND of the merged pixels: black wins
    WhiteOnBlack = 2,  // OR of the merged pixels: white wins
    ColorOnColor = 3,  // the first pixel (nearest, rows and columns dropped)
    Halftone = 4,      // the average of the merged pixels
};

enum class BkMode { Transparent = 1, Opaque = 2 };

// Text alignment flags for TextOut.
enum TextAlign : int {
    kAlignLeft = 0,
    kAlignRight = 2,
    kAlignCenter = 6,
    kAlignTop = 0,
    kAlignBottom = 8,
    kAlignBaseline = 24,
};
constexpr int kAlignHorizontalMask = 6;
constexpr int kAlignVerticalMask = 24;

// Flags of DrawText.
enum DrawTextFlags : unsigned {
    kDtLeft = 0,
    kDtCenter = 1,
    kDtRight = 2,
    kDtTop = 0,
    kDtVCenter = 4,
    kDtBottom = 8,
    kDtSingleLine = 0x20,
    kDtNoClip = 0x100,
    kDtCalcRect = 0x400,
};

struct TextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int averageCharWidth = 0;
};

struct DcState {
    Pen pen;
    Brush brush;
    Font font;
    // The text layer's metrics and runs of the font, found on first use.
    mutable void* fontRecord = nullptr;
    const Palette* palette = nullptr;
    Color textColor = kBlack;
    Color bkColor = kWhite;
    BkMode bkMode = BkMode::Opaque;
    int textAlign = kAlignLeft | kAlignTop;
    StretchMode stretchMode = StretchMode::BlackOnWhite;
    Point viewportOrg;
    std::optional<Region> clip;  // none: the whole bitmap
    Point position;              // the current position of MoveTo / LineTo
};

// Shadowed labels laid out by a context and drawn later band by band of
// rows, so that a band drawn over just before is still in the cache. Band b
// holds the labels with pixels in the device rows [b * rows, (b + 1) * rows),
// a label on a band's edge in both; rows outside the bands are never drawn.
// The runs laid out stay cached while the list holds them.
class BandedLabels {
public:
    BandedLabels() = default;
    ~BandedLabels();
    BandedLabels(const BandedLabels&) = delete;
    BandedLabels& operator=(const BandedLabels&) = delete;

    // Empties the list and sets its bands.
    void Reset(int bandRows, int bands);
    // Empties the bands, keeping their memory, and lets the runs go.
    void Clear() { Reset(bandRows_, Bands()); }
    int Bands() const { return static_cast<int>(bands_.size()); }
    bool IsEmpty(int band) const { return bands_[static_cast<size_t>(band)].empty(); }

private:
    friend class DeviceContext;
    // What the labels of one call share.
    struct Style {
        Point shadowOffset;
        Color shadow, text;
        std::optional<Color> background;  // none: transparent
        int height;                       // of the font's lines
    };
    // Small: a repaint lays out thousands.
    struct Label {
        detail::TextRun* run;
        int left, top;  // the box's top-left in device pixels
        uint32_t style;
    };
    void Pin(detail::FontInfo* font);

    int bandRows_ = 1;
    std::vector<Style> styles_;
    std::vector<std::vector<Label>> bands_;
    std::vector<detail::FontInfo*> pinned_;
};

class DcHandle {
public:
    // A memory context; a 1 x 1 monochrome bitmap is selected until another
    // one is.
    static std::unique_ptr<DcHandle> CreateMemory();
    // A context that always draws into the given bitmap (a surface's pixels);
    // selecting another bitmap into it is refused.
    static std::unique_ptr<DcHandle> CreateFixed(Bitmap* target);
    ~DcHandle();
    DcHandle(const DcHandle&) = delete;
    DcHandle& operator=(const DcHandle&) = delete;

    // Back to the state of a fresh context (the fixed bitmap stays).
    void ResetState();

private:
    friend class DeviceContext;
    friend class Bitmap;
    DcHandle() = default;
    void Detach(Bitmap* bitmap);

    Bitmap* bitmap_ = nullptr;
    std::unique_ptr<Bitmap> stock_;
    bool fixed_ = false;
    DcState state_;
    std::vector<DcState> saved_;
};

class DeviceContext {
public:
    DeviceContext() = default;
    explicit DeviceContext(std::unique_ptr<DcHandle> owned);
    virtual ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // A context that owns a new memory handle.
    static std::unique_ptr<DeviceContext> CreateMemory();

    // Attaching does not take ownership; Detach gives the handle back.
    void Attach(DcHandle* handle);
    DcHandle* Detach();
    DcHandle* Handle() const { return handle_; }
    bool IsValid() const { return handle_ != nullptr; }

    // Objects. SelectBitmap returns the previously selected bitmap, or null
    // when refused (no handle, fixed context, bitmap in another context,
    // null bitmap).
    Bitmap* SelectBitmap(Bitmap* bitmap);
    Bitmap* CurrentBitmap() const;
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Palette* SelectPalette(const Palette* palette, bool forceBackground);
    int RealizePalette();
    Pen CurrentPen() const;
    Brush CurrentBrush() const;
    Font CurrentFont() const;

    // Attributes; each setter returns the previous value.
    Color SetTextColor(Color color);
    Color SetBkColor(Color color);
    BkMode SetBkMode(BkMode mode);
    int SetTextAlign(int align);
    StretchMode SetStretchBltMode(StretchMode mode);
    Point SetViewportOrg(int x, int y);
    Color TextColor() const;
    Color BkColor() const;
    BkMode GetBkMode() const;
    int GetTextAlign() const;
    StretchMode GetStretchBltMode() const;
    Point ViewportOrg() const;

    // The clip region is copied; null removes it. Returns the kind of the new
    // clip region (kSimpleRegion for none, as for the whole bitmap).
    RegionKind SelectClipRegion(const Region* deviceRegion);
    std::optional<Region> ClipRegion() const;

    // Saves pen, brush, font, palette, colours, modes, alignment, viewport
    // origin, clip region and current position (not the bitmap). RestoreDC
    // takes a level from SaveDC, or -1 for the latest.
    int SaveDC();
    bool RestoreDC(int level);

    // Pixels (kInvalidColor outside the bitmap or the clip region).
    Color GetPixel(int x, int y) const;
    Color SetPixel(int x, int y, Color color);

    // Lines with the pen. A one-pixel line leaves out its last point; a wider
    // pen draws round ends.
    Point MoveTo(int x, int y);
    bool LineTo(int x, int y);
    bool Polyline(const Point* points, int count);
    bool Polyline(const std::vector<Point>& p) { return Polyline(p.data(), static_cast<int>(p.size())); }
    // Filled with the brush (alternate rule), outlined with the pen.
    bool Polygon(const Point* points, int count);
    bool Polygon(const std::vector<Point>& p) { return Polygon(p.data(), static_cast<int>(p.size())); }
    // Covers left..right-1 and top..bottom-1; with the null pen one pixel less
    // each way.
    bool Rectangle(int left, int top, int right, int bottom);
    bool FillRect(const Rect& rect, const Brush& brush);
    bool FillRegion(const Region& logicalRegion, const Brush& brush);
    // PatCopy, DstInvert, Blackness or Whiteness over a rectangle.
    bool PatBlt(int x, int y, int width, int height, Rop rop);

    // Block transfers. A monochrome source becomes this context's text colour
    // (0 bits) and background colour (1 bits) in a colour destination; a colour
    // source becomes 1 where it equals the source context's background colour
    // and 0 elsewhere in a monochrome destination. Only pixels inside both
    // bitmaps and the clip region change.
    bool BitBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy, Rop rop);
    bool StretchBlt(int x, int y, int width, int height, const DeviceContext* source, int sx, int sy, int sw,
                    int sh, Rop rop);

    // Text (Windows-1252 bytes) in the selected font.
    bool TextOut(int x, int y, std::string_view text);
    // As TextOut in the shadow colour at (x + dx, y + dy), then TextOut at
    // (x, y), with the text found and placed once (map labels, thousands
    // per repaint).
    bool TextOutShadowed(int x, int y, std::string_view text, Color shadow, int dx, int dy);
    struct TextAt {
        int x = 0, y = 0;
        std::string_view text;
    };
    // Each text as TextOutShadowed would draw it, in order, with the target
    // taken once for all of them.
    bool TextOutShadowed(std::span<const TextAt> texts, Color shadow, int dx, int dy);
    // The same texts laid out now, with this context's font, colours, modes
    // and origin, into the bands of their rows, to be drawn later.
    bool LayOutShadowed(std::span<const TextAt> texts, Color shadow, int dx, int dy, BandedLabels& labels) const;
    // One band's labels as TextOutShadowed would have drawn them (in the
    // order laid out), within the band's rows and this context's clip.
    bool DrawLabelBand(const BandedLabels& labels, int band);
    // Single lines, or lines split at line feeds without kDtSingleLine; returns
    // the height of the text; kDtCalcRect only measures (rect's right and
    // bottom are set).
    int DrawText(std::string_view text, Rect& rect, unsigned flags);
    Size GetTextExtent(std::string_view text) const;
    TextMetrics GetTextMetrics() const;

private:
    detail::RasterTarget Target() const;
    detail::RasterTarget Target(const Rect& extraClip) const;
    bool FillDeviceSpans(const std::vector<Span>& spans, const Brush& brush);
    bool StrokePath(const Point* points, int count, bool closed);
    void DrawTextLine(const detail::RasterTarget& target, int left, int top, const std::string& utf8) const;
    void DrawTextAt(const detail::RasterTarget& target, int x, int y, std::string_view text,
                    const Point* shadowOffset, Color shadow);
    // The run of a text and its box's top-left in device pixels, as aligned;
    // drawnNow where the caller fills it at once.
    detail::TextRun& PlaceText(int x, int y, std::string_view text, int& left, int& top, bool drawnNow) const;

    DcHandle* handle_ = nullptr;
    std::unique_ptr<DcHandle> owned_;
};

}  // namespace platform::gdi
