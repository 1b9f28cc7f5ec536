/*
 * Checks how Qt key events turn into command numbers, first by asking a key table directly and
 * then through KeyboardAccelerators with real widgets. The lookup takes a Qt key and its modifiers
 * and gives 0 when no entry matches. In the widget test, events are sent straight to a focus
 * target, and the outcome is read from the commands that ran and from the text that reached the
 * line edits.
 */
#include "platform/ui/key_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/command_router.h"
#include "platform/ui/testing/test_application.h"

using namespace platform::ui;

namespace {

// The scenario editor's key table, in its order.
const KeyTable& EditorKeys() {
    // Static, because the accelerators below are handed its address. Two keys may share a command:
    // keypad 4 and Delete both give 507, keypad 6 and Page Down both give 508. Keypad 5 and the
    // digit 0 have no entry, which the cases use to expect 0.
    static const KeyTable table = {
        {VirtualKey::kNumpad0, 412}, {VirtualKey::kNumpad1, 501}, {VirtualKey::kNumpad2, 502},
        {VirtualKey::kNumpad3, 503}, {VirtualKey::kNumpad4, 507}, {VirtualKey::kNumpad6, 508},
        {VirtualKey::kNumpad7, 504}, {VirtualKey::kNumpad8, 505}, {VirtualKey::kNumpad9, 506},
        {VirtualKey::kDigit1, 915},  {VirtualKey::kDigit2, 916},  {VirtualKey::kDigit3, 917},
        {VirtualKey::kDigit4, 914},  {VirtualKey::kDigit5, 913},  {VirtualKey::kR, 918},
        {VirtualKey::kU, 1107},      {VirtualKey::kF1, 1201},     {VirtualKey::kDelete, 507},
        {VirtualKey::kPageDown, 508}, {VirtualKey::kHome, 509},   {VirtualKey::kEnd, 510},
        {VirtualKey::kDown, 1502},   {VirtualKey::kUp, 1501},     {VirtualKey::kLeft, 1503},
        {VirtualKey::kRight, 1504},
    };
    return table;
}

}  // namespace

// Qt reports the same key code for twin keys, so the keypad modifier has to decide: Key_End with
// it is keypad 1 and gives 501, without it the End key and gives 510. The keypad decimal with
// NumLock off arrives as Key_Delete and gives the same 507 as the Delete key.
TEST(KeyTable, KeypadKeysAreToldFromTheRestInBothNumLockStates) {
    const Qt::KeyboardModifiers kp = Qt::KeypadModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        int id;
    } cases[] = {
        // NumLock on: the keypad sends digits.
        {"numpad 0 on", Qt::Key_0, kp, 412}, {"numpad 1 on", Qt::Key_1, kp, 501}, {"numpad 4 on", Qt::Key_4, kp, 507},
        {"numpad 5 on", Qt::Key_5, kp, 0},   {"numpad 6 on", Qt::Key_6, kp, 508}, {"numpad 9 on", Qt::Key_9, kp, 506},
        // NumLock off: the same keys send the editing and arrow keys.
        {"numpad 0 off", Qt::Key_Insert, kp, 412}, {"numpad 1 off", Qt::Key_End, kp, 501},
        {"numpad 2 off", Qt::Key_Down, kp, 502},   {"numpad 3 off", Qt::Key_PageDown, kp, 503},
        {"numpad 4 off", Qt::Key_Left, kp, 507},   {"numpad 5 off", Qt::Key_Clear, kp, 0},
        {"numpad 6 off", Qt::Key_Right, kp, 508},  {"numpad 7 off", Qt::Key_Home, kp, 504},
        {"numpad 8 off", Qt::Key_Up, kp, 505},     {"numpad 9 off", Qt::Key_PageUp, kp, 506},
        {"numpad decimal off", Qt::Key_Delete, kp, 507},
        // The rest of the keyboard.
        {"digit 1", Qt::Key_1, none, 915}, {"digit 5", Qt::Key_5, none, 913}, {"digit 0", Qt::Key_0, none, 0},
        {"R", Qt::Key_R, none, 918},       {"U", Qt::Key_U, none, 1107},      {"F1", Qt::Key_F1, none, 1201},
        {"Delete", Qt::Key_Delete, none, 507}, {"Page Down", Qt::Key_PageDown, none, 508},
        {"Home", Qt::Key_Home, none, 509}, {"End", Qt::Key_End, none, 510}, {"Down", Qt::Key_Down, none, 1502},
        {"Up", Qt::Key_Up, none, 1501},    {"Left", Qt::Key_Left, none, 1503}, {"Right", Qt::Key_Right, none, 1504},
        {"Page Up", Qt::Key_PageUp, none, 0}, {"Insert", Qt::Key_Insert, none, 0}, {"Escape", Qt::Key_Escape, none, 0},
        // Modifiers must be those of the entry.
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, 0}, {"Shift+R", Qt::Key_R, Qt::ShiftModifier, 0},
        {"Ctrl+numpad 1 off", Qt::Key_End, kp | Qt::ControlModifier, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(EditorKeys().CommandFor(c.key, c.modifiers), c.id) << c.what;

    // The last flag of the first entry asks for Ctrl. Although that entry stands first, plain A
    // passes it by and finds 8, so the modifiers take part in the match and not just the key.
    KeyTable withCtrl = {{VirtualKey::kA, 7, false, true}, {VirtualKey::kA, 8}};
    EXPECT_EQ(withCtrl.CommandFor(Qt::Key_A, Qt::ControlModifier), 7);
    EXPECT_EQ(withCtrl.CommandFor(Qt::Key_A, Qt::NoModifier), 8);
}

// The window and its edit get the accelerators, the other pair does not, so the same key press can
// be compared in both.
TEST(KeyTable, KeysOfTheWindowBecomeCommandsBeforeTheFocusedWidgetSeesThem) {
    platform::ui::testing::TestApplication();
    QWidget window;
    auto* edit = new QLineEdit(&window);
    QWidget otherWindow;
    auto* otherEdit = new QLineEdit(&otherWindow);
    CommandRouter router;
    std::vector<int> ran;
    // Counts how often the state of command 1401 is asked for, which makes a refresh of the
    // commands visible to the test.
    int refreshes = 0;
    router.Bind(915, [&] { ran.push_back(915); });
    router.Bind(1401, [] {}, [&](CommandState&) { ++refreshes; });
    router.Action(1401);
    auto* keys = new KeyboardAccelerators(&window, &EditorKeys(), &router);
    (void)keys;

    // The event carries the text "1", which a line edit would insert. An empty edit afterwards
    // therefore shows that the key was taken before the widget handled it. sendEvent delivers at
    // once, so the results can be checked on the next line.
    QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
    QApplication::sendEvent(edit, &one);
    EXPECT_EQ(ran, std::vector<int>{915});
    EXPECT_EQ(edit->text(), "");

    // A new event object, since delivery may change the accepted flag of the one already sent.
    QKeyEvent two(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
    QApplication::sendEvent(otherEdit, &two);  // another window keeps its keys
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(otherEdit->text(), "1");

    QKeyEvent letter(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    QApplication::sendEvent(edit, &letter);  // not in the table
    EXPECT_EQ(edit->text(), "q");

    // Only a rise is compared, because earlier steps may have asked for the state too and the
    // number of requests per refresh is not fixed here.
    int before = refreshes;
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(edit, &ctrl);
    EXPECT_GT(refreshes, before);
    before = refreshes;
    // The release is sent with no modifiers. Letting go of Ctrl has to refresh the states just as
    // pressing it does.
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(edit, &ctrlUp);
    EXPECT_GT(refreshes, before);
}
