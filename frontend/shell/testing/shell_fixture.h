#pragma once
// A game folder, settings, launcher, wave device and message boxes of its own
// for each test of the shell, and small hand-made 8-bit pictures.
#include <gtest/gtest.h>

#include <QSettings>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "frontend/shell/front_end.h"
#include "frontend/shell/music.h"
#include "platform/core/program_start.h"
#include "platform/gdi/testing/bmp_builder.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sound.h"

namespace frontend::testing {

// The colours of the hand-made pictures (platform/gdi/testing/bmp_builder.h).
using Rgb = platform::gdi::testing::PaletteRgb;
using platform::gdi::testing::EightBitBmp;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Start();
    void SetMediaFolder(const std::string& folder);
    void Picture(const std::string& name, int w, int h, const std::function<Rgb(int, int)>& colour);
    // Press and release at a point of the picture.
    void Click(int x, int y);

    platform::testing::ScopedTempDir game{true};
    platform::testing::ScopedTempDir settings;
    platform::RecordingLauncher launcher;
    platform::ScopedProgramLauncher launcherScope{launcher};
    platform::ui::RecordingWaveDevice sound;
    platform::ui::ScopedWaveDevice soundScope{sound};
    platform::ui::ScriptedMessageBoxes boxes;
    platform::ui::ScopedMessageBoxPresenter boxScope{boxes};
    bool started = false;
    // What the tests' screen handlers record. A member, because TearDown frees the current
    // screen and so still calls its handlers after the test body has ended.
    std::vector<std::string> log;
};

}  // namespace frontend::testing
