/*
 * Drives the scenario browser with mouse presses and releases, then reads back its texts, drawn
 * pixels, shared globals and the command line handed to the launcher. A test writes its files,
 * sets the kind and list globals if it needs others than the defaults, and calls ShowBrowser,
 * which enters the screen and makes it read the folder. Files written later appear only after a
 * sort press or another ShowBrowser. The pictures are flat colours, so a single pixel tells what
 * was drawn at a place.
 */
#include "frontend/browser/screens/scenario_browser_screen.h"

#include <filesystem>

#include "frontend/browser/testing/scenario_fixture.h"
#include "frontend/common/text_lines.h"
#include "frontend/shell/entry_screens.h"
#include "frontend/shell/testing/shell_fixture.h"
#include "frontend/shell/wait_dialogs.h"

using namespace frontend;
using frontend::testing::Rgb;
using frontend::testing::ScenarioText;
using frontend::testing::UnitLines;

namespace {

// The colours differ from one another, so one pixel identifies its picture. No button face may
// share the backdrop's colour, because Shown takes that colour to mean that no button is drawn.
constexpr Rgb kBackdrop{48, 56, 40};
constexpr Rgb kUpArrow{200, 40, 40};
constexpr Rgb kDownArrow{40, 200, 40};
constexpr Rgb kOtherFace{40, 40, 200};
constexpr Rgb kZendrel{240, 240, 0};
constexpr Rgb kOwnPicture{0, 240, 240};

// The back buffer holds packed pixels, so expected colours are packed the same way before they are
// compared.
Pixel Packed(Rgb c) { return PackColour(c.r, c.g, c.b); }

// Fixture with small generated pictures in place of real art. Its helpers work on the live screen
// state: Drawn redraws before it reads a pixel, and the text helpers ask for the texts anew, so
// both follow the latest click.
class ScenarioBrowserTest : public frontend::testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Picture("Scenario.bmp", 640, 480, [](int, int) { return kBackdrop; });
        Picture("controls.bmp", 400, 200, [](int x, int y) {
            // The rectangle excludes its far edges: 21 by 21 at (117, 148) covers x 117 to 137 and
            // y 148 to 168.
            auto in = [&](int fx, int fy, int w, int h) { return x >= fx && x < fx + w && y >= fy && y < fy + h; };
            if (in(117, 148, 21, 21)) return kUpArrow;
            if (in(60, 148, 21, 21)) return kDownArrow;
            return kOtherFace;
        });
        Picture("controls4.bmp", 64, 32, [](int x, int) { return x < 32 ? Rgb{90, 90, 90} : Rgb{250, 250, 250}; });
        // Only 8 pixels wide, so that the preview's width also tells the default picture from a
        // larger one.
        Picture("Zendrel.bmp", 8, 8, [](int, int) { return kZendrel; });
        // Scenarios of kind S are the default choice; tests that want another set both globals
        // before ShowBrowser.
        g_listScenarios = 1;
        g_scenarioKind = 'S';
        RegisterScenarioBrowserScreen();
        Start();
    }
    void WriteScenario(const std::string& name, ScenarioText text) { game.Write(name, text.Text()); }
    // Files S1.SCN .. Sn.SCN of one size class, so that they stay in name order.
    void WriteScenarios(int n) {
        // File i has i units, and up to 20 units fall in size class 1, so the sort key is equal
        // for all of them. Keep n at 9 or less where the order matters: as text, S10 comes before
        // S2.
        for (int i = 1; i <= n; ++i)
            WriteScenario("S" + std::to_string(i) + ".SCN", {.title = "Scenario " + std::to_string(i), .body = UnitLines(i)});
    }
    void ShowBrowser() {
        // Leaving for the main menu first makes the next request a real change of screen even when
        // the browser is already showing, so the folder is read again for new files or a new
        // choice.
        g_requestedScreen = SCREEN_MAIN_MENU;
        HandleTimer();
        g_requestedScreen = SCREEN_SCENARIO_BROWSER;
        HandleTimer();
        ASSERT_EQ(g_currentScreen, SCREEN_SCENARIO_BROWSER);
    }
    ScreenButton& Button(int i) { return ScenarioBrowserButtonAt(i); }
    // Two pixels in from the corner lies inside the button. Click stands for a press and a release
    // at the same point.
    void ClickButton(int i) { Click(Button(i).x + 2, Button(i).y + 2); }
    Pixel Drawn(int x, int y) {
        DrawScenarioBrowserScreen();
        return g_backBuffer.At(x, y);
    }
    bool Shown(int button) {
        // Any colour but the backdrop counts as drawn, so one check serves all the buttons,
        // whatever their faces.
        const Pixel p = Drawn(Button(button).x + 3, Button(button).y + 3);
        return p != Packed(kBackdrop);
    }
    // The column separates the texts: x 30 holds the titles followed by the description lines, and
    // x 457 holds the facts of the selected file. The order is the drawing order.
    std::vector<std::string> TextsAt(int x) {
        std::vector<std::string> texts;
        for (const BrowserText& t : ScenarioBrowserTexts())
            if (t.x == x) texts.push_back(t.text);
        return texts;
    }
    std::string TextAt(int x, int y) {
        for (const BrowserText& t : ScenarioBrowserTexts())
            if (t.x == x && t.y == y) return t.text;
        // A marker instead of an empty string, so that a text that is not drawn differs from one
        // drawn empty.
        return "(none)";
    }
    // Gives an empty list when nothing was started, so a comparison fails cleanly instead of
    // indexing an empty vector.
    std::vector<std::string> Started() { return launcher.started.empty() ? std::vector<std::string>{} : launcher.started[0]; }
};

}  // namespace

