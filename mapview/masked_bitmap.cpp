/*
 * Draws pictures with transparent parts by ANDing a monochrome mask into the destination and then
 * ORing in an image that is black wherever the mask is 1. The mask is derived once from the key
 * colour at construction, or stretched along with the image for a scaled copy. Sprite strips use
 * such a pair frame by frame and put the saved background back between steps, holding a plain
 * pointer to a strip that must outlive them. Silhouettes build their coloured image anew at each
 * draw. Bitmaps stay selected in their contexts between draws, so each owner puts the original
 * bitmap back before its own are destroyed.
 */
#include "mapview/masked_bitmap.h"

using platform::gdi::Bitmap;
using platform::gdi::BitmapFormat;
using platform::gdi::DeviceContext;
using platform::gdi::Point;
using platform::gdi::Rect;
using platform::gdi::Rop;
using platform::gdi::StretchMode;

// ---- CMaskedBitmap ---------------------------------------------------------

CMaskedBitmap::CMaskedBitmap(const DibImage& dib, const platform::gdi::Palette* palette) {
    MakeBitmapFromDib(*this, dib, palette);
    mask_.Create(GetBitmapWidth(*this), GetBitmapHeight(*this), BitmapFormat::Monochrome);
    imageDc_.SelectBitmap(this);
    if (palette) {
        imageDc_.SelectPalette(palette, false);
        imageDc_.RealizePalette();
    }
    // The key has to be read before BuildMask, which turns the key-coloured pixels black.
    key_ = GetPixel(0, 0);
    BuildMask();
}

CMaskedBitmap::CMaskedBitmap(const CMaskedBitmap& source, const platform::gdi::Palette* palette, int numerator,
                             int denominator, StretchMode stretchMode)
    : key_(source.key_) {
    // Integer division rounds down: 101 pixels at 1/2 become 50. A zero denominator gives an empty
    // size instead of a division by zero.
    const int w = denominator ? GetBitmapWidth(source) * numerator / denominator : 0;
    const int h = denominator ? GetBitmapHeight(source) * numerator / denominator : 0;
    Create(w, h, CompatibleFormat(&source.imageDc_));
    imageDc_.SelectBitmap(this);
    if (palette) {
        imageDc_.SelectPalette(palette, false);
        imageDc_.RealizePalette();
    }
    // The two monochrome modes merge dropped pixels bit by bit with AND or OR. That suits a mask
    // but would distort colours, so the image gets halftone instead.
    const bool monoMode = stretchMode == StretchMode::BlackOnWhite || stretchMode == StretchMode::WhiteOnBlack;
    imageDc_.SetStretchBltMode(monoMode ? StretchMode::Halftone : stretchMode);
    imageDc_.StretchBlt(0, 0, w, h, &source.imageDc_, 0, 0, source.Width(), source.Height(), Rop::SrcCopy);
    mask_.Create(w, h, BitmapFormat::Monochrome);
    maskDc_.SelectBitmap(&mask_);
    maskDc_.SetStretchBltMode(stretchMode);
    maskDc_.StretchBlt(0, 0, w, h, &source.maskDc_, 0, 0, source.mask_.Width(), source.mask_.Height(), Rop::SrcCopy);
}

CMaskedBitmap::~CMaskedBitmap() {
    // The mask bitmap is destroyed before the context members and the image after them.
    // Deselecting both here means no context goes back to the pool still holding a dying bitmap.
    imageDc_.RestoreOriginalBitmap();
    maskDc_.RestoreOriginalBitmap();
}

