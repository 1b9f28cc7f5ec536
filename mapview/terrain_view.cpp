/*
 * Loads the map's art and paints the hex map, in 2D and 3D views at several zooms. The scenario's
 * conditions and the theatre decide which files fill the art groups, and the view mode decides
 * which sheet of a group is drawn. Painting runs from FullRepaint or RedrawHex through RepaintRect
 * to the terrain, then the hot spot, coordinates and labels, and the result is presented as a
 * separate step. Painting works in map pixels, which differ from client pixels by the scroll
 * offset. Terrain pieces can wait in horizontal bands, so whatever is drawn directly over them
 * must have them flushed first.
 */
#include "mapview/terrain_view.h"

#include <QDir>

#include "platform/core/game_files.h"
#include "platform/ui/wait_dialog.h"

using platform::gdi::Brush;
using platform::gdi::Color;
using platform::gdi::DeviceContext;
using platform::gdi::Pen;
using platform::gdi::Point;
using platform::gdi::Rect;
using platform::gdi::Region;
namespace dd = platform::ddraw;

// Borrowed from the view constructed last, which owns the bitmap; it is null once that view is
// gone.
CMaskedBitmap* g_iconSheet2d = nullptr;
const platform::gdi::Palette* g_mapPalette = nullptr;

namespace {

// pair tells how many sheets a group has: two for a pair, named with kPairSuffixes, otherwise
// three, named with kTripleSuffixes.
struct GroupInfo {
    const char* name;
    bool pair;
};

// Indexed by the numeric value of ArtGroup, so the rows must stay in the order of that enum.
constexpr GroupInfo kGroups[kArtGroupCount] = {
    {"icons", true},          {"paved roads 2D", true}, {"paths 2D", true},        {"rail 2D", true},
    {"unpaved roads 2D", true}, {"fords", false},       {"shallow edges 2D", true}, {"shallow edges 3D", false},
    {"terrain 2D", true},     {"hex sides 2D", true},   {"paddies", false},        {"water", false},
    {"ground 2D", true},      {"ground 3D", false},     {"side faces", false},     {"terrain 3D", false},
    {"paved roads 3D", false}, {"unpaved roads 3D", false}, {"paths 3D", false},   {"gullies", false},
    {"streams", false},       {"rivers", false},        {"edges 2D", true},        {"edges 3D", false},
    {"grass edges 2D", true}, {"grass edges 3D", false}, {"shore edges 2D", true}, {"shore edges 3D", false},
    {"wadi edges", false},    {"sand dunes", false},    {"railroad 3D", false},    {"trees", false},
    {"blocked", false},       {"bridges", false},
};

// A suffix's place is the sheet's member number: 0 is full size and 1 half size. In the list
// below, 2 is quarter size.
const char* const kPairSuffixes[] = {"2d", "1d"};
const char* const kTripleSuffixes[] = {"3d", "4d", "5d"};

// Base names by ground condition (Normal, Soft, Mud, Snow).
struct GroundRow {
    ArtGroup group;
    const char* names[4];
};
// ReloadTerrainArt replaces each group listed here on every change of conditions; groups that need
// a theatre or a file check are handled there by hand.
constexpr GroundRow kGroundRows[] = {
    {ArtGroup::Ground2D, {"Brown", "Green", "Mud", "Snow"}},
    {ArtGroup::Ground3D, {"Brown", "Green", "Mud", "Snow"}},
    {ArtGroup::SideFaces, {"Sides", "Sides", "MudSides", "SnowSides"}},
    {ArtGroup::Terrain3D, {"Terrain", "Terrain", "Terrain", "SnowTerrain"}},
    {ArtGroup::Roads3D, {"Roads", "Roads", "MudPavedRoads", "SnowPaved"}},
    {ArtGroup::Unpaved3D, {"Unpaved", "Unpaved", "MudRoads", "SnowUnpaved"}},
    {ArtGroup::Paths3D, {"Paths", "Paths", "Paths", "SnowPaths"}},
    {ArtGroup::Gullies, {"Gullies", "Gullies", "MudGullies", "SnowGullies"}},
    {ArtGroup::Streams, {"Streams", "Streams", "Streams", "SnowStreams"}},
    {ArtGroup::Rivers, {"Rivers", "Rivers", "Rivers", "SnowRivers"}},
    {ArtGroup::Edges2D, {"Edges", "Edges", "Edges", "SnowEdges"}},
    {ArtGroup::Edges3D, {"Edges", "Edges", "MudEdges", "SnowEdges"}},
};
constexpr const char* kGrassEdges[4] = {"GrassEdges", "GrassEdges", "MudGrassEdges", "GrassEdges"};
constexpr const char* kShoreEdges[4] = {"ShoreEdge", "ShoreEdge", "ShoreEdge", "SnowShoreEdge"};
constexpr const char* kWadiEdges[4] = {"WadiEdges", "WadiEdges", "MudWadiEdges", "WadiEdges"};
constexpr const char* kSandDunes[4] = {"SandDune", "SandDune", "MudSandDune", "SandDune"};
constexpr const char* kRailroad[4] = {"Railroad", "Railroad", "MudRailroad", "SnowRailroad"};
// This list and kBlocked are indexed by the tree condition, not by the ground.
constexpr const char* kTrees[4] = {"GreenTrees", "BrownTrees", "BarrenTrees", "SnowTrees"};
constexpr const char* kBlocked[4] = {"Blocked", "Blocked", "BarrenBlocked", "SnowBlocked"};

// Keeps a condition value inside the four-name lists: -1 becomes 0 and 7 becomes 3.
int Clamp03(int v) { return v < 0 ? 0 : v > 3 ? 3 : v; }

}  // namespace

