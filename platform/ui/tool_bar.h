#pragma once
// The editors' tool bar: one row of command buttons and separators that wraps
// into more rows at separators only when the window is too narrow.
#include <QWidget>
#include <vector>

class QToolButton;

namespace platform::ui {

class CommandRouter;
class MaskedImageList;

enum class ToolBarItemKind {
    kButton,
    kSeparator,
    kControl,  // a separator that holds a control (a combo box); never a wrap point
};

struct ToolBarItemSpan {
    ToolBarItemKind kind;
    int left;
    int right;  // one past the last pixel
};

// The wrap rule: walking the items left to right in one row, the last
// separator seen is kept; each button or control whose right edge plus half
// its width reaches the client width sets the wrap mark on that separator
// (when one was seen). The result has one mark per item.
std::vector<bool> ComputeToolBarWraps(const std::vector<ToolBarItemSpan>& items, int clientWidth);

// The items side by side in one row from x = 0.
std::vector<ToolBarItemSpan> LayOutToolBarRow(const std::vector<ToolBarItemKind>& kinds, const std::vector<int>& widths);

class WrappingToolBar : public QWidget {
public:
    static constexpr int kButtonWidth = 24;
    static constexpr int kButtonHeight = 23;
    static constexpr int kSeparatorWidth = 8;

    WrappingToolBar(CommandRouter* router, QWidget* parent = nullptr);

    // The slots left to right, 0 for a separator. The n-th button shows image n
    // of the list (none when the list is shorter).
    void SetButtons(const std::vector<int>& commandIds, const MaskedImageList& images);
    // Makes a slot a separator of this width holding the control.
    void SetSlotControl(int slot, int width, QWidget* control);

    // Sets the wrap marks for a window of this client width and lays the
    // items out in rows; the height follows the rows.
    void Wrap(int clientWidth);
    const std::vector<bool>& WrapMarks() const { return wraps_; }
    int RowCount() const;
    int RowsHeight() const { return RowCount() * kButtonHeight; }
    QToolButton* Button(int slot) const;  // null for a separator

    QSize sizeHint() const override;

private:
    void LayOut();

    CommandRouter* router_;
    std::vector<ToolBarItemKind> kinds_;
    std::vector<int> widths_;
    std::vector<QWidget*> widgets_;  // button or control per slot, null for a plain separator
    std::vector<bool> wraps_;
};

}  // namespace platform::ui
