/*
 * Turns a skip reason into a localized sentence, putting the channel count into the one that needs
 * it.
 */
#include "core/import/ImportSkipReason.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {

std::string ImportSkipReason::message() const {
    switch (kind) {
    case Kind::tooManyChannels: return L("%ld channels – only mono and stereo are supported for now", channelCount);
    case Kind::unsupportedFormat: return L("unsupported format");
    case Kind::unreadable: return L("the file cannot be read");
    case Kind::trackLimitReached: return L("the song already has the maximum number of tracks");
    case Kind::videoNotSupportedInBatch: return L("video is imported through a video track");
    }
    // Reached only when the kind holds no declared enumerator; each declared one returns above.
    return {};
}

} // namespace cadenzio
