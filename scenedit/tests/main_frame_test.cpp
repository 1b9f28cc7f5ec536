/*
 * Runs the editor's main window on the demo data and checks commands by their effect on the
 * scenario, the map view, the panels and the status bar. Commands mostly go in by number through
 * the command router, and the fixture's scripts answer the dialogs they bring up. Where the whole
 * document matters, a test saves it under a new name and compares the files as text. The golden
 * tests replay a list of commands from a text file and compare the resulting lines with it.
 */
#include "scenedit/main_frame.h"

#include "scenedit/editor_map_view.h"
#include "scenedit/frame_layout.h"
#include "scenedit/tests/editor_fixture.h"
#include "scenedit/tests/demo_folder.h"

using namespace scenedit_testing;

TEST_F(EditorTest, OpensAndSavesTheDemoScenario) {
    MakeFrame();
    ASSERT_TRUE(F().IsCreated());
    Open("Prokhorovka.scn");
    EXPECT_EQ(F().GetFileName(), "Prokhorovka.scn");
    EXPECT_FALSE(F().IsModified());
    // The message is evaluated only when the check fails, and then there is at least one box to
    // quote.
    EXPECT_TRUE(boxes.shown.empty()) << BoxTexts()[0];
}

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidgetItem>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gamedata/org_tree.h"
#include "platform/core/program_start.h"
#include "platform/ui/command_router.h"
#include "platform/ui/status_panes.h"
#include "scenedit/forces_dialogs.h"
#include "scenedit/info_box.h"
#include "scenedit/org_tree_ctrl.h"
#include "scenedit/scenario_editor_app.h"
#include "scenedit/unit_list_panel.h"

using platform::ui::kAnswerNo;
using platform::ui::kAnswerYes;

namespace {

// Binary mode keeps line ends as they are, so comparisons are exact. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A hex without a stack counts as 0.
int UnitCount(const CScenario& s, int c, int r) {
    int n = 0;
    if (const CUnitList* stack = s.GetStack(c, r))
        for (const UnitNode* u = stack->First(); u; u = u->next) ++n;
    return n;
}

// The hex must hold a stack with more than row units, as neither is checked. The reference points
// into the scenario and is good only until that stack changes.
const UnitRecord& Unit(const CScenario& s, int c, int r, int row) {
    const UnitNode* u = s.GetStack(c, r)->First();
    while (row-- > 0) u = u->next;
    return u->value;
}

}  // namespace

