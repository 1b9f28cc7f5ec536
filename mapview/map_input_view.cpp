/*
 * Turns mouse events into changes of the hot spot, the hover hex and the target, and reports them
 * through one callback per event. A handler runs the base class first, hit-tests the point, stores
 * the new state and only then notifies, so a callback reads current values. The view also picks
 * the icon sheet for the view mode, loading numbered sets on first use, and scrolls the map to
 * bring a hex into view.
 */
#include "mapview/map_input_view.h"

#include <cstdio>

using platform::gdi::Point;
using platform::gdi::Rect;

CMapInputView::CMapInputView(CHexMap* map, int surfaceWidth, int surfaceHeight, QWidget* parent)
    : CMiniMapView(map, surfaceWidth, surfaceHeight, parent) {}

CMapInputView::~CMapInputView() = default;

int CMapInputView::OnCreate() {
    // A failed base creation is passed on before any icon file is loaded.
    if (CMiniMapView::OnCreate() == -1) return -1;
    LoadDefaultIcons();
    return 0;
}

void CMapInputView::LoadDefaultIcons() {
    // 2D Normal gets no entry here; GetIconSheet takes its sheet from the art group instead.
    defaults_[kView2DZoomOut] = LoadArtSurface("icons1d.bmp");
    defaults_[kView3DNormal] = LoadArtSurface("icons3d.bmp");
    defaults_[kView3DZoomOut] = LoadArtSurface("icons4d.bmp");
    defaults_[kView3DExtremeZoomOut] = LoadArtSurface("icons5d.bmp");
}

void CMapInputView::SetViewMode(int mode) {
    // Pending painting is carried out while the old mode still applies; the scroll ranges follow
    // the change because they depend on the new pitch.
    UpdateWindow();
    CTerrainView::SetViewMode(mode, GetHotSpot().column, GetHotSpot().row);
    UpdateScrollRanges();
    InvalidateRect(nullptr);
}

// ---- icon sheets ---------------------------------------------------------------------

const BitmapSurface* CMapInputView::GetIconSheet() const {
    if (GetViewMode() == kView2DNormal) return ArtMember(ArtGroup::Icons, 0);
    return defaults_[GetViewMode()].get();
}

void CMapInputView::LoadIconSet(int n) {
    // Guards the index below, which counts from kFirstIconSet.
    if (!HasOwnIconSet(n)) return;
    IconSet& set = sets_[n - kFirstIconSet];
    if (set.tried) return;
    // Set before loading, so a set whose files are missing is tried once and its entries stay
    // null.
    set.tried = true;
    char name[32];
    auto load = [&](const char* pattern) {
        std::snprintf(name, sizeof name, pattern, n);
        return LoadArtSurface(name);
    };
    // The number is padded to two digits: set 7 loads icons2d07.bmp. That file is loaded twice, as
    // a surface for drawing and as the picture GetIconSheetBitmap returns.
    set.icons2d = load("icons2d%02d.bmp");
    std::snprintf(name, sizeof name, "icons2d%02d.bmp", n);
    set.picture = LoadGdiBitmap(name, false);
    set.icons1d = load("icons1d%02d.bmp");
    set.bases3d = load("bases3d%02d.bmp");
    set.bases4d = load("bases4d%02d.bmp");
    set.bases5d = load("bases5d%02d.bmp");
}

// Loads the set on first use; the result is null when the sheet for the current mode could not be
// loaded.
const BitmapSurface* CMapInputView::GetIconSet(int n) {
    if (!HasOwnIconSet(n)) return GetIconSheet();
    LoadIconSet(n);
    const IconSet& set = sets_[n - kFirstIconSet];
    switch (GetViewMode()) {
        case kView3DNormal: return set.bases3d.get();
        case kView2DNormal: return set.icons2d.get();
        case kView2DZoomOut: return set.icons1d.get();
        case kView3DZoomOut: return set.bases4d.get();
        default: return set.bases5d.get();
    }
}

std::string CMapInputView::IconSheetName(int n) const {
    // Both tables are indexed by view mode and must keep the order of MapViewMode. Set 7 in 3D
    // Zoom Out gives bases4d07, without the extension.
    static const char* const kDefault[kViewModeCount] = {"icons3d", "Icons2d", "icons1d", "icons4d", "icons5d"};
    static const char* const kOwn[kViewModeCount] = {"bases3d%02d", "icons2d%02d", "icons1d%02d", "bases4d%02d",
                                                    "bases5d%02d"};
    if (!HasOwnIconSet(n)) return kDefault[GetViewMode()];
    char name[32];
    std::snprintf(name, sizeof name, kOwn[GetViewMode()], n);
    return name;
}

