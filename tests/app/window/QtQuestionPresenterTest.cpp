// The model's questions as real modal message boxes, answered with the keys and
// the clicks of an operator: Return takes the first choice, Escape the
// cancelling one, Ctrl+D the choice with that shortcut, a click its button.
// Space and the window's other playing keys answer nothing until Tab has put
// the focus on a button.
#include "app/window/qt/QtQuestionPresenter.hpp"
#include "core/localization/Localization.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace cadenzio {
namespace {

using Choice = OrvoQuestion::Choice;

OrvoQuestion saveQuestion() {
    return OrvoQuestion("Save changes before quitting?", "The changes will be lost.", true,
                        {Choice("Save"), Choice("Cancel", Choice::Role::cancel),
                         Choice("Don’t save", Choice::Role::destructive, {}, "d")});
}

/// Runs `answer` on the dialog once it is up and active.
void whenShown(std::function<void(QMessageBox&)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        // Its shortcuts take keys only once the box is the active window.
        if (!box->isActiveWindow()) {
            box->activateWindow();
            return;
        }
        poll->deleteLater();
        answer(*box);
    });
    poll->start(10);
}

struct AnswerCase {
    std::string name;
    std::function<void(QMessageBox&)> answer;
    std::optional<std::size_t> chosen;
};

void PrintTo(const AnswerCase& answerCase, std::ostream* out) { *out << answerCase.name; }

class QtQuestionAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(QtQuestionAnswers, PickTheChoiceTheKeyOrButtonStandsFor) {
    QtQuestionPresenter presenter;
    whenShown(GetParam().answer);
    EXPECT_EQ(presenter.present(saveQuestion()), GetParam().chosen);
}

void clickButton(QMessageBox& box, const QString& title) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == title) QTest::mouseClick(button, Qt::LeftButton);
}

/// The mouse pressed on the button and let go outside it, which picks nothing.
void pressAndLetGoElsewhere(QMessageBox& box, const QString& title) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == title) {
            QTest::mousePress(button, Qt::LeftButton);
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
        }
}

/// Presses the keys in turn as the operator does: through the box's window to
/// whatever has the keyboard there. Every key but the last leaves the box open.
std::function<void(QMessageBox&)> pressing(std::vector<QKeyCombination> keys) {
    return [keys](QMessageBox& box) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            QTest::keyClick(box.windowHandle(), keys[i].key(), keys[i].keyboardModifiers());
            if (i + 1 == keys.size()) return;
            if (!box.isVisible()) {
                ADD_FAILURE() << "key " << QKeySequence(keys[i]).toString().toStdString() << " answered the question";
                return;
            }
        }
    };
}

/// The keys the main window plays with, Return and Escape aside, then Space
/// again: an arrow that moved the focus onto a button would let it press that one.
const std::vector<QKeyCombination> playingKeysThenEscape{
    Qt::Key_Space, Qt::Key_S,  Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
    Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,      Qt::Key_Space,  Qt::Key_Escape};

INSTANTIATE_TEST_SUITE_P(
    QtQuestionPresenter, QtQuestionAnswers,
    ::testing::Values(AnswerCase{"Return", pressing({Qt::Key_Return}), 0},
                      AnswerCase{"Escape", pressing({Qt::Key_Escape}), 1},
                      AnswerCase{"ControlD", pressing({Qt::ControlModifier | Qt::Key_D}), 2},
                      AnswerCase{"PlayingKeysThenEscape", pressing(playingKeysThenEscape), 1},
                      // Tab puts the focus on the first button, Shift+Tab on the last.
                      AnswerCase{"TabThenSpace", pressing({Qt::Key_Tab, Qt::Key_Space}), 0},
                      AnswerCase{"TabTabThenSpace", pressing({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}), 1},
                      AnswerCase{"ShiftTabThenSpace", pressing({Qt::ShiftModifier | Qt::Key_Backtab, Qt::Key_Space}),
                                 2},
                      AnswerCase{"ButtonPressedAndLetGoElsewhereThenSpace",
                                 [](QMessageBox& box) {
                                     pressAndLetGoElsewhere(box, "Don’t save");
                                     pressing({Qt::Key_Space, Qt::Key_Escape})(box);
                                 },
                                 1},
                      AnswerCase{"ClickCancel", [](QMessageBox& box) { clickButton(box, "Cancel"); }, 1},
                      AnswerCase{"ClickDontSave", [](QMessageBox& box) { clickButton(box, "Don’t save"); }, 2}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST(QtQuestionPresenter, ShowsTheTitleTheMessageAndTheChoicesInOrder) {
    QtQuestionPresenter presenter;
    whenShown([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QGuiApplication::applicationDisplayName());
        EXPECT_EQ(box.text(), "Save changes before quitting?");
        EXPECT_EQ(box.informativeText(), "The changes will be lost.");
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
        QStringList titles;
        for (QAbstractButton* button : box.buttons()) titles << button->text();
        EXPECT_EQ(titles, (QStringList{"Save", "Cancel", "Don’t save"}));
        EXPECT_EQ(box.defaultButton()->text(), "Save");
        EXPECT_EQ(QApplication::focusWidget(), &box) << "a button has the keyboard";
        test::saveRender(box.grab().toImage(), "question-save-changes");
        box.close();
    });
    // Closing the window counts as Escape: the cancelling choice.
    EXPECT_EQ(presenter.present(saveQuestion()), 1u);

    // Without a cancelling choice, Escape picks nothing and the box stays up.
    const OrvoQuestion plain("Title", "Message", false, {Choice("OK"), Choice("Other")});
    whenShown([](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible());
        clickButton(box, "Other");
    });
    EXPECT_EQ(presenter.present(plain), 1u);
}

TEST(QtQuestionPresenter, ABoxWithNothingToChooseShowsTheWarningSignNotAQuestionMark) {
    // The box of files that cannot be added: not a warning, one OK.
    const OrvoQuestion cannotAdd("This file cannot be added",
                                 "Cadenzio Orvo adds audio files and the sound from videos (MP4, MOV, M4V).\n\n"
                                 "Cannot be added:\n• Notes.txt – not an audio or video file",
                                 false, {Choice("OK")});
    QtQuestionPresenter presenter;
    whenShown([](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        test::saveRender(box.grab().toImage(), "question-cannot-be-added");
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(presenter.present(cannotAdd), 0u);
}

TEST(QtQuestionPresenter, TheQuitQuestionsTitleIsReadWholeInTheBoxInBothLanguages) {
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        Loc::setLanguageForTesting(language);
        const OrvoQuestion quit(L("Playback is running"), L("Quitting stops the music."), true,
                                {Choice(L("Quit")), Choice(L("Cancel"), Choice::Role::cancel)});
        const QString title = QString::fromStdString(quit.title);
        QtQuestionPresenter presenter;
        whenShown([&](QMessageBox& box) {
            // The window manager cuts a title to the box's width; the box's own heading holds it whole.
            EXPECT_NE(box.windowTitle(), title);
            auto* heading = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->text(), title);
            EXPECT_TRUE(heading->isVisible());
            EXPECT_GE(heading->width(), heading->fontMetrics().horizontalAdvance(title)) << "on one line";
            test::saveRender(box.grab().toImage(),
                             std::string("question-quit-") + (language == AppLanguage::czech ? "cs" : "en"));
            box.close();
        });
        EXPECT_EQ(presenter.present(quit), 1u);
    }
    Loc::setLanguageForTesting(AppLanguage::english);
}

} // namespace
} // namespace cadenzio