TEST_F(EditorTest, LoadingCentresOnTheUnitsAndSaveAsProposesScenarioScn) {
    MakeFrame();
    Open("Prokhorovka.scn");
    // The integer means of the hexes holding units.
    const CScenario& s = F().Scenario();
    // Each occupied hex counts once, however many units stand on it. The sums are divided as
    // integers, so the fraction is dropped.
    long sc = 0, sr = 0, n = 0;
    for (int c = 0; c < s.GetMap().GetColumns(); ++c)
        for (int r = 0; r < s.GetMap().GetRows(); ++r)
            if (UnitCount(s, c, r)) sc += c, sr += r, ++n;
    ASSERT_GT(n, 0);
    EXPECT_EQ(F().GetCursorHex(), (HexPos{static_cast<int>(sc / n), static_cast<int>(sr / n)}));
    EXPECT_EQ(F().StatusBar().PaneText(1), CursorHexPaneText(sc / n, sr / n));
    EXPECT_EQ(F().windowTitle().toStdString(), F().Scenario().GetTitle());

    dialogs.answers.push_back("copy.scn");
    // The proposed name is fixed and does not follow the opened file.
    EXPECT_TRUE(F().OnFileSaveAs());
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().initialFileName, "scenario.scn");
    EXPECT_EQ(dialogs.shown.back().filter, "Scenario Files (*.scn)|*.scn|Linked Campaign Files (*.scl)|*.scl|");
    // What was saved reads back into the same file.
    Open("copy.scn");
    dialogs.answers.push_back("copy2.scn");
    EXPECT_TRUE(F().OnFileSaveAs());
    // The first copy has been through one load and save, the second through two. Equal files show
    // that saving loses nothing the reader would need.
    EXPECT_EQ(ReadAll(dir_.path() + "/copy.scn"), ReadAll(dir_.path() + "/copy2.scn"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorTest, FailedOpenKeepsTheDocumentAndAFailedReadLeavesItUntitled) {
    MakeFrame();
    Open("Prokhorovka.scn");
    // Without the flag the opens below would not ask, and the queued No would go unused.
    F().SetModified(true);
    boxes.answers = {kAnswerNo};
    Open("missing.scn");
    EXPECT_EQ(BoxTexts().back(), "Unable to open file|File Read Error");
    EXPECT_EQ(F().GetFileName(), "Prokhorovka.scn");
    EXPECT_GT(UnitCount(F().Scenario(), 8, 5), 0);

    dir_.Write("broken.scn", "7\nTitle\n1 1 x\n");
    boxes.shown.clear();
    // The failed open above left the document modified, so the prompt comes up a second time.
    boxes.answers = {kAnswerNo};
    Open("broken.scn");
    EXPECT_EQ(BoxTexts().back(), "Error reading file|File Read Error");
    EXPECT_EQ(F().GetFileName(), "");
    EXPECT_TRUE(F().IsModified());
    const std::string before = ReadAll(dir_.path() + "/broken.scn");
    dialogs.answers.push_back(std::nullopt);  // Save goes through Save As
    // The broken file must not stay attached as the file name, or this Save would overwrite it
    // with the part that was read.
    EXPECT_FALSE(F().OnFileSave());
    EXPECT_EQ(ReadAll(dir_.path() + "/broken.scn"), before);
}

TEST_F(EditorTest, DisplayFileNamesAndAbout) {
    MakeFrame();
    Open("Prokhorovka.scn");
    F().Commands().Execute(205);
    F().Commands().Execute(1202);
    ASSERT_EQ(boxes.shown.size(), 2u);
    // The names are shown as the scenario holds them, which is why the organization file is in
    // capitals here.
    EXPECT_EQ(BoxTexts()[0], "Map filename: Prokhorovka.map\nOrg filename: DEMO.ORG|Varnok II Scenario Editor");
    EXPECT_EQ(boxes.shown[1].caption, "About Varnok II Scenario Editor");
    // Only the first line of the text is compared; the rest may change freely.
    EXPECT_EQ(boxes.shown[1].text.substr(0, boxes.shown[1].text.find('\n')), "Varnok II Scenario Editor, Version 1.02");
    F().Commands().Execute(1201);
    ASSERT_EQ(help.shown.size(), 1u);
    EXPECT_TRUE(help.shown[0].contents);
}

TEST_F(EditorTest, OptionsAreReadIntoTheWindowAndWrittenBackInOrder) {
    // Has to be set before the window is made, because the options are read while it is built.
    // Blink, smooth and auto are left out on purpose of the checks below: they fall back to on.
    options.values = {{"prompt", 0}, {"beep", 0}, {"icons", 0}, {"list", 1}, {"outlines", 1}};
    MakeFrame();
    EXPECT_FALSE(F().IsPromptOn());
    EXPECT_FALSE(F().MapView().beepOnError);
    EXPECT_TRUE(F().MapView().IsHotSpotBlinking());
    EXPECT_TRUE(F().MapView().IsAutoScroll());
    EXPECT_FALSE(F().MapView().AreGraphicalIconsOn());
    EXPECT_TRUE(F().IsUnitListOn());
    EXPECT_TRUE(F().MapView().AreHexOutlinesOn());
    // The check marks show the state; U toggles the Unit List.
    EXPECT_FALSE(F().Commands().QueryState(1102).checked);
    EXPECT_TRUE(F().Commands().QueryState(1107).checked);
    F().Commands().Execute(1107);
    EXPECT_FALSE(F().IsUnitListOn());
    F().Commands().Execute(1103);
    // Destroying the window writes the options; nothing is stored while commands run.
    frame_.reset();
    EXPECT_EQ(options.written,
              (std::vector<std::string>{"prompt", "beep", "blink", "smooth", "auto", "icons", "outlines", "list"}));
    // Command 1103 switched blinking off, and 1107 the list, so both changes must reach the store.
    EXPECT_EQ(options.values["blink"], 0);
    EXPECT_EQ(options.values["list"], 0);
    EXPECT_EQ(options.values["outlines"], 1);
}

TEST_F(EditorTest, FrontEndRestartsAtExitOnlyWhenItStartedTheEditor) {
    platform::RecordingLauncher launcher;
    platform::ScopedProgramLauncher scoped(launcher);
    // Only the empty line means that the editor was started on its own. A flag or a name each
    // count as a start by the front end.
    for (const std::string line : {"", "-f", "x.scn", "-fx.scn", "-q x.scn"}) {
        SCOPED_TRACE(line);
        launcher.started.clear();
        CScenarioEditorApp app;
        app.ParseCommandLine(line);
        app.ExitInstance();
        if (line.empty()) {
            EXPECT_TRUE(launcher.started.empty());
        } else {
            ASSERT_EQ(launcher.started.size(), 1u);
            // The launched command is the same for all four lines: a file name is not passed
            // along.
            EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"Varnok", "-i"}));
        }
    }
    // The command-line name is kept, never opened.
    MakeFrame();
    EXPECT_EQ(F().GetFileName(), "");
}

// Counts the unit figures a repaint draws.
class FigureCounter : public DrawObserver {
public:
    // Other sprites are ignored, so the count rises only when a unit figure is drawn.
    void SpriteDrawn(const std::string& name, const platform::gdi::Rect&, platform::gdi::Point) override {
        if (name == "figure") ++figures;
    }
    int figures = 0;
};

// The demo coast opened in 2D and switched to the 3D normal view shows its units' figures.
TEST_F(EditorTest, TheCoastShowsItsUnitFiguresInThe3DNormalView) {
    // Adds the map view's data to the folder the fixture has already filled, before the window
    // opens it.
    scenedit_testing::BuildDemo(dir_, {"mapview.manifest"});
    MakeFrame();
    Open("Coast.scn");
    EditorMapView& v = F().MapView();
    FigureCounter counter;
    v.SetDrawObserver(&counter);
    F().Commands().Execute(915);
    ASSERT_EQ(v.GetViewMode(), kView3DNormal);
    int placed = 0;
    const CTurnRecord& map = F().Scenario().GetMap();
    for (int c = 0; c < map.GetColumns(); ++c)
        for (int r = 0; r < map.GetRows(); ++r)
            if (const CUnitList* stack = F().Scenario().GetStack(c, r))
                for (const UnitRecord& unit : *stack) {
                    ++placed;
                    EXPECT_NE(v.GetUnitFigure(unit, 0, c, r), nullptr) << c << "," << r;
                    // The count must rise for the hex of each unit, so a hex that draws nothing is
                    // named in the message.
                    const int before = counter.figures;
                    v.DrawUnits3D(c, r);
                    EXPECT_GT(counter.figures, before) << c << "," << r;
                }
    // Without this the loop would pass on a map that holds no units at all.
    EXPECT_GT(placed, 0);
    // Starts again from zero, so the next check sees only the figures of the full repaint.
    counter.figures = 0;
    v.FullRepaint();
    EXPECT_GT(counter.figures, 0);
    // The view lives on until the fixture is taken down, while the counter ends with this test.
    v.SetDrawObserver(nullptr);
}

