/*
 * Puts the scenario editor's main window together and keeps its parts in step: map view, unit list
 * panel, info box and status panes all show one scenario. The constructor makes the objects, and
 * OnCreate then creates the windows, fills the command router and reads the options. The option,
 * settings and status layers each call the OnCreate below them before they bind their own
 * commands. Map clicks and list changes arrive as callbacks, which mostly take the cursor hex from
 * the map view and refresh the panel or the info box.
 */
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <span>

#include "gamedata/nations.h"
#include "platform/core/codepage.h"
#include "platform/core/text_reader.h"
#include "platform/ui/beep.h"
#include "platform/ui/command_router.h"
#include "platform/ui/image_list.h"
#include "platform/ui/message_box.h"
#include "platform/ui/status_panes.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/wait_dialog.h"
#include "scenedit/editor_commands.h"
#include "scenedit/editor_keys.h"
#include "scenedit/editor_map_view.h"
#include "scenedit/forces_dialogs.h"
#include "scenedit/frame_dialog_host.h"
#include "scenedit/frame_layout.h"
#include "scenedit/info_box.h"
#include "scenedit/main_frame.h"
#include "scenedit/profile_options.h"
#include "scenedit/unit_list_panel.h"

using platform::ui::CommandState;

namespace {

// Shared by all frames of the process, so the start-up check runs for the first frame shown and
// not again until ResetFirstPaint.
bool g_firstPaint = true;
constexpr size_t kMaxSelectedRows = 128;

// Menu titles and scenario titles are held as Windows-1252 bytes and must be converted before Qt
// can show them.
QString Text(std::string_view bytes) { return QString::fromStdString(platform::Cp1252ToUtf8(bytes)); }

void Box(const std::string& text, const char* caption, platform::ui::MessageIcon icon, QWidget* owner) {
    platform::ui::ShowMessageBox(text, caption, platform::ui::MessageButtons::kOk, icon, owner);
}

}  // namespace

// ---- construction ----------------------------------------------------------------------

CEditorFrame::CEditorFrame(const char* commandLineFileName, OptionStore* options, QWidget* parent)
    : CDocumentFrame(nullptr, parent), commandLineFileName_(commandLineFileName), options_(options) {
    // A store passed in stays the caller's and must outlive the frame, because the destructor may
    // still write to it. Without one the frame makes and owns a profile store.
    if (!options_) {
        ownOptions_ = std::make_unique<ProfileOptionStore>();
        options_ = ownOptions_.get();
    }
    SetSideNames("Allied", "Axis");
    setWindowTitle(kEditorTitle);
    scenario_ = std::make_unique<CScenario>();
    client_ = new QWidget(this);
    setCentralWidget(client_);
    mapView_ = new EditorMapView(scenario_.get(), 0, 0, client_);
    panel_ = new CUnitListPanel(scenario_.get(), client_);
    // Selection changes in the list come back through OnUnitListSelChange, which passes the rows
    // on to the map view.
    panel_->SetSelectionListener(
        std::make_unique<CMemberCallback<CEditorFrame, void()>>(this, &CEditorFrame::OnUnitListSelChange));
    infoBoxHost_ = std::make_unique<FrameInfoBoxHost>(this);
    cardFigures_ = std::make_unique<FrameCardFigures>(this);
    // The info box is given this same painter below, so the figure source set here serves the
    // cards of both.
    panel_->Painter().SetFigureSource(cardFigures_.get());
    infoBox_ = new CInfoBox(scenario_.get(), &panel_->Painter(), infoBoxHost_.get());
    forces_ = new CUnitDialog(scenario_.get(), this);
    dialogHost_ = std::make_unique<FrameDialogHost>(this);
}

