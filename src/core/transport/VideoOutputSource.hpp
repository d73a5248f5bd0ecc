// What the video monitor shows at a moment.
#pragma once

#include <cstdint>

namespace cadenzio {

enum class VideoOutputSource : std::uint8_t {
    songVideo,   ///< the current frame of the current song's video
    placeholder, ///< the placeholder picture, or the placeholder video in a loop
    blank,       ///< nothing: the output goes dark
    hold,        ///< the picture shown now, until the song's video has a frame
};

} // namespace cadenzio
