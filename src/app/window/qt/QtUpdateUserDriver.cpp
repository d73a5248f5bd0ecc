/*
 * Shows the updater's prompts in one window, made on first need and then reused. A prompt is
 * translated into the window's content; the action taken there is translated back and handed to
 * the reply stored last. Each new prompt replaces that reply, and dismissing drops it, so a later
 * action reaches nobody.
 */
#include "app/window/qt/QtUpdateUserDriver.hpp"

#include "ui/updates/qt/OrvoUpdateWindow.hpp"

#include <QGuiApplication>

namespace cadenzio {

// The window's callback holds this driver, so the window must not outlive it. If its parent has
// already deleted it, the guarded pointer is null and the delete does nothing.
QtUpdateUserDriver::~QtUpdateUserDriver() { delete updateWindow_.data(); }

OrvoUpdateWindowContent QtUpdateUserDriver::content(const UpdatePrompt& prompt) {
    using Stage = OrvoUpdateWindowContent::Stage;
    Stage stage = Stage::checking;
    switch (prompt.stage) {
    case UpdatePrompt::Stage::checking: stage = Stage::checking; break;
    case UpdatePrompt::Stage::updateFound: stage = Stage::updateFound; break;
    case UpdatePrompt::Stage::installing: stage = Stage::installing; break;
    case UpdatePrompt::Stage::installed: stage = Stage::installed; break;
    case UpdatePrompt::Stage::upToDate: stage = Stage::upToDate; break;
    case UpdatePrompt::Stage::failed: stage = Stage::failed; break;
    }
    return {stage, prompt.displayVersion, prompt.installedVersion, prompt.releaseNotes, prompt.message};
}

UpdateReply QtUpdateUserDriver::replyTo(OrvoUpdateWindowAction action) {
    switch (action) {
    case OrvoUpdateWindowAction::install: return UpdateReply::install;
    case OrvoUpdateWindowAction::remindLater: return UpdateReply::remindLater;
    case OrvoUpdateWindowAction::skipVersion: return UpdateReply::skipVersion;
    case OrvoUpdateWindowAction::restart: return UpdateReply::restart;
    case OrvoUpdateWindowAction::close: return UpdateReply::close;
    }
    return UpdateReply::close;
}

void QtUpdateUserDriver::show(const UpdatePrompt& prompt, std::function<void(UpdateReply)> reply) {
    // The window's callback is set once and reads this member at each action, so storing the new
    // reply is enough to redirect a window that already exists.
    reply_ = std::move(reply);
    if (!updateWindow_) {
        updateWindow_ = new OrvoUpdateWindow(window_);
        // Closing must not delete the window, as the next stage uses it again.
        updateWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
        updateWindow_->setOnAction([this](OrvoUpdateWindowAction action) {
            // The answer may show the next stage, which replaces the reply.
            const std::function<void(UpdateReply)> answer = reply_;
            if (answer) answer(replyTo(action));
        });
    }
    // The colours are asked for at every stage, so a theme changed since the last one is picked up
    // here.
    if (tokens_) updateWindow_->setTokens(tokens_());
    updateWindow_->setContent(content(prompt));
    updateWindow_->show();
    updateWindow_->raise();
    updateWindow_->activateWindow();
}

void QtUpdateUserDriver::dismiss() {
    reply_ = nullptr;
    if (updateWindow_) updateWindow_->hide();
}

bool QtUpdateUserDriver::isApplicationInFocus() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

OrvoUpdateWindow* QtUpdateUserDriver::updateWindow() const {
    // A hidden window still exists after a dismissal, so visibility is tested as well as the
    // pointer.
    return updateWindow_ && updateWindow_->isVisible() ? updateWindow_.data() : nullptr;
}

} // namespace cadenzio
