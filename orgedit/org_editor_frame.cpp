/*
 * Drives the main window: a tree of catalogue entries on the left, the created organization on the
 * right, and the commands that build from the one into the other and edit the result. Items hold
 * raw pointers into the catalogue and the document, so moves change the document first and the
 * tree after it, while deletion removes the item first. The date lives in the filters, the combos
 * and the document together and must be kept equal. The settingItems_ and settingCombos_ flags
 * keep handlers from taking the program's own changes for the user's.
 */
#include "orgedit/org_editor_frame.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include "orgedit/org_dialogs.h"
#include "orgedit/org_document.h"
#include "platform/core/codepage.h"
#include "platform/ui/beep.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/message_box.h"
#include "platform/ui/status_panes.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/wait_dialog.h"

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

const char kAvailableRootText[] = "Available Units and Organizations";
const char kCreatedRootText[] = "Created Units and Organizations";
const char* const kLevelFolders[8] = {"Platoons", "Companies", "Battalions", "Regiments",
                                      "Brigades", "Divisions", "Corps",      "Armies"};
const char kOrgFilter[] = "Org Files (*.org)|*.org|";

QString Text(const std::string& bytes) { return QString::fromStdString(platform::Cp1252ToUtf8(bytes)); }
std::string Bytes(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }

struct MenuItem {
    int id;
    const char* text;
    const char* status;
};

const MenuItem kFileItems[] = {
    {kCmdNew, "&New", "Create new organization\nNew Org"},
    {kCmdOpen, "&Open...", "Open existing organization\nOld Org"},
    {kCmdAppend, "&Append...", "Append file to current organization\nAppend Org"},
    {kCmdSave, "&Save", "Save current organization\nSave Org"},
    {kCmdSaveAs, "&Save As...", "Save current org under different name\nSave Org As"},
    {kCmdExit, "E&xit", "Exit organization editor\nExit"},
};
const MenuItem kEditItems[] = {
    {kCmdAddAuto, "&Add Unit or Organization (Auto choices)",
     "Add selected unit or organization with automatic choices\nAdd Unit/Org (Auto)"},
    {kCmdAddUser, "&Add Unit or Organization (User choices)",
     "Add selected unit or organization with user choices\nAdd Unit/Org (User)"},
    {kCmdRename, "&Rename Unit or Organization", "Rename selected unit or organization\nRename Unit/Org"},
    {kCmdMorale, "&Change Morale of Unit or Organization",
     "Change morale of selected unit or organization\nChange Morale"},
    {kCmdCommand, "&Change Command Rating of Leaders", "Change command rating of leaders\nChange Command Rating"},
    {kCmdMoveUp, "&Move Unit or Organization up in list",
     "Move selected unit or organization up in list\nMove Unit/Org Up"},
    {kCmdMoveDown, "&Move Unit or Organization down in list",
     "Move selected unit or organization down in list\nMove Unit/Org Down"},
    {kCmdToTop, "&Move Unit or Organization to top of list",
     "Move selected unit or organization to top of list\nUnit/Org to Top"},
    {kCmdToBottom, "&Move Unit or Organization to bottom of list",
     "Move selected unit or organization to bottom of list\nUnit/Org to Bottom"},
    {kCmdDelete, "&Delete Unit or Organization", "Delete selected unit or organization from list\nDelete Unit/Org"},
    {kCmdRaise, "&Raise Unit in Organization", "Raise selected unit or organization in hierarchy\nRaise Unit/Org"},
    {kCmdLower, "&Lower Unit in Organization", "Lower selected unit or organization in hierarchy\nLower Unit/Org"},
};
const MenuItem kHelpItems[] = {
    {kCmdHelpContents, "&Contents (F1)", "Display help file contents\nHelp File"},
    {kCmdAbout, "&About", "Display info about program\nAbout"},
};

template <typename T>
T* ItemPointer(const QTreeWidgetItem* item, int role) {
    // An item without the role, such as a root or a folder, yields an invalid variant, whose value
    // is 0, and so a null pointer.
    return item ? reinterpret_cast<T*>(item->data(0, role).value<quintptr>()) : nullptr;
}

void SetItemPointer(QTreeWidgetItem* item, int role, const void* p) {
    item->setData(0, role, QVariant::fromValue(reinterpret_cast<quintptr>(p)));
}

QTreeWidget* MakeTree(QWidget* parent, const char* id, const platform::ui::MaskedImageList& images) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(id);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setRootIsDecorated(true);
    tree->setFrameShape(QFrame::StyledPanel);
    tree->setFrameShadow(QFrame::Sunken);
    // The default policy lets context menu requests arrive as events, which eventFilter then
    // catches.
    tree->setContextMenuPolicy(Qt::DefaultContextMenu);
    tree->setDragEnabled(false);
    if (!images.IsEmpty()) tree->setIconSize(images.ImageSize());
    return tree;
}

}  // namespace

