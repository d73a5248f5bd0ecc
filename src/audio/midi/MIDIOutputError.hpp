// Why the MIDI output could not be created, with the status the failing call
// of the MIDI system returned. The application shows its own sentence around
// the description.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace cadenzio {

class MIDIOutputError : public std::runtime_error {
public:
    enum class Kind { clientCreationFailed, portCreationFailed };

    static MIDIOutputError clientCreationFailed(std::int32_t status) { return {Kind::clientCreationFailed, status}; }
    static MIDIOutputError portCreationFailed(std::int32_t status) { return {Kind::portCreationFailed, status}; }

    Kind kind() const { return kind_; }
    std::int32_t status() const { return status_; }

private:
    MIDIOutputError(Kind kind, std::int32_t status);

    Kind kind_;
    std::int32_t status_;
};

} // namespace cadenzio
