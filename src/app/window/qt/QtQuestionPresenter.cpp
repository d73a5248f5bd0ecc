#include "app/window/qt/QtQuestionPresenter.hpp"

#include <QGuiApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include <vector>

namespace cadenzio {
namespace {

/// The warning sign for a warning, and for a box with nothing to choose (one
/// button or none), which tells of something that went wrong, such as files that
/// cannot be added; the question mark only where there is a choice to make.
QMessageBox::Icon iconOf(const OrvoQuestion& question) {
    return question.isWarning || question.choices.size() < 2 ? QMessageBox::Warning : QMessageBox::Question;
}

} // namespace

std::optional<std::size_t> QtQuestionPresenter::present(const OrvoQuestion& question) {
    // The question's title is the box's heading, where it is read whole; the window
    // title, which the window manager cuts to the width of a narrow box, names the application.
    QMessageBox box(iconOf(question), QGuiApplication::applicationDisplayName(), QString::fromStdString(question.title),
                    QMessageBox::NoButton, window_);
    box.setWindowModality(Qt::ApplicationModal);
    box.setInformativeText(QString::fromStdString(question.message));

    std::vector<QPushButton*> buttons;
    for (const OrvoQuestion::Choice& choice : question.choices) {
        // Every button is an action of its own: the box picks no default and no
        // Escape button by itself.
        QPushButton* button = box.addButton(QString::fromStdString(choice.title), QMessageBox::ActionRole);
        button->setAutoDefault(false);
        // Only Tab gives a button the keyboard: not a press on it that was let go elsewhere.
        button->setFocusPolicy(Qt::TabFocus);
        buttons.push_back(button);
        if (choice.commandKey) {
            auto* shortcut = new QShortcut(
                QKeySequence(QStringLiteral("Ctrl+") + QString::fromStdString(*choice.commandKey).toUpper()), &box);
            QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
        }
    }
    if (const std::optional<std::size_t> index = question.choiceForReturn()) box.setDefaultButton(buttons[*index]);
    if (const std::optional<std::size_t> index = question.choiceForEscape()) box.setEscapeButton(buttons[*index]);
    // No button has the keyboard when the box opens, the default one included:
    // a focused button takes Space, the operator's Play/Pause key, and the box
    // answers only to Return, Escape, its shortcuts and clicks. The box itself
    // holds the focus, so Return still reaches the default button, and Tab
    // moves it onto the buttons, where Space presses the one that has it.
    box.setFocusPolicy(Qt::StrongFocus);
    box.setFocus();

    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return i;
    return std::nullopt;
}

} // namespace cadenzio
