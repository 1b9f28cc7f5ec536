/*
 * Tests that CommandRouter ties numeric command ids to handlers, to QAction objects and to
 * functions that report a command's state. The tests run commands both through the action and by
 * id, then look at the action's enabled, checked and text properties.
 */
#include "platform/ui/command_router.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "platform/ui/testing/test_application.h"

using namespace platform::ui;

TEST(CommandRouter, BoundIdsRunTheirHandlerAndUnboundOnesAreDisabled) {
    platform::ui::testing::TestApplication();
    CommandRouter router;
    std::vector<int> ran;
    router.Bind(101, [&] { ran.push_back(101); });
    QAction* unbound = router.Action(201);
    EXPECT_FALSE(unbound->isEnabled());
    EXPECT_FALSE(router.Execute(201));
    router.Action(101)->trigger();
    EXPECT_TRUE(router.Execute(101));
    // One entry comes from trigger() and one from Execute(), so both ways reach the same handler.
    EXPECT_EQ(ran, (std::vector<int>{101, 101}));
    EXPECT_EQ(router.IdOf(router.Action(101)), 101);
    EXPECT_EQ(router.IdOf(nullptr), 0);

    // A later layer takes an id over.
    router.Bind(101, [&] { ran.push_back(-101); });
    router.Execute(101);
    // Were the first handler still bound as well, the last entry alone would not show it; what is
    // checked is that the new one ran last.
    EXPECT_EQ(ran.back(), -101);
    router.Unbind(101);
    EXPECT_FALSE(router.Action(101)->isEnabled());
}

TEST(CommandRouter, StatesAreRefreshedAfterCommandsAndWhenAMenuOpens) {
    platform::ui::testing::TestApplication();
    CommandRouter router;
    bool option = false;
    bool allowed = true;
    // The handler changes only the variable; the second function carries its value to the action.
    router.Bind(1102, [&] { option = !option; }, [&](CommandState& s) { s.SetCheck(option); });
    router.Bind(412, [] {}, [&](CommandState& s) { s.Enable(allowed); });
    QAction* toggle = router.Action(1102);
    // No command has run yet, so binding the id or asking for its action must already have applied
    // the state function.
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_FALSE(toggle->isChecked());

    // Triggering a checkable action toggles it in Qt; the handler's state wins.
    toggle->trigger();
    EXPECT_TRUE(option);
    EXPECT_TRUE(toggle->isChecked());
    router.Execute(1102);
    EXPECT_FALSE(toggle->isChecked());

    // A state that changes outside a command shows when a menu opens.
    QMenu menu;
    menu.addAction(router.Action(412));
    router.WatchMenu(&menu);
    allowed = false;
    // Still enabled, because the router has not asked the state function since the variable
    // changed; the menu's signal makes it ask.
    EXPECT_TRUE(router.Action(412)->isEnabled());
    emit menu.aboutToShow();
    EXPECT_FALSE(router.Action(412)->isEnabled());
    EXPECT_FALSE(router.Execute(412));  // a disabled command never runs
    option = true;
    router.RefreshStates();
    EXPECT_TRUE(toggle->isChecked());
}

TEST(CommandRouter, StringTableTextGivesStatusTextAndToolTip) {
    platform::ui::testing::TestApplication();
    CommandRouter router;
    router.SetMenuText(102, "&Open...");
    // The part before the line break becomes the status text and the part after it the tool tip.
    // Without a break the whole text serves as tool tip.
    router.SetStatusText(102, "Open old battle\nOld Battle");
    router.SetStatusText(103, "Only a status text");
    EXPECT_EQ(router.Action(102)->text(), "&Open...");
    EXPECT_EQ(router.Action(102)->statusTip(), "Open old battle");
    EXPECT_EQ(router.Action(102)->toolTip(), "Old Battle");
    EXPECT_EQ(router.Action(103)->toolTip(), "Only a status text");
}
