/*
 * Mixes linear timecode into one channel of an interleaved buffer as a two-level signal. Each
 * sample's level is derived from its absolute position: position gives the bit cell, the cell
 * gives frame and bit, and the bit decides where the level flips. Since no phase is carried over
 * between calls, the position passed in is all that joins consecutive blocks.
 */
#include "audio/timecode/LTCGenerator.hpp"

#include "core/timecode/SMPTELinearTimecode.hpp"
#include "core/timecode/SMPTETimecode.hpp"

#include <array>
#include <cmath>

namespace cadenzio {
namespace {

constexpr int bitsPerFrame = 80;
constexpr float levelPerGain = 0.45f;
/// Bit cells beyond this are not counted exactly in a double; no real timecode comes near.
constexpr double largestCell = 4503599627370496.0; // 2^52

/// One frame's bits and, per cell, whether its first half is inverted from the
/// frame's starting level (cell index plus the 1 bits before it, odd or even).
struct FrameLevels {
    std::int64_t frame = -1;
    SMPTELinearTimecode::FrameBits bits{};
    std::array<bool, bitsPerFrame> invertedAtStart{};

    void load(std::int64_t frameNumber, TimecodeFrameRate rate) {
        frame = frameNumber;
        bits = SMPTELinearTimecode::logicalBits(SMPTETimecode::componentsFromFrameNumber(frameNumber, rate), rate);
        int changes = 0;
        for (int k = 0; k < bitsPerFrame; ++k) {
            invertedAtStart[static_cast<std::size_t>(k)] = changes % 2 == 1;
            // The level flips at the start of each cell and once more in the middle of a 1. Bits
            // 1, 0, 1 give 0, 2 and 3 changes before their cells, so only the third starts
            // inverted. Counting restarts with each frame, so the flip at a frame boundary depends
            // on the frame holding an even number of 1 bits.
            changes += 1 + bits[static_cast<std::size_t>(k)];
        }
    }
};

} // namespace

void LTCGenerator::render(float* samples, std::int64_t frameCount, std::int64_t startSamplePosition,
                          TimecodeFrameRate frameRate, double startOffsetSeconds, int outputChannel,
                          int outputChannelCount, double sampleRate, float gain) const noexcept {
    if (frameCount < 1 || !(sampleRate > 0) || outputChannel < 0 || outputChannel >= outputChannelCount) return;
    const double bitRate = bitsPerFrame * SMPTETimecode::framesPerSecondForLTCBitClock(frameRate);
    const auto cellAt = [&](std::int64_t i) {
        return bitRate * (startOffsetSeconds + static_cast<double>(startSamplePosition + i) / sampleRate);
    };
    // The position changes linearly with the index, so checking both ends covers the whole block.
    // The negated comparisons also reject infinities and non-numbers, which must not reach the
    // integer cast in the loop.
    const double first = cellAt(0), last = cellAt(frameCount - 1);
    if (!(std::fabs(first) < largestCell) || !(std::fabs(last) < largestCell)) return;

    const float amplitude = gain > 0 && std::isfinite(gain) ? gain * levelPerGain : 0.0f;
    FrameLevels levels;
    for (std::int64_t i = 0; i < frameCount; ++i) {
        const double x = cellAt(i);
        const double cell = std::floor(x);
        const auto v = static_cast<std::int64_t>(cell);
        // Division rounding down, for positions before zero: cell -1 gives frame -1 and bit 79,
        // where plain division would give frame 0 and the invalid index -1.
        const std::int64_t frame = v >= 0 ? v / bitsPerFrame : (v - bitsPerFrame + 1) / bitsPerFrame;
        const auto k = static_cast<std::size_t>(v - frame * bitsPerFrame);
        if (frame != levels.frame) levels.load(frame, frameRate);

        bool inverted = levels.invertedAtStart[k];
        if (levels.bits[k] == 1 && x - cell >= 0.5) inverted = !inverted;
        // Added to what the channel already holds, so the caller must clear the buffer if it wants
        // timecode alone.
        samples[i * outputChannelCount + outputChannel] += inverted ? -amplitude : amplitude;
    }
}

} // namespace cadenzio