// builder_ keeps a reference to names_, so names_ has to be declared before it and live as long;
// the lists are loaded later, in OnCreate, and the builder sees them through that reference.
COrgEditorFrame::COrgEditorFrame(const OrgEdition& edition, const std::string& commandLineFile, QWidget* parent)
    : CDocumentFrame(nullptr, parent),
      edition_(edition),
      commandLineFile_(commandLineFile),
      catalogue_(std::make_unique<CAvailableUnitTable>(edition.nationCount)),
      document_(std::make_unique<COrgTree>()),
      names_(edition.nationCount),
      builder_(names_),
      monthFilter_(edition.defaultMonth) {
    document_->month = edition.defaultMonth;
    builder_.SetQuestions(this);
    OnCreate();
}

COrgEditorFrame::~COrgEditorFrame() {
    // The trees point into the document and the catalogue.
    if (availableTree_) availableTree_->clear();
    if (createdTree_) createdTree_->clear();
}

// The order matters: the tool bar and its combos must exist before SelectCombos, the catalogue
// must be loaded before either tree is filled, since a nation appears when the catalogue has it
// and type lines look up their type there, and the commands are bound before their states are
// refreshed at the end.
void COrgEditorFrame::OnCreate() {
    setWindowIcon(QIcon(":/vnorg/ProgramIcon"));
    client_ = new QWidget(this);
    client_->installEventFilter(this);
    setCentralWidget(client_);
    CreateStatusBar();
    CreateToolBar();
    images_ = platform::ui::MaskedImageList(
        QImage(edition_.flagImages > kMainEditionNationCount ? ":/vnorg/IMAGES23" : ":/vnorg/IMAGES"), 18,
        qRgb(255, 255, 255));
    availableTree_ = MakeTree(client_, "1", images_);
    createdTree_ = MakeTree(client_, "2", images_);
    // Typing or clicking does not start an edit; OnRename opens the editor itself.
    createdTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    availableTree_->installEventFilter(this);
    createdTree_->installEventFilter(this);
    connect(availableTree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnItemExpanding(item); });
    // itemChanged also fires for icons, flags and data set by the program, which is why the
    // insertion code raises settingItems_.
    connect(createdTree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { OnEndLabelEdit(item); });
    auto refresh = [this] { Commands().RefreshStates(); };
    connect(availableTree_, &QTreeWidget::currentItemChanged, this, refresh);
    connect(createdTree_, &QTreeWidget::currentItemChanged, this, refresh);

    {
        platform::ui::WaitCursor wait;
        std::string error = catalogue_->LoadAll();
        if (!error.empty())
            platform::ui::ShowMessageBox(error, "Data Error", MessageButtons::kOk, MessageIcon::kWarning, this);
    }
    FillAvailableTree();
    FillCreatedTree();
    names_.LoadAll();
    CreateMenus();
    BindCommands();
    SelectCombos();
    UpdateTitle();
    Commands().RefreshStates();
}

void COrgEditorFrame::CreateStatusBar() {
    status_ = new platform::ui::StatusPanes({}, "Ready", this);
    setStatusBar(status_);
}

void COrgEditorFrame::CreateToolBar() {
    toolImages_ = platform::ui::MaskedImageList(QImage(":/vnorg/TOOLBAR"), 17, qRgb(255, 255, 255));
    toolBar_ = new platform::ui::WrappingToolBar(&Commands(), client_);
    toolBar_->setObjectName("ToolBar");
    // Counted from zero, entries 13 to 16 are zeros: slots 14 and 16 take the month and year
    // combos, while 13 and 15 stay free.
    toolBar_->SetButtons({kCmdAddAuto, kCmdAddUser, 0, kCmdRename, kCmdMorale, kCmdCommand, kCmdMoveUp,
                          kCmdMoveDown, kCmdToTop, kCmdToBottom, kCmdDelete, kCmdRaise, kCmdLower, 0, 0, 0, 0},
                         toolImages_);
    CreateFilterCombos();
}

