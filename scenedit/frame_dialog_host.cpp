/*
 * Passes requests on through frame_ to the main frame or to the map view, unit list panel, Forces
 * dialog and scenario it owns or gives access to. Most calls are plain forwards; highlighting an
 * organization may also scroll, and drawing the map picture needs its own off-screen bitmap.
 */
#include "scenedit/frame_dialog_host.h"

#include <QImage>
#include <QPainter>

#include "platform/gdi/device_context.h"
#include "scenedit/editor_map_view.h"
#include "scenedit/forces_dialogs.h"
#include "scenedit/main_frame.h"
#include "scenedit/unit_list_panel.h"

void FrameDialogHost::ScrollToHex(HexPos hex) { frame_->ScrollToHex(hex.column, hex.row, false); }

void FrameDialogHost::HighlightOrganization(const COrgNode* node, bool scroll) {
    frame_->MapView().HighlightOrganization(node);
    // The highlight applies either way; scroll only decides whether the view also moves to the
    // formation's centre.
    if (!scroll) return;
    const HexPos centre = frame_->Scenario().GetFormationCentre(node);
    frame_->ScrollToHex(centre.column, centre.row, true);
}

void FrameDialogHost::RepaintFrame() { frame_->repaint(); }
// A full rebuild, so units placed or removed since the last fill are taken into account.
void FrameDialogHost::RefillForces() { frame_->ForcesDialog().FillTree(); }
void FrameDialogHost::RedrawCursorHex() { frame_->RedrawCursorHex(); }
void FrameDialogHost::ReportError(const char* text) { frame_->ReportError(text); }
HexPos FrameDialogHost::RotateHex(HexPos hex) const { return frame_->MapView().RotateHex(hex); }

void FrameDialogHost::DrawMapPicture(QImage& picture) {
    // The caller allocates the picture, and its size sets the scale of the map. A null image has
    // no pixels to draw on and is left alone.
    if (picture.isNull()) return;
    auto dc = platform::gdi::DeviceContext::CreateMemory();
    platform::gdi::Bitmap target(picture.width(), picture.height(), platform::gdi::BitmapFormat::Color);
    dc->SelectBitmap(&target);
    frame_->MapView().DrawMiniMap(dc.get(), picture.width(), picture.height());
    // The map is drawn into a bitmap of its own first and then copied, so the picture keeps its
    // own pixel format.
    QPainter painter(&picture);
    painter.drawImage(0, 0, target.Image());
}

bool FrameInfoBoxHost::IsShownSelected(int c, int r, int row) const {
    return frame_->UnitListPanel().IsShownSelected(c, r, row);
}
void FrameInfoBoxHost::ToggleUnitSelected(int c, int r, int row) { frame_->UnitListPanel().ToggleUnitSelected(c, r, row); }
int FrameInfoBoxHost::BarMode() const { return frame_->UnitListPanel().BarMode(); }
void FrameInfoBoxHost::SetBarMode(int mode) { frame_->UnitListPanel().SetBarMode(mode); }
void FrameInfoBoxHost::PaintMapUnder(CDirectDrawWindow* box) { frame_->MapView().PaintMapUnder(box); }
const BitmapSurface* FrameCardFigures::GetUnitFigure(const UnitRecord& unit, int column, int row) {
    return frame_->MapView().GetUnitFigure(unit, 0, column, row);
}
int FrameCardFigures::GetFacingIndex(HexDirection direction) const { return frame_->MapView().GetFacingIndex(direction); }
// Makes the frame's window the active one again, so that keys go there and not to the box.
void FrameInfoBoxHost::GiveFocusBack() { frame_->activateWindow(); }
