#pragma once
// The map view's mini-map drawn into a picture of any size: what the Add
// Off-Board Artillery dialog shows of the map.
class CMiniMapView;
class QImage;

// The whole map scaled into the picture (its size and format stay).
void DrawMiniMapPicture(CMiniMapView& view, QImage& picture);
