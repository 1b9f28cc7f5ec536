/*
 * Drives the front end's shell through its global state and free functions: screen switching,
 * frame composition, mouse dispatch, the command line, the return from a battle, music, wait
 * dialogs and program starts. The screen cases register handlers, call Start, write
 * g_requestedScreen and call HandleTimer by hand, since a request is carried out by a tick and not
 * by the write. Results are read from the fixture's log, from its launcher, sound and boxes
 * members, or from composed images. One case runs the real loop through RunFrontEnd, with a guard
 * timer to end it.
 */
#include <QTimer>

#include "frontend/common/text_lines.h"
#include "frontend/shell/front_end_window.h"
#include "frontend/shell/testing/shell_fixture.h"
#include "frontend/shell/wait_dialogs.h"

using namespace frontend;
using frontend::testing::Rgb;
using frontend::testing::ShellTest;

namespace {

// What a 5-5-5 pixel looks like in a 32-bit frame.
QColor Shown(Pixel p) {
    // Qt does the widening, so expected colours follow its own 5-to-8-bit conversion. Comparing
    // with the 8-bit values given to PackColour would fail wherever their low bits are lost.
    QImage one(1, 1, QImage::Format_RGB555);
    *reinterpret_cast<uint16_t*>(one.scanLine(0)) = p;
    return one.convertToFormat(QImage::Format_RGB32).pixelColor(0, 0);
}

// A screen that logs what the shell calls.
ScreenHandlers Recorder(std::vector<std::string>& log, const std::string& name) {
    // The log is captured by reference and must outlive the registered handlers; the name is
    // copied into each lambda. The texts handler stays unset.
    ScreenHandlers h;
    h.init = [&log, name] { log.push_back("init " + name); };
    h.free = [&log, name] { log.push_back("free " + name); };
    h.draw = [&log, name] { log.push_back("draw " + name); };
    h.mouseDown = [&log, name](int16_t x, int16_t y) {
        log.push_back("down " + name + " " + std::to_string(x) + "," + std::to_string(y));
    };
    h.mouseUp = [&log, name](int16_t, int16_t) { log.push_back("up " + name); };
    h.tick = [&log, name] { log.push_back("tick " + name); };
    return h;
}

}  // namespace

// g_requestedScreen holds one value, not a queue: 5 is overwritten by 2 before a tick sees it, so
// screen 5 is neither set up nor freed. The switching tick frees the old screen before it sets up
// the new one and does not call the new screen's tick handler, which is why the log ends with
// "init 2".
TEST_F(ShellTest, RequestsTakeEffectOnTheNextTickOnly) {
    RegisterScreen(3, Recorder(log, "3"));
    RegisterScreen(5, Recorder(log, "5"));
    RegisterScreen(2, Recorder(log, "2"));
    Start();
    EXPECT_EQ(g_currentScreen, SCREEN_MAIN_MENU);  // set up before any window exists
    g_requestedScreen = 3;
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(g_currentScreen, SCREEN_MAIN_MENU);
    HandleTimer();
    EXPECT_EQ(g_currentScreen, 3);
    HandleTimer();  // the same id again: the screen's tick
    g_requestedScreen = 5;
    DispatchMouseDown(4, 7);  // until the tick the old screen keeps the mouse
    g_requestedScreen = 2;    // the later request wins
    HandleTimer();
    EXPECT_EQ(log, (std::vector<std::string>{"init 3", "tick 3", "down 3 4,7", "free 3", "init 2"}));
    // A refused id is reported by the result alone; 7 and 10 can still be requested, as a later
    // case does.
    EXPECT_FALSE(RegisterScreen(7, {}));
    EXPECT_FALSE(RegisterScreen(10, {}));
    EXPECT_FALSE(RegisterScreen(99, {}));
}

TEST_F(ShellTest, QuitFreesTheScreenAndDestroysTheWindowOnTheSameTick) {
    RegisterScreen(4, Recorder(log, "4"));
    Start();
    ASSERT_TRUE(CreateMainWindow());
    ASSERT_NE(g_mainWindow, nullptr);
    g_requestedScreen = 4;
    HandleTimer();
    // Unlike an ordinary pending request, which leaves the mouse with the old screen, a pending
    // quit already blocks input: "down 4 1,1" must be missing from the log although screen 4 is
    // still current.
    g_requestedScreen = SCREEN_QUIT;
    DispatchMouseDown(1, 1);  // input after the quit request is passed over
    HandleTimer();
    EXPECT_EQ(log, (std::vector<std::string>{"init 4", "free 4"}));
    EXPECT_EQ(g_currentScreen, SCREEN_QUIT);
    EXPECT_EQ(g_mainWindow, nullptr);
}

