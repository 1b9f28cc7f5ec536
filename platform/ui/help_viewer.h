#pragma once
// The editors' help: one HTML page per program, built into it or in the game
// folder, with a section for each dialog, whose anchor name is the dialog's
// caption (<h2><a name="Jump Map">Jump Map</a></h2>). Help
// opens on the contents (the top of the page) or on a keyword (a caption).
// Every request goes through one presenter, which tests replace.
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform::ui {

// The help page of the running program: a Qt resource (":/vnedit/help.html")
// or a game-folder name ("vnedit.html").
void SetHelpFile(std::string_view gameName);
const std::string& HelpFile();

void ShowHelpContents(QWidget* owner = nullptr);
void ShowHelpKeyword(std::string_view keyword, QWidget* owner = nullptr);
// A dialog's Help button: the dialog's caption is the keyword.
void ShowDialogHelp(QWidget* dialog);

inline constexpr const char* kHelpErrorCaption = "Help";

struct HelpRequest {
    std::string file;
    bool contents = true;
    std::string keyword;  // when not contents
};

class HelpPresenter {
public:
    virtual ~HelpPresenter() = default;
    virtual void Present(const HelpRequest& request, QWidget* owner) = 0;
};

// Installs the process-wide presenter (not owned); null restores the viewer.
void SetHelpPresenter(HelpPresenter* presenter);

// The viewer's window, for tests of the viewer itself: null before the first
// request. It shows the page, scrolled to the keyword's section.
QWidget* HelpViewerWindow();
std::string HelpViewerAnchor();  // the section shown, "" for the contents

class RecordingHelp : public HelpPresenter {
public:
    void Present(const HelpRequest& request, QWidget*) override { shown.push_back(request); }
    std::vector<HelpRequest> shown;
};

class ScopedHelpPresenter {
public:
    explicit ScopedHelpPresenter(HelpPresenter& presenter);
    ~ScopedHelpPresenter();
    ScopedHelpPresenter(const ScopedHelpPresenter&) = delete;
    ScopedHelpPresenter& operator=(const ScopedHelpPresenter&) = delete;

private:
    HelpPresenter* previous_;
};

}  // namespace platform::ui
