/*
 * Prepares the options and URLs that hold FFmpeg to its file protocol; the caller frees the
 * dictionary.
 */
#include "audio/decoding/ffmpeg/FfmpegHandles.hpp"

namespace cadenzio::media {

AVDictionary* localFileOptions() {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    return options;
}

std::string fileURL(const std::string& path) { return "file:" + path; }

} // namespace cadenzio::media
