/*
 * Places buttons, separators and embedded controls by hand, in one or more rows of fixed height.
 * Kinds, widths, widgets and wrap marks are parallel lists with one entry per slot, so they have
 * to change together. SetButtons builds the slots and SetSlotControl then replaces single ones;
 * Wrap works out the marks for a window width. All three end in LayOut, which turns the lists into
 * widget positions.
 */
#include "platform/ui/tool_bar.h"

#include <QAction>
#include <QToolButton>

#include "platform/ui/command_router.h"
#include "platform/ui/image_list.h"

namespace platform::ui {

// Positions are those of the unbroken row and do not restart after a wrap. With a button at 0 to
// 24, a separator to 32 and a button to 56, a client width of 60 marks the separator, since 56 +
// 12 = 68 reaches it; the first button gives only 36. At width 69 nothing wraps.
std::vector<bool> ComputeToolBarWraps(const std::vector<ToolBarItemSpan>& items, int clientWidth) {
    std::vector<bool> wraps(items.size(), false);
    // Stays -1 until a separator is met, so items ahead of the first separator cannot cause a
    // wrap.
    int lastSeparator = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ToolBarItemSpan& item = items[i];
        if (item.kind == ToolBarItemKind::kSeparator) {
            lastSeparator = static_cast<int>(i);
            continue;
        }
        int width = item.right - item.left;
        if (item.right + width / 2 >= clientWidth && lastSeparator >= 0)
            wraps[static_cast<std::size_t>(lastSeparator)] = true;
    }
    return wraps;
}

// Stops at the shorter list. Each item starts where the one before it ended.
std::vector<ToolBarItemSpan> LayOutToolBarRow(const std::vector<ToolBarItemKind>& kinds, const std::vector<int>& widths) {
    std::vector<ToolBarItemSpan> spans;
    int x = 0;
    for (std::size_t i = 0; i < kinds.size() && i < widths.size(); ++i) {
        spans.push_back({kinds[i], x, x + widths[i]});
        x += widths[i];
    }
    return spans;
}

WrappingToolBar::WrappingToolBar(CommandRouter* router, QWidget* parent) : QWidget(parent), router_(router) {}

void WrappingToolBar::SetButtons(const std::vector<int>& commandIds, const MaskedImageList& images) {
    // Separators hold null and fail the cast, and slot controls are no tool buttons, so only the
    // buttons made here are deleted.
    for (QWidget* w : widgets_)
        if (qobject_cast<QToolButton*>(w)) delete w;
    kinds_.clear();
    widths_.clear();
    widgets_.clear();
    // Counts buttons, not slots: in the list 5, 0, 6 the command 6 sits in slot 2 but takes image
    // 1.
    int image = 0;
    for (int id : commandIds) {
        if (id == 0) {
            kinds_.push_back(ToolBarItemKind::kSeparator);
            widths_.push_back(kSeparatorWidth);
            widgets_.push_back(nullptr);
            continue;
        }
        QAction* action = router_->Action(id);
        // The menus show no images; only the tool bar does.
        action->setIconVisibleInMenu(false);
        if (image < images.Count()) action->setIcon(images.Icon(image));
        ++image;
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setIconSize(images.IsEmpty() ? QSize(17, 17) : images.ImageSize());
        // A click must not take the keyboard focus from the widget that has it.
        button->setFocusPolicy(Qt::NoFocus);
        kinds_.push_back(ToolBarItemKind::kButton);
        widths_.push_back(kButtonWidth);
        widgets_.push_back(button);
    }
    // LayOut reads a mark per slot, so the list needs its new length first. The buttons stay in
    // one row until Wrap is called.
    wraps_.assign(kinds_.size(), false);
    LayOut();
}

// The slot must already exist, so SetButtons comes first; other numbers are ignored.
void WrappingToolBar::SetSlotControl(int slot, int width, QWidget* control) {
    if (slot < 0 || slot >= static_cast<int>(kinds_.size())) return;
    auto i = static_cast<std::size_t>(slot);
    if (auto* old = qobject_cast<QToolButton*>(widgets_[i])) delete old;
    kinds_[i] = ToolBarItemKind::kControl;
    widths_[i] = width;
    widgets_[i] = control;
    control->setParent(this);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    control->show();
    LayOut();
}

// The marks are computed afresh from the whole row, so a wider window joins rows again.
void WrappingToolBar::Wrap(int clientWidth) {
    wraps_ = ComputeToolBarWraps(LayOutToolBarRow(kinds_, widths_), clientWidth);
    LayOut();
}

// Each mark starts one more row: two marks give three rows, 69 pixels high.
int WrappingToolBar::RowCount() const {
    int rows = kinds_.empty() ? 0 : 1;
    for (bool w : wraps_) rows += w ? 1 : 0;
    return rows;
}

QToolButton* WrappingToolBar::Button(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(widgets_.size())) return nullptr;
    return qobject_cast<QToolButton*>(widgets_[static_cast<std::size_t>(slot)]);
}

// The width is that of the unwrapped row, while the height follows the current marks.
QSize WrappingToolBar::sizeHint() const {
    int width = 0;
    for (int w : widths_) width += w;
    return QSize(width, RowsHeight());
}

void WrappingToolBar::LayOut() {
    int x = 0, y = 0;
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        if (kinds_[i] == ToolBarItemKind::kSeparator && wraps_[i]) {
            // A wrapped separator ends its row and is not drawn.
            x = 0;
            y += kButtonHeight;
            continue;
        }
        if (QWidget* w = widgets_[i]) {
            // A control keeps its own height up to the row height and is centred: a hint of 19 in
            // a row of 23 moves it down by 2.
            int height = kinds_[i] == ToolBarItemKind::kControl ? std::min(kButtonHeight, w->sizeHint().height())
                                                                 : kButtonHeight;
            w->setGeometry(x, y + (kButtonHeight - height) / 2, widths_[i], height);
        }
        x += widths_[i];
    }
    // The size hint may have changed with the rows, so the surrounding layout is told to ask
    // again.
    updateGeometry();
}

}  // namespace platform::ui
