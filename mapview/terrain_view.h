#pragma once
// The terrain layer of the map window: the art of the view mode, season and
// theatre, the repaint of map rectangles (clip, DrawMap, hot spot, GDI
// overlays), the hot spot and its blink, the 2D terrain passes, outlines,
// coordinates, labels and compass, centring, rotation and the tile choices.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/scenario_conditions.h"
#include "mapview/hex_grid_view.h"
#include "mapview/masked_bitmap.h"

// Groups of art slots: a pair (2d, 1d) or a triple (3d, 4d, 5d).
enum class ArtGroup : int {
    Icons, Roads2D, Paths2D, Rail2D, Unpaved2D, Fords, ShallowEdges2D, ShallowEdges3D,
    Terrain2D, Sides2D, Paddies, Water,
    Ground2D, Ground3D, SideFaces, Terrain3D, Roads3D, Unpaved3D, Paths3D, Gullies, Streams, Rivers,
    Edges2D, Edges3D, GrassEdges2D, GrassEdges3D, ShoreEdges2D, ShoreEdges3D, WadiEdges, SandDunes, Railroad3D,
    Trees, Blocked, Bridges,
    Count
};
constexpr int kArtGroupCount = static_cast<int>(ArtGroup::Count);
bool IsArtPair(ArtGroup group);
const char* ArtGroupName(ArtGroup group);

// What the art choke points do, for tests and tools that watch the drawing.
class DrawObserver {
public:
    virtual ~DrawObserver() = default;
    // A picture file about to be read (full path as the loader builds it).
    virtual void ArtFileLoaded(const std::string& path) { (void)path; }
    // A piece of an art group (member chosen by the mode, rectangles scaled).
    virtual void ArtPieceDrawn(ArtGroup group, int member, const platform::gdi::Rect& dest, platform::gdi::Point source) {
        (void)group, (void)member, (void)dest, (void)source;
    }
    // An icon cell of the named sheet (drawn only when the sheet exists).
    virtual void IconDrawn(const std::string& sheet, int cell, const platform::gdi::Rect& dest) {
        (void)sheet, (void)cell, (void)dest;
    }
    // A sprite or figure of the map view's contents.
    virtual void SpriteDrawn(const std::string& name, const platform::gdi::Rect& dest, platform::gdi::Point source) {
        (void)name, (void)dest, (void)source;
    }
    // A text run of the GDI overlays.
    virtual void TextDrawn(const std::string& text, platform::gdi::Point at) { (void)text, (void)at; }
    // A map-pixel rectangle repainted, and a full repaint done.
    virtual void RectRepainted(const platform::gdi::Rect& mapRect) { (void)mapRect; }
    virtual void FullRepaintDone() {}
};

// The picture sheet of icons of 2D Normal (GDI), and the map palette.
extern CMaskedBitmap* g_iconSheet2d;
extern const platform::gdi::Palette* g_mapPalette;

class CTerrainView : public CHexGridView {
public:
    explicit CTerrainView(CHexMap* map, int surfaceWidth = 0, int surfaceHeight = 0, QWidget* parent = nullptr);
    ~CTerrainView() override;

    void SetDrawObserver(DrawObserver* observer) { observer_ = observer; }
    DrawObserver* GetDrawObserver() const { return observer_; }

