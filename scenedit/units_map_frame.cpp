/*
 * Carries out the editor's commands on the units and marks of the cursor hex, and on the off-board
 * artillery list. Unit commands take the selected rows, which count from 0, and turn them into the
 * positions counting from 1 that the scenario expects. A handler first refreshes the status, then
 * changes the scenario, and at the end redraws or reselects the hex and marks the document as
 * modified; a refused or cancelled command leaves before that. The chosen map tool stays in
 * mapTool_ between commands, and ApplyMapTool and ClearMapTool add or take away its mark.
 */
#include <QTreeWidgetItem>
#include <algorithm>

#include "gamedata/org_tree.h"
#include "gamedata/platoon_types.h"
#include "platform/ui/command_router.h"
#include "platform/ui/message_box.h"
#include "scenedit/editor_map_view.h"
#include "scenedit/scenario_dialogs.h"
#include "scenedit/forces_dialogs.h"
#include "scenedit/main_frame.h"
#include "scenedit/org_tree_ctrl.h"
#include "scenedit/unit_list_panel.h"

using platform::ui::CommandState;

namespace {

bool IsLeaderUnit(const UnitRecord& u) { return IsLeaderRef(u.type); }

// The rating of the unit's organisation node comes before the default of its type, and 6 serves a
// unit with neither. A node rated 5 therefore limits the unit to 5 even where the type's default
// is 7.
int MoraleCap(const UnitRecord& u) {
    if (u.orgNode) return u.orgNode->rating;
    return u.type ? u.type->GetDefaultMorale() : 6;
}

HexDirection StepDirection(int id) {
    switch (id) {
        case 501: return HexDirection(HexDirection::kDownLeft);
        case 502: return HexDirection(HexDirection::kDown);
        case 503: return HexDirection(HexDirection::kDownRight);
        case 504: return HexDirection(HexDirection::kUpLeft);
        case 505: return HexDirection(HexDirection::kUp);
        // Stands for 506, the last of the ids that OnCreate binds to OnStep.
        default: return HexDirection(HexDirection::kUpRight);
    }
}

}  // namespace

// Gives null both for a reference that is not in the catalogue and for an entry that is no platoon
// type, so callers need a single test.
const CPlatoonType* CUnitsMapFrame::FindPlatoonType(uint32_t reference) const {
    const CAvailableUnit* entry = scenario_->GetCatalogue().FindById(reference);
    return entry ? entry->AsPlatoonType() : nullptr;
}

int CUnitsMapFrame::OnCreate() {
    if (CStatusFrame::OnCreate() == -1) return -1;
    platform::ui::CommandRouter& r = Commands();
    // The id is captured by value, so each handler keeps its own number after the loop has moved
    // on.
    for (int id = 401; id <= 409; ++id) r.Bind(id, [this, id] { OnUnitValue(id); });
    r.Bind(410, [this] { OnStackOrder(410); });
    r.Bind(411, [this] { OnStackOrder(411); });
    r.Bind(412, [this] { OnLoadUnload(); });
    r.Bind(413, [this] { OnToggleDiggingIn(); });
    r.Bind(414, [this] { OnRemoveFromMap(); });
    r.Bind(415, [this] { OnForcesDialog(); });
    for (int id = 501; id <= 506; ++id) r.Bind(id, [this, id] { OnStep(id); });
    r.Bind(507, [this] { OnTurn(false); });
    r.Bind(508, [this] { OnTurn(true); });
    r.Bind(509, [this] { OnAlign(false); });
    r.Bind(510, [this] { OnAlign(true); });
    r.Bind(1302, [this] { OnCycleStack(); });
    const struct {
        int id;
        int tool;
    } tools[] = {{301, kToolImproved}, {302, kToolTrench}, {303, kToolBlocked}, {305, kToolMines},
                 {306, kToolBunker},   {307, kToolPillbox}, {308, kToolCaves},  {309, kToolWrecks},
                 {310, kToolRubble}};
    for (const auto& t : tools) {
        // Copied out because the table is local to OnCreate, while the handlers run long after it
        // has returned. The second function of the binding puts the check mark on the tool in
        // hand.
        const int tool = t.tool;
        r.Bind(t.id, [this, tool] { OnSelectTool(tool); }, [this, tool](CommandState& s) { s.SetCheck(mapTool_ == tool); });
    }
    r.Bind(313, [this] { OnToggleDamagedBridge(); });
    r.Bind(311, [this] { OnDamageHexSides(); });
    r.Bind(312, [this] { OnPontoonBridge(); });
    r.Bind(314, [this] { OnObjectiveHex(); });
    r.Bind(603, [this] { OnAddOffBoardArtillery(); });
    r.Bind(604, [this] { OnDeleteOffBoardArtillery(); });
    return 0;
}