void COrgEditorFrame::CreateFilterCombos() {
    monthCombo_ = new QComboBox(toolBar_);
    monthCombo_->setObjectName("4");
    // Filling an empty combo already changes its current index; the handlers are connected at the
    // end, so this is not taken for a choice.
    for (int m = 1; m <= 12; ++m) monthCombo_->addItem(MonthName(m));
    monthCombo_->setMaxVisibleItems(12);
    monthCombo_->setToolTip("Month Filter");
    monthCombo_->setStatusTip("Select month to filter data");
    toolBar_->SetSlotControl(14, 100, monthCombo_);
    yearCombo_ = new QComboBox(toolBar_);
    yearCombo_->setObjectName("3");
    for (int y = edition_.comboFirstYear; y <= edition_.comboLastYear; ++y) yearCombo_->addItem(Text(YearText(y)));
    yearCombo_->setToolTip("Year Filter");
    yearCombo_->setStatusTip("Select year to filter data");
    toolBar_->SetSlotControl(16, 60, yearCombo_);
    // A change by the keyboard counts as much as a pick from the list, so
    // that the date saved is always the one shown.
    connect(monthCombo_, &QComboBox::currentIndexChanged, this, [this] {
        // setCurrentIndex sends this signal too, and SelectCombos raises the flag so that its own
        // calls are not taken for a choice by the user.
        if (!settingCombos_) OnMonthFilter();
    });
    connect(yearCombo_, &QComboBox::currentIndexChanged, this, [this] {
        if (!settingCombos_) OnYearFilter();
    });
}

void COrgEditorFrame::CreateMenus() {
    auto& router = Commands();
    // Text and state belong to the router's action, which the context menus reuse. The file and
    // help menus pass 0 because they have no separator.
    auto fill = [&](const char* title, const MenuItem* items, std::size_t count, int separatorAfter) {
        QMenu* menu = menuBar()->addMenu(title);
        for (std::size_t i = 0; i < count; ++i) {
            router.SetMenuText(items[i].id, items[i].text);
            router.SetStatusText(items[i].id, items[i].status);
            menu->addAction(router.Action(items[i].id));
            if (items[i].id == separatorAfter) menu->addSeparator();
        }
        router.WatchMenu(menu);
    };
    fill("&File", kFileItems, std::size(kFileItems), 0);
    fill("&Edit", kEditItems, std::size(kEditItems), kCmdAddUser);
    fill("&Help", kHelpItems, std::size(kHelpItems), 0);
    // The menu text names F1 itself: a shortcut on the action would show the key a second time.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(help, &QShortcut::activated, router.Action(kCmdHelpContents), &QAction::trigger);
}

void COrgEditorFrame::BindCommands() {
    auto& r = Commands();
    // These set the enabled state from the current selection, which is why both trees refresh the
    // states when their current item changes.
    auto entrySelected = [this](platform::ui::CommandState& s) { s.Enable(IsAvailableEntrySelected()); };
    auto nodeSelected = [this](platform::ui::CommandState& s) { s.Enable(GetSelectedCreatedNode() != nullptr); };
    r.Bind(kCmdNew, [this] { OnFileNew(); });
    r.Bind(kCmdOpen, [this] { OnFileOpenChecked(); });
    r.Bind(kCmdAppend, [this] { OnAppend(); });
    r.Bind(kCmdSave, [this] {
        OnFileSave();
        UpdateTitle();
    });
    r.Bind(kCmdSaveAs, [this] {
        OnFileSaveAs();
        // The save may have given the document a new name, which the title shows.
        UpdateTitle();
    });
    r.Bind(kCmdExit, [this] { OnFileExit(); });
    r.Bind(kCmdAddAuto, [this] { OnAddAuto(); }, entrySelected);
    r.Bind(kCmdAddUser, [this] { OnAddUser(); }, entrySelected);
    r.Bind(kCmdRename, [this] { OnRename(); }, nodeSelected);
    r.Bind(kCmdMorale, [this] { OnMorale(); }, nodeSelected);
    r.Bind(kCmdCommand, [this] { OnCommandRating(); }, nodeSelected);
    // The id is captured by value, so the four bindings keep their own command while sharing
    // OnMove.
    for (int id : {kCmdMoveUp, kCmdMoveDown, kCmdToTop, kCmdToBottom})
        r.Bind(id, [this, id] { OnMove(id); }, nodeSelected);
    r.Bind(kCmdDelete, [this] { OnDelete(); }, nodeSelected);
    r.Bind(kCmdRaise, [this] { OnRaise(); }, nodeSelected);
    r.Bind(kCmdLower, [this] { OnLower(); }, nodeSelected);
    r.Bind(kCmdHelpContents, [this] { platform::ui::ShowHelpContents(this); });
    r.Bind(kCmdAbout, [this] { OnAbout(); });
}

