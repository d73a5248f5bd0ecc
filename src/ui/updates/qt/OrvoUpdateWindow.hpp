// The update window: a small window of its own (not modal) with a heading, a
// message, an offered version's release notes (plain text in a scrolling field),
// a progress bar while work runs, and the stage's buttons (OrvoUpdateWindowState
// says which; Return presses the default one). Every button, Escape and closing
// the window report through the callback; the window never decides anything itself.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/updates/OrvoUpdateWindowState.hpp"

#include <QDialog>

#include <functional>
#include <vector>

class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace cadenzio {

class OrvoUpdateWindow final : public QDialog {
    Q_OBJECT

public:
    explicit OrvoUpdateWindow(QWidget* parent = nullptr);

    void setContent(const OrvoUpdateWindowContent& content);
    void setTokens(const DesignTokens& tokens);
    void setOnAction(std::function<void(OrvoUpdateWindowAction)> action) { onAction_ = std::move(action); }

    /// Escape and the window's close button.
    void reject() override;

private:
    void refresh();
    void applyTokens();
    void report(OrvoUpdateWindowAction action);

    OrvoUpdateWindowState state_;
    DesignTokens tokens_;
    std::function<void(OrvoUpdateWindowAction)> onAction_;
    QLabel* heading_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* notesHeading_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QWidget* buttonRow_ = nullptr;
    std::vector<QPushButton*> buttons_;
};

} // namespace cadenzio
