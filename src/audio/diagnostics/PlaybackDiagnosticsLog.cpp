/*
 * Turns engine events into single lines of text, each built on the caller's stack and then handed
 * to the writer. Most operations keep no state. noteRenderBuffer and flushPlaybackPeak share the
 * session peak under lock_: the first raises it, the second reads and resets it. The lock is
 * released before a line is formatted or queued, so a thread that logs never makes the render
 * thread wait for that work.
 */
#include "audio/diagnostics/PlaybackDiagnosticsLog.hpp"

#include "audio/diagnostics/TransportCommandSummary.hpp"

namespace cadenzio {
namespace {

constexpr std::uint64_t kRenderLineInterval = 250;
// In samples, and the position must move by more than this: at 48 kHz it is half a second.
constexpr std::uint64_t kRenderLineMinimumMove = 24000;
constexpr float kAudiblePeak = 0.001f;

DiagnosticsLine& appendOptional(DiagnosticsLine& line, const std::optional<std::int64_t>& value) {
    return value ? line.append(*value) : line.append("nil");
}

} // namespace

PlaybackDiagnosticsLog::PlaybackDiagnosticsLog(std::optional<std::filesystem::path> logFile)
    : writer_(std::move(logFile)) {}

void PlaybackDiagnosticsLog::logDeviceStreamFormat(std::string_view phase, std::string_view summary) {
    DiagnosticsLine line;
    line.append("DEVICE ").append(phase).append(": ").append(summary);
    writer_.write(line.text());
}

void PlaybackDiagnosticsLog::logCommand(const TransportCommand& command, bool onAudioThread) {
    // Tested before the line is built, so a command that is left out costs no formatting.
    if (!TransportCommandSummary::isLogged(command)) return;
    DiagnosticsLine line;
    line.append(onAudioThread ? "CMD [audio] " : "CMD [main/offline] ");
    TransportCommandSummary::append(line, command);
    writer_.write(line.text());
}

void PlaybackDiagnosticsLog::logReloadEngine(std::string_view reason, std::int64_t playlistIndex,
                                             const std::optional<Uuid>& songID) {
    DiagnosticsLine line;
    line.append("RELOAD ").append(reason).append(" idx=").append(playlistIndex).append(" song=");
    line.append(songID ? songID->string() : "nil");
    writer_.write(line.text());
}

void PlaybackDiagnosticsLog::logLoadSong(std::string_view title, double durationSeconds, std::int64_t pcmTracks,
                                         std::int64_t totalPCMFrames, std::optional<std::int64_t> endSample,
                                         double sampleRate) {
    DiagnosticsLine line;
    line.append("LOAD «").append(title).append("» dur=").appendFixed(durationSeconds, 3);
    line.append(" pcmTracks=").append(pcmTracks).append(" maxFrames=").append(totalPCMFrames).append(" endSample=");
    appendOptional(line, endSample).append(" rate=").appendFixed(sampleRate, 1);
    writer_.write(line.text());
}

void PlaybackDiagnosticsLog::noteRenderBuffer(TransportState transportState, std::int64_t samplePosition,
                                              std::optional<std::int64_t> endSample, std::int64_t /*frameCount*/,
                                              std::int64_t /*channelCount*/, float peak, float peakL, float peakR,
                                              std::int64_t /*playFadeInRemaining*/, std::int64_t /*crossfadeRemaining*/,
                                              bool allAudioTracksMuted, std::int64_t pcmTrackCount) {
    std::uint64_t buffer = 0;
    {
        std::lock_guard guard(lock_);
        // Incremented before it is read, so the first buffer is number 1 and the first RENDER line
        // can come at buffer 250. The local copy lets the later interval test run without the
        // lock.
        buffer = ++renderBuffers_;
    }
    // Not tied to the render interval: each buffer that meets all three conditions writes its own
    // line, at error level.
    if (peak > kAudiblePeak && allAudioTracksMuted && transportState == TransportState::playing) {
        DiagnosticsLine line;
        line.append("PEAK_WHILE_MUTED (check LTC/MIDI tracks) L=").appendFixed(peakL, 4);
        line.append(" R=").appendFixed(peakR, 4).append(" pos=").append(samplePosition);
        line.append(" pcm=").append(pcmTrackCount);
        writer_.write(line.text(), DiagnosticsFileWriter::Level::error);
    }
    {
        std::lock_guard guard(lock_);
        // Must stay ahead of the interval return below, or the session peak would miss 249 of 250
        // buffers. A NaN peak fails the comparison and leaves the stored value alone.
        if (peak > sessionPeak_) sessionPeak_ = peak;
    }
    if (buffer % kRenderLineInterval != 0) return;
    {
        std::lock_guard guard(lock_);
        // The distance as an unsigned magnitude, which cannot overflow.
        const auto position = static_cast<std::uint64_t>(samplePosition);
        const auto last = static_cast<std::uint64_t>(lastSummarySample_);
        const std::uint64_t distance = samplePosition >= lastSummarySample_ ? position - last : last - position;
        // The stored position changes only when a RENDER line is due, so small moves add up over
        // several checks. A jump back counts like a move forward: from 96000 to 0 the distance is
        // 96000. From the initial -1, position 23999 is still too near and 24000 is enough. A
        // position that stands still writes nothing.
        if (distance <= kRenderLineMinimumMove) return;
        lastSummarySample_ = samplePosition;
    }
    DiagnosticsLine line;
    line.append("RENDER #")
        .append(buffer)
        .append(" ")
        .append(rawValue(transportState))
        .append(" pos=")
        .append(samplePosition);
    line.append(" end=");
    appendOptional(line, endSample).append(" peak=").appendFixed(peak, 4);
    line.append(" mutedAll=").appendBool(allAudioTracksMuted).append(" pcm=").append(pcmTrackCount);
    writer_.write(line.text());
}

void PlaybackDiagnosticsLog::logSongEnd(std::int64_t position, std::int64_t endSample, std::int64_t frameCount,
                                        std::string_view songTitle, std::string_view action) {
    DiagnosticsLine line;
    line.append("SONG_END pos=").append(position).append(" end=").append(endSample).append(" buf=").append(frameCount);
    line.append(" «").append(songTitle).append("» → ").append(action);
    writer_.write(line.text(), DiagnosticsFileWriter::Level::standard,
                  DiagnosticsFileWriter::Destination::systemLogOnly);
}

void PlaybackDiagnosticsLog::logPlaybackSession(std::string_view message) { writer_.write(message); }

void PlaybackDiagnosticsLog::flushPlaybackPeak(std::string_view label) {
    float peak = 0;
    {
        // Reading and resetting under one hold of the lock puts each peak into exactly one SESSION
        // line; with two holds, a peak noted in between would be lost.
        std::lock_guard guard(lock_);
        peak = sessionPeak_;
        sessionPeak_ = 0;
    }
    DiagnosticsLine line;
    line.append("SESSION ").append(label).append(" peak=").appendFixed(peak, 4);
    writer_.write(line.text());
}

} // namespace cadenzio
