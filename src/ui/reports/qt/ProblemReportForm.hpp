// The "Report a problem" form: the operator's description in a multi-line
// editor, an optional e-mail address, the attach-log switch when the caller
// gives it a title, the facts that go with the report, the failure text of the
// last attempt, and Cancel and Send; after a successful upload, the thank-you
// line with the report number and Done (Return). Escape cancels while the form
// is shown. A fixed 480 × 560 area that scrolls when its content is taller.
// What it shows and does is ProblemReportFormState's; it never closes itself.
#pragma once

#include "ui/reports/ProblemReportFormState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QScrollArea>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShortcut;

namespace cadenzio {

class ProblemReportForm final : public QScrollArea {
    Q_OBJECT

public:
    explicit ProblemReportForm(ProblemReportFormState::Inputs inputs, QWidget* parent = nullptr);

    void setTokens(const DesignTokens& tokens);
    const ProblemReportFormState& state() const { return state_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Runs an action of the state and shows its outcome, unless a callback destroyed the form.
    template <class Action>
    void act(Action action);
    void refresh();
    void applyTokens();

    ProblemReportFormState state_;
    DesignTokens tokens_;
    QWidget* content_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* formColumn_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    QLineEdit* contact_ = nullptr;
    QCheckBox* logToggle_ = nullptr;
    QList<QLabel*> factLabels_;
    QLabel* failure_ = nullptr;
    QPushButton* send_ = nullptr;
    QWidget* thanksColumn_ = nullptr;
    QLabel* thanks_ = nullptr;
    QShortcut* cancelKey_ = nullptr;
    QShortcut* doneKey_ = nullptr;
    QShortcut* doneEnterKey_ = nullptr;
};

} // namespace cadenzio
