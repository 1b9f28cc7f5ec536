#pragma once
// The scenario editor's one window, a chain of frame layers on the document
// frame, base first: CEditorFrame (owned objects, status bar, tool bar,
// layout, place/move mode, keys, map callbacks, refresh helpers),
// COptionsFrame (Options menu), CSettingsFrame (reinforcements and
// releases), CStatusFrame (Status menu), CUnitsMapFrame (Units and Map menus,
// map tools, placing), CDisplayFrame (Display and Highlight menus),
// CScenarioFrame (scenario files and the Scenario menu) and CMainFrame (keys,
// icon, callbacks, Help and About). Every hex the layers take or give is a
// map hex.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/hex_geometry.h"
#include "gamedata/scenario.h"
#include "scenedit/document_frame.h"
#include "scenedit/editor_app.h"
#include "scenedit/scenario_trailer.h"

class CInfoBox;
class CJumpDialog;
class CLocationDialog;
class COrganizationDialog;
class CUnitDialog;
class CUnitListPanel;
class EditorMapView;
class QCursor;
class QDialog;
class QWidget;
class InfoBoxHost;
class CardFigureSource;
namespace scenedit {
class ScenarioDialogHost;
}
namespace platform::ui {
class KeyboardAccelerators;
class StatusPanes;
class WrappingToolBar;
}  // namespace platform::ui

inline constexpr const char* kEditorTitle = "Varnok II Scenario Editor";

// Layer 1.
class CEditorFrame : public CDocumentFrame {
public:
    // The options come from the store (the profile when none is given; not owned).
    explicit CEditorFrame(const char* commandLineFileName, OptionStore* options = nullptr, QWidget* parent = nullptr);
    ~CEditorFrame() override;

    virtual int OnCreate();
    void OnSize();
    // The first show queues the start-up; it runs once per run of the program.
    void OnFirstShow();
    static void ResetFirstPaint();

    // Virtual operations of the chain.
    virtual void OnDocumentNew();
    virtual bool OnDocumentLoaded();
    virtual std::string GetTurnCaption() const;
    virtual void ToggleGraphicalIcons();
    virtual bool OnStartup();

    // The reload question when the data files changed on disk; queued.
    void QueueCheckDataChanged();
    void CheckDataChanged();
    bool IsDataChangePending() const { return dataChangePending_; }
    void OpenScenarioFile(const std::string& name);

    void ReadOptions();
    void WriteOptions();
    EditorOptions CurrentOptions() const;

    // Map-view callbacks.
    void OnMapLButtonDown();
    void OnMapDblClk();
    void OnMapRButtonDown();
    void OnMapScrolled();
    void OnMapHover();
    void OnUnitListSelChange();

    // Refresh helpers (map hexes).
    void ShowStatusText(const std::string& text);
    void ReportError(const std::string& text);
    void ShowTurnCaption();
    void UpdateStatus();
    void RefreshHex(int x, int y, const int* rows, int count);
    void RedrawCursorHex();
    void RedrawHex(int x, int y);
    void SelectHex(int x, int y);
    void SelectHexWithMembers(int x, int y, const int* rows, int count);
    void ScrollToHex(int x, int y, bool centre);
    void SelectStackUnit();
    bool IsPlaceMode() const;
    static void ToOneBased(int* rows, int n);
    static void ToZeroBased(int* rows, int n);
    void HighlightSelectedOrganization();
    HexPos GetCursorHex() const;
    // At most 128 selected rows of the cursor hex, checked against its stack.
    std::vector<int> SelectedRows() const;

    // Shift shows the location labels while held; Ctrl inverts place/move.
    void OnShiftKey(bool down, bool autoRepeat);
    void SetCtrlHeld(bool held);

