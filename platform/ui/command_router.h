#pragma once
// Command ids of the editors' menus, tool bars and keys. Every id has one
// QAction that menu items, tool buttons and keys share; the frame's one router
// calls the handler that the owning layer bound to the id. The check and
// enable states are asked from the bound update handlers whenever a menu
// opens, after every command and when Ctrl goes down or up (the frames'
// idle-time refresh); an id without a handler is disabled.
#include <QObject>
#include <functional>
#include <map>
#include <string_view>

class QAction;
class QMenu;

namespace platform::ui {

struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool checkable = false;  // set by SetCheck
    void Enable(bool on) { enabled = on; }
    void SetCheck(bool on) { checkable = true; checked = on; }
};

class CommandRouter : public QObject {
public:
    using Handler = std::function<void()>;
    using Updater = std::function<void(CommandState&)>;

    explicit CommandRouter(QObject* parent = nullptr);
    ~CommandRouter() override;

    // The action of an id, made on first use and owned by the router.
    QAction* Action(int id);
    // The id an action of this router carries, 0 for any other action.
    int IdOf(const QAction* action) const;

    // Menu text with '&' before the mnemonic, Windows-1252 ("&Open...").
    void SetMenuText(int id, std::string_view text);
    // String-table form: the status text, a line feed, the tool tip
    // ("Open old battle\nOld Battle").
    void SetStatusText(int id, std::string_view text);

    // Binds an id to its handler and, optionally, to its update handler.
    // Binding again replaces both (a more derived layer taking an id over).
    void Bind(int id, Handler handler, Updater update = {});
    void Unbind(int id);
    bool IsBound(int id) const { return handlers_.count(id) != 0; }

    // Runs the handler when the id is bound and enabled, then refreshes the
    // states; false when nothing ran.
    bool Execute(int id);
    // The state the update handler gives now (disabled when unbound).
    CommandState QueryState(int id) const;
    // Asks every action's state and shows it.
    void RefreshStates();
    // Refreshes the states each time the menu is about to open.
    void WatchMenu(QMenu* menu);

private:
    void Apply(int id, QAction* action) const;

    std::map<int, QAction*> actions_;
    std::map<int, Handler> handlers_;
    std::map<int, Updater> updaters_;
};

}  // namespace platform::ui