bool CUnitsMapFrame::OnDocumentLoaded() {
    CStatusFrame::OnDocumentLoaded();
    forces_->FillTree();
    return true;
}

void CUnitsMapFrame::OnUnitValue(int id) {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    std::vector<int> rows = SelectedRows();
    CUnitList* stack = scenario_->GetStack(hex.column, hex.row);
    if (stack) {
        // The scenario gets a converted copy, and rows stays counted from 0 for the reselection at
        // the end.
        std::vector<int> positions = rows;
        ToOneBased(positions.data(), static_cast<int>(positions.size()));
        for (UnitNode* n : scenario_->ResolvePositions(hex.column, hex.row, positions)) {
            // A position may resolve to no unit, which is then skipped.
            if (!n) continue;
            UnitRecord& u = n->value;
            const bool leader = IsLeaderUnit(u);
            switch (id) {
                case 401:
                    // The strength of the type is the ceiling, so a unit without a type cannot be
                    // raised.
                    if (u.type && u.strength < u.type->strength) ++u.strength;
                    break;
                case 402:
                    // Leaders are never lowered here, and other units stop at 1: this command does
                    // not destroy a unit.
                    if (!leader && u.strength > 1) --u.strength;
                    break;
                case 403:
                    // With a cap of 6, a morale of 5 goes to 6 and then stays there.
                    if (u.morale < MoraleCap(u)) ++u.morale;
                    break;
                case 404:
                    if (!leader && u.morale > 1) --u.morale;
                    break;
                // Action points stay within 0 to 100.
                case 405: u.actionPoints = std::min(u.actionPoints + 5, 100); break;
                case 406: u.actionPoints = std::max(u.actionPoints - 5, 0); break;
                case 407:
                    // The flag can be taken off any unit but not put on a leader; fatigue below
                    // follows the same rule.
                    if (u.Has(kUnitDisrupted)) u.flags &= ~kUnitDisrupted;
                    else if (!leader) u.flags |= kUnitDisrupted;
                    break;
                case 408:
                    if (u.Has(kUnitFatigued)) u.flags &= ~kUnitFatigued;
                    else if (!leader) u.flags |= kUnitFatigued;
                    break;
                // Unlike the two flags above, this one also switches on for leaders.
                case 409: u.flags ^= kUnitFixed; break;
                default: break;
            }
        }
    }
    SelectHexWithMembers(hex.column, hex.row, rows.data(), static_cast<int>(rows.size()));
    MarkModified();
}

void CUnitsMapFrame::OnStackOrder(int id) {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    std::vector<int> positions = SelectedRows();
    ToOneBased(positions.data(), static_cast<int>(positions.size()));
    const CHeapString error = id == 410 ? scenario_->MoveSelectionToTop(hex.column, hex.row, positions)
                                        : scenario_->MoveSelectionToBottom(hex.column, hex.row, positions);
    // The scenario answers with an error text, and an empty one means success. After an error the
    // document is not marked as modified.
    if (error.Length()) return ReportError(error.c_str());
    MarkModified();
    RedrawCursorHex();
}

void CUnitsMapFrame::OnLoadUnload() {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    std::vector<int> positions = SelectedRows();
    ToOneBased(positions.data(), static_cast<int>(positions.size()));
    const CHeapString error = scenario_->LoadUnloadSelection(hex.column, hex.row, positions);
    if (error.Length()) return ReportError(error.c_str());
    MarkModified();
    // The rows are rebuilt from the positions as they stand after the call, leaving out those of 0
    // or below: 3, 0, 5 become rows 2 and 4.
    std::vector<int> rows;
    for (int p : positions)
        if (p > 0) rows.push_back(p - 1);
    SelectHexWithMembers(hex.column, hex.row, rows.data(), static_cast<int>(rows.size()));
}