bool IsArtPair(ArtGroup group) { return kGroups[static_cast<int>(group)].pair; }
const char* ArtGroupName(ArtGroup group) { return kGroups[static_cast<int>(group)].name; }

CTerrainView::CTerrainView(CHexMap* map, int surfaceWidth, int surfaceHeight, QWidget* parent)
    : CHexGridView(map, surfaceWidth, surfaceHeight, parent) {
    // Set before the first bitmap is loaded, because GetArtPath builds each path from it.
    startDirectory_ = QDir::currentPath().toStdString();
    // The display is true colour: no palette is made (the flag stays for the
    // loader's callers).
    iconSheet2d_ = LoadGdiBitmap("Icons2d.bmp", true);
    g_iconSheet2d = iconSheet2d_.get();
    groundMiniMap_ = LoadGdiBitmap("Green1d.bmp", true);
    terrainMiniMap_ = LoadGdiBitmap("Terrain1d.bmp", true);
    for (int k = 0; k < 4; ++k) {
        fonts_[k].faceName = "Times Roman";
        fonts_[k].height = (k == 0 ? 10 : k == 1 ? 14 : k == 2 ? 18 : 24);
        fonts_[k].weight = 700;
    }
    blackBrush_ = Brush::Solid(platform::gdi::kBlack);
    hotSpotPen_ = Pen::Solid(2, platform::gdi::Rgb(255, 0, 0));
    outlinePen2D_ = Pen::Solid(1, platform::gdi::Rgb(99, 99, 99));
    outlinePen3D_ = Pen::Solid(1, platform::gdi::kBlack);
    contourPen_ = Pen::Solid(2, platform::gdi::Rgb(115, 74, 0));
    // Reads the map's elevations, so the map must already have its size and heights; ApplyScenario
    // repeats this when they change.
    UpdateHexMetrics();
}

CTerrainView::~CTerrainView() {
    // A view made later may have put its own sheet here, so the pointer is cleared only while it
    // is still this view's.
    if (g_iconSheet2d == iconSheet2d_.get()) g_iconSheet2d = nullptr;
    if (g_mapPalette == palette_.get()) g_mapPalette = nullptr;
}

// ---- art ---------------------------------------------------------------------------

int CTerrainView::OnCreate() {
    if (CHexGridView::OnCreate() == -1) return -1;
    LoadFixedArt();
    // Half-second timer 0 drives the blinking of the hot spot in OnTimer.
    SetTimer(0, 500);
    // Sizes reported before this point came before the art; the next one repaints.
    created_ = true;
    return 0;
}

// A file with the theatre's prefix wins if it exists; otherwise the plain name is returned without
// checking that it is there, so the loaders have to cope with a missing file.
std::string CTerrainView::GetArtPath(const std::string& name) const {
    const int theatre = GetMap()->GetTheatre();
    if (theatre != kTheatreNone) {
        std::string prefixed = startDirectory_ + "\\" + GetTheatrePrefix(theatre) + name;
        if (platform::GameFileExists(prefixed)) return prefixed;
    }
    return startDirectory_ + "\\" + name;
}

// Returns null when the file cannot be loaded or gives no surface. The observer hears of the path
// before the attempt, so it is told of failed loads as well.
std::unique_ptr<BitmapSurface> CTerrainView::LoadArtSurface(const std::string& name) {
    const std::string path = GetArtPath(name);
    if (observer_) observer_->ArtFileLoaded(path);
    auto surface = std::make_unique<BitmapSurface>();
    if (!dd::Succeeded(surface->LoadFile(GetDirectDraw(), path)) || !surface->surface) return nullptr;
    // The sheet's corner colour becomes its transparent colour, so that corner must be background.
    surface->SetColorKeyFromCorner();
    return surface;
}

// GDI counterpart of LoadArtSurface; an image without a header gives null.
std::unique_ptr<CMaskedBitmap> CTerrainView::LoadGdiBitmap(const std::string& name, bool palettised) {
    const std::string path = GetArtPath(name);
    if (observer_) observer_->ArtFileLoaded(path);
    DibImage image(path);
    if (!image.header) return nullptr;
    (void)palettised;  // only palettised displays (8 bits or fewer) make a palette
    return std::make_unique<CMaskedBitmap>(image, palette_.get());
}

void CTerrainView::ReleaseArt(ArtGroup group) {
    for (auto& member : art_[static_cast<int>(group)]) member.reset();
}

