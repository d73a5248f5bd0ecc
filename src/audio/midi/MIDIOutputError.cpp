/*
 * Builds the error's text from its kind and the status code, so what() carries both.
 */
#include "audio/midi/MIDIOutputError.hpp"

#include "core/text/Format.hpp"

namespace cadenzio {
namespace {

std::string describe(MIDIOutputError::Kind kind, std::int32_t status) {
    switch (kind) {
    case MIDIOutputError::Kind::clientCreationFailed:
        return format("the MIDI client could not be created (status %d)", {status});
    case MIDIOutputError::Kind::portCreationFailed:
        return format("the MIDI output port could not be created (status %d)", {status});
    }
    return {};
}

} // namespace

// The base class is initialised before the members, so describe() works on the parameters rather
// than on kind_ and status_.
MIDIOutputError::MIDIOutputError(Kind kind, std::int32_t status)
    : std::runtime_error(describe(kind, status)), kind_(kind), status_(status) {}

} // namespace cadenzio
