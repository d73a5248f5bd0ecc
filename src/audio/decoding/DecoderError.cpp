/*
 * Turns each decoder error code into the sentence that its LocalizedError base carries, while the
 * code itself is kept for callers to compare.
 */
#include "audio/decoding/DecoderError.hpp"

namespace cadenzio {
namespace {

LocalizedText description(DecoderError::Code code) {
    switch (code) {
    case DecoderError::Code::bufferAllocationFailed:
        return LocalizedText("The audio is too long to be held in memory.");
    case DecoderError::Code::conversionFailed:
        return LocalizedText("The audio cannot be converted to the playback sample rate.");
    case DecoderError::Code::noFloatData: return LocalizedText("The decoded audio holds no samples.");
    }
    // Reached only by a value outside the three enumerators, which gets an empty text.
    return {};
}

} // namespace

DecoderError::DecoderError(Code code) : LocalizedError(description(code)), code_(code) {}

} // namespace cadenzio
