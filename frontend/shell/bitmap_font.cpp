/*
 * Draws single-colour text by using the cells of a glyph sheet as masks. A font starts with a
 * blank sheet, which LoadFontGlyphs fills; DrawFontText then sends each character through
 * FillThroughMask to the selected draw target.
 */
#include "frontend/shell/bitmap_font.h"

#include "frontend/shell/back_buffer.h"

namespace frontend {

BitmapFont CreateBitmapFont(int16_t cellW, int16_t cellH, int16_t advance) {
    BitmapFont f;
    f.sheet = CreateBlankBitmap(16 * cellW, 16 * cellH);
    f.cellW = cellW;
    f.cellH = cellH;
    f.advance = advance;
    return f;
}

void LoadFontGlyphs(BitmapFont& font, const Bitmap& source, int16_t sx, int16_t sy, int16_t w, int16_t h) {
    CopyBitmapRectTransparent(font.sheet, 0, 0, source, sx, sy, w, h);
}

void DrawFontText(const BitmapFont& font, int16_t x, int16_t y, std::string_view text, Pixel colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so codes from 128 up do not turn negative. 'A' is 65: column 1, row 4, which
        // with 16 x 16 cells is sheet position (16, 64).
        const unsigned c = static_cast<uint8_t>(text[i]);
        FillThroughMask(static_cast<int16_t>(x + static_cast<int>(i) * font.advance), y, &font.sheet,
                        static_cast<int16_t>(font.cellW * (c % 16)), static_cast<int16_t>(font.cellH * (c / 16)),
                        font.cellW, font.cellH, colour);
    }
}

void DestroyBitmapFont(BitmapFont& font) { FreeBitmapPixels(font.sheet); }

}  // namespace frontend
