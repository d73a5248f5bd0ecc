#include "audio/decoding/ffmpeg/MediaInput.hpp"

#include "audio/decoding/ffmpeg/MediaFileErrors.hpp"

namespace cadenzio::media {
namespace {

constexpr const char* readableContainers = "wav,w64,aiff,caf,flac,mp3,aac,ac3,eac3,amr,au,mov";

bool hasSideData(const AVStream* stream, AVPacketSideDataType type) {
    for (int i = 0; i < stream->nb_side_data; ++i) {
        if (stream->side_data[i].type == type) return true;
    }
    return false;
}

} // namespace

MediaInput::MediaInput(const std::filesystem::path& path) : path_(path) {
    AVFormatContext* context = avformat_alloc_context();
    if (!context) throw readError(path);
    context->format_whitelist = av_strdup(readableContainers);
    AVDictionary* options = localFileOptions();
    const int opened = avformat_open_input(&context, fileURL(path.string()).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) throw readError(path);
    context_.reset(context);
    const int found = avformat_find_stream_info(context, nullptr);
    if (found < 0) throw readError(path);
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
        if (context_->streams[i] != stream) context_->streams[i]->discard = AVDISCARD_ALL;
    }
}

bool MediaInput::read(AVPacket* packet) {
    av_packet_unref(packet);
    const int result = av_read_frame(context_.get(), packet);
    if (result == AVERROR_EOF) return false;
    if (result < 0) throw readError(path_);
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