CEditorFrame::~CEditorFrame() {
    // This must come before the deletes below, since CurrentOptions asks the map view for most of
    // the values. The flag prevents a second write when the options were already saved.
    if (!optionsWritten_) WriteOptions();
    // The filters are taken off before the windows go, so that events sent during the teardown no
    // longer reach eventFilter, which uses those windows.
    qApp->removeEventFilter(this);
    client_->removeEventFilter(this);
    // The windows on the scenario go before it: the info box before the panel
    // whose painter it draws with, the panel before its figure source.
    delete infoBox_;
    infoBox_ = nullptr;
    panel_->Painter().SetFigureSource(nullptr);
    delete panel_;
    panel_ = nullptr;
    delete mapView_;
    mapView_ = nullptr;
    delete forces_;
    forces_ = nullptr;
}

void CEditorFrame::ResetFirstPaint() { g_firstPaint = true; }

// Gives 0 on success and -1 as soon as one window cannot be created; the derived layers pass the
// -1 on. The router gets its texts first, then the tool bar and the menus are built from it.
int CEditorFrame::OnCreate() {
    status_ = new platform::ui::StatusPanes({50}, "Ready", this);
    setStatusBar(status_);
    status_->SetPaneText(1, CursorHexPaneText(0, 0));

    platform::ui::CommandRouter& router = Commands();
    for (const EditorMenu& menu : ScenarioEditorMenus())
        for (const EditorMenuItem& item : menu.items)
            if (item.id) router.SetMenuText(item.id, item.text);
    for (int id : ScenarioEditorToolBarSlots()) {
        // A slot of 0 holds no command and needs no text.
        if (!id) continue;
        if (const char* text = ScenarioEditorStatusText(id)) {
            router.SetStatusText(id, text);
        } else if (const char* menuText = ScenarioEditorMenuText(id)) {
            // Without a status text of its own, a tool bar command uses its menu text for both
            // status line and tool tip. For 508, "&Turn Clockwise" would become "Turn
            // Clockwise\nTurn Clockwise".
            std::string plain;
            for (const char* p = menuText; *p; ++p)
                if (*p != '&') plain += *p;
            router.SetStatusText(id, plain + "\n" + plain);
        }
    }
    // These ids get their status text whether or not the tool bar has a slot for them; 308, for
    // one, is in no menu either.
    for (int id : {101, 102, 103, 104, 105, 201, 202, 203, 204, 308, 415, 601, 602, 605, 606, 801, 802, 901, 918, 1003})
        if (const char* text = ScenarioEditorStatusText(id)) router.SetStatusText(id, text);

    toolBar_ = new platform::ui::WrappingToolBar(&router, client_);
    const QImage faces(":/vnedit/TOOLBAR");
    toolBar_->SetButtons(ScenarioEditorToolBarSlots(), platform::ui::MaskedImageList(faces, 17, qRgb(255, 255, 255)));

    // The empty rectangles are only placeholders: OnSize gives the map and the panel their real
    // geometry.
    if (!mapView_->Create(client_, QRect())) return -1;
    // The map view offers only a toggle, so the state is asked first; tracking is on after this
    // line whatever it was before.
    if (!mapView_->IsTargetTracking()) mapView_->ToggleTargetTracking();
    if (!panel_->Create(client_, QRect())) return -1;
    // A tool window of its own above the frame, owned by it.
    if (!infoBox_->Create(this, QRect())) return -1;
    infoBox_->Show(false);

    for (const EditorMenu& menu : ScenarioEditorMenus()) {
        QMenu* m = menuBar()->addMenu(Text(menu.title));
        for (const EditorMenuItem& item : menu.items) {
            if (item.id == 0) m->addSeparator();
            else m->addAction(router.Action(item.id));
        }
        router.WatchMenu(m);
    }
    QCursor place(Qt::CrossCursor), move(Qt::SizeAllCursor);
    const QImage placeImage(":/vnedit/1006"), moveImage(":/vnedit/1007");
    if (!placeImage.isNull()) place = QCursor(QPixmap::fromImage(placeImage.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor).isNull() ? placeImage : placeImage));
    if (!moveImage.isNull()) move = QCursor(QPixmap::fromImage(moveImage));
    mapView_->SetModeCursor(0, place);
    mapView_->SetModeCursor(1, move);

    // placeMode_ is the chosen mode, 1 for placing and 0 for moving. Handlers should ask
    // IsPlaceMode instead, because a held Ctrl key reverses the choice.
    router.Bind(1401, [this] { placeMode_ = 1; }, [this](CommandState& s) { UpdatePlaceMoveCursor(s, true); });
    router.Bind(1402, [this] { placeMode_ = 0; }, [this](CommandState& s) { UpdatePlaceMoveCursor(s, false); });
    router.Bind(1303, [this] { mapView_->ToggleTargetTracking(); });
    router.Bind(1501, [this] { mapView_->LineUp(); mapView_->UpdateWindow(); });
    router.Bind(1502, [this] { mapView_->LineDown(); mapView_->UpdateWindow(); });
    router.Bind(1503, [this] { mapView_->LineLeft(); mapView_->UpdateWindow(); });
    router.Bind(1504, [this] { mapView_->LineRight(); mapView_->UpdateWindow(); });

    // The application-wide filter sees Shift and Ctrl whichever child window has the keyboard
    // focus; the one on client_ is there for its size changes.
    qApp->installEventFilter(this);
    client_->installEventFilter(this);
    // The options go straight into the map view, so they are read only after it has been created.
    ReadOptions();
    return 0;
}

