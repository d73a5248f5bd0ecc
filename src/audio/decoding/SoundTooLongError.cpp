#include "audio/decoding/SoundTooLongError.hpp"

#include "core/timing/PlaylistTiming.hpp"

namespace cadenzio {
namespace {

LocalizedText description(const std::optional<double>& statedSeconds, double limitSeconds) {
    const std::string limit = PlaylistTiming::format(limitSeconds);
    if (statedSeconds)
        return LocalizedText("The sound lasts %@, and this computer holds at most %@ of sound in memory for one song",
                             PlaylistTiming::format(*statedSeconds), limit);
    return LocalizedText("The sound lasts longer than the file states, and this computer holds at most %@ of sound in "
                         "memory for one song",
                         limit);
}

} // namespace

SoundTooLongError::SoundTooLongError(std::optional<double> statedSeconds, double limitSeconds)
    : LocalizedError(description(statedSeconds, limitSeconds)), statedSeconds_(statedSeconds),
      limitSeconds_(limitSeconds) {}

} // namespace cadenzio
