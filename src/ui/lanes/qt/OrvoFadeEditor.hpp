// The fade editor panel shown in a popover over a lane: a title, a field for the
// fade length in seconds with its unit and hint, and either the row of "Apply to
// all songs", "Cancel" and "OK" or, once the operator chose to apply to all, the
// question with "Cancel" and "Set on all". Return runs the default action of what
// is shown, Escape cancels from the button row. What it shows and does is
// OrvoFadeEditorState's; the widget never closes itself.
#pragma once

#include "ui/lanes/OrvoFadeEditorState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cadenzio {

class OrvoFadeEditor final : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 300;

    explicit OrvoFadeEditor(OrvoFadeEditorState::Inputs inputs, QWidget* parent = nullptr);

    void setTokens(const DesignTokens& tokens);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Runs an action of the state and shows its outcome, unless a callback destroyed the editor.
    template <class Action>
    void act(Action action);
    void refresh();
    void applyTokens();

    OrvoFadeEditorState state_;
    DesignTokens tokens_;
    QLabel* title_ = nullptr;
    QLineEdit* field_ = nullptr;
    QLabel* unit_ = nullptr;
    QLabel* hint_ = nullptr;
    QWidget* buttonRow_ = nullptr;
    QPushButton* applyToAll_ = nullptr;
    QPushButton* ok_ = nullptr;
    QWidget* confirmation_ = nullptr;
    QLabel* question_ = nullptr;
};

} // namespace cadenzio
