/*
 * Adds the scenario document to the editor's frame: reading, writing and creating it, and the menu
 * commands that edit its header, conditions, description and airplanes. A command runs its dialog
 * on the shared scenario or trailer and marks the document modified when the dialog answers that
 * something changed. The final frame class then connects keyboard and map input. Creation runs
 * from the base class upwards, and a -1 from a lower layer stops the layers above it.
 */
#include <QApplication>
#include <QIcon>

#include "platform/core/codepage.h"
#include "platform/ui/command_router.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/key_table.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_dialog.h"
#include "scenedit/editor_keys.h"
#include "scenedit/editor_map_view.h"
#include "scenedit/file_dialogs.h"
#include "scenedit/scenario_dialogs.h"
#include "scenedit/main_frame.h"
#include "scenedit/unit_list_panel.h"

namespace {

// Pairs of shown text and pattern, each part ended by a bar. The first pair matches the default
// extension scn that both file dialogs set.
constexpr const char* kScenarioFilter = "Scenario Files (*.scn)|*.scn|Linked Campaign Files (*.scl)|*.scl|";

}  // namespace

// ---- layer 7 ---------------------------------------------------------------------------

CScenarioFrame::CScenarioFrame(const char* commandLineFileName, OptionStore* options, QWidget* parent)
    : CDisplayFrame(commandLineFileName, options, parent) {}

int CScenarioFrame::OnCreate() {
    if (CDisplayFrame::OnCreate() == -1) return -1;
    // The same router is handed to the keyboard accelerators in CMainFrame::OnCreate, so a key and
    // a menu entry with one id reach the same handler.
    platform::ui::CommandRouter& r = Commands();
    r.Bind(101, [this] { OnFileNew(); });
    r.Bind(102, [this] { OnFileOpen(); });
    r.Bind(103, [this] { OnFileSave(); });
    r.Bind(104, [this] { OnFileSaveAs(); });
    r.Bind(105, [this] { OnFileExit(); });
    r.Bind(205, [this] { OnDisplayFileNames(); });
    r.Bind(201, [this] { OnHeader(); });
    r.Bind(202, [this] { OnConditions(); });
    r.Bind(203, [this] { OnDescription(); });
    r.Bind(204, [this] { OnAirplanes(); });
    return 0;
}

bool CScenarioFrame::OnStartup() {
    if (!CDisplayFrame::OnStartup()) return false;
    // Asks for a file only after the base startup has succeeded; if that fails, no dialog opens.
    if (prompt_) OnFileOpen();
    return true;
}

void CScenarioFrame::GetOpenFileSpec(FileDialogSpec& spec) {
    spec.flags = kFileHideReadOnly | kFileMustExist;
    spec.SetFilter(kScenarioFilter);
    spec.SetDefaultExt("scn");
}

void CScenarioFrame::GetSaveFileSpec(FileDialogSpec& spec) {
    // Saving may name a new file, so the must-exist flag of the open dialog is replaced by a
    // question before overwriting.
    spec.flags = kFileHideReadOnly | kFileOverwritePrompt;
    spec.SetFilter(kScenarioFilter);
    spec.SetDefaultExt("scn");
    spec.SetFileName("scenario.scn");
}

bool CScenarioFrame::ReadDocument(platform::TextReader& in) {
    panel_->Redraw();
    mapView_->UpdateWindow();
    platform::ui::WaitCursor wait;
    // The map and organization the scenario names are found beside it first.
    scenario_->SetDocumentFolder(GetFileFolder());
    // OnDocumentLoaded runs even when the body could not be read, so the frame follows whatever
    // the scenario and trailer now hold; the caller still gets the failure.
    const bool ok = ReadScenarioDocument(*scenario_, in, trailer_);
    OnDocumentLoaded();
    return ok;
}

bool CScenarioFrame::WriteDocument(platform::TextWriter& out) {
    platform::ui::WaitCursor wait;
    return WriteScenarioDocument(*scenario_, out, trailer_);
}

// Empties scenario and trailer first, then asks for a map and an organization file. Cancelling
// either picker skips the loading but not the three dialogs at the end, so a new scenario can be
// described without its files.
void CScenarioFrame::NewDocument() {
    scenario_->NewScenario();
    trailer_.Clear();
    repaint();
    COpenFileDialog mapDialog("map", scenario_->GetMapFileName().c_str(), kFileMustExist | kFileHideReadOnly,
                              "Map Files (*.map)|*.map|", this);
    if (mapDialog.DoModal()) {
        const std::string map = mapDialog.GetPathName();
        repaint();
        COpenFileDialog orgDialog("org", scenario_->GetOrgFileName().c_str(), kFileMustExist | kFileHideReadOnly,
                                  "Org Files (*.org)|*.org|", this);
        if (orgDialog.DoModal()) {
            // A file picked in another folder is named by its bare name and
            // found there through the document folder.
            const std::string org = orgDialog.GetPathName();
            // Both names are set only once both files are picked; cancelling the second picker
            // leaves the scenario's map name as it was.
            scenario_->SetMapFileName(mapDialog.GetFileName().c_str());
            scenario_->SetOrgFileName(orgDialog.GetFileName().c_str());
            // Cuts the bare name off the end of the path: "/games/demo/alps.map" has 20 characters
            // and "alps.map" 8, so the first 12, "/games/demo/", remain, and the next line drops
            // the slash. The folder must be set before Load, which needs it to find the files.
            std::string folder = map.substr(0, map.size() - mapDialog.GetFileName().size());
            if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
            scenario_->SetDocumentFolder(folder);
            repaint();
            // An empty text means success. An error is shown, but creation goes on with the
            // dialogs.
            const std::string error = scenario_->Load();
            if (!error.empty()) platform::ui::ShowMessageBox(error, "Startup Error");
            (void)org;
        }
    }
    // Each of these marks the document modified by itself if its dialog reports a change. The load
    // notice comes last so that it sees the values entered here.
    OnHeader();
    OnConditions();
    OnDescription();
    OnDocumentLoaded();
}

