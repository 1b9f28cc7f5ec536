#pragma once
// One QApplication for a whole test executable (widgets, fonts, timers need
// it); tests run on the offscreen platform. A test main that made its own
// application keeps it: a second one would take over the first one's state.
#include <QApplication>
#include <cstdlib>

namespace platform::ui::testing {

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "varnok-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

}  // namespace platform::ui::testing
