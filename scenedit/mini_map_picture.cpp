/*
 * Renders the mini-map into an off-screen colour bitmap of the picture's size, then converts it to
 * the picture's own format.
 */
#include "scenedit/mini_map_picture.h"

#include <QImage>

#include "mapview/mini_map_view.h"

void DrawMiniMapPicture(CMiniMapView& view, QImage& picture) {
    if (picture.width() <= 0 || picture.height() <= 0) return;
    namespace gdi = platform::gdi;
    gdi::Bitmap target(picture.width(), picture.height(), gdi::BitmapFormat::Color);
    auto dc = gdi::DeviceContext::CreateMemory();
    gdi::Bitmap* old = dc->SelectBitmap(&target);
    view.DrawMiniMap(dc.get(), picture.width(), picture.height());
    // Detaches the target before its image is read and it is destroyed.
    dc->SelectBitmap(old);
    picture = target.Image().convertToFormat(picture.format());
}
