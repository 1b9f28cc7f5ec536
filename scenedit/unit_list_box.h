#pragma once
// A list box that draws a unit's symbol icon before each item's text, and
// its form for the off-board artillery list.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QListWidget>

class CScenarioData;
struct UnitRecord;

class CUnitListBox : public QListWidget {
public:
    static constexpr int kItemHeight = 14;
    static constexpr int kIconCell = 32;

    // Neither the scenario nor the icon sheet (the 2D sheet: 32-pixel cells,
    // twelve to a row, transparent where nothing is drawn) is owned.
    explicit CUnitListBox(const CScenarioData* scenario, QWidget* parent = nullptr);

    void SetIconSheet(const QImage* sheet) { iconSheet_ = sheet; }
    void SetIconsEnabled(bool on) { iconsEnabled_ = on; }
    bool IconsEnabled() const { return iconsEnabled_; }
    const QFont& ItemFont() const { return font_; }
    const CScenarioData* Scenario() const { return scenario_; }

    // The unit an item stands for; none in the plain list.
    virtual const UnitRecord* GetItemUnit(int index) const;
    virtual bool ShowsDisruption(int index) const;
    virtual bool IsItemGreyed(int index) const;

    // The icon cells drawn before an item's text, in order.
    std::vector<int> ItemIconCells(int index) const;
    // Draws one item into its rectangle.
    void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected, bool focused) const;

private:
    const CScenarioData* scenario_;
    QFont font_;
    const QImage* iconSheet_ = nullptr;
    bool iconsEnabled_ = true;
    QColor greyText_;
};

// The off-board artillery entries of the scenario, in list order.
class COBAListBox : public CUnitListBox {
public:
    using CUnitListBox::CUnitListBox;
    // The entry at that position of the scenario's list; -1 is the last one.
    const UnitRecord* GetItemUnit(int index) const override;
};
