/*
 * Turns key presses into command ids and has a router execute them. The accelerators object
 * filters the events of the whole application and keeps the key events of its own window. A press
 * is translated to a virtual key, looked up in the table with its modifiers, and swallowed when a
 * command is found. Everything else goes on to the widget it was meant for.
 */
#include "platform/ui/key_table.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/ui/command_router.h"

namespace platform::ui {

namespace {

// Relies on the digits, letters and function keys standing in unbroken runs in the enum: kNumpad0
// plus 3 is kNumpad3. A value put inside a run would shift the keys after it.
VirtualKey Offset(VirtualKey first, int n) { return static_cast<VirtualKey>(static_cast<int>(first) + n); }

// What the keypad sends with NumLock off, for the keypad digit it stands on.
VirtualKey KeypadNavigationKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Insert: return VirtualKey::kNumpad0;
        case Qt::Key_End: return VirtualKey::kNumpad1;
        case Qt::Key_Down: return VirtualKey::kNumpad2;
        case Qt::Key_PageDown: return VirtualKey::kNumpad3;
        case Qt::Key_Left: return VirtualKey::kNumpad4;
        case Qt::Key_Clear: return VirtualKey::kNumpad5;
        case Qt::Key_Right: return VirtualKey::kNumpad6;
        case Qt::Key_Home: return VirtualKey::kNumpad7;
        case Qt::Key_Up: return VirtualKey::kNumpad8;
        case Qt::Key_PageUp: return VirtualKey::kNumpad9;
        default: return VirtualKey::kNone;
    }
}

}  // namespace

VirtualKey VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Qt gives a digit the same key code on the keypad and in the digit row, and only this
    // modifier tells them apart. It must be tested first: a keypad 5 is kNumpad5, while the code
    // below would make it kDigit5.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return Offset(VirtualKey::kNumpad0, qtKey - Qt::Key_0);
        VirtualKey nav = KeypadNavigationKey(qtKey);
        if (nav != VirtualKey::kNone) return nav;
        // The keypad's Delete (its decimal key with NumLock off) is Delete.
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return Offset(VirtualKey::kDigit0, qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return Offset(VirtualKey::kA, qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return Offset(VirtualKey::kF1, qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Insert: return VirtualKey::kInsert;
        case Qt::Key_Delete: return VirtualKey::kDelete;
        case Qt::Key_Home: return VirtualKey::kHome;
        case Qt::Key_End: return VirtualKey::kEnd;
        case Qt::Key_PageUp: return VirtualKey::kPageUp;
        case Qt::Key_PageDown: return VirtualKey::kPageDown;
        case Qt::Key_Up: return VirtualKey::kUp;
        case Qt::Key_Down: return VirtualKey::kDown;
        case Qt::Key_Left: return VirtualKey::kLeft;
        case Qt::Key_Right: return VirtualKey::kRight;
        default: return VirtualKey::kNone;
    }
}

int KeyTable::CommandFor(VirtualKey key, bool shift, bool ctrl, bool alt) const {
    // A key without a translation must not match a binding whose key is kNone. As 0 means no
    // command, it cannot serve as a command id.
    if (key == VirtualKey::kNone) return 0;
    for (const KeyBinding& b : bindings_)
        if (b.key == key && b.shift == shift && b.ctrl == ctrl && b.alt == alt) return b.commandId;
    return 0;
}

int KeyTable::CommandFor(int qtKey, Qt::KeyboardModifiers modifiers) const {
    return CommandFor(VirtualKeyOf(qtKey, modifiers), (modifiers & Qt::ShiftModifier) != 0,
                      (modifiers & Qt::ControlModifier) != 0, (modifiers & Qt::AltModifier) != 0);
}

KeyboardAccelerators::KeyboardAccelerators(QWidget* window, const KeyTable* table, CommandRouter* router)
    : QObject(window), window_(window), table_(table), router_(router) {
    // A filter on the window alone would miss the keys that a focused child widget takes for
    // itself.
    qApp->installEventFilter(this);
}

KeyboardAccelerators::~KeyboardAccelerators() { qApp->removeEventFilter(this); }

bool KeyboardAccelerators::HandleKeyPress(int qtKey, Qt::KeyboardModifiers modifiers) {
    int id = table_->CommandFor(qtKey, modifiers);
    // The key counts as taken once the table has a command for it, whatever the router then does
    // with the id.
    if (id == 0) return false;
    router_->Execute(id);
    return true;
}

void KeyboardAccelerators::HandleModifierChange() const { router_->RefreshStates(); }

bool KeyboardAccelerators::eventFilter(QObject* watched, QEvent* event) {
    QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // window() gives the top-level widget, so a dialog is its own window and its keys pass by,
    // even when this window is its parent.
    if (!widget || widget->window() != window_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Press and release both refresh the states, and neither is swallowed, so the focused widget
    // still sees Ctrl.
    if (key->key() == Qt::Key_Control) {
        HandleModifierChange();
        return false;
    }
    if (type == QEvent::KeyPress && HandleKeyPress(key->key(), key->modifiers())) {
        key->accept();
        return true;
    }
    return false;
}

}  // namespace platform::ui