    // For the program and the tests.
    CScenario& Scenario() const { return *scenario_; }
    EditorMapView& MapView() const { return *mapView_; }
    CUnitListPanel& UnitListPanel() const { return *panel_; }
    CInfoBox& InfoBox() const { return *infoBox_; }
    CUnitDialog& ForcesDialog() const { return *forces_; }
    platform::ui::StatusPanes& StatusBar() const { return *status_; }
    platform::ui::WrappingToolBar& ToolBar() const { return *toolBar_; }
    QWidget& Client() const { return *client_; }
    int GetPlaceMode() const { return placeMode_; }
    bool IsInfoBoxOpaque() const { return infoBoxOpaque_; }
    void SetInfoBoxOpaque(bool opaque);
    bool IsPromptOn() const { return prompt_; }
    bool IsUnitListOn() const { return unitList_; }
    void SetPrompt(bool on) { prompt_ = on; }
    void SetUnitList(bool on) { unitList_ = on; }
    void SetPlaceMode(int mode) { placeMode_ = mode; }
    const char* GetCommandLineFileName() const { return commandLineFileName_; }
    // What the dialogs ask of the window while they run.
    scenedit::ScenarioDialogHost& DialogHost() const { return *dialogHost_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void UpdatePlaceMoveCursor(platform::ui::CommandState& state, bool place);

    const char* commandLineFileName_;
    OptionStore* options_;
    std::unique_ptr<OptionStore> ownOptions_;
    QWidget* client_ = nullptr;
    platform::ui::WrappingToolBar* toolBar_ = nullptr;
    platform::ui::StatusPanes* status_ = nullptr;
    int placeMode_ = 1;
    std::unique_ptr<CScenario> scenario_;
    CUnitDialog* forces_ = nullptr;
    EditorMapView* mapView_ = nullptr;
    bool prompt_ = true;
    CUnitListPanel* panel_ = nullptr;
    CInfoBox* infoBox_ = nullptr;
    bool unitList_ = false;
    bool ctrlHeld_ = false;
    bool dataChangePending_ = false;
    bool checkQueued_ = false;
    bool optionsWritten_ = false;
    std::unique_ptr<scenedit::ScenarioDialogHost> dialogHost_;
    std::unique_ptr<InfoBoxHost> infoBoxHost_;
    std::unique_ptr<CardFigureSource> cardFigures_;
    bool infoBoxOpaque_ = false;
};

// Layer 2: the Options menu.
class COptionsFrame : public CEditorFrame {
public:
    using CEditorFrame::CEditorFrame;
    int OnCreate() override;
};

// Layer 3: reinforcements and releases.
class CSettingsFrame : public COptionsFrame {
public:
    using COptionsFrame::COptionsFrame;
    int OnCreate() override;
    void OnAddReinforcements();

protected:
    int settings_[3] = {0, 0, 0};
};

// Layer 4: the Status menu.
class CStatusFrame : public CSettingsFrame {
public:
    using CSettingsFrame::CSettingsFrame;
    int OnCreate() override;
};

// Map tools: the hex flag a tool sets; -1 wrecks, 7 the mine cycle.
enum MapTool : int {
    kToolNone = 0,
    kToolMines = 7,
    kToolBlocked = 8,
    kToolImproved = 16,
    kToolBunker = 32,
    kToolTrench = 128,
    kToolRubble = 256,
    kToolPillbox = 1024,
    kToolCaves = 8192,
    kToolWrecks = -1,
};

// Layer 5: Units and Map menus.
class CUnitsMapFrame : public CStatusFrame {
public:
    using CStatusFrame::CStatusFrame;
    int OnCreate() override;
    bool OnDocumentLoaded() override;

    // Units commands 401-409 on each selected unit.
    void OnUnitValue(int id);
    void OnStackOrder(int id);  // 410, 411
    void OnLoadUnload();
    void OnToggleDiggingIn();
    void OnRemoveFromMap();
    void OnForcesDialog();
    void OnStep(int id);  // 501-506
    void OnTurn(bool clockwise);
    void OnAlign(bool reversed);
    void OnCycleStack();
    void OnSelectTool(int tool);
    void OnToggleDamagedBridge();
    void OnDamageHexSides();
    void OnPontoonBridge();
    void OnObjectiveHex();
    void OnAddOffBoardArtillery();
    void OnDeleteOffBoardArtillery();

    void MoveSelectedUnits(int toColumn, int toRow);
    void PlaceForcesSelection(int column, int row);
    void ApplyMapTool();
    bool ClearMapTool(int column, int row);
    int GetMapTool() const { return mapTool_; }
    HexDirection GetFacing() const { return facing_; }
    const CPlatoonType* FindPlatoonType(uint32_t reference) const;

protected:
    void MarkModified() { SetModified(true); }
    int mapTool_ = kToolNone;
    HexDirection facing_ = HexDirection::kUp;
};

// Layer 6: Display and Highlight menus.
class CDisplayFrame : public CUnitsMapFrame {
public:
    using CUnitsMapFrame::CUnitsMapFrame;
    ~CDisplayFrame() override;
    int OnCreate() override;

    void SetViewMode(int mode);
    void OnZoomIn();
    void OnZoomOut();
    void OnRotateMap();
    void OnHighlightOrganization();
    void OnLocations();
    void OnLocationPicked();
    void OnFindOrg();
    void OnJumpMap();
    CLocationDialog& LocationDialog() const { return *locations_; }

protected:
    CLocationDialog* locations_ = nullptr;
    int unused_ = 0;
};

// Layer 7: scenario files and the Scenario menu.
class CScenarioFrame : public CDisplayFrame {
public:
    explicit CScenarioFrame(const char* commandLineFileName, OptionStore* options = nullptr, QWidget* parent = nullptr);
    int OnCreate() override;
    bool OnStartup() override;
    void OnDisplayFileNames();
    void OnHeader();
    void OnConditions();
    void OnDescription();
    void OnAirplanes();

    ScenarioTrailer& Trailer() { return trailer_; }
    using CDocumentFrame::LoadDocumentFile;
    using CDocumentFrame::SaveDocumentFile;

protected:
    void NewDocument() override;
    bool ReadDocument(platform::TextReader& in) override;
    bool WriteDocument(platform::TextWriter& out) override;
    void GetOpenFileSpec(FileDialogSpec& spec) override;
    void GetSaveFileSpec(FileDialogSpec& spec) override;

    ScenarioTrailer trailer_;
};

// Layer 8.
class CMainFrame : public CScenarioFrame {
public:
    explicit CMainFrame(const char* commandLineFileName, OptionStore* options = nullptr, QWidget* parent = nullptr);
    ~CMainFrame() override;
    int OnCreate() override;
    void OnHelp();
    void OnAbout();
    bool IsCreated() const { return created_; }

private:
    platform::ui::KeyboardAccelerators* keys_ = nullptr;
    bool paletteFlag_ = true;
    bool created_ = false;
};
