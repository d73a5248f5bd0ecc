#include "app/window/OrvoAppDelegate.hpp"

#include "app/updates/OrvoUpdater.hpp"
#include "core/product/CadenzioConstants.hpp"

#include <algorithm>
#include <string>

namespace cadenzio {

bool OrvoAppDelegate::isPlaylistFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    if (extension.empty()) return false;
    extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension == CadenzioConstants::orvoPlaylistExtension;
}

void OrvoAppDelegate::setModel(OrvoModel* model) {
    model_ = model;
    if (!model_ || !pendingOpen_) return;
    const std::filesystem::path file = std::move(*pendingOpen_);
    pendingOpen_.reset();
    model_->openPlaylist(file);
}

void OrvoAppDelegate::open(const std::vector<std::filesystem::path>& paths) {
    const auto first = std::find_if(paths.begin(), paths.end(), isPlaylistFile);
    if (first == paths.end()) return;
    if (model_)
        model_->openPlaylist(*first);
    else
        pendingOpen_ = *first;
}

void OrvoAppDelegate::didFinishLaunching(OrvoUpdater& updater) { updater.start(); }

OrvoModel::TerminateReply OrvoAppDelegate::shouldTerminate() const {
    return model_ ? model_->handleTerminateRequest() : OrvoModel::TerminateReply::now;
}

} // namespace cadenzio