// Catches events of the client area and the trees: a resize lays out the window, the first show
// queues the work on the command line file, and a context menu request opens the editor's own
// menu. Returning true there keeps the tree from handling the request too; everything else, resize
// and show included, goes on to the base class.
bool COrgEditorFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        OnSize(client_->width(), client_->height());
    } else if (watched == client_ && event->type() == QEvent::Show && !firstPaintDone_) {
        // The first paint's work runs once the window is up.
        QTimer::singleShot(0, this, [this] { OnFirstPaint(); });
    } else if ((watched == availableTree_ || watched == createdTree_) && event->type() == QEvent::ContextMenu) {
        OnContextMenu(static_cast<QWidget*>(watched), static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return CDocumentFrame::eventFilter(watched, event);
}

void COrgEditorFrame::OnFirstPaint() {
    // Several show events can queue this call before the first one runs; the flag lets it work
    // once.
    if (firstPaintDone_) return;
    firstPaintDone_ = true;
    if (!commandLineFile_.empty()) OpenCommandLineFile();
}

void COrgEditorFrame::OnSize(int cx, int cy) {
    // Wrapping for the new width comes first, because the height of the rows follows from it and
    // places the trees.
    toolBar_->Wrap(cx);
    toolBar_->setGeometry(0, 0, cx, toolBar_->RowsHeight());
    const int top = toolBar_->RowsHeight();
    const int height = cy - top > 0 ? cy - top : 0;
    availableTree_->setGeometry(0, top, cx / 2, height);
    createdTree_->setGeometry(cx / 2, top, cx / 2, height);
}

void COrgEditorFrame::OpenCommandLineFile() {
    OpenDocumentFile(commandLineFile_, "Error opening file", "Open Error", "Error reading map file",
                     "File Read Error");
}

// Opens, reads and adopts a file, telling a failure with the texts of the caller. The name, the
// modified flag and the title change after a full read; ReadDocument leaves the document alone
// when it fails, so a bad file costs nothing of the open work.
bool COrgEditorFrame::OpenDocumentFile(const std::string& name, const char* openText, const char* openCaption,
                                       const char* readText, const char* readCaption) {
    platform::TextReader in;
    if (!in.Open(name)) {
        platform::ui::ShowMessageBox(openText, openCaption, MessageButtons::kOk, MessageIcon::kWarning, this);
        return false;
    }
    if (!ReadDocument(in)) {
        platform::ui::ShowMessageBox(readText, readCaption, MessageButtons::kOk, MessageIcon::kWarning, this);
        return false;
    }
    SetFileName(name);
    SetModified(false);
    // ReadDocument has already refreshed the title, but with the old name.
    UpdateTitle();
    return true;
}

void COrgEditorFrame::OnFileOpenChecked() {
    // Asked before the file dialog; a false answer leaves the document open as it is.
    if (!QuerySaveChanges()) return;
    FileDialogSpec spec;
    GetOpenFileSpec(spec);
    COpenFileDialog dialog(spec.defaultExt, spec.fileName, spec.flags, spec.filter, this);
    if (!dialog.DoModal()) return;
    OpenDocumentFile(dialog.GetPathName(), "Unable to open file", "File Read Error", "Error reading file",
                     "File Read Error");
}

void COrgEditorFrame::SelectCombos() {
    settingCombos_ = true;
    monthCombo_->setCurrentIndex(MonthComboIndex(monthFilter_));
    yearCombo_->setCurrentIndex(YearComboIndex(edition_, yearFilter_));
    settingCombos_ = false;
}

// Brings the window in line with a document that was replaced as a whole. The filters take over
// the document's date first, since both the combos and the refill of the available tree read them.
void COrgEditorFrame::RefreshViews() {
    monthFilter_ = document_->month;
    yearFilter_ = document_->year;
    SelectCombos();
    RefilterAvailableTree();
    FillCreatedTree();
    UpdateTitle();
    Commands().RefreshStates();
}

void COrgEditorFrame::UpdateTitle() {
    std::string title = edition_.editorTitle;
    if (!GetFileName().empty()) title += " - " + GetFileName();
    setWindowTitle(Text(title));
}

void COrgEditorFrame::NewDocument() {
    platform::ui::WaitCursor wait;
    NewOrgDocument(*document_, edition_);
    RefreshViews();
}

bool COrgEditorFrame::ReadDocument(platform::TextReader& in) {
    platform::ui::WaitCursor wait;
    if (!ReadOrgDocument(*document_, in)) return false;
    RefreshViews();
    return true;
}

bool COrgEditorFrame::WriteDocument(platform::TextWriter& out) {
    UpdateTitle();
    document_->Write(out);
    return true;
}

void COrgEditorFrame::GetOpenFileSpec(FileDialogSpec& spec) {
    spec.flags = kFileMustExist | kFileHideReadOnly;
    spec.SetFilter(kOrgFilter);
    spec.SetDefaultExt("org");
    spec.SetFileName("*.org");
}

void COrgEditorFrame::GetSaveFileSpec(FileDialogSpec& spec) {
    spec.flags = kFileOverwritePrompt | kFileHideReadOnly;
    spec.SetFilter(kOrgFilter);
    spec.SetDefaultExt("org");
    spec.SetFileName("main.org");
}

// ---- available tree ----

void COrgEditorFrame::FillAvailableTree() {
    settingItems_ = true;
    availableTree_->clear();
    // Both vectors are indexed by nation number. A nation the catalogue lacks keeps a null item,
    // which the other methods test for. The eight folders of a nation are made here but left
    // empty; OnItemExpanding fills them when the nation is opened.
    nationItems_.assign(edition_.nationCount, nullptr);
    levelFolders_.assign(edition_.nationCount, {});
    availableRoot_ = new QTreeWidgetItem(availableTree_, QStringList(kAvailableRootText));
    QFont bold = availableRoot_->font(0);
    bold.setBold(true);
    availableRoot_->setFont(0, bold);
    availableRoot_->setIcon(0, images_.Icon(kRootImage));
    for (int nation = 0; nation < edition_.nationCount; ++nation) {
        if (!catalogue_->HasNation(nation)) continue;
        auto* item = new QTreeWidgetItem(availableRoot_, QStringList(OrgEditorNationName(edition_, nation)));
        item->setIcon(0, images_.Icon(NationImage(edition_, nation)));
        nationItems_[nation] = item;
        for (int level = 0; level < 8; ++level) {
            auto* folder = new QTreeWidgetItem(item, QStringList(kLevelFolders[level]));
            folder->setIcon(0, images_.Icon(LevelImage(level)));
            levelFolders_[nation][level] = folder;
        }
    }
    availableRoot_->setExpanded(true);
    settingItems_ = false;
}

void COrgEditorFrame::OnItemExpanding(QTreeWidgetItem* item) {
    // The folders, templates and slots below expand without further work, because filling a nation
    // inserts its whole subtree.
    if (!item || item->parent() != availableRoot_) return;
    for (int nation = 0; nation < static_cast<int>(nationItems_.size()); ++nation)
        if (nationItems_[nation] == item) FillAvailableFolder(nation);
}

void COrgEditorFrame::InsertAvailableItems(QTreeWidgetItem* parent, const std::vector<AvailableItem>& items) {
    for (const AvailableItem& a : items) {
        auto* item = new QTreeWidgetItem(parent, QStringList(Text(a.text)));
        item->setIcon(0, images_.Icon(a.image));
        // Slots have no entry and get no pointer, so selecting one leaves the Add commands
        // disabled.
        if (a.entry) SetItemPointer(item, kEntryRole, a.entry);
        InsertAvailableItems(item, a.children);
    }
}

void COrgEditorFrame::FillAvailableFolder(int nation) {
    if (nation < 0 || nation >= static_cast<int>(levelFolders_.size()) || !nationItems_[nation]) return;
    // One child in any folder counts as filled, so expanding again neither doubles the items nor
    // repeats the messages. A nation with nothing at this date is gathered again on each
    // expansion.
    for (QTreeWidgetItem* folder : levelFolders_[nation])
        if (folder->childCount() > 0) return;
    std::vector<std::string> missing;
    {
        platform::ui::WaitCursor wait;
        AvailableFolders folders = BuildAvailableFolders(*catalogue_, edition_, nation, monthFilter_, yearFilter_);
        for (int level = 0; level < 8; ++level) InsertAvailableItems(levelFolders_[nation][level], folders.levels[level]);
        // Moved out so that the message boxes open after the wait cursor has ended with its block.
        missing = std::move(folders.missing);
    }
    ShowPendingMissing(missing);
}

void COrgEditorFrame::ShowPendingMissing(const std::vector<std::string>& missing) {
    for (const std::string& text : missing)
        platform::ui::ShowMessageBox(text, kMissingSubunitsCaption, MessageButtons::kOk, MessageIcon::kNone, this);
}

// Rebuilds the folders for the current filter date. An open nation is refilled at once, since it
// will send no expansion signal; a closed one is left empty until it is opened. The entry items
// are replaced, so a user who had picked an entry has to pick it again.
void COrgEditorFrame::RefilterAvailableTree() {
    platform::ui::WaitCursor wait;
    for (int nation = 0; nation < static_cast<int>(nationItems_.size()); ++nation) {
        if (!nationItems_[nation]) continue;
        const bool expanded = nationItems_[nation]->isExpanded();
        // takeChildren hands over the items without deleting them, so qDeleteAll must free them;
        // their own children go with them.
        for (QTreeWidgetItem* folder : levelFolders_[nation]) qDeleteAll(folder->takeChildren());
        if (expanded) FillAvailableFolder(nation);
    }
    availableTree_->viewport()->update();
}

QTreeWidgetItem* COrgEditorFrame::NationItem(int nation) const {
    return nation >= 0 && nation < static_cast<int>(nationItems_.size()) ? nationItems_[nation] : nullptr;
}

QTreeWidgetItem* COrgEditorFrame::LevelFolder(int nation, int level) const {
    if (!NationItem(nation) || level < 0 || level > 7) return nullptr;
    return levelFolders_[nation][level];
}

const CAvailableUnit* COrgEditorFrame::GetSelectedAvailableEntry() const {
    return ItemPointer<const CAvailableUnit>(availableTree_->currentItem(), kEntryRole);
}

bool COrgEditorFrame::IsAvailableEntrySelected() const { return GetSelectedAvailableEntry() != nullptr; }

void COrgEditorFrame::OnMonthFilter() {
    const int month = ParseMonthText(Bytes(monthCombo_->currentText()));
    if (month == monthFilter_) return;
    monthFilter_ = month;
    // The date is saved with the document, so a new filter is also a change of the document.
    document_->month = month;
    RefilterAvailableTree();
    SetModified(true);
}

void COrgEditorFrame::OnYearFilter() {
    const int year = ParseYearText(edition_, Bytes(yearCombo_->currentText()));
    if (year == yearFilter_) return;
    yearFilter_ = year;
    document_->year = year;
    RefilterAvailableTree();
    SetModified(true);
}

// ---- created tree ----

void COrgEditorFrame::FillCreatedTree() {
    settingItems_ = true;
    createdTree_->clear();
    createdRoot_ = new QTreeWidgetItem(createdTree_, QStringList(kCreatedRootText));
    QFont bold = createdRoot_->font(0);
    bold.setBold(true);
    createdRoot_->setFont(0, bold);
    createdRoot_->setIcon(0, images_.Icon(kRootImage));
    // Lowered before the loop because InsertCreatedItem raises and lowers the flag itself.
    settingItems_ = false;
    for (COrgNode* node : document_->nodes) InsertCreatedItem(node, createdRoot_);
    createdRoot_->setExpanded(true);
}

// Adds an item for node and, for a formation, its children in their order; a unit gets instead a
// type line with its type's name and rating when the catalogue knows the reference. An index below
// 0 or past the last child appends. The flag is down again when a nested call returns, so it is
// raised anew around each stretch that touches the tree.
QTreeWidgetItem* COrgEditorFrame::InsertCreatedItem(COrgNode* node, QTreeWidgetItem* parent, int index) {
    settingItems_ = true;
    auto* item = new QTreeWidgetItem(QStringList(Text(node->name.str())));
    if (index < 0 || index > parent->childCount()) parent->addChild(item);
    else parent->insertChild(index, item);
    item->setIcon(0, images_.Icon(NationImage(edition_, GetRefNation(node))));
    SetItemPointer(item, kNodeRole, node);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    settingItems_ = false;
    if (COrgFormation* f = node->AsFormation()) {
        for (COrgNode* child : f->children) InsertCreatedItem(child, item);
    } else if (const CAvailableUnit* type = catalogue_->Find(0, node->reference)) {
        settingItems_ = true;
        auto* line = new QTreeWidgetItem(item, QStringList(Text(CreatedTypeLineText(type, node))));
        line->setIcon(0, images_.Icon(1));
        // The type line carries the same node pointer as its parent, to reach the rating when
        // labels are refreshed; kTypeLineRole tells the two apart.
        SetItemPointer(line, kNodeRole, node);
        line->setData(0, kTypeLineRole, true);
        settingItems_ = false;
    }
    return item;
}

// Rewrites the type lines below item after a rating changed; names and the shape of the tree are
// left as they are. The nested call leaves the flag lowered, so it is raised again before the loop
// goes on to the next text.
void COrgEditorFrame::RefreshCreatedLabels(QTreeWidgetItem* item) {
    if (!item) return;
    settingItems_ = true;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (child->data(0, kTypeLineRole).toBool()) {
            const COrgNode* node = ItemPointer<COrgNode>(child, kNodeRole);
            child->setText(0, Text(CreatedTypeLineText(catalogue_->Find(0, node->reference), node)));
        } else {
            settingItems_ = false;
            RefreshCreatedLabels(child);
            settingItems_ = true;
        }
    }
    settingItems_ = false;
}

