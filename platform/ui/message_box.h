#pragma once
// Message boxes with the programs' fixed captions, buttons and icons. Every box
// goes through one presenter, which tests replace to see and answer the boxes.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform::ui {

enum class MessageButtons { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel, kAbortRetryIgnore };
enum class MessageIcon { kNone, kInformation, kWarning, kError, kQuestion };

// The answers, with the numbers callers of the old programs compare against.
enum MessageAnswer : int {
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerAbort = 3,
    kAnswerRetry = 4,
    kAnswerIgnore = 5,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

struct MessageBoxRequest {
    std::string text;     // Windows-1252 bytes, as the libraries hold their texts
    std::string caption;  // "" shows an empty title
    MessageButtons buttons = MessageButtons::kOk;
    MessageIcon icon = MessageIcon::kNone;
    int defaultButton = 0;      // index among the box's buttons, from the left
    QWidget* owner = nullptr;   // none: the box belongs to no window
};

// The answers a set of buttons can give, left to right.
std::vector<int> AnswersOf(MessageButtons buttons);

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual int Present(const MessageBoxRequest& request) = 0;
};

// Shows a modal box and returns the answer. While one is open, IsMessageBoxOpen
// tells handlers that can be re-entered from its event loop to hold back.
int ShowMessageBox(const MessageBoxRequest& request);
int ShowMessageBox(std::string_view text, std::string_view caption, MessageButtons buttons = MessageButtons::kOk,
                   MessageIcon icon = MessageIcon::kNone, QWidget* owner = nullptr);
bool IsMessageBoxOpen();

// Installs the process-wide presenter (not owned); null restores the Qt one.
void SetMessageBoxPresenter(MessageBoxPresenter* presenter);

// For tests: keeps every request and answers from a queue; with the queue
// empty it answers with the default button.
class ScriptedMessageBoxes : public MessageBoxPresenter {
public:
    int Present(const MessageBoxRequest& request) override;

    std::vector<MessageBoxRequest> shown;
    std::deque<int> answers;
};

class ScopedMessageBoxPresenter {
public:
    explicit ScopedMessageBoxPresenter(MessageBoxPresenter& presenter);
    ~ScopedMessageBoxPresenter();
    ScopedMessageBoxPresenter(const ScopedMessageBoxPresenter&) = delete;
    ScopedMessageBoxPresenter& operator=(const ScopedMessageBoxPresenter&) = delete;

private:
    MessageBoxPresenter* previous_;
};

}  // namespace platform::ui
