#pragma once
// Device-independent bitmaps in memory (header values, colour table, packed
// rows) turned into bitmaps, and bitmap files loaded as the platform loads them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/gdi/gdi_objects.h"

namespace platform::gdi {

// A view of uncompressed DIB data. Rows are padded to 4 bytes; a positive
// height stores the bottom row first, a negative one the top row first.
struct DibView {
    int width = 0;
    int height = 0;
    int bitCount = 0;                   // 1, 4, 8, 24 or 32
    const uint8_t* colorTable = nullptr;  // blue, green, red, reserved per entry
    int colorCount = 0;
    const uint8_t* bits = nullptr;
    size_t bitsSize = 0;
};

// Bytes of one padded row; 0 for an unsupported depth or a bad width.
size_t DibStride(int width, int bitCount);
// True when the view's sizes and depth can be read without leaving its bits.
bool IsReadableDib(const DibView& dib);

// A colour bitmap of the DIB's size with its pixels (the table's colours for
// indexed depths; indices beyond the table are black). False, and out left
// without pixels, for unreadable data.
bool CreateBitmapFromDib(const DibView& dib, Bitmap& out);

// Writes the DIB's pixels into an existing bitmap, top-left aligned, over the
// size both have. A monochrome target takes the bits of a 1-bit DIB unchanged
// (1 is white) and the nearer of black and white for other depths. Returns the
// number of rows written.
int SetDibBits(Bitmap& target, const DibView& dib);

// Loads a bitmap file from the game folder as a colour bitmap (the platform's
// own loader: compressed and bit-field files too). False when the file is
// missing or not a bitmap.
bool LoadBitmapFile(std::string_view gameFileName, Bitmap& out);

}  // namespace platform::gdi