void CTerrainView::ReplaceArt(ArtGroup group, const std::string& baseName) {
    ReleaseArt(group);
    auto& members = art_[static_cast<int>(group)];
    if (IsArtPair(group)) {
        for (int k = 0; k < 2; ++k) members[k] = LoadArtSurface(baseName + kPairSuffixes[k] + ".bmp");
    } else {
        for (int k = 0; k < 3; ++k) members[k] = LoadArtSurface(baseName + kTripleSuffixes[k] + ".bmp");
    }
}

// Null means either a member number outside 0 to 2 or a sheet that is not loaded.
const BitmapSurface* CTerrainView::ArtMember(ArtGroup group, int member) const {
    if (member < 0 || member > 2) return nullptr;
    return art_[static_cast<int>(group)][member].get();
}

void CTerrainView::LoadFixedArt() {
    ReplaceArt(ArtGroup::Icons, "Icons");
    ReplaceArt(ArtGroup::Roads2D, "Roads");
    ReplaceArt(ArtGroup::Paths2D, "Paths");
    ReplaceArt(ArtGroup::Rail2D, "Rail");
    ReplaceArt(ArtGroup::Unpaved2D, "Unpaved");
    ReplaceArt(ArtGroup::Fords, "Fords");
    // This one file decides for both groups. Without it they stay empty, and BlitArtPiece draws
    // nothing for them.
    if (platform::GameFileExists("ShallowEdge2d.bmp")) {
        ReplaceArt(ArtGroup::ShallowEdges2D, "ShallowEdge");
        ReplaceArt(ArtGroup::ShallowEdges3D, "ShallowEdge");
    }
}

void CTerrainView::SetConditions(const ScenarioConditions& conditions) {
    // The theatre is compared too, because GetArtPath picks files by it: the same conditions in
    // another theatre need other art.
    if (conditions == conditions_ && loadedTheatre_ == GetMap()->GetTheatre()) return;
    loadedTheatre_ = GetMap()->GetTheatre();
    // Stored before the reload, which takes its conditions from this member and not from a
    // parameter.
    conditions_ = conditions;
    ReloadTerrainArt();
}

// Loads the art that depends on ground, water, trees and theatre. A group whose condition is not
// met here is not touched and keeps the sheets it had.
void CTerrainView::ReloadTerrainArt() {
    UpdateWindow();
    groundMiniMap_.reset();
    platform::ui::WaitCursor wait;
    // Both values index lists of four names, so they are brought into 0 to 3 first.
    const int ground = Clamp03(conditions_.ground), trees = Clamp03(conditions_.trees);
    const bool frozen = conditions_.water == kWaterFrozen;
    const int theatre = GetMap()->GetTheatre();
    ReplaceArt(ArtGroup::Terrain2D, "Terrain");
    ReplaceArt(ArtGroup::Sides2D, "Sides");
    if (platform::GameFileExists("Paddies3d.bmp")) ReplaceArt(ArtGroup::Paddies, "Paddies");
    // Water value 0 loads the open water and kWaterFrozen the ice; with another value the group is
    // left as it is.
    if (conditions_.water == 0) ReplaceArt(ArtGroup::Water, "Water");
    else if (frozen) ReplaceArt(ArtGroup::Water, "Frozen");
    static constexpr const char* kGroundMiniMap[4] = {"Brown1d.bmp", "Green1d.bmp", "Mud1d.bmp", "Snow1d.bmp"};
    groundMiniMap_ = LoadGdiBitmap(kGroundMiniMap[ground], false);
    for (const GroundRow& row : kGroundRows) ReplaceArt(row.group, row.names[ground]);
    const bool grass = platform::GameFileExists("GrassEdges2d.bmp") || platform::GameFileExists("Tem-GrassEdges3d.bmp") ||
                       platform::GameFileExists("Tro-GrassEdges3d.bmp");
    if (grass) {
        ReplaceArt(ArtGroup::GrassEdges2D, kGrassEdges[ground]);
        ReplaceArt(ArtGroup::GrassEdges3D, kGrassEdges[ground]);
    }
    // On ground 0 the shore edges depend on their own file; on other ground they follow the test
    // for grass edges.
    const bool shore = ground == 0 ? platform::GameFileExists("ShoreEdge2d.bmp") : grass;
    if (shore) {
        ReplaceArt(ArtGroup::ShoreEdges2D, kShoreEdges[ground]);
        ReplaceArt(ArtGroup::ShoreEdges3D, kShoreEdges[ground]);
        if (theatre == kTheatreDesert) ReplaceArt(ArtGroup::WadiEdges, kWadiEdges[ground]);
    }
    if (theatre == kTheatreDesert) ReplaceArt(ArtGroup::SandDunes, kSandDunes[ground]);
    ReplaceArt(ArtGroup::Railroad3D, kRailroad[ground]);
    ReplaceArt(ArtGroup::Trees, kTrees[trees]);
    ReplaceArt(ArtGroup::Blocked, kBlocked[trees]);
    const bool snow = ground == kGroundSnow;
    // Ice and snow are separate conditions, so there are four sets of bridges, and the case of
    // both has to be tested first.
    ReplaceArt(ArtGroup::Bridges, frozen && snow ? "SnFrBridges" : frozen ? "FrozenBridges" : snow ? "SnowBridges" : "Bridges");
    // Set even if files were missing, which stops FullRepaint from trying the load again on every
    // repaint.
    conditionArtTried_ = true;
    ReleaseMiniMap();
}

