// The model's questions as application-modal message boxes: the application's
// name as the window title, the question's title as the heading, the message
// below it, the warning sign (for a warning, or a box with nothing to choose) or
// the question mark (for a choice to make), and one button per choice in the
// question's order. The first choice is the default (Return) unless the question
// says otherwise, Escape picks the cancelling choice, and a choice with a
// shortcut answers to Ctrl plus its key. Space answers nothing until Tab has
// put the focus on a button.
#pragma once

#include "app/model/ports/OrvoQuestionPresenter.hpp"

#include <QPointer>
#include <QWidget>

namespace cadenzio {

class QtQuestionPresenter final : public OrvoQuestionPresenter {
public:
    /// Dialogs are centred on `window` while it exists.
    explicit QtQuestionPresenter(QWidget* window = nullptr) : window_(window) {}

    void setWindow(QWidget* window) { window_ = window; }
    std::optional<std::size_t> present(const OrvoQuestion& question) override;

private:
    QPointer<QWidget> window_;
};

} // namespace cadenzio