TEST_F(EditorTest, ZoomStopsAtBothEndsAndRotateNeedsAnEvenOrSingleColumnCount) {
    MakeFrame();
    Open("Prokhorovka.scn");
    EditorMapView& v = F().MapView();
    EXPECT_EQ(v.GetViewMode(), kView2DNormal);
    F().Commands().Execute(1301);
    EXPECT_EQ(v.GetViewMode(), kView2DZoomOut);
    // Already at the far end, so the second zoom out changes nothing.
    F().Commands().Execute(1301);
    EXPECT_EQ(v.GetViewMode(), kView2DZoomOut);
    // Zooming in runs from the 2D views straight into the 3D ones. The last step repeats its mode
    // because the near end has been reached.
    const int path[] = {kView2DNormal, kView3DExtremeZoomOut, kView3DZoomOut, kView3DNormal, kView3DNormal};
    for (int mode : path) {
        F().Commands().Execute(1300);
        EXPECT_EQ(v.GetViewMode(), mode);
    }
    EXPECT_TRUE(F().Commands().QueryState(915).checked);
    // Highlights: the same one twice is off, another switches over.
    F().Commands().Execute(1005);
    EXPECT_EQ(v.GetHighlightMode(), kHighlightLeaders);
    F().Commands().Execute(1005);
    EXPECT_EQ(v.GetHighlightMode(), kHighlightNone);
    F().Commands().Execute(1005);
    F().Commands().Execute(1006);
    EXPECT_EQ(v.GetHighlightMode(), kHighlightHeadquarters);
    // Organization highlight without a selected unit does nothing.
    F().Commands().Execute(1003);
    EXPECT_EQ(v.GetHighlightMode(), kHighlightHeadquarters);

    const int columns = F().Scenario().GetMap().GetColumns();
    // The demo map decides which side of the rule is seen here; the next test cuts maps for both.
    EXPECT_EQ(F().Commands().QueryState(918).enabled, columns % 2 == 0 || columns == 1);
}

// A map of 12, 13 or 1 columns cut from the demo map, under a scenario with no units.
TEST_F(EditorTest, RotateMapIsEnabledOnEvenAndSingleColumnMapsOnly) {
    MakeFrame();
    const std::string map = ReadAll(dir_.path() + "/prokhorovka.map");
    const std::string scenario = ReadAll(dir_.path() + "/Prokhorovka.scn");
    // The first eight characters are the two header lines, which the substr(8) below relies on
    // when it puts a new size in front.
    ASSERT_EQ(map.compare(0, 8, "3\n16 12\n"), 0);
    std::istringstream in(scenario);
    std::string header;
    // Keeps the first twelve lines of the scenario and swaps the ninth, the map's file name, for
    // the cut map.
    for (int i = 1; i <= 12; ++i) {
        std::string line;
        std::getline(in, line);
        header += (i == 9 ? std::string("cut.map") : line) + "\n";
    }
    for (const auto& [columns, enabled] : {std::pair{12, true}, {13, false}, {1, true}}) {
        // Only the size changes; the rest of the 16-column data follows as it was. The temporary
        // stream closes at the end of the statement, so the file is complete before it is opened.
        std::ofstream(dir_.path() + "/cut.map", std::ios::binary) << "3\n" << columns << " 12\n" << map.substr(8);
        std::ofstream(dir_.path() + "/cut.scn", std::ios::binary) << header << "-1\n0 -1\n1\n";
        Open("cut.scn");
        // If the scenario failed to load, the checks below would run on the map of the previous
        // round.
        ASSERT_EQ(F().Scenario().GetMap().GetColumns(), columns) << BoxTexts().size();
        EXPECT_EQ(F().Commands().QueryState(918).enabled, enabled) << columns;
        // The command is sent even where it is disabled, and must then leave the map as it is.
        F().Commands().Execute(918);
        EXPECT_EQ(F().MapView().IsRotated(), enabled) << columns;
        EXPECT_EQ(F().Commands().QueryState(918).checked, enabled) << columns;
        // Turns the map back, so the next round starts unrotated.
        if (enabled) F().Commands().Execute(918);
    }
}

