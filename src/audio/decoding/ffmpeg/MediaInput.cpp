/*
 * Connects FFmpeg's custom I/O to a MaskedFile and hands out the packets found in it. FFmpeg holds
 * a raw pointer to the Source and passes it to readFile, seekFile and mustEnd, so one stop token
 * and one time budget govern both its I/O and its polling. These callbacks answer with FFmpeg
 * codes; the constructor and `read` turn failures into DecodeStopped or a file error, asking about
 * the stop first. The queries on streams rely on the stream information that the constructor
 * gathers.
 */
#include "audio/decoding/ffmpeg/MediaInput.hpp"

#include "audio/decoding/DecodeStopped.hpp"
#include "audio/decoding/ffmpeg/AllocationCeiling.hpp"
#include "audio/decoding/ffmpeg/MediaFileErrors.hpp"

namespace cadenzio::media {
namespace {

constexpr const char* readableContainers = "wav,w64,aiff,caf,flac,mp3,aac,ac3,eac3,amr,au,mov";
constexpr int ioBufferBytes = 65536;

// Source is private to MediaInput: the callbacks see it through the opaque pointer
// FFmpeg hands them.
template <class Source>
int readFile(void* opaque, std::uint8_t* buffer, int size) {
    auto& source = *static_cast<Source*>(opaque);
    // FFmpeg gives up what it is reading: a failed read ends the walks of every reader.
    if (source.mustEnd()) return AVERROR_EXIT;
    // FFmpeg's C code calls this function, so a FileError is turned into a code here and does not
    // unwind through it.
    try {
        const std::size_t got = source.file.read({buffer, static_cast<std::size_t>(size)});
        // FFmpeg expects the end of the file as AVERROR_EOF; a count of 0 is not a valid way to
        // tell it.
        return got == 0 ? AVERROR_EOF : static_cast<int>(got);
    } catch (const FileError&) {
        return AVERROR(EIO);
    }
}

template <class Source>
std::int64_t seekFile(void* opaque, std::int64_t offset, int whence) {
    MaskedFile& file = static_cast<Source*>(opaque)->file;
    try {
        // AVSEEK_SIZE only asks for the length, so the position stays as it is.
        if (whence & AVSEEK_SIZE) return static_cast<std::int64_t>(file.size());
        std::int64_t base = 0;
        // AVSEEK_FORCE is masked off: a seek here just stores a number and needs no forcing.
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: break;
        case SEEK_CUR: base = static_cast<std::int64_t>(file.position()); break;
        case SEEK_END: base = static_cast<std::int64_t>(file.size()); break;
        default: return AVERROR(EINVAL);
        }
        std::int64_t target = 0;
        // A refused seek leaves the position alone: from 100, SEEK_CUR with offset -150 gives -50
        // and returns EINVAL.
        if (__builtin_add_overflow(base, offset, &target) || target < 0) return AVERROR(EINVAL);
        file.seek(static_cast<std::uint64_t>(target));
        return target;
    } catch (const FileError&) {
        return AVERROR(EIO);
    }
}

template <class Source>
int mustEnd(void* opaque) {
    // FFmpeg polls this during its work and gives up once it returns 1.
    return static_cast<const Source*>(opaque)->mustEnd() ? 1 : 0;
}

bool hasSideData(const AVStream* stream, AVPacketSideDataType type) {
    for (int i = 0; i < stream->nb_side_data; ++i) {
        if (stream->side_data[i].type == type) return true;
    }
    return false;
}

} // namespace

void MediaInput::IOContextDeleter::operator()(AVIOContext* context) const {
    // avio_context_free leaves the buffer alone, so it goes first, and through the context: FFmpeg
    // may have replaced the one allocated in the constructor.
    av_freep(&context->buffer);
    avio_context_free(&context);
}

