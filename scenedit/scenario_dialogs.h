#pragma once
// The scenario editor's modal dialogs over the scenario: header, conditions,
// description, airplanes; reinforcements and releases; strength, objectives,
// the objective, damage and pontoon dialogs of one hex; adding and deleting
// off-board artillery. Each dialog reads its controls back when it closes
// (OK or Cancel); the Run... command copies the values into the scenario only
// on OK and answers whether the document changed, so that the frame marks it
// modified.
#include <QDialog>
#include <span>
#include <string>
#include <vector>

#include "gamedata/hex_geometry.h"
#include "gamedata/int_pair.h"
#include "gamedata/records.h"
#include "scenedit/dialog_logic.h"

class CScenario;
class COrgNode;
class COrgTreeCtrl;
class QCheckBox;
class QComboBox;
class QImage;
class QLineEdit;
class QListWidget;
class QRadioButton;
struct ScenarioTrailer;

namespace scenedit {

// What the dialogs ask of the main frame while they run; the defaults do nothing.
class ScenarioDialogHost {
public:
    virtual ~ScenarioDialogHost() = default;
    // Scrolls to the hex without centring it and makes it the cursor hex.
    virtual void ScrollToHex(HexPos) {}
    // Highlights the organization's units (none: no organization) and scrolls
    // to the mean hex of its units.
    virtual void HighlightOrganization(const COrgNode*, bool /*scroll*/) {}
    virtual void RepaintFrame() {}
    virtual void RefillForces() {}
    virtual void RedrawCursorHex() {}
    // A refused command's text in the status bar.
    virtual void ReportError(const char*) {}
    // The map view's rotation of a display hex into a map hex.
    virtual HexPos RotateHex(HexPos hex) const { return hex; }
    // The whole map as the mini-map draws it, into a picture of that size
    // (DrawMiniMapPicture with the frame's map view).
    virtual void DrawMapPicture(QImage&) {}
};

// The button with the template's id: OK 1, Cancel 2, Help 9.
inline constexpr const char* kOkId = "1";
inline constexpr const char* kCancelId = "2";
inline constexpr const char* kHelpId = "9";

// ---- Scenario menu.
class CHeaderDialog : public QDialog {
public:
    // withNightControls: the alternative template with the night box and the
    // starshell edits 118-120.
    CHeaderDialog(const HeaderValues& values, bool withNightControls, QWidget* parent = nullptr);
    HeaderValues values;

protected:
    void done(int result) override;
};

class CConditionsDialog : public QDialog {
public:
    CConditionsDialog(int theatre, const ScenarioConditions& conditions, QWidget* parent = nullptr);
    int theatre;
    ScenarioConditions conditions;

protected:
    void done(int result) override;
};

class CDescDialog : public QDialog {
public:
    CDescDialog(const ScenarioTrailer& trailer, QWidget* parent = nullptr);
    std::string author, date;
    std::vector<std::string> lines;

protected:
    void done(int result) override;
};

class CAirplaneDialog : public QDialog {
public:
    CAirplaneDialog(const CScenario& scenario, QWidget* parent = nullptr);
    std::vector<const CPlatoonType*> available;
    CLinkedList<const CPlatoonType*> selected;

    void OnAdd();
    void OnRemove();

private:
    QListWidget* availableList_;
    QListWidget* selectedList_;
};

// ---- Settings menu.
class CNewReinforceDialog : public QDialog {
public:
    // withFullControls false: the older template with only the turn,
    // probability and entry hex edits (scatter and flags read back as 0).
    CNewReinforceDialog(int32_t minutesPerTurn, bool withFullControls, QWidget* parent = nullptr);
    void SetValues(const ReinforcementGroup& group);

    int32_t minutesPerTurn;
    int32_t time = 0, probability = 100, entryColumn = 0, entryRow = 0, scatter = 0;
    uint32_t flags = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool full_;
};

class CScheduleDialog : public QDialog {
public:
    CScheduleDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent = nullptr);
    void OnSelect();
    void OnModify();
    void OnDelete();
    void OnDoubleClick();

    CLinkedList<IntPair> hexes;  // the entry hex of each line
    bool deleted = false, modified = false;

private:
    CScenario& scenario_;
    ScenarioDialogHost& host_;
    QListWidget* list_;
};

class CRelAddDialog : public QDialog {
public:
    CRelAddDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent = nullptr);
    ReleaseRecord release;

