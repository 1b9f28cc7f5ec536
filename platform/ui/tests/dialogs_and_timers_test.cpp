/*
 * Tests timers addressed by id, the wait dialog and the wave device's answers for files that do
 * not exist. The timer test needs a running event loop, which its own handler ends.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/id_timers.h"
#include "platform/ui/sound.h"
#include "platform/ui/testing/test_application.h"
#include "platform/ui/wait_dialog.h"

using namespace platform::ui;

TEST(IdTimers, DeliverTheirIdsAndRestartOrStopById) {
    platform::ui::testing::TestApplication();
    std::vector<int> fired;
    QEventLoop loop;
    // The handler may name timers inside its initializer because it first runs in loop.exec(),
    // when the object is complete.
    IdTimers timers([&](int id) {
        fired.push_back(id);
        if (id == 3) timers.Kill(3);          // a handler may kill its own timer
        // Six firings make the test exact: one from timer 3, which kills itself, and five from
        // timer 1 at 10 ms each.
        if (fired.size() >= 6) loop.quit();
    });
    timers.Set(1, 5);
    timers.Set(1, 10);  // the same id again replaces the first timer
    timers.Set(3, 1);
    // Shows that 0 is a valid id; at 500000 ms it is running but does not fire during the test.
    timers.Set(0, 500000);
    // Ends the loop after five seconds if timers fail to fire, so the size check fails instead of
    // the test hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(fired.size(), 6u);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 3), 1);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 1), 5);
    EXPECT_TRUE(timers.IsRunning(1) && timers.IsRunning(0) && !timers.IsRunning(3));
    timers.KillAll();
    EXPECT_FALSE(timers.IsRunning(1));
}

TEST(WaitDialog, IsModelessCentredOverItsParentAndShowsItsText) {
    platform::ui::testing::TestApplication();
    QWidget parent;
    parent.setGeometry(100, 50, 800, 600);
    parent.show();
    auto* dialog = new WaitDialog(&parent, "", "Loading Main Program, Please Wait.....");
    dialog->ShowNow();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "");
    EXPECT_EQ(dialog->Text(), "Loading Main Program, Please Wait.....");
    QPoint centre = dialog->frameGeometry().center();
    // Two pixels of tolerance leave room for rounding when odd sizes are halved.
    EXPECT_NEAR(centre.x(), parent.frameGeometry().center().x(), 2);
    EXPECT_NEAR(centre.y(), parent.frameGeometry().center().y(), 2);
    delete dialog;
}

TEST(WaveDevice, MissingFilesNeverOpen) {
    platform::ui::testing::TestApplication();
    platform::testing::ScopedTempDir dir(true);
    WaveDevice& device = CurrentWaveDevice();
    // The Qt device looks for the file before it looks for audio hardware, so the result is the
    // same on machines with and without sound.
    EXPECT_EQ(device.Open("xbackg1.wav"), -1);
    // The -1 of a failed open can be passed on: it matches no entry, and Play returns an error.
    EXPECT_NE(device.Play(-1, [] {}), 0);
    device.PlaySound("FlipButton.wav");  // nothing to play, nothing happens
}
