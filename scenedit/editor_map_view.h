#pragma once
// The map view the scenario editor's frame drives: the full map view, with
// the two map-hex helpers the frame uses.
#include "mapview/map_view.h"

class EditorMapView : public CMapView {
public:
    using CMapView::CMapView;

    // The hot spot in map terms.
    HexPos GetMapHotSpot() const { return RotateHex(GetHotSpot()); }
    void RedrawMapHexAt(int column, int row) { RedrawMapHex(column, row); }
};
