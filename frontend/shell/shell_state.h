#pragma once
// The program-wide state of the front end's shell. Each line says who writes
// the value and who reads it. front_end.h includes this header, so every
// screen sees it.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/shell/back_buffer.h"
#include "frontend/shell/bitmap.h"
#include "frontend/shell/bitmap_font.h"
#include "frontend/shell/music.h"
#include "platform/ui/wait_dialog.h"

class QWidget;

namespace frontend {

// SCREEN_NONE before the first switch and after shut-down: written by the
// screen switch (HandleTimer), read by the shell's dispatch and paint path.
extern int16_t g_currentScreen;
// What the screens' handlers ask for (a screen id or SCREEN_QUIT): written by
// every screen and the shell, read and served by the next timer tick.
extern int16_t g_requestedScreen;
// The only window (none before it is created): written by the window's
// creation and destruction; read by everything that shows a box or a dialog.
extern QWidget* g_mainWindow;
// The picture's top-left corner in the window: written on a resize, read by
// the mouse dispatch and the screens that place widgets in screen pixels.
extern int32_t g_screenOriginX, g_screenOriginY;
// The 640 x 480 picture every screen draws into: the shell's paint path.
extern BackBuffer g_backBuffer;
// The current screen's backdrop, reloaded by each switch; read by the
// screens' Draw.
extern Bitmap g_backdrop;
// The button sheets "controls.bmp" and "controls4.bmp" and the glyph sheet
// (16 x 16 cells, advance 8): loaded at start-up, read by the screens.
extern Bitmap g_controlsSheet;
extern Bitmap g_controls4Sheet;
extern BitmapFont g_font;
// The music to (re)start and whether to start it at the next paint: written
// by the shell and the screens that change the music, read by the paint path.
extern std::string g_musicFile;
extern bool g_musicPending;
// The intro video at the next paint: written from the command line, read and
// cleared by the paint path.
extern bool g_playIntro;
// The leader-portrait dialog's own buffer while that dialog is open: the
// paint path draws the screen into g_backBuffer and then makes it the draw
// target again.
extern BackBuffer* g_dialogBackBuffer;
// What the last battle return reported (OUTCOME_* flags, front_end.h):
// written by HandleBattleReturn, read by the campaign screens.
extern int g_outcomeFlags;
extern bool g_largerCommandOffer;
extern std::string g_medalName;
// The open wait dialog (none when closed): ShowWaitDialog and CloseWaitDialog.
extern QPointer<platform::ui::WaitDialog> g_waitDialog;
// The background music; none once stopped for good: the shell and music.cpp.
extern std::unique_ptr<WavePlayer> g_music;
// Chosen on screen 1 and read by the scenario browser: 1 lists scenario
// files, 0 the saved battles of the kind; the kind is 'S', 'M', 'E', 'H' or 'C'.
extern uint8_t g_listScenarios;
extern char g_scenarioKind;

}  // namespace frontend
