// The process's one playback diagnostics log, "playback.log" in the state
// folder, created on first use. Tests point $XDG_STATE_HOME at a folder of
// their own before the first line.
#pragma once

#include "audio/diagnostics/PlaybackDiagnosticsLog.hpp"

#include <filesystem>

namespace cadenzio::AudioPlaybackDiagnostics {

/// $XDG_STATE_HOME/Cadenzio/playback.log.
std::filesystem::path logFileURL();

/// The shared log; every operation of PlaybackDiagnosticsLog is called on it.
PlaybackDiagnosticsLog& shared();

} // namespace cadenzio::AudioPlaybackDiagnostics
