// What tests set in the model that another part of it drives (songs being added),
// and a heartbeat that lets no time pass (while a test waits for decodes).
#pragma once

#include "app/model/OrvoModel.hpp"

namespace cadenzio {

class OrvoModelTestAccess {
public:
    static void setImportProgress(OrvoModel& model, std::optional<OrvoModel::ImportProgress> progress) {
        model.importProgress_ = progress;
    }
    /// Runs what the engine and the decoders handed to the main thread, and what
    /// the engine asks of it, without playing on when no sound card runs.
    static void serviceWithoutTime(OrvoModel& model) {
        model.mainQueue_.runPending();
        model.engine_.serviceTransport(0);
    }
    /// Whether playlist files handed over are still being read.
    static bool isReadingPlaylistFiles(const OrvoModel& model) { return !model.filesBeingRead_.empty(); }
};

} // namespace cadenzio
