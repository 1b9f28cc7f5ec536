/*
 * Shows modal message boxes and returns the answer as a number. A request goes to the installed
 * presenter, or to the Qt one when there is none, and a counter around the call records that a box
 * is open. The Qt presenter adds a button for each possible answer, runs the box and translates
 * the clicked button back. The scripted presenter shows nothing: it records the request and
 * answers from its queue. Both take the possible answers and their order from AnswersOf.
 */
#include "platform/ui/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "platform/core/codepage.h"

namespace platform::ui {

namespace {

QString ToQt(std::string_view bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

// Serves both to add the buttons and to find the clicked one again, so two answers of one box must
// not share a Qt button.
QMessageBox::StandardButton StandardButtonFor(int answer) {
    switch (answer) {
        case kAnswerOk: return QMessageBox::Ok;
        case kAnswerCancel: return QMessageBox::Cancel;
        case kAnswerAbort: return QMessageBox::Abort;
        case kAnswerRetry: return QMessageBox::Retry;
        case kAnswerIgnore: return QMessageBox::Ignore;
        case kAnswerYes: return QMessageBox::Yes;
        // kAnswerNo has no case of its own and is handled here.
        default: return QMessageBox::No;
    }
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::kInformation: return QMessageBox::Information;
        case MessageIcon::kWarning: return QMessageBox::Warning;
        case MessageIcon::kError: return QMessageBox::Critical;
        case MessageIcon::kQuestion: return QMessageBox::Question;
        case MessageIcon::kNone: break;
    }
    return QMessageBox::NoIcon;
}

// Escape and the close box give what Windows gives: Cancel where there is one,
// the only button of an OK box, and nothing else (Yes/No and Abort/Retry/Ignore
// boxes must be answered with a button).
int EscapeAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::kOk: return kAnswerOk;
        case MessageButtons::kOkCancel:
        case MessageButtons::kYesNoCancel:
        case MessageButtons::kRetryCancel: return kAnswerCancel;
        // The answers start at 1, so 0 is free to mean that there is no escape answer.
        default: return 0;
    }
}

class QtMessageBoxes : public MessageBoxPresenter {
public:
    int Present(const MessageBoxRequest& request) override {
        QMessageBox box(request.owner);
        box.setWindowTitle(ToQt(request.caption));
        box.setText(ToQt(request.text));
        box.setIcon(QtIcon(request.icon));
        std::vector<int> answers = AnswersOf(request.buttons);
        for (std::size_t i = 0; i < answers.size(); ++i) {
            QPushButton* b = box.addButton(StandardButtonFor(answers[i]));
            // The default is an index into the answers, not an answer: 1 in a Yes/No/Cancel box is
            // No. An index outside the range marks no button here.
            if (static_cast<int>(i) == request.defaultButton) box.setDefaultButton(b);
        }
        int escape = EscapeAnswer(request.buttons);
        if (escape) box.setEscapeButton(box.button(StandardButtonFor(escape)));
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        // Buttons are compared, not the result of exec(), because that is a Qt button value and
        // not one of our answer numbers.
        for (int a : answers)
            if (clicked && clicked == box.button(StandardButtonFor(a))) return a;
        return escape ? escape : answers.front();
    }
};

QtMessageBoxes g_qtBoxes;
MessageBoxPresenter* g_presenter = nullptr;
// A count and not a flag, because a box can open while another is up: closing the inner one takes
// it from 2 to 1, and the outer one still counts as open.
int g_openBoxes = 0;

}  // namespace

// The result is never empty, even for a value outside the enum. Both presenters rely on that when
// they fall back to the first answer.
std::vector<int> AnswersOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::kOk: return {kAnswerOk};
        case MessageButtons::kOkCancel: return {kAnswerOk, kAnswerCancel};
        case MessageButtons::kYesNo: return {kAnswerYes, kAnswerNo};
        case MessageButtons::kYesNoCancel: return {kAnswerYes, kAnswerNo, kAnswerCancel};
        case MessageButtons::kRetryCancel: return {kAnswerRetry, kAnswerCancel};
        case MessageButtons::kAbortRetryIgnore: return {kAnswerAbort, kAnswerRetry, kAnswerIgnore};
    }
    return {kAnswerOk};
}

int ShowMessageBox(const MessageBoxRequest& request) {
    MessageBoxPresenter& presenter = g_presenter ? *g_presenter : g_qtBoxes;
    ++g_openBoxes;
    int answer = presenter.Present(request);
    --g_openBoxes;
    return answer;
}

int ShowMessageBox(std::string_view text, std::string_view caption, MessageButtons buttons, MessageIcon icon,
                   QWidget* owner) {
    MessageBoxRequest r;
    r.text = std::string(text);
    r.caption = std::string(caption);
    r.buttons = buttons;
    r.icon = icon;
    r.owner = owner;
    return ShowMessageBox(r);
}

bool IsMessageBoxOpen() { return g_openBoxes > 0; }

void SetMessageBoxPresenter(MessageBoxPresenter* presenter) { g_presenter = presenter; }

int ScriptedMessageBoxes::Present(const MessageBoxRequest& request) {
    shown.push_back(request);
    if (!answers.empty()) {
        // A queued answer is returned as it stands, without checking that the box has such a
        // button.
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<int> all = AnswersOf(request.buttons);
    // For a Yes/No/Cancel box, default button 1 answers No (7), while -1 or 3 lies outside the
    // range and answers with the first button, Yes (6).
    std::size_t i = request.defaultButton >= 0 ? static_cast<std::size_t>(request.defaultButton) : 0;
    return all[i < all.size() ? i : 0];
}

// Remembers the presenter it replaces, which may be null for the Qt one, so nested scopes must end
// in reverse order.
ScopedMessageBoxPresenter::ScopedMessageBoxPresenter(MessageBoxPresenter& presenter) : previous_(g_presenter) {
    g_presenter = &presenter;
}

ScopedMessageBoxPresenter::~ScopedMessageBoxPresenter() { g_presenter = previous_; }

}  // namespace platform::ui
