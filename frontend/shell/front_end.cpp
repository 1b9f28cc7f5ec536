/*
 * Runs the menus as a small state machine: code that wants another screen writes
 * g_requestedScreen, and HandleTimer later notices that it differs from g_currentScreen and calls
 * SwitchScreen. Handlers are looked up in one table, which fills itself on first use. The timer,
 * the mouse, the paint hooks and the frame composition share g_handlerDepth, so an event loop
 * opened inside one of them cannot enter another. RunFrontEnd fixes the order: bitmaps, back
 * buffer and main menu first, then the command line, which may request another screen, then the
 * window and its event loop, and the shut-down last.
 */
#include "frontend/shell/front_end.h"

#include <QCoreApplication>
#include <QWidget>
#include <cstdio>
#include <map>

#include "frontend/shell/entry_screens.h"
#include "frontend/shell/front_end_window.h"
#include "frontend/shell/music.h"
#include "frontend/shell/wait_dialogs.h"
#include "platform/core/game_files.h"
#include "platform/core/program_start.h"
#include "platform/ui/profile.h"
#include "platform/ui/program_launcher.h"

namespace frontend {

int16_t g_currentScreen = SCREEN_NONE;
int16_t g_requestedScreen = SCREEN_NONE;
QWidget* g_mainWindow = nullptr;
// Where the picture's top-left corner lies in the window; painting adds it and DispatchMouse
// subtracts it, so both must use the same values.
int32_t g_screenOriginX = 0, g_screenOriginY = 0;
BackBuffer g_backBuffer;
Bitmap g_backdrop;
Bitmap g_controlsSheet;
Bitmap g_controls4Sheet;
BitmapFont g_font;
std::string g_musicFile;
bool g_musicPending = false;
bool g_playIntro = false;
// Not null while drawing goes to a dialog's buffer; ComposeFrontEndFrame then borrows the draw
// target and gives it back.
BackBuffer* g_dialogBackBuffer = nullptr;
int g_outcomeFlags = 0;
bool g_largerCommandOffer = false;
std::string g_medalName;

namespace {

std::map<int16_t, ScreenHandlers> g_screens;
bool g_screensReady = false;
int g_handlerDepth = 0;

// Marks the time a screen handler runs; event loops opened inside it (a
// message box, a wait dialog) must not run further handlers meanwhile.
class HandlerScope {
public:
    HandlerScope() { ++g_handlerDepth; }
    // Done in the destructor so that an early return or an exception cannot leave the depth above
    // 0, which would stop ticks, input and painting.
    ~HandlerScope() { --g_handlerDepth; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};

bool IsScreenId(int16_t id) { return id >= 0 && id <= 13 && id != 7 && id != 10; }

// A screen whose module is not built yet: its backdrop and nothing else.
ScreenHandlers BackdropOnlyScreen(int16_t id) {
    ScreenHandlers h;
    // Captured by value below, since the handler is called long after this function has returned.
    std::string name = ScreenBackdropName(id);
    h.init = [name] { LoadBitmapFile(g_backdrop, name); };
    h.draw = [] { BlitToBackBuffer(0, 0, &g_backdrop, 0, 0, kPictureWidth, kPictureHeight); };
    return h;
}

std::map<int16_t, ScreenHandlers>& Screens() {
    // Filled on demand, so a screen can be registered before StartFrontEnd has run.
    if (!g_screensReady) ResetScreenTable();
    return g_screens;
}

// The request changes at once but the current screen only at a later tick, so both are checked.
bool QuitAsked() { return g_requestedScreen == SCREEN_QUIT || g_currentScreen == SCREEN_QUIT; }

void DispatchMouse(int clientX, int clientY, bool down) {
    if (g_handlerDepth > 0 || QuitAsked()) return;
    const ScreenHandlers* s = FindScreen(g_currentScreen);
    if (s) {
        // In a 1920 x 1080 window the origin is (640, 300): a click at (700, 350) becomes (60,
        // 50), and one at (600, 350) becomes (-40, 50), which handlers must tolerate.
        const auto x = static_cast<int16_t>(clientX - g_screenOriginX);
        const auto y = static_cast<int16_t>(clientY - g_screenOriginY);
        HandlerScope scope;
        const auto& handler = down ? s->mouseDown : s->mouseUp;
        if (handler) handler(x, y);
    }
    InvalidateMainWindow();
}

int LeadingNumber(const std::string& text) {
    int n = 0;
    // Text after the digits is ignored: "12abc" gives 12, while "abc" and "" give 0.
    return std::sscanf(text.c_str(), "%d", &n) == 1 ? n : 0;
}

}  // namespace

const char* ScreenBackdropName(int16_t id) {
    switch (id) {
        case SCREEN_MAIN_MENU: return "Menuscrn.bmp";
        case SCREEN_SCENARIO_TYPE: return "scentype.bmp";
        case SCREEN_CAMPAIGN_SELECT: return "CAMPCMDR.BMP";
        case SCREEN_BATTLE_GENERATOR: return "Btl_GEn.bmp";
        case SCREEN_CAMPAIGN_STATUS: return "Charscrn.bmp";
        case SCREEN_NEW_CAMPAIGN: return "NewCamp.bmp";
        case SCREEN_RANDOM_MAP: return "MapEdit.bmp";
        case SCREEN_SCENARIO_BROWSER: return "Scenario.bmp";
        case SCREEN_BRIEFING: return "Excuse.bmp";
        case SCREEN_CAMPAIGN_HISTORY: return "CampHist.bmp";
        case SCREEN_REVIEW_COMMAND: return "ReviewComm.bmp";
        case SCREEN_BATTLE_OUTCOME: return "promotionscrn.bmp";
        default: return "";
    }
}

void ResetScreenTable() {
    // Set before the table is filled: a registration made meanwhile goes through Screens(), which
    // would otherwise start the reset again without end.
    g_screensReady = true;
    g_screens.clear();
    for (int16_t id = 0; id <= 13; ++id)
        if (IsScreenId(id)) g_screens[id] = BackdropOnlyScreen(id);
    RegisterEntryScreens();
}

bool RegisterScreen(int16_t id, ScreenHandlers handlers) {
    if (!IsScreenId(id)) return false;
    Screens()[id] = std::move(handlers);
    return true;
}

// The pointer survives the registration of other ids, because std::map entries do not move, but
// ResetScreenTable clears the table and makes it dangle.
const ScreenHandlers* FindScreen(int16_t id) {
    auto& screens = Screens();
    auto it = screens.find(id);
    return it == screens.end() ? nullptr : &it->second;
}

void NoTimerAction() {}

void SwitchScreen() {
    // The old screen's free still sees its own id in g_currentScreen, and init below already sees
    // the new one. SCREEN_NONE and SCREEN_QUIT have no handlers, so that side of the change is
    // skipped.
    if (const ScreenHandlers* old = FindScreen(g_currentScreen); old && old->free) old->free();
    g_currentScreen = g_requestedScreen;
    if (const ScreenHandlers* now = FindScreen(g_currentScreen); now && now->init) now->init();
}

void HandleTimer() {
    if (g_handlerDepth > 0) return;
    {
        HandlerScope scope;
        // A tick either changes the screen or runs its tick handler, never both; a new screen gets
        // its first tick handler call one timer period later at the earliest.
        if (g_requestedScreen != g_currentScreen) {
            SwitchScreen();
            InvalidateMainWindow();
        } else if (const ScreenHandlers* s = FindScreen(g_currentScreen); s && s->tick) {
            s->tick();
        }
    }
    // Tested after the switch, so a quit request frees the screen and closes the window within the
    // same tick.
    if (g_currentScreen == SCREEN_QUIT) DestroyMainWindow();
}

void DispatchMouseDown(int clientX, int clientY) { DispatchMouse(clientX, clientY, true); }

void DispatchMouseUp(int clientX, int clientY) { DispatchMouse(clientX, clientY, false); }

bool IsHandlerRunning() { return g_handlerDepth > 0; }

void RunPaintHooks() {
    if (g_handlerDepth > 0) return;
    HandlerScope scope;
    if (g_playIntro) {
        // Cleared before the call, so each request plays the video once. The call waits for the
        // player to end, which keeps the music below from starting over the video.
        g_playIntro = false;
        PlayIntroVideo();
    }
    if (g_musicPending) {
        g_musicPending = false;
        if (g_music) {
            OpenWaveFile(*g_music, g_musicFile);
            PlayWave(*g_music, true);
        }
    }
}

bool ComposeFrontEndFrame(QImage& frame) {
    if (g_handlerDepth > 0) return false;
    HandlerScope scope;
    // The screen's draw must reach the main buffer even while a dialog has its own selected; the
    // dialog's target is restored below before returning.
    if (g_dialogBackBuffer) SelectDrawTarget(&g_backBuffer);
    const ScreenHandlers* s = FindScreen(g_currentScreen);
    if (s && s->draw) s->draw();
    // Kept between calls so its pixels are allocated again only when the buffer's size changes.
    static QImage picture;
    CopyBackBufferToImage(g_backBuffer, picture);
    // The texts are painted on this 32-bit copy, so they keep their full colours and leave the
    // back buffer untouched.
    frame = picture.convertToFormat(QImage::Format_RGB32);
    if (s && s->texts) {
        QPainter painter(&frame);
        ScreenTextDC dc(painter);
        dc.SetBackgroundColour(kTextBackgroundColour);
        s->texts(dc);
    }
    if (g_dialogBackBuffer) SelectDrawTarget(g_dialogBackBuffer);
    return true;
}

void InvalidateMainWindow() {
    if (g_mainWindow) g_mainWindow->update();
}

void DestroyMainWindow() {
    if (g_mainWindow) g_mainWindow->close();
}

std::string GetCdPath() {
    std::string folder = platform::ui::ReadMediaFolderSetting();
    // An empty setting stays empty, which leaves file names relative to the current folder; adding
    // "/" would point them at the root.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + "/";
}

FrontEndCommandLine ParseFrontEndCommandLine(const std::vector<std::string>& arguments) {
    FrontEndCommandLine c;
    if (!arguments.empty() && arguments[0] == "-k") {
        c.battleReturn = true;
        c.playIntro = false;
        if (arguments.size() > 1) c.a = LeadingNumber(arguments[1]);
        if (arguments.size() > 2) c.b = LeadingNumber(arguments[2]);
        std::string path;
        // A path with spaces arrives as several arguments and is joined again: "-k 3 12 C:\My
        // Games\b1.btl" gives a = 3, b = 12 and the base path "C:\My Games\b1". Runs of several
        // spaces come back as one.
        for (std::size_t i = 3; i < arguments.size(); ++i) path += (i > 3 ? " " : "") + arguments[i];
        c.basePath = platform::StripExtension(path);
        return c;
    }
    for (const std::string& a : arguments)
        if (a == "-i") c.playIntro = false;
    return c;
}

FrontEndHooks& FrontEndModuleHooks() {
    // Created on the first call, so modules can set their hooks at any time before the shell uses
    // them.
    static FrontEndHooks hooks;
    return hooks;
}

void HandleBattleReturn(const FrontEndCommandLine& commandLine) {
    const BattleReturnHandler& handler = FrontEndModuleHooks().battleReturn;
    if (!handler) {
        g_requestedScreen = SCREEN_CAMPAIGN_STATUS;
        return;
    }
    BattleReturnResult r = handler(commandLine.basePath, commandLine.a, commandLine.b);
    // The offer stands whatever else the battle brought.
    g_largerCommandOffer = r.largerCommandOffer;
    // The order of the tests is the priority: a missing campaign hides everything else, and an
    // ended campaign or a lost commander hides a promotion or medal, whose flags and music are
    // then not set.
    if (r.noCampaign) {
        g_requestedScreen = SCREEN_MAIN_MENU;
    } else if (r.campaignEnded || r.commanderLost) {
        if (r.campaignEnded) g_outcomeFlags |= OUTCOME_CAMPAIGN_ENDED;
        if (r.commanderLost) g_outcomeFlags |= OUTCOME_COMMANDER_LOST;
        g_requestedScreen = SCREEN_BATTLE_OUTCOME;
    } else if (r.promoted || r.medal) {
        // Nation 2 gives "pbackg2.wav" in the media folder. It replaces the name RunFrontEnd set;
        // the file is opened only by a later paint hook.
        g_musicFile = GetCdPath() + "pbackg" + std::to_string(r.nation) + ".wav";
        if (r.promoted) g_outcomeFlags |= OUTCOME_PROMOTED;
        if (r.medal) g_outcomeFlags |= OUTCOME_MEDAL;
        g_medalName = r.medalName;
        g_musicPending = true;
        g_requestedScreen = SCREEN_BATTLE_OUTCOME;
    } else {
        g_requestedScreen = SCREEN_CAMPAIGN_STATUS;
    }
}

void StartFrontEnd() {
    if (FrontEndModuleHooks().loadSheets) FrontEndModuleHooks().loadSheets();
    g_backdrop = CreateBlankBitmap(kPictureWidth, kPictureHeight);
    LoadBitmapFile(g_controlsSheet, "controls.bmp");
    LoadBitmapFile(g_controls4Sheet, "controls4.bmp");
    g_font = CreateBitmapFont(16, 16, 8);
    Bitmap glyphs = CreateBitmapFromResource("IDB_FONT");
    LoadFontGlyphs(g_font, glyphs, 0, 0, 255, 255);
    FreeBitmapPixels(glyphs);
    CreateBackBuffer(g_backBuffer, kPictureWidth, kPictureHeight);
    // Must precede the first draw, which goes to the selected target.
    SelectDrawTarget(&g_backBuffer);
    g_outcomeFlags = 0;
    g_largerCommandOffer = false;
    g_medalName.clear();
    // With no current screen, SwitchScreen has nothing to free and only sets up the main menu.
    g_currentScreen = SCREEN_NONE;
    g_requestedScreen = SCREEN_MAIN_MENU;
    SwitchScreen();  // the main menu is set up before the window exists
    g_music = CreateWavePlayer();
}

void ShutDownFrontEnd() {
    StopMusic();
    CloseWaitDialog();
    DestroyBackBuffer(g_backBuffer);
    DestroyBitmapFont(g_font);
    FreeBitmapPixels(g_controlsSheet);
    FreeBitmapPixels(g_controls4Sheet);
    FreeBitmapPixels(g_backdrop);
    if (FrontEndModuleHooks().freeSheets) FrontEndModuleHooks().freeSheets();
    // Closing the window without a quit request leaves a screen set up, and this switch frees it.
    // The shared bitmaps are already gone here, so a screen's free must not use them.
    g_requestedScreen = SCREEN_NONE;
    SwitchScreen();
}

int RunFrontEnd(const std::vector<std::string>& arguments) {
    StartFrontEnd();
    // Set before the command line is handled, so that a battle return can replace it.
    g_musicFile = GetCdPath() + "xbackg1.wav";
    g_musicPending = true;
    FrontEndCommandLine commandLine = ParseFrontEndCommandLine(arguments);
    // The main menu is already set up at this point; another requested screen takes its place at
    // the first timer tick.
    if (commandLine.battleReturn) HandleBattleReturn(commandLine);
    g_playIntro = commandLine.playIntro;
    if (CreateMainWindow()) QCoreApplication::exec();
    ShutDownFrontEnd();
    return 0;
}

bool StartEngineProgram(const std::string& commandLine) {
    CloseWaitDialog();
    StopMusic();
    // Left open on success, until ShutDownFrontEnd closes it.
    ShowWaitDialog(WAIT_DIALOG_LOADING);
    std::string error;
    if (!platform::StartProgram(commandLine, &error)) {
        CloseWaitDialog();
        platform::ui::ShowProgramStartError(error, g_mainWindow);
        // Staying open: the menus' music again.
        g_music = CreateWavePlayer();
        // StopMusic destroyed the old player, so the new one has no file yet. The next paint opens
        // g_musicFile again, and the repaint asked for below brings that about.
        g_musicPending = true;
        InvalidateMainWindow();
        return false;
    }
    g_requestedScreen = SCREEN_QUIT;
    return true;
}

bool StartToolProgram(const std::string& commandLine) {
    if (!platform::ui::StartProgramOrTell(commandLine, g_mainWindow)) return false;
    // Only a request: the window closes at a later tick, and mouse input is ignored from now on.
    g_requestedScreen = SCREEN_QUIT;
    return true;
}

}  // namespace frontend