TEST_F(ScenarioBrowserTest, StartsSortedBySizeClassOnRowZeroWithItsFactsAndPicture) {
    // The files have 60, 3 and 30 units, which are size classes 3, 1 and 2, so the sorted order is
    // Small, Mid, Big and differs from both the order of writing and the order of names.
    WriteScenario("Big.SCN", {.title = "A big one", .body = UnitLines(60)});
    // With turn 2 the side comes from the first side's own line, here 1, which the screen shows as
    // "Axis".
    WriteScenario("Small.SCN", {.title = "A small one", .turn = 2, .length = 185, .firstSide = 1, .body = UnitLines(3),
                                .author = "Jane Doe", .date = "12 July 1943",
                                .description = {"The II SS Panzer Corps drives on the village of Prokhorovka."}});
    WriteScenario("Mid.SCN", {.title = "Mid", .body = UnitLines(30)});
    // Larger than the 255 by 125 preview area, so the pixel checks below also prove that the
    // picture is cut to it.
    Picture("Small.bmp", 300, 140, [](int, int) { return kOwnPicture; });
    g_textScroll = 5;
    g_textVisibleLines = 10;  // as another screen left them
    ShowBrowser();

    EXPECT_EQ(g_browserSortKey, kSortBySizeClass);
    for (int i = kBrowserSortSizeClass; i < kScenarioBrowserButtonCount; ++i)
        EXPECT_EQ(Button(i).state, i == kBrowserSortSizeClass ? 1 : 0) << i;
    // The stale scroll of 5 and the 10 visible lines set above must be gone after entering.
    EXPECT_EQ(std::tie(g_browserSelection, g_browserFirstRow, g_textScroll, g_textVisibleLines),
              std::make_tuple(0, 0, 0, 8));
    EXPECT_EQ(TextsAt(30).front(), "A small one");
    const std::vector<BrowserText> texts = ScenarioBrowserTexts();
    // Windows colour values keep red in the lowest byte: 0x00C8C8 is red 200, green 200, blue 0
    // for the selected row, and 0x6DAAB7 is red 183, green 170, blue 109 for the others.
    EXPECT_EQ(texts[0].colour, 0x00C8C8u);
    EXPECT_EQ(texts[1].colour, 0x6DAAB7u);
    // Lines wrap at 34 characters: the first has 32, and "the" would make it 36. Each line of the
    // file gets a blank after it when the description is joined, which is why the last line ends
    // in one.
    EXPECT_EQ(TextsAt(30), (std::vector<std::string>{"A small one", "Mid", "A big one", "The II SS Panzer Corps drives on",
                                                     "the village of Prokhorovka. "}));
    EXPECT_EQ(TextAt(457, 381), "Small.SCN");
    // The division drops the remainder of 5.
    EXPECT_EQ(TextAt(457, 260), "30");  // 185 / 6
    EXPECT_EQ(TextAt(457, 423), "Jane Doe");
    EXPECT_EQ(TextAt(457, 301), "12 July 1943");
    EXPECT_EQ(TextAt(338, 50), "1");
    EXPECT_EQ(TextAt(457, 342), "Axis");
    // The picture beside the file, 255 x 125 of it at (338, 106).
    EXPECT_EQ(Drawn(338, 106), Packed(kOwnPicture));
    // The last column is 338 + 255 - 1 = 592 and the last row lies at 106 + 125 - 1 = 230, so this
    // is the far corner, and x 594 below is already outside.
    EXPECT_EQ(Drawn(592, 230), Packed(kOwnPicture));
    EXPECT_EQ(Drawn(594, 150), Packed(kBackdrop));

    // Without a picture of its own: the default picture.
    ClickButton(kBrowserRowDown);
    EXPECT_EQ(g_browserSelection, 1);
    EXPECT_EQ(TextAt(457, 381), "Mid.SCN");
    EXPECT_EQ(g_browserPreview.width, 8);
    EXPECT_EQ(Drawn(340, 108), Packed(kZendrel));
    // The result keeps the spelling of the name passed in, although the file on disk is Small.bmp.
    EXPECT_EQ(ScenarioPreviewFileName("small.scn"), "small.bmp");  // found case-insensitively
    EXPECT_EQ(ScenarioPreviewFileName("Mid.SCN"), "Zendrel.bmp");
    // A name too short to hold an extension such as ".SCN" falls back to the default picture.
    EXPECT_EQ(ScenarioPreviewFileName("ab"), "Zendrel.bmp");
}

