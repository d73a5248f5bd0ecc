// The side panel of the pre-show check, PreflightPanelContent::width (440) points wide: a header with the close
// button, then by the state of the run the intro with the start button (and the
// last check of an unchanged show), the progress with a cancel button, or the
// report with its banner, one card per finding that needs attention with its
// fix-it button, and the findings that passed folded under one line. It runs
// nothing itself: every press goes to a callback, and nothing changes until the
// host hands it a new state. Its only own state is whether the findings that
// passed are unfolded, which outlives state changes.
#pragma once

#include "core/preflight/PreflightAction.hpp"
#include "core/preflight/PreflightState.hpp"
#include "ui/preflight/PreflightLastCheck.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QVBoxLayout;

namespace cadenzio {

struct PreflightPanelContent;

class PreflightPanelView final : public QWidget {
    Q_OBJECT

public:
    struct Callbacks {
        /// Start, or repeat, the check.
        std::function<void()> onStart;
        /// Cancel the running check (also Escape).
        std::function<void()> onCancel;
        /// Carry out a finding's fix-it.
        std::function<void(const PreflightAction&)> onAction;
        std::function<void()> onClose;
    };

    explicit PreflightPanelView(Callbacks callbacks, QWidget* parent = nullptr);

    void setState(const PreflightState& state);
    void setLastCheck(const std::optional<PreflightLastCheck>& lastCheck);
    void setTokens(const DesignTokens& tokens);
    /// Dates in this time zone instead of the user's; for tests.
    void setTimeZoneForTesting(std::string timeZoneID);

    bool showsOK() const { return showsOK_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader(const PreflightPanelContent& content);
    QWidget* buildBody(const PreflightPanelContent& content);

    Callbacks callbacks_;
    PreflightState state_ = PreflightState::Idle{};
    std::optional<PreflightLastCheck> lastCheck_;
    DesignTokens tokens_;
    std::string timeZoneID_;
    bool showsOK_ = false;

    QVBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* leadingLine_ = nullptr;
};

} // namespace cadenzio