COrgNode* COrgEditorFrame::GetSelectedCreatedNode() const {
    const QTreeWidgetItem* item = createdTree_->currentItem();
    // A type line stands for no node of its own, so the commands stay disabled while it is
    // selected.
    if (!item || item->data(0, kTypeLineRole).toBool()) return nullptr;
    return ItemPointer<COrgNode>(item, kNodeRole);
}

// Searches the whole created tree with a stack of its own, so the cost grows with the number of
// items. Type lines are passed over because they hold their parent's pointer. The root holds none,
// so a null node would match the root.
QTreeWidgetItem* COrgEditorFrame::ItemOf(const COrgNode* node) const {
    std::vector<QTreeWidgetItem*> stack{createdRoot_};
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        if (!item) continue;
        if (!item->data(0, kTypeLineRole).toBool() && ItemPointer<COrgNode>(item, kNodeRole) == node) return item;
        for (int i = 0; i < item->childCount(); ++i) stack.push_back(item->child(i));
    }
    return nullptr;
}

void COrgEditorFrame::ReportError(const std::string& text) {
    status_->SetPaneText(0, text);
    platform::ui::Beep(platform::ui::BeepKind::kInformation);
}

void COrgEditorFrame::AddCreatedItem(COrgNode* node, int32_t morale) {
    if (!node) return;
    platform::ui::WaitCursor wait;
    // The document takes ownership and sets the morale first, so that the type lines inserted next
    // show the final rating.
    AddCreatedNode(*document_, edition_, node, morale);
    QTreeWidgetItem* item = InsertCreatedItem(node, createdRoot_);
    createdRoot_->setExpanded(true);
    createdTree_->setCurrentItem(item);
    SetModified(true);
}

