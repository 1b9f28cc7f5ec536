#pragma once
// Pictures drawn through a transparency mask keyed on their top-left pixel,
// sprite strips that save and restore what lies under them, silhouettes filled
// from a colour sheet, and a picture kept selected in its own memory context.
#include <memory>
#include <string_view>

#include "mapview/dib_image.h"
#include "mapview/pooled_mem_dc.h"

// The bitmap itself is the image. After construction every key-coloured pixel
// of the image is black and the monochrome mask is 1 (white) exactly where the
// image had the key colour.
class CMaskedBitmap : public platform::gdi::Bitmap {
public:
    CMaskedBitmap(const DibImage& dib, const platform::gdi::Palette* palette);
    // A copy scaled by numerator / denominator (integer division after the
    // product). The image is stretched with the given mode, or halftone for
    // the black-on-white and white-on-black modes; the mask is stretched with
    // the given mode and not rebuilt from the key.
    CMaskedBitmap(const CMaskedBitmap& source, const platform::gdi::Palette* palette, int numerator,
                  int denominator, platform::gdi::StretchMode stretchMode);
    ~CMaskedBitmap() override;

    // The mask with SrcAnd, then the image with SrcPaint. The destination must
    // have the default text colour (black) and background colour (white).
    void DrawMasked(platform::gdi::DeviceContext* dest, const platform::gdi::Rect& destRect,
                    platform::gdi::Point sourcePoint) const;
    void BuildMask();

    CPooledMemDC& ImageDC() { return imageDc_; }
    const CPooledMemDC& ImageDC() const { return imageDc_; }
    const CPooledMemDC& MaskDC() const { return maskDc_; }
    const platform::gdi::Bitmap& Mask() const { return mask_; }
    platform::gdi::Color KeyColor() const { return key_; }

private:
    CPooledMemDC imageDc_;
    CPooledMemDC maskDc_;
    platform::gdi::Bitmap mask_;
    platform::gdi::Color key_ = platform::gdi::kBlack;
};

// A strip of frames side by side, each as wide as the destination rectangle,
// drawn masked one frame per step, with the background under the rectangle
// saved and restored.
struct SpriteAnimation {
    SpriteAnimation(platform::gdi::DeviceContext* dc, int width, int height);

    void Start(platform::gdi::DeviceContext* dc, const platform::gdi::Rect& destRect, CMaskedBitmap* strip,
               platform::gdi::Point sourcePoint, int frameCount, int loopStartFrame);
    void SetFrame(int n);
    void SaveBackground(platform::gdi::DeviceContext* dc);
    void RestoreBackground(platform::gdi::DeviceContext* dc);
    void DrawCurrent(platform::gdi::DeviceContext* dc);
    // Draws the current frame and moves on; false once a strip without loop
    // has shown all its frames.
    bool Step(platform::gdi::DeviceContext* dc);
    bool StepRestoring(platform::gdi::DeviceContext* dc);

    CMaskedBitmap* strip = nullptr;  // not owned
    int currentFrame = 0;
    int frameCount = 0;
    int sourceX = 0;
    int sourceY = 0;
    int loopStartFrame = -1;  // -1: no loop
    int frame0X = 0;
    platform::gdi::Rect destRect;
    std::unique_ptr<COffscreenDC> background;
};

// A figure's silhouette: a monochrome mask (from a ".bit" file, bits
// unchanged) whose 0 bits are filled at draw time with the pixels of a colour
// source.
struct FigureMask {
    FigureMask(platform::gdi::DeviceContext* colourSource, const DibImage& bitFile, int workWidth, int workHeight);
    // Mask stretched with the given mode, work bitmap scaled the same way.
    FigureMask(const FigureMask& source, int numerator, int denominator, platform::gdi::StretchMode stretchMode);
    ~FigureMask();

    // Draws the work bitmap's size: the colour source at colourPoint where the
    // mask (from maskPoint) is 0; the destination keeps its pixels where it is 1.
    void Draw(platform::gdi::DeviceContext* dest, platform::gdi::Point destPoint, platform::gdi::Point colourPoint,
              platform::gdi::Point maskPoint);

    platform::gdi::DeviceContext* colourSource = nullptr;  // not owned
    CPooledMemDC maskDc;
    platform::gdi::Bitmap maskBitmap;
    CPooledMemDC workDc;
    platform::gdi::Bitmap workBitmap;
};

// A picture file kept selected in a pooled memory context (the unit list's
// card pictures). A missing or refused file gives an object that draws nothing.
struct BitmapDC {
    BitmapDC(std::string_view fileName, const platform::gdi::Palette* palette);
    ~BitmapDC();
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;

    void Draw(platform::gdi::DeviceContext* dest, const platform::gdi::Rect& destRect,
              platform::gdi::Point sourcePoint);
    int GetHeight() const;
    void Release();

    std::unique_ptr<platform::gdi::Bitmap> bitmap;
    std::unique_ptr<CPooledMemDC> dc;
};
