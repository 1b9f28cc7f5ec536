#pragma once
// The 16-bit off-screen picture every screen draws into, and the clipped
// copies and fills of the kit. Copies never write the last column or the last
// row of their target (so a full-size backdrop fills 639 x 479 pixels of the
// 640 x 480 buffer); they also skip what lies outside the target on the left
// or top and outside the source.
#include <cstdint>
#include <vector>

#include "frontend/shell/bitmap.h"

namespace frontend {

struct BackBuffer {
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t pitch = 0;               // -width: stored rows run bottom-up, as in a DIB
    std::vector<Pixel> bits;         // the stored rows
    std::vector<uint32_t> rowOffsets;  // row y starts at (height - 1 - y) x width

    bool HasPixels() const { return !bits.empty(); }
    Pixel At(int x, int y) const { return bits[rowOffsets[y] + x]; }
};

// w x h, cleared to black.
void CreateBackBuffer(BackBuffer& buffer, int w, int h);
void DestroyBackBuffer(BackBuffer& buffer);

// The buffer the copies and fills below write to (none: they draw nothing).
void SelectDrawTarget(BackBuffer* buffer);
BackBuffer* DrawTarget();

// Copies the rectangle (sx, sy, w, h) of the source to (x, y) of the draw
// target; nothing when the source or its pixels are missing.
void BlitToBackBuffer(int16_t x, int16_t y, const Bitmap* source, int16_t sx, int16_t sy, int16_t w, int16_t h);
// The same, skipping source pixels of value 0.
void BlitTransparentToBackBuffer(int16_t x, int16_t y, const Bitmap* source, int16_t sx, int16_t sy, int16_t w,
                                 int16_t h);
// Writes the colour wherever the source pixel is not 0 (glyphs).
void FillThroughMask(int16_t x, int16_t y, const Bitmap* source, int16_t sx, int16_t sy, int16_t w, int16_t h,
                     Pixel colour);
// Fills a rectangle of the draw target (only the part inside the target).
void FillTargetRect(int16_t x, int16_t y, int16_t w, int16_t h, Pixel colour);

// Copies between pictures, clipped against the destination by the same rule.
void CopyBitmapRect(Bitmap& destination, int16_t x, int16_t y, const Bitmap& source, int16_t sx, int16_t sy,
                    int16_t w, int16_t h);
void CopyBitmapRectTransparent(Bitmap& destination, int16_t x, int16_t y, const Bitmap& source, int16_t sx,
                               int16_t sy, int16_t w, int16_t h);

}  // namespace frontend
