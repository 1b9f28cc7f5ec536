/*
 * Checks the main window's geometry as plain arithmetic, and the tool bar and key tables as data,
 * without creating a window.
 */
#include "scenedit/frame_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "scenedit/editor_keys.h"

TEST(EditorFrameLayout, UnitListNarrowsTheMapAndTheInfoBoxKeepsToTheMapsCorner) {
    // The map's height is the window less both bars: 700 - 46 - 20 = 634. The list takes 180 off
    // the width, leaving 820; hidden, the panel waits just past the right edge. The info box is
    // placed 20 inside the map's upper right corner even when it is not shown: 820 - 20 = 800. In
    // the last row the map's width stops at 0, so that edge becomes -20.
    const struct {
        int width, height, toolBar, status, panel;
        bool list;
        LayoutRect map, panel_;
        bool infoBox;
        int infoRight, infoTop;
    } cases[] = {
        {1000, 700, 46, 20, 180, false, {0, 46, 1000, 634}, {1000, 46, 180, 634}, true, 980, 66},
        {1000, 700, 46, 20, 180, true, {0, 46, 820, 634}, {820, 46, 180, 634}, false, 800, 66},
        {1000, 700, 23, 20, 180, false, {0, 23, 1000, 657}, {1000, 23, 180, 657}, true, 980, 43},
        // Smaller than the bars and the panel: nothing gets a negative size.
        {100, 30, 46, 20, 180, true, {0, 46, 0, 0}, {0, 46, 100, 0}, false, -20, 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " list " << c.list);
        EditorFrameLayout l = ComputeEditorFrameLayout(c.width, c.height, c.toolBar, c.status, c.panel, c.list);
        EXPECT_EQ(l.map, c.map);
        EXPECT_EQ(l.panel, c.panel_);
        EXPECT_EQ(l.panelShown, c.list);
        EXPECT_EQ(l.infoBoxShown, c.infoBox);
        EXPECT_EQ(l.infoBoxRight, c.infoRight);
        EXPECT_EQ(l.infoBoxTop, c.infoTop);
    }
    EXPECT_EQ(CursorHexPaneText(3, 4), "  3, 4");
    EXPECT_EQ(CursorHexPaneText(-1, -1), "  -1, -1");
}

TEST(EditorKeys, ToolBarAndKeysOfTheScenarioEditor) {
    const std::vector<int>& toolBar = ScenarioEditorToolBarSlots();
    ASSERT_EQ(toolBar.size(), 45u);
    // A slot of 0 is a separator and the others are command numbers. Comparing positions catches a
    // button added to or missing from a group.
    std::vector<int> separators;
    for (std::size_t i = 0; i < toolBar.size(); ++i)
        if (toolBar[i] == 0) separators.push_back(static_cast<int>(i));
    EXPECT_EQ(separators, (std::vector<int>{2, 11, 15, 29, 37}));
    EXPECT_EQ(toolBar.front(), 1401);
    EXPECT_EQ(toolBar.back(), 1007);

    const auto& keys = ScenarioEditorKeys();
    EXPECT_EQ(keys.Bindings().size(), 25u);
    // The keypad modifier is part of the binding: End from the keypad is 501, End from the main
    // block 510.
    EXPECT_EQ(keys.CommandFor(Qt::Key_Insert, Qt::KeypadModifier), 412);  // numpad 0, NumLock off
    EXPECT_EQ(keys.CommandFor(Qt::Key_End, Qt::KeypadModifier), 501);     // numpad 1, NumLock off
    EXPECT_EQ(keys.CommandFor(Qt::Key_End, Qt::NoModifier), 510);
    // A key without a binding gives 0.
    EXPECT_EQ(keys.CommandFor(Qt::Key_5, Qt::KeypadModifier), 0);
    EXPECT_EQ(keys.CommandFor(Qt::Key_5, Qt::NoModifier), 913);
    EXPECT_EQ(keys.CommandFor(Qt::Key_U, Qt::NoModifier), 1107);
}
