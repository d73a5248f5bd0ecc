// The updater's window in the application: one update window, made when the
// updater first shows a stage, in the window's theme, brought to the front at
// every stage; the operator's answer goes back through the stage's reply.
#pragma once

#include "app/updates/UpdateUserDriver.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/updates/OrvoUpdateWindowState.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace cadenzio {

class OrvoUpdateWindow;

class QtUpdateUserDriver final : public UpdateUserDriver {
public:
    /// `tokens` gives the colours of the window's current theme.
    explicit QtUpdateUserDriver(std::function<DesignTokens()> tokens) : tokens_(std::move(tokens)) {}
    ~QtUpdateUserDriver() override;

    /// The update window stays over `window` while it exists.
    void setWindow(QWidget* window) { window_ = window; }

    void show(const UpdatePrompt& prompt, std::function<void(UpdateReply)> reply) override;
    void dismiss() override;
    bool isApplicationInFocus() const override;

    /// The update window while it is shown, else null.
    OrvoUpdateWindow* updateWindow() const;

    static OrvoUpdateWindowContent content(const UpdatePrompt& prompt);
    static UpdateReply replyTo(OrvoUpdateWindowAction action);

private:
    std::function<DesignTokens()> tokens_;
    QPointer<QWidget> window_;
    QPointer<OrvoUpdateWindow> updateWindow_;
    std::function<void(UpdateReply)> reply_;
};

} // namespace cadenzio