protected:
    void done(int result) override;

private:
    CScenario& scenario_;
    COrgTreeCtrl* tree_;
};

class CReleaseDialog : public QDialog {
public:
    CReleaseDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent = nullptr);
    void OnSelect();
    void OnDelete();
    bool deleted = false;

private:
    CScenario& scenario_;
    ScenarioDialogHost& host_;
    QListWidget* list_;
};

// ---- Status menu and the hex dialogs.
class CStrengthDialog : public QDialog {
public:
    CStrengthDialog(const CScenario& scenario, QWidget* parent = nullptr);
};

class CObjectiveDialog : public QDialog {
public:
    CObjectiveDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent = nullptr);
    void Fill();
    void OnSelect();
    CLinkedList<IntPair> hexes;
    HexPos selectedHex;

private:
    CScenario& scenario_;
    ScenarioDialogHost& host_;
    QListWidget* list_;
};

class CObjDialog : public QDialog {
public:
    CObjDialog(int column, int row, int owner, int32_t value, QWidget* parent = nullptr);
    int owner;
    int32_t value;

protected:
    void done(int result) override;
};

class CDamageDialog : public QDialog {
public:
    CDamageDialog(HexDirectionSet sides, QWidget* parent = nullptr);
    HexDirectionSet sides;

protected:
    void done(int result) override;
};

class CBridgeDialog : public QDialog {
public:
    CBridgeDialog(PontoonBridge pontoon, QWidget* parent = nullptr);
    PontoonBridge pontoon;

protected:
    void done(int result) override;
};

class CAddOBADialog : public QDialog {
public:
    CAddOBADialog(const CScenario& scenario, ScenarioDialogHost& host, QWidget* parent = nullptr);
    int32_t column = -1, row = -1;
    // A click at a point of the dialog.
    void OnClick(QPoint point);
    QWidget* PictureArea() const { return area_; }
    OffBoardPicture Picture() const;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintArea();
    const CScenario& scenario_;
    ScenarioDialogHost& host_;
    QWidget* area_;
};

class CDelOBADialog : public QDialog {
public:
    CDelOBADialog(CScenario& scenario, QWidget* parent = nullptr);
    void OnDelete();
    bool deleted = false;

private:
    CScenario& scenario_;
    QListWidget* list_;
};

// ---- The commands. Each answers whether the document changed.
// 201. The frame sets its window title from GetTitle afterwards.
bool RunHeaderDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent, bool withNightControls = false);
// 202. The frame hands the new conditions to the map view afterwards.
bool RunConditionsDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent);
// 203, on the frame's trailer.
bool RunDescriptionDialog(ScenarioTrailer& trailer, QWidget* parent);
// 204.
bool RunAirplaneDialog(CScenario& scenario, QWidget* parent);
// 601: the selected rows (from 0) of the hex become a group.
bool RunAddReinforcements(CScenario& scenario, ScenarioDialogHost& host, HexPos hex, std::span<const int> rows,
                          QWidget* parent);
// 602.
bool RunScheduleDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent);
// 605: marks the organizations on the map first.
bool RunAddRelease(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent);
// 606.
bool RunReleaseDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent);
// 801, 802: read only.
void RunStrengthDialog(const CScenario& scenario, QWidget* parent);
void RunObjectivesDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent);
// 314, 311, 312 on one hex (a map hex). 311 stores the set as chosen; the
// frame turns it through the view's rotation first when the map is turned.
bool RunObjectiveHexDialog(CScenario& scenario, HexPos hex, QWidget* parent);
bool RunDamageDialog(CScenario& scenario, HexPos hex, QWidget* parent);
bool RunPontoonDialog(CScenario& scenario, HexPos hex, QWidget* parent);
// 603: the off-board hex chosen, refused inside the map with a message box;
// false on Cancel or refusal.
bool RunAddOffBoardDialog(CScenario& scenario, ScenarioDialogHost& host, QWidget* parent, HexPos& chosen);
// Appends the entry for an indirect-fire platoon node; false for any other node.
bool AddOffBoardArtillery(CScenario& scenario, COrgNode* node, HexPos hex);
// 604: the frame repaints and refills the Forces tree when it answers true.
bool RunDeleteOffBoardDialog(CScenario& scenario, QWidget* parent);

}  // namespace scenedit
