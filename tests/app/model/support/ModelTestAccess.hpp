// What tests set in the model that another part of it drives (songs being added),
// whether a read of the device list is still out, what waits for a save, a save
// nobody asked for, and a heartbeat that lets no time pass (while a test waits for
// decodes or other threads).
#pragma once

#include "app/model/OrvoModel.hpp"

namespace cadenzio {

class OrvoModelTestAccess {
public:
    static void setImportProgress(OrvoModel& model, std::optional<OrvoModel::ImportProgress> progress) {
        model.importProgress_ = progress;
    }
    /// A poll's read of the device list runs on its own thread until the main
    /// thread takes its result in.
    static bool isReadingDevices(const OrvoModel& model) { return model.isReadingDevices_; }
    /// Runs what the engine and the decoders handed to the main thread, and what
    /// the engine asks of it, without playing on when no sound card runs.
    static void serviceWithoutTime(OrvoModel& model) {
        model.mainQueue_.runPending();
        model.engine_.serviceTransport(0);
    }
    /// Whether playlist files handed over are still being read.
    static bool isReadingPlaylistFiles(const OrvoModel& model) { return !model.switches_.beingRead().empty(); }
    /// A save nobody asked for, as the model makes one when the songs' facts are in.
    static bool saveAutomatically(OrvoModel& model) { return model.saveAutomatically(); }
    /// The tasks waiting for the save under way to end.
    static std::size_t heldWhileSaving(const OrvoModel& model) { return model.heldWhileSaving_.size(); }
};

} // namespace cadenzio
