/*
 * Connects the display frame's command ids to its map view and runs the dialogs that move or
 * highlight the map. OnCreate binds each id to an action and, for toggles and modes, to a state
 * function that asks the view again, so check marks follow the view and no copy is kept here. View
 * changes by command pass through SetViewMode, which also lets the frame react to the new scroll
 * position. Dialog handlers run modally and then apply the result to the view.
 */
#include "gamedata/org_tree.h"
#include "platform/ui/command_router.h"
#include "scenedit/dialog_exec.h"
#include "scenedit/editor_map_view.h"
#include "scenedit/forces_dialogs.h"
#include "scenedit/info_box.h"
#include "scenedit/main_frame.h"
#include "scenedit/unit_list_panel.h"

using platform::ui::CommandState;

CDisplayFrame::~CDisplayFrame() = default;

int CDisplayFrame::OnCreate() {
    // The base class goes first: the view and scenario used below must exist by then. A failure is
    // passed on before any command is bound.
    if (CUnitsMapFrame::OnCreate() == -1) return -1;
    // Built once and shown again by each OnLocations call; the callback moves the map from within
    // the dialog, while it is still open.
    locations_ = new CLocationDialog(this, scenario_.get(), [this] { OnLocationPicked(); });
    mapView_->SetViewMode(kView2DNormal);
    platform::ui::CommandRouter& r = Commands();
    // The handlers capture this plain pointer by value, so the view must stay the same object for
    // as long as the commands can run.
    EditorMapView* v = mapView_;
    // The mark is inverted: it is set while the units are hidden.
    r.Bind(901, [v] { v->ToggleUnits(); v->Redraw(); }, [v](CommandState& s) { s.SetCheck(!v->AreUnitsShown()); });
    r.Bind(902, [v] { v->ToggleUnitBases(); }, [v](CommandState& s) { s.SetCheck(v->AreUnitBasesOn()); });
    r.Bind(903, [v] { v->ToggleSpecialsOnTop(); v->Redraw(); }, [v](CommandState& s) { s.SetCheck(v->AreSpecialsOnTop()); });
    r.Bind(904, [v] { v->ToggleObjectives(); v->Redraw(); }, [v](CommandState& s) { s.SetCheck(v->AreObjectivesShown()); });
    r.Bind(905, [this] { OnLocations(); });
    r.Bind(906, [v] { v->SetVisibleHexes(!v->AreVisibleHexesOn()); },
           [v](CommandState& s) { s.SetCheck(v->AreVisibleHexesOn()); });
    r.Bind(907, [this] { OnFindOrg(); });
    r.Bind(908, [this] { OnJumpMap(); });
    r.Bind(909, [v] { v->ToggleHexContours(); }, [v](CommandState& s) { s.SetCheck(v->AreHexContoursOn()); });
    r.Bind(911, [v] { v->ToggleMapCoordinates(); }, [v](CommandState& s) { s.SetCheck(v->AreMapCoordinatesOn()); });
    r.Bind(912, [this] { SetInfoBoxOpaque(!IsInfoBoxOpaque()); },
           [this](CommandState& s) { s.SetCheck(IsInfoBoxOpaque()); });
    const struct {
        int id;
        int mode;
    } modes[] = {{913, kView2DZoomOut}, {914, kView2DNormal}, {915, kView3DNormal}, {916, kView3DZoomOut},
                 {917, kView3DExtremeZoomOut}};
    for (const auto& m : modes) {
        // Copied so that each lambda holds its own mode; the table and the loop variable are gone
        // when the command runs.
        const int mode = m.mode;
        r.Bind(m.id, [this, mode] { SetViewMode(mode); },
               [v, mode](CommandState& s) { s.SetCheck(v->GetViewMode() == mode); });
    }
    r.Bind(918, [this] { OnRotateMap(); }, [v](CommandState& s) {
        // The same condition guards OnRotateMap, so a call that does not come through the menu is
        // also ignored.
        s.Enable(v->CanRotate());
        s.SetCheck(v->IsRotated());
    });
    r.Bind(1300, [this] { OnZoomIn(); });
    r.Bind(1301, [this] { OnZoomOut(); });
    const struct {
        int id;
        int mode;
    } highlights[] = {{1001, kHighlightDisrupted}, {1002, kHighlightIndirectFire}, {1004, kHighlightMineClearing},
                      {1005, kHighlightLeaders},   {1006, kHighlightHeadquarters},  {1007, kHighlightFixed}};
    for (const auto& h : highlights) {
        const int mode = h.mode;
        r.Bind(h.id, [v, mode] { v->SetHighlightMode(mode); },
               [v, mode](CommandState& s) { s.SetCheck(v->GetHighlightMode() == mode); });
    }
    // Kept out of the table because turning it on needs a selected organization and not just a
    // mode number.
    r.Bind(1003, [this] { OnHighlightOrganization(); },
           [v](CommandState& s) { s.SetCheck(v->GetHighlightMode() == kHighlightOrganization); });
    return 0;
}