// Serves both mode commands, so exactly one of them is checked. The cursor numbers run against
// placeMode_: 0 is the placing cursor and 1 the moving cursor, as set in OnCreate.
void CEditorFrame::UpdatePlaceMoveCursor(CommandState& state, bool place) {
    const bool placing = IsPlaceMode();
    state.SetCheck(place ? placing : !placing);
    mapView_->SetCursorMode(placing ? 0 : 1);
}

// ---- layout ----------------------------------------------------------------------------

void CEditorFrame::OnSize() {
    // The tool bar is null until OnCreate has made it, and a minimized window has no useful size
    // to lay out.
    if (isMinimized() || !toolBar_) return;
    const int w = client_->width(), h = client_->height();
    // Wrapping comes first, because the number of tool bar rows depends on the width and their
    // height decides where the map and the panel begin.
    toolBar_->Wrap(w);
    toolBar_->setGeometry(0, 0, w, toolBar_->RowsHeight());
    const EditorFrameLayout layout =
        ComputeEditorFrameLayout(w, h, toolBar_->RowsHeight(), 0, panel_->GetPanelWidth(), unitList_);
    mapView_->setGeometry(layout.map.x, layout.map.y, layout.map.width, layout.map.height);
    panel_->setGeometry(layout.panel.x, layout.panel.y, layout.panel.width, layout.panel.height);
    panel_->setVisible(layout.panelShown);
    if (unitList_) {
        infoBox_->hide();
    } else {
        // The info box is a window of its own and not a child of client_, so its corner is
        // converted to screen coordinates.
        const QPoint corner = client_->mapToGlobal(QPoint(layout.infoBoxRight, layout.infoBoxTop));
        infoBox_->MoveTo(corner.x(), corner.y());
        infoBox_->Refresh();
    }
    QueueCheckDataChanged();
}

bool CEditorFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) OnSize();
    // Keys count only while this frame is the active window, so Shift and Ctrl typed in a dialog
    // change nothing here. The event is passed on afterwards and still reaches the focused window.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && isActiveWindow()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool down = event->type() == QEvent::KeyPress;
        if (key->key() == Qt::Key_Shift) OnShiftKey(down, key->isAutoRepeat());
        if (key->key() == Qt::Key_Control && !key->isAutoRepeat()) SetCtrlHeld(down);
    }
    return CDocumentFrame::eventFilter(watched, event);
}

void CEditorFrame::keyPressEvent(QKeyEvent* event) { CDocumentFrame::keyPressEvent(event); }
void CEditorFrame::keyReleaseEvent(QKeyEvent* event) { CDocumentFrame::keyReleaseEvent(event); }

void CEditorFrame::OnShiftKey(bool down, bool autoRepeat) {
    if (down && autoRepeat) return;
    // Labels show for as long as Shift is held; comparing first avoids a needless call when they
    // are already in the wanted state.
    if (mapView_->AreLocationLabelsShown() != down) mapView_->ShowLocationLabels(down);
}

