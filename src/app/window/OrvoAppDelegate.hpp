// The application's delegate: it opens the playlist files the application is
// asked to open (on its command line or handed over by a second launch), holding
// one back while the window and its model do not exist yet; it starts the update
// driver once launching has finished; and it answers every request to quit with
// the model's quit decision. Closing the one window quits the application.
//
// The delegate does not own the model: the application sets it once the window
// is shown and clears it before the model goes. Main thread only.
#pragma once

#include "app/model/OrvoModel.hpp"

#include <filesystem>
#include <optional>
#include <vector>

namespace cadenzio {

class OrvoUpdater;

class OrvoAppDelegate final {
public:
    /// Hands over the model (null: none any more); a playlist file held back opens now.
    void setModel(OrvoModel* model);
    OrvoModel* model() const { return model_; }
    /// The file held back until the model is handed over.
    const std::optional<std::filesystem::path>& pendingOpen() const { return pendingOpen_; }

    /// Opens the first of the paths whose extension is the playlist extension in
    /// any case; the others are ignored. Without a model the file is held back,
    /// in place of one held before.
    void open(const std::vector<std::filesystem::path>& paths);

    /// Starts the update driver.
    static void didFinishLaunching(OrvoUpdater& updater);

    /// The answer to a request to quit: the model's decision, or now without a model.
    OrvoModel::TerminateReply shouldTerminate() const;

    /// Whether the path's extension, lower-cased, is the playlist extension.
    static bool isPlaylistFile(const std::filesystem::path& path);

private:
    OrvoModel* model_ = nullptr;
    std::optional<std::filesystem::path> pendingOpen_;
};

} // namespace cadenzio
