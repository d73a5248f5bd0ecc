/*
 * Creates a file through an FFmpeg muxer and fills its single stream. The caller describes the
 * stream, then calls `start`, `write` for each packet and `finish`, in that order. Creation fails
 * with an exception, the later steps with FFmpeg's codes.
 */
#include "audio/decoding/ffmpeg/MediaOutput.hpp"

#include "audio/decoding/ffmpeg/AllocationCeiling.hpp"
#include "audio/decoding/ffmpeg/MediaFileErrors.hpp"

namespace cadenzio::media {

MediaOutput::MediaOutput(const std::filesystem::path& path, const char* muxer) {
    limitAllocations();
    int result = avformat_alloc_output_context2(&context_, nullptr, muxer, nullptr);
    if (result < 0) throw writeError(path);
    // Asks the muxer to leave out volatile data, so that equal input gives equal files.
    context_->flags |= AVFMT_FLAG_BITEXACT;
    context_->url = av_strdup(path.string().c_str());
    stream_ = avformat_new_stream(context_, nullptr);
    AVDictionary* options = localFileOptions();
    result = stream_ ? avio_open2(&context_->pb, fileURL(path.string()).c_str(), AVIO_FLAG_WRITE, nullptr, &options)
                     : AVERROR(ENOMEM);
    av_dict_free(&options);
    if (result < 0) {
        // The destructor does not run when the constructor throws, so the context, and the stream
        // it owns, are freed here.
        avformat_free_context(context_);
        throw writeError(path);
    }
}

MediaOutput::~MediaOutput() {
    // Does nothing after `finish`, which leaves a null pointer; otherwise it closes a file given
    // up midway.
    avio_closep(&context_->pb);
    avformat_free_context(context_);
}

int MediaOutput::start(std::initializer_list<std::pair<const char*, const char*>> muxerOptions) {
    AVDictionary* options = nullptr;
    for (const auto& [name, value] : muxerOptions) av_dict_set(&options, name, value, 0);
    const int started = avformat_write_header(context_, &options);
    av_dict_free(&options);
    return started;
}

int MediaOutput::write(AVPacket* packet) {
    // A packet copied from another file still carries the index of its stream there.
    packet->stream_index = stream_->index;
    return av_interleaved_write_frame(context_, packet);
}

int MediaOutput::finish() {
    const int written = av_write_trailer(context_);
    // Closes even after a failed trailer, whose error is the one returned.
    const int closed = avio_closep(&context_->pb);
    return written < 0 ? written : closed;
}

} // namespace cadenzio::media
