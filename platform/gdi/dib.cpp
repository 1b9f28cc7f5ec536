/*
 * Unpacks DIB rows of 1, 4, 8, 24 or 32 bits into the 32-bit rows of a Bitmap. Both public
 * converters call IsReadableDib before touching pixels, and the private row and pixel helpers rely
 * on that, doing no check of the bit buffer themselves. SetDibBits does the copying, and
 * CreateBitmapFromDib only sizes a colour bitmap for it. Bitmap files take a separate path through
 * Qt's BMP reader.
 */
#include "platform/gdi/dib.h"

#include <QImage>
#include <string>

#include "platform/core/game_files.h"

namespace platform::gdi {

size_t DibStride(int width, int bitCount) {
    if (width <= 0 || !(bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32))
        return 0;
    // Rounds the bits up to whole 32-bit words, in 64 bits so that a large width cannot overflow.
    // Five pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so 16 bytes.
    return static_cast<size_t>((static_cast<uint64_t>(bitCount) * static_cast<uint64_t>(width) + 31) / 32 * 4);
}

bool IsReadableDib(const DibView& dib) {
    const size_t stride = DibStride(dib.width, dib.bitCount);
    if (stride == 0 || dib.height == 0 || !dib.bits) return false;
    // Widened before negating because the lowest int has no positive counterpart. The side limit
    // below then makes the plain int negation in RowsOf valid.
    const uint64_t rows = static_cast<uint64_t>(dib.height < 0 ? -static_cast<int64_t>(dib.height) : dib.height);
    if (dib.width > Bitmap::kMaxSide || rows > static_cast<uint64_t>(Bitmap::kMaxSide)) return false;
    if (dib.colorCount < 0 || (dib.colorCount > 0 && !dib.colorTable)) return false;
    return static_cast<uint64_t>(stride) * rows <= dib.bitsSize;
}

namespace {

int RowsOf(const DibView& dib) { return dib.height < 0 ? -dib.height : dib.height; }

// The stored row of visual row y (0 at the top).
const uint8_t* RowOf(const DibView& dib, int y) {
    const int rows = RowsOf(dib);
    // With height 3, visual row 0 is stored row 2; with height -3 it is stored row 0.
    const int stored = dib.height < 0 ? y : rows - 1 - y;
    return dib.bits + static_cast<size_t>(stored) * DibStride(dib.width, dib.bitCount);
}

int IndexAt(const uint8_t* row, int x, int bitCount) {
    switch (bitCount) {
    // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4);
    case 8: return row[x];
    default: return -1;
    }
}

Color ColorAt(const DibView& dib, const uint8_t* row, int x) {
    if (dib.bitCount == 24) return Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    if (dib.bitCount == 32) return Rgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    const int index = IndexAt(row, x, dib.bitCount);
    // With no table colorCount is 0, so this also keeps a null table from being read.
    if (index < 0 || index >= dib.colorCount) return kBlack;
    const uint8_t* e = dib.colorTable + 4 * index;
    return Rgb(e[2], e[1], e[0]);
}

}  // namespace

bool CreateBitmapFromDib(const DibView& dib, Bitmap& out) {
    out.Reset();
    if (!IsReadableDib(dib)) return false;
    if (!out.Create(dib.width, RowsOf(dib), BitmapFormat::Color)) return false;
    SetDibBits(out, dib);
    return true;
}

int SetDibBits(Bitmap& target, const DibView& dib) {
    if (target.IsNull() || !IsReadableDib(dib)) return 0;
    const int rows = std::min(target.Height(), RowsOf(dib));
    const int cols = std::min(target.Width(), dib.width);
    const bool mono = target.IsMonochrome();
    for (int y = 0; y < rows; ++y) {
        const uint8_t* in = RowOf(dib, y);
        uint32_t* out = target.Row(y);
        for (int x = 0; x < cols; ++x) {
            // The colour table is bypassed here, so its order cannot swap black and white.
            if (mono && dib.bitCount == 1)
                out[x] = IndexAt(in, x, 1) ? 0xFFFFFFFFu : 0xFF000000u;
            else
                out[x] = StoredValue(ColorAt(dib, in, x), mono);
        }
    }
    return rows;
}

// The bitmap is emptied first, so a failed read or decode leaves no old pixels behind.
bool LoadBitmapFile(std::string_view gameFileName, Bitmap& out) {
    out.Reset();
    std::string bytes;
    if (!ReadGameFile(gameFileName, bytes)) return false;
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP"))
        return false;
    return out.CreateFromImage(image);
}

}  // namespace platform::gdi