void COrgEditorFrame::AddSelected(bool user) {
    const CAvailableUnit* entry = GetSelectedAvailableEntry();
    if (!entry) return;
    // The builder keeps its own copy of the date, so it is brought up to date before the build.
    builder_.SetFilterDate(monthFilter_, yearFilter_);
    std::unique_ptr<COrgNode> node =
        user ? builder_.BuildUser(entry, "", nullptr, nullptr) : builder_.BuildAuto(entry, "", nullptr, nullptr);
    // release hands the node over to the document; a null result from the builder adds nothing and
    // leaves the document unmodified.
    AddCreatedItem(node.release(), entry->GetDefaultMorale());
}

void COrgEditorFrame::OnAddAuto() { AddSelected(false); }
void COrgEditorFrame::OnAddUser() { AddSelected(true); }

int COrgEditorFrame::ChooseSlotChoice(const COrgTemplate& owner, const TemplateSlot& slot) {
    CChoiceDialog dialog(this, owner, slot);
    // The end code is not needed: the dialog stores its index on any close, and -1 tells the
    // builder that nothing was chosen.
    RunOrgDialog(dialog);
    return dialog.Index();
}

std::string COrgEditorFrame::AskDescription(const std::string& subject) {
    COrgDescDialog dialog(this, subject);
    RunOrgDialog(dialog);
    return dialog.Text();
}

