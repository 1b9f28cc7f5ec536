#pragma once
// The info box: a small floating window over the map that shows the card of
// one unit of one hex while the Unit List panel is off. A frameless tool
// window that never takes the focus, placed in screen coordinates. Its
// background is the map under it, or plain grey when opaque; it can be
// dragged, and a right click steps to the next unit of the hex.
#include <span>

#include "mapview/direct_draw_window.h"

class CScenario;
class CUnitCardPainter;

// What the info box asks of the panel and the map view; the defaults do nothing.
class InfoBoxHost {
public:
    virtual ~InfoBoxHost() = default;
    // Whether the unit shows as selected: the hex is the panel's and the row selected there.
    virtual bool IsShownSelected(int /*c*/, int /*r*/, int /*row*/) const { return false; }
    // The panel's selection of the row toggled (carrier and passenger together).
    virtual void ToggleUnitSelected(int /*c*/, int /*r*/, int /*row*/) {}
    virtual int BarMode() const { return 0; }
    virtual void SetBarMode(int /*mode*/) {}
    // The part of the map's picture under the box, into its back surface.
    virtual void PaintMapUnder(CDirectDrawWindow* /*box*/) {}
    virtual void GiveFocusBack() {}
};

class CInfoBox : public CDirectDrawWindow {
public:
    // None of them is owned.
    CInfoBox(CScenario* scenario, const CUnitCardPainter* painter, InfoBoxHost* host);

    int OnCreate() override;
    void FitToCard();
    void Show(bool show);
    void ShowHex(int column, int row, std::span<const int> selectedRows);
    void ShowUnit(int column, int row, int index);
    void Refresh();
    void Redraw() override;
    // Right edge at x, top at y (screen coordinates).
    void MoveTo(int x, int y);
    void SetOpaque(bool opaque);

    int CurrentIndex() const { return index_; }
    bool IsHiddenByCommand() const { return hidden_; }
    bool IsDragging() const { return anchorX_ != -1; }

    void OnLButtonDown(unsigned keys, platform::gdi::Point point) override;
    void OnLButtonUp(unsigned keys, platform::gdi::Point point) override;
    void OnMouseMove(unsigned keys, platform::gdi::Point point) override;
    void OnRButtonDown(unsigned keys, platform::gdi::Point point) override;
    void OnLButtonDblClk(unsigned keys, platform::gdi::Point point) override;
    void OnRButtonDblClk(unsigned keys, platform::gdi::Point point) override;
    void OnSize(int type, int cx, int cy) override;

private:
    QPoint ScreenPoint(platform::gdi::Point point) const;

    CScenario* scenario_;
    const CUnitCardPainter* painter_;
    InfoBoxHost* host_;
    int index_ = 0;
    int column_ = 0, row_ = 0;
    int anchorX_ = -1, anchorY_ = -1;
    bool hidden_ = false;
    bool opaque_ = false;
};
