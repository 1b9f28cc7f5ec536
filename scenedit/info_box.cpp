/*
 * Keeps one hex and one stack index and paints that unit's card, asking the host for the selection
 * state and bar mode. ShowHex and ShowUnit set the position and call Refresh, which checks the
 * index against the current stack, moves it to an eligible unit or hides the box, and then calls
 * Redraw. The mouse handlers toggle the selection, change the bar mode, step through the stack or
 * drag the box, then hand the focus back through the host.
 */
#include "scenedit/info_box.h"

#include <QGuiApplication>
#include <QScreen>

#include "gamedata/scenario.h"
#include "scenedit/unit_card_painter.h"
#include "scenedit/unit_cards.h"

namespace gdi = platform::gdi;

CInfoBox::CInfoBox(CScenario* scenario, const CUnitCardPainter* painter, InfoBoxHost* host)
    : CDirectDrawWindow(1, 1, nullptr), scenario_(scenario), painter_(painter), host_(host) {}

int CInfoBox::OnCreate() {
    // A floating tool window that never takes the focus from the map.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    if (CDirectDrawWindow::OnCreate() == -1) return -1;
    // Must come before the move, which centres the box by its width and height: on a 1024 by 768
    // screen the centre lands at 768, 192.
    FitToCard();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    move(area.left() + area.width() * 3 / 4 - width() / 2, area.top() + area.height() / 4 - height() / 2);
    return 0;
}

void CInfoBox::FitToCard() {
    if (!painter_ || painter_->Size().IsEmpty()) return;
    resize(painter_->Size().width, painter_->Size().height);
}

void CInfoBox::OnSize(int type, int cx, int cy) {
    if (cx != 0 || cy != 0) ResizeSurfaces(cx, cy);
    CDirectDrawWindow::OnSize(type, cx, cy);
}

void CInfoBox::Show(bool show) {
    hidden_ = !show;
    setVisible(show);
}

void CInfoBox::ShowHex(int column, int row, std::span<const int> selectedRows) {
    hidden_ = false;
    // Only the first selected row counts; with none selected the card starts at the top of the
    // stack.
    index_ = selectedRows.empty() ? 0 : selectedRows.front();
    column_ = column;
    row_ = row;
    Refresh();
}

void CInfoBox::ShowUnit(int column, int row, int index) {
    hidden_ = false;
    index_ = index;
    column_ = column;
    row_ = row;
    Refresh();
}

void CInfoBox::Refresh() {
    if (hidden_ || !scenario_) return;
    const int count = static_cast<int>(cards::StackUnits(*scenario_, column_, row_).size());
    if (count == 0 || index_ < 0 || index_ >= count) {
        // Show also sets hidden_, so later refreshes return early until ShowHex, ShowUnit or
        // Show(true) clears it.
        Show(false);
        return;
    }
    const int eligible = cards::NextEligibleUnit(*scenario_, column_, row_, index_);
    if (eligible < 0) {
        Show(false);
        return;
    }
    index_ = eligible;
    if (!isVisible()) show();
    Redraw();
}

void CInfoBox::Redraw() {
    if (!BackSurface()) return;
    if (opaque_) {
        // The device context lives only in this block, so it is gone before the card is drawn on
        // the same surface.
        CSurfaceDC dc(this);
        if (dc.IsValid()) {
            dc.FillRect({0, 0, SurfaceWidth(), SurfaceHeight()}, gdi::Brush::Solid(gdi::Rgb(128, 128, 128)));
            dc.SetBkColor(gdi::kWhite);
        }
    } else if (host_) {
        host_->PaintMapUnder(this);
    }
    // The card goes over the finished background, and the result is presented last.
    if (painter_ && scenario_) {
        const bool selected = host_ && host_->IsShownSelected(column_, row_, index_);
        painter_->DrawUnitCard(this, *scenario_, column_, row_, index_, 0, 0, selected, host_ ? host_->BarMode() : 0);
    }
    PresentClient();
}

void CInfoBox::MoveTo(int x, int y) { move(x - width(), y); }

void CInfoBox::SetOpaque(bool opaque) {
    opaque_ = opaque;
    Redraw();
}

QPoint CInfoBox::ScreenPoint(gdi::Point point) const { return mapToGlobal(QPoint(point.x, point.y)); }

void CInfoBox::OnLButtonDown(unsigned, gdi::Point point) {
    const int spot = cards::HitHotSpot(point.x, point.y);
    if (spot >= 0) {
        if (host_) host_->SetBarMode(spot);
        Redraw();
    } else {
        // A press on the name band drags without changing the selection; elsewhere on the card it
        // toggles the unit and can start a drag too.
        if (!painter_ || !cards::IsOnNameBand(point.x, point.y, painter_->Size().width))
            if (host_) host_->ToggleUnitSelected(column_, row_, index_);
        grabMouse();
        // Screen coordinates are needed because client coordinates shift as the box moves. With
        // the anchor at x 500 and the pointer at 507, the box moves 7 pixels and 507 becomes the
        // new anchor.
        const QPoint screen = ScreenPoint(point);
        anchorX_ = screen.x();
        anchorY_ = screen.y();
    }
    if (host_) host_->GiveFocusBack();
}

void CInfoBox::OnMouseMove(unsigned, gdi::Point point) {
    if (anchorX_ == -1) return;
    const QPoint screen = ScreenPoint(point);
    move(pos() + QPoint(screen.x() - anchorX_, screen.y() - anchorY_));
    anchorX_ = screen.x();
    anchorY_ = screen.y();
    if (host_) host_->GiveFocusBack();
}

void CInfoBox::OnLButtonUp(unsigned, gdi::Point) {
    releaseMouse();
    anchorX_ = anchorY_ = -1;
    Redraw();
    if (host_) host_->GiveFocusBack();
}

void CInfoBox::OnRButtonDown(unsigned, gdi::Point) {
    if (scenario_) {
        const int count = static_cast<int>(cards::StackUnits(*scenario_, column_, row_).size());
        if (count > 0) {
            // The search starts one past the shown unit; a negative result keeps the current card.
            const int next = cards::NextEligibleUnit(*scenario_, column_, row_, index_ + 1);
            if (next >= 0) index_ = next;
            Redraw();
        }
    }
    if (host_) host_->GiveFocusBack();
}

// Toggles nothing and starts no drag.
void CInfoBox::OnLButtonDblClk(unsigned, gdi::Point) {
    if (host_) host_->GiveFocusBack();
}

void CInfoBox::OnRButtonDblClk(unsigned, gdi::Point) {
    if (host_) host_->GiveFocusBack();
}