void CEditorFrame::SetCtrlHeld(bool held) {
    ctrlHeld_ = held;
    Commands().RefreshStates();
}

bool CEditorFrame::IsPlaceMode() const {
    // Ctrl swaps the two modes while it is held: with placeMode_ 1 it gives moving, with 0
    // placing. The live keyboard state is asked as well, since ctrlHeld_ misses a Ctrl press made
    // while another window was active.
    const bool ctrl = ctrlHeld_ || (QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    return ctrl ? placeMode_ == 0 : placeMode_ != 0;
}

// ---- start-up and reload ---------------------------------------------------------------

void CEditorFrame::showEvent(QShowEvent* event) {
    CDocumentFrame::showEvent(event);
    OnFirstShow();
}

void CEditorFrame::OnFirstShow() {
    if (!g_firstPaint) return;
    g_firstPaint = false;
    // The check waits until the show event is finished, because its message box must not open in
    // the middle of showing the frame.
    QTimer::singleShot(0, this, [this] { OnStartup(); });
}

bool CEditorFrame::OnStartup() {
    const std::string& error = scenario_->GetCatalogueError();
    if (!error.empty()) Box(error, "Startup Error", platform::ui::MessageIcon::kWarning, this);
    update();
    return error.empty();
}

void CEditorFrame::changeEvent(QEvent* event) {
    CDocumentFrame::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isMinimized()) QueueCheckDataChanged();
}

void CEditorFrame::QueueCheckDataChanged() {
    if (checkQueued_) return;
    checkQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // However many resize and activation events ask, one check is queued at a time. The flag
        // is cleared before the check runs, so a request made while its question is open is queued
        // again instead of being lost.
        checkQueued_ = false;
        CheckDataChanged();
    });
}

void CEditorFrame::CheckDataChanged() {
    // The scenario tells a change once; it stays pending until the reload.
    if (scenario_->HasDataChanged()) dataChangePending_ = true;
    if (!dataChangePending_ || platform::ui::IsMessageBoxOpen()) return;
    const int answer = platform::ui::ShowMessageBox("Scenario data has changed.  Do you want to reload?",
                                                    "Scenario Data Change", platform::ui::MessageButtons::kYesNo,
                                                    platform::ui::MessageIcon::kWarning, this);
    // Both "No" here and a cancelled save prompt below leave the change pending, so a later check
    // asks again.
    if (answer != platform::ui::kAnswerYes) return;
    if (!QuerySaveChanges()) return;
    SetModified(false);
    dataChangePending_ = false;
    repaint();
    const std::string name = GetFileName();
    // The order matters: the folder is set before Load, the map is reset to the loaded data, and
    // only then is the scenario file read again. An error from Load is shown but does not stop the
    // rest, and an untitled document has no file to read.
    scenario_->SetDocumentFolder(GetFileFolder());
    const std::string error = scenario_->Load();
    if (!error.empty()) platform::ui::ShowMessageBox(error, "Startup Error");
    mapView_->ResetForScenario(scenario_->Header().conditions, true);
    if (!name.empty()) OpenScenarioFile(name);
}

void CEditorFrame::OpenScenarioFile(const std::string& name) {
    // The name is taken before the file is opened, so unlike in LoadDocumentFile it stays when the
    // open fails. The modified flag is not cleared here; the reload does that beforehand.
    SetFileName(name);
    platform::TextReader in;
    if (!in.Open(name)) {
        Box("Unable to open scenario file", "File Open Error", platform::ui::MessageIcon::kWarning, this);
        return;
    }
    if (!ReadDocument(in)) {
        // What was read stays, untitled and modified: no Save overwrites the
        // file that could not be read.
        SetFileName("");
        SetModified(true);
        Box("Error reading scenario file", "File Read Error", platform::ui::MessageIcon::kWarning, this);
    }
}

// ---- options ---------------------------------------------------------------------------