// Counts only blits refused because the surface was busy; other failures are not recorded.
void CTerrainView::NoteBlit(dd::Result result) {
    if (result == dd::Result::SurfaceBusy) ++refusedBlits_;
}

namespace {
// v / 2^shift, rounded toward zero as the division is, without a divide.
int DivideByPowerOfTwo(int v, int shift) { return (v + ((v >> 31) & ((1 << shift) - 1))) >> shift; }
}  // namespace

// Draws one piece centred on x, y in map pixels. Sizes and source offsets are given at full size
// and reduced for the zoom: a 200 by 124 piece from {400, 744} in the 3D zoomed-out view becomes
// 100 by 62 from {200, 372}, and its left edge is x - 50.
void CTerrainView::BlitArtPiece(ArtGroup group, int x, int y, int width, int height, int sourceX, int sourceY) {
    int member = 0, shift = 0;  // the sheet and its reduction 1 / 2^shift
    switch (GetViewMode()) {
        case kView2DZoomOut:
        case kView3DZoomOut: member = 1, shift = 1; break;
        case kView3DExtremeZoomOut: member = 2, shift = 2; break;
        default: break;
    }
    const BitmapSurface* sheet = art_[static_cast<int>(group)][member].get();
    const int w = DivideByPowerOfTwo(width, shift), h = DivideByPowerOfTwo(height, shift);
    const Rect dest = Rect::FromSize(x - w / 2, y - h / 2, w, h);
    const Point source{DivideByPowerOfTwo(sourceX, shift), DivideByPowerOfTwo(sourceY, shift)};
    // Reported before the sheet is tested, so the observer also sees pieces whose art is missing.
    if (observer_) observer_->ArtPieceDrawn(group, member, dest, source);
    if (!sheet) return;
    if (batch_.open) {
        const auto [first, last] = PieceBands(dest);
        // A piece that crosses a band border is queued in each band it touches.
        for (int b = first; b <= last; ++b) {
            PieceBand& band = batch_.bands[static_cast<size_t>(b)];
            band.pieces.push_back({dest, source});
            // sheets runs parallel to pieces, entry for entry. It holds bare pointers, so the art
            // must not be replaced while pieces wait.
            band.sheets.push_back(sheet);
        }
        return;
    }
    NoteBlit(sheet->DrawTo(this, dest, source));
}

// Sends out whatever waits, band by band from the top. Bands already drawn are empty and cost
// nothing.
void CTerrainView::FlushPieces() {
    for (int b = 0; b < static_cast<int>(batch_.bands.size()); ++b) DrawPieceBand(b);
}

std::pair<int, int> CTerrainView::PieceBands(const Rect& dest) const {
    const int x = GetScrollOffsetX(), y = GetScrollOffsetY();
    // Map rows become surface rows, cut to the surface, since bands are counted from its top.
    const int top = std::max(dest.top - y, 0), bottom = std::min(dest.bottom - y, SurfaceHeight());
    // Nothing of it on the surface: drawn nowhere, as a blit of it draws nothing.
    const int last = static_cast<int>(batch_.bands.size()) - 1;
    if (top >= bottom || dest.left - x >= SurfaceWidth() || dest.right - x <= 0 || dest.left >= dest.right || last < 0)
        return {0, -1};
    // The bottom edge is exclusive, hence the - 1. If kBandRows were 64, a piece on rows 60 to 130
    // would go to bands 0 to 2, while one ending at 64 would stay in band 0. An empty result is
    // {0, -1}, so a loop from first to last does not run.
    return {std::min(top / kBandRows, last), std::min((bottom - 1) / kBandRows, last)};
}

// Draws a band's pieces in the order they were queued, then empties the band, so a second call
// draws nothing.
void CTerrainView::DrawPieceBand(int band) {
    if (band < 0 || band >= static_cast<int>(batch_.bands.size())) return;
    PieceBand& pieces = batch_.bands[static_cast<size_t>(band)];
    const size_t end = pieces.pieces.size();
    for (size_t i = 0; i < end;) {
        // The band's pieces of one sheet in a row go out together.
        const BitmapSurface* sheet = pieces.sheets[i];
        // Only neighbours in the queue are joined. Sorting by sheet would make longer runs but
        // change which piece lies on top.
        size_t j = i + 1;
        while (j < end && pieces.sheets[j] == sheet) ++j;
        if (sheet->surface) {
            // The rows passed are those of this band, so a piece queued in two bands is drawn a
            // part at a time.
            const dd::Result result = BlitPiecesToBack(
                sheet->surface.get(), std::span(pieces.pieces).subspan(i, j - i),
                sheet->keyed ? uint32_t(dd::kBltKeySrc) : 0u, band * kBandRows, (band + 1) * kBandRows);
            // A piece in two bands counts once.
            if (result == dd::Result::SurfaceBusy)
                for (size_t k = i; k < j; ++k) refusedBlits_ += PieceBands(pieces.pieces[k].dest).first == band;
        }
        i = j;
    }
    // Both lists are emptied together to keep them parallel.
    pieces.pieces.clear();
    pieces.sheets.clear();
}

