#pragma once
// The two widgets of the front end's screens: a push button with an up and a
// down face, and a bar slider.
#include <cstdint>

#include "frontend/shell/bitmap.h"

namespace frontend {

struct ScreenButton {
    Bitmap up;    // face of state 0
    Bitmap down;  // face of state 1
    int16_t x = 0, y = 0, w = 0, h = 0;
    int16_t state = 0;  // 0 up, 1 down, any other value hides the button
};

// Two blank w x h faces, state 0.
ScreenButton CreateScreenButton(int16_t x, int16_t y, int16_t w, int16_t h);
void DestroyScreenButton(ScreenButton& button);
// Cuts the face of a state (0 or 1) from a sheet at (sx, sy), the button's size.
void SetButtonImage(ScreenButton& button, int state, const Bitmap& sheet, int16_t sx, int16_t sy);
// x <= mx < x + w and y <= my < y + h.
bool HitTestButton(const ScreenButton& button, int16_t mx, int16_t my);
// The face of the state, without its last column and row, skipping 0 pixels.
void DrawButton(const ScreenButton& button);
void SetButtonState(ScreenButton& button, int16_t state);

// A button's rectangle and where its up and down faces lie on a sheet.
struct ButtonSpec {
    int16_t x, y, w, h;
    int16_t upX, upY, downX, downY;
};
// A button with both faces cut from the sheet.
ScreenButton CreateButtonFromSheet(const ButtonSpec& spec, const Bitmap& sheet);

struct Slider {
    uint8_t flag = 1;
    int16_t x = 0, y = 0, w = 0, h = 0;  // vertical when h > w
    int16_t min = 0, max = 100;
    int16_t value = 0;
    Pixel back = PackColour(0, 0, 64);
    Pixel fore = PackColour(200, 200, 0);
};

Slider CreateSlider(int16_t x, int16_t y, int16_t w, int16_t h);
void SetSliderRange(Slider& slider, int16_t min, int16_t max);
// Edges included on all sides.
bool HitTestSlider(const Slider& slider, int16_t mx, int16_t my);
// The back colour over the whole rectangle, then the bar of the value (from
// the bottom when vertical, from the left when horizontal).
void DrawSlider(const Slider& slider);
// The value under the mouse, truncated toward zero and not clamped to the
// range; stored and returned.
int16_t SetSliderFromMouse(Slider& slider, int16_t mx, int16_t my);

}  // namespace frontend
