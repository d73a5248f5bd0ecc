/*
 * Passes files to open, the end of launching and quit requests on to the model or the updater,
 * queueing files while no model is set.
 */
#include "app/window/OrvoAppDelegate.hpp"

#include "app/updates/OrvoUpdater.hpp"

#include <utility>

namespace cadenzio {

void OrvoAppDelegate::setModel(OrvoModel* model) {
    model_ = model;
    if (!model_ || pendingOpen_.empty()) return;
    // The queue is emptied before the call, so the same files cannot be handed over twice.
    model_->openHandedOver(std::exchange(pendingOpen_, {}));
}

void OrvoAppDelegate::open(const std::vector<std::filesystem::path>& paths) {
    if (paths.empty()) return;
    if (model_)
        model_->openHandedOver(paths);
    else
        pendingOpen_.insert(pendingOpen_.end(), paths.begin(), paths.end());
}

void OrvoAppDelegate::didFinishLaunching(OrvoUpdater& updater) { updater.start(); }

OrvoModel::TerminateReply OrvoAppDelegate::shouldTerminate() const {
    return model_ ? model_->handleTerminateRequest() : OrvoModel::TerminateReply::now;
}

} // namespace cadenzio
