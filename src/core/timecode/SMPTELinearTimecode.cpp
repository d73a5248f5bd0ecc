#include "core/timecode/SMPTELinearTimecode.hpp"

namespace cadenzio::SMPTELinearTimecode {
namespace {

constexpr std::array<std::uint8_t, 16> syncWord = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};
constexpr std::size_t syncWordStart = 64;
constexpr std::size_t dropFrameFlag = 10;

/// Writes `value` least significant bit first.
void writeBits(FrameBits& bits, std::size_t start, int value, int count) {
    for (int i = 0; i < count; ++i)
        bits[start + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((value >> i) & 1);
}

/// Units in four bits at `start`, tens in `tensBits` bits eight places later.
void writeBCD(FrameBits& bits, std::size_t start, int value, int tensBits) {
    writeBits(bits, start, value % 10, 4);
    writeBits(bits, start + 8, value / 10, tensBits);
}

/// The polarity bit is 27, or 59 at 25 fps; it makes the count of zeros among
/// bits 0 ... 63 even, so that with the sync word every frame holds an even count.
void applyPolarityCorrection(FrameBits& bits, TimecodeFrameRate rate) {
    const std::size_t polarity = rate == TimecodeFrameRate::fps25 ? 59 : 27;
    int zeros = 0;
    for (std::size_t i = 0; i < syncWordStart; ++i)
        if (i != polarity && bits[i] == 0) ++zeros;
    bits[polarity] = static_cast<std::uint8_t>(zeros % 2);
}

} // namespace

FrameBits logicalBits(const SMPTETimecode::Components& components, TimecodeFrameRate rate) {
    FrameBits bits{};
    writeBCD(bits, 0, components.frames, 2);
    writeBCD(bits, 16, components.seconds, 3);
    writeBCD(bits, 32, components.minutes, 3);
    writeBCD(bits, 48, components.hours, 2);
    bits[dropFrameFlag] = SMPTETimecode::isDropFrame(rate) ? 1 : 0;
    for (std::size_t i = 0; i < syncWord.size(); ++i) bits[syncWordStart + i] = syncWord[i];
    applyPolarityCorrection(bits, rate);
    return bits;
}

} // namespace cadenzio::SMPTELinearTimecode
