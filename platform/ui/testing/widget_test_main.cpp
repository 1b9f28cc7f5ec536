// Windows need a widget application; tests run on the offscreen platform.
// No test may open a real message box: they are answered here unless a test
// looks at them itself.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/message_box.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ui::ScriptedMessageBoxes boxes;
    platform::ui::ScopedMessageBoxPresenter scoped(boxes);
    return RUN_ALL_TESTS();
}