// The mode is set first, so that OnMapScrolled works with the new view's position. OnCreate sets
// the first mode on the view itself and skips this step.
void CDisplayFrame::SetViewMode(int mode) {
    mapView_->SetViewMode(mode);
    OnMapScrolled();
}

// Steps from 2D zoomed out through 2D normal, 3D extreme zoom out and 3D zoom out to 3D normal,
// and stays there. OnZoomOut walks the same chain backwards, so a new mode has to be added to
// both.
void CDisplayFrame::OnZoomIn() {
    switch (mapView_->GetViewMode()) {
        case kView2DZoomOut: return SetViewMode(kView2DNormal);
        case kView2DNormal: return SetViewMode(kView3DExtremeZoomOut);
        case kView3DExtremeZoomOut: return SetViewMode(kView3DZoomOut);
        case kView3DZoomOut: return SetViewMode(kView3DNormal);
        default: return;
    }
}

void CDisplayFrame::OnZoomOut() {
    switch (mapView_->GetViewMode()) {
        case kView3DNormal: return SetViewMode(kView3DZoomOut);
        case kView3DZoomOut: return SetViewMode(kView3DExtremeZoomOut);
        case kView3DExtremeZoomOut: return SetViewMode(kView2DNormal);
        case kView2DNormal: return SetViewMode(kView2DZoomOut);
        default: return;
    }
}

void CDisplayFrame::OnRotateMap() {
    if (!mapView_->CanRotate()) return;
    // Paints at once instead of queueing, so the window is up to date before the rotation starts.
    repaint();
    mapView_->RotateMap();
    panel_->Redraw();
}

void CDisplayFrame::OnHighlightOrganization() {
    if (mapView_->GetHighlightMode() == kHighlightOrganization) {
        mapView_->SetHighlightMode(kHighlightOrganization);  // the same mode again: off
        return;
    }
    HighlightSelectedOrganization();
}

void CDisplayFrame::OnLocations() {
    // The dialog object is reused, so its contents are set up again before each showing.
    locations_->OnInitDialog();
    scenedit::RunModal(*locations_);
}

void CDisplayFrame::OnLocationPicked() {
    const IntPair hex = locations_->GetSelectedHex();
    // A negative first value stands for no hex, and the map stays where it is.
    if (hex.first < 0) return;
    ScrollToHex(hex.first, hex.second, false);
}

void CDisplayFrame::OnFindOrg() {
    scenario_->MarkOrgNodesOnMap();
    // Stays null while org is being constructed, so a selection callback fired from the
    // constructor does nothing instead of using a half-built dialog. The lambda holds it by
    // reference and sees the address once it is set below.
    COrganizationDialog* dialog = nullptr;
    COrganizationDialog org(this, scenario_.get(), [this, &dialog] {
        if (dialog) mapView_->HighlightOrganization(dialog->GetSelectedNode());
    });
    dialog = &org;
    const bool ok = scenedit::RunModal(org) == QDialog::Accepted;
    // OK and Cancel both leave the organization highlight on: Cancel with no
    // organization.
    mapView_->HighlightOrganization(ok ? org.GetSelectedNode() : nullptr);
}

void CDisplayFrame::OnJumpMap() {
    CJumpDialog jump(this, mapView_);
    if (scenedit::RunModal(jump) != QDialog::Accepted) return;
    repaint();
    mapView_->JumpToMapPoint({jump.GetPickedX(), jump.GetPickedY()});
    // Read after the jump, because the hex under the cursor depends on the new map position; read
    // earlier, it would select a hex of the old view.
    const HexPos hex = GetCursorHex();
    SelectHex(hex.column, hex.row);
}
