#pragma once
// Draws the unit cards of the unit list panel and the info box, and the hex
// panel below the cards, into a window's back surface: the card art
// ("infobox.bmp", 4 x 2 cards keyed on its top-left pixel), the background
// tile ("blankbox0.bmp"), the leader portraits ("leader%d.bmp"; the
// "campleader%d.bmp" pictures are loaded beside them, never drawn), the three
// bars, the status icons of the 2D icon sheet, and the texts.
#include <array>
#include <memory>

#include "mapview/direct_draw_window.h"
#include "scenedit/unit_cards.h"

class CScenario;

namespace platform::gdi {
class Font;
class Pen;
}  // namespace platform::gdi

// The map view's unit figures (its GetUnitFigure and GetFacingIndex): a strip
// of six frames, one per facing as shown.
class CardFigureSource {
public:
    virtual ~CardFigureSource() = default;
    virtual const BitmapSurface* GetUnitFigure(const UnitRecord& unit, int column, int row) = 0;
    virtual int GetFacingIndex(HexDirection direction) const = 0;
};

class CUnitCardPainter {
public:
    CUnitCardPainter();
    ~CUnitCardPainter();

    // Loads the art of the game folder. A missing or empty card art or tile
    // is reported once by the loader and leaves the painter unusable: it then
    // draws nothing (and never tiles an empty picture). Portraits are optional.
    void Load(platform::ddraw::DirectDraw* ddraw);
    bool IsUsable() const { return !size_.IsEmpty() && blank_.height > 0 && blank_.width > 0; }
    cards::CardSize Size() const { return size_; }

    // The 2D icon sheet of the status marks (not owned; null draws none) and
    // the sheets of nations 2 and above for their own marks.
    void SetIconSheet(const BitmapSurface* sheet) { icons_ = sheet; }
    void SetNationSheet(int nation, const BitmapSurface* sheet);
    // Not owned; without one, cards of units other than leaders show no picture.
    void SetFigureSource(CardFigureSource* source) { figures_ = source; }

    // The card of the unit at row of the hex, at (x, y) of the window.
    void DrawUnitCard(CDirectDrawWindow* window, CScenario& scenario, int c, int r, int row, int x, int y,
                      bool selected, int barMode) const;
    // The background tile from y on, at least once, to the window's bottom.
    void DrawBackground(CDirectDrawWindow* window, int y) const;
    // The hex panel's rows at (x, y).
    void DrawHexPanel(CDirectDrawWindow* window, const CScenario& scenario, int c, int r, int x, int y) const;

    // The bar pictures (Action, Strength, Morale), 130 x 8.
    const BitmapSurface& Bar(int mode) const { return bars_[static_cast<std::size_t>(mode < 0 || mode > 2 ? 0 : mode)]; }

private:
    void DrawIcon(CDirectDrawWindow* window, const cards::Icon& icon, const platform::gdi::Rect& dest) const;

    cards::CardSize size_;
    BitmapSurface art_;
    BitmapSurface blank_;
    std::array<BitmapSurface, 23> leaders_;
    std::array<BitmapSurface, 23> campaignLeaders_;
    std::array<BitmapSurface, 3> bars_;
    std::array<const BitmapSurface*, 23> nationSheets_{};
    const BitmapSurface* icons_ = nullptr;
    CardFigureSource* figures_ = nullptr;
    std::unique_ptr<platform::gdi::Font> nameFont_, valueFont_, panelFont_;
};
