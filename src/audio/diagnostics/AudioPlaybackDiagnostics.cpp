/*
 * Builds the log on the first call of `shared`, which fixes its path for the life of the process.
 */
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"

#include "core/io/XdgFolders.hpp"

namespace cadenzio::AudioPlaybackDiagnostics {

std::filesystem::path logFileURL() { return XdgFolders::stateHome() / "Cadenzio" / "playback.log"; }

PlaybackDiagnosticsLog& shared() {
    static PlaybackDiagnosticsLog log(logFileURL());
    return log;
}

} // namespace cadenzio::AudioPlaybackDiagnostics
