#pragma once
// Drawing objects: pens, brushes, fonts, palettes and bitmaps. Pens, brushes,
// fonts and palettes are values that a device context copies when they are
// selected; bitmaps hold pixels and are selected by reference.
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

class QFont;

namespace platform::gdi {

class DcHandle;
class DeviceContext;

enum class PenStyle { Solid, Null };

// Width 0 and 1 draw one-pixel (cosmetic) lines; wider pens are round and
// centred on the line.
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 0;
    Color color = kBlack;
    static Pen Solid(int width, Color color) { return {PenStyle::Solid, width, color}; }
    static Pen Null() { return {PenStyle::Null, 0, kBlack}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle { Solid, Null };

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Color color = kWhite;
    static Brush Solid(Color color) { return {BrushStyle::Solid, color}; }
    // The hollow brush: fills nothing.
    static Brush Null() { return {BrushStyle::Null, kBlack}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

// A logical font as the programs describe it. Face names are mapped to the
// installed metric-compatible fonts; text is never anti-aliased.
struct Font {
    std::string faceName = "System";  // Windows-1252 bytes
    int height = 0;       // > 0 cell height, < 0 character height, 0 default (16)
    int width = 0;        // average character width; 0 keeps the face's own
    int escapement = 0;   // kept, not drawn: the programs draw horizontal text only
    int orientation = 0;
    int weight = 700;     // 0 means normal (400)
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    int outputPrecision = 0;
    int clipPrecision = 0;
    int quality = 0;
    int pitchAndFamily = 0;
    friend bool operator==(const Font&, const Font&) = default;
};

// The Qt font for a logical font (cached), and the family it maps to.
QFont ResolveFont(const Font& font);
std::string MappedFamily(const std::string& faceName);

struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// A logical palette. The display is always true colour, so selecting and
// realising a palette changes no pixel; it is kept for the programs' bookkeeping.
struct Palette {
    std::vector<PaletteEntry> entries;
};

enum class BitmapFormat { Color, Monochrome };

// A colour (32-bit) or monochrome bitmap. A default-constructed bitmap has no
// pixels, like a bitmap object without a handle. Pixels are stored as 32-bit
// values 0xFFRRGGBB (monochrome: black or white) so that every raster
// operation runs on the same rows. A bitmap may be selected into one device
// context at a time; destroying it deselects it.
class Bitmap {
public:
    static constexpr int kMaxSide = 32767;
    static constexpr int64_t kMaxPixels = int64_t(1) << 26;

    Bitmap() = default;
    Bitmap(int width, int height, BitmapFormat format) { Create(width, height, format); }
    virtual ~Bitmap();
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // New pixels, all black. False (and no pixels) for an empty or oversized
    // request. A context that has the bitmap selected draws on the new pixels.
    bool Create(int width, int height, BitmapFormat format);
    // Takes the pixels of an RGB32 image (a colour bitmap).
    bool CreateFromImage(const QImage& image);
    // Drops the pixels (deletes the object).
    void Reset();

    bool IsNull() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool IsMonochrome() const { return format_ == BitmapFormat::Monochrome; }
    BitmapFormat Format() const { return format_; }
    int BitsPerPixel() const { return IsNull() ? 0 : (IsMonochrome() ? 1 : 32); }
    Rect Bounds() const { return {0, 0, Width(), Height()}; }
    bool IsSelected() const { return selectedIn_ != nullptr; }

    // 0x00RRGGBB, or kInvalidColor outside.
    Color GetPixel(int x, int y) const;
    // Writes a colour; a monochrome bitmap takes the nearer of black and white.
    void SetPixel(int x, int y, Color color);

    uint32_t* Row(int y) { return reinterpret_cast<uint32_t*>(image_.scanLine(y)); }
    const uint32_t* Row(int y) const { return reinterpret_cast<const uint32_t*>(image_.constScanLine(y)); }
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

private:
    friend class DcHandle;
    friend class DeviceContext;
    QImage image_;
    BitmapFormat format_ = BitmapFormat::Color;
    DcHandle* selectedIn_ = nullptr;
};

// Stored value of a colour in a bitmap of the given format.
inline uint32_t StoredValue(Color c, bool monochrome) {
    if (monochrome) {
        const int sum = RedOf(c) + GreenOf(c) + BlueOf(c);
        return sum * 2 > 3 * 255 ? 0xFFFFFFFFu : 0xFF000000u;
    }
    return 0xFF000000u | (c & kPixelMask);
}

}  // namespace platform::gdi
