#pragma once
// A child window that scrolls in whole steps (for the map a step is one hex
// column or row), with scroll bars, or, with auto-scroll on, without them and
// scrolling by itself while the mouse rests on a screen edge (timer 1).
#include <QCursor>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <optional>

#include "gamedata/member_callback.h"
#include "platform/gdi/gdi_types.h"
#include "platform/ui/id_timers.h"

class QScrollBar;

// The scroll-bar requests of the window (left and right share the codes of up
// and down).
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom, EndScroll };

// Button and key state that comes with a mouse message (the Alt bit too: the
// map's Alt + right click reads it from the message itself).
enum MouseKeys : unsigned {
    kMkLButton = 1,
    kMkRButton = 2,
    kMkShift = 4,
    kMkControl = 8,
    kMkMButton = 16,
    kMkAlt = 32,
};

class CScrollWindow : public QWidget {
public:
    explicit CScrollWindow(QWidget* parent = nullptr);
    ~CScrollWindow() override;

    // Places the window as a visible child of parent and runs OnCreate; false
    // (and the window stays hidden) when OnCreate gives -1.
    bool Create(QWidget* parent, const QRect& rect);

    // Step (pixels, at least 1) and range (largest position, never negative)
    // of an axis. The position is cut to the range; the page becomes the
    // client size divided by the step.
    void SetHorzStep(int step, int range);
    void SetVertStep(int step, int range);
    // Scrolls to a position (clamped to 0..range): the image moves by pixels
    // and only the uncovered strip is drawn.
    void SetHorzPos(int pos);
    void SetVertPos(int pos);
    // Sets a position and the thumb without scrolling or drawing.
    void SetHorzScrollPos(int pos);
    void SetVertScrollPos(int pos);
    // One step on one axis scrolls by pixels; a change of both positions
    // repaints the whole client area (Redraw) and tells the listener once.
    void ScrollTo(int column, int row);
    void LineUp();
    void LineDown();
    void LineLeft();
    void LineRight();
    void SetAutoScroll(bool on);
    // Shows the cursor of a mode (0 or 1) over the client area.
    void SetCursorMode(int mode);
    void SetModeCursor(int mode, const QCursor& cursor);
    // Invoked after every change of a scroll position; owned.
    void SetScrollListener(std::unique_ptr<CNotifyCallback> listener);

    int HorzPos() const { return horz_.pos; }
    int VertPos() const { return vert_.pos; }
    int HorzStep() const { return horz_.step; }
    int VertStep() const { return vert_.step; }
    int HorzRange() const { return horz_.range; }
    int VertRange() const { return vert_.range; }
    int HorzPage() const { return horz_.page; }
    int VertPage() const { return vert_.page; }
    bool IsAutoScroll() const { return autoScroll_; }
    bool IsThumbTracking() const { return thumbTracking_; }
    int CursorMode() const { return cursorMode_; }
    // Map pixels minus the scroll offset are client pixels.
    int ScrollOffsetX() const { return horz_.step * horz_.pos; }
    int ScrollOffsetY() const { return vert_.step * vert_.pos; }

    // Hooks of the layers above; the defaults do nothing.
    virtual void ScrollImageX(int dx);  // before the pixels move; dx > 0 moves the image right
    virtual void ScrollImageY(int dy);
    virtual void ShowScrolledStripX(int dx);  // after they moved
    virtual void ShowScrolledStripY(int dy);
    virtual void Redraw();  // after a jump of both positions

    // Window services.
    platform::gdi::Rect GetClientRect() const;
    int ClientWidth() const;
    int ClientHeight() const;
    void ScrollWindow(int dx, int dy);
    void InvalidateRect(const platform::gdi::Rect* rect);  // null: the whole client area
    void ValidateRect(const platform::gdi::Rect* rect);
    // Paints what is invalid now, before returning.
    void UpdateWindow();
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool IsTimerRunning(int id) const { return timers_.IsRunning(id); }

    // Handlers, called from the window's events.
    virtual int OnCreate();
    virtual void OnSize(int type, int cx, int cy);
    virtual void OnTimer(int id);
    virtual void OnVScroll(ScrollCode code, int thumb);
    virtual void OnHScroll(ScrollCode code, int thumb);
    // Mouse messages in client pixels, moves included (tracking is on). A
    // double click comes after the first press and release in place of a
    // second press: press, release, double click, release. Defaults do nothing.
    virtual void OnLButtonDown(unsigned keys, platform::gdi::Point point);
    virtual void OnLButtonUp(unsigned keys, platform::gdi::Point point);
    virtual void OnLButtonDblClk(unsigned keys, platform::gdi::Point point);
    virtual void OnRButtonDown(unsigned keys, platform::gdi::Point point);
    virtual void OnRButtonUp(unsigned keys, platform::gdi::Point point);
    virtual void OnRButtonDblClk(unsigned keys, platform::gdi::Point point);
    virtual void OnMouseMove(unsigned keys, platform::gdi::Point point);

protected:
    // What the edge scroll reads; tests replace them.
    virtual QPoint CursorScreenPos() const;  // relative to the screen's top-left corner
    virtual QSize ScreenSize() const;
    virtual bool IsParentMinimized() const;

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Position (steps), step (pixels per step), range (largest position) and
    // page (client size over the step) of one axis.
    struct ScrollAxis {
        int pos = 0;
        int step = 1;
        int range = 0;
        int page = 0;
    };
    void SetAxisStep(ScrollAxis& axis, int step, int range, int client, bool vertical);
    void SetAxisPos(int pos, bool vertical);
    std::optional<int> RequestedPos(const ScrollAxis& axis, ScrollCode code, int thumb) const;
    void BarAction(bool vertical, int action);
    void SyncBars();
    void SetBarRange(bool vertical);
    void SetBarThumb(bool vertical);
    void LayoutBars();
    void ApplyCursor();
    void NotifyListener();

    ScrollAxis vert_;
    ScrollAxis horz_;
    bool autoScroll_ = false;
    bool thumbTracking_ = true;
    std::optional<QCursor> cursors_[2];
    int cursorMode_ = 0;
    std::unique_ptr<CNotifyCallback> listener_;

    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QRegion invalid_;
    platform::ui::IdTimers timers_{[this](int id) { OnTimer(id); }};
    QSize lastClient_;
    bool laying_ = false;
};
