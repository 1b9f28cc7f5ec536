/*
 * Clips and copies 16-bit pixel rectangles, either into one globally selected back buffer or
 * between two bitmaps. The drawing functions take no buffer argument: SelectDrawTarget must name
 * one that CreateBackBuffer has given pixels, or they return without writing. Each copy goes
 * through Clip, which trims the rectangle into a Span, and then Copy, which finds rows through the
 * rowOffsets of both sides, so bottom-up buffers and top-down bitmaps can be mixed. FillTargetRect
 * does its own clipping.
 */
#include "frontend/shell/back_buffer.h"

namespace frontend {

namespace {

// Borrowed, not owned: the selected buffer has to stay alive until another is selected or
// DestroyBackBuffer clears the pointer.
BackBuffer* g_drawTarget = nullptr;

struct Span {
    int x, y, sx, sy, w, h;
};

// The kit's clipping: first the rule that keeps the target's last column and
// row unwritten, then whatever lies outside the target or the source.
bool Clip(int targetW, int targetH, int sourceW, int sourceH, int x, int y, int sx, int sy, int w, int h, Span& s) {
    // On a 640-wide target, x = 0 and w = 640 give w = 639. The left-edge steps below change x and
    // w by opposite amounts, so x + w, and with it this limit, still holds after them.
    if (x + w >= targetW) w = targetW - x - 1;
    if (y + h >= targetH) h = targetH - y - 1;
    // x = -10, w = 100, sx = 0 becomes x = 0, w = 90, sx = 10: the source start moves along, so
    // the visible part keeps its place.
    if (x < 0) {
        sx -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        sy -= y;
        h += y;
        y = 0;
    }
    if (sx < 0) {
        x -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        y -= sy;
        h += sy;
        sy = 0;
    }
    if (sx + w > sourceW) w = sourceW - sx;
    if (sy + h > sourceH) h = sourceH - sy;
    s = {x, y, sx, sy, w, h};
    // With nothing left to copy, w or h can be zero or negative in the span, so callers must stop
    // on false.
    return w > 0 && h > 0;
}

enum class Mode { kOpaque, kTransparent, kMask };

template <typename Row>
void Copy(const Span& s, const Bitmap& source, Row targetRow, Mode mode, Pixel colour) {
    for (int j = 0; j < s.h; ++j) {
        const Pixel* from = &source.pixels[source.rowOffsets[s.sy + j] + s.sx];
        Pixel* to = targetRow(s.y + j) + s.x;
        switch (mode) {
            case Mode::kOpaque:
                for (int i = 0; i < s.w; ++i) to[i] = from[i];
                break;
            case Mode::kTransparent:
                for (int i = 0; i < s.w; ++i)
                    if (from[i] != 0) to[i] = from[i];
                break;
            case Mode::kMask:
                for (int i = 0; i < s.w; ++i)
                    if (from[i] != 0) to[i] = colour;
                break;
        }
    }
}

void ToTarget(int x, int y, const Bitmap* source, int sx, int sy, int w, int h, Mode mode, Pixel colour) {
    BackBuffer* t = g_drawTarget;
    // FreeBitmapPixels leaves width and height set, so the size alone does not show that
    // rowOffsets can be indexed; HasPixels does.
    if (!t || !t->HasPixels() || !source || !source->HasPixels()) return;
    Span s;
    if (!Clip(t->width, t->height, source->width, source->height, x, y, sx, sy, w, h, s)) return;
    Copy(s, *source, [t](int row) { return &t->bits[t->rowOffsets[row]]; }, mode, colour);
}

void ToBitmap(Bitmap& d, int x, int y, const Bitmap& source, int sx, int sy, int w, int h, Mode mode) {
    if (!d.HasPixels() || !source.HasPixels()) return;
    Span s;
    if (!Clip(d.width, d.height, source.width, source.height, x, y, sx, sy, w, h, s)) return;
    Copy(s, source, [&d](int row) { return &d.pixels[d.rowOffsets[row]]; }, mode, 0);
}

}  // namespace

void CreateBackBuffer(BackBuffer& buffer, int w, int h) {
    buffer.width = static_cast<uint16_t>(w);
    buffer.height = static_cast<uint16_t>(h);
    buffer.pitch = static_cast<int16_t>(-w);
    buffer.bits.assign(static_cast<std::size_t>(w) * h, 0);
    buffer.rowOffsets.resize(h);
    // With w = 640 and h = 480, row 0 starts at 479 x 640 = 306560 and row 479 at 0.
    for (int y = 0; y < h; ++y) buffer.rowOffsets[y] = static_cast<uint32_t>(h - 1 - y) * w;
}

void DestroyBackBuffer(BackBuffer& buffer) {
    // Without this, later draws would go on using a buffer that its owner may be about to discard.
    if (g_drawTarget == &buffer) g_drawTarget = nullptr;
    buffer = BackBuffer{};
}

void SelectDrawTarget(BackBuffer* buffer) { g_drawTarget = buffer; }

BackBuffer* DrawTarget() { return g_drawTarget; }

void BlitToBackBuffer(int16_t x, int16_t y, const Bitmap* source, int16_t sx, int16_t sy, int16_t w, int16_t h) {
    ToTarget(x, y, source, sx, sy, w, h, Mode::kOpaque, 0);
}

void BlitTransparentToBackBuffer(int16_t x, int16_t y, const Bitmap* source, int16_t sx, int16_t sy, int16_t w,
                                 int16_t h) {
    ToTarget(x, y, source, sx, sy, w, h, Mode::kTransparent, 0);
}

void FillThroughMask(int16_t x, int16_t y, const Bitmap* source, int16_t sx, int16_t sy, int16_t w, int16_t h,
                     Pixel colour) {
    ToTarget(x, y, source, sx, sy, w, h, Mode::kMask, colour);
}

void FillTargetRect(int16_t x, int16_t y, int16_t w, int16_t h, Pixel colour) {
    BackBuffer* t = g_drawTarget;
    if (!t || !t->HasPixels()) return;
    int left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
    // Unlike the copies, a fill reaches the last column and row: x = 600, w = 100 on a 640-wide
    // target fills columns 600 to 639. For a rectangle wholly outside, left >= right or top >=
    // bottom, and the loops do nothing.
    int right = x + w > t->width ? t->width : x + w;
    int bottom = y + h > t->height ? t->height : y + h;
    for (int row = top; row < bottom; ++row) {
        Pixel* to = &t->bits[t->rowOffsets[row]];
        for (int i = left; i < right; ++i) to[i] = colour;
    }
}

void CopyBitmapRect(Bitmap& destination, int16_t x, int16_t y, const Bitmap& source, int16_t sx, int16_t sy,
                    int16_t w, int16_t h) {
    ToBitmap(destination, x, y, source, sx, sy, w, h, Mode::kOpaque);
}

void CopyBitmapRectTransparent(Bitmap& destination, int16_t x, int16_t y, const Bitmap& source, int16_t sx,
                               int16_t sy, int16_t w, int16_t h) {
    ToBitmap(destination, x, y, source, sx, sy, w, h, Mode::kTransparent);
}

}  // namespace frontend
