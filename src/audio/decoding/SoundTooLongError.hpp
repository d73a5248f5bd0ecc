// A file whose sound is longer than one song may hold in memory
// (DecodedSoundLimit): refused before it is decoded when the file states its
// length, and at the limit when the file holds more than it states or does not
// state how long it is.
#pragma once

#include "core/localization/LocalizedError.hpp"

#include <optional>

namespace cadenzio {

class SoundTooLongError : public LocalizedError {
public:
    /// `statedSeconds`: the sound's length as the file states it; none when the
    /// sound went on past the limit although the file stated less.
    SoundTooLongError(std::optional<double> statedSeconds, double limitSeconds);
    /// The sound went on past the limit in a file that does not state its length.
    static SoundTooLongError ofUnstatedLength(double limitSeconds);

    const std::optional<double>& statedSeconds() const { return statedSeconds_; }
    double limitSeconds() const { return limitSeconds_; }

private:
    SoundTooLongError(LocalizedText description, std::optional<double> statedSeconds, double limitSeconds);

    std::optional<double> statedSeconds_;
    double limitSeconds_;
};

} // namespace cadenzio