TEST_F(ShellTest, UnbuiltAndReservedIdsDrawNothingNew) {
    // Even columns get blue 80 and odd ones 40, so the pixel at (10, 10) must show 80, and a
    // picture shifted by one column would fail.
    Picture("Btl_GEn.bmp", 640, 480, [](int x, int) { return Rgb{200, 10, static_cast<uint8_t>(x % 2 ? 40 : 80)}; });
    Start();
    QImage menu, frame;
    ASSERT_TRUE(ComposeFrontEndFrame(menu));
    // A screen whose module is not built yet shows its backdrop.
    g_requestedScreen = SCREEN_BATTLE_GENERATOR;
    HandleTimer();
    ASSERT_TRUE(ComposeFrontEndFrame(frame));
    EXPECT_EQ(frame.pixelColor(10, 10), Shown(PackColour(200, 10, 80)));
    // Reserved and unknown ids become current without being set up: the last picture stays.
    for (int16_t id : {7, 10, 42}) {
        g_requestedScreen = id;
        HandleTimer();
        EXPECT_EQ(g_currentScreen, id);
        // A fresh image is null, so equality with frame also proves that a picture was composed,
        // without a check of the return value.
        QImage again;
        ComposeFrontEndFrame(again);
        EXPECT_EQ(again, frame);
        // No expectation follows: an id without handlers has nothing to receive the click, and the
        // check is that the call returns.
        DispatchMouseDown(10, 10);
    }
    EXPECT_STREQ(ScreenBackdropName(SCREEN_BATTLE_OUTCOME), "promotionscrn.bmp");
}

TEST_F(ShellTest, FramesAreTheBackBufferWithTheTextsOverIt) {
    ScreenHandlers h;
    // draw fills the back buffer with 5-5-5 pixels, while texts gets a DC for the composed frame.
    // Pixel (5, 5) lies clear of the text and must still be white.
    h.draw = [] { FillTargetRect(0, 0, 640, 480, PackColour(255, 255, 255)); };
    h.texts = [](ScreenTextDC& dc) { DrawScreenText(dc, 100, 100, " .\n", 0x00C8C8); };
    RegisterScreen(2, h);
    Start();
    g_requestedScreen = 2;
    HandleTimer();
    QImage frame;
    ASSERT_TRUE(ComposeFrontEndFrame(frame));
    ASSERT_EQ(frame.size(), QSize(640, 480));
    EXPECT_EQ(frame.pixelColor(5, 5), Shown(PackColour(255, 255, 255)));
    // Compared without Shown, because the text is not squeezed through 5-5-5: red 0x2C is 44,
    // which five bits would keep as 5 and widen to 41.
    EXPECT_EQ(frame.pixelColor(101, 102), QColor(0x2C, 0x27, 0x26));  // the text's box
    // A Windows colour value keeps red in its lowest byte, so 0x6DAAB7 splits into blue 6D, green
    // AA and red B7.
    EXPECT_EQ(ColourFromWindowsValue(0x6DAAB7), QColor(0xB7, 0xAA, 0x6D));
}

TEST_F(ShellTest, HandlersAreNotReenteredFromANestedEventLoop) {
    // Only mouseUp is replaced. The other recording handlers stay, so a nested tick or click that
    // got through would show up in the log as "free 2" or "down 2 0,0".
    ScreenHandlers h = Recorder(log, "2");
    h.mouseUp = [this](int16_t, int16_t) {
        // As a message box or a wait dialog would: ticks, clicks and paints
        // arrive while the handler runs.
        log.push_back("up 2");
        g_requestedScreen = 3;
        HandleTimer();
        DispatchMouseDown(0, 0);
        QImage frame;
        log.push_back(ComposeFrontEndFrame(frame) ? "painted" : "kept the last frame");
    };
    RegisterScreen(2, h);
    Start();
    g_requestedScreen = 2;
    HandleTimer();
    DispatchMouseUp(0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"init 2", "up 2", "kept the last frame"}));
    EXPECT_EQ(g_currentScreen, 2);
    // The request made inside the handler outlives the nested tick that ignored it, and the first
    // tick after the handler has returned carries it out. Screen 3 has no handlers here, yet it
    // becomes current.
    HandleTimer();
    EXPECT_EQ(g_currentScreen, 3);
}