void CUnitsMapFrame::OnToggleDiggingIn() {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    std::vector<int> positions = SelectedRows();
    ToOneBased(positions.data(), static_cast<int>(positions.size()));
    scenario_->ToggleDiggingIn(hex.column, hex.row, positions);
    MarkModified();
    RedrawCursorHex();
}

void CUnitsMapFrame::OnRemoveFromMap() {
    UpdateStatus();
    const int answer = platform::ui::ShowMessageBox("OK to remove selected units from map?", "Remove Dialog",
                                                    platform::ui::MessageButtons::kYesNo,
                                                    platform::ui::MessageIcon::kQuestion, this);
    if (answer != platform::ui::kAnswerYes) return;
    // Paints the window at once, where the question box had covered it, before the units are
    // removed.
    repaint();
    const HexPos hex = GetCursorHex();
    std::vector<int> positions = SelectedRows();
    // With nothing selected the document stays unmodified, even after a yes.
    if (positions.empty()) return;
    ToOneBased(positions.data(), static_cast<int>(positions.size()));
    scenario_->RemoveSelection(hex.column, hex.row, positions);
    MarkModified();
    // No rows are passed on, because the selected ones have just left the stack.
    RefreshHex(hex.column, hex.row, nullptr, 0);
    RedrawHex(hex.column, hex.row);
    forces_->FillTree();
}

void CUnitsMapFrame::OnForcesDialog() {
    UpdateStatus();
    forces_->show();
    forces_->raise();
}

void CUnitsMapFrame::OnStep(int id) {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    HexPos to;
    // At the edge of the map there is no neighbour in that direction, and the step does nothing.
    if (!scenario_->GetMap().GetNeighbour(StepDirection(id), hex.column, hex.row, to)) return;
    MoveSelectedUnits(to.column, to.row);
}

// Moves the selection of the cursor hex to another hex and selects it there. After an error the
// cursor and the selection stay where they were.
void CUnitsMapFrame::MoveSelectedUnits(int toColumn, int toRow) {
    const HexPos hex = GetCursorHex();
    std::vector<int> positions = SelectedRows();
    ToOneBased(positions.data(), static_cast<int>(positions.size()));
    const CHeapString error = scenario_->MoveSelectionToHex(hex.column, hex.row, toColumn, toRow, positions);
    if (error.Length()) return ReportError(error.c_str());
    // The hex left behind needs its own redraw, since the selection below deals with the target
    // hex.
    RedrawHex(hex.column, hex.row);
    // The same vector that went through the move is turned back into rows, so positions 1 and 3
    // select rows 0 and 2 of the target stack.
    ToZeroBased(positions.data(), static_cast<int>(positions.size()));
    SelectHexWithMembers(toColumn, toRow, positions.data(), static_cast<int>(positions.size()));
    MarkModified();
}

// Turns the selected units one step and then aligns their facings, in that order, so the alignment
// works on the facings already turned.
void CUnitsMapFrame::OnTurn(bool clockwise) {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    std::vector<int> rows = SelectedRows();
    std::vector<int> positions = rows;
    ToOneBased(positions.data(), static_cast<int>(positions.size()));
    if (clockwise) scenario_->TurnSelectionClockwise(hex.column, hex.row, positions);
    else scenario_->TurnSelectionCounterclockwise(hex.column, hex.row, positions);
    scenario_->AlignFacings(hex.column, hex.row, positions);
    SelectHexWithMembers(hex.column, hex.row, rows.data(), static_cast<int>(rows.size()));
    // The frame's own facing turns along, even with no unit selected. PlaceForcesSelection gives
    // it to the next unit, which makes these commands a way to set the facing before placing.
    facing_ = clockwise ? facing_.Clockwise() : facing_.CounterClockwise();
    MarkModified();
}

void CUnitsMapFrame::OnAlign(bool reversed) {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    std::vector<int> rows = SelectedRows();
    std::vector<int> positions = rows;
    ToOneBased(positions.data(), static_cast<int>(positions.size()));
    if (reversed) scenario_->AlignFacingsReversed(hex.column, hex.row, positions);
    else scenario_->AlignFacings(hex.column, hex.row, positions);
    SelectHexWithMembers(hex.column, hex.row, rows.data(), static_cast<int>(rows.size()));
    MarkModified();
}