void CEditorFrame::ReadOptions() {
    const EditorOptions o = ReadEditorOptions(*options_);
    prompt_ = o.prompt;
    mapView_->beepOnError = o.beep;
    // Blinking, icons and outlines can only be toggled, so each is compared with the wanted value
    // first. A plain toggle would turn an option off that was already on.
    if (!o.blink && mapView_->IsHotSpotBlinking()) mapView_->ToggleHotSpotBlink();
    if (o.blink && !mapView_->IsHotSpotBlinking()) mapView_->ToggleHotSpotBlink();
    mapView_->SetAutoScroll(o.autoScroll);
    mapView_->smoothScroll = o.smooth;
    if (o.icons != mapView_->AreGraphicalIconsOn()) mapView_->ToggleGraphicalIcons();
    // Only the flag changes here; the panel and the info box change places at the next OnSize.
    unitList_ = o.list;
    if (o.outlines != mapView_->AreHexOutlinesOn()) mapView_->ToggleHexOutlines();
}

// The counterpart of ReadOptions. The map view holds the live values, so changes made through the
// Options menu are included without any further bookkeeping.
EditorOptions CEditorFrame::CurrentOptions() const {
    EditorOptions o;
    o.prompt = prompt_;
    o.beep = mapView_->beepOnError;
    o.blink = mapView_->IsHotSpotBlinking();
    o.autoScroll = mapView_->IsAutoScroll();
    o.smooth = mapView_->smoothScroll;
    o.icons = mapView_->AreGraphicalIconsOn();
    o.list = unitList_;
    o.outlines = mapView_->AreHexOutlinesOn();
    return o;
}

void CEditorFrame::WriteOptions() {
    optionsWritten_ = true;
    WriteEditorOptions(CurrentOptions(), *options_);
}

// ---- documents -------------------------------------------------------------------------

void CEditorFrame::OnDocumentNew() {
    scenario_->NewScenario();
    SetModified(false);
    UpdateStatus();
    mapView_->Redraw();
    setWindowTitle(Text(scenario_->GetTitle()));
    ShowTurnCaption();
    const HexPos hex = GetCursorHex();
    RefreshHex(hex.column, hex.row, nullptr, 0);
}

bool CEditorFrame::OnDocumentLoaded() {
    UpdateStatus();
    mapView_->ReloadScenario();
    const HexPos hot = GetCursorHex();
    RefreshHex(hot.column, hot.row, nullptr, 0);
    setWindowTitle(Text(scenario_->GetTitle()));
    ShowTurnCaption();
    // The mean of the hexes that hold units.
    const CTurnRecord& map = scenario_->GetMap();
    // Each occupied hex counts once, however many units it holds, and the division drops
    // fractions. Stacks at (2,4) and (5,9) give 7/2 = 3 and 13/2 = 6, so the view goes to (3,6); a
    // map without units goes to (0,0).
    long sumC = 0, sumR = 0, n = 0;
    for (int c = 0; c < map.GetColumns(); ++c)
        for (int r = 0; r < map.GetRows(); ++r)
            if (const CUnitList* stack = scenario_->GetStack(c, r); stack && !stack->IsEmpty()) {
                sumC += c;
                sumR += r;
                ++n;
            }
    ScrollToHex(n ? static_cast<int>(sumC / n) : 0, n ? static_cast<int>(sumR / n) : 0, true);
    return true;
}

std::string CEditorFrame::GetTurnCaption() const { return scenario_->GetTurnCaption(); }

void CEditorFrame::ToggleGraphicalIcons() { mapView_->ToggleGraphicalIcons(); }

// ---- map callbacks ---------------------------------------------------------------------

HexPos CEditorFrame::GetCursorHex() const { return mapView_->GetMapHotSpot(); }

