// Why the output driver could not select or start a device, described in the
// interface language. The application shows its own sentence around it.
#pragma once

#include "core/localization/LocalizedError.hpp"

#include <cstdint>

namespace cadenzio {

class AudioEngineError : public LocalizedError {
public:
    enum class Kind { ioProcCreationFailed, deviceStartFailed, sampleRateSetFailed, deviceNotFound, noDeviceSelected };

    static AudioEngineError ioProcCreationFailed(std::int32_t status) { return {Kind::ioProcCreationFailed, status}; }
    static AudioEngineError deviceStartFailed(std::int32_t status) { return {Kind::deviceStartFailed, status}; }
    static AudioEngineError sampleRateSetFailed(std::int32_t status) { return {Kind::sampleRateSetFailed, status}; }
    static AudioEngineError deviceNotFound() { return {Kind::deviceNotFound, 0}; }
    static AudioEngineError noDeviceSelected() { return {Kind::noDeviceSelected, 0}; }

    Kind kind() const { return kind_; }
    /// The back end's status code; 0 for the cases without one.
    std::int32_t status() const { return status_; }

private:
    AudioEngineError(Kind kind, std::int32_t status);

    Kind kind_;
    std::int32_t status_;
};

} // namespace cadenzio
