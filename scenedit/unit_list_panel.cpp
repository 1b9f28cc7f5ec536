/*
 * Shows the stack of one hex as a scrolling column of cards and keeps the selection in a hidden
 * list widget, where row n stands for entry n of the stack. Drawing and hit testing use the same
 * scroll offset, card height and right-button flag, so a click lands on the card seen there. A
 * changed selection is stored in the list first, then drawn, then reported to the listener. The
 * rows hold only names, so the list must be refilled whenever the column or row changes.
 */
#include "scenedit/unit_list_panel.h"

#include "gamedata/scenario.h"
#include "platform/core/codepage.h"
#include "scenedit/unit_cards.h"

namespace gdi = platform::gdi;

CUnitListPanel::CUnitListPanel(CScenario* scenario, QWidget* parent)
    : CDirectDrawWindow(0, 0, parent), scenario_(scenario) {
    // In a single-selection list each setSelected(true) would clear the row chosen before it.
    list_.setSelectionMode(QAbstractItemView::MultiSelection);
    list_.hide();
}

CUnitListPanel::~CUnitListPanel() = default;

int CUnitListPanel::OnCreate() {
    if (CDirectDrawWindow::OnCreate() == -1) return -1;
    painter_.Load(GetDirectDraw());
    return 0;
}

int CUnitListPanel::GetPanelWidth() const {
    const int frame = frameGeometry().width() - width();
    return GetCardWidth() + (frame == 0 ? 4 : frame);
}

void CUnitListPanel::NotifySelection() {
    if (selectionListener_) selectionListener_->Invoke();
}

void CUnitListPanel::ShowHex(int column, int row, std::span<const int> selectedRows) {
    column_ = column;
    row_ = row;
    scroll_ = 0;
    FillUnitList(selectedRows);
    Redraw();
    NotifySelection();
}

// Neither draws nor notifies; the callers do both once the rows are in place.
void CUnitListPanel::FillUnitList(std::span<const int> selectedRows) {
    list_.clear();
    if (!scenario_) return;
    for (const UnitRecord* unit : cards::StackUnits(*scenario_, column_, row_))
        list_.addItem(QString::fromStdString(platform::Cp1252ToUtf8(unit->GetName())));
    // item() gives null for a row outside the list, so a row that no longer exists is passed over.
    for (int row : selectedRows)
        if (QListWidgetItem* item = list_.item(row)) item->setSelected(true);
}

std::vector<int> CUnitListPanel::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < list_.count(); ++i)
        if (list_.item(i)->isSelected()) rows.push_back(i);
    return rows;
}

bool CUnitListPanel::IsRowSelected(int row) const {
    const QListWidgetItem* item = list_.item(row);
    return item && item->isSelected();
}

// The helper gets the selection of the whole stack because one row can change others, as with a
// carrier and its passenger. The result is then written back to every row.
void CUnitListPanel::SetUnitSelected(int row, bool selected) {
    if (!scenario_) return;
    std::vector<bool> selection(static_cast<std::size_t>(list_.count()));
    for (int i = 0; i < list_.count(); ++i) selection[static_cast<std::size_t>(i)] = list_.item(i)->isSelected();
    cards::SetRowSelected(*scenario_, column_, row_, selection, row, selected);
    for (int i = 0; i < list_.count(); ++i) list_.item(i)->setSelected(selection[static_cast<std::size_t>(i)]);
    Redraw();
    NotifySelection();
}

// Fills the list with nothing selected and leaves the redraw and the notification to
// SetUnitSelected, so the listener runs once.
void CUnitListPanel::ShowHexSelect(int column, int row, int rowToSelect, bool selected) {
    column_ = column;
    row_ = row;
    scroll_ = 0;
    FillUnitList({});
    SetUnitSelected(rowToSelect, selected);
}

void CUnitListPanel::SelectAll() {
    for (int i = 0; i < list_.count(); ++i) list_.item(i)->setSelected(true);
    Redraw();
    NotifySelection();
}

void CUnitListPanel::DrawCards() {
    if (!BackSurface() || !scenario_) return;
    painter_.DrawBackground(this, -scroll_);
    int y = -scroll_;
    const int count = static_cast<int>(cards::StackUnits(*scenario_, column_, row_).size());
    for (int row = 0; row < count; ++row) {
        // A hidden unit takes no height, but row still counts it, since the selection is indexed
        // by stack entry.
        if (!cards::IsCardShown(*scenario_, column_, row_, row, rightHeld_)) continue;
        painter_.DrawUnitCard(this, *scenario_, column_, row_, row, 0, y, IsRowSelected(row), barMode_);
        y += GetCardHeight();
    }
    painter_.DrawHexPanel(this, *scenario_, column_, row_, 0, y);
}

void CUnitListPanel::Redraw() {
    DrawCards();
    PresentClient();
}

bool CUnitListPanel::IsShownSelected(int c, int r, int row) const {
    return c == column_ && r == row_ && IsRowSelected(row);
}

void CUnitListPanel::ToggleUnitSelected(int c, int r, int row) {
    if (c != column_ || r != row_) return;  // the panel selects only in its own hex
    SetUnitSelected(row, !IsRowSelected(row));
}

void CUnitListPanel::SetBarMode(int mode) {
    barMode_ = mode;
    Redraw();
}

void CUnitListPanel::OnLButtonDown(unsigned, gdi::Point point) {
    const int row = scenario_ ? cards::FindCardAt(*scenario_, column_, row_, point.y, scroll_, GetCardHeight(), rightHeld_)
                              : -1;
    if (row >= 0) {
        // The point relative to its card: cards lie one card height apart from -scroll.
        int top = -scroll_;
        // With cards 100 high, scroll_ 30 and row 1 hidden, row 2 starts at -30 + 100 = 70, and a
        // click at 90 is 20 into the card.
        for (int i = 0; i < row; ++i)
            if (cards::IsCardShown(*scenario_, column_, row_, i, rightHeld_)) top += GetCardHeight();
        const int y = point.y - top;
        const int spot = cards::HitHotSpot(point.x, y);
        if (spot >= 0) {
            SetBarMode(spot);
            // Leaves before the mouse is grabbed, so a press on a value starts no drag.
            return;
        }
        if (!cards::IsOnNameBand(point.x, y, GetCardWidth())) SetUnitSelected(row, !IsRowSelected(row));
    }
    grabMouse();
    anchorX_ = point.x;
    anchorY_ = point.y;
}

void CUnitListPanel::OnMouseMove(unsigned, gdi::Point point) {
    // An anchor of -1 means that no drag is under way.
    if (anchorY_ == -1) return;
    scroll_ = cards::ScrollAfterDrag(scroll_, anchorY_, point.y);
    anchorX_ = point.x;
    // The anchor follows the mouse, so the next move scrolls by its own step and not by the whole
    // distance again.
    anchorY_ = point.y;
    Redraw();
}

void CUnitListPanel::OnLButtonUp(unsigned, gdi::Point) {
    releaseMouse();
    anchorX_ = anchorY_ = -1;
}

void CUnitListPanel::OnRButtonDown(unsigned, gdi::Point) {
    grabMouse();
    rightHeld_ = true;
    Redraw();
}

void CUnitListPanel::OnRButtonUp(unsigned, gdi::Point) {
    releaseMouse();
    rightHeld_ = false;
    Redraw();
}

void CUnitListPanel::OnSize(int type, int cx, int cy) {
    // A window of no size, as when minimised, keeps its old surfaces.
    if (cx != 0 && cy != 0) {
        ResizeSurfaces(cx, cy);
        DrawCards();
    }
    CDirectDrawWindow::OnSize(type, cx, cy);
}
