/*
 * Turns the kind of an output-driver error into a localized description, which the constructor
 * hands to the base class while it keeps kind and status for callers. Only the three kinds that
 * come with a back-end status print it.
 */
#include "audio/device/AudioEngineError.hpp"

namespace cadenzio {
namespace {

LocalizedText describe(AudioEngineError::Kind kind, std::int32_t status) {
    switch (kind) {
    case AudioEngineError::Kind::ioProcCreationFailed:
        return LocalizedText("the output callback could not be installed (status %d)", status);
    case AudioEngineError::Kind::deviceStartFailed:
        return LocalizedText("the device did not start (status %d)", status);
    case AudioEngineError::Kind::sampleRateSetFailed:
        return LocalizedText("the sample rate could not be set (status %d)", status);
    case AudioEngineError::Kind::deviceNotFound: return LocalizedText("the device was not found");
    case AudioEngineError::Kind::noDeviceSelected: return LocalizedText("no device is selected");
    }
    // Reached only with a value outside the enumerators, since each case returns.
    return {};
}

} // namespace

AudioEngineError::AudioEngineError(Kind kind, std::int32_t status)
    : LocalizedError(describe(kind, status)), kind_(kind), status_(status) {}

} // namespace cadenzio
