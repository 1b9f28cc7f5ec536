/*
 * Keeps the Qt timer id running for each program id, so that Qt's timer events reach the handler
 * under the program's own id.
 */
#include "platform/ui/id_timers.h"

#include <QTimerEvent>

namespace platform::ui {

IdTimers::IdTimers(std::function<void(int id)> onTimer, QObject* parent) : QObject(parent), onTimer_(std::move(onTimer)) {}

IdTimers::~IdTimers() { KillAll(); }

void IdTimers::Set(int id, int milliseconds) {
    // Without this the old Qt timer would go on running with no entry left to stop it by.
    Kill(id);
    byId_[id] = startTimer(milliseconds, Qt::PreciseTimer);
}

void IdTimers::Kill(int id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    killTimer(it->second);
    byId_.erase(it);
}

void IdTimers::KillAll() {
    for (auto& [id, qtId] : byId_) killTimer(qtId);
    byId_.clear();
}

void IdTimers::timerEvent(QTimerEvent* event) {
    for (auto& [id, qtId] : byId_) {
        if (qtId == event->timerId()) {
            // The handler may erase this entry, so the id is copied first and the loop is left
            // right after the call.
            int which = id;
            onTimer_(which);  // may set or kill timers
            return;
        }
    }
}

}  // namespace platform::ui
