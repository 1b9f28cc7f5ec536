#pragma once
// What the scenario dialogs ask of the editor's main window while they run.
#include "scenedit/info_box.h"
#include "scenedit/scenario_dialogs.h"
#include "scenedit/unit_card_painter.h"

class CEditorFrame;

class FrameDialogHost : public scenedit::ScenarioDialogHost {
public:
    explicit FrameDialogHost(CEditorFrame* frame) : frame_(frame) {}
    void ScrollToHex(HexPos hex) override;
    void HighlightOrganization(const COrgNode* node, bool scroll) override;
    void RepaintFrame() override;
    void RefillForces() override;
    void RedrawCursorHex() override;
    void ReportError(const char* text) override;
    HexPos RotateHex(HexPos hex) const override;
    void DrawMapPicture(QImage& picture) override;

private:
    CEditorFrame* frame_;
};

// What the info box asks of the panel and the map view.
class FrameInfoBoxHost : public InfoBoxHost {
public:
    explicit FrameInfoBoxHost(CEditorFrame* frame) : frame_(frame) {}
    bool IsShownSelected(int c, int r, int row) const override;
    void ToggleUnitSelected(int c, int r, int row) override;
    int BarMode() const override;
    void SetBarMode(int mode) override;
    void PaintMapUnder(CDirectDrawWindow* box) override;
    void GiveFocusBack() override;

private:
    CEditorFrame* frame_;
};

// The cards show the map view's own unit figures, at full size.
class FrameCardFigures : public CardFigureSource {
public:
    explicit FrameCardFigures(CEditorFrame* frame) : frame_(frame) {}
    const BitmapSurface* GetUnitFigure(const UnitRecord& unit, int column, int row) override;
    int GetFacingIndex(HexDirection direction) const override;

private:
    CEditorFrame* frame_;
};
