// A media file written through FFmpeg with one audio stream: an M4A file filled with
// packets copied from another file, or a WAV file of 32-bit float samples.
#pragma once

#include "audio/decoding/ffmpeg/FfmpegHandles.hpp"

#include <filesystem>
#include <initializer_list>
#include <utility>

namespace cadenzio::media {

class MediaOutput {
public:
    /// Creates the file with the named FFmpeg muxer ("ipod" for M4A, "wav");
    /// throws FileError when it cannot be created.
    MediaOutput(const std::filesystem::path& path, const char* muxer);
    ~MediaOutput();
    MediaOutput(const MediaOutput&) = delete;
    MediaOutput& operator=(const MediaOutput&) = delete;

    /// The one stream, to be described before `start`.
    AVStream* stream() const { return stream_; }

    /// Each returns a negative FFmpeg error code on failure. `start` takes options of
    /// the muxer as name and value pairs.
    int start(std::initializer_list<std::pair<const char*, const char*>> muxerOptions = {});
    int write(AVPacket* packet);
    int finish();

private:
    AVFormatContext* context_ = nullptr;
    AVStream* stream_ = nullptr;
};

} // namespace cadenzio::media
