// The length editor of a pause, shown in a popover from the pause tile's clock
// button: a title, the length with a stepper (1 s to an hour in steps of 5 s),
// four preset lengths and a note. It keeps no length of its own: every step or
// preset goes to `onChange`, and the length shown is the one the owner passes back.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QFrame>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QPushButton;

namespace cadenzio {

class PauseDurationEditor final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 280;

    explicit PauseDurationEditor(std::function<void(double)> onChange, QWidget* parent = nullptr);

    void setSeconds(double seconds);
    double seconds() const { return seconds_; }
    void setTokens(const DesignTokens& tokens);

    QToolButton* stepUpButton() const { return up_; }
    QToolButton* stepDownButton() const { return down_; }
    /// The preset buttons, in the order 0:10, 0:30, 1:00, 2:00.
    const std::vector<QPushButton*>& presetButtons() const { return presets_; }
    QString lengthText() const;

private:
    void applyTokens();
    void step(bool up);

    std::function<void(double)> onChange_;
    double seconds_ = 0;
    DesignTokens tokens_;
    QLabel* title_;
    QLabel* length_;
    QToolButton* up_;
    QToolButton* down_;
    std::vector<QPushButton*> presets_;
    QLabel* note_;
};

/// The popover that holds a pause's length editor; `onClosed` is called when it is dismissed.
class PauseLengthPopover final : public QFrame {
    Q_OBJECT
public:
    PauseLengthPopover(std::function<void(double)> onChange, std::function<void()> onClosed, QWidget* parent = nullptr);

    PauseDurationEditor& editor() const { return *editor_; }
    /// Shows the popover below the anchor rectangle (in global coordinates).
    void showBelow(const QRect& anchor);
    void setTokens(const DesignTokens& tokens);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    PauseDurationEditor* editor_;
    std::function<void()> onClosed_;
};

} // namespace cadenzio
