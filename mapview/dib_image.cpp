/*
 * Turns an uncompressed BMP file of 1, 4, 8 or 24 bits into one owned block: a 40-byte header, the
 * colour table, then the rows bottom-up. Read checks the file and fills the block, and Relink then
 * points header and bits into it. A null header marks an empty image, which the bitmap and palette
 * functions below test before they touch the data. They reach the pixels through View, which lends
 * pointers into the block and copies nothing.
 */
#include "mapview/dib_image.h"

#include <cstring>

#include "platform/core/game_files.h"

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    // Each byte is widened before its shift: a top byte of 0x80 or more, shifted by 24 as an int,
    // would reach the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint64_t kFileHeaderSize = 14;
constexpr uint64_t kInfoHeaderSize = 40;

}  // namespace

// The result of Read is dropped, so a file it rejects shows only as a null header.
DibImage::DibImage(std::string_view fileName) {
    std::string bytes;
    if (platform::ReadGameFile(fileName, bytes)) Read(bytes);
}

DibImage::DibImage(DibImage&& other) noexcept { *this = std::move(other); }

DibImage& DibImage::operator=(DibImage&& other) noexcept {
    if (this == &other) return *this;
    block = std::move(other.block);
    colorCount = other.colorCount;
    width = other.width;
    height = other.height;
    usage = other.usage;
    // Clears the source's header and bits, which would otherwise still point into the block that
    // now belongs here.
    other.Free();
    Relink();
    return *this;
}

void DibImage::Free() {
    block.clear();
    block.shrink_to_fit();
    header = nullptr;
    bits = nullptr;
    colorCount = width = height = 0;
    usage = kDibRgbColors;
}

// Must run after each change of block or colorCount, and after colorCount is set, since bits is
// found by skipping 4 bytes per colour.
void DibImage::Relink() {
    if (block.size() < kInfoHeaderSize) {
        header = nullptr;
        bits = nullptr;
        return;
    }
    header = reinterpret_cast<const DibInfoHeader*>(block.data());
    bits = block.data() + kInfoHeaderSize + 4 * static_cast<size_t>(colorCount);
}

// Frees the old image first and sets the fields only once every check has passed, so a false
// return leaves the image empty.
bool DibImage::Read(std::string_view file) {
    Free();
    const auto* p = reinterpret_cast<const uint8_t*>(file.data());
    const uint64_t length = file.size();
    if (length < kFileHeaderSize || U16(p) != 19778) return false;  // "BM"
    const uint32_t offBits = U32(p + 10);
    // Counted from the end of the 14-byte file header. Zero or less means no usable offset, and
    // the rows are taken right after the table.
    const int64_t distance = offBits ? static_cast<int64_t>(offBits) - 14 : 0;

    if (length < kFileHeaderSize + kInfoHeaderSize) return false;
    const uint8_t* h = p + kFileHeaderSize;
    DibInfoHeader info;
    info.size = U32(h);
    info.width = static_cast<int32_t>(U32(h + 4));
    info.height = static_cast<int32_t>(U32(h + 8));
    info.planes = U16(h + 12);
    info.bitCount = U16(h + 14);
    info.compression = U32(h + 16);
    info.sizeImage = U32(h + 20);
    info.xPelsPerMeter = static_cast<int32_t>(U32(h + 24));
    info.yPelsPerMeter = static_cast<int32_t>(U32(h + 28));
    info.colorsUsed = U32(h + 32);
    info.colorsImportant = U32(h + 36);
    if (info.size < kInfoHeaderSize || info.planes != 1 || info.compression != 0) return false;
    const int depthSize = GetPaletteSizeForDepth(info.bitCount);
    if (depthSize < 0) return false;
    const bool topDown = info.height < 0;
    // Widened before the negation, as the lowest 32-bit height has no positive counterpart in 32
    // bits.
    const int64_t rows = topDown ? -static_cast<int64_t>(info.height) : info.height;
    if (info.width <= 0 || info.width > kMaxSide || rows <= 0 || rows > kMaxSide) return false;

    uint32_t colours = info.colorsUsed;
    if (colours == 0 || colours > static_cast<uint32_t>(depthSize)) colours = static_cast<uint32_t>(depthSize);
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes.
    const uint64_t stride = (static_cast<uint64_t>(info.bitCount) * info.width + 31) / 32 * 4;
    const uint64_t imageSize = stride * static_cast<uint64_t>(rows);
    const uint64_t tableBytes = 4 * static_cast<uint64_t>(colours);

    // The table follows the whole info header; the rows follow the table, or
    // lie further on where the file header says so.
    const uint64_t tableAt = kFileHeaderSize + info.size;
    uint64_t bitsAt = tableAt + tableBytes;
    if (distance > 0 && static_cast<uint64_t>(distance) > info.size + tableBytes)
        bitsAt = kFileHeaderSize + static_cast<uint64_t>(distance);
    // The order matters: length - bitsAt is unsigned and would wrap if bitsAt were not already
    // known to fit.
    if (tableAt + tableBytes > length || bitsAt > length || imageSize > length - bitsAt) return false;

    block.resize(kInfoHeaderSize + tableBytes + imageSize);
    // Extra bytes of a longer header are not copied, so the stored size becomes 40; the height
    // becomes positive to match the bottom-up rows.
    info.size = kInfoHeaderSize;
    info.height = static_cast<int32_t>(rows);
    std::memcpy(block.data(), &info, kInfoHeaderSize);
    std::memcpy(block.data() + kInfoHeaderSize, p + tableAt, tableBytes);
    uint8_t* out = block.data() + kInfoHeaderSize + tableBytes;
    if (!topDown) {
        std::memcpy(out, p + bitsAt, imageSize);
    } else {
        // With 3 rows, file row 0 lands in row 2 of the block.
        for (int64_t r = 0; r < rows; ++r)
            std::memcpy(out + (rows - 1 - r) * stride, p + bitsAt + r * stride, stride);
    }
    colorCount = static_cast<int>(colours);
    width = info.width;
    height = static_cast<int>(rows);
    Relink();
    return true;
}

