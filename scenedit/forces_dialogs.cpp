/*
 * Dialogs for picking an organization, a labelled place or a point on the map. The two
 * organization dialogs share a tree control, but the Forces dialog removes what the scenario
 * already uses, while Find Org keeps its tree as filled. Find Org and Locations store the choice
 * first and then run a callback without arguments, so the owner reads the result through a getter.
 * The jump map paints a scaled map over its whole window and converts a click back to full-size
 * map pixels by the same proportions.
 */
#include "scenedit/forces_dialogs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "gamedata/scenario.h"
#include "platform/core/codepage.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/help_viewer.h"
#include "scenedit/editor_map_view.h"
#include "scenedit/org_tree_ctrl.h"

namespace {

QString Text(std::string_view bytes) { return QString::fromStdString(platform::Cp1252ToUtf8(bytes)); }

// The centre of the dialog at a fraction of a rectangle.
void PlaceCentre(QWidget* dialog, const QRect& area, int numX, int denX, int numY, int denY) {
    // The size has to be settled first, because half of it is subtracted below to turn a centre
    // into a top left corner.
    dialog->adjustSize();
    const QSize s = dialog->size();
    // Multiplying before dividing keeps the fraction from being cut to 0. With an area 800 wide
    // starting at 100, a fraction of 2/3 and a dialog 280 wide, x is 100 + 533 - 140 = 493.
    dialog->move(area.left() + area.width() * numX / denX - s.width() / 2,
                 area.top() + area.height() * numY / denY - s.height() / 2);
}

QPushButton* AddHelpButton(QDialog* dialog, QBoxLayout* row) {
    auto* help = new QPushButton("Help", dialog);
    help->setObjectName("9");
    // Buttons in a Qt dialog are auto-default, so without this Enter could press Help.
    help->setAutoDefault(false);
    QObject::connect(help, &QPushButton::clicked, dialog, [dialog] { platform::ui::ShowDialogHelp(dialog); });
    row->addWidget(help);
    return help;
}

}  // namespace

void LoadNationImages(COrgTreeCtrl& tree) {
    QImage sheet(":/vnedit/Nations");
    // The sheet is null when the resource can't be loaded, and the tree then gets no new image
    // list.
    if (!sheet.isNull()) tree.LoadImageList(sheet, 18, qRgb(255, 255, 255));
}

// ---- Forces ----------------------------------------------------------------------------

CUnitDialog::CUnitDialog(CScenario* scenario, QWidget* parent)
    : QDialog(parent), scenario_(scenario),
      tree_(new COrgTreeCtrl("Available Organizations", &scenario->GetOrgTree(), this)) {
    setObjectName("UnitDialog");
    setWindowTitle("Forces Dialog");
    setModal(false);
    tree_->setObjectName("101");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    AddHelpButton(this, row);
    layout->addLayout(row);
    resize(260, 380);
    // Comes after resize, since the placement uses the width and height set there.
    OnInitDialog();
}

void CUnitDialog::OnInitDialog() {
    LoadNationImages(*tree_);
    tree_->SetUnitTypeItems(true);
    tree_->SetUnitTypeTable(&scenario_->GetCatalogue());
    FillTree();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        // Puts the dialog's centre three quarters across and down the primary screen. On 1920 x
        // 1080 a 260 x 380 dialog goes to 1310, 620.
        move(g.width() * 3 / 4 - width() / 2, g.height() * 3 / 4 - height() / 2);
    }
}

// Rebuilds the tree from the scenario's organizations and then takes out those in use, so it can
// be called again after any change to the placed units.
void CUnitDialog::FillTree() {
    tree_->SetOrgList(&scenario_->GetOrgTree());
    tree_->SetUnitTypeTable(&scenario_->GetCatalogue());
    tree_->AllocItemIndex();
    tree_->Fill();
    // Units without an organization node are skipped, and so are nodes that have no item in the
    // tree.
    auto drop = [this](const UnitRecord& unit) {
        if (!unit.orgNode) return;
        if (QTreeWidgetItem* item = tree_->FindItem(unit.orgNode)) tree_->DeleteAndSelectNext(item);
    };
    // Units in use are found in three places: the stacks on the map, the reinforcement groups,
    // which hold a unit list each, and the off-board artillery, which holds one unit per entry.
    const CTurnRecord& map = scenario_->GetMap();
    for (int c = 0; c < map.GetColumns(); ++c)
        for (int r = 0; r < map.GetRows(); ++r)
            if (const CUnitList* stack = scenario_->GetStack(c, r))
                for (const UnitNode* n = stack->First(); n; n = n->next) drop(n->value);
    for (const auto* g = scenario_->GetReinforcements().First(); g; g = g->next)
        for (const UnitNode* n = g->value.units.First(); n; n = n->next) drop(n->value);
    for (const auto* e = scenario_->GetOffBoardArtillery().First(); e; e = e->next) drop(e->value.unit);
}

COrgNode* CUnitDialog::GetSelectedNode() const { return tree_->GetSelectedNode(); }

void CUnitDialog::ReselectFirst() {
    QTreeWidgetItem* next = tree_->DeleteAndSelectNext();
    // With no next item there is no leaf to look for, and the method stops after the deletion.
    if (next) tree_->SelectFirstLeaf(next);
}

// ---- Find Org --------------------------------------------------------------------------

COrganizationDialog::COrganizationDialog(QWidget* frame, CScenario* scenario, std::function<void()> onSelection)
    : QDialog(frame), scenario_(scenario),
      tree_(new COrgTreeCtrl("Existing Organizations", &scenario->GetOrgTree(), this)),
      onSelection_(std::move(onSelection)) {
    setObjectName("19");
    setWindowTitle("Organization Dialog");
    tree_->setObjectName("101");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("2");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    AddHelpButton(this, row);
    layout->addLayout(row);
    resize(280, 400);
    LoadNationImages(*tree_);
    tree_->Fill();
    // Connected after Fill, so that filling the tree doesn't run the callback before the user has
    // picked something.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { OnSelChanged(); });
    if (frame) PlaceCentre(this, frame->geometry(), 2, 3, 3, 4);
}

