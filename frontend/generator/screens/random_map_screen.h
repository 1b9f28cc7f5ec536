#pragma once
// Screen 6, the random map settings: map size, base elevation, 24 density
// sliders, the lake, river and coast switches and the region of the place
// names. Generate writes "Random.MAP" and opens it in the map editor; the
// map editor button starts it without a map. The only screen with a tick:
// held +/- buttons repeat and sliders follow the mouse while it is held.
#include <cstdint>

#include "frontend/common/map_settings.h"
#include "frontend/shell/screen_image.h"
#include "frontend/shell/widgets.h"

namespace frontend {

inline constexpr int kDensityColumns = 3;
inline constexpr int kDensityRows = 8;
inline constexpr int kDensitySliderCount = kDensityColumns * kDensityRows;
inline constexpr int kBaseElevationSlider = kDensitySliderCount;  // the 25th
inline constexpr int kRandomMapSliderCount = kDensitySliderCount + 1;

enum RandomMapButton {
    kMapBack, kMapEditor, kMapQuit, kMapGenerate,
    kMapWidthPlus, kMapWidthMinus, kMapHeightPlus, kMapHeightMinus,
    kMapCommandLevel, kMapRegion,
    kMapLakeSwitch, kMapRiverSwitch, kMapCoastSwitch,
    kRandomMapButtonCount
};

// The screen's state while it is set up (written by its buttons, read by its
// Draw and Generate).
struct RandomMapScreenState {
    int16_t width = 40, height = 40;
    int16_t region = 1;  // 1-5
};
extern RandomMapScreenState g_randomMapScreen;

ScreenButton& RandomMapButtonAt(int index);
// Density slider of column c and row r (both from 0) is c x 8 + r; the base
// elevation slider is kBaseElevationSlider.
Slider& RandomMapSliderAt(int index);
bool IsRandomMapSliderPressed(int index);

void InitRandomMapScreen();
void CreateRandomMapSliders();
void FreeRandomMapScreen();
void DrawRandomMapScreen();
void DrawRandomMapTexts(ScreenTextDC& dc);
void HandleRandomMapMouseDown(int16_t x, int16_t y);
void HandleRandomMapMouseUp(int16_t x, int16_t y);
void HandleRandomMapTimer();
// The tick's slider part for a mouse position of the picture.
void DragSlider(int16_t x, int16_t y);

// The screen's values into the random map settings and dimensions; slider
// values are clamped to their ranges first.
void ApplyRandomMapSettings();
int CycleMapRegion(int region);          // n + 1, after 5 comes 1
const char* MapRegionName(int region);   // 1 "Russian" .. 23 "Pacific Islands", any other "Russian"

}  // namespace frontend