std::vector<int> CEditorFrame::SelectedRows() const {
    const HexPos hex = GetCursorHex();
    // The row numbers belong to the hex the panel shows. When that is not the cursor hex they
    // would name units of another stack, so the selection counts as empty.
    if (panel_->HexColumn() != hex.column || panel_->HexRow() != hex.row) return {};
    // The list follows the stack, but the stack may have changed since: only
    // rows that still name a unit count, and at most 128 of them.
    int units = 0;
    if (const CUnitList* stack = scenario_->GetStack(hex.column, hex.row))
        for (const UnitNode* n = stack->First(); n; n = n->next) ++units;
    std::vector<int> rows;
    for (int row : panel_->SelectedRows())
        if (row < units && rows.size() < kMaxSelectedRows) rows.push_back(row);
    return rows;
}

void CEditorFrame::SetInfoBoxOpaque(bool opaque) {
    infoBoxOpaque_ = opaque;
    infoBox_->SetOpaque(opaque);
}

void CEditorFrame::OnMapLButtonDown() {
    UpdateStatus();
    // The map tools belong to a derived layer, so a frame without that layer skips them. The tool
    // runs before SelectStackUnit, which then shows the stack as the tool left it.
    if (auto* units = dynamic_cast<CUnitsMapFrame*>(this)) units->ApplyMapTool();
    SelectStackUnit();
}

void CEditorFrame::OnMapDblClk() {
    panel_->SelectAll();
    if (!unitList_) infoBox_->Refresh();
}

void CEditorFrame::OnMapRButtonDown() {
    UpdateStatus();
    auto* units = dynamic_cast<CUnitsMapFrame*>(this);
    if (!units) return;
    // The hover hex is a position in the view; RotateHex turns it into the map hex, which differs
    // when the map is shown from the opposite side.
    const HexPos target = mapView_->RotateHex(mapView_->GetHoverHex());
    // In move mode the selected units go to the target hex. In place mode the active map tool may
    // use the click to clear something, and only when it does not is the selection of the Forces
    // dialog placed.
    if (!IsPlaceMode()) {
        units->MoveSelectedUnits(target.column, target.row);
    } else if (!units->ClearMapTool(target.column, target.row)) {
        units->PlaceForcesSelection(target.column, target.row);
    }
}

void CEditorFrame::OnMapScrolled() {
    if (!unitList_) infoBox_->Refresh();
}

void CEditorFrame::OnMapHover() {
    if (unitList_) return;
    // The unit under the mouse comes first, then the unit last clicked; an index of -1 means there
    // is none. Both hexes are turned into map hexes before ShowUnit.
    HexPos hex = mapView_->GetTargetHex();
    int index = mapView_->GetTargetStackIndex();
    if (index == -1) {
        hex = mapView_->RotateHex(mapView_->GetHotSpot());
        index = mapView_->GetClickedStackIndex();
        if (index == -1) {
            // With no unit to show, the box is hidden in the 3D views only; in the 2D views it
            // stays as it is.
            if (Is3DMode(mapView_->GetViewMode())) infoBox_->Show(false);
            return;
        }
    } else {
        hex = mapView_->RotateHex(hex);
    }
    infoBox_->ShowUnit(hex.column, hex.row, index);
}

void CEditorFrame::OnUnitListSelChange() {
    std::vector<int> rows = SelectedRows();
    mapView_->SetSelectedStackMembers(rows.data(), static_cast<int>(rows.size()));
    if (mapView_->GetHighlightMode() == kHighlightOrganization) HighlightSelectedOrganization();
}

// ---- refresh helpers -------------------------------------------------------------------

void CEditorFrame::ShowStatusText(const std::string& text) {
    // The panes exist only from OnCreate on, so an earlier status text is dropped.
    if (status_) status_->SetPaneText(0, text);
}

void CEditorFrame::ReportError(const std::string& text) {
    ShowStatusText(text);
    if (mapView_->beepOnError) platform::ui::Beep();
}

void CEditorFrame::ShowTurnCaption() { ShowStatusText(GetTurnCaption()); }

void CEditorFrame::UpdateStatus() {
    // The scenario data keeps no pending hex of its own: every command
    // redraws the hexes it changed.
    ShowTurnCaption();
}

