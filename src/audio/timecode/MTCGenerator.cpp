/*
 * Turns song positions into MIDI timecode bytes and hands them to the endpoint sink. A position
 * becomes seconds with the offset added, then a serial: a running count of quarter frames from
 * time zero. Starting to play and resetTransportSync set the last sent serial to one before the
 * position's own, and process sends on from there to the buffer's end. The setters and process
 * share this state under the lock, while the static message builders touch none of it.
 */
#include "audio/timecode/MTCGenerator.hpp"

#include "core/timecode/SMPTETimecode.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

std::uint8_t rateCode(TimecodeFrameRate rate) { return static_cast<std::uint8_t>(rate); }

} // namespace

MTCGenerator::MTCGenerator(MIDIEndpointSink* output) : output_(output) {}

void MTCGenerator::configure(TimecodeFrameRate frameRate, double startOffsetSeconds) {
    const std::lock_guard guard(lock_);
    frameRate_ = frameRate;
    startOffsetSeconds_ = startOffsetSeconds;
    // A serial depends on both rate and offset, so an old one means nothing now; a negative one
    // makes process start at its own buffer.
    sentQuarterFrameSerial_ = -1;
}

void MTCGenerator::setDestinationEndpoint(std::uint32_t endpoint) {
    const std::lock_guard guard(lock_);
    destination_ = endpoint;
}

void MTCGenerator::setPlaying(bool playing, std::int64_t samplePosition, double sampleRate) {
    const std::lock_guard guard(lock_);
    isPlaying_ = playing;
    if (!playing || !(sampleRate > 0)) return;
    const double t = timecodeSeconds(samplePosition, sampleRate);
    send(fullFrameMessage(t, frameRate_));
    // One less than the position's serial, so the next process call begins with the quarter frame
    // of this very position.
    sentQuarterFrameSerial_ = quarterFrameSerial(t, frameRate_) - 1;
}

void MTCGenerator::resetTransportSync(std::int64_t samplePosition, double sampleRate) {
    const std::lock_guard guard(lock_);
    if (!(sampleRate > 0)) return;
    sentQuarterFrameSerial_ = quarterFrameSerial(timecodeSeconds(samplePosition, sampleRate), frameRate_) - 1;
}

void MTCGenerator::process(std::int64_t startSamplePosition, std::int64_t frameCount, double sampleRate) {
    const std::lock_guard guard(lock_);
    if (!isPlaying_ || destination_ == 0 || frameCount <= 0 || !(sampleRate > 0)) return;
    const std::int64_t a = quarterFrameSerial(timecodeSeconds(startSamplePosition, sampleRate), frameRate_);
    const std::int64_t b =
        quarterFrameSerial(timecodeSeconds(startSamplePosition + frameCount, sampleRate), frameRate_);
    const std::int64_t last = std::max(a, b);
    // Skips what a jump ahead, or a spell without a destination, left unsent: with 10 sent last
    // and a = 20, the next one sent is 20. A jump back needs resetTransportSync first, because the
    // loop sends nothing while the last serial is at or past the buffer's end.
    if (sentQuarterFrameSerial_ < 0 || sentQuarterFrameSerial_ + 1 < a) sentQuarterFrameSerial_ = a - 1;
    while (sentQuarterFrameSerial_ < last) {
        ++sentQuarterFrameSerial_;
        send(quarterFrameMessage(sentQuarterFrameSerial_, frameRate_));
    }
}

std::array<std::uint8_t, 10> MTCGenerator::fullFrameMessage(double timecodeSeconds, TimecodeFrameRate rate) {
    const auto tc = SMPTETimecode::componentsFromSeconds(timecodeSeconds, rate);
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    return {0xF0,
            0x7F,
            0x7F,
            0x01,
            0x01,
            byte(32 * rateCode(rate) + tc.hours % 32),
            byte(tc.minutes % 128),
            byte(tc.seconds % 128),
            byte(tc.frames % 128),
            0xF7};
}

std::array<std::uint8_t, 2> MTCGenerator::quarterFrameMessage(std::int64_t serial, TimecodeFrameRate rate) {
    // The quarter frame belongs to timecode time serial / 4 frames: its frame is serial / 4.
    const auto tc = SMPTETimecode::componentsFromFrameNumber(std::max<std::int64_t>(serial, 0) / 4, rate);
    // A round of eight pieces takes two frames: serial 13 is piece 5 of frame 3, and with 37
    // minutes (0x25) its data byte is 5 × 16 + 2 = 82.
    const int piece = static_cast<int>(std::max<std::int64_t>(serial, 0) % 8);
    int nibble = 0;
    switch (piece) {
    case 0: nibble = tc.frames & 0x0F; break;
    case 1: nibble = (tc.frames >> 4) & 0x0F; break;
    case 2: nibble = tc.seconds & 0x0F; break;
    case 3: nibble = (tc.seconds >> 4) & 0x07; break;
    case 4: nibble = tc.minutes & 0x0F; break;
    case 5: nibble = (tc.minutes >> 4) & 0x07; break;
    case 6: nibble = tc.hours & 0x0F; break;
    // The rate code sits above the fifth bit of the hours: hour 17 with rate code 1 gives 1 + 2 =
    // 3.
    default: nibble = ((tc.hours >> 4) & 0x01) + 2 * rateCode(rate); break;
    }
    return {0xF1, static_cast<std::uint8_t>(piece * 16 + nibble)};
}

std::int64_t MTCGenerator::quarterFrameSerial(double timecodeSeconds, TimecodeFrameRate rate) {
    // fmax returns the other operand for a NaN, so a time that is not a number counts as 0.
    const double quarters = std::fmax(timecodeSeconds, 0) * SMPTETimecode::framesPerSecondForLTCBitClock(rate) * 4;
    // Casting a double this large would be undefined; half the maximum leaves room for the
    // callers' + 1 and - 1.
    if (!(quarters < 9223372036854775808.0)) return std::numeric_limits<std::int64_t>::max() / 2; // 2^63
    return static_cast<std::int64_t>(quarters);
}

// Callers already hold the lock; taking it here or in send would deadlock, as std::mutex is not
// recursive.
double MTCGenerator::timecodeSeconds(std::int64_t samplePosition, double sampleRate) const {
    return static_cast<double>(samplePosition) / sampleRate + startOffsetSeconds_;
}

void MTCGenerator::send(std::span<const std::uint8_t> bytes) {
    if (destination_ == 0 || output_ == nullptr || bytes.empty()) return;
    output_->sendTo(destination_, bytes);
}

} // namespace cadenzio
