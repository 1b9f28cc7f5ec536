/*
 * Builds tree items from the organization nodes and keeps a node pointer in an item's user data,
 * so a selection leads back to its node. Fill clears and rebuilds everything through the recursive
 * InsertNode, which applies the filters. Once AllocItemIndex has run, insertion also records items
 * by node number, FindItem relies on that index alone, and deletion must clear the slots before
 * items die. Call AllocItemIndex before Fill, since items inserted earlier are not recorded.
 */
#include "scenedit/org_tree_ctrl.h"

#include "gamedata/nations.h"
#include "gamedata/org_tree.h"
#include "gamedata/platoon_types.h"
#include "platform/core/codepage.h"

namespace {


QString ToQt(const char* text) { return QString::fromStdString(platform::Cp1252ToUtf8(text ? text : "")); }

int NodeNation(const COrgNode* node) { return RefNation(node->level, node->reference); }

}  // namespace

COrgTreeCtrl::COrgTreeCtrl(const char* rootCaption, const COrgTree* orgList, QWidget* parent)
    : QTreeWidget(parent), rootCaption_(rootCaption), orgList_(orgList) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
}

void COrgTreeCtrl::SetHideSide(int side, bool hide) {
    if (side == 0 || side == 1) hideSide_[side] = hide;
}

void COrgTreeCtrl::LoadImageList(const QImage& sheet, int imageWidth, QRgb maskColour) {
    images_ = platform::ui::MaskedImageList(sheet, imageWidth, maskColour);
    setIconSize(images_.ImageSize());
}

int COrgTreeCtrl::GetNodeImage(const COrgNode* node) const {
    // A node of nation 2 gets image 11 without grouping; a node of level 3 gets image 4 with
    // grouping.
    return groupByNation_ ? node->level + 1 : NodeNation(node) + 9;
}

void COrgTreeCtrl::AllocItemIndex() {
    // Sized by the highest number in the tree: numbers need not be dense.
    int32_t highest = orgList_ ? orgList_->HighestNumber() : -1;
    // A highest number of 41 gives 42 slots; without a list, -1 gives an empty index. Nodes
    // numbered beyond the size are left out of it.
    index_.assign(static_cast<std::size_t>(highest + 1), nullptr);
    hasIndex_ = true;
}

void COrgTreeCtrl::Fill() {
    clear();
    // clear() has just destroyed the items, so the old pointers must go; the index keeps its size.
    if (hasIndex_) std::fill(index_.begin(), index_.end(), nullptr);
    auto* root = new QTreeWidgetItem(this, QStringList(ToQt(rootCaption_)));
    std::vector<QTreeWidgetItem*> nations;
    if (groupByNation_) {
        for (int n = 0; n < kNationCount; ++n) {
            auto* item = new QTreeWidgetItem(root, QStringList(ToQt(GetNationName(n))));
            SetItemImage(item, n + 9);
            item->setExpanded(true);
            nations.push_back(item);
        }
    }
    if (orgList_) {
        for (COrgNode* node : orgList_->nodes) {
            int nation = NodeNation(node);
            // A node whose nation is out of range hangs directly under the root.
            QTreeWidgetItem* parent =
                groupByNation_ && nation >= 0 && nation < kNationCount ? nations[static_cast<std::size_t>(nation)] : root;
            InsertNode(node, parent);
        }
    }
    // Runs after insertion, because the filters can also leave a nation without children.
    for (QTreeWidgetItem* item : nations)
        if (item->childCount() == 0) delete item;
    root->setExpanded(true);
}

QTreeWidgetItem* COrgTreeCtrl::InsertNode(COrgNode* node, QTreeWidgetItem* parentItem) {
    // Returning here skips the whole subtree, so a marked child under an unmarked formation is not
    // shown either.
    if (markedOnly_ && node->mark == 0) return nullptr;
    int side = RefSide(node->level, node->reference);
    if ((side == 0 || side == 1) && hideSide_[side]) return nullptr;
    auto* item = new QTreeWidgetItem(parentItem, QStringList(ToQt(node->name.c_str())));
    // With unit-type items on, formation and platoon items carry no node, so NodeOf gives null for
    // them; the type item below a platoon carries it instead.
    if (!unitTypeItems_) SetItemNode(item, node);
    SetItemImage(item, GetNodeImage(node));
    if (const COrgFormation* formation = node->AsFormation()) {
        for (COrgNode* child : formation->children) InsertNode(child, item);
    } else if (unitTypeItems_ && types_) {
        if (const CAvailableUnit* type = types_->FindById(node->reference)) {
            auto* typeItem = new QTreeWidgetItem(item, QStringList(ToQt(type->name.c_str())));
            typeItem->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
            SetItemImage(typeItem, node->level + 1);
            if (hasIndex_ && node->number >= 0 && static_cast<std::size_t>(node->number) < index_.size())
                index_[static_cast<std::size_t>(node->number)] = item;
        }
    }
    return item;
}

