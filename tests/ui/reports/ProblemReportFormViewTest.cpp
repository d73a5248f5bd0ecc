/*
 * Drives the report form as a user would, with synthetic keys and clicks, and checks what its
 * child widgets show, what it hands to its closures and which colours it paints. Calls supplies
 * those closures and logs their use; a send stays pending until the test invokes the stored
 * completion, so the sending, failure and thank-you stages can each be inspected. Widgets are
 * looked up by object name, so renaming one in the form breaks these tests. The theme test
 * compares pixels of the grabbed form with the design tokens.
 */
#include "ui/reports/qt/ProblemReportForm.hpp"

#include "ui/reports/ProblemReportFormMetrics.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace cadenzio {
namespace {

using Result = ProblemReport::SendResult;

// The closures from inputs() capture this, so a Calls must stay at its address and outlive the
// form that uses them.
struct Calls {
    std::vector<std::tuple<std::string, std::string, bool>> sent;
    // Replaced by each send; invoking it plays the server's answer to the latest one.
    ProblemReportFormState::SendCompletion complete;
    int closes = 0;

    ProblemReportFormState::Inputs inputs(std::optional<std::string> logToggleTitle) {
        return {{{"Version", "0.47.0 (1234)"},
                 {"System", "Debian GNU/Linux 12 (bookworm) · Linux 6.1.0-18-amd64 x86_64"},
                 {"Device", "LENOVO 20XWCTO1WW"},
                 {"Sound card", "—"}},
                std::move(logToggleTitle),
                [this](std::string description, std::string contact, bool includeLog,
                       ProblemReportFormState::SendCompletion completion) {
                    sent.emplace_back(std::move(description), std::move(contact), includeLog);
                    complete = std::move(completion);
                },
                [this] { ++closes; }};
    }
};

// Records a failure and still returns null when the name or type does not match, since a fatal
// ASSERT cannot be used in a function that returns a value. Callers dereference the result
// unchecked.
template <class T>
T* child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Waits until the window is active, because a Qt widget reports keyboard focus only inside the
// active window; the focus check on the editor depends on it.
std::unique_ptr<ProblemReportForm> shownForm(ProblemReportFormState::Inputs inputs, AppTheme theme = AppTheme::dark) {
    auto form = std::make_unique<ProblemReportForm>(std::move(inputs));
    form->setTokens(DesignTokens(theme));
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
}

// The widget's rectangle in form coordinates, which serve as pixel positions in an image grabbed
// from the form.
QRect rectIn(const QWidget& form, const QWidget* widget) {
    return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
}

TEST(ProblemReportFormViewTest, TypingSendingAndAFailureThenTheThankYou) {
    Calls calls;
    auto form = shownForm(calls.inputs("Attach the playback log"));
    EXPECT_EQ(form->size(), QSize(ProblemReportFormMetrics::width, ProblemReportFormMetrics::height));
    auto* editor = child<QPlainTextEdit>(*form, "description");
    auto* send = child<QPushButton>(*form, "send");
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_TRUE(child<QCheckBox>(*form, "includeLog")->isChecked());
    EXPECT_FALSE(send->isEnabled());

    QTest::keyClicks(editor, "   ");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(send->isEnabled()) << "only spaces and line breaks";
    QTest::keyClicks(editor, "The second song stopped.");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(send->isEnabled());
    QTest::keyClicks(child<QLineEdit>(*form, "contact"), " jana@example.cz ");
    auto* includeLog = child<QCheckBox>(*form, "includeLog");
    // A check box reacts only over its indicator and label, so the click goes near the left edge
    // rather than to the widget's centre, which can lie beyond the label.
    QTest::mouseClick(includeLog, Qt::LeftButton, {}, QPoint(8, includeLog->height() / 2));
    QTest::mouseClick(send, Qt::LeftButton);

    ASSERT_EQ(calls.sent.size(), 1u);
    // Both texts arrive trimmed: the leading spaces and line break and the trailing line break are
    // gone from the description. The flag is false because the single click cleared a box that
    // starts checked.
    EXPECT_EQ(calls.sent[0],
              std::make_tuple(std::string("The second song stopped."), std::string("jana@example.cz"), false));
    EXPECT_EQ(send->text(), "Sending…");
    EXPECT_FALSE(send->isEnabled());
    // A second click during sending must not send the report twice.
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_EQ(calls.sent.size(), 1u);
    // onClose only counts here, so the form survives its own cancel and can still receive the
    // answer below.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(calls.closes, 1) << "Escape cancels while sending";

    calls.complete(Result::failure(ProblemReport::SendError::server(503)));
    auto* failure = child<QLabel>(*form, "failure");
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->text(), "The server did not accept the report (error 503). Try again later.");
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(send->text(), "Send");
    // Trimming applies to what is sent, not to the editor, so a retry starts from exactly what was
    // typed.
    EXPECT_EQ(editor->toPlainText(), "   \nThe second song stopped.\n");
    const QImage failed = form->grab().toImage();
    test::saveRender(failed, "problem-report-form-failure-dark");
    EXPECT_TRUE(test::regionHolds(failed, rectIn(*form, failure), toQColor(DesignTokens().meterRed()), 40));

