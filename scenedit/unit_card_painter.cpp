/*
 * Composes unit cards and the hex panel on a window's back surface, taking the contents from the
 * cards:: functions and adding placement, pictures and fonts. Load has to run before cards can
 * appear, since the card size comes from the loaded art. Icon sheets and the figure source are
 * borrowed pointers that must stay alive while cards are drawn. A card is built from back to
 * front: art, figure or portrait, status marks, bar, and then the texts through a device context
 * opened after the last blit.
 */
#include "scenedit/unit_card_painter.h"

#include <cstdio>

#include "gamedata/nations.h"
#include "gamedata/platoon_types.h"
#include "gamedata/scenario.h"
#include "mapview/gdi_helpers.h"
#include "platform/core/game_files.h"

namespace gdi = platform::gdi;
namespace dd = platform::ddraw;

namespace {

constexpr int kBarWidth = 130;
constexpr int kBarHeight = 8;
constexpr int kBarX = 48;
constexpr int kBarY = 151;

std::unique_ptr<gdi::Font> CardFont(int height, bool bold) {
    return MakeFont("Times New Roman", height, 0, 0, 0, bold ? 700 : 400, 0, false, false, false, 0, 0, 0, 0);
}

// The bars: a light top row over the bar's colour, so that a cut bar shows
// where it ends.
void FillBar(BitmapSurface& bar, dd::DirectDraw* ddraw, gdi::Color colour) {
    if (!dd::Succeeded(bar.Create(ddraw, kBarWidth, kBarHeight))) return;
    gdi::DcHandle* h = nullptr;
    if (!dd::Succeeded(bar.surface->GetDC(&h))) return;
    gdi::DeviceContext dc;
    dc.Attach(h);
    dc.FillRect({0, 0, kBarWidth, kBarHeight}, gdi::Brush::Solid(colour));
    dc.FillRect({0, 0, kBarWidth, 1}, gdi::Brush::Solid(gdi::Rgb(255, 255, 255)));
    // The wrapper gives up the handle before the surface takes it back, so its destructor has
    // nothing left to release.
    dc.Detach();
    bar.surface->ReleaseDC(h);
}

void Text(gdi::DeviceContext& dc, int x, int y, const std::string& text, gdi::Color colour, int align) {
    dc.SetTextAlign(align);
    dc.SetTextColor(colour);
    dc.TextOut(x, y, text);
}

}  // namespace

CUnitCardPainter::CUnitCardPainter()
    : nameFont_(CardFont(14, true)), valueFont_(CardFont(14, false)), panelFont_(CardFont(20, true)) {}

CUnitCardPainter::~CUnitCardPainter() = default;

void CUnitCardPainter::Load(dd::DirectDraw* ddraw) {
    // Cleared first, so a repeated load that fails leaves IsUsable false instead of keeping the
    // old size.
    size_ = cards::CardSize{};
    if (dd::Succeeded(art_.LoadFile(ddraw, "infobox.bmp")) && dd::Succeeded(art_.SetColorKeyFromCorner()))
        size_ = cards::CardSizeOfArt(art_.width, art_.height);
    blank_.LoadFile(ddraw, "blankbox0.bmp");
    // The sheet arrays hold 23 entries, so kNationCount must not grow beyond that without them.
    for (int nation = 0; nation < kNationCount; ++nation) {
        char name[32];
        std::snprintf(name, sizeof name, "leader%d.bmp", nation);
        // A portrait file that is not there is skipped before the loader could report it.
        if (platform::GameFileExists(name)) leaders_[static_cast<std::size_t>(nation)].LoadFile(ddraw, name);
        // Kept with the portraits though no card of the editor draws them.
        std::snprintf(name, sizeof name, "campleader%d.bmp", nation);
        if (platform::GameFileExists(name)) campaignLeaders_[static_cast<std::size_t>(nation)].LoadFile(ddraw, name);
    }
    FillBar(bars_[0], ddraw, gdi::Rgb(0, 160, 0));
    FillBar(bars_[1], ddraw, gdi::Rgb(0, 64, 200));
    FillBar(bars_[2], ddraw, gdi::Rgb(200, 0, 0));
}

void CUnitCardPainter::SetNationSheet(int nation, const BitmapSurface* sheet) {
    if (nation >= 0 && nation < kNationCount) nationSheets_[static_cast<std::size_t>(nation)] = sheet;
}

