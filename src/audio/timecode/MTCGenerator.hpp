// Sends MIDI timecode for one MTC track: a full-frame message when the transport
// starts playing and quarter-frame messages while it plays, sent as each buffer
// is rendered. Its settings are changed from the main thread while the render
// thread processes buffers, so one short lock guards them; sends never block.
#pragma once

#include "audio/midi/MIDIEndpointSink.hpp"
#include "core/model/TimecodeFrameRate.hpp"

#include <array>
#include <cstdint>
#include <mutex>

namespace cadenzio {

class MTCGenerator {
public:
    /// `output` (may be null) must outlive the generator.
    explicit MTCGenerator(MIDIEndpointSink* output);
    MTCGenerator(const MTCGenerator&) = delete;
    MTCGenerator& operator=(const MTCGenerator&) = delete;

    /// Stores the rate and the offset added to the song position, and forgets
    /// which quarter frame was sent last.
    void configure(TimecodeFrameRate frameRate, double startOffsetSeconds);
    /// 0 sends nowhere.
    void setDestinationEndpoint(std::uint32_t endpoint);
    /// Starting to play sends the full frame of the position and lines the quarter
    /// frames up with it; stopping sends nothing.
    void setPlaying(bool playing, std::int64_t samplePosition, double sampleRate);
    /// Lines the quarter frames up with a new position without sending anything.
    void resetTransportSync(std::int64_t samplePosition, double sampleRate);
    /// Sends the quarter frames from the last one sent up to the end of the buffer;
    /// quarter frames skipped by a jump ahead are not sent late.
    void process(std::int64_t startSamplePosition, std::int64_t frameCount, double sampleRate);

    /// F0 7F 7F 01 01, rate code and hours, minutes, seconds, frames, F7.
    static std::array<std::uint8_t, 10> fullFrameMessage(double timecodeSeconds, TimecodeFrameRate rate);
    /// F1 and piece × 16 + the piece's nibble of the timecode of quarter frame `serial`.
    static std::array<std::uint8_t, 2> quarterFrameMessage(std::int64_t serial, TimecodeFrameRate rate);
    /// ⌊max(t, 0) × frames per second × 4⌋.
    static std::int64_t quarterFrameSerial(double timecodeSeconds, TimecodeFrameRate rate);

private:
    std::mutex lock_;
    MIDIEndpointSink* const output_;
    std::uint32_t destination_ = 0;
    TimecodeFrameRate frameRate_ = TimecodeFrameRate::fps25;
    double startOffsetSeconds_ = 0;
    bool isPlaying_ = false;
    /// Negative while none was sent.
    std::int64_t sentQuarterFrameSerial_ = -1;

    double timecodeSeconds(std::int64_t samplePosition, double sampleRate) const;
    void send(std::span<const std::uint8_t> bytes);
};

} // namespace cadenzio