    // This retry stores a new completion, and the next line answers that one, not the failed send.
    QTest::mouseClick(send, Qt::LeftButton);
    calls.complete(Result::success(4711));
    EXPECT_FALSE(child<QWidget>(*form, "form")->isVisible());
    EXPECT_TRUE(child<QWidget>(*form, "thanks")->isVisible());
    EXPECT_TRUE(child<QLabel>(*form, "title")->isVisible());
    EXPECT_EQ(child<QLabel>(*form, "thankYou")->text(), "Thank you – the report was sent (no. 4711).");
    test::saveRender(form->grab().toImage(), "problem-report-form-sent-dark");
    // The count is still 1 from the Escape during sending, so an unchanged value means this key
    // did nothing.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(calls.closes, 1) << "the thank-you line has no cancel action";
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(calls.closes, 2) << "Return is Done";
}

// A missing toggle title removes the check box altogether, and the report must then go out with
// the log flag false.
TEST(ProblemReportFormViewTest, WithoutALogSwitchNoLogIsAskedFor) {
    Calls calls;
    auto form = shownForm(calls.inputs(std::nullopt));
    EXPECT_EQ(form->findChild<QCheckBox*>(), nullptr);
    EXPECT_EQ(child<QLabel>(*form, "note")->text(), "No songs, playlists or files are sent.");
    QTest::keyClicks(child<QPlainTextEdit>(*form, "description"), "Clicks in the output");
    QTest::mouseClick(child<QPushButton>(*form, "send"), Qt::LeftButton);
    ASSERT_EQ(calls.sent.size(), 1u);
    EXPECT_FALSE(std::get<2>(calls.sent[0]));
}

TEST(ProblemReportFormViewTest, AFormClosedByItsCancelMayBeDestroyedThere) {
    ProblemReportForm* form = nullptr;
    Calls calls;
    ProblemReportFormState::Inputs inputs = calls.inputs(std::nullopt);
    // The closure refers to the variable, not its value, because the form does not exist yet; the
    // pointer is set before the click runs the closure.
    inputs.onClose = [&] { delete form; };
    form = new ProblemReportForm(std::move(inputs));
    form->show();
    // The form is deleted inside its own button's click handling. There is nothing to expect
    // afterwards: the test fails by crashing if the form touches its members once onClose has
    // returned.
    QTest::mouseClick(form->findChild<QPushButton*>("cancel"), Qt::LeftButton);
}

TEST(ProblemReportFormViewTest, RendersInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        Calls calls;
        auto form = shownForm(calls.inputs("Attach the playback log"), theme);
        QTest::keyClicks(child<QPlainTextEdit>(*form, "description"), "The fader jumped after the crossfade.");
        const QImage image = form->grab().toImage();
        test::saveRender(image, "problem-report-form-" + std::string(rawValue(theme)));

        // The surface behind the title, the editor's own background, the filled send button,
        // the facts in the secondary text colour.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(5, 5), toQColor(tokens.surface())));
        const auto* editor = child<QPlainTextEdit>(*form, "description");
        const QRect editorRect = rectIn(*form, editor);
        // Ten pixels above the lower edge, clear of the single line of text typed at the top.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(editorRect.center().x(), editorRect.bottom() - 10),
                                      toQColor(tokens.background())));
        const QRect sendRect = rectIn(*form, child<QPushButton>(*form, "send"));
        EXPECT_TRUE(
            test::colorsClose(image.pixelColor(sendRect.left() + 4, sendRect.center().y()), toQColor(tokens.accent())));
        // The area from the facts heading down to the note. It must contain the secondary colour
        // as it looks over the surface and must not contain the primary one, which catches facts
        // drawn in the wrong text colour.
        const QRect factsRect =
            rectIn(*form, child<QLabel>(*form, "factsHeading")).united(rectIn(*form, child<QLabel>(*form, "note")));
        EXPECT_TRUE(test::regionHolds(image, factsRect, test::blended(tokens.textSecondary(), tokens.surface()), 24));
        EXPECT_FALSE(test::regionHolds(image, factsRect, toQColor(tokens.textPrimary()), 24));
        EXPECT_EQ(editorRect.left(), ProblemReportFormMetrics::inset);
        EXPECT_GE(editorRect.height(), ProblemReportFormMetrics::editorMinimumHeight);
    }
}

} // namespace
} // namespace cadenzio
