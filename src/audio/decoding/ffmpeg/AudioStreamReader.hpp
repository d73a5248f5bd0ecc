// Decodes the first audio stream of a media file and hands its sound on as
// interleaved 32-bit float at the rate and channel count asked for, every sample
// finite: samples that are not numbers (NaN, ±infinity) or lie beyond 2^16 times
// full scale are read as silence. Damaged packets are skipped; a failing read of
// the file stops the decoding and is reported. The sound of an MP4 or QuickTime
// file ends where the container says the stream ends, so the encoder's padding
// after the last frame (AAC's) is not heard. A decode's processor time is bounded
// by the sound it gives: a file that makes FFmpeg work longer (tags among the
// packets that it inflates and reads) is refused as one that cannot be read.
#pragma once

#include "audio/decoding/ffmpeg/MediaInput.hpp"
#include "audio/decoding/ffmpeg/SampleConverter.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <type_traits>

namespace cadenzio::media {

class AudioStreamReader {
public:
    /// The processor time a decode may spend before the first of its sound, and
    /// what each sample decoded and each sample converted adds: several times
    /// what the slowest real file takes (decoded, converted and checked in the
    /// build with sanitizers, about 40 ns a sample) on a machine whose every core
    /// is busy. The time of the decode's handler is not counted.
    static constexpr std::chrono::seconds decodeAllowance{2};
    static constexpr std::chrono::nanoseconds allowancePerSample{250};

    /// Opens the file and the decoder of its first audio stream; throws FileError when
    /// the file cannot be opened, has no audio stream or no decoder for it, and
    /// DecodeStopped once `stop` is requested (while it reads the file, too).
    explicit AudioStreamReader(const std::filesystem::path& path, std::stop_token stop = {});
    /// Same, on a file opened already.
    explicit AudioStreamReader(MediaInput input);

    MediaInput& input() { return input_; }
    const AVCodecParameters& parameters() const { return *stream_->codecpar; }
    /// The stream's length in frames by its header (an estimate for compressed
    /// formats), or none.
    std::optional<std::int64_t> estimatedFrames() const;
    /// The stream's length in frames as its container states it: a sample count or
    /// a duration from its own tables, not FFmpeg's guess from the bit rate. None
    /// where it states none, or, for a lossy codec, more than the file's size could
    /// hold (a damaged header).
    std::optional<std::int64_t> statedFrames() const;

    struct PacketTotals {
        std::int64_t count = 0;
        std::uint64_t bytes = 0;
    };
    /// The number and bytes of the stream's packets by the container's index,
    /// without reading them (the MP4 sample table); none where the index does not
    /// list every packet the container counts.
    std::optional<PacketTotals> indexedPackets() const;

    /// Reads until the first frame decodes, at most `packetLimit` packets and within
    /// `decodeAllowance`; true when one did. Stops without decoding at an
    /// encrypted packet.
    bool decodesAFrame(int packetLimit);

    struct Format {
        std::optional<int> sampleRate;   ///< none: the stream's own
        std::optional<int> channelCount; ///< none: the stream's own
    };
    struct Outcome {
        int sampleRate = 0;
        int channelCount = 0;
        int sourceSampleRate = 0;       ///< rate of the decoded frames, before conversion
        std::int64_t decodedFrames = 0; ///< frames decoded, before any rate conversion
        int damagedPackets = 0;
        bool readFailed = false; ///< reading the file stopped before its end
    };
    /// Called after every converted piece was appended to `samples` (of the given
    /// channel count); may take the samples away.
    template <class Samples>
    using PieceHandler = std::function<void(Samples& samples, int channelCount)>;

    /// Decodes the whole stream into `samples` (a `std::vector<float>` or
    /// `PCMSamples`); throws DecoderError when the sound cannot be converted to
    /// `format`, and FileError when the decode spends more time than its sound is
    /// allowed.
    template <class Samples>
    Outcome decodeAll(Format format, Samples& samples, const std::type_identity_t<PieceHandler<Samples>>& onPiece = {});

private:
    bool readPacket(AVPacket* packet);
    /// The stream's length in frames at `rate` where the container states it exactly
    /// (the MP4 family, whose edit list leaves out the encoder's padding); else none.
    std::optional<std::int64_t> declaredFrames(int rate) const;
    bool sameShape(const AVFrame& frame, const AVFrame& first) const;

    MediaInput input_;
    AVStream* stream_ = nullptr;
    CodecContextPtr decoder_;
};

} // namespace cadenzio::media
