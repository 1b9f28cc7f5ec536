/*
 * Runs the settings screen for a random map, from mouse input to the generated map. Init builds
 * the buttons and sliders and resets the state; presses, releases and ticks then change that
 * state, and Draw shows it. Generate copies the state and the slider values into the shared
 * generation settings, makes the map and starts the map editor on it. Buttons, sliders and pressed
 * flags are kept at file level and addressed by the enumerators of the header, so Init must run
 * before the other handlers.
 */
#include "frontend/generator/screens/random_map_screen.h"

#include <QCursor>
#include <QPoint>
#include <QWidget>
#include <algorithm>
#include <array>

#include "frontend/campaign/campaign_state.h"
#include "frontend/campaign/command_levels.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/map_settings.h"
#include "frontend/generator/random_map.h"
#include "frontend/shell/back_buffer.h"
#include "frontend/shell/bitmap_font.h"
#include "frontend/shell/front_end.h"
#include "platform/core/program_start.h"
#include "platform/core/text_writer.h"

namespace frontend {

RandomMapScreenState g_randomMapScreen;

namespace {

constexpr uint32_t kTextColour = 0x00C8C8;
// Columns are 166 to 168 pixels apart, which leaves a gap of at least 16 beside a slider 150 wide.
constexpr int16_t kDensityX[kDensityColumns] = {22, 190, 356};
constexpr int16_t kDensityY[kDensityRows] = {275, 299, 325, 351, 376, 401, 426, 451};

// The three switches differ only in their y position.
constexpr ButtonSpec kSwitch(int16_t y) { return {592, y, 28, 29, 0, 144, 28, 144}; }

// The order must be that of RandomMapButton, since the enumerators index this table: entry 4 is
// kMapWidthPlus. The array's size is fixed by the enum, so an entry left out would compile and
// leave a zero button at the end.
constexpr std::array<ButtonSpec, kRandomMapButtonCount> kSpecs = {{
    {416, 21, 97, 27, 0, 54, 97, 54},       // Back
    {445, 50, 164, 30, 226, 112, 226, 172}, // Map editor
    {523, 21, 97, 27, 194, 0, 291, 0},      // Quit
    {522, 422, 69, 46, 138, 246, 207, 246}, // Generate
    {195, 112, 11, 11, 58, 180, 70, 180},   // width +
    {195, 135, 11, 11, 31, 180, 43, 180},   // width -
    {195, 158, 11, 11, 58, 180, 70, 180},   // height +
    {195, 181, 11, 11, 31, 180, 43, 180},   // height -
    {195, 205, 20, 20, 60, 148, 89, 148},   // command level
    {606, 205, 20, 20, 60, 148, 89, 148},   // region
    kSwitch(257), kSwitch(313), kSwitch(369),
}};

std::array<ScreenButton, kRandomMapButtonCount> g_buttons;
std::array<Slider, kRandomMapSliderCount> g_sliders;
// Set by a press on the slider; cleared when the mouse is released or a tick finds it off the
// slider.
std::array<bool, kRandomMapSliderCount> g_pressed{};

bool Hit(int index, int16_t x, int16_t y) { return HitTestButton(g_buttons[index], x, y); }
// State 1 means held down for a push button, but switched on for the lake, river and coast
// switches.
bool IsDown(int index) { return g_buttons[index].state == 1; }
void Press(int index) { SetButtonState(g_buttons[index], 1); }
void Release(int index) { SetButtonState(g_buttons[index], 0); }

// Clamping comes before the narrowing to int8_t: 130 on a 0-100 slider becomes 100 instead of
// wrapping to a negative number.
int8_t ClampedValue(const Slider& slider) {
    return static_cast<int8_t>(std::clamp<int>(slider.value, slider.min, slider.max));
}

// The setting of density number n (1-24, column by column as the sliders):
// 12 and 24 are kept but read by nothing.
int8_t* DensitySetting(RandomMapSettings& settings, int n) {
    // The two spare numbers are answered here, so DescriptionSetting is not asked for them and the
    // caller can write through the result for all 24 sliders.
    if (n == 12) return &settings.unused12;
    if (n == 24) return &settings.unused24;
    return settings.DescriptionSetting(n);
}

// One step of each held +/- button, within the limits.
void StepCounters() {
    // The limit is tested before the step, so a side must be an even distance from it: 398 goes to
    // 400 and stops, while 399 would go to 401. Starting at 40 and stepping by 2 keeps that true.
    RandomMapScreenState& s = g_randomMapScreen;
    if (IsDown(kMapWidthPlus) && s.width < kMaxMapSide) s.width += 2;
    if (IsDown(kMapHeightPlus) && s.height < kMaxMapSide) s.height += 2;
    if (IsDown(kMapWidthMinus) && s.width > kMinMapSide) s.width -= 2;
    if (IsDown(kMapHeightMinus) && s.height > kMinMapSide) s.height -= 2;
}

}  // namespace

// The index is not checked; callers must stay below kRandomMapButtonCount.
ScreenButton& RandomMapButtonAt(int index) { return g_buttons[index]; }
Slider& RandomMapSliderAt(int index) { return g_sliders[index]; }
bool IsRandomMapSliderPressed(int index) { return g_pressed[index]; }

const char* MapRegionName(int region) {
    static const char* const kNames[] = {"Russian",     "Poland",          "German",      "Baltic States",
                                         "Balkan Countries", "Finland",    "France",      "Belgium",
                                         "Netherlands", "Norway",          "Italy/Sicily", "Greece",
                                         "Middle East", "Libya/Egypt",     "Tunisia/Morroco/Algeria",
                                         "Russian",     "Burma",           "India",       "Philippines",
                                         "Malaya",      "New Guinea",      "Japan",       "Pacific Islands"};
    // Regions count from 1 and the table from 0. The bound 23 must stay equal to the length of the
    // table.
    return region >= 1 && region <= 23 ? kNames[region - 1] : "Russian";
}

// The button walks through the first five names only; the other names can be looked up but not
// reached by clicking.
int CycleMapRegion(int region) { return region >= 5 ? 1 : region + 1; }

// Density sliders are stored column by column: column 1, row 2 is index 10 and stands at (190,
// 325). ApplyRandomMapSettings depends on this order.
void CreateRandomMapSliders() {
    for (int c = 0; c < kDensityColumns; ++c)
        for (int r = 0; r < kDensityRows; ++r)
            g_sliders[c * kDensityRows + r] = CreateSlider(kDensityX[c], kDensityY[r], 150, 8);
    g_sliders[kBaseElevationSlider] = CreateSlider(314, 95, 12, 129);
    // A new slider runs to 100, so the elevation slider needs its own range after it has been
    // created.
    SetSliderRange(g_sliders[kBaseElevationSlider], 0, 12);
    g_pressed.fill(false);
}

void InitRandomMapScreen() {
    LoadBitmapFile(g_backdrop, "MapEdit.bmp");
    for (int i = 0; i < kRandomMapButtonCount; ++i) g_buttons[i] = CreateButtonFromSheet(kSpecs[i], g_controlsSheet);
    CreateRandomMapSliders();
    // Assigning a fresh struct restores 40 x 40 and region 1, so nothing carries over from an
    // earlier visit.
    g_randomMapScreen = RandomMapScreenState{};
    // The command level is not part of RandomMapScreenState and needs its own reset.
    g_newCampaignLevel = 1;
}

void FreeRandomMapScreen() {
    for (ScreenButton& b : g_buttons) DestroyScreenButton(b);
    g_pressed.fill(false);
}

void DrawRandomMapScreen() {
    const RandomMapScreenState& s = g_randomMapScreen;
    // The backdrop covers the whole picture, so it has to be drawn before the controls.
    BlitToBackBuffer(0, 0, &g_backdrop, 0, 0, kPictureWidth, kPictureHeight);
    for (int i : {kMapBack, kMapEditor, kMapQuit}) DrawButton(g_buttons[i]);
    DrawFontText(g_font, 95, 119, platform::StrPrintf("%d", s.width), PackColour(200, 200, 0));
    DrawFontText(g_font, 95, 164, platform::StrPrintf("%d", s.height), PackColour(200, 200, 0));
    // Only the density sliders get a number beside them; the elevation slider is drawn after the
    // loop without one.
    for (int i = 0; i < kDensitySliderCount; ++i) {
        const Slider& slider = g_sliders[i];
        DrawSlider(slider);
        DrawFontText(g_font, slider.x, static_cast<int16_t>(slider.y - 4), platform::StrPrintf("%d", slider.value),
                     PackColour(127, 127, 0));
    }
    DrawSlider(g_sliders[kBaseElevationSlider]);
    for (int i : {kMapLakeSwitch, kMapRiverSwitch, kMapCoastSwitch, kMapGenerate}) DrawButton(g_buttons[i]);
    // A counter button disappears at its limit. HandleRandomMapMouseDown tests the same limits, so
    // a hidden button cannot be pressed.
    if (s.width < kMaxMapSide) DrawButton(g_buttons[kMapWidthPlus]);
    if (s.height < kMaxMapSide) DrawButton(g_buttons[kMapHeightPlus]);
    if (s.width > kMinMapSide) DrawButton(g_buttons[kMapWidthMinus]);
    if (s.height > kMinMapSide) DrawButton(g_buttons[kMapHeightMinus]);
    DrawButton(g_buttons[kMapCommandLevel]);
    DrawButton(g_buttons[kMapRegion]);
}

void DrawRandomMapTexts(ScreenTextDC& dc) {
    DrawScreenText(dc, 93, 207, CommandLevelName(g_newCampaignLevel), kTextColour);
    DrawScreenText(dc, 396, 206, MapRegionName(g_randomMapScreen.region), kTextColour);
}

// Sliders, switches, size counters and the command level act on the press. Back, map editor, Quit,
// Generate and region are only marked as down here and act in HandleRandomMapMouseUp.
void HandleRandomMapMouseDown(int16_t x, int16_t y) {
    RandomMapScreenState& s = g_randomMapScreen;
    for (int i : {kMapBack, kMapEditor, kMapQuit})
        if (Hit(i, x, y)) Press(i);
    for (int i = 0; i < kRandomMapSliderCount; ++i) {
        if (!HitTestSlider(g_sliders[i], x, y)) continue;
        // The flag lets later ticks drag this slider; the value itself is already set by the
        // press.
        g_pressed[i] = true;
        SetSliderFromMouse(g_sliders[i], x, y);
    }
    // Mouse up does not release the switches, so the flipped state lasts until the next press.
    for (int i : {kMapLakeSwitch, kMapRiverSwitch, kMapCoastSwitch})
        if (Hit(i, x, y)) SetButtonState(g_buttons[i], g_buttons[i].state == 1 ? 0 : 1);
    if (Hit(kMapGenerate, x, y)) Press(kMapGenerate);
    // The first step comes with the press and StepCounters adds one per tick while the button is
    // down: from 394, the press gives 396 and two ticks give 400.
    if (Hit(kMapWidthPlus, x, y) && s.width < kMaxMapSide) {
        Press(kMapWidthPlus);
        s.width += 2;
    }
    if (Hit(kMapHeightPlus, x, y) && s.height < kMaxMapSide) {
        Press(kMapHeightPlus);
        s.height += 2;
    }
    if (Hit(kMapWidthMinus, x, y) && s.width > kMinMapSide) {
        Press(kMapWidthMinus);
        s.width -= 2;
    }
    if (Hit(kMapHeightMinus, x, y) && s.height > kMinMapSide) {
        Press(kMapHeightMinus);
        s.height -= 2;
    }
    if (Hit(kMapRegion, x, y)) Press(kMapRegion);
    // Levels run 1 to 5; 5 and any value outside the range go to 1. The button's state is left
    // alone, so it never counts as held.
    if (Hit(kMapCommandLevel, x, y))
        g_newCampaignLevel = g_newCampaignLevel >= 1 && g_newCampaignLevel < 5 ? g_newCampaignLevel + 1 : 1;
}

// Acts on the buttons marked as down, wherever the mouse is released; only the region button asks
// for a second hit.
void HandleRandomMapMouseUp(int16_t x, int16_t y) {
    if (IsDown(kMapBack)) {
        g_requestedScreen = SCREEN_MAIN_MENU;
        Release(kMapBack);
    }
    if (IsDown(kMapEditor)) {
        Release(kMapEditor);
        StartToolProgram("vnmap.exe -f");
    }
    if (IsDown(kMapQuit)) {
        g_requestedScreen = SCREEN_QUIT;
        Release(kMapQuit);
    }
    if (IsDown(kMapGenerate)) {
        Release(kMapGenerate);
        // ApplyRandomMapSettings does not copy the region, so it is set here before generation.
        g_randomMapSettings.region = g_randomMapScreen.region;
        // Must come before GenerateRandomMap, which would otherwise run on the values of an
        // earlier call.
        ApplyRandomMapSettings();
        const bool written = GenerateRandomMap("Random.MAP");  // a failure has told the player
        // Runs whether or not the map was written, so a failure does not keep the cells.
        FreeMapCells();
        // The map editor only on a map that is there.
        if (written) StartToolProgram("vnmap.exe -f " + platform::FileNameArgument("Random.Map"));
    }
    if (IsDown(kMapRegion)) {
        Release(kMapRegion);
        if (Hit(kMapRegion, x, y))
            g_randomMapScreen.region = static_cast<int16_t>(CycleMapRegion(g_randomMapScreen.region));
    }
    // Released without a hit test, or a counter would go on stepping after a release elsewhere.
    for (int i : {kMapWidthPlus, kMapWidthMinus, kMapHeightPlus, kMapHeightMinus}) Release(i);
    g_pressed.fill(false);
}

void DragSlider(int16_t x, int16_t y) {
    for (int i = 0; i < kRandomMapSliderCount; ++i) {
        // Returning to the slider does not resume the drag; that takes a new press. A slider
        // merely crossed with the mouse has no flag and keeps its value.
        if (!HitTestSlider(g_sliders[i], x, y)) {
            g_pressed[i] = false;  // leaving a slider ends its drag
        } else if (g_pressed[i]) {
            SetSliderFromMouse(g_sliders[i], x, y);
        }
    }
}

void HandleRandomMapTimer() {
    StepCounters();
    QPoint p = QCursor::pos();
    // The cursor position is global. It is mapped to the window, then moved by the picture's
    // origin, because the sliders are placed in picture coordinates.
    if (g_mainWindow) p = g_mainWindow->mapFromGlobal(p);
    DragSlider(static_cast<int16_t>(p.x() - g_screenOriginX), static_cast<int16_t>(p.y() - g_screenOriginY));
}

void ApplyRandomMapSettings() {
    const RandomMapScreenState& s = g_randomMapScreen;
    g_mapDimensions.width = s.width;
    g_mapDimensions.height = s.height;
    // At 400 x 400 there are 160000 cells, more than int16_t can hold.
    g_mapDimensions.cellCount = static_cast<int32_t>(s.width) * s.height;
    RandomMapSettings& m = g_randomMapSettings;
    // Has to run before the writes below, or it would wipe them.
    m.ClearDensities();  // settings without a slider are 0, the switches off
    m.theatre = -1;
    m.baseElevation = ClampedValue(g_sliders[kBaseElevationSlider]);
    // Setting numbers start at 1 and slider indexes at 0, so setting 11 comes from slider 10.
    for (int n = 1; n <= kDensitySliderCount; ++n) *DensitySetting(m, n) = ClampedValue(g_sliders[n - 1]);
    m.lakeSwitch = g_buttons[kMapLakeSwitch].state == 1;
    m.riverSwitch = g_buttons[kMapRiverSwitch].state == 1;
    m.coastSwitch = g_buttons[kMapCoastSwitch].state == 1;
}

}  // namespace frontend
