// Fires on wreck hexes in the 3D modes: at most 25 animations spread evenly
// over the map, stepped by timer 3, each saving and restoring only its own
// rectangle.
#include "mapview/map_view.h"

using platform::gdi::DeviceContext;
using platform::gdi::Rect;
using platform::gdi::Region;

// Null outside the 3D modes, which AddFireAnimation turns into no fire. The sizes are told apart
// by address: the methods below compare the returned pointer with the one an animation holds.
CMaskedBitmap* CMapView::GetFireSprite(bool big) {
    if (!Is3DMode(GetViewMode())) return nullptr;
    return fireSprites_[big ? 1 : 0][ModeScale()].get();
}

bool CMapView::IsBig(int column, int row) const {
    return WreckPoints(column, row) >= GetScenario()->GetParameters().wreckThreshold;
}

void CMapView::AddFireAnimation(DeviceContext* dc, int column, int row, CMaskedBitmap* sprite, bool randomStart) {
    if (!sprite || sprite->Width() < 32) return;
    const bool big = sprite == GetFireSprite(true);
    // The strip holds 32 frames side by side, so a 640 pixel strip gives frames 20 wide. The width
    // test above keeps fw from becoming zero.
    const int fw = sprite->Width() / 32, h = sprite->Height();
    const int bottom = GetHexCentreY(column, row) + (big ? GetHalfRowHeight() / 2 : 0);
    const Rect rect = Rect::FromSize(GetHexCentreX(column, row) - fw / 2, bottom - h, fw, h);
    // At the limit the oldest fire gives way, and its background is put back first because nothing
    // here repaints that hex.
    if (fires_.size() >= static_cast<size_t>(kMaxFires)) {
        fires_.front().animation->RestoreBackground(dc);
        fires_.pop_front();
    }
    auto animation = std::make_unique<SpriteAnimation>(dc, fw, h);
    // Frames 0 to 15 play once, then 16 to 31 repeat. Start also saves the background, so the
    // flame must not be drawn yet.
    animation->Start(dc, rect, sprite, {0, 0}, 32, 16);
    // Begins inside the loop at a frame taken from the position, so neighbours do not flicker in
    // step: hex (5, 14) gives 19 % 16 + 16 = 19.
    if (randomStart) animation->SetFrame((column + row) % 16 + 16);
    fires_.push_back({std::move(animation), column, row, big});
}

void CMapView::RebuildFireAnimations() {
    fires_.clear();
    if (!Is3DMode(GetViewMode())) return;
    const int columns = GetMap()->GetColumns(), rows = GetMap()->GetRows();
    int n = 0;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (WreckPoints(c, r) > 0) ++n;
    // Every k-th wreck burns. With a limit of 25, 24 wrecks give k = 1 and all burn, while 60 give
    // k = 3 and 20 fires, so adding them pushes none out.
    const int k = (n + kMaxFires) / kMaxFires;
    CSurfaceDC dc(this);
    int counter = 0;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (WreckPoints(c, r) > 0 && counter++ % k == 0)
                AddFireAnimation(&dc, c, r, GetFireSprite(IsBig(c, r)), true);
    dc.Release();
}

void CMapView::RemoveFire(std::list<Fire>::iterator it) {
    // The flames may reach beyond the hex that callers repaint.
    const Rect r = it->animation->destRect;
    // Erasing destroys the animation, hence the copied rectangle, and takes the fire off the list
    // before the repaint.
    fires_.erase(it);
    RepaintRect(r);
    PresentMapRect(r);
}

void CMapView::UpdateFireAnimation(int column, int row) {
    const HexPos d = RotateHex(column, row);
    if (WreckPoints(d.column, d.row) <= 0 || !Is3DMode(GetViewMode())) return;
    CMaskedBitmap* wanted = GetFireSprite(IsBig(d.column, d.row));
    for (auto it = fires_.begin(); it != fires_.end(); ++it) {
        if (it->column != d.column || it->row != d.row) continue;
        // The right sprite is already burning: leaving it alone keeps its current frame.
        if (it->animation->strip == wanted) return;
        RemoveFire(it);
        break;
    }
    CSurfaceDC dc(this);
    AddFireAnimation(&dc, d.column, d.row, wanted, false);
    // AddFireAnimation may have added nothing, so the last entry is drawn only if it is this
    // hex's.
    if (!fires_.empty() && fires_.back().column == d.column && fires_.back().row == d.row)
        fires_.back().animation->DrawCurrent(&dc);
    dc.Release();
}

void CMapView::RemoveFireAnimations(int column, int row) {
    const HexPos d = RotateHex(column, row);
    if (WreckPoints(d.column, d.row) > 0) return;
    for (auto it = fires_.begin(); it != fires_.end();) {
        // RemoveFire erases the entry, so its successor is fetched first.
        auto next = std::next(it);
        if (it->column == d.column && it->row == d.row) RemoveFire(it);
        it = next;
    }
}

void CMapView::DrawFireAnimations(const Rect& rect) {
    if (fires_.empty()) return;
    CSurfaceDC dc(this);
    const int sx = GetScrollOffsetX(), sy = GetScrollOffsetY();
    for (Fire& fire : fires_) {
        SpriteAnimation& a = *fire.animation;
        if (a.destRect.Intersect(rect).IsEmpty()) continue;
        // Outside the repainted rectangle the old background still holds:
        // put it back there before the whole rectangle is saved anew.
        Region outside = Region::FromRect(a.destRect);
        outside.Combine(outside, Region::FromRect(rect), platform::gdi::CombineMode::Diff);
        // The clip region is in device coordinates: an edge at map x 500 with a scroll offset of
        // 300 lies at 200.
        outside.Offset(-sx, -sy);
        dc.SelectClipRegion(&outside);
        a.RestoreBackground(&dc);
        dc.SelectClipRegion(nullptr);
        a.SaveBackground(&dc);
        a.DrawCurrent(&dc);
    }
    dc.Release();
}

void CMapView::StepFireAnimations(DeviceContext* dc) {
    if (AreLocationLabelsShown()) return;
    for (auto it = fires_.begin(); it != fires_.end();) {
        if (it->animation->StepRestoring(dc)) ++it;
        else it = fires_.erase(it);
    }
}