    // ---- art --------------------------------------------------------------------
    int OnCreate() override;
    void LoadFixedArt();
    void SetConditions(const ScenarioConditions& conditions);
    const ScenarioConditions& GetConditions() const { return conditions_; }
    int GetLoadedTheatre() const { return loadedTheatre_; }
    void ReloadTerrainArt();
    std::string GetArtPath(const std::string& name) const;
    std::unique_ptr<BitmapSurface> LoadArtSurface(const std::string& name);
    std::unique_ptr<CMaskedBitmap> LoadGdiBitmap(const std::string& name, bool palettised);
    const BitmapSurface* ArtMember(ArtGroup group, int member) const;
    // Draws a piece of a group centred on a map-pixel point; sizes and the
    // source are given in the full-size sheet.
    void BlitArtPiece(ArtGroup group, int x, int y, int width, int height, int sourceX, int sourceY);
    // Icon n of a sheet in a cell-sized square; nothing when the sheet is missing.
    void DrawIcon(const BitmapSurface* sheet, const std::string& sheetName, int cell, const platform::gdi::Rect& rect);
    const std::string& GetStartDirectory() const { return startDirectory_; }
    const CMaskedBitmap* GroundMiniMapBitmap() const { return groundMiniMap_.get(); }
    const CMaskedBitmap* TerrainMiniMapBitmap() const { return terrainMiniMap_.get(); }
    const platform::gdi::Font& GetFont(int index) const { return fonts_[std::clamp(index, 0, 3)]; }
    // Blits into the back surface that it refused (busy with a context).
    int RefusedBlits() const { return refusedBlits_; }
    // For tests: with false, each 2D terrain piece is blitted alone as it is drawn.
    void SetPieceBatches(bool on) { pieceBatches_ = on; }

    // ---- repaint ----------------------------------------------------------------
    void Redraw() override { FullRepaint(); }
    void FullRepaint();
    void RepaintRect(const platform::gdi::Rect& rect);
    virtual void DrawMap(const platform::gdi::Rect& rect);
    // Whether DrawMap draws the terrain layer alone, with nothing over it.
    virtual bool DrawsTerrainOnly() const { return true; }
    void DrawTerrain(const platform::gdi::Rect& rect);
    void FillOffMap(const platform::gdi::Rect& rect);
    void DrawTerrain3D(int firstColumn, int firstRow, int columns, int rows);
    // One 3D hex, finished before the next one (back to front).
    virtual void DrawHex3D(int column, int row);
    platform::gdi::Rect GetClientMapRect() const;
    void ScrollImageX(int dx) override;
    void ScrollImageY(int dy) override;
    void OnSize(int type, int cx, int cy) override;
    void OnTimer(int id) override;
    void ApplyScenario(const ScenarioConditions& conditions, bool repaint);
    // The mode change of the frame: keeps the given display hex in the middle.
    void SetViewMode(int mode, int keepColumn, int keepRow);
    bool IsRepaintEnabled() const { return repaintEnabled_; }
    platform::gdi::Size LastClientSize() const { return {lastClientWidth_, lastClientHeight_}; }

    // ---- hot spot ---------------------------------------------------------------
    virtual void SetHotSpot(int column, int row);
    HexPos GetHotSpot() const { return hotSpot_; }
    HexPos GetHoverHex() const { return hover_; }
    void RedrawHex(int column, int row);
    void RedrawMapHex(int column, int row);
    void DrawHotSpotOutline();
    void ToggleHotSpotBlink();
    bool IsHotSpotBlinking() const { return blinking_; }
    bool IsHotSpotOutlineOn() const { return hotSpotOutlineOn_; }
    // Clip of a display hex with the raised hexes in front cut out, within
    // the clip already pushed.
    void PushHexClip(int column, int row);
    void PushUnitAreaClip(int column, int row);
    void PopClip() { PushClipRegion(nullptr, true); }

    // ---- display toggles --------------------------------------------------------
    void ToggleHexOutlines();
    void ToggleHexContours();
    void ToggleMapCoordinates();
    void ShowLocationLabels(bool shown);
    bool AreLocationLabelsShown() const { return labelsShown_; }
    bool AreHexOutlinesOn() const { return outlines_; }
    bool AreHexContoursOn() const { return contours_; }
    bool AreMapCoordinatesOn() const { return coordinates_; }

    // ---- per-hex questions the scenario layer answers (display hexes) -----------
    virtual bool IsHexRubble(int column, int row) { (void)column, (void)row; return false; }
    virtual bool IsBridgeDamaged(int column, int row) { (void)column, (void)row; return false; }
    virtual bool ShowsTrench(int column, int row) { (void)column, (void)row; return false; }
    virtual int GetHexOverlayIndex(int column, int row) { (void)column, (void)row; return -1; }
    virtual void DrawLocationLabels(platform::gdi::DeviceContext* dc);
    virtual bool IsHexsideDamaged(int column, int row, HexDirection direction) {
        (void)column, (void)row, (void)direction;
        return false;
    }
    virtual bool IsNight() { return false; }
    virtual void ReleaseMiniMap() {}