void CTerrainView::DrawIcon(const BitmapSurface* sheet, const std::string& sheetName, int cell, const Rect& rect) {
    if (observer_) observer_->IconDrawn(sheetName, cell, rect);
    if (!sheet) return;
    FlushPieces();  // drawn before the icon
    NoteBlit(sheet->DrawTo(this, rect, GetIconCell(cell)));
}

void CTerrainView::DrawTextRun(DeviceContext* dc, int x, int y, const std::string& text) {
    if (observer_) observer_->TextDrawn(text, {x, y});
    dc->TextOut(x, y, text);
}

// ---- repaint -------------------------------------------------------------------------

Rect CTerrainView::GetClientMapRect() const {
    // Client to map pixels; PresentMapRect goes the other way with the negated offset.
    return GetClientRect().Offset(GetScrollOffsetX(), GetScrollOffsetY());
}

void CTerrainView::PresentMapRect(const Rect& mapRect) {
    PresentRect(mapRect.Offset(-GetScrollOffsetX(), -GetScrollOffsetY()));
}

void CTerrainView::FullRepaint() {
    // ApplyScenario and SetViewMode clear this flag while sizes and ranges are half changed, so
    // nothing is painted from a mixed state.
    if (!repaintEnabled_) return;
    platform::ui::WaitCursor wait;
    // Art that failed to load is not tried again until the conditions change.
    if (!conditionArtTried_ && !ArtMember(ArtGroup::Ground3D, 0)) ReloadTerrainArt();
    const Rect client = GetClientRect();
    // OnSize compares against this size to tell whether the window has grown beyond what was
    // painted.
    lastClientWidth_ = client.Width();
    lastClientHeight_ = client.Height();
    RepaintRect(client.Offset(GetScrollOffsetX(), GetScrollOffsetY()));
    PresentRect(client);
    if (observer_) observer_->FullRepaintDone();
}

// Paints a rectangle given in map pixels but does not present it; RedrawHex and FullRepaint do
// that themselves afterwards.
void CTerrainView::RepaintRect(const Rect& rect) {
    if (observer_) observer_->RectRepainted(rect);
    PushClipRegion(std::make_unique<Region>(Region::FromRect(rect)), true);
    // Coordinates over thousands of hexes would bring the whole frame into
    // the cache again: they go over the terrain band by band, where nothing
    // else is drawn between the two.
    const bool banded = coordinates_ && pieceBatches_ && !Is3DMode(GetViewMode()) && !outlines_ && !contours_ &&
                        DrawsTerrainOnly();
    // Outlines, contours and the 3D modes rule out the banded way, because their drawing belongs
    // between the terrain and the coordinates.
    if (banded) {
        DrawTerrainAndCoordinates(rect);
    } else {
        DrawMap(rect);
        if (!Is3DMode(GetViewMode()) && hotSpotOutlineOn_) DrawHotSpotOutline();
    }
    CSurfaceDC dc(this);
    // The clip to the rectangle serves the map only; the text is drawn after this null region is
    // pushed.
    PushClipRegion(nullptr, true);
    if (coordinates_ && !banded) DrawHexCoordinates(&dc, rect);
    // Location labels come last, so they lie over the coordinates.
    if (labelsShown_) DrawLocationLabels(&dc);
    dc.Release();
}

// Queues the terrain, gathers the coordinate labels by band, then draws each band's pieces and its
// labels before going on to the next. Later pieces are cut to their own bands, so they do not
// cover labels already drawn higher up.
void CTerrainView::DrawTerrainAndCoordinates(const Rect& rect) {
    const int bands = BandCount();
    // Lets DrawMap leave its pieces in the bands; the loop below draws them.
    piecesWait_ = true;
    DrawMap(rect);
    piecesWait_ = false;
    coordinateLabels_.Reset(kBandRows, bands);
    {
        // The scope ends this context before the first pieces go out.
        CSurfaceDC dc(this);
        DrawHexCoordinates(&dc, rect, &coordinateLabels_);
    }
    // No context is held while pieces go out: the surface would refuse them.
    auto drawLabels = [&](int band) {
        if (coordinateLabels_.IsEmpty(band)) return;
        CSurfaceDC dc(this);
        dc.DrawLabelBand(coordinateLabels_, band);
    };
    for (int b = 0; b < bands; ++b) {
        DrawPieceBand(b);
        drawLabels(b);
    }
    if (hotSpotOutlineOn_) {
        // The outline goes under the labels: theirs are drawn again over it.
        DrawHotSpotOutline();
        // Brought from map rows to surface rows, because the bands are counted from the top of the
        // surface.
        const Rect over = HexRedrawRect(hotSpot_.column, hotSpot_.row).Offset(0, -GetScrollOffsetY());
        for (int b = std::max(0, over.top / kBandRows); b <= std::min(bands - 1, (over.bottom - 1) / kBandRows); ++b)
            drawLabels(b);
    }
    coordinateLabels_.Clear();
}