const CMaskedBitmap* CMapInputView::GetIconSheetBitmap(int n) {
    // The 2D picture is returned whatever the view mode; that of a numbered set belongs to this
    // view.
    if (!HasOwnIconSet(n)) return g_iconSheet2d;
    LoadIconSet(n);
    return sets_[n - kFirstIconSet].picture.get();
}

// ---- events ----------------------------------------------------------------------------

void CMapInputView::SetCallback(Event event, std::unique_ptr<CNotifyCallback> callback) {
    // Takes ownership and replaces the earlier callback; a null one switches the event off.
    callbacks_[event] = std::move(callback);
}

void CMapInputView::Notify(Event event) {
    if (callbacks_[event]) callbacks_[event]->Invoke();
}

void CMapInputView::OnLButtonDown(unsigned keys, Point point) {
    CMiniMapView::OnLButtonDown(keys, point);
    HexPos hex;
    HitTest(point.x, point.y, hex, clickedStack_);
    buttonDown_ = true;
    // The hot spot moves before the notification, so the callback finds the pressed hex there. A
    // press on the same hex still updates clickedStack_ and notifies.
    if (!(hex == GetHotSpot())) SetHotSpot(hex.column, hex.row);
    Notify(kLeftPress);
}

void CMapInputView::OnLButtonUp(unsigned keys, Point point) {
    CMiniMapView::OnLButtonUp(keys, point);
    HexPos hex;
    HitTest(point.x, point.y, hex, clickedStack_);
    StoreHoverHex(hex);
    // The press left the hot spot on its hex, so a release over another hex means a drag. The flag
    // is copied and cleared first: a release without a press here reports nothing, and the
    // callback already sees the button up.
    const bool wasDown = buttonDown_;
    buttonDown_ = false;
    if (!(hex == GetHotSpot()) && wasDown) Notify(kLeftReleaseElsewhere);
}

void CMapInputView::OnLButtonDblClk(unsigned keys, Point point) {
    CMiniMapView::OnLButtonDblClk(keys, point);
    HexPos hex;
    HitTest(point.x, point.y, hex, clickedStack_);
    // Marks the button as down so that the release after the double click is paired like any
    // other.
    buttonDown_ = true;
    Notify(kDoubleClick);
}

void CMapInputView::OnRButtonDown(unsigned keys, Point point) {
    CMiniMapView::OnRButtonDown(keys, point);
    HexPos hex;
    HitTest(point.x, point.y, hex, clickedStack_);
    // The hot spot stays where it is; the callback can find the clicked hex as the hover hex.
    StoreHoverHex(hex);
    Notify((keys & kMkAlt) ? kRightPressAlt : kRightPress);
}

void CMapInputView::OnMouseMove(unsigned keys, Point point) {
    CMiniMapView::OnMouseMove(keys, point);
    TrackHover(point);
    TrackTarget(point);
}

void CMapInputView::TrackHover(Point point) {
    HexPos hex;
    int stack = -1;
    HitTest(point.x, point.y, hex, stack);
    // Moves within the same hex and figure end here, so a callback is not run for every pixel.
    // With hoverSwitch off the state is still kept up to date.
    if (hex == GetHoverHex() && stack == hoverStack_) return;
    StoreHoverHex(hex);
    hoverStack_ = stack;
    if (hoverSwitch) Notify(kHover);
}

void CMapInputView::TrackTarget(Point point) {
    if (!targetTracking_ || !Is3DMode(GetViewMode())) return;
    HexPos hex;
    int stack = -1;
    HitTest(point.x, point.y, hex, stack);
    // Same hex, other figure: one redraw is enough.
    if (hex == targetHex_) {
        if (stack == targetStack_) return;
        targetStack_ = stack;
        RedrawHex(hex.column, hex.row);
        Notify(kTargetChange);
        return;
    }
    // The new target is stored before the redraws, so that they see the new state. The old hex may
    // lie outside the map, and a stack of -1 means that no figure was targeted, so neither case is
    // redrawn.
    const HexPos oldHex = targetHex_;
    const int oldStack = targetStack_;
    targetHex_ = hex;
    targetStack_ = stack;
    if (GetMap()->IsInside(oldHex.column, oldHex.row) && oldStack != -1) RedrawHex(oldHex.column, oldHex.row);
    if (stack != -1) RedrawHex(hex.column, hex.row);
    Notify(kTargetChange);
}

