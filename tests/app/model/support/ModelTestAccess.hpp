// What tests set in the model that another part of it drives (songs being added),
// how many files an import copies at once, whether a read of the device list is
// still out, what waits for a save, a save nobody asked for, a heartbeat that lets
// no time pass (while a test waits for decodes or other threads), and one that
// holds back what other threads finished (a decode).
#pragma once

#include "app/model/OrvoModel.hpp"

namespace cadenzio {

class OrvoModelTestAccess {
public:
    static void setImportProgress(OrvoModel& model, std::optional<OrvoModel::ImportProgress> progress) {
        model.importProgress_ = progress;
    }
    /// The threads that copy the files of an import.
    static std::size_t importWorkers(const OrvoModel& model) { return model.importWorkers_.threadCount(); }
    /// A poll's read of the device list runs on its own thread until the main
    /// thread takes its result in.
    static bool isReadingDevices(const OrvoModel& model) { return model.isReadingDevices_; }
    /// Runs what the engine and the decoders handed to the main thread, and what
    /// the engine asks of it, without playing on when no sound card runs.
    static void serviceWithoutTime(OrvoModel& model) {
        model.mainQueue_.runPending();
        model.engine_.serviceTransport(0);
    }
    /// A heartbeat that takes in nothing that other threads handed to the main
    /// thread: a decode that has ended meanwhile is taken in by a later heartbeat,
    /// as if it were still running. Without a sound card the transport moves on
    /// by one heartbeat's frames.
    static void heartbeatHoldingHandOvers(OrvoModel& model) {
        const double rate = model.engine_.snapshot().sampleRate;
        model.engine_.serviceTransport(static_cast<std::int64_t>(rate * OrvoModel::tickSeconds));
        model.adoptEngineSnapshot();
        model.mirrorEngineState();
    }
    /// Whether playlist files handed over are still being read.
    static bool isReadingPlaylistFiles(const OrvoModel& model) { return !model.switches_.beingRead().empty(); }
    /// A save nobody asked for, as the model makes one when the songs' facts are in.
    static bool saveAutomatically(OrvoModel& model) { return model.saveAutomatically(); }
    /// The tasks waiting for the save under way to end.
    static std::size_t heldWhileSaving(const OrvoModel& model) { return model.heldWhileSaving_.size(); }
};

} // namespace cadenzio
