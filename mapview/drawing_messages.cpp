/*
 * Collects drawing failures and shows them one by one from the event loop, so code in the middle
 * of drawing never waits on a message box. All functions share one queue, without locking.
 */
#include "mapview/drawing_messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <deque>
#include <set>

#include "platform/ui/message_box.h"

namespace mapview {

namespace {

class MessageBoxes : public DrawingMessagePresenter {
public:
    void ShowDrawingMessage(const DrawingMessage& m) override {
        platform::ui::ShowMessageBox(m.text, m.caption.empty() ? "Error" : m.caption, platform::ui::MessageButtons::kOk,
                                     platform::ui::MessageIcon::kNone, m.owner.data());
    }
};

struct Queue {
    MessageBoxes fallback;
    DrawingMessagePresenter* presenter = nullptr;
    std::deque<DrawingMessage> pending;
    std::set<std::string> seen;
    bool posted = false;
    bool showing = false;
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

}  // namespace

void SetDrawingMessagePresenter(DrawingMessagePresenter* presenter) { TheQueue().presenter = presenter; }

void QueueDrawingMessage(std::string text, std::string caption, QWidget* owner, bool once) {
    Queue& q = TheQueue();
    // Only the text decides what is a repeat, not the caption or owner.
    if (once && !q.seen.insert(text).second) return;
    q.pending.push_back({std::move(text), std::move(caption), owner});
    // One posted call serves all messages waiting by then. Without an application object they stay
    // queued.
    if (!q.posted && QCoreApplication::instance()) {
        q.posted = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                // Cleared before showing, so that messages queued later can post again.
                TheQueue().posted = false;
                ShowQueuedDrawingMessages();
            },
            Qt::QueuedConnection);
    }
}

void ShowQueuedDrawingMessages() {
    Queue& q = TheQueue();
    // A box's own event loop may deliver the queued call again: the running
    // loop below shows what arrives meanwhile.
    if (q.showing) return;
    q.showing = true;
    while (!q.pending.empty()) {
        // Copied and removed first, because the queue may be changed or reset while the box is
        // open.
        const DrawingMessage m = q.pending.front();
        q.pending.pop_front();
        (q.presenter ? q.presenter : &q.fallback)->ShowDrawingMessage(m);
    }
    q.showing = false;
}

size_t QueuedDrawingMessageCount() { return TheQueue().pending.size(); }

// Also forgets which texts were shown, so "once" messages can appear again.
void ResetDrawingMessages() {
    TheQueue().pending.clear();
    TheQueue().seen.clear();
}

RecordedDrawingMessages::RecordedDrawingMessages() { SetDrawingMessagePresenter(this); }
// Returns to message boxes, not to any presenter set earlier.
RecordedDrawingMessages::~RecordedDrawingMessages() { SetDrawingMessagePresenter(nullptr); }

}  // namespace mapview
