#pragma once
// The font drawn from a sheet of 16 x 16 glyph cells: the glyph of character
// code c is the cell at column c mod 16, row c div 16.
#include <cstdint>
#include <string_view>

#include "frontend/shell/bitmap.h"

namespace frontend {

struct BitmapFont {
    Bitmap sheet;
    int16_t cellW = 0, cellH = 0;
    int16_t advance = 0;  // distance between characters
};

// A blank sheet of (16 x cellW) x (16 x cellH).
BitmapFont CreateBitmapFont(int16_t cellW, int16_t cellH, int16_t advance);
// Copies the source's area (sx, sy, w, h) into the sheet at (0, 0), skipping 0 pixels.
void LoadFontGlyphs(BitmapFont& font, const Bitmap& source, int16_t sx, int16_t sy, int16_t w, int16_t h);
// Text as Windows-1252 bytes, in one colour, into the draw target.
void DrawFontText(const BitmapFont& font, int16_t x, int16_t y, std::string_view text, Pixel colour);
void DestroyBitmapFont(BitmapFont& font);

}  // namespace frontend
