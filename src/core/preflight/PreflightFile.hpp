// One media file that the pre-show check reads before it judges the show.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/TrackKind.hpp"

#include <string>

namespace cadenzio {

struct PreflightFile {
    Uuid trackID;
    Uuid songID;
    std::string trackName;
    TrackKind kind = TrackKind::audioStereo;
    /// The track's media path, relative to the show's media folder, as stored.
    std::string relativePath;

    friend bool operator==(const PreflightFile&, const PreflightFile&) = default;
};

} // namespace cadenzio