// The pointers hold only until the image is freed, read again or moved from.
platform::gdi::DibView DibImage::View() const {
    platform::gdi::DibView v;
    if (!header) return v;
    v.width = width;
    v.height = height;
    v.bitCount = header->bitCount;
    v.colorTable = block.data() + kInfoHeaderSize;
    v.colorCount = colorCount;
    v.bits = bits;
    v.bitsSize = block.size() - (kInfoHeaderSize + 4 * static_cast<size_t>(colorCount));
    return v;
}

// Zero means a depth without a table, while -1 marks a depth that Read refuses.
int GetPaletteSizeForDepth(int bits) {
    switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 24: return 0;
    default: return -1;
    }
}

void MakeBitmapFromDib(platform::gdi::Bitmap& out, const DibImage& dib, const platform::gdi::Palette*) {
    out.Reset();
    if (dib.header) platform::gdi::CreateBitmapFromDib(dib.View(), out);
}

std::unique_ptr<platform::gdi::Palette> MakePaletteFromDib(const DibImage& dib, uint8_t flags) {
    auto palette = std::make_unique<platform::gdi::Palette>();
    if (!dib.header) return palette;
    // The stored header keeps the file's own colour count, which may exceed the table: 300 at 8
    // bits is cut to 256 below.
    int count = dib.header->colorsUsed ? static_cast<int>(std::min<uint32_t>(dib.header->colorsUsed, 1u << 16))
                                       : GetPaletteSizeForDepth(dib.header->bitCount);
    // Never more entries than the block holds.
    count = std::min(count, dib.colorCount);
    const uint8_t* table = dib.block.data() + sizeof(DibInfoHeader);
    // Table entries lie as blue, green, red and a spare byte; the palette takes red first, with
    // flags in the fourth place.
    for (int i = 0; i < count; ++i)
        palette->entries.push_back({table[4 * i + 2], table[4 * i + 1], table[4 * i], flags});
    return palette;
}

void SetBitmapBitsFromDib(platform::gdi::DeviceContext*, platform::gdi::Bitmap* bitmap, const DibImage& dib) {
    if (bitmap && dib.header) platform::gdi::SetDibBits(*bitmap, dib.View());
}

int GetBitmapWidth(const platform::gdi::Bitmap& bitmap) { return bitmap.IsNull() ? 0 : bitmap.Width(); }
int GetBitmapHeight(const platform::gdi::Bitmap& bitmap) { return bitmap.IsNull() ? 0 : bitmap.Height(); }
