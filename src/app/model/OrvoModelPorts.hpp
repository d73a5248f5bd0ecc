// Everything the application model reaches outside itself, handed in when it is
// made: the settings store, the environment, the output devices and the MIDI
// output of its engine, the clock, the main thread's timers, the question
// dialogs, the file panels, the work a save waits for, the key monitor, the
// display-awake activity and where the phone remote listens. The window passes
// the real ones, tests pass fakes; a port left empty stands for something this
// process does not have.
#pragma once

#include "app/model/OrvoEnvironment.hpp"
#include "app/model/ports/OrvoBusyWork.hpp"
#include "app/model/ports/OrvoDisplayAwake.hpp"
#include "app/model/ports/OrvoFilePanels.hpp"
#include "app/model/ports/OrvoKeyMonitor.hpp"
#include "app/model/ports/OrvoQuestionPresenter.hpp"
#include "app/model/ports/OrvoScheduler.hpp"
#include "audio/device/AudioDeviceSystem.hpp"
#include "audio/engine/PlaybackEngine.hpp"
#include "core/foundation/Date.hpp"
#include "core/product/CadenzioConstants.hpp"
#include "core/reports/ProblemReport.hpp"
#include "core/settings/SettingsStore.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cadenzio {

class OrvoUpdater;

struct OrvoModelPorts {
    std::shared_ptr<SettingsStore> settings = SettingsStore::standard();
    OrvoEnvironment environment = OrvoEnvironment::fromProcess();
    /// Must outlive the model.
    AudioDeviceSystem* devices = &AudioDeviceSystem::shared();
    PlaybackEngine::MIDIOutputFactory makeMIDIOutput = PlaybackEngine::systemMIDIOutput;
    std::function<Date()> now = &Date::now;
    std::shared_ptr<OrvoScheduler> scheduler;
    std::shared_ptr<OrvoQuestionPresenter> questions;
    std::shared_ptr<OrvoFilePanels> filePanels;
    /// Runs the file work of the saves the operator asks for while the window
    /// goes on; none: it runs on the main thread, which waits for it.
    std::shared_ptr<OrvoBusyWork> busyWork;
    std::shared_ptr<OrvoKeyMonitor> keyMonitor;
    std::shared_ptr<OrvoDisplayAwake> displayAwake;
    /// Holds back the start-up's steps after the working folder (the audio, the
    /// remembered position, the phone remote, the crash check, the key monitor,
    /// the display-awake activity, the heartbeat, the measuring) until the window
    /// has painted: it is handed those steps and runs them once. None: they run at once.
    std::function<void(std::function<void()>)> afterFirstPaint;
    /// The phone remote's TCP port (0: any free port) and whether it announces itself with Bonjour.
    std::uint16_t remotePort = CadenzioConstants::orvoSyncPort;
    bool advertisesRemote = true;
    /// Where problem reports and crash reports are uploaded.
    std::string reportEndpoint = ProblemReport::endpoint();
    /// The update driver, kept busy while music plays or is paused; none in a
    /// process that does not update itself.
    std::shared_ptr<OrvoUpdater> updater;
};

} // namespace cadenzio
