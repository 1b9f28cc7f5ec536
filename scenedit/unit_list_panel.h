#pragma once
// The "Unit List" panel right of the map: the units of the current hex as
// cards, one below the other, then the hex panel. It owns the editor's unit
// selection: a hidden multiple-selection list with one row per unit of the
// hex, whose selected rows the Units commands act on. Clicking a card toggles
// its unit (a carrier with its passenger), clicking a value chooses the bar
// of every card, dragging scrolls, holding the right button shows the
// passengers in place of their carriers.
#include <QListWidget>
#include <memory>
#include <span>
#include <vector>

#include "gamedata/member_callback.h"
#include "scenedit/info_box.h"
#include "scenedit/unit_card_painter.h"

class CScenario;

class CUnitListPanel : public CDirectDrawWindow, public InfoBoxHost {
public:
    // The scenario is not owned.
    explicit CUnitListPanel(CScenario* scenario, QWidget* parent = nullptr);
    ~CUnitListPanel() override;

    int OnCreate() override;
    CUnitCardPainter& Painter() { return painter_; }
    const CUnitCardPainter& Painter() const { return painter_; }
    int GetCardWidth() const { return painter_.Size().width; }
    int GetCardHeight() const { return painter_.Size().height; }
    // The card width and the window's frame (4 when it has none).
    int GetPanelWidth() const;

    // Owned; runs after every change of the selection.
    void SetSelectionListener(std::unique_ptr<CNotifyCallback> listener) { selectionListener_ = std::move(listener); }

    void ShowHex(int column, int row, std::span<const int> selectedRows);
    void FillUnitList(std::span<const int> selectedRows);
    void SetUnitSelected(int row, bool selected);
    void ShowHexSelect(int column, int row, int rowToSelect, bool selected);
    void SelectAll();
    void Redraw() override;
    void DrawCards();

    // The selected rows (from 0) of the current hex.
    std::vector<int> SelectedRows() const;
    bool IsRowSelected(int row) const;
    int HexColumn() const { return column_; }
    int HexRow() const { return row_; }
    int ScrollOffset() const { return scroll_; }
    bool IsRightButtonHeld() const { return rightHeld_; }
    QListWidget& SelectionList() { return list_; }

    // InfoBoxHost: the info box draws with this panel's art and selection.
    bool IsShownSelected(int c, int r, int row) const override;
    void ToggleUnitSelected(int c, int r, int row) override;
    int BarMode() const override { return barMode_; }
    void SetBarMode(int mode) override;

    void OnLButtonDown(unsigned keys, platform::gdi::Point point) override;
    void OnLButtonUp(unsigned keys, platform::gdi::Point point) override;
    void OnMouseMove(unsigned keys, platform::gdi::Point point) override;
    void OnRButtonDown(unsigned keys, platform::gdi::Point point) override;
    void OnRButtonUp(unsigned keys, platform::gdi::Point point) override;
    void OnSize(int type, int cx, int cy) override;

private:
    void NotifySelection();

    CScenario* scenario_;
    CUnitCardPainter painter_;
    QListWidget list_;  // never shown
    std::unique_ptr<CNotifyCallback> selectionListener_;
    int column_ = 0, row_ = 0;
    int scroll_ = 0;
    int anchorX_ = -1, anchorY_ = -1;
    bool rightHeld_ = false;
    int barMode_ = 0;
};