void COrgEditorFrame::OnAppend() {
    FileDialogSpec spec;
    GetOpenFileSpec(spec);
    COpenFileDialog dialog(spec.defaultExt, "", spec.flags, spec.filter, this);
    if (!dialog.DoModal()) return;
    platform::TextReader in;
    if (!in.Open(dialog.GetPathName())) {
        platform::ui::ShowMessageBox("Error opening file", "Open Error", MessageButtons::kOk, MessageIcon::kWarning,
                                     this);
        return;
    }
    // A file that cannot be read in full is not appended in part.
    if (!AppendOrgDocument(*document_, in)) {
        platform::ui::ShowMessageBox("Error reading file", "File Read Error", MessageButtons::kOk,
                                     MessageIcon::kWarning, this);
        return;
    }
    // Appended nodes have no items yet, so the whole tree is rebuilt, which closes opened branches
    // and drops the selection. The document keeps its file name.
    FillCreatedTree();
    SetModified(true);
}

void COrgEditorFrame::OnRename() {
    if (!GetSelectedCreatedNode()) return;
    // Starts the label editor and returns; the new name arrives later in OnEndLabelEdit through
    // itemChanged.
    createdTree_->editItem(createdTree_->currentItem(), 0);
}

void COrgEditorFrame::OnEndLabelEdit(QTreeWidgetItem* item) {
    // Leaves out the program's own changes and type lines; the root is stopped by its null pointer
    // below.
    if (settingItems_ || !item || item->data(0, kTypeLineRole).toBool()) return;
    COrgNode* node = ItemPointer<COrgNode>(item, kNodeRole);
    if (!node) return;
    // The label keeps what was typed until the tree is built again.
    node->SetName(Bytes(item->text(0)).c_str());
    SetModified(true);
}

void COrgEditorFrame::OnMorale() {
    COrgNode* node = GetSelectedCreatedNode();
    if (!node) return;
    CMoraleDialog dialog(this, node->rating);
    // Value is filled on Cancel as well, so the end code must be tested.
    if (RunOrgDialog(dialog) != QDialog::Accepted || dialog.Value() == 0) return;
    node->SetMorale(dialog.Value());
    RefreshCreatedLabels(createdTree_->currentItem());
    SetModified(true);
}

void COrgEditorFrame::OnCommandRating() {
    COrgNode* node = GetSelectedCreatedNode();
    if (!node) return;
    if (!HasLeaders(node)) {
        ReportError(kNoLeadersText);
        return;
    }
    CCommandDialog dialog(this, node->GetCommandRating());
    if (RunOrgDialog(dialog) != QDialog::Accepted || dialog.Value() == 0) return;
    // An error means that no leader was changed, so labels and the modified flag are left alone.
    std::string error = ChangeCommandRating(node, dialog.Value(), *catalogue_);
    if (!error.empty()) {
        ReportError(error);
        return;
    }
    RefreshCreatedLabels(createdTree_->currentItem());
    SetModified(true);
}