void CMaskedBitmap::BuildMask() {
    maskDc_.SelectBitmap(&mask_);
    // With an empty image the mask stays selected but there is nothing to derive it from.
    if (IsNull()) return;
    // Colour to monochrome: the key (the source's background colour) becomes 1.
    imageDc_.SetBkColor(key_);
    maskDc_.BitBlt(0, 0, Width(), Height(), &imageDc_, 0, 0, Rop::SrcCopy);
    // Pixels of a black key are already black, as the OR step needs, so the second blit can be
    // left out.
    if (key_ != platform::gdi::kBlack) {
        // Monochrome to colour: 1 becomes black, 0 white, so AND clears the key.
        imageDc_.SetBkColor(platform::gdi::kBlack);
        imageDc_.SetTextColor(platform::gdi::kWhite);
        imageDc_.BitBlt(0, 0, Width(), Height(), &maskDc_, 0, 0, Rop::SrcAnd);
    }
}

namespace {

// The mask with SrcAnd and the image with SrcPaint in one pass over the
// pixels, as the two blits leave them: out = ((mask ? bk : text) & out) | image,
// the top byte set. Only for an unclipped colour destination; false leaves
// the work to the blits.
bool DrawMaskedInOnePass(DeviceContext* dest, const Rect& destRect, const DeviceContext& imageDc,
                         const DeviceContext& maskDc, Point sourcePoint) {
    using platform::gdi::kPixelMask;
    Bitmap* target = dest ? dest->CurrentBitmap() : nullptr;
    const Bitmap* image = imageDc.CurrentBitmap();
    const Bitmap* mask = maskDc.CurrentBitmap();
    // One clipped area and one source offset serve both image and mask, so their sizes and
    // viewport origins must agree. The target must differ from both because the loop below
    // promises the compiler that the pointers do not overlap.
    if (!target || !image || !mask || target->IsNull() || target->IsMonochrome() || image->IsMonochrome() ||
        !mask->IsMonochrome() || target == image || target == mask || image->Width() != mask->Width() ||
        image->Height() != mask->Height() || imageDc.ViewportOrg() != maskDc.ViewportOrg() ||
        destRect.Width() <= 0 || destRect.Height() <= 0 || dest->ClipRegion())
        return false;
    // With the default colours a mask 1 gives white, which keeps the destination pixel, and a 0
    // gives black, which clears it for the picture.
    const uint32_t one = platform::gdi::StoredValue(dest->BkColor(), false) & kPixelMask;
    const uint32_t zero = platform::gdi::StoredValue(dest->TextColor(), false) & kPixelMask;
    const Point o = dest->ViewportOrg(), so = imageDc.ViewportOrg();
    const int dx = destRect.left + o.x, dy = destRect.top + o.y;
    const int sx = sourcePoint.x + so.x, sy = sourcePoint.y + so.y;
    // The last rectangle is the image's extent in target coordinates. With dx = 10, sx = 64 and an
    // image 128 wide it runs from -54 to 74, so nothing past the strip's end is read.
    const Rect area = Rect::FromSize(dx, dy, destRect.Width(), destRect.Height())
                          .Intersect(target->Bounds())
                          .Intersect({dx - sx, dy - sy, dx - sx + image->Width(), dy - sy + image->Height()});
    // Nothing is visible, but the work counts as done: returning true keeps the caller from trying
    // the blits.
    if (area.IsEmpty()) return true;
    const int n = area.Width();
    const size_t outStride = static_cast<size_t>(target->Image().bytesPerLine()) / sizeof(uint32_t);
    const size_t imageStride = static_cast<size_t>(image->Image().bytesPerLine()) / sizeof(uint32_t);
    const size_t maskStride = static_cast<size_t>(mask->Image().bytesPerLine()) / sizeof(uint32_t);
    uint32_t* out = target->Row(area.top) + area.left;
    // Clipping on the left or top moves the source by the same amount: with dx = -5, sx = 64 and
    // area.left = 0, reading starts at column 69.
    const uint32_t* in = image->Row(area.top - dy + sy) + (area.left - dx + sx);
    const uint32_t* bits = mask->Row(area.top - dy + sy) + (area.left - dx + sx);
    for (int y = area.top; y < area.bottom; ++y, out += outStride, in += imageStride, bits += maskStride) {
        // Three different bitmaps: the loop runs on vectors.
        uint32_t* __restrict o = out;
        const uint32_t* __restrict picture = in;
        const uint32_t* __restrict m = bits;
        for (int i = 0; i < n; ++i) {
            const uint32_t kept = ((m[i] & kPixelMask) ? one : zero) & o[i];
            o[i] = 0xFF000000u | ((kept | picture[i]) & kPixelMask);
        }
    }
    return true;
}

}  // namespace