    // ---- 2D terrain ---------------------------------------------------------------
    void DrawTerrain2D(int firstColumn, int firstRow, int columns, int rows);
    void DrawHexBase2D(int column, int row);
    void DrawHexsideLines2D(int column, int row);
    void DrawCrossings2D(int column, int row);
    void DrawOverlay2D(int column, int row);
    void DrawConnection2D(ArtGroup group, HexDirectionSet set, int column, int row);
    void ShadeHex(int column, int row, bool night);
    void DrawBridgePiece2D(int column, int row, int i, int j);
    // The effective terrain of a display hex under the stored conditions.
    // Asked several times per hex and pass: inline.
    int DisplayTerrain(int column, int row) const {
        const HexPos m = RotateHex(column, row);
        return GetMap()->GetTerrain(m.column, m.row, GetConditions());
    }
    // A hex-side layer of a display hex, in display directions.
    HexDirectionSet DisplaySides(int column, int row, int layer) const {
        const HexPos m = RotateHex(column, row);
        return RotateDirectionSet(GetMap()->GetHexSides(m.column, m.row, layer));
    }

    // ---- 3D terrain ----------------------------------------------------------------
    void DrawHexSides3D(int column, int row);
    void DrawWater3D(int column, int row, bool shallow);
    void DrawGround3D(int column, int row);
    void DrawOverlay3D(int column, int row);
    void DrawConnections(int column, int row);
    void DrawCrossingSides3D(int column, int row, int layer, int rowIndex);
    void DrawBridge3D(int column, int row);
    // Six side flags in the order N, NW, NE, SE, SW, S; two corner flags that
    // clip the N-only pieces at the top left and the top right.
    void DrawEdgePieces3D(ArtGroup group, int column, int row, const bool* sides, bool clipLeft, bool clipRight);
    // Pieces of the scenario layers.
    void DrawTrench3D(int column, int row);
    void DrawBunker3D(int column, int row);
    void DrawPillbox3D(int column, int row);
    void DrawCaves3D(int column, int row);
    void DrawImprovedPosition3D(int column, int row);
    void DrawBeachMines3D(int column, int row);
    void DrawHexOverlayPiece3D(int column, int row, int k);
    void DrawBlocked3D(int column, int row);
    void DrawBridgePiece3D(int column, int row, int i, int d);

    // ---- what a 3D pass asks of its hexes ------------------------------------------
    // During DrawTerrain3D the hexes of its block (and a margin) answer from a
    // table filled at its start; elsewhere these are the plain display lookups.
    int Terrain3D(int column, int row) const {
        const PassHex* h = PassHexAt(column, row);
        return h ? h->terrain : DisplayTerrain(column, row);
    }
    int Level3D(int column, int row) const {
        const PassHex* h = PassHexAt(column, row);
        return h ? h->elevation : DisplayElevation(column, row);
    }
    int StoredTerrain3D(int column, int row) const {
        const PassHex* h = PassHexAt(column, row);
        if (!h) {
            const HexPos m = RotateHex(column, row);
            return GetMap()->GetStoredTerrain(m.column, m.row);
        }
        return h->cell ? h->cell->terrain : 0;
    }
    HexDirectionSet Sides3D(int column, int row, int layer) const {
        const PassHex* h = PassHexAt(column, row);
        if (!h) return DisplaySides(column, row, layer);
        return RotateDirectionSet(CHexMap::CellSides(h->cell, layer));
    }
    bool Neighbour3D(int column, int row, int screenDirection, HexPos& out) const {
        const PassHex* h = PassHexAt(column, row);
        if (!h || !HexDirection::IsDirectionValue(screenDirection))
            return DisplayNeighbour(column, row, screenDirection, out);
        const HexPos& n = h->neighbours[__builtin_ctz(static_cast<unsigned>(screenDirection))];
        if (n.column < 0) return false;
        out = n;
        return true;
    }
    // HasHexsideFeature of a display hex's map hex, in a display direction.
    bool HasFeature3D(HexPos display, int direction, int layerA, int layerB) const {
        const PassHex* h = PassHexAt(display.column, display.row);
        if (!h) {
            const HexPos m = RotateHex(display);
            return HasHexsideFeature(m.column, m.row, RotateDirection(HexDirection(direction)), layerA, layerB);
        }
        const HexDirection d = RotateDirection(HexDirection(direction));
        return CHexMap::CellSides(h->cell, layerA).Contains(d) || CHexMap::CellSides(h->cell, layerB).Contains(d);
    }

