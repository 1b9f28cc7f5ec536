#pragma once
// One QApplication for a whole test executable (widgets, fonts, timers need
// it); tests run on the offscreen platform.
#include <QApplication>
#include <cstdlib>

namespace platform::ui::testing {

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "varnok-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

}  // namespace platform::ui::testing