void CEditorFrame::RefreshHex(int x, int y, const int* rows, int count) {
    // A null pointer means that no row is selected, and count is then ignored.
    const std::span<const int> selected(rows, rows ? static_cast<size_t>(count) : 0);
    panel_->ShowHex(x, y, selected);
    if (!unitList_) infoBox_->ShowHex(x, y, selected);
    if (status_) status_->SetPaneText(1, CursorHexPaneText(x, y));
}

void CEditorFrame::RedrawCursorHex() {
    // Selected members are positions in the stack, and after a change the same position may be
    // another unit, so the selection is dropped before the hex is drawn.
    mapView_->ClearSelectedStackMembers();
    const HexPos hex = GetCursorHex();
    mapView_->RedrawMapHexAt(hex.column, hex.row);
    RefreshHex(hex.column, hex.row, nullptr, 0);
}

void CEditorFrame::RedrawHex(int x, int y) {
    const HexPos hex = GetCursorHex();
    // The panel, the info box and the position pane follow the cursor hex, so any other hex needs
    // only its drawing on the map.
    const bool cursor = hex.column == x && hex.row == y;
    if (cursor) mapView_->ClearSelectedStackMembers();
    mapView_->RedrawMapHexAt(x, y);
    if (cursor) RefreshHex(x, y, nullptr, 0);
}

void CEditorFrame::SelectHex(int x, int y) {
    mapView_->SelectMapHex(x, y);
    RefreshHex(x, y, nullptr, 0);
}

void CEditorFrame::SelectHexWithMembers(int x, int y, const int* rows, int count) {
    mapView_->SelectMapHexWithMembers(x, y, rows, count);
    RefreshHex(x, y, rows, count);
}

void CEditorFrame::ScrollToHex(int x, int y, bool centre) {
    mapView_->ScrollToMapHex(x, y, centre);
    SelectHex(x, y);
}

void CEditorFrame::SelectStackUnit() {
    const HexPos hex = GetCursorHex();
    const int index = mapView_->GetClickedStackIndex();
    const bool panelHex = panel_->HexColumn() == hex.column && panel_->HexRow() == hex.row;
    if (index == -1) {
        const int mode = mapView_->GetViewMode();
        // A click beside the units of the hex already shown keeps the list selection in these two
        // views. In the other views, or on another hex, the panel is filled anew with nothing
        // selected.
        if (panelHex && (mode == kView2DNormal || mode == kView2DZoomOut)) return;
        RefreshHex(hex.column, hex.row, nullptr, 0);
        return;
    }
    // With target tracking off, clicks on the same hex add units to the selection or take them out
    // one by one. Otherwise the hex is shown again with the clicked unit selected.
    if (panelHex && !mapView_->IsTargetTracking()) {
        panel_->SetUnitSelected(index, !panel_->IsRowSelected(index));
    } else {
        panel_->ShowHexSelect(hex.column, hex.row, index, true);
    }
    if (!unitList_) infoBox_->ShowUnit(hex.column, hex.row, index);
    if (status_) status_->SetPaneText(1, CursorHexPaneText(hex.column, hex.row));
}

void CEditorFrame::ToOneBased(int* rows, int n) {
    // Changes the caller's array in place: rows 0 and 2 become 1 and 3. ToZeroBased is the exact
    // reverse, so the two must be called in pairs.
    for (int i = 0; i < n; ++i) ++rows[i];
}

void CEditorFrame::ToZeroBased(int* rows, int n) {
    for (int i = 0; i < n; ++i) --rows[i];
}

void CEditorFrame::HighlightSelectedOrganization() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    const HexPos hex = GetCursorHex();
    const CUnitList* stack = scenario_->GetStack(hex.column, hex.row);
    if (!stack) return;
    const UnitNode* n = stack->First();
    // The first selected row stands for the whole selection. Row 2 takes two steps from the head
    // of the list, and a stack that has become shorter ends the walk with null.
    for (int i = 0; n && i < rows[0]; ++i) n = n->next;
    if (!n) return;
    const COrgNode* node = n->value.orgNode;
    // Going up one level highlights the unit's parent formation and not just the unit's own node;
    // a node at the top stands for itself.
    if (node && node->parent) node = node->parent;
    mapView_->HighlightOrganization(node);
}