void CUnitsMapFrame::OnCycleStack() {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    scenario_->CycleStack(hex.column, hex.row);
    MarkModified();
    RedrawCursorHex();
}

void CUnitsMapFrame::OnSelectTool(int tool) {
    UpdateStatus();
    // Choosing the tool already in hand puts it away, which also clears its check mark.
    mapTool_ = mapTool_ == tool ? kToolNone : tool;
}

// Puts the platoon chosen in the Forces tree on the map with the current facing. A missing
// selection and a node that is no platoon type give the same message.
void CUnitsMapFrame::PlaceForcesSelection(int column, int row) {
    COrgNode* node = forces_->GetSelectedNode();
    const CPlatoonType* type = node ? FindPlatoonType(node->reference) : nullptr;
    if (!node || !type) return ReportError("Selection may not be placed on map");
    UnitRecord unit(type, node);
    unit.facing = facing_;
    const CHeapString error = scenario_->PlaceUnit(unit, column, row);
    if (error.Length()) return ReportError(error.c_str());
    forces_->ReselectFirst();
    // The stack is counted after the placing so that its last row can be selected: with three
    // units count is 3 and the row is 2.
    int count = 0;
    if (const CUnitList* stack = scenario_->GetStack(column, row))
        for (const UnitNode* n = stack->First(); n; n = n->next) ++count;
    const int last = count - 1;
    SelectHexWithMembers(column, row, &last, 1);
    MarkModified();
}

void CUnitsMapFrame::ApplyMapTool() {
    const HexPos hex = GetCursorHex();
    HexMarks* marks = scenario_->GetHexMarks(hex.column, hex.row);
    // Without marks for the hex or a tool in hand nothing is drawn or marked as modified.
    if (!marks || mapTool_ == kToolNone) return;
    uint32_t& f = marks->flags;
    switch (mapTool_) {
        case kToolMines:
            // Each use goes one step up. A beach or shallow-water hex runs through beach mines,
            // then levels 1, 2 and 3; other hexes begin at level 1. At level 3 nothing more is
            // added.
            if (f & kHexBeachMines) f = (f & ~kHexBeachMines) | kHexMines1;
            else if (f & kHexMines1) f = (f & ~kHexMines1) | kHexMines2;
            else if (f & kHexMines2) f = (f & ~kHexMines2) | kHexMines3;
            else if (!(f & kHexMines3))
                f |= scenario_->IsBeachOrShallowWater(hex.column, hex.row) ? kHexBeachMines : kHexMines1;
            break;
        case kToolBlocked: f |= kHexBlocked; break;
        case kToolImproved:
        case kToolBunker:
        case kToolPillbox:
        case kToolCaves:
            // Clearing the mask first leaves one kind of position in the hex. The number of the
            // tool is itself the flag that is set, so the tool constants of these four cases must
            // keep the values of their flags.
            f = (f & ~kHexPositionMask) | static_cast<uint32_t>(mapTool_);
            break;
        case kToolTrench:
            f = (f & ~kHexPositionMask) | kHexTrench;
            // In a 3D mode the whole view is drawn again; otherwise the redraw of the cursor hex
            // below is enough.
            if (Is3DMode(mapView_->GetViewMode())) mapView_->Redraw();
            break;
        case kToolRubble:
            // Leaves the function and not just the switch, so a refused hex is neither redrawn nor
            // marked as modified.
            if (!scenario_->GetMap().IsRubbleTerrain(hex.column, hex.row)) return;
            f |= kHexRubble;
            mapView_->Redraw();
            break;
        case kToolWrecks:
            // Wrecks are a count and not a flag, so the scenario adds one and keeps to its cap.
            scenario_->AddWrecksCapped(hex.column, hex.row, 1, false);
            mapView_->UpdateFireAnimation(hex.column, hex.row);
            break;
        default: return;
    }
    RedrawCursorHex();
    MarkModified();
}

