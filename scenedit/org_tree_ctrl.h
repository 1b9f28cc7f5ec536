#pragma once
// The organization tree of the editor's dialogs (Forces, Find Org, Add
// Release): an organization tree in a tree control with nation images, an
// optional unit-type item under each platoon, filters, and an index from node
// number to item so that placed units are found and removed quickly.
#include <QImage>
#include <QTreeWidget>
#include <vector>

#include "platform/ui/image_list.h"

class COrgNode;
class COrgTree;
class CPlatoonTypeTable;

class COrgTreeCtrl : public QTreeWidget {
public:
    // Neither the caption nor the tree is owned. The owner calls Fill once
    // the options are set.
    COrgTreeCtrl(const char* rootCaption, const COrgTree* orgList, QWidget* parent = nullptr);

    // Unit-type items need the platoon catalogue (not owned).
    void SetUnitTypeTable(const CPlatoonTypeTable* table) { types_ = table; }
    void SetOrgList(const COrgTree* orgList) { orgList_ = orgList; }
    void SetMarkedOnly(bool on) { markedOnly_ = on; }
    void SetGroupByNation(bool on) { groupByNation_ = on; }
    void SetUnitTypeItems(bool on) { unitTypeItems_ = on; }
    void SetHideSide(int side, bool hide);

    // A new image list from a sheet: images of the given width and the
    // sheet's height, the mask colour transparent ("Nations", 18, white).
    void LoadImageList(const QImage& sheet, int imageWidth, QRgb maskColour);
    const platform::ui::MaskedImageList& ImageList() const { return images_; }

    // Without grouping the node's nation + 9, with grouping its level + 1.
    virtual int GetNodeImage(const COrgNode* node) const;

    // A fresh index with one empty slot per node number of the tree.
    void AllocItemIndex();
    void Fill();
    QTreeWidgetItem* InsertNode(COrgNode* node, QTreeWidgetItem* parentItem);

    // The node the item carries; none for an item that carries none.
    static COrgNode* NodeOf(const QTreeWidgetItem* item);
    COrgNode* GetSelectedNode() const;
    QTreeWidgetItem* SelectedItem() const;
    // Deletes the item and its subtree; their nodes leave the index.
    void DeleteItem(QTreeWidgetItem* item);
    // Deletes the item (the selected one when none is given), then the
    // formations it leaves empty, and gives the item to select next: the next
    // sibling, else the next sibling higher up, else the last parent left.
    QTreeWidgetItem* DeleteAndSelectNext(QTreeWidgetItem* item = nullptr);
    // Selects the deepest first descendant.
    void SelectFirstLeaf(QTreeWidgetItem* item);
    QTreeWidgetItem* FindItem(const COrgNode* node) const;

    QTreeWidgetItem* RootItem() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }

private:
    void SetItemNode(QTreeWidgetItem* item, COrgNode* node);
    void SetItemImage(QTreeWidgetItem* item, int image);
    void ForgetIndexEntries(QTreeWidgetItem* item);
    QTreeWidgetItem* Search(QTreeWidgetItem* item, const COrgNode* node) const;

    const char* rootCaption_;
    const COrgTree* orgList_;
    const CPlatoonTypeTable* types_ = nullptr;
    platform::ui::MaskedImageList images_;
    std::vector<QTreeWidgetItem*> index_;
    bool hasIndex_ = false;
    bool markedOnly_ = false;
    bool groupByNation_ = false;
    bool unitTypeItems_ = false;
    bool hideSide_[2] = {false, false};
};