TEST(JumpMap, WindowSizeFollowsTheMapAndNeverDividesByZero) {
    // The window keeps the map's proportions inside 240 x 160 or 480 x 320, dropping fractions.
    // For 40 x 30 the height is 160 and the width 160 x 40 / 30 = 213; for 100 x 40 the width is
    // 480 and the height 480 x 40 / 100 = 192. A map lacking rows or columns gets the small size
    // whole.
    const struct {
        int columns, rows, width, height;
    } cases[] = {{40, 30, 213, 160}, {60, 40, 480, 320}, {100, 40, 480, 192}, {100, 30, 240, 72}, {48, 100, 153, 320},
                 {0, 0, 240, 160},   {10, 0, 240, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        EXPECT_EQ(JumpDialogSize(c.columns, c.rows), (JumpSize{c.width, c.height}));
    }
}

TEST_F(EditorTest, JumpMapShowsItsNoMapTextOnlyWithoutHexes) {
    MakeFrame();
    Open("Prokhorovka.scn");
    CJumpDialog dialog(&F(), &F().MapView());
    const QLabel* text = dialog.findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    // The dialog itself is not shown, so isVisible would be false in any case. isVisibleTo asks
    // whether the label would appear together with the dialog.
    EXPECT_FALSE(text->isVisibleTo(&dialog));  // it would paint over the mini-map
}

TEST_F(EditorTest, UnitValuesStayInTheirRangesAndRefusalsOnlyReport) {
    MakeFrame();
    Open("Prokhorovka.scn");
    // Moves the cursor to the hex; the panel and the unit commands then work on its stack.
    F().ScrollToHex(8, 5, false);
    F().UnitListPanel().SelectAll();
    const int rows = UnitCount(F().Scenario(), 8, 5);
    ASSERT_EQ(F().SelectedRows().size(), static_cast<size_t>(rows));
    // Three raises are enough to reach the ceiling of 100, and the 25 lowerings below to reach the
    // floor of 0.
    for (int i = 0; i < 3; ++i) F().Commands().Execute(405);
    EXPECT_EQ(Unit(F().Scenario(), 8, 5, 1).actionPoints, 100);
    for (int i = 0; i < 25; ++i) F().Commands().Execute(406);
    EXPECT_EQ(Unit(F().Scenario(), 8, 5, 1).actionPoints, 0);
    EXPECT_TRUE(F().IsModified());
    // The selection survives the commands.
    EXPECT_EQ(F().SelectedRows().size(), static_cast<size_t>(rows));

    // A keypad move off the map edge does nothing; one onto the other side's
    // hex is refused in the status bar with one beep and changes nothing.
    dialogs.answers.push_back("before.scn");
    ASSERT_TRUE(F().OnFileSaveAs());
    // Drops the beeps of earlier commands, so any found after the move belong to it.
    beeps.played.clear();
    F().MoveSelectedUnits(12, 5);
    // Only a refusal beeps. If the move goes through there is nothing to compare; if it is
    // refused, the saves before and after must be identical.
    if (!beeps.played.empty()) {
        EXPECT_EQ(beeps.played.size(), 1u);
        EXPECT_FALSE(F().StatusBar().PaneText(0).empty());
        dialogs.answers.push_back("after.scn");
        ASSERT_TRUE(F().OnFileSaveAs());
        EXPECT_EQ(ReadAll(dir_.path() + "/before.scn"), ReadAll(dir_.path() + "/after.scn"));
    }
}

TEST_F(EditorTest, ForcesTreePlacesTheSelectedPlatoonAndSelectsTheNextLeaf) {
    MakeFrame();
    Open("Prokhorovka.scn");
    // The tree belongs to the Forces dialog, which exists without being shown.
    COrgTreeCtrl& tree = *F().ForcesDialog().Tree();
    // A formation item carries no node: nothing is placed.
    tree.setCurrentItem(tree.RootItem()->child(0));
    beeps.played.clear();
    F().PlaceForcesSelection(0, 0);
    EXPECT_EQ(F().StatusBar().PaneText(0), "Selection may not be placed on map");
    EXPECT_EQ(beeps.played.size(), 1u);
    EXPECT_EQ(UnitCount(F().Scenario(), 0, 0), 0);

    tree.SelectFirstLeaf(tree.RootItem());
    COrgNode* node = F().ForcesDialog().GetSelectedNode();
    ASSERT_NE(node, nullptr);
    F().PlaceForcesSelection(0, 0);
    ASSERT_EQ(UnitCount(F().Scenario(), 0, 0), 1);
    // The unit keeps a pointer to the very node that was selected, not to one with equal contents.
    EXPECT_EQ(Unit(F().Scenario(), 0, 0, 0).orgNode, node);
    // A placed platoon leaves the tree, so it cannot be placed twice.
    EXPECT_EQ(tree.FindItem(node), nullptr);
    // The selection moves on by itself, which lets a user place one platoon after another.
    ASSERT_NE(F().ForcesDialog().GetSelectedNode(), nullptr);
    EXPECT_NE(F().ForcesDialog().GetSelectedNode(), node);
    EXPECT_EQ(F().GetCursorHex(), (HexPos{0, 0}));
    EXPECT_EQ(F().SelectedRows(), std::vector<int>{0});

    // Removing it asks first and brings its organization back.
    boxes.answers = {kAnswerYes};
    F().Commands().Execute(414);
    EXPECT_EQ(boxes.shown.back().caption, "Remove Dialog");
    EXPECT_EQ(UnitCount(F().Scenario(), 0, 0), 0);
    // Removal puts the same node back into the tree, ready to be placed again.
    EXPECT_NE(tree.FindItem(node), nullptr);
}

TEST_F(EditorTest, MineToolCyclesAndClearsBack) {
    MakeFrame();
    Open("Prokhorovka.scn");
    F().ScrollToHex(0, 0, false);
    // Decides which of the two cycles below applies, as beaches and shallow water have one more
    // kind of mine.
    const bool beach = F().Scenario().IsBeachOrShallowWater(0, 0);
    F().Commands().Execute(305);
    EXPECT_TRUE(F().Commands().QueryState(305).checked);
    std::vector<uint32_t> seen;
    for (int i = 0; i < 5; ++i) {
        F().ApplyMapTool();
        // The mask keeps the bits 0x800, 4, 2 and 1 that the tool steps through and ignores the
        // other marks on the hex.
        seen.push_back(F().Scenario().GetHexMarks(0, 0)->flags & 0x807);
    }
    if (beach) EXPECT_EQ(seen, (std::vector<uint32_t>{0x800, 1, 2, 4, 4}));
    else EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 4, 4, 4}));
    // Four clears cover the longer cycle: 4, 2, 1, 0x800, none. On other ground the marks are gone
    // after three, and the fourth still returns true because the tool is active.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(F().ClearMapTool(0, 0));
    EXPECT_EQ(F().Scenario().GetHexMarks(0, 0)->flags & 0x807, 0u);
    F().Commands().Execute(305);  // the same tool again: none
    EXPECT_EQ(F().GetMapTool(), kToolNone);
    // With no tool chosen the clear has nothing to act on and says so.
    EXPECT_FALSE(F().ClearMapTool(0, 0));
}

TEST_F(EditorTest, FindOrgHighlightsWhileOpenAndCancelLeavesNoOrganization) {
    MakeFrame();
    Open("Prokhorovka.scn");
    const COrgNode* picked = nullptr;
    // The step runs while the dialog is open, from inside the Execute call below, so everything it
    // uses must be set up by then.
    modal.steps.push_back([&](QDialog& d) {
        auto* tree = d.findChild<COrgTreeCtrl*>("101");
        ASSERT_NE(tree, nullptr);
        tree->SelectFirstLeaf(tree->RootItem());
        picked = tree->GetSelectedNode();
        // The map follows the tree at once.
        EXPECT_EQ(F().MapView().GetHighlightMode(), kHighlightOrganization);
        EXPECT_EQ(F().MapView().GetHighlightedOrganization(), picked);
        d.reject();
    });
    F().Commands().Execute(907);
    EXPECT_EQ(modal.captions, std::vector<std::string>{"Organization Dialog"});
    // Shows that the step ran and found a leaf; otherwise the checks inside it would have been
    // skipped unnoticed.
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(F().MapView().GetHighlightMode(), kHighlightOrganization);
    // Cancel drops the organization but leaves the highlight mode switched on.
    EXPECT_EQ(F().MapView().GetHighlightedOrganization(), nullptr);
}