// ---- layers 2 to 4 ---------------------------------------------------------------------

int COptionsFrame::OnCreate() {
    // The base goes first, because the bindings below need the router and the map view it has set
    // up.
    if (CEditorFrame::OnCreate() == -1) return -1;
    platform::ui::CommandRouter& r = Commands();
    // In each pair the first function changes the setting and the second sets the check mark from
    // the live value. Nothing is stored here; WriteOptions collects the values later.
    r.Bind(1101, [this] { prompt_ = !prompt_; }, [this](CommandState& s) { s.SetCheck(prompt_); });
    r.Bind(1102, [this] { mapView_->beepOnError = !mapView_->beepOnError; },
           [this](CommandState& s) { s.SetCheck(mapView_->beepOnError); });
    r.Bind(1103, [this] { mapView_->ToggleHotSpotBlink(); },
           [this](CommandState& s) { s.SetCheck(mapView_->IsHotSpotBlinking()); });
    r.Bind(1104, [this] { mapView_->SetAutoScroll(!mapView_->IsAutoScroll()); },
           [this](CommandState& s) { s.SetCheck(mapView_->IsAutoScroll()); });
    r.Bind(1105, [this] { mapView_->smoothScroll = !mapView_->smoothScroll; },
           [this](CommandState& s) { s.SetCheck(mapView_->smoothScroll); });
    // OnMapScrolled is called for its effect on the info box, which it refreshes when the unit
    // list is off.
    r.Bind(1106, [this] { mapView_->ToggleHexOutlines(); OnMapScrolled(); },
           [this](CommandState& s) { s.SetCheck(mapView_->AreHexOutlinesOn()); });
    // OnSize makes the new choice visible by showing the panel or the info box in the other's
    // place.
    r.Bind(1107, [this] { unitList_ = !unitList_; OnSize(); }, [this](CommandState& s) { s.SetCheck(unitList_); });
    r.Bind(1108, [this] { ToggleGraphicalIcons(); },
           [this](CommandState& s) { s.SetCheck(mapView_->AreGraphicalIconsOn()); });
    return 0;
}

int CSettingsFrame::OnCreate() {
    if (COptionsFrame::OnCreate() == -1) return -1;
    platform::ui::CommandRouter& r = Commands();
    r.Bind(601, [this] { OnAddReinforcements(); });
    r.Bind(602, [this] {
        UpdateStatus();
        // The dialog's result can only set the modified flag. A false answer must not clear it,
        // since earlier edits may still be unsaved.
        if (scenedit::RunScheduleDialog(*scenario_, *dialogHost_, this)) SetModified(true);
    });
    r.Bind(605, [this] {
        UpdateStatus();
        if (scenedit::RunAddRelease(*scenario_, *dialogHost_, this)) SetModified(true);
    });
    r.Bind(606, [this] {
        UpdateStatus();
        if (scenedit::RunReleaseDialog(*scenario_, *dialogHost_, this)) SetModified(true);
    });
    return 0;
}

void CSettingsFrame::OnAddReinforcements() {
    UpdateStatus();
    const HexPos hex = GetCursorHex();
    // The rows are a copy taken before the dialog opens, and they are empty when the panel shows
    // another hex than the cursor's.
    const std::vector<int> rows = SelectedRows();
    if (scenedit::RunAddReinforcements(*scenario_, *dialogHost_, hex, rows, this)) SetModified(true);
}

int CStatusFrame::OnCreate() {
    if (CSettingsFrame::OnCreate() == -1) return -1;
    platform::ui::CommandRouter& r = Commands();
    r.Bind(801, [this] {
        UpdateStatus();
        // The two status dialogs only display, so their commands leave the modified flag alone.
        scenedit::RunStrengthDialog(*scenario_, this);
    });
    r.Bind(802, [this] {
        UpdateStatus();
        scenedit::RunObjectivesDialog(*scenario_, *dialogHost_, this);
    });
    return 0;
}
