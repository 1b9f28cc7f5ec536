#pragma once
// A status bar of panes: the first stretches and holds messages (and the
// menus' fly-by texts while they are shown), the others have fixed widths.
#include <QStatusBar>
#include <string>
#include <string_view>
#include <vector>

class QLabel;

namespace platform::ui {

class StatusPanes : public QStatusBar {
public:
    // One width per pane after the first, in pixels.
    explicit StatusPanes(const std::vector<int>& fixedWidths = {}, std::string_view idleText = "Ready",
                         QWidget* parent = nullptr);

    int PaneCount() const { return static_cast<int>(panes_.size()); }
    // Texts are Windows-1252 bytes; an index out of range is ignored.
    void SetPaneText(int pane, std::string_view text);
    std::string PaneText(int pane) const;

private:
    std::vector<QLabel*> panes_;
};

}  // namespace platform::ui