TEST_F(ShellTest, MouseCoordinatesAreRelativeToThePicture) {
    RegisterScreen(2, Recorder(log, "2"));
    Start();
    g_requestedScreen = 2;
    HandleTimer();
    // Dispatch subtracts the origin and does not clip: (330, 305) arrives as (10, 5) and (0, 0) as
    // (-320, -300). A handler can therefore be given negative positions and has to do its own hit
    // tests.
    g_screenOriginX = 320;
    g_screenOriginY = 300;
    DispatchMouseDown(330, 305);
    DispatchMouseDown(0, 0);  // outside the picture
    EXPECT_EQ(log, (std::vector<std::string>{"init 2", "down 2 10,5", "down 2 -320,-300"}));
}

TEST_F(ShellTest, CommandLineSwitches) {
    // After "-k" come two numbers and a path. Path words are joined again with a space and a final
    // ".cpn" is dropped, so "My", "Games/Smith.cpn" gives "My Games/Smith"; the dot in the folder
    // "v.2" must not be taken for an extension. Missing values stay 0 or empty, and a leading "-k"
    // also turns the intro off.
    const struct {
        std::vector<std::string> args;
        bool battleReturn, playIntro;
        int a, b;
        const char* basePath;
    } cases[] = {
        {{}, false, true, 0, 0, ""},
        {{"-i"}, false, false, 0, 0, ""},
        {{"other", "-i"}, false, false, 0, 0, ""},
        {{"-k", "250", "-1", "/games/v.2/Smith.cpn"}, true, false, 250, -1, "/games/v.2/Smith"},
        {{"-k", "3", "0", "/games/v.2/Smith"}, true, false, 3, 0, "/games/v.2/Smith"},
        {{"-k", "3", "4", "My", "Games/Smith.cpn"}, true, false, 3, 4, "My Games/Smith"},
        {{"-k"}, true, false, 0, 0, ""},
        {{"x", "-k", "1", "2", "p.cpn"}, false, true, 0, 0, ""},  // "-k" counts only first
        {{"file-info.txt"}, false, true, 0, 0, ""},              // nor is "-i" found inside words
    };
    for (const auto& c : cases) {
        FrontEndCommandLine l = ParseFrontEndCommandLine(c.args);
        EXPECT_EQ(l.battleReturn, c.battleReturn) << c.args.size();
        EXPECT_EQ(l.playIntro, c.playIntro) << c.args.size();
        EXPECT_EQ(l.a, c.a);
        EXPECT_EQ(l.b, c.b);
        EXPECT_EQ(l.basePath, c.basePath);
    }
}

