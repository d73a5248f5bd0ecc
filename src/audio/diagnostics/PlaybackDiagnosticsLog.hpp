// The playback diagnostics log: what the engine did, line by line, so that a
// report after a show can say what happened. Keeps the per-buffer counters and
// builds each line; the writer thread puts it into the system log and the file.
// Every operation may be called from any thread, the render thread included:
// none of them allocates, waits for the file or holds a lock for more than a
// few loads and stores.
#pragma once

#include "audio/diagnostics/DiagnosticsFileWriter.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/transport/TransportCommand.hpp"
#include "core/transport/TransportState.hpp"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

namespace cadenzio {

class PlaybackDiagnosticsLog {
public:
    /// Without a file, lines go to the system log only.
    explicit PlaybackDiagnosticsLog(std::optional<std::filesystem::path> logFile);

    /// "DEVICE <phase>: <summary>".
    void logDeviceStreamFormat(std::string_view phase, std::string_view summary);
    /// "CMD [audio] <summary>" on the render thread, else "CMD [main/offline] <summary>";
    /// nothing for the mix and automation commands.
    void logCommand(const TransportCommand& command, bool onAudioThread);
    /// "RELOAD <reason> idx=<index> song=<id or nil>".
    void logReloadEngine(std::string_view reason, std::int64_t playlistIndex, const std::optional<Uuid>& songID);
    /// "LOAD «<title>» dur=… pcmTracks=… maxFrames=… endSample=… rate=…".
    void logLoadSong(std::string_view title, double durationSeconds, std::int64_t pcmTracks,
                     std::int64_t totalPCMFrames, std::optional<std::int64_t> endSample, double sampleRate);
    /// Counts one rendered buffer; writes RENDER every 250th buffer while the
    /// position moves, and PEAK_WHILE_MUTED for sound while every audio track is
    /// muted. Frame count, channel count and the two remainders are not written.
    void noteRenderBuffer(TransportState transportState, std::int64_t samplePosition,
                          std::optional<std::int64_t> endSample, std::int64_t frameCount, std::int64_t channelCount,
                          float peak, float peakL, float peakR, std::int64_t playFadeInRemaining,
                          std::int64_t crossfadeRemaining, bool allAudioTracksMuted, std::int64_t pcmTrackCount);
    /// "SONG_END …", to the system log only.
    void logSongEnd(std::int64_t position, std::int64_t endSample, std::int64_t frameCount, std::string_view songTitle,
                    std::string_view action);
    /// A finished message, written unchanged.
    void logPlaybackSession(std::string_view message);
    /// "SESSION <label> peak=…" with the highest peak since the last such line, which starts again at 0.
    void flushPlaybackPeak(std::string_view label);

    /// Returns once every line logged before this call has been written.
    void waitUntilWritten() { writer_.waitUntilWritten(); }

private:
    std::mutex lock_;
    std::uint64_t renderBuffers_ = 0;
    std::int64_t lastSummarySample_ = -1;
    float sessionPeak_ = 0;
    DiagnosticsFileWriter writer_;
};

} // namespace cadenzio
