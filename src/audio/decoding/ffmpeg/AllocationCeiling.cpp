#include "audio/decoding/ffmpeg/AllocationCeiling.hpp"

#include "audio/decoding/ffmpeg/FfmpegHandles.hpp"

#include <mutex>

namespace cadenzio::media {

void limitAllocations() {
    static std::once_flag once;
    std::call_once(once, [] { av_max_alloc(largestAllocation); });
}

} // namespace cadenzio::media
