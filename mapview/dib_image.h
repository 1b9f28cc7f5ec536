#pragma once
// ".bmp" files read into one memory block (header, colour table, pixel rows),
// for palettes, bitmaps and the ".bit" figure masks, and the helpers that turn
// such an image into palettes and bitmaps.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"

// The 40-byte info header as it lies at the start of a DibImage's block.
struct DibInfoHeader {
    uint32_t size;  // 40: longer headers of the file are not kept
    int32_t width;
    int32_t height;  // positive: rows stored bottom row first
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t colorsUsed;  // as the file says
    uint32_t colorsImportant;
};
static_assert(sizeof(DibInfoHeader) == 40);

constexpr int kDibRgbColors = 0;

// A BMP file held in one block: the header, colour count entries of the
// colour table (blue, green, red, reserved) and the rows, padded to 4 bytes,
// bottom row first. Every field is zero (and header null) when the file was
// missing or refused: uncompressed files of 1, 4, 8 or 24 bits with one plane
// and an info header of at least 40 bytes are read; top-down files are turned
// to bottom-up on reading.
class DibImage {
public:
    static constexpr int kMaxSide = 32767;

    DibImage() = default;
    // Reads a game-folder file (name found case-insensitively); the result is
    // seen in the fields.
    explicit DibImage(std::string_view fileName);
    DibImage(DibImage&& other) noexcept;
    DibImage& operator=(DibImage&& other) noexcept;
    DibImage(const DibImage&) = delete;
    DibImage& operator=(const DibImage&) = delete;

    // Reads the bytes of a whole file; false at the first failed test, with
    // the record left empty.
    bool Read(std::string_view fileBytes);
    void Free();

    // The pixel data as the drawing layer takes it.
    platform::gdi::DibView View() const;

    std::vector<uint8_t> block;
    const DibInfoHeader* header = nullptr;
    const uint8_t* bits = nullptr;
    int colorCount = 0;
    int width = 0;
    int height = 0;
    int usage = kDibRgbColors;

private:
    void Relink();
};

// Colour-table entries of a depth: 1 -> 2, 4 -> 16, 8 -> 256, 24 -> 0, else -1.
int GetPaletteSizeForDepth(int bits);

// A colour bitmap of the image (the palette is realised but cannot change a
// true-colour result); out stays without pixels for an empty image.
void MakeBitmapFromDib(platform::gdi::Bitmap& out, const DibImage& dib, const platform::gdi::Palette* palette);

// A palette of the image's colours, each entry with the given flags; empty for
// images without a colour table.
std::unique_ptr<platform::gdi::Palette> MakePaletteFromDib(const DibImage& dib, uint8_t flags);

// All rows of the image into the bitmap (1-bit rows unchanged into a
// monochrome bitmap).
void SetBitmapBitsFromDib(platform::gdi::DeviceContext* dc, platform::gdi::Bitmap* bitmap, const DibImage& dib);

// The size of a bitmap, 0 without pixels.
int GetBitmapWidth(const platform::gdi::Bitmap& bitmap);
int GetBitmapHeight(const platform::gdi::Bitmap& bitmap);