TEST_F(ScenarioBrowserTest, SavedBattlesShowNoSizeClassOrSide) {
    g_listScenarios = 0;
    g_scenarioKind = 'M';
    // Kind M has one line before the header. The file has to carry it, or the reader would skip
    // the version line instead and take every later field from the wrong line.
    WriteScenario("Hosted.BTX", {.front = {"host"}, .title = "Hosted battle", .turn = 3, .firstSide = 1, .body = UnitLines(2)});
    WriteScenario("Ignored.SCN", {.title = "Scenario"});
    ShowBrowser();
    EXPECT_EQ(TextsAt(30), std::vector<std::string>{"Hosted battle"});
    EXPECT_EQ(TextAt(338, 50), "(none)");
    EXPECT_EQ(TextAt(457, 342), "(none)");
    EXPECT_EQ(TextAt(457, 381), "Hosted.BTX");
}

TEST_F(ScenarioBrowserTest, ArrowsShowOnlyWhereTheyCanMove) {
    std::string description;
    // Twelve sentences of 37 or 38 characters make 446, which at 34 a line need at least 13 lines,
    // so the text can scroll past the 8 visible ones.
    for (int i = 0; i < 12; ++i) description += "Line " + std::to_string(i) + " of the long description text. ";
    WriteScenario("A.SCN", {.body = UnitLines(1), .description = {description}});
    WriteScenario("B.SCN", {.body = UnitLines(2)});
    ShowBrowser();
    ASSERT_GT(g_textLineCount, 8);
    EXPECT_FALSE(Shown(kBrowserRowUp));
    EXPECT_TRUE(Shown(kBrowserRowDown));
    EXPECT_EQ(Drawn(305, 238), Packed(kDownArrow));
    EXPECT_FALSE(Shown(kBrowserTextUp));
    EXPECT_TRUE(Shown(kBrowserTextDown));
    // The page buttons stay visible even with two rows, where paging cannot move; only the row and
    // text arrows are hidden.
    for (int i : {kBrowserMainMenu, kBrowserStart, kBrowserExit, kBrowserPageUp, kBrowserPageDown}) EXPECT_TRUE(Shown(i)) << i;
    for (int i = kBrowserSortSizeClass; i < kScenarioBrowserButtonCount; ++i) EXPECT_TRUE(Shown(i)) << i;

    // Text arrows act on the press, one line each, within the text.
    const int lines = g_textLineCount;
    // Three presses more than there are lines, without a release, show both that the press alone
    // acts and that the scroll stops at lines - 8, where the last line stands at the bottom. With
    // 13 lines that is 5.
    for (int i = 0; i < lines + 3; ++i) DispatchMouseDown(Button(kBrowserTextDown).x + 2, Button(kBrowserTextDown).y + 2);
    EXPECT_EQ(g_textScroll, lines - 8);
    EXPECT_FALSE(Shown(kBrowserTextDown));
    EXPECT_TRUE(Shown(kBrowserTextUp));
    EXPECT_EQ(Drawn(305, 271), Packed(kUpArrow));
    // Two titles and eight description lines share this column.
    EXPECT_EQ(TextsAt(30).size(), 2u + 8u);
    for (int i = 0; i < lines + 3; ++i) DispatchMouseDown(Button(kBrowserTextUp).x + 2, Button(kBrowserTextUp).y + 2);
    EXPECT_EQ(g_textScroll, 0);

    ClickButton(kBrowserRowDown);
    EXPECT_TRUE(Shown(kBrowserRowUp));
    EXPECT_FALSE(Shown(kBrowserRowDown));
    EXPECT_FALSE(Shown(kBrowserTextDown));  // B has no description
    ClickButton(kBrowserRowDown);           // hidden, and past the last row
    EXPECT_EQ(g_browserSelection, 1);
}

