#pragma once
// The front end's shell: the table of screens, the
// 550 ms timer that performs every screen change, mouse dispatch, the paint
// path, the command line, the media folder, and the starting of other
// programs.
//
// A screen plugs in with RegisterScreen. Its handlers never switch screens
// themselves: they write g_requestedScreen (a screen id, or SCREEN_QUIT) and
// return; the next timer tick frees the current screen and sets up the new
// one. Until a screen is registered, its id shows its backdrop and nothing
// else.
#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontend/shell/back_buffer.h"
#include "frontend/shell/bitmap.h"
#include "frontend/shell/bitmap_font.h"
#include "frontend/shell/screen_image.h"
#include "frontend/shell/shell_state.h"

class QWidget;

namespace frontend {

inline constexpr int16_t SCREEN_NONE = -1;
inline constexpr int16_t SCREEN_MAIN_MENU = 0;
inline constexpr int16_t SCREEN_SCENARIO_TYPE = 1;
inline constexpr int16_t SCREEN_CAMPAIGN_SELECT = 2;
inline constexpr int16_t SCREEN_BATTLE_GENERATOR = 3;
inline constexpr int16_t SCREEN_CAMPAIGN_STATUS = 4;
inline constexpr int16_t SCREEN_NEW_CAMPAIGN = 5;
inline constexpr int16_t SCREEN_RANDOM_MAP = 6;
inline constexpr int16_t SCREEN_SCENARIO_BROWSER = 8;
inline constexpr int16_t SCREEN_BRIEFING = 9;
inline constexpr int16_t SCREEN_CAMPAIGN_HISTORY = 11;
inline constexpr int16_t SCREEN_REVIEW_COMMAND = 12;
inline constexpr int16_t SCREEN_BATTLE_OUTCOME = 13;
inline constexpr int16_t SCREEN_QUIT = 99;

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 480;
inline constexpr int kScreenSwitchTimer = 1;
inline constexpr int kScreenSwitchMilliseconds = 550;
// The background of the screens' texts (red 0x2C, green 0x27, blue 0x26).
inline constexpr uint32_t kTextBackgroundColour = 0x26272C;

// What the last battle return reported (g_outcomeFlags, shell_state.h).
inline constexpr int OUTCOME_CAMPAIGN_ENDED = 1;
inline constexpr int OUTCOME_COMMANDER_LOST = 2;
inline constexpr int OUTCOME_PROMOTED = 4;
inline constexpr int OUTCOME_MEDAL = 8;

// The screen contract. Every handler is optional: no Free, no Texts, no Tick
// (NoTimerAction) are the usual cases. Mouse coordinates are relative to the
// picture's top-left corner and may lie outside 0-639 x 0-479.
struct ScreenHandlers {
    std::function<void()> init;
    std::function<void()> free;
    std::function<void()> draw;
    std::function<void(ScreenTextDC&)> texts;
    std::function<void(int16_t x, int16_t y)> mouseDown;
    std::function<void(int16_t x, int16_t y)> mouseUp;
    std::function<void()> tick;
};

// Ids 0-13 but the reserved 7 and 10; other ids are refused (false).
bool RegisterScreen(int16_t id, ScreenHandlers handlers);
// The handlers of an id, or none for ids without a screen (-1, 7, 10, 99, ...).
const ScreenHandlers* FindScreen(int16_t id);
// The backdrop file of a screen id ("" for ids without a screen).
const char* ScreenBackdropName(int16_t id);
// Back to the shell's own screens (0, 1) and backdrop-only stand-ins.
void ResetScreenTable();
void NoTimerAction();

// Frees the current screen (when it has a Free), makes the requested one
// current and sets it up (ids 0-13).
void SwitchScreen();
// The timer tick: a pending request is served (and the window repainted),
// otherwise the current screen's Tick runs; a current SCREEN_QUIT ends the
// program. Ticks that arrive while a handler runs (a message box's or a wait
// dialog's event loop) are passed over.
void HandleTimer();
// Client coordinates of the window. Input is passed over while a handler
// runs, and once a program start or the quit has been asked for.
void DispatchMouseDown(int clientX, int clientY);
void DispatchMouseUp(int clientX, int clientY);
// The paint path: the intro and the music when they are due.
void RunPaintHooks();
// The paint path: the screen drawn into the back buffer, turned into a
// 640 x 480 frame and the screen's texts drawn over it. False (and the frame
// left as it was) while a handler runs.
bool ComposeFrontEndFrame(QImage& frame);
bool IsHandlerRunning();
void InvalidateMainWindow();
void DestroyMainWindow();

// The media folder: the "CDROM" setting followed by a separator, or "" when
// it is missing. It prefixes only the music, the intro video and the
// argument of kp.exe; everything else is opened in the current folder.
std::string GetCdPath();

struct FrontEndCommandLine {
    bool battleReturn = false;  // "-k" as the first argument
    int a = 0, b = 0;           // the two result numbers
    std::string basePath;       // the battle file's path without its extension
    bool playIntro = true;      // no "-i" and no battle return
};
// Arguments without the program name, Windows-1252 bytes.
FrontEndCommandLine ParseFrontEndCommandLine(const std::vector<std::string>& arguments);

// What the campaign system reports after processing a battle return.
struct BattleReturnResult {
    bool campaignEnded = false;
    bool commanderLost = false;
    bool promoted = false;
    bool medal = false;
    bool largerCommandOffer = false;
    std::string medalName;
    int nation = 0;  // the campaign's nation (for its "pbackg" music)
    bool noCampaign = false;  // no campaign could be read: back to the main menu
};
using BattleReturnHandler = std::function<BattleReturnResult(const std::string& basePath, int a, int b)>;

// Hooks of the modules above the shell (the campaign system).
struct FrontEndHooks {
    std::function<void()> loadSheets;  // at start-up (leader and medal sheets)
    std::function<void()> freeSheets;  // at shut-down
    BattleReturnHandler battleReturn;  // none: a battle return shows the campaign status screen
};
FrontEndHooks& FrontEndModuleHooks();

// Hands a battle return to the campaign system and requests the first screen.
void HandleBattleReturn(const FrontEndCommandLine& commandLine);

void StartFrontEnd();
void ShutDownFrontEnd();
// The whole program: start-up, command line, window, event loop, shut-down.
int RunFrontEnd(const std::vector<std::string>& arguments);

// The engine takes over the machine: the wait dialog that may be open is
// closed, the music stopped, "Loading Main Program, Please Wait....." shown,
// the program started and the quit requested. When it cannot start, the user
// is told, and the front end stays open with its music.
bool StartEngineProgram(const std::string& commandLine);
// The editors and tools: started, then the quit is requested; the music goes
// on until the front end ends. When it cannot start, the user is told and
// the front end stays open.
bool StartToolProgram(const std::string& commandLine);

}  // namespace frontend
