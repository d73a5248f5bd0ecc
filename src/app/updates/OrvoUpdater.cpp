/*
 * Starts the updater and answers its questions from the busy state, while keeping the values the
 * views show. Those values change through publish(), which calls the observer only when the new
 * value differs. setBusy() gates both the check a user asks for and the one the updater wants to
 * make. start() has to come first: without a controller checkForUpdates() does nothing.
 */
#include "app/updates/OrvoUpdater.hpp"

#include "core/localization/Localization.hpp"

#include <cassert>

namespace cadenzio {

OrvoUpdater::OrvoUpdater(UpdaterConfiguration configuration) : configuration_(std::move(configuration)) {}

// controller_ is the last field and so is destroyed first, while the fields its callbacks write
// still exist.
OrvoUpdater::~OrvoUpdater() = default;

void OrvoUpdater::start() {
    assert(onMainThread());
    if (controller_ || !isConfigured(configuration_.build)) return;
    controller_ = std::make_unique<UpdaterController>(configuration_, *this, *this);
    if (onChange_) onChange_(Property::controller);
    Updater& updater = controller_->updater();
    // Observed before the updater starts, so that a change made while starting is published too.
    updater.observeCanCheckForUpdates(
        [this](bool canCheck) { publish(canCheckForUpdates_, canCheck, Property::canCheckForUpdates); });
    if (const auto error = updater.start()) {
        configuration_.log(std::string("Cadenzio Orvo: updater did not start: ") + error->what());
        return;
    }
    updater.checkForUpdatesInBackground();
}

void OrvoUpdater::setBusy(bool busy) {
    assert(onMainThread());
    publish(isBusy_, busy, Property::isBusy);
}

void OrvoUpdater::checkForUpdates() {
    assert(onMainThread());
    if (controller_ && !isBusy_) controller_->checkForUpdates();
}

std::optional<UpdateError> OrvoUpdater::mayPerformUpdateCheck(UpdateCheckKind) {
    assert(onMainThread());
    if (!isBusy_) return std::nullopt;
    return UpdateError(std::string(refusalDomain), refusalCode,
                       L("Updates are checked only when playback is stopped."));
}

bool OrvoUpdater::supportsGentleScheduledUpdateReminders() {
    assert(onMainThread());
    return true;
}

bool OrvoUpdater::shouldHandleShowingScheduledUpdate(const UpdateItem&, bool immediateFocus) {
    assert(onMainThread());
    // While music plays or is paused the answer is false even with the window in front.
    return immediateFocus && !isBusy_;
}

void OrvoUpdater::willHandleShowingUpdate(bool handleShowing, const UpdateItem& item, const UpdateState&) {
    assert(onMainThread());
    if (!handleShowing) publish(pendingVersion_, std::optional(item.displayVersion), Property::pendingVersion);
}

void OrvoUpdater::didReceiveUserAttention(const UpdateItem&) {
    assert(onMainThread());
    publish(pendingVersion_, std::optional<std::string>(), Property::pendingVersion);
}

void OrvoUpdater::willFinishUpdateSession() {
    assert(onMainThread());
    // After didReceiveUserAttention() the value is already empty, and publish() then reports
    // nothing.
    publish(pendingVersion_, std::optional<std::string>(), Property::pendingVersion);
}

} // namespace cadenzio
