#pragma once
// The dialogs that show the organizations and the map for picking: the
// modeless Forces dialog (what a right click places), Find Org, Locations and
// Jump Map.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/hex_geometry.h"
#include "gamedata/int_pair.h"

class CHexMap;
class CScenario;
class COrgNode;
class COrgTreeCtrl;
class EditorMapView;
class QListWidget;
class QTreeWidgetItem;

// The "Nations" image list of the trees (18-pixel cells, white as mask).
void LoadNationImages(COrgTreeCtrl& tree);

// The organizations still available: neither on the map, nor in a
// reinforcement group, nor off-board artillery.
class CUnitDialog : public QDialog {
public:
    CUnitDialog(CScenario* scenario, QWidget* parent = nullptr);

    void OnInitDialog();
    void FillTree();
    // Only the unit-type item under a leaf carries a node.
    COrgNode* GetSelectedNode() const;
    // After a placement: the selected item (and the formations it leaves
    // empty) goes, and the first leaf below the next item is selected.
    void ReselectFirst();
    COrgTreeCtrl* Tree() const { return tree_; }

private:
    CScenario* scenario_;
    COrgTreeCtrl* tree_;
};

// Find Org: every organization, the map highlighting the one selected.
class COrganizationDialog : public QDialog {
public:
    COrganizationDialog(QWidget* frame, CScenario* scenario, std::function<void()> onSelection);

    COrgNode* GetSelectedNode() const { return selected_; }
    COrgTreeCtrl* Tree() const { return tree_; }
    void OnSelChanged();

private:
    CScenario* scenario_;
    COrgTreeCtrl* tree_;
    COrgNode* selected_ = nullptr;
    std::function<void()> onSelection_;
};

// One line of the Locations list: "Label (column, row)" and its hex.
struct LocationLine {
    std::string text;
    IntPair hex;
};
std::vector<LocationLine> LocationLines(const CHexMap& map);

class CLocationDialog : public QDialog {
public:
    CLocationDialog(QWidget* frame, CScenario* scenario, std::function<void()> onSelection);

    void OnInitDialog();
    IntPair GetSelectedHex() const { return selected_; }
    QListWidget* List() const { return list_; }
    void OnSelChange();

private:
    CScenario* scenario_;
    QListWidget* list_;
    std::vector<IntPair> hexes_;
    IntPair selected_{-1, -1};
    std::function<void()> onSelection_;
};

// The Jump Map window's client size for a map of columns x rows.
struct JumpSize {
    int width = 0;
    int height = 0;
    bool operator==(const JumpSize&) const = default;
};
JumpSize JumpDialogSize(int columns, int rows);

class CJumpDialog : public QDialog {
public:
    CJumpDialog(QWidget* frame, EditorMapView* mapView);

    // The point picked, in the map's full-size pixels.
    int GetPickedX() const { return pickedX_; }
    int GetPickedY() const { return pickedY_; }
    void Pick(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    EditorMapView* mapView_;
    int pickedX_ = 0;
    int pickedY_ = 0;
};