TEST_F(ScenarioBrowserTest, PagingAndRowMovesKeepTheSelectionInTheWindow) {
    WriteScenarios(9);
    ShowBrowser();
    ClickButton(kBrowserPageDown);
    // Paging moves the first row and the selection together by 8, so the ninth scenario is alone
    // in the window.
    EXPECT_EQ(std::tie(g_browserFirstRow, g_browserSelection), std::make_tuple(8, 8));
    EXPECT_EQ(TextsAt(30).front(), "Scenario 9");
    EXPECT_EQ(TextAt(457, 381), "S9.SCN");
    ClickButton(kBrowserPageDown);  // 8 + 8 is not below 9
    EXPECT_EQ(std::tie(g_browserFirstRow, g_browserSelection), std::make_tuple(8, 8));
    ClickButton(kBrowserPageUp);
    EXPECT_EQ(std::tie(g_browserFirstRow, g_browserSelection), std::make_tuple(0, 0));
    ClickButton(kBrowserPageUp);
    EXPECT_EQ(std::tie(g_browserFirstRow, g_browserSelection), std::make_tuple(0, 0));

    for (int i = 0; i < 7; ++i) ClickButton(kBrowserRowDown);
    // Rows 0 to 7 fill the window, so seven steps down move only the selection.
    EXPECT_EQ(std::tie(g_browserFirstRow, g_browserSelection), std::make_tuple(0, 7));
    ClickButton(kBrowserRowDown);  // past the window: it follows
    // Row 8 lies outside rows 0 to 7, so the window moves by the one row needed and shows rows 1
    // to 8.
    EXPECT_EQ(std::tie(g_browserFirstRow, g_browserSelection), std::make_tuple(1, 8));
    EXPECT_EQ(TextsAt(30).size(), 8u);
    EXPECT_EQ(TextsAt(30).back(), "Scenario 9");
    for (int i = 0; i < 7; ++i) ClickButton(kBrowserRowUp);
    // Going back from row 8 to row 1 stays within the window of rows 1 to 8, so the first row does
    // not change until the next step up.
    EXPECT_EQ(std::tie(g_browserFirstRow, g_browserSelection), std::make_tuple(1, 1));
    ClickButton(kBrowserRowUp);
    EXPECT_EQ(std::tie(g_browserFirstRow, g_browserSelection), std::make_tuple(0, 0));
    EXPECT_EQ(TextAt(457, 381), "S1.SCN");

    // Clicking a title does nothing.
    Click(40, 106 + 16 * 3 + 4);
    // The click was at y 158, in the fourth title's line if titles are 16 high from y 106, yet the
    // selection remains where it was.
    EXPECT_EQ(g_browserSelection, 0);
}