// Copies one 32 x 32 cell, twelve to a row, scaled to dest. Cell 213 of the main sheet is column
// 9, row 17, so it starts at (288, 544). A cell of -1, an absent sheet or a cell past the sheet's
// edge draws nothing, which lets callers pass an empty Icon.
void CUnitCardPainter::DrawIcon(CDirectDrawWindow* window, const cards::Icon& icon, const gdi::Rect& dest) const {
    if (icon.cell < 0) return;
    const BitmapSurface* sheet =
        icon.nation < 0 ? icons_ : icon.nation < kNationCount ? nationSheets_[static_cast<std::size_t>(icon.nation)] : nullptr;
    if (!sheet || !sheet->surface) return;
    const int sx = (icon.cell % 12) * cards::kIconCell, sy = (icon.cell / 12) * cards::kIconCell;
    if (sx + cards::kIconCell > sheet->width || sy + cards::kIconCell > sheet->height) return;
    window->BlitToBack(dest, sheet->surface.get(), {sx, sy, sx + cards::kIconCell, sy + cards::kIconCell},
                       sheet->keyed ? uint32_t(dd::kBltKeySrc) : 0u);
}

void CUnitCardPainter::DrawBackground(CDirectDrawWindow* window, int y) const {
    // A height of 0 would keep y from advancing and the loop below from ending.
    if (!window || blank_.height <= 0 || blank_.width <= 0) return;
    do {
        blank_.DrawTo(window, {0, y, blank_.width, y + blank_.height}, {0, 0});
        y += blank_.height;
    } while (y < window->SurfaceHeight());
}