TEST_F(EditorTest, LocationsListTheLabelsAndAPickScrollsThere) {
    MakeFrame();
    Open("Prokhorovka.scn");
    // Worked out from the map beforehand, so the dialog's list can be compared with it.
    const std::vector<LocationLine> lines = LocationLines(F().Scenario().GetMap());
    modal.steps.push_back([&](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("101");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), static_cast<int>(lines.size()));
        // A map may have no labels; then there is no row to pick and no jump to check.
        if (!lines.empty()) {
            EXPECT_EQ(list->item(0)->text().toStdString(), lines[0].text);
            list->setCurrentRow(0);
        }
        d.accept();
    });
    F().Commands().Execute(905);
    if (!lines.empty()) {
        EXPECT_EQ(F().GetCursorHex(), (HexPos{lines[0].hex.first, lines[0].hex.second}));
        const std::string& t = lines[0].text;
        // The text ends with the hex in brackets, so the part from the first bracket on must match
        // the stored position.
        EXPECT_EQ(t.substr(t.find(" (")), " (" + std::to_string(lines[0].hex.first) + ", " +
                                              std::to_string(lines[0].hex.second) + ")");
    }
}

TEST_F(EditorTest, NewAsksForMapAndOrganizationThenRunsTheThreeDialogs) {
    MakeFrame();
    Open("Prokhorovka.scn");
    // Cancel in the map dialog keeps the data files; the dialogs still follow.
    dialogs.shown.clear();
    dialogs.answers = {std::nullopt};
    F().OnFileNew();
    EXPECT_EQ(F().Scenario().GetMapFileName().c_str(), std::string("Prokhorovka.map"));
    // The old units are gone although the map and organization stay.
    EXPECT_EQ(UnitCount(F().Scenario(), 8, 5), 0);
    EXPECT_EQ(modal.captions, (std::vector<std::string>{"Header Dialog", "Conditions Dialog", "Description Dialog"}));
    EXPECT_EQ(dialogs.shown[0].filter, "Map Files (*.map)|*.map|");
    EXPECT_EQ(dialogs.shown[0].initialFileName, "Prokhorovka.map");
    // A map chosen and the organization dialog cancelled: neither name changes.
    dialogs.shown.clear();
    // The two names change together or not at all. A new map with the old organization still in
    // place would be the mixture this rules out.
    dialogs.answers = {std::string("Normandy.map"), std::nullopt};
    F().OnFileNew();
    EXPECT_EQ(F().Scenario().GetMapFileName().c_str(), std::string("Prokhorovka.map"));
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].filter, "Org Files (*.org)|*.org|");
    // Both chosen: the scenario is on them.
    dialogs.answers = {std::string("Normandy.map"), std::string("demo.org")};
    F().OnFileNew();
    EXPECT_EQ(F().Scenario().GetMapFileName().c_str(), std::string("Normandy.map"));
    EXPECT_EQ(F().Scenario().GetOrgFileName().c_str(), std::string("demo.org"));
    // The new scenario is untitled, so its first Save has to ask for a name.
    EXPECT_EQ(F().GetFileName(), "");
}

TEST_F(EditorTest, ReloadQuestionStaysPendingUntilAnsweredYes) {
    MakeFrame();
    Open("Prokhorovka.scn");
    const std::string org = dir_.path() + "/demo.org";
    // Sets the file five seconds ahead instead of writing to it, so the change is seen even where
    // file times are coarse.
    std::filesystem::last_write_time(org, std::filesystem::last_write_time(org) + std::chrono::seconds(5));
    boxes.answers = {kAnswerNo};
    F().CheckDataChanged();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "Scenario data has changed.  Do you want to reload?|Scenario Data Change");
    // A No does not settle the matter: the change stays pending and the next check asks again.
    EXPECT_TRUE(F().IsDataChangePending());
    // Asked again while the file stays newer; Yes reloads and reopens.
    F().SetModified(true);
    // Yes answers the reload question; No answers the save prompt, which follows because the
    // document has just been marked modified. Together with the first box that makes three.
    boxes.answers = {kAnswerYes, kAnswerNo};
    F().CheckDataChanged();
    EXPECT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].caption, "File Has Changed");
    EXPECT_FALSE(F().IsDataChangePending());
    EXPECT_FALSE(F().IsModified());
    EXPECT_EQ(F().GetFileName(), "Prokhorovka.scn");
    EXPECT_GT(UnitCount(F().Scenario(), 8, 5), 0);
    // The reload has taken note of the new file time, so no fourth box appears.
    F().CheckDataChanged();
    EXPECT_EQ(boxes.shown.size(), 3u);
}

TEST_F(EditorTest, UnitListTogglesThePanelAndTheInfoBoxKeepsTwentyPixelsInside) {
    MakeFrame();
    // Visibility and positions are only meaningful once the window is shown and its events have
    // been handled.
    F().show();
    QApplication::processEvents();
    Open("Prokhorovka.scn");
    F().Commands().Execute(1107);
    ASSERT_TRUE(F().IsUnitListOn());
    EXPECT_TRUE(F().UnitListPanel().isVisible());
    EXPECT_FALSE(F().InfoBox().isVisible());
    // The map gives up exactly the width the panel takes, with no gap or overlap.
    EXPECT_EQ(F().MapView().width() + F().UnitListPanel().width(), F().Client().width());
    F().Commands().Execute(1107);
    EXPECT_FALSE(F().UnitListPanel().isVisible());
    EXPECT_EQ(F().MapView().width(), F().Client().width());
    // The box's geometry is in screen coordinates, so the map's upper right corner is converted to
    // them before comparing.
    const QPoint mapCorner = F().MapView().mapToGlobal(QPoint(F().MapView().width(), 0));
    const QRect box = F().InfoBox().geometry();
    EXPECT_EQ(box.x() + box.width(), mapCorner.x() - 20);
    EXPECT_EQ(box.y(), mapCorner.y() + 20);
}

