/*
 * Draws a Qt list whose lines show unit icons followed by the item text. The delegate hands paint
 * requests to DrawItem, which asks GetItemUnit, ShowsDisruption and IsItemGreyed about the row;
 * the defaults here answer with no unit, no disruption and no grey. COBAListBox looks its units up
 * in the scenario's off-board artillery.
 */
#include "scenedit/unit_list_box.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "gamedata/platoon_types.h"
#include "gamedata/records.h"
#include "gamedata/scenario_data.h"

namespace {

constexpr int kDisruptedCell = 188;
constexpr int kUnavailableCell = 212;
constexpr int kSymbolBase = 84;

class UnitItemDelegate : public QStyledItemDelegate {
public:
    explicit UnitItemDelegate(CUnitListBox* box) : QStyledItemDelegate(box), box_(box) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CUnitListBox::kItemHeight);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // DrawItem changes font, pen and composition mode, so the painter's state is put back for
        // the next item.
        painter->save();
        box_->DrawItem(*painter, index.row(), option.rect, (option.state & QStyle::State_Selected) != 0,
                       (option.state & QStyle::State_HasFocus) != 0);
        painter->restore();
    }

private:
    CUnitListBox* box_;
};

}  // namespace

CUnitListBox::CUnitListBox(const CScenarioData* scenario, QWidget* parent)
    : QListWidget(parent), scenario_(scenario), greyText_(palette().color(QPalette::Disabled, QPalette::Text)) {
    font_ = QFont("MS Sans Serif");
    font_.setPixelSize(14);
    font_.setBold(true);
    setFont(font_);
    setUniformItemSizes(true);
    // COBAListBox takes the row as a position in the scenario's list, which sorting would break.
    setSortingEnabled(false);  // items keep their insertion order
    // A Qt view does not own its delegate; having the box as parent gets it deleted.
    setItemDelegate(new UnitItemDelegate(this));
}

const UnitRecord* CUnitListBox::GetItemUnit(int) const { return nullptr; }
bool CUnitListBox::ShowsDisruption(int) const { return false; }
bool CUnitListBox::IsItemGreyed(int) const { return false; }

std::vector<int> CUnitListBox::ItemIconCells(int index) const {
    std::vector<int> cells;
    const UnitRecord* unit = GetItemUnit(index);
    if (!unit || !unit->type) return cells;
    // Disruption replaces the unit symbol instead of adding to it; a value18 of 3 gives cell 87.
    cells.push_back(ShowsDisruption(index) && unit->Has(kUnitDisrupted) ? kDisruptedCell
                                                                         : kSymbolBase + unit->type->value18);
    int side = GetRefSide(unit->type);
    // A second icon, withheld for a hidden side; without a scenario it is shown.
    if (unit->Has(kUnitUnavailable) && !(scenario_ && scenario_->IsSideHidden(side))) cells.push_back(kUnavailableCell);
    return cells;
}

void CUnitListBox::DrawItem(QPainter& painter, int index, const QRect& rect, bool selected, bool focused) const {
    painter.setFont(font_);
    const QPalette& pal = palette();
    painter.fillRect(rect, pal.color(QPalette::Base));
    int textLeft = rect.left() + 2;
    if (iconsEnabled_) {
        for (int cell : ItemIconCells(index)) {
            if (iconSheet_ && !iconSheet_->isNull()) {
                QRect source((cell % 12) * kIconCell, (cell / 12) * kIconCell, kIconCell, kIconCell);
                QPoint at(textLeft - 5, rect.top() + (rect.height() - kIconCell) / 2);
                painter.drawImage(at, *iconSheet_, source);
            }
            // Advances even without a sheet, so the text position stays the same; two icons put it
            // 56 pixels in.
            textLeft += 27;
        }
    }
    QListWidgetItem* it = item(index);
    painter.setPen(IsItemGreyed(index) ? greyText_ : pal.color(QPalette::Text));
    QRect textRect(textLeft, rect.top(), std::max(0, rect.right() - textLeft), rect.height());
    if (it) painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, it->text());
    if (selected) {
        // XOR with white inverts the finished line, text and icons included, so it has to come
        // after them.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(rect, Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (focused) {
        painter.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // hence the smaller frame.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

const UnitRecord* COBAListBox::GetItemUnit(int index) const {
    if (!Scenario()) return nullptr;
    const auto& list = Scenario()->GetOffBoardArtillery();
    // -1 means the last entry. Lower values are raised to 0 to keep the unsigned cast in range and
    // are then refused below.
    const auto* node = index == -1 ? list.Last() : list.At(static_cast<std::size_t>(std::max(index, 0)));
    if (index < -1 || !node) return nullptr;
    return &node->value.unit;
}