void CScenarioFrame::OnDisplayFileNames() {
    platform::ui::ShowMessageBox(std::string("Map filename: ") + scenario_->GetMapFileName().c_str() +
                                     "\nOrg filename: " + scenario_->GetOrgFileName().c_str(),
                                 kEditorTitle, platform::ui::MessageButtons::kOk, platform::ui::MessageIcon::kNone,
                                 this);
}

void CScenarioFrame::OnHeader() {
    UpdateStatus();
    if (!scenedit::RunHeaderDialog(*scenario_, *dialogHost_, this)) return;
    SetModified(true);
    // The title is held in code page 1252, while QString::fromStdString expects UTF-8; without the
    // conversion, accented letters would come out wrong.
    setWindowTitle(QString::fromStdString(platform::Cp1252ToUtf8(scenario_->GetTitle())));
    ShowTurnCaption();
}

void CScenarioFrame::OnConditions() {
    UpdateStatus();
    if (!scenedit::RunConditionsDialog(*scenario_, *dialogHost_, this)) return;
    SetModified(true);
    // The map view is given the new conditions explicitly, since the dialog changes only the
    // scenario.
    mapView_->ResetForScenario(scenario_->Header().conditions, true);
}

void CScenarioFrame::OnDescription() {
    UpdateStatus();
    // The description lives in the trailer, not in the scenario object, so the dialog gets no
    // scenario.
    if (scenedit::RunDescriptionDialog(trailer_, this)) SetModified(true);
}

void CScenarioFrame::OnAirplanes() {
    UpdateStatus();
    if (scenedit::RunAirplaneDialog(*scenario_, this)) SetModified(true);
}

// ---- layer 8 ---------------------------------------------------------------------------

CMainFrame::CMainFrame(const char* commandLineFileName, OptionStore* options, QWidget* parent)
    : CScenarioFrame(commandLineFileName, options, parent) {
    // Called here and not in a base constructor, where the virtual call would not yet reach
    // CMainFrame::OnCreate. The result is kept because a constructor cannot return it;
    // RunScenarioEditor asks IsCreated before showing the window.
    created_ = OnCreate() != -1;
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate() {
    // Must come first: the code below uses the map view and the command router that the lower
    // layers work with.
    if (CScenarioFrame::OnCreate() == -1) return -1;
    keys_ = new platform::ui::KeyboardAccelerators(this, &ScenarioEditorKeys(), &Commands());
    const QIcon icon(QPixmap(":/vnedit/ProgramIcon"));
    setWindowIcon(icon);
    using Callback = CMemberCallback<CEditorFrame, void()>;
    // Each callback object is handed over to the map view and keeps a plain pointer to this frame,
    // so it must not be called after the frame is gone.
    mapView_->SetCallback(CMapInputView::kLeftPress, std::make_unique<Callback>(this, &CEditorFrame::OnMapLButtonDown));
    mapView_->SetCallback(CMapInputView::kDoubleClick, std::make_unique<Callback>(this, &CEditorFrame::OnMapDblClk));
    mapView_->SetCallback(CMapInputView::kRightPress, std::make_unique<Callback>(this, &CEditorFrame::OnMapRButtonDown));
    mapView_->SetScrollListener(std::make_unique<Callback>(this, &CEditorFrame::OnMapScrolled));
    mapView_->SetCallback(CMapInputView::kTargetChange, std::make_unique<Callback>(this, &CEditorFrame::OnMapHover));
    platform::ui::CommandRouter& r = Commands();
    r.Bind(1201, [this] { OnHelp(); });
    r.Bind(1202, [this] { OnAbout(); });
    return 0;
}

void CMainFrame::OnHelp() { platform::ui::ShowHelpContents(this); }

void CMainFrame::OnAbout() {
    platform::ui::ShowMessageBox("Varnok II Scenario Editor, Version 1.02\nCopyright Zendrel. All rights reserved.",
                                 "About Varnok II Scenario Editor", platform::ui::MessageButtons::kOk,
                                 platform::ui::MessageIcon::kNone, this);
}