void CUnitCardPainter::DrawUnitCard(CDirectDrawWindow* window, CScenario& scenario, int c, int r, int row, int x,
                                    int y, bool selected, int barMode) const {
    const std::vector<const UnitRecord*> units = cards::StackUnits(scenario, c, r);
    if (!window || !IsUsable() || units.empty()) return;
    // A row outside the stack, such as -1, stands for the last unit.
    if (row < 0 || row >= static_cast<int>(units.size())) row = static_cast<int>(units.size()) - 1;
    const UnitRecord& unit = *units[static_cast<std::size_t>(row)];
    const int w = size_.width, h = size_.height;

    const cards::Cell cell = cards::CardArtCell(unit, selected);
    art_.DrawTo(window, {x, y, x + w, y + h}, {cell.column * w, cell.row * h});
    int nation = 0, px = 0, py = 0;
    if (!IsLeaderRef(unit.type)) {
        // The unit's figure on the map, the frame of its facing, centred.
        const BitmapSurface* figure = figures_ ? figures_->GetUnitFigure(unit, c, r) : nullptr;
        // A strip 192 pixels wide gives frames of 32, and frame 2 starts at 64. A strip under six
        // pixels wide gives 0 and is not drawn.
        const int frameWidth = figure ? figure->width / 6 : 0;
        const int frame = figures_ ? figures_->GetFacingIndex(unit.facing) : 0;
        if (figure && figure->surface && frameWidth > 0 && figure->height > 0 && frame >= 0 && frame < 6) {
            const int left = x + (w - frameWidth) / 2, top = y + (h - figure->height) / 2;
            figure->DrawTo(window, {left, top, left + frameWidth, top + figure->height}, {frame * frameWidth, 0});
        }
    } else if (cards::PortraitCell(unit, nation, px, py)) {
        // PortraitCell has already limited nation to the range of the array; the sheet may still
        // be unloaded or too small for the cell, and then the card has no portrait.
        const BitmapSurface& sheet = leaders_[static_cast<std::size_t>(nation)];
        if (sheet.surface && px + cards::kPortraitSize <= sheet.width && py + cards::kPortraitSize <= sheet.height) {
            const int left = x + (w - cards::kPortraitSize) / 2, top = y + (h - cards::kPortraitSize) / 2;
            sheet.DrawTo(window, {left, top, left + cards::kPortraitSize, top + cards::kPortraitSize}, {px, py});
        }
    }

    // Status marks, each on a square of the side's colour.
    const gdi::Color square = GetRefSide(unit.type) == kSideAllied ? gdi::Rgb(222, 165, 24) : gdi::Rgb(192, 192, 195);
    const std::vector<int> unitMarks = cards::UnitMarks(scenario, c, r, unit);
    const std::vector<int> typeMarks = cards::TypeMarks(scenario, unit);
    auto markAt = [&](int cx, int cy, int iconCell) {
        const gdi::Rect dest{x + cx - 8, y + cy - 8, x + cx + 8, y + cy + 8};
        {
            // A DirectDraw surface cannot be blitted to while its device context is out, so this
            // block ends the context before DrawIcon.
            CSurfaceDC dc(window);
            if (dc.IsValid()) dc.FillRect(dest, gdi::Brush::Solid(square));
        }
        DrawIcon(window, cards::Icon{-1, iconCell}, dest);
    };
    // Unit marks run down from y 14 and type marks run up from y 136 in the same column: the third
    // of each is centred at 46 and 104.
    for (std::size_t i = 0; i < unitMarks.size(); ++i) markAt(10, 14 + 16 * static_cast<int>(i), unitMarks[i]);
    for (std::size_t i = 0; i < typeMarks.size(); ++i) markAt(10, 136 - 16 * static_cast<int>(i), typeMarks[i]);
    DrawIcon(window, cards::TransportMark(unit), {x + 146, y + 109, x + 178, y + 141});
    DrawIcon(window, cards::SideMark(unit), {x + 9, y + 149, x + 41, y + 181});

    // The bar: the picture's left part, as wide as the percentage.
    const bool phased = (scenario.Header().optionWord2 & kOptionPhasedTurns) != 0;
    const BitmapSurface& bar = Bar(barMode);
    int width = 0;
    // Without a type the full strength is 0, for which BarWidth gives 0 and no bar is drawn.
    if (barMode == 1) width = cards::BarWidth(unit.strength, unit.type ? unit.type->strength : 0, bar.width);
    else if (barMode == 2) width = cards::BarWidth(unit.morale, cards::MoraleCap(unit), bar.width);
    else width = cards::BarWidth(unit.actionPoints, 100, bar.width);
    // Source and target have the same width, so the bar is cut off, not squeezed: 45 action points
    // copy 58 of 130 pixels.
    if (bar.surface && width > 0)
        window->BlitToBack({x + kBarX, y + kBarY, x + kBarX + width, y + kBarY + bar.height}, bar.surface.get(),
                           {0, 0, width, bar.height}, 0);

    CSurfaceDC dc(window);
    if (!dc.IsValid()) return;
    dc.SetBkMode(gdi::BkMode::Transparent);
    // Action points count against 100, so the fire cost maps straight onto the bar: a cost of 25
    // puts the tick at 25 * 130 / 100 + 48 = 80 from the card's left edge.
    if (barMode == 0 && !phased && unit.type && unit.type->fireCost != 0) {
        auto pen = MakePen(gdi::PenStyle::Solid, 2, gdi::Rgb(255, 255, 255));
        const gdi::Pen old = dc.SelectPen(*pen);
        const int mark = x + unit.type->fireCost * bar.width / 100 + kBarX;
        dc.MoveTo(mark, y + 149);
        dc.LineTo(mark, y + 159);
        // The old pen goes back before pen is destroyed, because GDI cannot delete a pen that is
        // still selected.
        dc.SelectPen(old);
    }
    const int centreBase = gdi::kAlignCenter | gdi::kAlignBaseline;
    dc.SelectFont(*nameFont_);
    const std::string name = cards::CardName(unit);
    Text(dc, x + 93, y + 11, name, gdi::Rgb(0, 0, 0), centreBase);
    Text(dc, x + 94, y + 12, name, gdi::Rgb(255, 255, 255), centreBase);
    dc.SelectFont(*valueFont_);
    // The cards:: colours are packed as 0xRRGGBB, while a GDI colour keeps red in the low byte, so
    // the parts are taken out one by one.
    for (const cards::CardText& t : cards::CardValues(scenario, c, r, unit))
        Text(dc, x + t.x, y + t.y, t.text,
             gdi::Rgb((t.colour >> 16) & 0xFF, (t.colour >> 8) & 0xFF, t.colour & 0xFF), centreBase);
    Text(dc, x + 24, y + kBarY + bar.height, cards::BarLabel(barMode, phased), gdi::Rgb(255, 255, 255), centreBase);
}

void CUnitCardPainter::DrawHexPanel(CDirectDrawWindow* window, const CScenario& scenario, int c, int r, int x,
                                    int y) const {
    if (!window) return;
    CSurfaceDC dc(window);
    if (!dc.IsValid()) return;
    dc.SetBkMode(gdi::BkMode::Transparent);
    dc.SelectFont(*panelFont_);
    const std::vector<cards::PanelRow> rows = cards::HexPanelRows(scenario, c, r);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Baselines are 20 pixels apart from y 16, so the ninth row, present at night, sits at
        // 176.
        const int base = y + 16 + 20 * static_cast<int>(i);
        for (int pass = 0; pass < 2; ++pass) {
            const gdi::Color colour = pass == 0 ? gdi::Rgb(0, 0, 0) : gdi::Rgb(255, 255, 255);
            Text(dc, x + 4 + 2 * pass, base + pass, rows[i].label, colour, gdi::kAlignLeft | gdi::kAlignBaseline);
            Text(dc, x + 178 + 2 * pass, base + pass, rows[i].value, colour, gdi::kAlignRight | gdi::kAlignBaseline);
        }
    }
}
