// A media file opened for reading through FFmpeg, limited to local files and to the
// containers the system reads: WAV, Wave64, AIFF, CAF, FLAC, MP3, ADTS AAC, AC-3,
// AMR, Sun audio and the QuickTime/MP4 family (mov, mp4, m4a, m4v, 3gp). Other
// containers, playlists and network references are refused. The file is opened by
// the system's own file layer, so only a regular file (or a link to one) is read,
// and a FIFO or a device is refused without waiting on it. FFmpeg reads the file
// as its tag block mask shows it (MaskedFile). A stop requested while FFmpeg
// works ends its work at its next read of the file or its next look at the
// stop, and the work throws DecodeStopped.
//
// What FFmpeg may spend on a file is bounded whatever the file holds: no block it
// allocates exceeds the process's ceiling (AllocationCeiling); the opening has a
// budget of processor time, and so has every later stretch of work its reader
// sets one for (ProcessorTimeBudget): a budget spent ends FFmpeg's work like a
// stop, and the file is refused as one that cannot be read. What FFmpeg gathers
// of tags while it reads the packets (the ID3 tags between the frames of an ADTS
// stream) is let go after every packet.
#pragma once

#include "audio/decoding/ffmpeg/FfmpegHandles.hpp"
#include "audio/decoding/ffmpeg/MaskedFile.hpp"
#include "audio/decoding/ffmpeg/ProcessorTimeBudget.hpp"

#include <filesystem>
#include <memory>
#include <stop_token>

namespace cadenzio::media {

class MediaInput {
public:
    /// The processor time FFmpeg may spend opening a file and reading its stream
    /// information: about four times what the longest song the decoder holds (an
    /// M4A of 4 million packets, whose index FFmpeg builds) takes in the build
    /// with sanitizers.
    static constexpr std::chrono::seconds openingAllowance{10};

    /// Opens the file and reads its stream information; throws FileError, also once
    /// the opening has spent its allowance, and DecodeStopped once `stop` is requested.
    explicit MediaInput(const std::filesystem::path& path, std::stop_token stop = {});

    AVFormatContext* context() const { return context_.get(); }
    const std::filesystem::path& path() const { return path_; }
    /// The bytes of the file as FFmpeg is shown it (MaskedFile).
    std::uint64_t size() const { return source_->file.size(); }

    /// The first audio stream in stream order, or none.
    AVStream* firstAudioStream() const;
    /// True when a stream carries pictures (cover art does not count).
    bool hasVideo() const;

    /// Reads from now on only the packets of this stream.
    void keepOnly(const AVStream* stream);

    /// The next packet of a stream that is not discarded; false at the end of the
    /// file. Throws FileError when reading fails or the time limit's budget is
    /// spent, DecodeStopped once the stop is requested.
    bool read(AVPacket* packet);

    /// From now on FFmpeg's work on the file ends once `budget` is spent, as it ends
    /// for a stop: the budget must be used on the thread that reads, and outlive the
    /// limit. None lifts the limit.
    void limitTime(ProcessorTimeBudget* budget) { source_->budget = budget; }
    /// True when the time limit's budget is spent.
    bool outOfTime() const { return source_->outOfTime(); }

    /// True when a stream is marked as encrypted or a packet read so far carried
    /// encryption information.
    bool isProtected() const;

private:
    struct IOContextDeleter {
        void operator()(AVIOContext* context) const;
    };

    /// What FFmpeg reads through: the file, and the stop and time limit it looks at.
    struct Source {
        MaskedFile file;
        std::stop_token stop;
        ProcessorTimeBudget* budget = nullptr;

        bool outOfTime() const { return budget && budget->spent(); }
        bool mustEnd() const { return stop.stop_requested() || outOfTime(); }
    };

    std::filesystem::path path_;
    // Declared before the format context, which reads through them until it is closed.
    std::unique_ptr<Source> source_;
    std::unique_ptr<AVIOContext, IOContextDeleter> io_;
    InputContextPtr context_;
    bool sawEncryptedPacket_ = false;
};

} // namespace cadenzio::media