void CTerrainView::DrawMap(const Rect& rect) {
    DrawTerrain(rect);
    // In 3D the outline is part of the map and is drawn whatever the blink state; in 2D
    // RepaintRect draws it only in the phase when it shows.
    if (Is3DMode(GetViewMode())) DrawHotSpotOutline();
}

void CTerrainView::DrawTerrain(const Rect& rect) {
    // The black goes first, so hexes at the map's edge are drawn over it and cover what belongs to
    // them.
    FillOffMap(rect);
    int fc = 0, fr = 0, nc = 0, nr = 0;
    GetVisibleHexBlock(rect.left, rect.top, rect.Width(), rect.Height(), fc, fr, nc, nr);
    if (Is3DMode(GetViewMode())) DrawTerrain3D(fc, fr, nc, nr);
    else DrawTerrain2D(fc, fr, nc, nr);
    // Outlines follow the hexes, which would otherwise cover them.
    DrawOutlines(rect);
}

void CTerrainView::FillOffMap(const Rect& rect) {
    const HexMetrics& m = Metrics();
    // The inner box that the hexes fill completely; outside it the border is jagged and black
    // shows between hexes.
    const Rect box{m.w, m.h + m.topMargin, m.w * GetMap()->GetColumns(),
                   m.h * (GetMap()->GetRows() - 1) + m.halfH + m.topMargin};
    // A rectangle wholly inside the box needs no black, and no device context is opened for it.
    if (rect.left >= box.left && rect.top >= box.top && rect.right <= box.right && rect.bottom <= box.bottom) return;
    CSurfaceDC dc(this);
    dc.SelectBrush(blackBrush_);
    auto fill = [&](int l, int t, int r, int b) {
        if (r > l && b > t) dc.PatBlt(l, t, r - l, b - t, platform::gdi::Rop::PatCopy);
    };
    // The top and bottom strips run the full width and the side strips the full height. They may
    // overlap in the corners, which does no harm with one solid colour.
    fill(rect.left, rect.top, rect.right, std::min(rect.bottom, box.top));
    fill(rect.left, std::max(rect.top, box.bottom), rect.right, rect.bottom);
    fill(rect.left, rect.top, std::min(rect.right, box.left), rect.bottom);
    fill(std::max(rect.left, box.right), rect.top, rect.right, rect.bottom);
}

// Gathers the cell, terrain, elevation and six neighbours of each hex in the block plus its
// margin, in display coordinates, so that the 3D pass need not work them out for each piece.
void CTerrainView::FillPassBlock(int firstColumn, int firstRow, int columns, int rows) {
    // Rules look up to two hexes past the one drawn.
    constexpr int kMargin = 2;
    const CHexMap& map = *GetMap();
    pass_.firstColumn = std::max(0, firstColumn - kMargin);
    pass_.firstRow = std::max(0, firstRow - kMargin);
    // Cut to the map at both ends: on a map 40 columns wide, first column 5 with 10 columns gives
    // columns 3 to 16, 14 in all, and first column 0 gives only 12.
    pass_.columns = std::max(0, std::min(map.GetColumns(), firstColumn + columns + kMargin) - pass_.firstColumn);
    pass_.rows = std::max(0, std::min(map.GetRows(), firstRow + rows + kMargin) - pass_.firstRow);
    pass_.hexes.resize(static_cast<size_t>(pass_.columns) * static_cast<size_t>(pass_.rows));
    // Turned half round, a map of an even number of columns (or of one) is
    // the same grid: display neighbours follow the plain offsets by column
    // parity, and a neighbour exists when it lies on the map.
    const bool plainGrid = !IsRotated() || map.GetColumns() % 2 == 0 || map.GetColumns() == 1;
    HexPos offsets[2][6];
    for (int parity = 0; parity < 2; ++parity)
        for (int k = 0; k < 6; ++k) {
            // Probes around (2, 2) and (3, 2) in a 5 by 5 grid, where all six neighbours exist,
            // and keeps the differences as offsets for even and odd columns.
            HexNeighbour(HexDirection(1 << k), 2 + parity, 2, offsets[parity][k], 5, 5);
            offsets[parity][k].column -= 2 + parity;
            offsets[parity][k].row -= 2;
        }
    // The block is stored column by column, so h steps in the same order as the loops: a hex lies
    // at (c - firstColumn) * rows + r - firstRow.
    PassHex* h = pass_.hexes.data();
    for (int c = pass_.firstColumn; c < pass_.firstColumn + pass_.columns; ++c)
        for (int r = pass_.firstRow; r < pass_.firstRow + pass_.rows; ++r, ++h) {
            const HexPos m = RotateHex(c, r);
            h->cell = map.GetCell(m.column, m.row);
            h->terrain = DisplayTerrain(c, r);
            h->elevation = DisplayElevation(c, r);
            for (int k = 0; k < 6; ++k) {
                HexPos& n = h->neighbours[k];
                if (plainGrid) {
                    n = {c + offsets[c % 2][k].column, r + offsets[c % 2][k].row};
                    // {-1, -1} marks a side with no hex beyond it, here and in the slower branch.
                    if (!map.IsInside(n.column, n.row)) n = {-1, -1};
                } else if (!DisplayNeighbour(c, r, 1 << k, n)) {
                    n = {-1, -1};
                }
            }
        }
}