// Moves the item of a node to match the document, which must have been changed beforehand. The
// item is taken out with its subtree and put where the node now stands among its siblings: a node
// moved up from place 2 to 1 is found after one sibling and goes in at 1. Counting after the
// removal is right because the loop stops at the node itself and so counts just the siblings
// before it.
void COrgEditorFrame::ReinsertItem(COrgNode* node) {
    QTreeWidgetItem* item = ItemOf(node);
    if (!item) return;
    QTreeWidgetItem* target = node->parent ? ItemOf(node->parent) : createdRoot_;
    if (!target) return;
    const bool expanded = item->isExpanded();
    item->parent()->removeChild(item);
    int index = 0;
    for (const COrgNode* sibling : document_->SiblingsOf(node)) {
        if (sibling == node) break;
        ++index;
    }
    target->insertChild(index, item);
    // Taking an item out of the tree loses its expanded state and the selection, so both are set
    // again.
    item->setExpanded(expanded);
    createdTree_->setCurrentItem(item);
}

void COrgEditorFrame::OnMove(int command) {
    COrgNode* node = GetSelectedCreatedNode();
    if (!node) return;
    switch (command) {
        case kCmdMoveUp: document_->MoveUp(node); break;
        case kCmdMoveDown: document_->MoveDown(node); break;
        case kCmdToTop: document_->MoveToTop(node); break;
        default: document_->MoveToBottom(node); break;
    }
    ReinsertItem(node);
    SetModified(true);
}

void COrgEditorFrame::OnDelete() {
    COrgNode* node = GetSelectedCreatedNode();
    if (!node) return;
    const std::string text = "OK to delete this from Created Units and Organizations?\n" + node->name.str();
    if (platform::ui::ShowMessageBox(text, "Confirm Deletion", MessageButtons::kOkCancel, MessageIcon::kWarning,
                                     this) != platform::ui::kAnswerOk)
        return;
    // The item goes before its node, so that no item is left pointing at a node the document has
    // removed; deleting it takes its child items along.
    delete ItemOf(node);
    document_->RemoveNode(node);
    SetModified(true);
}

void COrgEditorFrame::OnRaise() {
    COrgNode* node = GetSelectedCreatedNode();
    if (!node) return;
    // The document decides whether the move is possible; on a refusal the tree and the modified
    // flag stay as they are.
    if (!document_->Raise(node)) {
        platform::ui::ShowMessageBox("Selected unit or organization cannot be raised", "Organization Change Error",
                                     MessageButtons::kOk, MessageIcon::kWarning, this);
        return;
    }
    ReinsertItem(node);
    SetModified(true);
}

void COrgEditorFrame::OnLower() {
    COrgNode* node = GetSelectedCreatedNode();
    if (!node) return;
    // Lower is given the side of a nation as a function, since the sides depend on the edition and
    // not on the document.
    if (!document_->Lower(node, [this](int nation) { return OrgEditorNationSide(edition_, nation); })) {
        platform::ui::ShowMessageBox("Selected unit or organization cannot be lowered", "Organization Change Error",
                                     MessageButtons::kOk, MessageIcon::kWarning, this);
        return;
    }
    ReinsertItem(node);
    SetModified(true);
}

void COrgEditorFrame::OnAbout() {
    const std::string caption = std::string("About ") + edition_.editorTitle;
    const std::string text = std::string(edition_.editorTitle) + " " + edition_.version +
                             "\nBuilds the organization files of " + edition_.gameTitle + " scenarios.";
    platform::ui::ShowMessageBox(text, caption, MessageButtons::kOk, MessageIcon::kInformation, this);
}

// Picks the commands by the tree that was asked; another widget gives an empty list, and
// OnContextMenu then opens nothing.
std::vector<int> COrgEditorFrame::ContextMenuCommands(const QWidget* over) const {
    if (over == availableTree_) return {kCmdAddAuto, kCmdAddUser};
    if (over == createdTree_)
        return {kCmdRename, kCmdMorale, kCmdCommand, kCmdMoveUp, kCmdMoveDown, kCmdToTop, kCmdToBottom,
                kCmdDelete, kCmdRaise, kCmdLower};
    return {};
}

void COrgEditorFrame::OnContextMenu(QWidget* over, const QPoint& global) {
    const std::vector<int> ids = ContextMenuCommands(over);
    if (ids.empty()) return;
    QMenu menu(this);
    for (int id : ids) menu.addAction(Commands().Action(id));
    // Refreshed just before the menu opens, so that its entries match the current selection.
    Commands().RefreshStates();
    menu.exec(global);
}