    // ---- 3D relief: steps, walls and features along hex sides ------------------------
    // layer -1: the plain ground step.
    void DrawSideFaces(int column, int row, int layer);
    void DrawSideFace(int column, int row, int layer, HexDirection direction);
    void DrawLowerSideFace(int column, int row, int layer, HexDirection direction);
    void DrawWalls3D(int column, int row, int layer, int rowIndex);
    void DrawHexsideFeatures(int column, int row, int layerA, int layerB, ArtGroup group);
    // Map hex and map direction.
    bool HasHexsideFeature(int column, int row, HexDirection direction, int layerA, int layerB) const;
    // Whether this display hex draws the feature on one of its sides.
    bool DrawsHexside(int column, int row, HexDirection direction) const;
    void DrawFeaturePiece(ArtGroup group, int column, int row, int piece);
    // The piece at the top-left (mirrored: top-right) corner; -1 for none.
    int GetTopCornerPiece(int column, int row, int layerA, int layerB, bool mirrored) const;

    // ---- outlines, coordinates, centring, rotation ----------------------------------
    void DrawOutlines(const platform::gdi::Rect& rect);
    void DrawHexOutline(platform::gdi::DeviceContext* dc, int column, int row);
    // Drawn, or laid out into bands to be drawn later.
    void DrawHexCoordinates(platform::gdi::DeviceContext* dc, const platform::gdi::Rect& rect,
                            platform::gdi::BandedLabels* laidOut = nullptr);
    void RotateMapKeepingHotSpot();
    // The display hex under the point, centred (scrolls there).
    virtual HexPos CenterOnPoint(platform::gdi::Point point);
    void CenterOnHex(int column, int row, int& horizontal, int& vertical) const;
    // The map hex of the point, after centring on it.
    HexPos JumpToMapPoint(platform::gdi::Point point);
    int GetIconCellSize() const;
    platform::gdi::Point GetIconCell(int n) const;