// Draws from the top row down, and the odd columns of a row before the even ones, so where pieces
// overlap, the later hex lies on top. Changing this order changes which hex covers which.
void CTerrainView::DrawTerrain3D(int firstColumn, int firstRow, int columns, int rows) {
    FillPassBlock(firstColumn, firstRow, columns, rows);
    for (int r = firstRow; r < firstRow + rows; ++r)
        for (int parity : {1, 0})
            for (int c = firstColumn; c < firstColumn + columns; ++c)
                if (c % 2 == parity) DrawHex3D(c, r);
    // Leaves the block empty after the pass, so that old contents are not taken for current ones.
    pass_.columns = pass_.rows = 0;
}

// The base class moves the image, and only the strip it uncovered is painted again: the left dx
// pixels when dx is positive, otherwise the right ones. With a width of 800 and dx = -40 that is
// 760 to 800.
void CTerrainView::ScrollImageX(int dx) {
    CHexGridView::ScrollImageX(dx);
    const int w = ClientWidth(), h = ClientHeight();
    const Rect strip = dx > 0 ? Rect{0, 0, dx, h} : Rect{w + dx, 0, w, h};
    RepaintRect(strip.Offset(GetScrollOffsetX(), GetScrollOffsetY()));
}

// The vertical counterpart: a positive dy uncovers rows at the top, a negative one rows at the
// bottom.
void CTerrainView::ScrollImageY(int dy) {
    CHexGridView::ScrollImageY(dy);
    const int w = ClientWidth(), h = ClientHeight();
    const Rect strip = dy > 0 ? Rect{0, 0, w, dy} : Rect{0, h + dy, w, h};
    RepaintRect(strip.Offset(GetScrollOffsetX(), GetScrollOffsetY()));
}

void CTerrainView::OnSize(int type, int cx, int cy) {
    CHexGridView::OnSize(type, cx, cy);
    UpdateScrollRanges();
    if (!created_) return;
    // Only growth in either direction needs painting: going from 800 by 600 to 700 by 650
    // repaints, going to 700 by 500 does not.
    if (!(cx <= lastClientWidth_ && cy <= lastClientHeight_)) FullRepaint();
    lastClientWidth_ = cx;
    lastClientHeight_ = cy;
}

void CTerrainView::OnTimer(int id) {
    CHexGridView::OnTimer(id);
    // The 3D modes draw the outline with the map, so there is nothing to blink there.
    if (id != 0 || Is3DMode(GetViewMode())) return;
    // While the labels show, the outline may come back but never go.
    if (labelsShown_ && hotSpotOutlineOn_) return;
    hotSpotOutlineOn_ = !hotSpotOutlineOn_;
    RedrawHex(hotSpot_.column, hotSpot_.row);
}

// Brings the view into line with a changed map or scenario. The art is loaded first, then the hot
// spot, elevation bands and scroll ranges are adjusted with repainting held back.
void CTerrainView::ApplyScenario(const ScenarioConditions& conditions, bool repaint) {
    ReleaseMiniMap();
    SetConditions(conditions);
    repaintEnabled_ = false;
    // With no remembered size, the next size message repaints even if repaint is false here.
    lastClientWidth_ = lastClientHeight_ = 0;
    // A smaller map may no longer hold the hot spot: column 50 on a map of 40 columns becomes 39.
    if (hotSpot_.column >= GetMap()->GetColumns()) hotSpot_.column = GetMap()->GetColumns() - 1;
    if (hotSpot_.row >= GetMap()->GetRows()) hotSpot_.row = GetMap()->GetRows() - 1;
    hover_ = {0, 0};
    UpdateHexMetrics();
    UpdateScrollRanges();
    repaintEnabled_ = true;
    if (repaint) FullRepaint();
}

// Changes the mode while keeping a hex in view. Painting that was already due goes out first,
// while the old mode still holds.
void CTerrainView::SetViewMode(int mode, int keepColumn, int keepRow) {
    UpdateWindow();
    repaintEnabled_ = false;
    lastClientWidth_ = lastClientHeight_ = 0;
    SetViewModeKeepingHex(mode, keepColumn, keepRow);
    repaintEnabled_ = true;
    FullRepaint();
}

// ---- hot spot --------------------------------------------------------------------------

void CTerrainView::SetHotSpot(int column, int row) {
    // Choosing the same hex again only redraws it and leaves the blink phase alone.
    if (column == hotSpot_.column && row == hotSpot_.row) {
        RedrawHex(column, row);
        return;
    }
    const HexPos old = hotSpot_;
    // Moved before the old hex is redrawn; otherwise that repaint would draw the outline there
    // again.
    hotSpot_ = {column, row};
    // Shows the outline at once, without waiting for the timer.
    hotSpotOutlineOn_ = true;
    RedrawHex(old.column, old.row);
    RedrawHex(column, row);
}

// Reaches a full column width and row height to each side of the centre, in map pixels, so it
// takes in parts of the neighbouring hexes as well.
Rect CTerrainView::HexRedrawRect(int column, int row) const {
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    return {cx - GetColumnWidth(), cy - GetRowHeight(), cx + GetColumnWidth(), cy + GetRowHeight()};
}