TEST_F(EditorTest, DoubleClickSelectsTheWholeStackAndCtrlInvertsTheMode) {
    MakeFrame();
    Open("Prokhorovka.scn");
    F().ScrollToHex(8, 5, false);
    // Works on the hex under the cursor, which the scroll above has set.
    F().OnMapDblClk();
    EXPECT_EQ(F().SelectedRows().size(), static_cast<size_t>(UnitCount(F().Scenario(), 8, 5)));
    // The panel's cards and the info box draw from this same selection.
    for (int row = 0; row < UnitCount(F().Scenario(), 8, 5); ++row)
        EXPECT_TRUE(F().UnitListPanel().IsShownSelected(8, 5, row)) << row;
    EXPECT_TRUE(F().IsPlaceMode());
    EXPECT_TRUE(F().Commands().QueryState(1401).checked);
    // Holding Ctrl swaps the two modes only as long as it is down, and the check marks follow.
    // Command 1402 below makes the change last.
    F().SetCtrlHeld(true);
    EXPECT_FALSE(F().IsPlaceMode());
    EXPECT_TRUE(F().Commands().QueryState(1402).checked);
    F().SetCtrlHeld(false);
    F().Commands().Execute(1402);
    EXPECT_FALSE(F().IsPlaceMode());
}

