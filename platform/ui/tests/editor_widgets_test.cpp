// The editors' tool bar, status panes, image lists and help.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTextBrowser>
#include <QToolButton>

#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/command_router.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/image_list.h"
#include "platform/ui/message_box.h"
#include "platform/ui/status_panes.h"
#include "platform/ui/testing/test_application.h"
#include "platform/ui/tool_bar.h"

using namespace platform::ui;

namespace {

constexpr auto B = ToolBarItemKind::kButton;
constexpr auto S = ToolBarItemKind::kSeparator;
constexpr auto C = ToolBarItemKind::kControl;

std::vector<int> Widths(const std::vector<ToolBarItemKind>& kinds, int controlWidth = 100) {
    std::vector<int> w;
    // Six buttons and two separators make the test row 6 * 24 + 2 * 8 = 160 wide.
    for (auto k : kinds) w.push_back(k == B ? 24 : k == S ? 8 : controlWidth);
    return w;
}

// Turns the flag per item into the list of flagged positions, so {false, false, true} gives {2}
// and compares directly with the expected marks.
std::vector<int> Marked(const std::vector<bool>& wraps) {
    std::vector<int> out;
    for (std::size_t i = 0; i < wraps.size(); ++i)
        if (wraps[i]) out.push_back(static_cast<int>(i));
    return out;
}

}  // namespace

TEST(ToolBarWrap, WrapsOnlyAtTheSeparatorBeforeAButtonThatReachesTheEdge) {
    const std::vector<ToolBarItemKind> row = {B, B, S, B, B, S, B, B};  // last button ends at 160
    // The 12 is half a button's width. At 172 the last button gives 160 + 12 = 172, which reaches
    // the edge, so the separator before it, at 5, is marked. At 100 the button at 4 ends at 104,
    // so the separator at 2 is marked as well. The control spans 32 to 132, and half its width
    // more makes 182, past 150.
    const struct {
        std::vector<ToolBarItemKind> kinds;
        int width;
        std::vector<int> marks;
    } cases[] = {
        {row, 200, {}},
        {row, 173, {}},      // 160 + 12 stays short of it
        {row, 172, {5}},     // reaches it
        {row, 100, {2, 5}},  // once a separator has wrapped, every later overflow wraps too
        {row, 30, {2, 5}},   // nothing before the first separator can wrap
        {{B, S, C}, 150, {1}},  // a control reaches the edge with half its width
        {{B, C, B}, 50, {}},    // a control is no place to wrap
        {{}, 10, {}},
    };
    for (const auto& c : cases) {
        // Names the width of the failing case, since all cases share one expectation.
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Marked(ComputeToolBarWraps(LayOutToolBarRow(c.kinds, Widths(c.kinds)), c.width)), c.marks);
    }
}

