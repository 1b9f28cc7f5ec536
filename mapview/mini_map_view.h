#pragma once
// The whole map scaled into a rectangle of a device context: a cached picture
// of 4 x 4 pixel cells with the road-like networks and rivers as lines, the
// part the view shows as a frame and the hot spot as a small square.
#include <memory>

#include "mapview/terrain_view.h"

class CMiniMapView : public CTerrainView {
public:
    explicit CMiniMapView(CHexMap* map, int surfaceWidth = 0, int surfaceHeight = 0, QWidget* parent = nullptr);
    ~CMiniMapView() override;

    void DrawMiniMap(platform::gdi::DeviceContext* dc, int width, int height);
    // Copies the cache (built for this size when needed) into the context.
    virtual void RenderMiniMap(platform::gdi::DeviceContext* dc, int width, int height);
    void ReleaseMiniMap() override;
    void BuildMiniMap(platform::gdi::DeviceContext* dc, int width, int height);
    void DrawMiniMapHex(platform::gdi::DeviceContext* dc, int column, int row, int x, int y, int w, int h);
    void DrawMiniMapFeature(platform::gdi::DeviceContext* dc, int column, int row, int x, int y, int w, int h, int h2);
    void DrawVisibleArea(platform::gdi::DeviceContext* dc, int width, int height);
    void DrawHotSpotMark(platform::gdi::DeviceContext* dc, int width, int height);

    // How often the cache was built (it is built once per size).
    int MiniMapBuildCount() const { return builds_; }
    const platform::gdi::Bitmap* MiniMapCache() const { return cache_.get(); }

private:
    void DrawNetwork(int width, int height, int layer, platform::gdi::Color colour);
    void DrawRivers(int width, int height);
    platform::gdi::Point MiniMapPoint(int column, int row, int width, int height) const;

    std::unique_ptr<platform::gdi::Bitmap> cache_;
    std::unique_ptr<platform::gdi::DeviceContext> cacheDc_;
    int builds_ = 0;
};
