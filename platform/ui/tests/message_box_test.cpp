/*
 * Checks message boxes both as real Qt windows and through a scripted presenter. For the Qt side,
 * ShowAndPress queues a callback, opens the box with the blocking ShowMessageBox, and has the
 * callback copy the box's properties before pressing a button. The scripted side needs no window:
 * it hands out queued answers and records each request for later comparison.
 */
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/testing/test_application.h"

using namespace platform::ui;

namespace {

// Copies of what the box showed, taken while it was open so that they can be compared after
// ShowMessageBox has returned.
struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows a box through the Qt presenter, looks at it and presses one of its
// buttons (or Escape when `press` is NoButton).
int ShowAndPress(const MessageBoxRequest& r, QMessageBox::StandardButton press, Seen& seen) {
    platform::ui::testing::TestApplication();
    // The timer fires in the event loop that the box runs, so it has to be started before the call
    // that blocks.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) seen.buttons.push_back(box->standardButton(b));
        // Without a default button the field keeps NoButton.
        if (box->defaultButton()) seen.defaultButton = box->standardButton(box->defaultButton());
        if (press == QMessageBox::NoButton)
            box->reject();
        else
            box->button(press)->click();
    });
    return ShowMessageBox(r);
}

}  // namespace

// A dismissed box still gives an answer: the OK-only row rejected without a press expects
// kAnswerOk, the OK/Cancel row kAnswerCancel. The default button is a zero-based index into the
// buttons of the row, so 2 with Abort, Retry, Ignore means Ignore.
TEST(MessageBoxes, QtBoxesShowCaptionTextIconAndButtonsAndGiveTheAnswer) {
    using B = QMessageBox;
    const struct {
        MessageButtons buttons;
        MessageIcon icon;
        int defaultButton;
        B::StandardButton press;
        int answer;
        QMessageBox::Icon qtIcon;
        QList<B::StandardButton> shown;
    } cases[] = {
        {MessageButtons::kOk, MessageIcon::kNone, 0, B::Ok, kAnswerOk, B::NoIcon, {B::Ok}},
        {MessageButtons::kOk, MessageIcon::kError, 0, B::NoButton, kAnswerOk, B::Critical, {B::Ok}},
        {MessageButtons::kYesNo, MessageIcon::kQuestion, 1, B::No, kAnswerNo, B::Question, {B::Yes, B::No}},
        {MessageButtons::kYesNo, MessageIcon::kWarning, 0, B::Yes, kAnswerYes, B::Warning, {B::Yes, B::No}},
        {MessageButtons::kOkCancel, MessageIcon::kInformation, 0, B::NoButton, kAnswerCancel, B::Information,
         {B::Ok, B::Cancel}},
        {MessageButtons::kYesNoCancel, MessageIcon::kNone, 2, B::Cancel, kAnswerCancel, B::NoIcon,
         {B::Yes, B::No, B::Cancel}},
        {MessageButtons::kRetryCancel, MessageIcon::kNone, 0, B::Retry, kAnswerRetry, B::NoIcon, {B::Retry, B::Cancel}},
        {MessageButtons::kAbortRetryIgnore, MessageIcon::kNone, 2, B::Ignore, kAnswerIgnore, B::NoIcon,
         {B::Abort, B::Retry, B::Ignore}},
    };
    for (const auto& c : cases) {
        MessageBoxRequest r;
        r.text = "Scenario data has changed.  Do you want to reload? \xE9";  // Windows-1252 e acute
        r.caption = "Scenario Data Change";
        r.buttons = c.buttons;
        r.icon = c.icon;
        r.defaultButton = c.defaultButton;
        // A new record per row, because ShowAndPress appends to the button list.
        Seen seen;
        EXPECT_EQ(ShowAndPress(r, c.press, seen), c.answer);
        EXPECT_EQ(seen.title, "Scenario Data Change");
        // The single byte E9 has to arrive as the character U+00E9, which shows that the text is
        // converted and not read as UTF-8.
        EXPECT_EQ(seen.text, QString::fromUtf8("Scenario data has changed.  Do you want to reload? \u00e9"));
        EXPECT_EQ(seen.icon, c.qtIcon);
        // Sorted on both sides, because the order in which the box lists its buttons does not
        // matter. The row's own list stays unsorted, as the default index below refers to it.
        QList<B::StandardButton> sortedSeen = seen.buttons, sortedWanted = c.shown;
        std::sort(sortedSeen.begin(), sortedSeen.end());
        std::sort(sortedWanted.begin(), sortedWanted.end());
        EXPECT_EQ(sortedSeen, sortedWanted);
        EXPECT_EQ(seen.defaultButton, c.shown[c.defaultButton]);
    }
    // The open state has to be cleared after the last box has closed.
    EXPECT_FALSE(IsMessageBoxOpen());
}

TEST(MessageBoxes, ScriptedPresenterRecordsAndAnswers) {
    ScriptedMessageBoxes boxes;
    ScopedMessageBoxPresenter scope(boxes);
    // One answer only, so the first call uses it up. The next call falls back to its default index
    // 1, which is No among Yes, No, Cancel.
    boxes.answers = {kAnswerNo};
    EXPECT_EQ(ShowMessageBox("Do you accept?", "", MessageButtons::kYesNo), kAnswerNo);
    // With no answer queued, the default button answers.
    MessageBoxRequest r;
    r.text = "Reload?";
    r.buttons = MessageButtons::kYesNoCancel;
    r.defaultButton = 1;
    EXPECT_EQ(ShowMessageBox(r), kAnswerNo);
    // The two-argument form takes text and caption and leaves the buttons at OK alone.
    EXPECT_EQ(ShowMessageBox("Resource Not Found", "Load Error"), kAnswerOk);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].caption, "Load Error");
    EXPECT_EQ(boxes.shown[2].buttons, MessageButtons::kOk);
}