TEST_F(ScenarioBrowserTest, ASortPressReadsTheFolderAgainAndPlaysItsSound) {
    WriteScenario("b.SCN", {.title = "b", .body = UnitLines(1)});
    WriteScenario("C.SCN", {.title = "C", .body = UnitLines(30)});
    ShowBrowser();
    ClickButton(kBrowserRowDown);
    ASSERT_EQ(g_browserSelection, 1);
    // Written while the browser is already open, so it can be listed only if the sort press reads
    // the folder again.
    WriteScenario("A.SCN", {.title = "A", .body = UnitLines(60)});
    sound.log.clear();

    // Only a press is sent: the sort buttons act without waiting for the release.
    DispatchMouseDown(Button(kBrowserSortFileName).x + 2, Button(kBrowserSortFileName).y + 2);
    EXPECT_EQ(sound.log, std::vector<std::string>{"sound FlipButton.wav"});
    EXPECT_EQ(g_browserSortKey, kSortByFileName);
    // The comparison is by character code, so capitals come before small letters: A is 65, C is 67
    // and b is 98. An order that ignored case would put b before C.
    EXPECT_EQ(g_scenarioList.fileNames, (std::vector<std::string>{"A.SCN", "C.SCN", "b.SCN"}));
    EXPECT_EQ(std::tie(g_browserSelection, g_browserFirstRow), std::make_tuple(0, 0));
    EXPECT_EQ(TextAt(457, 381), "A.SCN");
    for (int i = kBrowserSortSizeClass; i < kScenarioBrowserButtonCount; ++i)
        EXPECT_EQ(Button(i).state, i == kBrowserSortFileName ? 1 : 0) << i;
    DispatchMouseUp(Button(kBrowserSortFileName).x + 2, Button(kBrowserSortFileName).y + 2);
    EXPECT_EQ(Button(kBrowserSortFileName).state, 1);  // a radio button stays down

    // Buttons and keys are paired by name, so the check does not depend on the two enums having
    // the same order.
    const struct {
        int button, key;
    } sorts[] = {{kBrowserSortSizeClass, kSortBySizeClass}, {kBrowserSortLength, kSortByLength},
                 {kBrowserSortDate, kSortByDate},           {kBrowserSortSide, kSortBySide},
                 {kBrowserSortFileName, kSortByFileName},   {kBrowserSortAuthor, kSortByAuthor}};
    for (const auto& s : sorts) {
        ClickButton(s.button);
        EXPECT_EQ(g_browserSortKey, s.key);
    }
}

