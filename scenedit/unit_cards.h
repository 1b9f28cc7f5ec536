#pragma once
// What the unit list panel's cards and the info box show, without windows:
// which units get a card, the card under a point, its hot spots and name
// band, the selection of carrier and passenger together, the art and
// portrait cells, the value texts and their colours, the status marks, the
// bars and the hex panel's rows.
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/records.h"

class CScenario;
class CPlatoonType;

namespace cards {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kAlliedSquare = 0xDEA518;  // behind the status icons
constexpr uint32_t kAxisSquare = 0xC0C0C3;
constexpr int kPortraitSize = 52;
constexpr int kPortraitCells = 84;  // twelve to a row
constexpr int kIconCell = 32;

// Card size from the art sheet of 4 x 2 cards; 0 for a sheet too small.
struct CardSize {
    int width = 0, height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};
CardSize CardSizeOfArt(int artWidth, int artHeight);

// The value hot spot (0 action, 1 strength, 2 morale) at a card point, -1 none.
int HitHotSpot(int x, int y);
bool IsOnNameBand(int x, int y, int cardWidth);

// Art cell: column 0 normal, 1 selected, +2 for a leader; row 1 for the Axis.
struct Cell {
    int column = 0, row = 0;
};
Cell CardArtCell(const UnitRecord& unit, bool selected);
// The portrait of a leader: its nation's sheet and the cell origin; false
// for other units and for a node number or nation no sheet has.
bool PortraitCell(const UnitRecord& unit, int& nation, int& x, int& y);
// The display name, or the short name when that is over 20 characters.
std::string CardName(const UnitRecord& unit);

// A stack's units in order, with what the cards need of each.
std::vector<const UnitRecord*> StackUnits(const CScenario& scenario, int c, int r);
bool IsCardShown(const CScenario& scenario, int c, int r, int row, bool rightHeld);
// The row (counting every unit) of the card under y, -1 for none.
int FindCardAt(const CScenario& scenario, int c, int r, int y, int scroll, int cardHeight, bool rightHeld);
// Scroll after a drag from anchorY to y: never below 0.
int ScrollAfterDrag(int scroll, int anchorY, int y);
// Sets the row and its carrier or passenger partner; rows outside the
// selection are left alone.
void SetRowSelected(const CScenario& scenario, int c, int r, std::vector<bool>& selection, int row, bool selected);
// The info box's next eligible unit from index on (wrapping once), -1 for none.
int NextEligibleUnit(const CScenario& scenario, int c, int r, int index);

struct CardText {
    int x = 0, y = 0;  // centre and baseline, card coordinates
    std::string text;
    uint32_t colour = kWhite;
};
// The six values in the normal font, in drawing order.
std::vector<CardText> CardValues(CScenario& scenario, int c, int r, const UnitRecord& unit);

// Status marks: icon cells of the 2D sheet, unit marks then type marks.
std::vector<int> UnitMarks(CScenario& scenario, int c, int r, const UnitRecord& unit);
std::vector<int> TypeMarks(const CScenario& scenario, const UnitRecord& unit);

// An icon of the main 2D sheet (nation -1) or of a nation's own sheet.
struct Icon {
    int nation = -1;
    int cell = -1;  // -1: none
};
// 174 + side carried or carrying, 176 + side an empty transport; on a
// nation's own sheet 32 + side for both.
Icon TransportMark(const UnitRecord& unit);
Icon SideMark(const UnitRecord& unit);

// Bars: 0 Action, 1 Strength, 2 Morale.
const char* BarLabel(int mode, bool phasedTurns);
// The copied width of the bar for value of full, held within 0..100 %.
int BarWidth(int value, int full, int bitmapWidth);
int MoraleCap(const UnitRecord& unit);

struct PanelRow {
    std::string label, value;
};
// The hex panel: eight rows, nine at night.
std::vector<PanelRow> HexPanelRows(const CScenario& scenario, int c, int r);

}  // namespace cards
