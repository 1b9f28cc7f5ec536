/*
 * Creates 16-bit bitmaps, blank or decoded from 8-bit BMP data. The file and resource loaders only
 * fetch the bytes and report failures in message boxes; both hand the bytes to DecodeBmp8, which
 * checks headers and lengths before it allocates or reads a pixel. The functions that create a
 * bitmap from a file or resource run a loader on an empty Bitmap, so their caller can detect a
 * failure through HasPixels.
 */
#include "frontend/shell/bitmap.h"

#include <QFile>

#include "platform/core/game_files.h"
#include "platform/ui/message_box.h"

namespace frontend {

namespace {

constexpr const char* kLoadError = "Load Error";

// Little-endian, as BMP stores its fields. The uint8_t casts keep a byte such as 0x80 from being
// sign-extended where char is signed. The caller must have checked that at + 3 lies inside the
// data.
uint32_t Read32(std::string_view b, std::size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t Read16(std::string_view b, std::size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

void Allocate(Bitmap& bitmap, int w, int h) {
    bitmap.width = static_cast<uint16_t>(w);
    bitmap.height = static_cast<uint16_t>(h);
    bitmap.pitch = static_cast<int16_t>(w);
    bitmap.pixels.assign(static_cast<std::size_t>(w) * h, 0);
    bitmap.rowOffsets.resize(h);
    for (int y = 0; y < h; ++y) bitmap.rowOffsets[y] = static_cast<uint32_t>(y) * w;
}

}  // namespace

Bitmap CreateBlankBitmap(int w, int h) {
    Bitmap b;
    // Sizes outside 1 to 65535 give a bitmap without pixels. The limit also keeps the largest row
    // offset, 65534 x 65535, within 32 bits.
    if (w > 0 && h > 0 && w <= 0xFFFF && h <= 0xFFFF) Allocate(b, w, h);
    return b;
}

void FreeBitmapPixels(Bitmap& bitmap) {
    bitmap.pixels = {};
    bitmap.rowOffsets = {};
}

bool DecodeBmp8(Bitmap& bitmap, std::string_view bytes, BmpData mode) {
    // Comes before the checks, so that each refusal below leaves no pixels of an earlier picture
    // behind.
    FreeBitmapPixels(bitmap);
    std::size_t at = 0;
    if (mode == BmpData::kFile) {
        if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M') return false;
        at = 14;
    }
    if (bytes.size() < at + 40) return false;
    const uint64_t headerSize = Read32(bytes, at);
    const int32_t width = static_cast<int32_t>(Read32(bytes, at + 4));
    const int32_t height = static_cast<int32_t>(Read32(bytes, at + 8));
    const uint16_t bitCount = Read16(bytes, at + 14);
    const uint32_t compression = Read32(bytes, at + 16);
    const uint32_t colorsUsed = Read32(bytes, at + 32);
    // Bottom-up pictures (positive height) of 8 bits without compression, of
    // sizes the 16-bit fields can hold.
    if (headerSize < 40 || bitCount != 8 || compression != 0) return false;
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return false;
    const uint64_t colours = colorsUsed == 0 ? 256 : colorsUsed;
    if (colours > 256) return false;
    const uint64_t tableAt = at + headerSize;
    const uint64_t rowsAt = tableAt + 4 * colours;
    const uint64_t stride = (static_cast<uint64_t>(width) + 3) & ~uint64_t{3};
    // A file with a 40-byte header, 256 colours and 97 x 27 pixels has its table at 54, its rows
    // at 1078 and a stride of 100, so it needs 3778 bytes. The sums are 64-bit, so huge header
    // values cannot wrap round and pass. The table lies before the rows, so this one test covers
    // it too.
    if (rowsAt + stride * static_cast<uint64_t>(height) > bytes.size()) return false;

    Pixel table[256] = {};
    for (uint64_t i = 0; i < colours; ++i) {
        std::size_t e = static_cast<std::size_t>(tableAt + 4 * i);  // blue, green, red, reserved
        // Very dark entries pack to 0 and so become transparent: red 15, green 7, blue 7 gives 0.
        table[i] = PackColour(static_cast<uint8_t>(bytes[e + 2]), static_cast<uint8_t>(bytes[e + 1]),
                              static_cast<uint8_t>(bytes[e]));
    }
    Allocate(bitmap, width, height);
    for (int32_t y = 0; y < height; ++y) {
        // Picture row y is stored row height - 1 - y; indexes past the table are black.
        const std::size_t row = static_cast<std::size_t>(rowsAt + stride * static_cast<uint64_t>(height - 1 - y));
        Pixel* out = &bitmap.pixels[bitmap.rowOffsets[y]];
        // The cast keeps the index in 0 to 255, which the 256-entry table covers even when the
        // picture has fewer colours.
        for (int32_t x = 0; x < width; ++x) out[x] = table[static_cast<uint8_t>(bytes[row + x])];
    }
    return true;
}

// A file that is unreadable or empty returns before DecodeBmp8 and keeps the old picture; a
// refused one has already lost it there.
void LoadBitmapFile(Bitmap& bitmap, const std::string& fileName) {
    std::string bytes;
    if (!platform::ReadGameFile(fileName, bytes)) return;
    if (bytes.empty()) {
        platform::ui::ShowMessageBox(fileName, kLoadError);
        return;
    }
    if (!DecodeBmp8(bitmap, bytes, BmpData::kFile)) platform::ui::ShowMessageBox("Image not Valid", kLoadError);
}

void LoadBitmapResource(Bitmap& bitmap, const std::string& name) {
    QFile resource(QString::fromStdString(":/" + name));
    if (!resource.exists()) {
        // Unlike an unreadable file, a missing resource is reported. The picture stays as it was
        // in both cases.
        platform::ui::ShowMessageBox("Resource Not Found", kLoadError);
        return;
    }
    if (!resource.open(QIODevice::ReadOnly)) {
        platform::ui::ShowMessageBox("Resource Not Loaded", kLoadError);
        return;
    }
    QByteArray data = resource.readAll();
    if (!DecodeBmp8(bitmap, std::string_view(data.constData(), data.size()), BmpData::kResource))
        platform::ui::ShowMessageBox("Image not Valid", kLoadError);
}

Bitmap CreateBitmapFromFile(const std::string& fileName) {
    Bitmap b;
    LoadBitmapFile(b, fileName);
    return b;
}

Bitmap CreateBitmapFromResource(const std::string& name) {
    Bitmap b;
    LoadBitmapResource(b, name);
    return b;
}

}  // namespace frontend