void CMaskedBitmap::DrawMasked(DeviceContext* dest, const Rect& destRect, Point sourcePoint) const {
    if (DrawMaskedInOnePass(dest, destRect, imageDc_, maskDc_, sourcePoint)) return;
    // The order matters: the AND blackens the figure's pixels first, otherwise the OR would mix
    // the picture with what was there.
    BitBltRect(dest, destRect, &maskDc_, sourcePoint, Rop::SrcAnd);
    BitBltRect(dest, destRect, &imageDc_, sourcePoint, Rop::SrcPaint);
}

// ---- SpriteAnimation -------------------------------------------------------

SpriteAnimation::SpriteAnimation(DeviceContext* dc, int width, int height)
    : background(std::make_unique<COffscreenDC>(dc, width, height)) {}

// Takes the background at once, so the rectangle must not hold the sprite yet. Its size is also
// the frame width and should match the size given to the constructor, since that is the size of
// the bitmap the background is kept in.
void SpriteAnimation::Start(DeviceContext* dc, const Rect& rect, CMaskedBitmap* s, Point sourcePoint, int count,
                            int loopStart) {
    strip = s;
    currentFrame = 0;
    frameCount = count;
    sourceX = sourcePoint.x;
    sourceY = sourcePoint.y;
    loopStartFrame = loopStart;
    frame0X = sourcePoint.x;
    destRect = rect;
    SaveBackground(dc);
}

void SpriteAnimation::SetFrame(int n) {
    currentFrame = n;
    // Counted from the first frame, not from the present source position: frame 19 of width 20
    // starts 380 pixels to the right of frame0X.
    sourceX = frame0X + n * destRect.Width();
}

void SpriteAnimation::SaveBackground(DeviceContext* dc) { background->SaveBackground(dc, destRect); }

void SpriteAnimation::RestoreBackground(DeviceContext* dc) { background->RestoreBackground(dc); }

void SpriteAnimation::DrawCurrent(DeviceContext* dc) {
    if (strip && currentFrame < frameCount) strip->DrawMasked(dc, destRect, {sourceX, sourceY});
}

// With 32 frames looping from 16, the call after frame 31 jumps back to 16. Without a loop, the
// 32nd call draws the last frame and still returns true; the 33rd draws nothing and returns false,
// which gives StepRestoring a turn to wipe the last frame.
bool SpriteAnimation::Step(DeviceContext* dc) {
    if (currentFrame >= frameCount && loopStartFrame != -1) SetFrame(loopStartFrame);
    if (currentFrame < frameCount) {
        if (strip) strip->DrawMasked(dc, destRect, {sourceX, sourceY});
        sourceX += destRect.Width();
    }
    ++currentFrame;
    return currentFrame <= frameCount;
}

bool SpriteAnimation::StepRestoring(DeviceContext* dc) {
    // At frame 0 no earlier frame needs wiping. The upper bound still includes frameCount, so the
    // last frame is wiped too, but a finished strip does not restore again.
    if (currentFrame >= 1 && currentFrame <= frameCount) RestoreBackground(dc);
    return Step(dc);
}

// ---- FigureMask ------------------------------------------------------------

