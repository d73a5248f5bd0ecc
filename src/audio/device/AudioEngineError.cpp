#include "audio/device/AudioEngineError.hpp"

#include "core/text/Format.hpp"

namespace cadenzio {
namespace {

std::string describe(AudioEngineError::Kind kind, std::int32_t status) {
    switch (kind) {
    case AudioEngineError::Kind::ioProcCreationFailed:
        return format("the output callback could not be installed (status %d)", {status});
    case AudioEngineError::Kind::deviceStartFailed: return format("the device did not start (status %d)", {status});
    case AudioEngineError::Kind::sampleRateSetFailed:
        return format("the sample rate could not be set (status %d)", {status});
    case AudioEngineError::Kind::deviceNotFound: return "the device was not found";
    case AudioEngineError::Kind::noDeviceSelected: return "no device is selected";
    }
    return {};
}

} // namespace

AudioEngineError::AudioEngineError(Kind kind, std::int32_t status)
    : std::runtime_error(describe(kind, status)), kind_(kind), status_(status) {}

} // namespace cadenzio
