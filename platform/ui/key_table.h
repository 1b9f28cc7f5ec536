#pragma once
// The editors' key tables. A key press is first turned into a virtual key of
// our own, which tells the keypad keys from the rest of the keyboard: with
// NumLock on the keypad sends digits, with NumLock off Insert, End, Down,
// Page Down, Left, Clear, Right, Home, Up and Page Up, and both are the keypad
// keys 0 to 9, never the digit row or the editing keys. Then the table gives
// the command id of the key with exactly its Shift, Ctrl and Alt state.
#include <QObject>
#include <Qt>
#include <initializer_list>
#include <vector>

class QWidget;

namespace platform::ui {

class CommandRouter;

enum class VirtualKey {
    kNone,
    kNumpad0, kNumpad1, kNumpad2, kNumpad3, kNumpad4, kNumpad5, kNumpad6, kNumpad7, kNumpad8, kNumpad9,
    kDigit0, kDigit1, kDigit2, kDigit3, kDigit4, kDigit5, kDigit6, kDigit7, kDigit8, kDigit9,
    kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM, kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
    kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
    kInsert, kDelete, kHome, kEnd, kPageUp, kPageDown, kUp, kDown, kLeft, kRight,
};

// The virtual key of a Qt key event's key and modifiers.
VirtualKey VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

struct KeyBinding {
    VirtualKey key;
    int commandId;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class KeyTable {
public:
    KeyTable() = default;
    KeyTable(std::initializer_list<KeyBinding> bindings) : bindings_(bindings) {}

    // The first entry of the key with exactly these modifiers; 0 for none.
    int CommandFor(VirtualKey key, bool shift, bool ctrl, bool alt) const;
    int CommandFor(int qtKey, Qt::KeyboardModifiers modifiers) const;
    const std::vector<KeyBinding>& Bindings() const { return bindings_; }

private:
    std::vector<KeyBinding> bindings_;
};

// Feeds the key presses of one window (the frame and its child widgets, not
// its dialogs) through a key table to the router, before the focused widget
// sees them, and refreshes the router's states when Ctrl goes down or up.
// Neither the table nor the router is owned; both must outlive the object
// (make it a child of the window).
class KeyboardAccelerators : public QObject {
public:
    KeyboardAccelerators(QWidget* window, const KeyTable* table, CommandRouter* router);
    ~KeyboardAccelerators() override;

    // A key event as the window gets it; true when it was taken as a command.
    bool HandleKeyPress(int qtKey, Qt::KeyboardModifiers modifiers);
    void HandleModifierChange() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    const KeyTable* table_;
    CommandRouter* router_;
};

}  // namespace platform::ui
