/*
 * Decodes an audio file once from start to end and hands it out as planar blocks at the header's
 * rate and channel count. The constructor opens the file and checks its header; read then takes
 * the stream reader for itself, so a second read fails and statedFrames has no answer from then
 * on. Counting opens the file again by its path and leaves that reader alone, at the cost of a
 * decode.
 */
#include "audio/decoding/AudioFileReader.hpp"

#include "audio/decoding/DecodeStopped.hpp"
#include "audio/decoding/DecoderError.hpp"
#include "audio/decoding/ffmpeg/AudioStreamReader.hpp"
#include "audio/decoding/ffmpeg/MediaFileErrors.hpp"

#include <algorithm>
#include <vector>

namespace cadenzio {

// The path and the stop token are kept because countedFrames opens the file a second time.
AudioFileReader::AudioFileReader(const std::filesystem::path& url, std::stop_token stop)
    : url_(url), stop_(stop), reader_(std::make_unique<media::AudioStreamReader>(url, std::move(stop))) {
    const AVCodecParameters& sound = reader_->parameters();
    // A damaged header's rate or channel count is refused before anything is sized by it.
    if (!media::SampleConverter::isMediaRate(sound.sample_rate) || sound.ch_layout.nb_channels < 1)
        throw media::readError(url);
    sampleRate_ = sound.sample_rate;
    channelCount_ = sound.ch_layout.nb_channels;
}

// Defined here, where AudioStreamReader is a complete type, as the unique_ptr needs in order to
// delete it.
AudioFileReader::~AudioFileReader() = default;

std::optional<std::int64_t> AudioFileReader::statedFrames() const {
    if (!reader_) return std::nullopt;
    return reader_->statedFrames();
}

std::int64_t AudioFileReader::frames() {
    // A negative stated length is taken as 0.
    if (const std::optional<std::int64_t> stated = statedFrames()) return std::max<std::int64_t>(0, *stated);
    return countedFrames();
}

std::int64_t AudioFileReader::countedFrames(std::int64_t atMost) {
    // Thrown out of the decode once the count is past `atMost`.
    struct CountedEnough {};
    std::int64_t counted = 0;
    try {
        media::AudioStreamReader counting(url_, stop_);
        std::vector<float> samples;
        const int rate = static_cast<int>(sampleRate_);
        const auto channels = static_cast<int>(channelCount_);
        counting.decodeAll({rate, channels}, samples, [&](std::vector<float>& piece, int count) {
            // The samples are interleaved, so 2048 of them in two channels are 1024 frames.
            counted += static_cast<std::int64_t>(piece.size()) / count;
            piece.clear();
            // A piece is counted whole before this check, so the result can exceed `atMost`: with
            // a limit of 1000 and pieces of 600 frames it is 1200.
            if (counted > atMost) throw CountedEnough();
        });
    } catch (const CountedEnough&) {
    } catch (const std::exception&) {
        // A failure midway discards the frames counted so far; CountedEnough keeps them.
        return 0;
    }
    return counted;
}

AudioFileReader::Outcome AudioFileReader::read(std::int64_t blockFrames, const BlockHandler& handler,
                                               std::stop_token stop) {
    if (!reader_) return Outcome::readFailed;
    // Held locally, so the reader is released on every way out.
    const std::unique_ptr<media::AudioStreamReader> reader = std::move(reader_);
    // At least one frame, since with a block of 0 the copy loop below would never advance.
    const auto block = static_cast<std::size_t>(std::max<std::int64_t>(1, blockFrames));
    const auto channels = static_cast<std::size_t>(channelCount_);

    // Channel after channel, each `block` frames long.
    std::vector<float> planar(block * channels);
    std::vector<std::span<float>> views(channels);
    std::size_t filled = 0;
    // Each view covers only the filled part of its channel, so the last block may be shorter. The
    // next block overwrites the same memory, so a handler must copy what it wants to keep.
    const auto handOut = [&] {
        for (std::size_t c = 0; c < channels; ++c) views[c] = std::span<float>(planar.data() + c * block, filled);
        handler(views);
        filled = 0;
    };

    std::vector<float> interleaved;
    media::AudioStreamReader::Outcome outcome;
    try {
        // The header's rate and channel count hold for the whole file: a stream
        // that changes them midway is converted back to them.
        outcome = reader->decodeAll({static_cast<int>(sampleRate_), static_cast<int>(channelCount_)}, interleaved,
                                    [&](std::vector<float>& samples, int) {
                                        const std::size_t frames = samples.size() / channels;
                                        for (std::size_t offset = 0; offset < frames;) {
                                            // With a block of 1024 and a piece of 1500 frames,
                                            // 1024 are handed out and 476 wait for the next piece.
                                            const std::size_t take = std::min(frames - offset, block - filled);
                                            for (std::size_t c = 0; c < channels; ++c) {
                                                float* target = planar.data() + c * block + filled;
                                                // In stereo, frame 10 of the second channel is
                                                // sample 10 * 2 + 1 = 21, and the next one lies 2
                                                // further on.
                                                const float* source = samples.data() + offset * channels + c;
                                                for (std::size_t i = 0; i < take; ++i) target[i] = source[i * channels];
                                            }
                                            filled += take;
                                            offset += take;
                                            if (filled == block) handOut();
                                        }
                                        samples.erase(samples.begin(),
                                                      samples.begin() + static_cast<std::ptrdiff_t>(frames * channels));
                                        // Looked at after each piece; frames still waiting for a
                                        // full block are then dropped.
                                        if (stop.stop_requested()) throw DecodeStopped();
                                    });
    } catch (const DecodeStopped&) {
        return Outcome::stopped;
    } catch (const DecoderError&) {
        return Outcome::readFailed;
    }
    // Damaged packets alone do not fail the read as long as some frames were decoded. Blocks may
    // already have been handed out when it does fail.
    if (outcome.readFailed || (outcome.decodedFrames == 0 && outcome.damagedPackets > 0)) return Outcome::readFailed;
    // The remainder shorter than a block; when the sound ends exactly on a block, no empty one
    // follows.
    if (filled > 0) handOut();
    return Outcome::completed;
}

} // namespace cadenzio
