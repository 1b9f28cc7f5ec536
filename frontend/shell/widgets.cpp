/*
 * Builds, draws and hit-tests push buttons and bar sliders. A button owns two face bitmaps, which
 * are created blank, filled from a sheet and released by DestroyScreenButton; its state picks the
 * one drawn to the back buffer. A slider owns no pixels: drawing turns its value into a bar length
 * and the mouse turns a position into a value, both through Truncate16.
 */
#include "frontend/shell/widgets.h"

#include <cmath>

#include "frontend/shell/back_buffer.h"

namespace frontend {

namespace {

bool Vertical(const Slider& s) { return s.h > s.w; }

// Truncated toward zero; values a 16-bit field cannot hold (and an empty
// range) give the nearest that it can.
int16_t Truncate16(double v) {
    // When min equals max, DrawSlider's scale is a division by zero: infinite, or NaN once
    // multiplied by a value of 0. Both end here as a bar of length 0.
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    // Clamped before the cast, because converting a double outside int16_t's range is undefined.
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<int16_t>(v);
}

}  // namespace

ScreenButton CreateScreenButton(int16_t x, int16_t y, int16_t w, int16_t h) {
    ScreenButton b;
    b.up = CreateBlankBitmap(w, h);
    b.down = CreateBlankBitmap(w, h);
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    return b;
}

void DestroyScreenButton(ScreenButton& button) {
    FreeBitmapPixels(button.up);
    FreeBitmapPixels(button.down);
}

void SetButtonImage(ScreenButton& button, int state, const Bitmap& sheet, int16_t sx, int16_t sy) {
    if (state == 0) CopyBitmapRect(button.up, 0, 0, sheet, sx, sy, button.w, button.h);
    if (state == 1) CopyBitmapRect(button.down, 0, 0, sheet, sx, sy, button.w, button.h);
}

ScreenButton CreateButtonFromSheet(const ButtonSpec& spec, const Bitmap& sheet) {
    ScreenButton button = CreateScreenButton(spec.x, spec.y, spec.w, spec.h);
    SetButtonImage(button, 0, sheet, spec.upX, spec.upY);
    SetButtonImage(button, 1, sheet, spec.downX, spec.downY);
    return button;
}

bool HitTestButton(const ScreenButton& b, int16_t mx, int16_t my) {
    return b.x <= mx && mx < static_cast<int16_t>(b.x + b.w) && b.y <= my && my < static_cast<int16_t>(b.y + b.h);
}

void DrawButton(const ScreenButton& b) {
    const int16_t w = static_cast<int16_t>(b.w - 1), h = static_cast<int16_t>(b.h - 1);
    if (b.state == 0) BlitTransparentToBackBuffer(b.x, b.y, &b.up, 0, 0, w, h);
    if (b.state == 1) BlitTransparentToBackBuffer(b.x, b.y, &b.down, 0, 0, w, h);
}

void SetButtonState(ScreenButton& button, int16_t state) { button.state = state; }

Slider CreateSlider(int16_t x, int16_t y, int16_t w, int16_t h) {
    Slider s;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    return s;
}

void SetSliderRange(Slider& slider, int16_t min, int16_t max) {
    slider.min = min;
    slider.max = max;
}

bool HitTestSlider(const Slider& s, int16_t mx, int16_t my) {
    return s.x <= mx && mx <= s.x + s.w && s.y <= my && my <= s.y + s.h;
}

void DrawSlider(const Slider& s) {
    FillTargetRect(s.x, s.y, s.w, s.h, s.back);
    const double range = static_cast<double>(s.max) - s.min;
    if (Vertical(s)) {
        int16_t a = Truncate16(s.h / range * s.value);
        // The top edge moves up as the bar grows, which keeps its foot at y + h.
        FillTargetRect(s.x, static_cast<int16_t>(s.y + s.h - a), s.w, a, s.fore);
    } else {
        int16_t a = Truncate16(s.w / range * s.value);
        FillTargetRect(s.x, s.y, a, s.h, s.fore);
    }
}

// The inverse of DrawSlider's scaling. With y 20, h 100 and a range of 0 to 50, my 40 gives (100 -
// 20) / 2 = 40, which draws as a bar of 80.
int16_t SetSliderFromMouse(Slider& s, int16_t mx, int16_t my) {
    const double range = static_cast<double>(s.max) - s.min;
    if (Vertical(s))
        s.value = Truncate16((s.h - (my - s.y)) / (s.h / range));
    else
        s.value = Truncate16((mx - s.x) / (s.w / range));
    return s.value;
}

}  // namespace frontend