QPoint CMapInputView::CursorClientPos() const { return mapFromGlobal(QCursor::pos()); }

void CMapInputView::ToggleTargetTracking() {
    targetTracking_ = !targetTracking_;
    if (targetTracking_) {
        // Picks the target under the resting cursor at once, without waiting for a mouse move.
        const QPoint p = CursorClientPos();
        TrackTarget({p.x(), p.y()});
    }
}

// ---- scrolling and centring ----------------------------------------------------------------

HexPos CMapInputView::CenterOnPoint(Point point) {
    const HexPos hex = CTerrainView::CenterOnPoint(point);
    SetHotSpot(hex.column, hex.row);
    return hex;
}

void CMapInputView::KeepHexInView(int column, int row, int& horizontal, int& vertical) const {
    int vc = 0, vr = 0;
    GetVisibleSize(vc, vr);
    horizontal = HorzPos();
    vertical = VertPos();
    // Scrolls only when the hex leaves the middle half of the window, and then just far enough.
    // With 8 columns visible from position 10, columns 12 to 16 cause no move, 18 gives 18 - 6 =
    // 12 and 11 gives 11 - 2 = 9.
    if (column < horizontal + vc / 4) horizontal = column - vc / 4;
    else if (column > horizontal + 3 * vc / 4) horizontal = column - 3 * vc / 4;
    if (row < vertical + vr / 4) vertical = row - vr / 4;
    else if (row > vertical + 3 * vr / 4) vertical = row - 3 * vr / 4;
    // A range below 0 is taken as 0, since clamp needs its upper bound not to be below the lower.
    horizontal = std::clamp(horizontal, 0, std::max(0, HorzRange()));
    vertical = std::clamp(vertical, 0, std::max(0, VertRange()));
}

void CMapInputView::ScrollToMapHex(int column, int row, bool centre) {
    const HexPos d = RotateHex(column, row);
    ScrollToHex(d.column, d.row, centre);
}

void CMapInputView::ScrollToHex(int column, int row, bool centre) {
    int h = 0, v = 0;
    if (centre) CenterOnHex(column, row, h, v);
    else KeepHexInView(column, row, h, v);
    // Without smooth scrolling the map jumps in one call; otherwise it walks the columns first and
    // then the rows.
    if (!smoothScroll) {
        ScrollTo(h, v);
        return;
    }
    // One step at a time; a step that does not move ends the walk.
    for (int steps = std::abs(h - HorzPos()); steps > 0 && HorzPos() != h; --steps) {
        const int before = HorzPos();
        ScrollTo(before + (h > before ? 1 : -1), VertPos());
        if (HorzPos() == before) break;
    }
    for (int steps = std::abs(v - VertPos()); steps > 0 && VertPos() != v; --steps) {
        const int before = VertPos();
        ScrollTo(HorzPos(), before + (v > before ? 1 : -1));
        if (VertPos() == before) break;
    }
}

void CMapInputView::PaintMapUnder(CDirectDrawWindow* other) {
    if (!other) return;
    CSurfaceDC dc(other);
    dc.FillRect(other->GetClientRect().Offset(other->ScrollOffsetX(), other->ScrollOffsetY()),
                platform::gdi::Brush::Solid(platform::gdi::Rgb(128, 128, 128)));
    dc.SetBkColor(platform::gdi::kWhite);
    // Both client areas are compared in screen coordinates, the only system the two windows share.
    const Point mine = ClientOriginOnScreen(), theirs = other->ClientOriginOnScreen();
    const Rect overlap =
        GetClientRect().Offset(mine.x, mine.y).Intersect(other->GetClientRect().Offset(theirs.x, theirs.y));
    // The DC is given back before the blit to the same surface, because DirectDraw does not blit
    // to a surface while its DC is held.
    dc.Release();
    if (overlap.IsEmpty()) return;
    // With this window at (100, 100) and the other at (300, 200), an overlap starting at (300,
    // 200) is copied from (200, 100) to (0, 0). The destination then gets the other window's
    // scroll offset, as the fill did; the source gets none.
    const Rect dest = overlap.Offset(-theirs.x, -theirs.y);
    const Rect source = overlap.Offset(-mine.x, -mine.y);
    other->BlitToBack(dest.Offset(other->ScrollOffsetX(), other->ScrollOffsetY()), BackSurface(), source, 0);
}