MediaInput::MediaInput(const std::filesystem::path& path, std::stop_token stop) : path_(path) {
    if (stop.stop_requested()) throw DecodeStopped();
    limitAllocations();
    try {
        // On the heap, so that the address FFmpeg keeps stays valid when the MediaInput itself is
        // moved.
        source_ = std::make_unique<Source>(Source{MaskedFile(path), std::move(stop)});
    } catch (const FileError& error) {
        throw readError(path, error.code());
    }
    // What failed because a stop was requested was stopped.
    const auto failure = [&] {
        if (source_->stop.stop_requested()) throw DecodeStopped();
        throw readError(path);
    };
    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferBytes));
    if (!buffer) throw readError(path);
    io_.reset(avio_alloc_context(buffer, ioBufferBytes, 0, source_.get(), readFile<Source>, nullptr, seekFile<Source>));
    if (!io_) {
        // No context took the buffer over, so IOContextDeleter will not free it.
        av_free(buffer);
        throw readError(path);
    }
    AVFormatContext* context = avformat_alloc_context();
    if (!context) throw readError(path);
    context->pb = io_.get();
    context->interrupt_callback = {mustEnd<Source>, source_.get()};
    context->format_whitelist = av_strdup(readableContainers);
    AVDictionary* options = localFileOptions();
    ProcessorTimeBudget opening(openingAllowance);
    limitTime(&opening);
    // The name only helps to tell the container; the file is read through `io_`.
    const int opened = avformat_open_input(&context, path.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, which is freed whether the
    // opening succeeded or not.
    av_dict_free(&options);
    // Owned only on success: a failed avformat_open_input has already freed the context, and a
    // second free would follow.
    if (opened >= 0) context_.reset(context);
    // FFmpeg reports a search for stream information that the limit ended as done
    // when it knew the streams before.
    const bool found = opened >= 0 && avformat_find_stream_info(context, nullptr) >= 0 && !outOfTime();
    // Lifted after outOfTime() has been asked and before `opening` goes out of scope, since the
    // Source holds only a pointer to it.
    limitTime(nullptr);
    if (!found) failure();
}

AVStream* MediaInput::firstAudioStream() const {
    for (unsigned i = 0; i < context_->nb_streams; ++i) {
        if (context_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) return context_->streams[i];
    }
    return nullptr;
}

bool MediaInput::hasVideo() const {
    for (unsigned i = 0; i < context_->nb_streams; ++i) {
        const AVStream* stream = context_->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return true;
    }
    return false;
}

void MediaInput::keepOnly(const AVStream* stream) {
    for (unsigned i = 0; i < context_->nb_streams; ++i) {
        // The marks are never undone, so choose one stream for good: with two streams, calls for
        // the first and then the second discard both.
        if (context_->streams[i] != stream) context_->streams[i]->discard = AVDISCARD_ALL;
    }
}

bool MediaInput::read(AVPacket* packet) {
    // Releases the data of the previous packet, so a caller can pass the same packet each time but
    // must be done with its contents.
    av_packet_unref(packet);
    // The stop and the time limit end a read before it starts, and explain one that
    // failed: FFmpeg may report a read they ended as the end of the file.
    const auto throwIfEnded = [&] {
        if (source_->stop.stop_requested()) throw DecodeStopped();
        if (outOfTime()) throw readError(path_);
    };
    throwIfEnded();
    const int result = av_read_frame(context_.get(), packet);
    // Also drops the tags found while opening: whoever wants them from the context must take them
    // before the first read.
    av_dict_free(&context_->metadata);
    // Comes before the test for the end, or a decode cut short would pass for a complete one.
    if (result < 0) throwIfEnded();
    if (result == AVERROR_EOF) return false;
    if (result < 0) throw readError(path_);
    // Stays set for later packets, so isProtected() can turn from false to true while the file is
    // read.
    if (av_packet_get_side_data(packet, AV_PKT_DATA_ENCRYPTION_INFO, nullptr)) sawEncryptedPacket_ = true;
    return true;
}

bool MediaInput::isProtected() const {
    if (sawEncryptedPacket_) return true;
    for (unsigned i = 0; i < context_->nb_streams; ++i) {
        const AVStream* stream = context_->streams[i];
        const unsigned tag = stream->codecpar->codec_tag;
        if (hasSideData(stream, AV_PKT_DATA_ENCRYPTION_INIT_INFO) || tag == MKTAG('d', 'r', 'm', 's') ||
            tag == MKTAG('d', 'r', 'm', 'i'))
            return true;
    }
    return false;
}

} // namespace cadenzio::media