FigureMask::FigureMask(DeviceContext* source, const DibImage& bitFile, int workWidth, int workHeight)
    : colourSource(source),
      maskBitmap(bitFile.width, bitFile.height, BitmapFormat::Monochrome),
      workBitmap(workWidth, workHeight, CompatibleFormat(source)) {
    // The bits are set before the mask is selected into a context, following the GDI rule for
    // setting DIB bits.
    SetBitmapBitsFromDib(&maskDc, &maskBitmap, bitFile);
    maskDc.SelectBitmap(&maskBitmap);
    workDc.SelectBitmap(&workBitmap);
}

FigureMask::FigureMask(const FigureMask& source, int numerator, int denominator, StretchMode stretchMode)
    : colourSource(source.colourSource) {
    auto scale = [&](int v) { return denominator ? v * numerator / denominator : 0; };
    const int w = scale(source.maskBitmap.Width()), h = scale(source.maskBitmap.Height());
    maskBitmap.Create(w, h, BitmapFormat::Monochrome);
    maskDc.SelectBitmap(&maskBitmap);
    maskDc.SetStretchBltMode(stretchMode);
    maskDc.StretchBlt(0, 0, w, h, &source.maskDc, 0, 0, source.maskBitmap.Width(), source.maskBitmap.Height(),
                      Rop::SrcCopy);
    workBitmap.Create(scale(source.workBitmap.Width()), scale(source.workBitmap.Height()),
                      CompatibleFormat(colourSource));
    workDc.SelectBitmap(&workBitmap);
}

FigureMask::~FigureMask() {
    maskDc.RestoreOriginalBitmap();
    workDc.RestoreOriginalBitmap();
}

void FigureMask::Draw(DeviceContext* dest, Point destPoint, Point colourPoint, Point maskPoint) {
    const int w = workBitmap.Width(), h = workBitmap.Height();
    const Rect work{0, 0, w, h};
    // The colours are fetched anew for each draw, because the AND below destroys part of the work
    // bitmap.
    BitBltRect(&workDc, work, colourSource, colourPoint, Rop::SrcCopy);
    // Mask bits 1 become black in the work bitmap: AND leaves the figure only.
    workDc.SetBkColor(platform::gdi::kBlack);
    workDc.SetTextColor(platform::gdi::kWhite);
    BitBltRect(&workDc, work, &maskDc, maskPoint, Rop::SrcAnd);
    const Rect target = Rect::FromSize(destPoint.x, destPoint.y, w, h);
    // The destination needs the opposite colours to the work context, white background and black
    // text, so that this AND keeps the pixels at mask 1 and clears the figure's shape.
    BitBltRect(dest, target, &maskDc, maskPoint, Rop::SrcAnd);
    BitBltRect(dest, target, &workDc, {0, 0}, Rop::SrcPaint);
}

// ---- BitmapDC --------------------------------------------------------------

BitmapDC::BitmapDC(std::string_view fileName, const platform::gdi::Palette* palette) {
    DibImage dib(fileName);
    auto made = std::make_unique<Bitmap>();
    MakeBitmapFromDib(*made, dib, palette);
    dib.Free();
    // Both pointers stay null after a failed load, which makes Draw do nothing and GetHeight
    // return 0.
    if (made->IsNull()) return;
    bitmap = std::move(made);
    dc = std::make_unique<CPooledMemDC>();
    dc->SelectBitmap(bitmap.get());
}

BitmapDC::~BitmapDC() { Release(); }

void BitmapDC::Draw(DeviceContext* dest, const Rect& destRect, Point sourcePoint) {
    if (dc) BitBltRect(dest, destRect, dc.get(), sourcePoint, Rop::SrcCopy);
}

int BitmapDC::GetHeight() const { return bitmap ? GetBitmapHeight(*bitmap) : 0; }

// The context lets go of the bitmap before either is destroyed. Calling this again is harmless, so
// an early release does not disturb the destructor.
void BitmapDC::Release() {
    if (dc) {
        dc->RestoreOriginalBitmap();
        dc.reset();
    }
    bitmap.reset();
}