    // ---- tile choices ------------------------------------------------------------
    int GetTileVariant(int column, int row, int n, bool allowStored) const;
    platform::gdi::Point GetSideSetCell(HexDirectionSet set) const;
    HexDirectionSet GetConnectionSet(int column, int row) const;
    int PickVariant(int width, int column, int row) const;
    platform::gdi::Point GetGroundTile2D(int column, int row) const;
    platform::gdi::Point GetGroundTile3D(int column, int row) const;
    platform::gdi::Point GetTerrainTile3D(int rowIndex, int column, int row) const;
    int GetElevationBand(int column, int row) const;
    int GetArtScale(int value) const;
    int GetZoomOffset() const;
    void UpdateHexMetrics();
    int GetHighestElevation() const;
    int GetLowestElevation() const;
    int BandStep() const { return bandStep_; }
    int BandOffset() const { return bandOffset_; }

protected:
    // Writes of the input layer.
    void StoreHotSpot(HexPos hex) { hotSpot_ = hex; }
    void StoreHoverHex(HexPos hex) { hover_ = hex; }
    // The map-pixel rectangle around a hex that RedrawHex repaints.
    platform::gdi::Rect HexRedrawRect(int column, int row) const;
    void PresentMapRect(const platform::gdi::Rect& mapRect);
    void ReplaceArt(ArtGroup group, const std::string& baseName);
    void ReleaseArt(ArtGroup group);
    // TextOut that the observer sees.
    void DrawTextRun(platform::gdi::DeviceContext* dc, int x, int y, const std::string& text);
    void NoteBlit(platform::ddraw::Result result);
    // The edges of a water hex or beach against land.
    void DrawEdges2D(ArtGroup group, int column, int row);
    std::unique_ptr<platform::gdi::Region> HexClipRegion(std::unique_ptr<platform::gdi::Region> base, int column,
                                                         int row) const;

private:
    struct PassHex {
        const HexCell* cell;  // null off the map
        int terrain, elevation;
        HexPos neighbours[6];  // by direction bit; column -1: none
    };
    struct PassBlock {
        int firstColumn = 0, firstRow = 0, columns = 0, rows = 0;
        std::vector<PassHex> hexes;  // column-major
    };
    const PassHex* PassHexAt(int column, int row) const {
        const unsigned i = static_cast<unsigned>(column - pass_.firstColumn);
        const unsigned j = static_cast<unsigned>(row - pass_.firstRow);
        if (i >= static_cast<unsigned>(pass_.columns) || j >= static_cast<unsigned>(pass_.rows)) return nullptr;
        return &pass_.hexes[i * static_cast<unsigned>(pass_.rows) + j];
    }
    void FillPassBlock(int firstColumn, int firstRow, int columns, int rows);
    // While the 2D terrain passes run, their pieces are kept and then drawn
    // band by band of the back surface's rows, in their order within each
    // band: a band stays in the cache through all passes, where the passes
    // one after another would each bring the whole frame in again. Nothing
    // else draws in a pass but icons, which send the pieces first.
    struct PieceBand {
        std::vector<platform::ddraw::Surface::Piece> pieces;
        std::vector<const BitmapSurface*> sheets;  // of each piece
    };
    struct PieceBatch {
        bool open = false;
        // A piece on a band's edge is in both. Kept between repaints for
        // their memory.
        std::vector<PieceBand> bands;
    };
    static constexpr int kBandRows = 16;
    // The terrain's pieces wait in their bands after the passes (not drawn).
    bool piecesWait_ = false;
    platform::gdi::BandedLabels coordinateLabels_;
    void DrawTerrainAndCoordinates(const platform::gdi::Rect& rect);
    int BandCount() const { return (SurfaceHeight() + kBandRows - 1) / kBandRows; }
    void FlushPieces();
    // The first and last band of a piece's rows on the surface (none: last < first).
    std::pair<int, int> PieceBands(const platform::gdi::Rect& dest) const;
    // Draws the band's pieces, and lets them go.
    void DrawPieceBand(int band);

    DrawObserver* observer_ = nullptr;
    PassBlock pass_;
    PieceBatch batch_;
    bool pieceBatches_ = true;
    std::string startDirectory_;
    platform::gdi::Pen hotSpotPen_;
    std::unique_ptr<CMaskedBitmap> groundMiniMap_;
    std::unique_ptr<CMaskedBitmap> terrainMiniMap_;
    std::unique_ptr<CMaskedBitmap> iconSheet2d_;
    std::array<std::array<std::unique_ptr<BitmapSurface>, 3>, kArtGroupCount> art_;
    platform::gdi::Brush blackBrush_;
    platform::gdi::Pen outlinePen2D_;
    platform::gdi::Pen outlinePen3D_;
    platform::gdi::Pen contourPen_;
    platform::gdi::Font fonts_[4];
    int refusedBlits_ = 0;
    int loadedTheatre_ = -1;
    ScenarioConditions conditions_;
    bool conditionArtTried_ = false;
    bool labelsShown_ = false;
    bool outlines_ = false;
    bool contours_ = false;
    bool hotSpotOutlineOn_ = true;
    bool blinking_ = true;
    bool coordinates_ = false;
    int bandStep_ = 12;
    int bandOffset_ = 0;
    bool repaintEnabled_ = true;
    bool created_ = false;
    int lastClientWidth_ = 0;
    int lastClientHeight_ = 0;
    std::unique_ptr<platform::gdi::Palette> palette_;
    HexPos hotSpot_{0, 0};
    HexPos hover_{0, 0};
};

// The side set at a position of the sheets' order (0 outside 0..62), and
// entry k of a variant list row (width 19, 15 or 7; -1 ends a row).
int SideSetTableEntry(int i);
// Terrains whose overlay lies flat with the base, under rivers, roads and walls.
bool HasFlatOverlay(int terrain);
int VariantListEntry(int width, int row, int k);