void COrganizationDialog::OnSelChanged() {
    // Stored before the callback runs, because the callback gets no argument and has to ask
    // GetSelectedNode.
    selected_ = tree_->GetSelectedNode();
    if (onSelection_) onSelection_();
}

// ---- Locations -------------------------------------------------------------------------

std::vector<LocationLine> LocationLines(const CHexMap& map) {
    std::vector<LocationLine> lines;
    for (const auto* n = map.GetLabels().First(); n; n = n->next) {
        // Label positions are cut to whole numbers. A label "Ford" at 12, 7 becomes "Ford (12,
        // 7)", and the hex is kept beside the text so nobody has to parse it back.
        const int c = static_cast<int>(n->value.x), r = static_cast<int>(n->value.y);
        lines.push_back({std::string(n->value.text.c_str()) + " (" + std::to_string(c) + ", " + std::to_string(r) + ")",
                         IntPair{c, r}});
    }
    return lines;
}

CLocationDialog::CLocationDialog(QWidget* frame, CScenario* scenario, std::function<void()> onSelection)
    : QDialog(frame), scenario_(scenario), list_(new QListWidget(this)), onSelection_(std::move(onSelection)) {
    setObjectName("16");
    setWindowTitle("Location Dialog");
    list_->setObjectName("101");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Locations (Label, coordinates)", this));
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    AddHelpButton(this, row);
    layout->addLayout(row);
    resize(260, 320);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });
    // The first click of the double click has already made the row current, so selected_ is set by
    // the time the dialog closes.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// The constructor leaves the list empty, so this must run before there is anything to pick.
// Running it again rebuilds the list.
void CLocationDialog::OnInitDialog() {
    // Clearing the list can change the current row, which would otherwise call OnSelChange in the
    // middle of the rebuild.
    QSignalBlocker block(list_);
    list_->clear();
    hexes_.clear();
    for (const LocationLine& line : LocationLines(scenario_->GetMap())) {
        list_->addItem(Text(line.text));
        // Added in step with the list items, so that row n of the list is hexes_[n].
        hexes_.push_back(line.hex);
    }
    if (parentWidget()) PlaceCentre(this, parentWidget()->geometry(), 3, 4, 3, 4);
}

void CLocationDialog::OnSelChange() {
    const int row = list_->currentRow();
    // The row is -1 when nothing is current. The last choice then stays and the callback isn't
    // run.
    if (row < 0 || row >= static_cast<int>(hexes_.size())) return;
    selected_ = hexes_[row];
    if (onSelection_) onSelection_();
}


// ---- Jump Map --------------------------------------------------------------------------

JumpSize JumpDialogSize(int columns, int rows) {
    // A map without hexes gets a fixed size, which also keeps the divisions below away from zero.
    if (columns <= 0 || rows <= 0) return {240, 160};
    // Fits the map's proportions into 480 x 320, trying the full width first. A 40 x 60 map gives
    // 480 x 720, which is too tall, so it becomes 213 x 320; with fewer than 48 columns it is then
    // halved to 106 x 160.
    JumpSize s{480, rows * 480 / columns};
    if (s.height > 320) s = {columns * 320 / rows, 320};
    if (columns < 48 || rows < 32) s = {s.width / 2, s.height / 2};
    // Integer division can reach 0 on a very long map: 1000 x 1 gives a height of 0, raised here
    // to 1.
    return {std::max(s.width, 1), std::max(s.height, 1)};
}

CJumpDialog::CJumpDialog(QWidget* frame, EditorMapView* mapView) : QDialog(frame), mapView_(mapView) {
    setObjectName("JumpDialog");
    setWindowTitle("Jump Map");
    auto* text = new QLabel("Jump map not available", this);
    const CHexMap* map = mapView->GetMap();
    // A child label paints over the mini-map, so it only stands for a map without hexes.
    text->setVisible(map->GetColumns() <= 0 || map->GetRows() <= 0);
    const JumpSize s = JumpDialogSize(map->GetColumns(), map->GetRows());
    setFixedSize(s.width, s.height);
    if (frame) {
        const QRect g = frame->geometry();
        move(g.center().x() - s.width / 2, g.center().y() - s.height / 2);
    }
}

void CJumpDialog::Pick(int x, int y) {
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    // The product is taken in 64 bits so that a large map can't overflow it. For a map 9600 pixels
    // wide in a window of 480, x = 120 gives 2400.
    pickedX_ = static_cast<int>(static_cast<int64_t>(mapView_->GetMapPixelWidth()) * x / w);
    pickedY_ = static_cast<int>(static_cast<int64_t>(mapView_->GetMapPixelHeight()) * y / h);
}

void CJumpDialog::paintEvent(QPaintEvent*) {
    auto dc = platform::gdi::DeviceContext::CreateMemory();
    platform::gdi::Bitmap target(width(), height(), platform::gdi::BitmapFormat::Color);
    dc->SelectBitmap(&target);
    // Drawn at the full window size, which is what Pick relies on when it scales a click by width
    // and height.
    mapView_->DrawMiniMap(dc.get(), width(), height());
    QPainter painter(this);
    painter.drawImage(0, 0, target.Image());
}

void CJumpDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The point is stored before accept closes the dialog, so the caller can read it at once.
    // Other buttons leave the dialog open.
    Pick(event->position().toPoint().x(), event->position().toPoint().y());
    accept();
}
