#pragma once
// The organization editor's one window: on the left the tree of the
// catalogue's units and templates available at the filter date, on the right
// the tree of the organization being built (the document); a tool bar with
// the month and year filters above, a status pane below.
#include <QTreeWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/org_tree.h"
#include "orgedit/available_units.h"
#include "orgedit/editions.h"
#include "orgedit/name_lists.h"
#include "orgedit/org_builder.h"
#include "platform/ui/image_list.h"
#include "scenedit/document_frame.h"

class QComboBox;
namespace platform::ui {
class StatusPanes;
class WrappingToolBar;
}  // namespace platform::ui

// Command ids of the menus, tool bar and keys.
enum OrgEditorCommand : int {
    kCmdNew = 101, kCmdOpen = 102, kCmdAppend = 103, kCmdSave = 104, kCmdSaveAs = 105, kCmdExit = 106,
    kCmdAddAuto = 201, kCmdAddUser = 202, kCmdRename = 203, kCmdMorale = 204, kCmdCommand = 205,
    kCmdMoveUp = 206, kCmdMoveDown = 207, kCmdToTop = 208, kCmdToBottom = 209, kCmdDelete = 210,
    kCmdRaise = 211, kCmdLower = 212, kCmdHelpContents = 1001, kCmdAbout = 1002,
};

class COrgEditorFrame : public CDocumentFrame, private OrgBuilderQuestions {
public:
    COrgEditorFrame(const OrgEdition& edition, const std::string& commandLineFile, QWidget* parent = nullptr);
    ~COrgEditorFrame() override;

    // WM_CREATE: status bar, tool bar, combos, trees, the catalogue and the
    // name lists ("Data Error" once), the menu.
    void OnCreate();
    // The first paint opens the command-line file.
    void OnFirstPaint();
    void OnSize(int cx, int cy);
    void OpenCommandLineFile();
    void RefreshViews();
    void UpdateTitle();

    // Available tree.
    void FillAvailableTree();
    void FillAvailableFolder(int nation);
    void RefilterAvailableTree();
    // Created tree.
    void FillCreatedTree();
    QTreeWidgetItem* InsertCreatedItem(COrgNode* node, QTreeWidgetItem* parent, int index = -1);
    void RefreshCreatedLabels(QTreeWidgetItem* item);
    COrgNode* GetSelectedCreatedNode() const;
    bool IsAvailableEntrySelected() const;
    const CAvailableUnit* GetSelectedAvailableEntry() const;
    void ReportError(const std::string& text);
    void AddCreatedItem(COrgNode* node, int32_t morale);

    // Handlers.
    void OnMonthFilter();
    void OnYearFilter();
    void OnAddAuto();
    void OnAddUser();
    void OnAppend();
    void OnRename();
    void OnMorale();
    void OnCommandRating();
    void OnMove(int command);
    void OnDelete();
    void OnRaise();
    void OnLower();
    void OnAbout();
    // The commands of the context menu over a window (empty elsewhere).
    std::vector<int> ContextMenuCommands(const QWidget* over) const;

    // For the program and the tests.
    QTreeWidget* AvailableTree() const { return availableTree_; }
    QTreeWidget* CreatedTree() const { return createdTree_; }
    QComboBox* MonthCombo() const { return monthCombo_; }
    QComboBox* YearCombo() const { return yearCombo_; }
    platform::ui::WrappingToolBar* ToolBar() const { return toolBar_; }
    platform::ui::StatusPanes* StatusBar() const { return status_; }
    COrgTree& Document() { return *document_; }
    const CAvailableUnitTable& Catalogue() const { return *catalogue_; }
    COrgBuilder& Builder() { return builder_; }
    QTreeWidgetItem* NationItem(int nation) const;
    QTreeWidgetItem* LevelFolder(int nation, int level) const;
    QTreeWidgetItem* ItemOf(const COrgNode* node) const;
    int MonthFilter() const { return monthFilter_; }
    int YearFilter() const { return yearFilter_; }
    const OrgEdition& Edition() const { return edition_; }

protected:
    void NewDocument() override;
    bool ReadDocument(platform::TextReader& in) override;
    bool WriteDocument(platform::TextWriter& out) override;
    void GetOpenFileSpec(FileDialogSpec& spec) override;
    void GetSaveFileSpec(FileDialogSpec& spec) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int ChooseSlotChoice(const COrgTemplate& owner, const TemplateSlot& slot) override;
    std::string AskDescription(const std::string& subject) override;

    void CreateStatusBar();
    void CreateToolBar();
    void CreateFilterCombos();
    void CreateMenus();
    void BindCommands();
    void OnFileOpenChecked();
    // Reads a file into the document only when all of it reads; the name is
    // taken on success only.
    bool OpenDocumentFile(const std::string& name, const char* openText, const char* openCaption,
                          const char* readText, const char* readCaption);
    void AddSelected(bool user);
    void InsertAvailableItems(QTreeWidgetItem* parent, const std::vector<struct AvailableItem>& items);
    void ShowPendingMissing(const std::vector<std::string>& missing);
    void ReinsertItem(COrgNode* node);
    void OnItemExpanding(QTreeWidgetItem* item);
    void OnEndLabelEdit(QTreeWidgetItem* item);
    void OnContextMenu(QWidget* over, const QPoint& global);
    void SelectCombos();

    const OrgEdition& edition_;
    std::string commandLineFile_;
    std::unique_ptr<CAvailableUnitTable> catalogue_;
    std::unique_ptr<COrgTree> document_;
    QWidget* client_ = nullptr;
    QTreeWidget* availableTree_ = nullptr;
    QTreeWidget* createdTree_ = nullptr;
    COrgNameLists names_;
    COrgBuilder builder_;
    platform::ui::MaskedImageList images_;
    platform::ui::MaskedImageList toolImages_;
    platform::ui::WrappingToolBar* toolBar_ = nullptr;
    platform::ui::StatusPanes* status_ = nullptr;
    QComboBox* yearCombo_ = nullptr;
    QComboBox* monthCombo_ = nullptr;
    int yearFilter_ = 41;
    int monthFilter_;
    std::vector<QTreeWidgetItem*> nationItems_;
    std::vector<std::array<QTreeWidgetItem*, 8>> levelFolders_;
    QTreeWidgetItem* availableRoot_ = nullptr;
    QTreeWidgetItem* createdRoot_ = nullptr;
    bool firstPaintDone_ = false;
    bool settingItems_ = false;  // labels set by the program, not typed
    bool settingCombos_ = false;
};

// The item data roles of both trees.
inline constexpr int kEntryRole = Qt::UserRole + 1;     // const CAvailableUnit*
inline constexpr int kNodeRole = Qt::UserRole + 2;      // COrgNode*
inline constexpr int kTypeLineRole = Qt::UserRole + 3;  // true for a type line
