// The application's delegate: it hands the files the application is asked to
// open (on its command line or by a second launch) to the model, which opens
// each in turn or says why not, holding them back in their order while the
// window and its model do not exist yet; it starts the update driver once
// launching has finished; and it answers every request to quit with the model's
// quit decision. Closing the one window quits the application.
//
// The delegate does not own the model: the application sets it once the window
// is shown and clears it before the model goes. Main thread only.
#pragma once

#include "app/model/OrvoModel.hpp"

#include <filesystem>
#include <vector>

namespace cadenzio {

class OrvoUpdater;

class OrvoAppDelegate final {
public:
    /// Hands over the model (null: none any more); the files held back go to it now.
    void setModel(OrvoModel* model);
    OrvoModel* model() const { return model_; }
    /// Hands the files to the model's `openHandedOver`; without a model they are
    /// held back after those held before.
    void open(const std::vector<std::filesystem::path>& paths);

    /// Starts the update driver.
    static void didFinishLaunching(OrvoUpdater& updater);

    /// The answer to a request to quit: the model's decision, or now without a model.
    OrvoModel::TerminateReply shouldTerminate() const;

private:
    OrvoModel* model_ = nullptr;
    /// The files held back until the model is handed over, in the order they came.
    std::vector<std::filesystem::path> pendingOpen_;
};

} // namespace cadenzio