TEST_F(ShellTest, BattleReturnChoosesTheFirstScreenAndTheMusic) {
    Start();
    SetMediaFolder("/media/cd");
    FrontEndCommandLine line = ParseFrontEndCommandLine({"-k", "7", "2", "/g/Smith.cpn"});
    EXPECT_EQ(line.basePath, "/g/Smith");
    // Without the campaign system: the campaign status screen.
    HandleBattleReturn(line);
    EXPECT_EQ(g_requestedScreen, SCREEN_CAMPAIGN_STATUS);

    auto result = [](bool ended, bool lost, bool promoted, bool medal, bool offer) {
        BattleReturnResult r;
        r.campaignEnded = ended;
        r.commanderLost = lost;
        r.promoted = promoted;
        r.medal = medal;
        r.largerCommandOffer = offer;
        r.medalName = medal ? "Victoria Cross" : "";
        // The nation supplies the digit in the music's file name: 9 gives pbackg9.wav, looked up
        // in the media folder set above.
        r.nation = 9;
        return r;
    };
    // The rows fix which result wins. A lost commander hides a promotion and gets no music, an
    // offer alone still leads to the campaign status screen, and noCampaign sends even a promoted
    // commander to the main menu without flags. Only the promotion and medal outcomes queue music.
    const struct {
        BattleReturnResult result;
        int16_t screen;
        int flags;
        bool music;
    } cases[] = {
        {result(false, false, false, false, true), SCREEN_CAMPAIGN_STATUS, 0, false},
        {result(true, false, false, false, false), SCREEN_BATTLE_OUTCOME, OUTCOME_CAMPAIGN_ENDED, false},
        {result(false, true, true, false, false), SCREEN_BATTLE_OUTCOME, OUTCOME_COMMANDER_LOST, false},
        {result(false, false, true, false, true), SCREEN_BATTLE_OUTCOME, OUTCOME_PROMOTED, true},
        {result(false, false, false, true, false), SCREEN_BATTLE_OUTCOME, OUTCOME_MEDAL, true},
        {[&] {
             BattleReturnResult r = result(false, false, true, false, false);
             r.noCampaign = true;
             return r;
         }(),
         SCREEN_MAIN_MENU, 0, false},
    };
    for (const auto& c : cases) {
        std::string gotPath;
        int gotA = 0, gotB = 0;
        FrontEndModuleHooks().battleReturn = [&](const std::string& path, int a, int b) {
            gotPath = path;
            gotA = a;
            gotB = b;
            return c.result;
        };
        // Set afresh for each row, because rows without music expect g_musicFile to be left as it
        // was; values from an earlier row would otherwise hide a missing write or look like a
        // wrong one.
        g_outcomeFlags = 0;
        g_largerCommandOffer = false;
        g_musicPending = false;
        g_musicFile = "xbackg1.wav";
        HandleBattleReturn(line);
        FrontEndModuleHooks().battleReturn = nullptr;  // it captured this pass's locals
        EXPECT_EQ(gotPath, "/g/Smith");
        EXPECT_EQ(gotA, 7);
        EXPECT_EQ(gotB, 2);
        EXPECT_EQ(g_requestedScreen, c.screen);
        EXPECT_EQ(g_outcomeFlags, c.flags);
        EXPECT_EQ(g_musicPending, c.music);
        EXPECT_EQ(g_musicFile, c.music ? "/media/cd/pbackg9.wav" : "xbackg1.wav");
        // The offer stands alone too.
        EXPECT_EQ(g_largerCommandOffer, c.result.largerCommandOffer);
        if (c.result.medal) {
            EXPECT_EQ(g_medalName, "Victoria Cross");
        }
    }
}

TEST_F(ShellTest, TheProgramRunsItsLoopUntilAScreenAsksToQuit) {
    ScreenHandlers quitAtOnce;
    // The first tick sets the screen up and so requests the quit; a later tick then ends the loop,
    // which makes each run short without any input.
    quitAtOnce.init = [] { g_requestedScreen = SCREEN_QUIT; };
    const struct {
        std::vector<std::string> args;
        const char* media;
        std::vector<std::string> intro;  // empty: not played
        const char* music;
    } cases[] = {
        {{}, "", {"SMACKPLW", "/I4", "6VNINTRO.SMK"}, "xbackg1.wav"},
        {{}, "/media/my cd", {"SMACKPLW", "/I4", "/media/my cd/6VNINTRO.SMK"}, "/media/my cd/xbackg1.wav"},
        {{"-i"}, "", {}, "xbackg1.wav"},
        {{"-k", "1", "2", "x.cpn"}, "", {}, "xbackg1.wav"},
    };
    for (const auto& c : cases) {
        // Both screens a run can begin with are registered: the main menu normally, and the
        // campaign status screen after "-k". A first screen without quitAtOnce would keep the loop
        // going until the guard fires.
        ResetScreenTable();
        RegisterScreen(SCREEN_MAIN_MENU, quitAtOnce);
        RegisterScreen(SCREEN_CAMPAIGN_STATUS, quitAtOnce);
        SetMediaFolder(c.media);
        // The checks below read entry 0, so what an earlier pass recorded has to go.
        launcher.started.clear();
        sound.log.clear();
        QTimer guard;  // a loop that does not end fails the test instead of hanging
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        EXPECT_EQ(RunFrontEnd(c.args), 0);
        // A single-shot timer is no longer active once it has fired, so this tells a normal end
        // from one forced by the guard.
        EXPECT_TRUE(guard.isActive()) << "the loop did not end on the quit request";
        EXPECT_EQ(g_currentScreen, SCREEN_NONE);
        if (c.intro.empty()) {
            EXPECT_TRUE(launcher.started.empty());
        } else {
            ASSERT_EQ(launcher.started.size(), 1u);
            // The video's path is a single argument even when the media folder contains a space,
            // as in "/media/my cd".
            EXPECT_EQ(launcher.started[0], c.intro);
            EXPECT_TRUE(launcher.waited[0]);  // the video is waited for
        }
        ASSERT_GE(sound.log.size(), 2u);
        EXPECT_EQ(sound.log[0], std::string("open ") + c.music);
    }
}

