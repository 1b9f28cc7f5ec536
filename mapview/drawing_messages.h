#pragma once
// Messages of the drawing code (a picture that cannot be loaded, a surface
// that cannot be made). They often arise inside a paint, resize or timer
// handler, where a modal box must not open, so they are queued and shown after
// the current event, through a presenter the program connects to its message
// boxes and tests replace.
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

namespace mapview {

struct DrawingMessage {
    std::string text;         // Windows-1252 bytes
    std::string caption;      // empty: the program's default caption
    QPointer<QWidget> owner;  // null: no owner, or the owner is gone
};

class DrawingMessagePresenter {
public:
    virtual ~DrawingMessagePresenter() = default;
    virtual void ShowDrawingMessage(const DrawingMessage& message) = 0;
};

// Not owned; null restores the default presenter, the program's message box
// (an empty caption shows the system's default title, "Error").
void SetDrawingMessagePresenter(DrawingMessagePresenter* presenter);

// Queues a message and arranges for it to be shown after the current event.
// With once set, a text that was queued before during the run is dropped
// (loader messages name their file, so each file is reported once).
void QueueDrawingMessage(std::string text, std::string caption, QWidget* owner, bool once);

// Shows every queued message now, in order (what the queued call does).
void ShowQueuedDrawingMessages();
size_t QueuedDrawingMessageCount();

// For tests: empties the queue and forgets the texts seen.
void ResetDrawingMessages();

// For tests: keeps what is shown, installed for its lifetime.
class RecordedDrawingMessages : public DrawingMessagePresenter {
public:
    RecordedDrawingMessages();
    ~RecordedDrawingMessages() override;
    void ShowDrawingMessage(const DrawingMessage& message) override { shown.push_back(message); }
    std::vector<DrawingMessage> shown;
};

}  // namespace mapview
