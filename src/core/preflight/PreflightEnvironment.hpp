// The facts about the running system that the pre-show check judges: saving,
// the sound card, MIDI outputs, picture outputs and videos, remote devices, the
// keep-awake setting, the playlist to play, the click and the load figures. The
// host gathers them; the checker never asks the system itself. A fact that could
// not be read is left at none where the field allows it.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/preflight/PreflightPerformance.hpp"
#include "core/preflight/PreflightVideoMonitor.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cadenzio {

struct PreflightEnvironment {
    /// The show exists on disk (before the first save no recording can be checked).
    bool isShowSaved = false;
    bool hasUnsavedChanges = false;
    /// The selected sound card; none when no card is selected.
    std::optional<std::string> audioDeviceName;
    /// Output channels of that card; none when not available.
    std::optional<std::int64_t> audioDeviceChannelCount;
    /// The selected card is connected and running.
    bool audioDeviceRunning = false;
    /// Ids of the MIDI outputs present now.
    std::unordered_set<std::string> midiDestinationIDs;
    /// The output that shows the video.
    PreflightVideoMonitor videoMonitor = PreflightVideoMonitor::Off{};
    /// The output that shows the countdown and the texts (the stage screen).
    PreflightVideoMonitor countdownMonitor = PreflightVideoMonitor::Off{};
    /// The video and the countdown go to the same monitor.
    bool outputsShareMonitor = false;
    std::int64_t remoteClientCount = 0;
    /// The setting that keeps the computer awake during the show is on.
    bool keepAwake = false;
    /// The playlist that is to be played.
    std::optional<Uuid> activePlaylistID;
    /// The click is switched on for the whole show.
    bool clickEnabled = false;
    /// Refresh rate of the video monitor in Hz; none when not available.
    std::optional<double> videoOutputRefreshHz;
    /// Frames per second of each video whose rate is known, by video track id.
    std::unordered_map<Uuid, double> videoFrameRates;
    /// Refresh rates in Hz the video monitor can be switched to, in order.
    std::vector<double> videoMonitorRefreshOptions;
    /// Video tracks that already have a copy converted for smooth playback.
    std::unordered_set<Uuid> convertedVideoTrackIDs;
    /// None when not measured.
    std::optional<PreflightPerformance> performance;
    /// The card's sample rate in Hz; none when not available.
    std::optional<double> audioDeviceSampleRate;
    /// The card's previous rate in Hz after the card changed its rate; none when it has not.
    std::optional<double> audioSampleRateChangedFrom;
};

} // namespace cadenzio