// Takes back one step of the current tool in the given hex, which need not be the cursor hex.
// Returns false, with nothing changed, when no tool is in hand or the hex has no marks.
bool CUnitsMapFrame::ClearMapTool(int column, int row) {
    if (mapTool_ == kToolNone) return false;
    HexMarks* marks = scenario_->GetHexMarks(column, row);
    if (!marks) return false;
    uint32_t& f = marks->flags;
    switch (mapTool_) {
        case kToolTrench:
            f &= ~kHexTrench;
            if (Is3DMode(mapView_->GetViewMode())) mapView_->Redraw();
            break;
        case kToolRubble:
            f &= ~kHexRubble;
            mapView_->Redraw();
            break;
        case kToolWrecks:
            // The test keeps the count from going below zero.
            if (scenario_->GetWrecks(column, row) >= 1) {
                marks->wrecks -= 1;
                mapView_->RemoveFireAnimations(column, row);
            }
            break;
        case kToolMines:
            // Goes down the steps of ApplyMapTool: level 3 to 2, then 1. From level 1 a beach or
            // shallow-water hex goes to beach mines and any other hex to none; beach mines then go
            // to none.
            if (f & kHexBeachMines) f &= ~kHexBeachMines;
            else if (f & kHexMines1) {
                f &= ~kHexMines1;
                if (scenario_->IsBeachOrShallowWater(column, row)) f |= kHexBeachMines;
            } else if (f & kHexMines2) f = (f & ~kHexMines2) | kHexMines1;
            else if (f & kHexMines3) f = (f & ~kHexMines3) | kHexMines2;
            break;
        // The number of the tool is used as the flag to clear, so a tool handled here must have
        // the value of the bit that ApplyMapTool sets.
        default: f &= ~static_cast<uint32_t>(mapTool_); break;
    }
    SelectHex(column, row);
    MarkModified();
    return true;
}

void CUnitsMapFrame::OnToggleDamagedBridge() {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    HexMarks* marks = scenario_->GetHexMarks(hex.column, hex.row);
    if (!marks) return;
    // Damage can be taken off any hex, but put only on one with a bridge.
    if (marks->flags & kHexDamagedBridge) marks->flags &= ~kHexDamagedBridge;
    else if (scenario_->GetMap().HasBridge(hex.column, hex.row)) marks->flags |= kHexDamagedBridge;
    mapView_->Redraw();
    RedrawCursorHex();
    MarkModified();
}

void CUnitsMapFrame::OnDamageHexSides() {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    // The dialog has already stored its sides when it returns true. On a rotated map they are read
    // back and turned into map directions, or the damage would lie on the wrong sides.
    if (!scenedit::RunDamageDialog(*scenario_, hex, this)) return;
    // The dialog shows the sides as they lie on the screen.
    if (mapView_->IsRotated())
        if (const HexMarks* marks = scenario_->GetHexMarks(hex.column, hex.row))
            scenario_->SetDamagedHexSides(hex.column, hex.row, mapView_->RotateDirectionSet(marks->damagedSides));
    mapView_->Redraw();
    RedrawCursorHex();
    MarkModified();
}

void CUnitsMapFrame::OnPontoonBridge() {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    if (!scenedit::RunPontoonDialog(*scenario_, hex, this)) return;
    RedrawCursorHex();
    MarkModified();
}

void CUnitsMapFrame::OnObjectiveHex() {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    if (!scenedit::RunObjectiveHexDialog(*scenario_, hex, this)) return;
    // The test matters because the call is a switch: with the objectives already shown it would
    // hide them.
    if (!mapView_->AreObjectivesShown()) mapView_->ToggleObjectives();
    RedrawHex(hex.column, hex.row);
    MarkModified();
}

void CUnitsMapFrame::OnAddOffBoardArtillery() {
    UpdateStatus();
    // Filled in by the dialog and read only after it was accepted.
    HexPos chosen;
    if (!scenedit::RunAddOffBoardDialog(*scenario_, *dialogHost_, this, chosen)) return;
    // Only an indirect-fire platoon of the Forces tree goes off the board.
    if (!scenedit::AddOffBoardArtillery(*scenario_, forces_->GetSelectedNode(), chosen)) return;
    forces_->ReselectFirst();
    MarkModified();
}

void CUnitsMapFrame::OnDeleteOffBoardArtillery() {
    UpdateStatus();
    if (!scenedit::RunDeleteOffBoardDialog(*scenario_, this)) return;
    repaint();
    // The whole tree is filled again here, whereas adding artillery only moves its selection.
    forces_->FillTree();
    MarkModified();
}