TEST_F(ShellTest, MusicLoopsUntilStoppedForGood) {
    game.Write("xbackg1.wav", "RIFF");
    Start();
    g_musicFile = "xbackg1.wav";
    g_musicPending = true;
    // Setting g_musicPending only asks for music. The paint hooks open and play the file, then
    // clear the flag so that the next paint does not start it again.
    RunPaintHooks();
    EXPECT_FALSE(g_musicPending);
    ASSERT_TRUE(g_music && g_music->deviceId != -1);
    // The id is kept because the player is about to be reopened; the expected log is built from
    // both ids instead of fixed numbers.
    const int first = g_music->deviceId;
    ASSERT_TRUE(sound.FinishPlaying(first));  // the end notice reopens and replays
    const int second = g_music->deviceId;
    EXPECT_EQ(sound.log, (std::vector<std::string>{"open xbackg1.wav", "play " + std::to_string(first),
                                                   "stop " + std::to_string(first), "close " + std::to_string(first),
                                                   "open xbackg1.wav", "play " + std::to_string(second)}));
    // Stopping closes the device and drops the player, so neither a finish notice for the old id
    // nor a direct restart may add to the log: its last entry stays the close of the second
    // device.
    StopMusic();
    EXPECT_EQ(g_music, nullptr);
    EXPECT_FALSE(sound.FinishPlaying(second));
    RestartMusic();  // a late notice finds no player
    EXPECT_EQ(sound.log.back(), "close " + std::to_string(second));
    // A file that does not open leaves the player silent.
    g_music = CreateWavePlayer();
    sound.missing = {"nothing.wav"};
    OpenWaveFile(*g_music, "nothing.wav");
    // A deviceId of -1 marks a player with no open device. PlayWave answers 0 for it but
    // SendWaveCommand answers -1, so the two results cannot be read alike.
    EXPECT_EQ(g_music->deviceId, -1);
    EXPECT_EQ(PlayWave(*g_music, true), 0);
    EXPECT_EQ(SendWaveCommand(*g_music, WaveCommand::kStop), -1);
    EXPECT_EQ(g_music->deviceType, "waveaudio");
}

TEST_F(ShellTest, EngineStartsShowTheWaitDialogAndStayOpenWhenTheyFail) {
    Start();
    ASSERT_TRUE(CreateMainWindow());
    ShowWaitDialog(WAIT_DIALOG_GENERATING);
    ASSERT_TRUE(g_waitDialog);
    EXPECT_EQ(g_waitDialog->Text(), "Generating Organization Information, Please Wait.....");
    // A successful start stops the music, splits the command line into arguments, does not wait
    // for the program and requests the quit, while the loading dialog stays up.
    EXPECT_TRUE(StartEngineProgram("vn.exe -c A.SCN"));
    ASSERT_TRUE(g_waitDialog);  // the generator's dialog gave way to the loading one
    EXPECT_EQ(g_waitDialog->Text(), "Loading Main Program, Please Wait.....");
    EXPECT_EQ(g_music, nullptr);
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"vn.exe", "-c", "A.SCN"}));
    EXPECT_FALSE(launcher.waited[0]);

    // Takes back the quit left by the successful start; otherwise the check after the failing
    // start could not show that a failure requests nothing.
    g_requestedScreen = SCREEN_MAIN_MENU;
    launcher.failNext = true;
    EXPECT_FALSE(StartEngineProgram("vn.exe A.SCN"));
    EXPECT_EQ(g_requestedScreen, SCREEN_MAIN_MENU);
    EXPECT_FALSE(g_waitDialog);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Program Start Error");
    // The first start left g_music null, so a player found here was made by the failure path;
    // g_musicPending leaves the actual start to the next paint.
    EXPECT_TRUE(g_music && g_musicPending);  // the menus' music comes back

    // failNext covers a single start: it is set again here, and the second tool start below
    // succeeds without its being cleared.
    launcher.failNext = true;
    EXPECT_FALSE(StartToolProgram("vnmap.exe -f"));
    EXPECT_EQ(g_requestedScreen, SCREEN_MAIN_MENU);
    EXPECT_TRUE(StartToolProgram("vnmap.exe -f Random.Map"));
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
    EXPECT_TRUE(g_music);  // tools leave the music alone
    CloseWaitDialog();
    EXPECT_FALSE(g_waitDialog);
}
