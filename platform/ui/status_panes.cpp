/*
 * Builds the panes as labels in one vector, whose index is the pane number, and converts their
 * texts between Windows-1252 and Qt's strings.
 */
#include "platform/ui/status_panes.h"

#include <QLabel>

#include "platform/core/codepage.h"

namespace platform::ui {

StatusPanes::StatusPanes(const std::vector<int>& fixedWidths, std::string_view idleText, QWidget* parent)
    : QStatusBar(parent) {
    auto* first = new QLabel(this);
    // Without this the label's minimum width would follow its text, and a long message could force
    // the window wider.
    first->setMinimumWidth(1);
    addWidget(first, 1);  // hidden while a fly-by text is shown
    panes_.push_back(first);
    for (int width : fixedWidths) {
        auto* pane = new QLabel(this);
        pane->setFixedWidth(width);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        // Permanent widgets sit at the right and are not hidden by temporary messages.
        addPermanentWidget(pane);
        panes_.push_back(pane);
    }
    SetPaneText(0, idleText);
}

void StatusPanes::SetPaneText(int pane, std::string_view text) {
    if (pane < 0 || pane >= PaneCount()) return;
    panes_[static_cast<std::size_t>(pane)]->setText(QString::fromStdString(Cp1252ToUtf8(text)));
}

std::string StatusPanes::PaneText(int pane) const {
    if (pane < 0 || pane >= PaneCount()) return {};
    return Utf8ToCp1252(panes_[static_cast<std::size_t>(pane)]->text().toStdString());
}

}  // namespace platform::ui
