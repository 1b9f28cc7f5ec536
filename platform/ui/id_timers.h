#pragma once
// Timers addressed by the ids the programs give them (SetTimer/KillTimer):
// setting an id that runs already restarts it with the new period; the
// handler receives the id.
#include <QObject>
#include <functional>
#include <map>

namespace platform::ui {

class IdTimers : public QObject {
public:
    explicit IdTimers(std::function<void(int id)> onTimer, QObject* parent = nullptr);
    ~IdTimers() override;

    void Set(int id, int milliseconds);
    void Kill(int id);
    void KillAll();
    bool IsRunning(int id) const { return byId_.count(id) != 0; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::function<void(int)> onTimer_;
    std::map<int, int> byId_;  // program id -> Qt timer id
};

}  // namespace platform::ui