void CTerrainView::RedrawHex(int column, int row) {
    const Rect r = HexRedrawRect(column, row);
    RepaintRect(r);
    PresentMapRect(r);
}

// Takes a map hex and redraws it where the present rotation shows it.
void CTerrainView::RedrawMapHex(int column, int row) {
    const HexPos d = RotateHex(column, row);
    RedrawHex(d.column, d.row);
}

void CTerrainView::DrawHotSpotOutline() {
    PushHexClip(hotSpot_.column, hotSpot_.row);
    CSurfaceDC dc(this);
    const Pen old = dc.SelectPen(hotSpotPen_);
    Point p[7];
    const int n = GetHotSpotPolygonInner(p, hotSpot_.column, hotSpot_.row);
    dc.Polyline(p, n);
    dc.SelectPen(old);
    // Keeps the flag true to what is on the surface, also when the 3D path drew the outline
    // without asking it.
    hotSpotOutlineOn_ = true;
    PopClip();
    dc.Release();
}

void CTerrainView::ToggleHotSpotBlink() {
    if (!blinking_) {
        SetTimer(0, 500);
        blinking_ = true;
        return;
    }
    // Stopping could fall in the hidden phase, so the outline is switched on and drawn once more.
    KillTimer(0);
    blinking_ = false;
    hotSpotOutlineOn_ = true;
    RedrawHex(hotSpot_.column, hotSpot_.row);
}

// In 3D, takes out of the region whatever higher hexes below this one cover. Only the three lower
// neighbours are looked at, as they are drawn later and stand in front. The region is taken over
// and handed back; in 2D it returns unchanged.
std::unique_ptr<Region> CTerrainView::HexClipRegion(std::unique_ptr<Region> base, int column, int row) const {
    if (!Is3DMode(GetViewMode())) return base;
    const int e = Level3D(column, row);
    for (int dir : {HexDirection::kDownLeft, HexDirection::kDown, HexDirection::kDownRight}) {
        HexPos n;
        // A neighbour of equal or lower level hides nothing: at level 2, a neighbour at level 4 is
        // cut out and one at level 2 is not.
        if (!Neighbour3D(column, row, dir, n) || Level3D(n.column, n.row) <= e) continue;
        Point p[9];
        GetHexPolygonWithSides(p, n.column, n.row);
        base->Combine(*base, Region::FromPolygon(p, 9), platform::gdi::CombineMode::Diff);
    }
    return base;
}

// Limits drawing to the visible part of a hex. The caller ends it with PopClip, as
// DrawHotSpotOutline does.
void CTerrainView::PushHexClip(int column, int row) {
    Point p[7];
    const int n = GetHotSpotPolygon(p, column, row);
    // Within the clip below it: a hex on the edge of a strip being repainted
    // draws nothing beyond the strip, over what is not drawn again.
    PushIntersectedClipRegion(HexClipRegion(std::make_unique<Region>(Region::FromPolygon(p, n)), column, row), true);
}

void CTerrainView::PushUnitAreaClip(int column, int row) {
    const HexMetrics& m = Metrics();
    const int cx = GetHexCentreX(column, row), cy = GetHexCentreY(column, row);
    // The box starts four lifts above the hex and still ends at the hex's lower edge, leaving room
    // for what stands up from it.
    const Rect r = Rect::FromSize(cx - m.w + m.inset, cy - m.halfH - 4 * m.lift, 2 * (m.w - m.inset), m.h + 4 * m.lift);
    PushClipRegion(HexClipRegion(std::make_unique<Region>(Region::FromRect(r)), column, row), true);
}

// ---- display toggles ---------------------------------------------------------------------

void CTerrainView::ToggleHexOutlines() {
    // Lines can be added over the picture as it stands, but taking them away needs the map beneath
    // them painted again.
    outlines_ = !outlines_;
    if (!outlines_) {
        FullRepaint();
        return;
    }
    DrawOutlines(GetClientMapRect());
    PresentClient();
}

void CTerrainView::ToggleHexContours() {
    contours_ = !contours_;
    // New contours can be drawn on top only while no outlines show; in the other cases the whole
    // map is painted again.
    if (contours_ && !outlines_) {
        DrawOutlines(GetClientMapRect());
        PresentClient();
        return;
    }
    FullRepaint();
}

void CTerrainView::ToggleMapCoordinates() {
    coordinates_ = !coordinates_;
    if (!coordinates_) {
        FullRepaint();
        return;
    }
    CSurfaceDC dc(this);
    DrawHexCoordinates(&dc, GetClientMapRect());
    // The coordinates just drawn may lie over the location labels, so the labels are drawn again
    // on top.
    if (labelsShown_) DrawLocationLabels(&dc);
    dc.Release();
    PresentClient();
}

void CTerrainView::ShowLocationLabels(bool shown) {
    labelsShown_ = shown;
    // Hiding the labels means restoring the map under them, hence the full repaint; showing them
    // only adds to the picture.
    if (!shown) {
        FullRepaint();
        return;
    }
    CSurfaceDC dc(this);
    DrawLocationLabels(&dc);
    dc.Release();
    PresentClient();
}