TEST(ToolBarWrap, ButtonsFollowTheirRowsAndRunTheirCommands) {
    platform::ui::testing::TestApplication();
    CommandRouter router;
    int ran = 0;
    router.Bind(3, [&] { ++ran; });
    router.SetStatusText(3, "Third\nThird Tip");
    // One image of 17 pixels for each of the six commands; the separators in the button list take
    // none.
    QImage sheet(17 * 6, 17, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    WrappingToolBar bar(&router);
    // A 0 stands for a separator. Button() counts positions in this list from 0, separators
    // included, so Button(3) is command 3 but Button(6) is command 5 and Button(1) is command 2.
    bar.SetButtons({1, 2, 0, 3, 4, 0, 5, 6}, MaskedImageList(sheet, 17, qRgb(255, 255, 255)));
    bar.Wrap(1000);
    EXPECT_EQ(bar.RowCount(), 1);
    // Four buttons and two separators stand before it: 4 * 24 + 2 * 8 = 112.
    EXPECT_EQ(bar.Button(6)->geometry(), QRect(112, 0, 24, 23));
    bar.Wrap(100);
    // Both separators wrap at this width, which gives three rows of 23 pixels, 69 in all.
    EXPECT_EQ(bar.RowCount(), 3);
    EXPECT_EQ(bar.RowsHeight(), 69);
    EXPECT_EQ(bar.Button(2), nullptr);
    EXPECT_EQ(bar.Button(3)->geometry().topLeft(), QPoint(0, 23));
    EXPECT_EQ(bar.Button(4)->geometry().topLeft(), QPoint(24, 23));
    EXPECT_EQ(bar.Button(6)->geometry().topLeft(), QPoint(0, 46));
    EXPECT_EQ(bar.Button(3)->toolTip(), "Third Tip");
    EXPECT_FALSE(bar.Button(1)->isEnabled());  // no handler yet
    bar.Button(3)->click();
    EXPECT_EQ(ran, 1);
    // The sheet's image reaches the router's action, not just the button.
    EXPECT_FALSE(router.Action(3)->icon().isNull());
}

TEST(StatusPanes, PanesHoldTheirTexts) {
    platform::ui::testing::TestApplication();
    // One fixed width makes two panes, as the stretching pane 0 is not in the list.
    StatusPanes panes({50});
    EXPECT_EQ(panes.PaneCount(), 2);
    EXPECT_EQ(panes.PaneText(0), "Ready");
    panes.SetPaneText(1, "  3, 4");
    // The byte e9 is an accented e in Windows-1252 and not valid UTF-8 by itself, so getting it
    // back proves the conversion in both directions.
    panes.SetPaneText(0, "Allied Turn \xe9");
    // Index 2 is one past the last pane: the write is ignored, and reading it below gives an empty
    // text.
    panes.SetPaneText(2, "nowhere");
    EXPECT_EQ(panes.PaneText(1), "  3, 4");
    EXPECT_EQ(panes.PaneText(0), "Allied Turn \xe9");
    EXPECT_EQ(panes.PaneText(2), "");
}

TEST(MaskedImageList, SheetIsCutIntoImagesWithTheMaskColourTransparent) {
    platform::ui::testing::TestApplication();
    // 40 / 18 gives two whole images; the four columns left over are dropped.
    QImage sheet(40, 3, QImage::Format_RGB32);  // room for two images of 18
    sheet.fill(Qt::white);
    sheet.setPixel(1, 1, qRgb(255, 0, 0));
    // Column 19 of the sheet is column 1 of the second image, as 19 - 18 = 1.
    sheet.setPixel(19, 2, qRgb(0, 0, 255));
    MaskedImageList list(sheet, 18, qRgb(255, 255, 255));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ImageSize(), QSize(18, 3));
    EXPECT_EQ(qAlpha(list.Image(0).pixel(0, 0)), 0);
    // qRgb sets full alpha, so this equality also shows that a pixel of another colour stays
    // opaque.
    EXPECT_EQ(list.Image(0).pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(list.Image(1).pixel(1, 2), qRgb(0, 0, 255));
    // Positions outside the list give null images and icons.
    EXPECT_TRUE(list.Image(2).isNull());
    EXPECT_TRUE(list.Icon(-1).isNull());
    EXPECT_TRUE(MaskedImageList::FromFile("no such sheet.bmp", 18, qRgb(255, 255, 255)).IsEmpty());
}

TEST(Help, DialogsAskForTheirCaptionAsKeyword) {
    platform::ui::testing::TestApplication();
    RecordingHelp help;
    // Takes the help requests for the length of this test, so they are recorded in the order made
    // and no viewer has to open.
    ScopedHelpPresenter scope(help);
    SetHelpFile("vnedit.html");
    QDialog dialog;
    dialog.setWindowTitle("Morale Dialog");
    ShowHelpContents();
    ShowDialogHelp(&dialog);
    ASSERT_EQ(help.shown.size(), 2u);
    EXPECT_TRUE(help.shown[0].contents);
    EXPECT_EQ(help.shown[0].file, "vnedit.html");
    EXPECT_FALSE(help.shown[1].contents);
    EXPECT_EQ(help.shown[1].keyword, "Morale Dialog");
}

TEST(Help, ViewerShowsTheSectionOfTheCaptionOrTellsThatThePageIsMissing) {
    platform::ui::testing::TestApplication();
    platform::testing::ScopedTempDir game(true);
    // The anchor names equal the dialog captions, blanks included, because the caption itself is
    // the keyword looked up.
    game.Write("Editor.html",
               "<html><body><h1>Contents</h1><h2><a name=\"Jump Map\">Jump Map</a></h2><p>Jumps.</p>"
               "<h2><a name=\"Forces Dialog\">Forces Dialog</a></h2><p>Places.</p></body></html>");
    QWidget owner;
    SetHelpFile("editor.html");  // found whatever its case
    ShowHelpKeyword("Jump Map", &owner);
    ASSERT_NE(HelpViewerWindow(), nullptr);
    EXPECT_TRUE(HelpViewerWindow()->isVisible());
    EXPECT_EQ(HelpViewerAnchor(), "Jump Map");
    // Returns the text of the whole page, not of one section, so it tells which page is loaded;
    // the anchor tells the section.
    auto shownText = [] { return HelpViewerWindow()->findChild<QTextBrowser*>()->toPlainText(); };
    EXPECT_TRUE(shownText().contains("Jumps."));
    ShowHelpContents(&owner);
    // Asking for the contents drops the anchor left by the keyword before.
    EXPECT_EQ(HelpViewerAnchor(), "");

    // A page built into the program.
    SetHelpFile(":/test/help_page.html");
    ShowHelpKeyword("Morale Dialog", &owner);
    EXPECT_EQ(HelpViewerAnchor(), "Morale Dialog");
    EXPECT_TRUE(shownText().contains("Choose a morale value."));

    // Installed only for the missing page, so the single box counted below belongs to that call.
    ScriptedMessageBoxes boxes;
    ScopedMessageBoxPresenter scope(boxes);
    SetHelpFile("nohelp.html");
    ShowHelpContents(&owner);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Cannot open the help file nohelp.html.");
    EXPECT_EQ(boxes.shown[0].caption, "Help");
    SetHelpFile("");
}