namespace {

// Blank lines and lines starting with # are skipped. A missing file gives an empty list, so each
// caller first asserts that it got some lines.
std::vector<std::string> GoldenLines(const std::string& name) {
    std::ifstream in(std::string(VARNOK_SOURCE_ROOT) + "/scenedit/tests/golden/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// One entry for each unit from the top of the list: type reference, strength, action points,
// morale and flags. The hex must hold a stack.
std::string StackLine(const CScenario& s, int c, int r) {
    std::string out;
    for (const UnitNode* u = s.GetStack(c, r)->First(); u; u = u->next) {
        const UnitRecord& v = u->value;
        out += " " + std::to_string(v.type->reference) + ":" + std::to_string(v.strength) + "/" +
               std::to_string(v.actionPoints) + "/" + std::to_string(v.morale) + "/" + std::to_string(v.flags);
    }
    return out;
}

}  // namespace

TEST_F(EditorTest, UnitCommandsGiveTheGoldenTable) {
    const std::vector<std::string> golden = GoldenLines("unit_commands.txt");
    ASSERT_FALSE(golden.empty());
    MakeFrame();
    Open("Prokhorovka.scn");
    F().ScrollToHex(8, 5, false);
    std::vector<std::string> got{"start" + StackLine(F().Scenario(), 8, 5)};
    for (size_t i = 1; i < golden.size(); ++i) {
        const int id = std::stoi(golden[i]);
        // Selected anew each time, so no line depends on the selection the previous command left.
        F().UnitListPanel().SelectAll();
        F().Commands().Execute(id);
        got.push_back(std::to_string(id) + StackLine(F().Scenario(), 8, 5));
    }
    EXPECT_EQ(got, golden);
    EXPECT_TRUE(F().IsModified());
}

// The unit records of the saved file for the given hexes, hex by hex in file order.
std::vector<std::string> SavedUnitLines(const std::string& file, const std::vector<std::pair<int, int>>& hexes) {
    std::vector<std::string> out;
    for (const auto& [c, r] : hexes) {
        std::istringstream in(file);
        // The blank at the end matters: without it hex 8, 5 would also match 8, 50.
        const std::string prefix = "0 " + std::to_string(c) + " " + std::to_string(r) + " ";
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

TEST_F(EditorTest, StackAndKeypadCommandsGiveTheGoldenTable) {
    // The file holds both script and result. Lines with @ move the cursor to a hex, lines with >
    // run a command on the listed rows, and the rest are expected output, which the loop skips and
    // produces again itself.
    std::vector<std::string> golden = GoldenLines("unit_keys.txt");
    ASSERT_FALSE(golden.empty());
    MakeFrame();
    Open("Prokhorovka.scn");
    F().ScrollToHex(8, 5, false);
    // The hexes reported after each command: the starting hex and three around it that a move may
    // reach. An @ line narrows this to its own hex.
    std::vector<std::pair<int, int>> hexes = {{8, 5}, {9, 6}, {7, 6}, {8, 6}};
    int saves = 0;
    std::string last;
    // Each step gets its own file name and returns the file's text, so a whole document can be
    // compared with the one before.
    auto save = [&] {
        const std::string name = "step" + std::to_string(++saves) + ".scn";
        dialogs.answers.push_back(name);
        EXPECT_TRUE(F().OnFileSaveAs());
        return ReadAll(dir_.path() + "/" + name);
    };
    last = save();
    std::vector<std::string> got;
    for (const std::string& line : golden) {
        if (line[0] == '@') {
            got.push_back(line);
            int c = 0, r = 0;
            std::istringstream(line.substr(1)) >> c >> r;
            F().ScrollToHex(c, r, false);
            hexes = {{c, r}};
            continue;
        }
        if (line.rfind("> ", 0) != 0) continue;
        got.push_back(line);
        std::istringstream in(line.substr(2));
        int id = 0;
        std::string first;
        in >> id >> first;
        const HexPos hex = F().GetCursorHex();
        // A dash selects the entire stack; otherwise the row numbers follow the command number.
        if (first == "-") {
            F().UnitListPanel().SelectAll();
        } else {
            std::vector<int> rows{std::stoi(first)};
            for (int row; in >> row;) rows.push_back(row);
            F().UnitListPanel().ShowHex(hex.column, hex.row, rows);
        }
        beeps.played.clear();
        F().Commands().Execute(id);
        const std::string now = save();
        // A beep means the command was refused. The reason is taken from the status bar, and the
        // saved text must equal that of the previous step, which proves that nothing changed.
        if (!beeps.played.empty()) {
            got.push_back("refused " + F().StatusBar().PaneText(0));
            EXPECT_EQ(beeps.played.size(), 1u) << id;
            EXPECT_EQ(now, last) << id;
        } else {
            const std::vector<std::string> units = SavedUnitLines(now, hexes);
            got.insert(got.end(), units.begin(), units.end());
        }
        // The state after this command is what the next refusal is measured against.
        last = now;
    }
    EXPECT_EQ(got, golden);

    // The Forces dialog is modeless and comes up from the Units menu.
    F().Commands().Execute(415);
    EXPECT_TRUE(F().ForcesDialog().isVisible());
}

TEST_F(EditorTest, MapToolsAndClicksGiveTheGoldenTable) {
    const std::vector<std::string> golden = GoldenLines("map_tools.txt");
    ASSERT_FALSE(golden.empty());
    MakeFrame();
    Open("Prokhorovka.scn");
    F().ScrollToHex(0, 3, false);
    // Command numbers that choose a tool. Any other number in the golden file is run as it is.
    const std::map<int, int> tools = {{301, kToolImproved}, {302, kToolTrench}, {303, kToolBlocked},
                                      {305, kToolMines},    {306, kToolBunker}, {307, kToolPillbox},
                                      {308, kToolCaves},    {309, kToolWrecks}, {310, kToolRubble}};
    std::vector<std::string> got;
    for (const std::string& line : golden) {
        std::istringstream in(line);
        int id = 0;
        std::string click;
        in >> id >> click;
        if (tools.count(id)) {
            // Choosing the active tool again would switch it off, so repeated lines with one tool
            // skip the command and only click.
            if (F().GetMapTool() != tools.at(id)) F().Commands().Execute(id);
        } else {
            F().Commands().Execute(id);
        }
        if (click == "L") F().ApplyMapTool();
        if (click == "R") F().ClearMapTool(0, 3);
        // Command, click, hex flags and wreck count. The first two are copied from the golden
        // line, so only the last two can differ.
        got.push_back(std::to_string(id) + " " + click + " " +
                      std::to_string(F().Scenario().GetHexMarks(0, 3)->flags) + " " +
                      std::to_string(F().Scenario().GetWrecks(0, 3)));
    }
    EXPECT_EQ(got, golden);
}

// What the editor's demo scenarios show between them.
TEST_F(EditorTest, DemoScenariosHoldWhatTheEditorShows) {
    MakeFrame();
    // Gathered over all three scenarios: each feature has to turn up in at least one of them, not
    // in every one.
    bool carrier = false, leader = false, beach = false, bridge = false, village = false, labels = false,
         unplacedIndirect = false, sparse = false;
    for (const std::string name : {"Prokhorovka.scn", "StDenis.scn", "Coast.scn"}) {
        SCOPED_TRACE(name);
        Open(name);
        // A failed open would leave the previous scenario in place and count its features twice.
        ASSERT_EQ(F().GetFileName(), name);
        CScenario& s = F().Scenario();
        const CTurnRecord& map = s.GetMap();
        labels = labels || !map.GetLabels().IsEmpty();
        s.GetOrgTree().ClearMarks();
        for (int c = 0; c < map.GetColumns(); ++c)
            for (int r = 0; r < map.GetRows(); ++r) {
                beach = beach || s.IsBeachOrShallowWater(c, r);
                bridge = bridge || map.HasBridge(c, r);
                village = village || std::string(map.GetTerrainName(c, r)) == "Village";
                if (const CUnitList* stack = s.GetStack(c, r))
                    for (const UnitNode* u = stack->First(); u; u = u->next) {
                        carrier = carrier || u->value.Has(kUnitCarried);
                        leader = leader || IsLeaderRef(u->value.type);
                    }
            }
        // An indirect-fire platoon still in the Forces tree.
        CLinkedList<COrgNode*> all;
        s.GetOrgTree().CollectAll(all);
        int count = 0;
        for (const auto* n = all.First(); n; n = n->next) {
            ++count;
            // The type can be missing for a node, so it is tested before its flags. A node counts
            // if it is on level 0, has indirect fire and is still an item in the Forces tree.
            const CPlatoonType* type = F().FindPlatoonType(n->value->reference);
            if (n->value->level == 0 && type && (type->thirdFlags & kThirdIndirectFire) &&
                F().ForcesDialog().Tree()->FindItem(n->value))
                unplacedIndirect = true;
        }
        // Numbers with wide gaps: ten nodes qualify once the highest number is 21 or more.
        sparse = sparse || s.GetOrgTree().HighestNumber() > 2 * count;
    }
    EXPECT_TRUE(carrier);
    EXPECT_TRUE(leader);
    EXPECT_TRUE(beach);
    EXPECT_TRUE(bridge);
    EXPECT_TRUE(village);
    EXPECT_TRUE(labels);
    EXPECT_TRUE(unplacedIndirect);
    EXPECT_TRUE(sparse);
}

TEST_F(EditorTest, StartUpIsQueuedAfterTheFirstShowAndRunsOnce) {
    MakeFrame();
    F().show();
    EXPECT_TRUE(dialogs.shown.empty());  // never inside the show or paint
    QApplication::processEvents();
    ASSERT_EQ(dialogs.shown.size(), 1u);  // the Open prompt
    EXPECT_EQ(dialogs.shown[0].kind, platform::ui::FileDialogKind::kOpen);
    // Showing the window again must not bring back the Open prompt.
    F().hide();
    F().show();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(EditorTest, AFailedFrontEndStartIsReported) {
    platform::RecordingLauncher launcher;
    platform::ScopedProgramLauncher scoped(launcher);
    // Makes the next start fail, which happens inside ExitInstance. The user must then see a box,
    // as there is no window left to report in.
    launcher.failNext = true;
    CScenarioEditorApp app;
    app.ParseCommandLine("-f");
    app.ExitInstance();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Program Start Error");
}

TEST_F(EditorTest, ADoubleClickAppliesNoToolAndRowsFollowTheStack) {
    MakeFrame();
    Open("Prokhorovka.scn");
    F().ScrollToHex(8, 5, false);
    F().Commands().Execute(301);
    // Tool 301 is active at this point, so a double-click that also applied it would alter these
    // flags.
    const uint32_t before = F().Scenario().GetHexMarks(8, 5)->flags;
    F().OnMapDblClk();
    EXPECT_EQ(F().Scenario().GetHexMarks(8, 5)->flags, before);
    // Rows beyond the stack (changed behind the list's back) are never used.
    const int n = UnitCount(F().Scenario(), 8, 5);
    std::vector<int> last{n};
    std::vector<int> all = F().SelectedRows();
    ASSERT_EQ(static_cast<int>(all.size()), n);
    last[0] = 1;
    // Removes the unit in row 1 straight from the scenario, so the panel is not told and still
    // remembers n rows.
    F().Scenario().RemoveSelection(8, 5, last);
    // The selection is checked against the stack each time it is asked for, and the row that no
    // longer exists drops out.
    EXPECT_EQ(static_cast<int>(F().SelectedRows().size()), n - 1);
    F().Commands().Execute(405);  // on the rows that are left, without harm
    EXPECT_EQ(UnitCount(F().Scenario(), 8, 5), n - 1);
}

TEST_F(EditorTest, KeysReachTheirCommandsAndShiftShowsTheLabels) {
    MakeFrame();
    Open("Prokhorovka.scn");
    // Sends the key straight to the window at once, without needing focus or a visible window.
    auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&F(), &down);
    };
    press(Qt::Key_U);
    EXPECT_TRUE(F().IsUnitListOn());
    press(Qt::Key_5);  // the digit row: 2D Zoom-Out
    EXPECT_EQ(F().MapView().GetViewMode(), kView2DZoomOut);
    press(Qt::Key_4);
    EXPECT_EQ(F().MapView().GetViewMode(), kView2DNormal);
    // The keypad with NumLock off sends End: a step down-left of the selection.
    F().ScrollToHex(8, 5, false);
    F().OnMapDblClk();
    const int n = UnitCount(F().Scenario(), 8, 5);
    HexPos downLeft;
    ASSERT_TRUE(F().Scenario().GetMap().GetNeighbour(HexDirection(HexDirection::kDownLeft), 8, 5, downLeft));
    // Counted before the move, because the hex may already hold units that the arriving ones join.
    const int there = UnitCount(F().Scenario(), downLeft.column, downLeft.row);
    press(Qt::Key_End, Qt::KeypadModifier);
    // A refused move leaves its message in the first pane. The turn caption there means it went
    // through, and only then are the new stack and cursor checked.
    if (F().StatusBar().PaneText(0) == F().Scenario().GetTurnCaption()) {
        EXPECT_EQ(UnitCount(F().Scenario(), downLeft.column, downLeft.row), there + n);
        EXPECT_EQ(F().GetCursorHex(), downLeft);
    }
    F().OnShiftKey(true, false);
    EXPECT_TRUE(F().MapView().AreLocationLabelsShown());
    F().OnShiftKey(false, false);
    EXPECT_FALSE(F().MapView().AreLocationLabelsShown());
}

TEST_F(EditorTest, HoverOverEmptyGroundHidesTheInfoBoxIn3DOnly) {
    MakeFrame();
    F().show();
    QApplication::processEvents();
    Open("Prokhorovka.scn");
    F().ScrollToHex(8, 5, false);
    F().OnMapDblClk();
    // With -1 there is no unit under the pointer, which is the empty ground of this test.
    F().MapView().SetClickedStackIndex(-1);
    ASSERT_EQ(F().MapView().GetTargetStackIndex(), -1);
    // Remembered rather than assumed, since the 2D half only asks that hovering changes nothing.
    const bool shown = F().InfoBox().isVisible();
    F().OnMapHover();  // 2D: left as it is
    EXPECT_EQ(F().InfoBox().isVisible(), shown);
    F().Commands().Execute(915);
    F().OnMapHover();
    EXPECT_FALSE(F().InfoBox().isVisible());
}

// Every dialog's Help opens the page at the dialog's caption: the page has a section for each.
TEST(EditorHelp, ThePageHasASectionForEveryDialogCaption) {
    platform::ui::testing::TestApplication();
    // The path starting with a colon is a Qt resource, so the page comes from the program itself
    // and not from a folder.
    QFile page(":/vnedit/help.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const std::string html = page.readAll().toStdString();
    // The whole anchor with its opening quote is searched for, so the section for Add Release
    // Dialog does not pass for Release Dialog. Renaming a dialog's caption means renaming its
    // anchor too.
    for (const char* caption :
         {"Forces Dialog", "Organization Dialog", "Location Dialog", "Jump Map", "Remove Dialog", "Header Dialog",
          "Conditions Dialog", "Description Dialog", "Airplane Dialog", "Reinforcement Dialog", "Schedule Dialog",
          "Unit List Dialog", "Add Release Dialog", "Release Dialog", "Strength Dialog", "Objectives Dialog",
          "Objective Dialog", "Damage Dialog", "Pontoon Dialog", "Add Off-Board Artillery Dialog",
          "Delete Off-Board Artillery Dialog"})
        EXPECT_NE(html.find(std::string("<a name=\"") + caption + "\">"), std::string::npos) << caption;
}
