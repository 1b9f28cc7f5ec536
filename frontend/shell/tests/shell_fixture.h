#pragma once
// A game folder, settings, launcher, wave device and message boxes of its own
// for each test of the shell, and small hand-made 8-bit pictures.
#include <gtest/gtest.h>

#include <QSettings>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontend/shell/front_end.h"
#include "frontend/shell/music.h"
#include "platform/core/program_start.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/message_box.h"
#include "platform/ui/profile.h"
#include "platform/ui/sound.h"
#include "platform/ui/testing/test_application.h"

namespace frontend::testing {

struct Rgb {
    uint8_t r, g, b;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

// An uncompressed bottom-up 8-bit BMP of at most 256 colours.
inline std::string EightBitBmp(int w, int h, const std::function<Rgb(int, int)>& colour) {
    std::map<Rgb, int> index;
    std::string table, rows;
    const int stride = (w + 3) & ~3;
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            Rgb c = colour(x, y);
            auto it = index.find(c);
            if (it == index.end()) {
                it = index.emplace(c, static_cast<int>(index.size())).first;
                table += {static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r), 0};
            }
            rows.push_back(static_cast<char>(it->second));
        }
        rows.append(stride - w, '\0');
    }
    auto le = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    const uint32_t pixelsAt = 14 + 40 + static_cast<uint32_t>(table.size());
    std::string b = "BM" + le(pixelsAt + static_cast<uint32_t>(rows.size())) + le(0) + le(pixelsAt);
    b += le(40) + le(w) + le(h) + std::string{1, 0, 8, 0} + le(0) + le(static_cast<uint32_t>(rows.size())) + le(0) +
         le(0) + le(static_cast<uint32_t>(index.size())) + le(0);
    return b + table + rows;
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::testing::TestApplication();
        platform::ui::SetSettingsFolder(settings.path());
        ResetScreenTable();
        FrontEndModuleHooks() = {};
        g_screenOriginX = g_screenOriginY = 0;
    }
    void TearDown() override {
        if (g_mainWindow) delete g_mainWindow;
        if (started) ShutDownFrontEnd();
        ResetScreenTable();
        FrontEndModuleHooks() = {};
        QCoreApplication::processEvents();
    }
    void Start() {
        StartFrontEnd();
        started = true;
    }
    void SetMediaFolder(const std::string& folder) {
        platform::ui::OpenProfile("Varnok")->setValue("CDROM", QString::fromStdString(folder));
    }
    void Picture(const std::string& name, int w, int h, const std::function<Rgb(int, int)>& colour) {
        game.Write(name, EightBitBmp(w, h, colour));
    }
    // Press and release at a point of the picture.
    void Click(int x, int y) {
        DispatchMouseDown(x + g_screenOriginX, y + g_screenOriginY);
        DispatchMouseUp(x + g_screenOriginX, y + g_screenOriginY);
    }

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
