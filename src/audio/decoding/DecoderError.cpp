#include "audio/decoding/DecoderError.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {
namespace {

std::string description(DecoderError::Code code) {
    switch (code) {
    case DecoderError::Code::bufferAllocationFailed: return L("The audio is too long to be held in memory.");
    case DecoderError::Code::conversionFailed: return L("The audio cannot be converted to the playback sample rate.");
    case DecoderError::Code::noFloatData: return L("The decoded audio holds no samples.");
    }
    return {};
}

} // namespace

DecoderError::DecoderError(Code code) : std::runtime_error(description(code)), code_(code) {}

} // namespace cadenzio
