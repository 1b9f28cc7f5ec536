/*
 * Ties a command id to one shared QAction and to its bound handler and updater, in three maps
 * keyed by the id. A triggered action goes to Execute, which asks QueryState, runs the handler and
 * then refreshes the actions. Apply copies the queried state onto an action.
 */
#include "platform/ui/command_router.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "platform/core/codepage.h"

namespace platform::ui {

namespace {

QString ToQt(std::string_view bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

}  // namespace

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {}

CommandRouter::~CommandRouter() = default;

QAction* CommandRouter::Action(int id) {
    auto it = actions_.find(id);
    if (it != actions_.end()) return it->second;
    auto* action = new QAction(this);
    action->setData(id);
    // Only the binding counts here; the updater is first asked at the next Apply.
    action->setEnabled(IsBound(id));
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    actions_.emplace(id, action);
    return action;
}

int CommandRouter::IdOf(const QAction* action) const {
    for (const auto& [id, a] : actions_)
        if (a == action) return id;
    return 0;
}

void CommandRouter::SetMenuText(int id, std::string_view text) { Action(id)->setText(ToQt(text)); }

void CommandRouter::SetStatusText(int id, std::string_view text) {
    std::size_t lf = text.find('\n');
    std::string_view status = text.substr(0, lf);
    std::string_view tip = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    QAction* a = Action(id);
    a->setStatusTip(ToQt(status));
    // Without a line feed, or with nothing after it, the status text is the tip too.
    a->setToolTip(ToQt(tip.empty() ? status : tip));
}

void CommandRouter::Bind(int id, Handler handler, Updater update) {
    handlers_[id] = std::move(handler);
    // Binding without an updater must drop the old one, or it would go on deciding the new
    // handler's state.
    if (update)
        updaters_[id] = std::move(update);
    else
        updaters_.erase(id);
    Apply(id, Action(id));
}

void CommandRouter::Unbind(int id) {
    handlers_.erase(id);
    updaters_.erase(id);
    auto it = actions_.find(id);
    if (it != actions_.end()) Apply(id, it->second);
}

CommandState CommandRouter::QueryState(int id) const {
    CommandState state;
    if (!IsBound(id)) {
        state.enabled = false;
        return state;
    }
    auto it = updaters_.find(id);
    if (it != updaters_.end()) it->second(state);
    return state;
}

void CommandRouter::Apply(int id, QAction* action) const {
    CommandState state = QueryState(id);
    action->setEnabled(state.enabled);
    // Not turned off again here: an action once checkable stays so, and shows unchecked when its
    // updater no longer calls SetCheck.
    if (state.checkable) action->setCheckable(true);
    if (action->isCheckable()) action->setChecked(state.checked);
}

bool CommandRouter::Execute(int id) {
    if (!QueryState(id).enabled) return false;
    auto it = handlers_.find(id);
    if (it == handlers_.end()) return false;
    // The handler may rebind its own id; run a copy.
    Handler handler = it->second;
    // The handler may delete the router, for example by closing its owner; the guard is then null
    // and the refresh is skipped.
    QPointer<CommandRouter> alive(this);
    handler();
    if (alive) RefreshStates();
    return true;
}

void CommandRouter::RefreshStates() {
    for (const auto& [id, action] : actions_) Apply(id, action);
}

void CommandRouter::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this] { RefreshStates(); });
}

}  // namespace platform::ui
