#pragma once
// In-memory pictures of the front end: 16-bit pixels in the layout of a
// 16-bit DIB (blue bits 0-4, green 5-9, red 10-14), decoded from 8-bit
// ".bmp" files or bitmap resources. Pixel value 0 is transparent wherever
// transparency applies.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

using Pixel = uint16_t;

// Blue and green keep their top 5 bits, red only its top 4 (bits 11-14), so
// bit 10 is always 0. Every colour of the kit passes through this packing.
constexpr Pixel PackColour(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<Pixel>(((r >> 4) << 11) | ((g & 0xF8) << 2) | (b >> 3));
}

struct Bitmap {
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t pitch = 0;               // pixels per stored row (the width)
    std::vector<Pixel> pixels;       // rows top first; empty when not loaded
    std::vector<uint32_t> rowOffsets;  // row y starts at rowOffsets[y] = y x width

    bool HasPixels() const { return !pixels.empty(); }
    Pixel At(int x, int y) const { return pixels[rowOffsets[y] + x]; }
};

// A w x h picture, all pixels 0 (transparent black).
Bitmap CreateBlankBitmap(int w, int h);
Bitmap CreateBitmapFromFile(const std::string& fileName);
Bitmap CreateBitmapFromResource(const std::string& name);

// Reloads a picture from a file of the game folder. A file that cannot be
// opened leaves the picture as it was (a screen whose backdrop is missing
// shows the previous one); an empty file and a refused picture are reported
// in a message box with the caption "Load Error".
void LoadBitmapFile(Bitmap& bitmap, const std::string& fileName);
// The same from a bitmap resource of the program (":/" + name).
void LoadBitmapResource(Bitmap& bitmap, const std::string& name);
void FreeBitmapPixels(Bitmap& bitmap);

enum class BmpData { kFile, kResource };  // a resource has no 14-byte file header

// Decodes an uncompressed bottom-up 8-bit picture. Anything else, and any
// header, colour count, size or length that does not fit the data, is refused
// (false) and leaves the bitmap without pixels.
bool DecodeBmp8(Bitmap& bitmap, std::string_view bytes, BmpData mode);

}  // namespace frontend
