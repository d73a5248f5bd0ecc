#include "audio/device/AudioEngineError.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {
namespace {

std::string describe(AudioEngineError::Kind kind, std::int32_t status) {
    switch (kind) {
    case AudioEngineError::Kind::ioProcCreationFailed:
        return L("the output callback could not be installed (status %d)", status);
    case AudioEngineError::Kind::deviceStartFailed: return L("the device did not start (status %d)", status);
    case AudioEngineError::Kind::sampleRateSetFailed: return L("the sample rate could not be set (status %d)", status);
    case AudioEngineError::Kind::deviceNotFound: return L("the device was not found");
    case AudioEngineError::Kind::noDeviceSelected: return L("no device is selected");
    }
    return {};
}

} // namespace

AudioEngineError::AudioEngineError(Kind kind, std::int32_t status)
    : std::runtime_error(describe(kind, status)), kind_(kind), status_(status) {}

} // namespace cadenzio
