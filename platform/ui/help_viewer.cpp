/*
 * Shows help requests in one reusable browser window. The free functions build a request from the
 * stored page name and hand it to the installed presenter, or to the built-in viewer when there is
 * none. The viewer checks that the page exists, makes its window when there is none, and loads the
 * page with the keyword as the URL fragment. Page name, presenter and window are process-wide, so
 * the page name must be set before help is asked for.
 */
#include "platform/ui/help_viewer.h"

#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/core/codepage.h"
#include "platform/core/game_files.h"
#include "platform/ui/message_box.h"

namespace platform::ui {

namespace {

std::string g_helpFile;
HelpPresenter* g_presenter = nullptr;
// Both pointers turn null when Qt deletes the widgets. The window deletes itself on closing, so
// the next request finds null here and builds a new one.
QPointer<QWidget> g_window;
QPointer<QTextBrowser> g_browser;

class HelpViewer : public HelpPresenter {
public:
    void Present(const HelpRequest& request, QWidget* owner) override {
        // Searching backwards from position 0 can match only at the start: ":/vnedit/help.html" is
        // a resource, "vnedit.html" a game-folder name.
        bool resource = request.file.rfind(":/", 0) == 0;
        if (request.file.empty() || (resource ? !QFile::exists(QString::fromStdString(request.file))
                                              : !GameFileExists(request.file))) {
            ShowMessageBox("Cannot open the help file " + request.file + ".", kHelpErrorCaption, MessageButtons::kOk,
                           MessageIcon::kWarning, owner);
            return;
        }
        if (!g_window) {
            // One viewer, a window of its own that closes with the program's window.
            g_window = new QWidget(owner ? owner->window() : nullptr, Qt::Window);
            g_window->setAttribute(Qt::WA_DeleteOnClose);
            g_window->setWindowTitle("Help");
            g_window->resize(640, 480);
            auto* layout = new QVBoxLayout(g_window);
            layout->setContentsMargins(0, 0, 0, 0);
            g_browser = new QTextBrowser(g_window);
            layout->addWidget(g_browser);
        }
        // A URL names a resource by the qrc scheme, so ":/vnedit/help.html" becomes
        // "qrc:/vnedit/help.html".
        QUrl url = resource ? QUrl("qrc" + QString::fromStdString(request.file))
                            : QUrl::fromLocalFile(QString::fromStdString(ResolveGamePath(request.file)));
        if (!request.contents) url.setFragment(QString::fromStdString(Cp1252ToUtf8(request.keyword)));
        g_browser->setSource(url);
        if (request.contents) g_browser->scrollToAnchor(QString());
        g_window->show();
        g_window->raise();
        g_window->activateWindow();
    }
};

HelpViewer g_viewer;

void Present(HelpRequest request, QWidget* owner) {
    (g_presenter ? *g_presenter : static_cast<HelpPresenter&>(g_viewer)).Present(request, owner);
}

}  // namespace

void SetHelpFile(std::string_view gameName) { g_helpFile = std::string(gameName); }
const std::string& HelpFile() { return g_helpFile; }

void ShowHelpContents(QWidget* owner) { Present({g_helpFile, true, {}}, owner); }

void ShowHelpKeyword(std::string_view keyword, QWidget* owner) {
    Present({g_helpFile, false, std::string(keyword)}, owner);
}

void ShowDialogHelp(QWidget* dialog) {
    ShowHelpKeyword(Utf8ToCp1252(dialog->windowTitle().toStdString()), dialog);
}

void SetHelpPresenter(HelpPresenter* presenter) { g_presenter = presenter; }

QWidget* HelpViewerWindow() { return g_window; }

std::string HelpViewerAnchor() {
    // Covers the time before the first request and after the window was closed.
    if (!g_browser) return {};
    return Utf8ToCp1252(g_browser->source().fragment().toStdString());
}

// Keeps the presenter found here so that scopes can nest; they must end in reverse order.
ScopedHelpPresenter::ScopedHelpPresenter(HelpPresenter& presenter) : previous_(g_presenter) {
    g_presenter = &presenter;
}

ScopedHelpPresenter::~ScopedHelpPresenter() { g_presenter = previous_; }

}  // namespace platform::ui
