#pragma once
// Mouse messages of the map: hot-spot changes and the events the owning frame
// reads the view after; the hex and unit figure under the mouse; scrolling to
// a hex at once or one hex at a time; the icon sheets of every mode and icon
// set; the map under another window.
#include <array>
#include <memory>

#include "gamedata/member_callback.h"
#include "mapview/mini_map_view.h"

constexpr int kFirstIconSet = 2;
constexpr int kLastIconSet = 22;

class CMapInputView : public CMiniMapView {
public:
    explicit CMapInputView(CHexMap* map, int surfaceWidth = 0, int surfaceHeight = 0, QWidget* parent = nullptr);
    ~CMapInputView() override;

    int OnCreate() override;
    void LoadDefaultIcons();
    // The frame's mode change: keeps the hot spot in the middle.
    void SetViewMode(int mode);

    // The default sheet of the current mode (icon sets 0 and 1).
    const BitmapSurface* GetIconSheet() const;
    // The sheet of a set in the current mode; sets outside 2..22 have none of
    // their own and take the default sheet.
    const BitmapSurface* GetIconSet(int n);
    const CMaskedBitmap* GetIconSheetBitmap(int n);
    // Loads a set's sheets once; a missing file is not tried again.
    void LoadIconSet(int n);
    static bool HasOwnIconSet(int n) { return n >= kFirstIconSet && n <= kLastIconSet; }
    std::string IconSheetName(int n) const;

    void ScrollToMapHex(int column, int row, bool centre);
    void ScrollToHex(int column, int row, bool centre);
    void KeepHexInView(int column, int row, int& horizontal, int& vertical) const;
    // Centres the hex under a map-pixel point and makes it the hot spot; the
    // display hex.
    HexPos CenterOnPoint(platform::gdi::Point point) override;
    void StopTargetTracking() { targetTracking_ = false; }
    void ToggleTargetTracking();
    bool IsTargetTracking() const { return targetTracking_; }
    // Fills the other window with the map beneath it, grey where it sticks out.
    void PaintMapUnder(CDirectDrawWindow* other);

    void OnLButtonDown(unsigned keys, platform::gdi::Point point) override;
    void OnLButtonUp(unsigned keys, platform::gdi::Point point) override;
    void OnLButtonDblClk(unsigned keys, platform::gdi::Point point) override;
    void OnRButtonDown(unsigned keys, platform::gdi::Point point) override;
    void OnMouseMove(unsigned keys, platform::gdi::Point point) override;
    void TrackHover(platform::gdi::Point point);
    void TrackTarget(platform::gdi::Point point);

    enum Event { kLeftPress, kDoubleClick, kRightPress, kRightPressAlt, kLeftReleaseElsewhere, kHover, kTargetChange, kEventCount };
    void SetCallback(Event event, std::unique_ptr<CNotifyCallback> callback);

    int GetClickedStackIndex() const { return clickedStack_; }
    void SetClickedStackIndex(int index) { clickedStack_ = index; }
    int GetHoverStackIndex() const { return hoverStack_; }
    HexPos GetTargetHex() const { return targetHex_; }
    int GetTargetStackIndex() const { return targetStack_; }
    bool beepOnError = true;
    bool smoothScroll = true;
    bool hoverSwitch = false;

protected:
    void Notify(Event event);
    // Where the mouse is now, in client pixels.
    virtual QPoint CursorClientPos() const;

private:
    struct IconSet {
        bool tried = false;
        std::unique_ptr<BitmapSurface> icons1d, icons2d, bases3d, bases4d, bases5d;
        std::unique_ptr<CMaskedBitmap> picture;
    };
    std::unique_ptr<BitmapSurface> defaults_[kViewModeCount];  // mode 1 belongs to the terrain layer
    std::array<IconSet, kLastIconSet - kFirstIconSet + 1> sets_;
    bool buttonDown_ = false;
    bool targetTracking_ = false;
    std::unique_ptr<CNotifyCallback> callbacks_[kEventCount];
    int clickedStack_ = -1;
    int hoverStack_ = -1;
    HexPos targetHex_{-1, -1};
    int targetStack_ = -1;
};