void COrgTreeCtrl::SetItemNode(QTreeWidgetItem* item, COrgNode* node) {
    // The pointer is stored as an integer and not owned: the node must outlive the item's use.
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    if (hasIndex_ && node->number >= 0 && static_cast<std::size_t>(node->number) < index_.size())
        index_[static_cast<std::size_t>(node->number)] = item;
}

void COrgTreeCtrl::SetItemImage(QTreeWidgetItem* item, int image) {
    if (images_.IsEmpty() || image < 0) return;
    item->setIcon(0, images_.Icon(image));
}

COrgNode* COrgTreeCtrl::NodeOf(const QTreeWidgetItem* item) {
    if (!item) return nullptr;
    // An item without stored data yields 0, hence a null pointer.
    return reinterpret_cast<COrgNode*>(item->data(0, Qt::UserRole).value<quintptr>());
}

QTreeWidgetItem* COrgTreeCtrl::SelectedItem() const {
    QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

COrgNode* COrgTreeCtrl::GetSelectedNode() const { return NodeOf(SelectedItem()); }

void COrgTreeCtrl::ForgetIndexEntries(QTreeWidgetItem* item) {
    if (!hasIndex_) return;
    for (QTreeWidgetItem*& slot : index_) {
        if (!slot) continue;
        // Walks up from each indexed item; meeting the doomed item means the slot lies in its
        // subtree. This needs the parent links intact, so it runs before the delete.
        for (QTreeWidgetItem* up = slot; up; up = up->parent())
            if (up == item) {
                slot = nullptr;
                break;
            }
    }
}

void COrgTreeCtrl::DeleteItem(QTreeWidgetItem* item) {
    if (!item) return;
    ForgetIndexEntries(item);
    delete item;
}

QTreeWidgetItem* COrgTreeCtrl::DeleteAndSelectNext(QTreeWidgetItem* item) {
    if (!item) item = SelectedItem();
    if (!item) return nullptr;
    QTreeWidgetItem* parent = item->parent();
    auto nextSibling = [this](QTreeWidgetItem* of) -> QTreeWidgetItem* {
        QTreeWidgetItem* up = of->parent();
        if (up) {
            int i = up->indexOfChild(of);
            return i + 1 < up->childCount() ? up->child(i + 1) : nullptr;
        }
        int i = indexOfTopLevelItem(of);
        return i + 1 < topLevelItemCount() ? topLevelItem(i + 1) : nullptr;
    };
    // Looked up before the delete, while the item still has a position among its siblings.
    QTreeWidgetItem* next = nextSibling(item);
    DeleteItem(item);
    if (next) return next;
    if (!parent) return nullptr;
    QTreeWidgetItem* candidate = nextSibling(parent);
    // If A holds only X and is followed by B, deleting X makes B the candidate, then A goes and B
    // is returned. A candidate keeps its own parent non-empty, so the climb stops there. The
    // top-level item stays even when empty.
    while (parent->childCount() == 0 && parent->parent()) {
        QTreeWidgetItem* up = parent->parent();
        DeleteItem(parent);
        parent = up;
        if (!candidate) candidate = nextSibling(parent);
    }
    return candidate ? candidate : parent;
}

void COrgTreeCtrl::SelectFirstLeaf(QTreeWidgetItem* item) {
    if (!item) return;
    while (item->childCount() > 0) item = item->child(0);
    clearSelection();
    setCurrentItem(item);
    item->setSelected(true);
}

QTreeWidgetItem* COrgTreeCtrl::FindItem(const COrgNode* node) const {
    if (!node) return nullptr;
    if (hasIndex_ && node->number >= 0 && static_cast<std::size_t>(node->number) < index_.size())
        return index_[static_cast<std::size_t>(node->number)];
    // With an index there is no fallback search: a number outside it counts as not found.
    if (hasIndex_) return nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = Search(topLevelItem(i), node)) return found;
    return nullptr;
}

QTreeWidgetItem* COrgTreeCtrl::Search(QTreeWidgetItem* item, const COrgNode* node) const {
    // Checks the item before its children, depth first. The node must not be null, or an item
    // carrying none would match; FindItem ensures this.
    if (NodeOf(item) == node) return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = Search(item->child(i), node)) return found;
    return nullptr;
}
