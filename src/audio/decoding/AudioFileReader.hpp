// An audio file opened for reading: its sample rate, channel count and length,
// and its sound handed out block by block at its own rate, one buffer per
// channel, so that a file of any length is read in the memory of one block.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>

namespace cadenzio {

namespace media {
class AudioStreamReader;
}

class AudioFileReader {
public:
    /// Opens the file and the decoder of its first sound stream. Throws FileError
    /// when the file cannot be opened, has no sound the system decodes, or states
    /// a sample rate no real media has, and DecodeStopped once `stop` is requested:
    /// the reader's own reads of the file end then too.
    explicit AudioFileReader(const std::filesystem::path& url, std::stop_token stop = {});
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    double sampleRate() const { return sampleRate_; }
    std::int64_t channelCount() const { return channelCount_; }
    /// The length in frames as the file states it (AudioStreamReader::statedFrames:
    /// not as FFmpeg guesses it from the bit rate, nor as a damaged header states
    /// it), or none.
    std::optional<std::int64_t> statedFrames() const;
    /// The length in frames as the file states it; for a file that does not, the
    /// file is decoded once to count them (0 when that fails).
    std::int64_t frames();
    /// The frames the file holds, counted by decoding it once on a reader of its
    /// own (this one still reads from the start); the count ends once it is past
    /// `atMost`. 0 when the decode fails.
    std::int64_t countedFrames(std::int64_t atMost = std::numeric_limits<std::int64_t>::max());

    enum class Outcome { completed, readFailed, stopped };
    /// One buffer per channel, all of the same length, at most the block size;
    /// the handler may change the samples in place.
    using BlockHandler = std::function<void(std::span<const std::span<float>> channels)>;

    /// Decodes the sound from the start and hands it to the handler in blocks of
    /// `blockFrames` frames (the last one shorter). Reading stops early when the
    /// file cannot be read on (`readFailed`, also for sound that cannot be
    /// decoded at all) or a stop is requested (`stopped`). Reads once per reader.
    Outcome read(std::int64_t blockFrames, const BlockHandler& handler, std::stop_token stop = {});

private:
    std::filesystem::path url_;
    std::stop_token stop_;
    std::unique_ptr<media::AudioStreamReader> reader_;
    double sampleRate_ = 0;
    std::int64_t channelCount_ = 0;
};

} // namespace cadenzio