TEST_F(ScenarioBrowserTest, AReleaseActsOnlyOverThePressedButton) {
    WriteScenarios(9);
    ShowBrowser();
    DispatchMouseDown(Button(kBrowserPageDown).x + 2, Button(kBrowserPageDown).y + 2);
    EXPECT_EQ(Button(kBrowserPageDown).state, 1);
    // A release away from the button lets it up and does nothing else.
    DispatchMouseUp(10, 10);
    EXPECT_EQ(Button(kBrowserPageDown).state, 0);
    EXPECT_EQ(g_browserFirstRow, 0);
    // Only the first button under the press is pressed; a release over
    // another button does not act for it.
    DispatchMouseDown(Button(kBrowserExit).x + 2, Button(kBrowserExit).y + 2);
    DispatchMouseUp(Button(kBrowserStart).x + 2, Button(kBrowserStart).y + 2);
    // The press was on exit and the release on start, so neither acts: no quit is requested and no
    // engine is started.
    EXPECT_EQ(g_requestedScreen, SCREEN_SCENARIO_BROWSER);
    EXPECT_TRUE(launcher.started.empty());
    DispatchMouseDown(Button(kBrowserStart).x + 2, Button(kBrowserStart).y + 2);
    DispatchMouseUp(Button(kBrowserStart).x + 2, Button(kBrowserStart).y - 20);
    EXPECT_EQ(Button(kBrowserStart).state, 0);
    EXPECT_TRUE(launcher.started.empty());

    ClickButton(kBrowserMainMenu);
    EXPECT_EQ(g_requestedScreen, SCREEN_MAIN_MENU);
    // The main menu was only requested, not entered, because no timer ran. Putting the request
    // back makes the next check depend on the exit click alone.
    g_requestedScreen = SCREEN_SCENARIO_BROWSER;
    ClickButton(kBrowserExit);
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(ScenarioBrowserTest, StartRunsTheEngineWithTheKindsOptions) {
    using V = std::vector<std::string>;
    WriteScenario("Road.SCN", {.body = UnitLines(1)});
    for (const char* battle : {"Solo.BTL", "Hosted.BTX", "Mail.BTE", "Seat.BTT"}) {
        const std::string name = battle;
        // The number of lines before the header must match what the reader skips for each kind:
        // none for BTL, one for BTX, four for BTE and BTT.
        const int front = name.ends_with("BTX") ? 1 : name.ends_with("BTL") ? 0 : 4;
        ScenarioText text{.turn = 2, .body = UnitLines(1)};
        text.front.assign(front, "front");
        WriteScenario(name, text);
    }
    // The arguments come in a fixed order: the kind's option, which S lacks, then -o for a saved
    // battle, then the file. Battles of kind C have no list, so their -o stands without a file
    // name.
    const struct {
        bool scenarios;
        char kind;
        V argv;
    } cases[] = {
        {true, 'S', V{"vn.exe", "Road.SCN"}},       {false, 'S', V{"vn.exe", "-o", "Solo.BTL"}},
        {true, 'M', V{"vn.exe", "-h", "Road.SCN"}}, {false, 'M', V{"vn.exe", "-h", "-o", "Hosted.BTX"}},
        {true, 'E', V{"vn.exe", "-e", "Road.SCN"}}, {false, 'E', V{"vn.exe", "-e", "-o", "Mail.BTE"}},
        {true, 'H', V{"vn.exe", "-t", "Road.SCN"}}, {false, 'H', V{"vn.exe", "-t", "-o", "Seat.BTT"}},
        {true, 'C', V{"vn.exe", "-c", "Road.SCN"}}, {false, 'C', V{"vn.exe", "-c", "-o"}},
    };
    for (const auto& c : cases) {
        g_listScenarios = c.scenarios ? 1 : 0;
        g_scenarioKind = c.kind;
        // Started looks at the first launch only, so the launches of earlier cases have to go.
        launcher.started.clear();
        ShowBrowser();
        ClickButton(kBrowserStart);
        EXPECT_EQ(Started(), c.argv) << c.kind << c.scenarios;
        EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
        // Asserted, because the next line dereferences the dialog.
        ASSERT_TRUE(g_waitDialog);
        EXPECT_EQ(g_waitDialog->Text(), "Loading Main Program, Please Wait.....");
        EXPECT_FALSE(g_music);
        // The dialog stays up after a start; it is closed so that each case checks its own.
        CloseWaitDialog();
    }
}

TEST_F(ScenarioBrowserTest, AnEmptyListAndAFileNameThatLooksLikeAnOption) {
    ShowBrowser();
    EXPECT_TRUE(g_scenarioList.Empty());
    EXPECT_TRUE(ScenarioBrowserTexts().empty());
    EXPECT_FALSE(Shown(kBrowserRowDown));
    EXPECT_FALSE(Shown(kBrowserTextDown));
    // With no rows, the moves must leave both values at 0 rather than step to row 1, 8 or -1.
    for (int i : {kBrowserRowDown, kBrowserRowUp, kBrowserPageDown, kBrowserPageUp}) ClickButton(i);
    EXPECT_EQ(std::tie(g_browserSelection, g_browserFirstRow), std::make_tuple(0, 0));
    ClickButton(kBrowserStart);
    // An empty list does not block the start: the engine runs with no file, and kind S adds no
    // option.
    EXPECT_EQ(Started(), std::vector<std::string>{"vn.exe"});
    CloseWaitDialog();

    WriteScenario("-x y.SCN", {.body = UnitLines(1)});
    launcher.started.clear();
    ShowBrowser();
    ClickButton(kBrowserStart);
    // A leading dash would make the name look like an option, so "./" goes in front. The blank
    // needs no quoting, as the name is one element of the argument list.
    EXPECT_EQ(Started(), (std::vector<std::string>{"vn.exe", "./-x y.SCN"}));
    CloseWaitDialog();
}

TEST_F(ScenarioBrowserTest, AnEngineThatCannotStartLeavesThePlayerHere) {
    WriteScenario("Road.SCN", {.body = UnitLines(1)});
    ShowBrowser();
    launcher.failNext = true;
    ClickButton(kBrowserStart);
    // A failed launch must not request quitting. One message box tells the player, and no wait
    // dialog is left over the screen.
    EXPECT_EQ(g_requestedScreen, SCREEN_SCENARIO_BROWSER);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_FALSE(g_waitDialog);
}
