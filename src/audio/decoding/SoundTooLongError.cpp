/*
 * Builds the message for sound that exceeds what one song may hold, formatting the lengths as
 * playlist times. The wording depends on whether the file stated a length that is too long, stated
 * one that proved too short, or stated none.
 */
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

// Without stated seconds this means the file understated its length; a file that states nothing
// goes through ofUnstatedLength() instead.
SoundTooLongError::SoundTooLongError(std::optional<double> statedSeconds, double limitSeconds)
    : SoundTooLongError(description(statedSeconds, limitSeconds), statedSeconds, limitSeconds) {}

// Also stores no stated seconds, so only the text tells this case from an understated length.
SoundTooLongError SoundTooLongError::ofUnstatedLength(double limitSeconds) {
    return SoundTooLongError(LocalizedText("The sound lasts longer than this computer holds in memory for one song: at "
                                           "most %@ of sound",
                                           PlaylistTiming::format(limitSeconds)),
                             std::nullopt, limitSeconds);
}

SoundTooLongError::SoundTooLongError(LocalizedText description, std::optional<double> statedSeconds,
                                     double limitSeconds)
    : LocalizedError(std::move(description)), statedSeconds_(statedSeconds), limitSeconds_(limitSeconds) {}

} // namespace cadenzio
