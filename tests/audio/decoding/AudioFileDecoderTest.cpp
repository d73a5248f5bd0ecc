/*
 * Checks the audio decoder from end to end: most tests let sox or ffmpeg make a short sound in a
 * temporary folder, decode it and compare the buffer with what is known about the source. Lossless
 * and float files must come back sample for sample, lossy ones must stay close to ffmpeg's own
 * decode, and converted ones must keep their frequency, level and length. The remaining tests
 * cover input to be refused, and there the kind of error matters: FileError for what cannot be
 * read, DecoderError with conversionFailed for an impossible rate. Both command-line tools must be
 * installed for the tests that call them.
 */
#include "audio/decoding/AudioFileDecoder.hpp"

#include "audio/decoding/DecoderError.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/io/AtomicFile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <sys/stat.h>

namespace cadenzio {
namespace {

using test::ffmpeg;
using test::runTool;

// Integer samples whose float values are known exactly: full scale at both ends,
// the smallest steps around 0, then a tone with a little noise on every channel.
std::vector<std::int32_t> knownSamples(int channels, int bits, int frames) {
    // The size of the negative full scale: 32768 for 16 bits, 8388608 for 24. The positive end is
    // one step less, hence full - 1 among the edges.
    const std::int32_t full = 1 << (bits - 1);
    std::vector<std::int32_t> samples;
    // A fixed seed gives the same samples on every run, so a mismatch can be reproduced.
    std::uint32_t noise = 12345;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const std::int32_t edges[] = {-full, full - 1, 0, -1, 1};
            noise = noise * 1664525u + 1013904223u;
            // Adding the channel number to the phase makes the channels differ, so swapped or
            // duplicated channels show up as mismatches.
            const double tone = 0.6 * std::sin(2 * std::numbers::pi * 997 * f / 44100.0 + c);
            // The first five frames walk through the edges, each channel one step further on:
            // frame 0 holds -full in channel 0 and full - 1 in channel 1. After that the tone
            // peaks at 0.6 of full scale and the noise adds 0 to 15, so at 16 bits the sum stays
            // below 19,676 and cannot overflow.
            samples.push_back(f < 5 ? edges[(f + c) % 5]
                                    : static_cast<std::int32_t>(tone * full) + static_cast<std::int32_t>(noise >> 28));
        }
    }
    return samples;
}

struct LosslessCase {
    const char* name;
    // The extension matters: sox and ffmpeg choose the container to write from it.
    const char* file;
    int channels;
    int rate;
    int bits;
    bool viaSox; // else ffmpeg's Apple Lossless encoder
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const LosslessCase& c, std::ostream* out) { *out << c.name; }

class LosslessDecodeTest : public testing::TestWithParam<LosslessCase> {};

TEST_P(LosslessDecodeTest, DecodesExactlyTheEncodedSamples) {
    const LosslessCase& c = GetParam();
    test::TempFolder folder;
    constexpr int frames = 4410;
    const auto samples = knownSamples(c.channels, c.bits, frames);
    test::writeBytes(folder / "source.raw", test::rawLittleEndian(samples, c.bits));
    const std::string rate = std::to_string(c.rate), channels = std::to_string(c.channels);
    const auto file = folder / c.file;
    if (c.viaSox) {
        runTool({"sox", "-t", "raw", "-r", rate, "-e", "signed-integer", "-b", std::to_string(c.bits), "-c", channels,
                 "-L", (folder / "source.raw").string(), file.string()});
    } else {
        // Raw input has no header, so the sample format, rate and channel count must be given
        // before -i, where ffmpeg applies them to the input.
        ffmpeg({"-f", c.bits == 16 ? "s16le" : "s24le", "-ar", rate, "-ac", channels, "-i",
                (folder / "source.raw").string(), "-c:a", "alac", file.string()});
    }

    const PCMBuffer decoded = AudioFileDecoder::decode(file);
    // These are assertions because the loop below indexes the decoded samples by the source's
    // count; a shorter buffer must end the test here.
    ASSERT_EQ(decoded.channelCount(), c.channels);
    ASSERT_EQ(decoded.sampleRate(), c.rate);
    ASSERT_EQ(decoded.frames(), frames);
    // At 16 bits the scale is 1/32768, so -32768 becomes exactly -1. A float holds every 24-bit
    // integer exactly and a power of two only changes the exponent, which is why the loop can
    // compare with != and needs no tolerance.
    const float scale = 1.0f / static_cast<float>(1 << (c.bits - 1));
    int mismatches = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The counter rises only on a mismatch, because && skips it otherwise. The first five are
        // reported one by one, and the rest only add to the total.
        if (decoded.interleavedSamples()[i] != static_cast<float>(samples[i]) * scale && mismatches++ < 5)
            ADD_FAILURE() << "sample " << i << ": " << decoded.interleavedSamples()[i] << " for " << samples[i];
    }
    EXPECT_EQ(mismatches, 0);
}

// The name also becomes the end of the test's name, so it must be unique in the list and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, LosslessDecodeTest,
                         testing::Values(LosslessCase{"Wav16Mono", "a.wav", 1, 44100, 16, true},
                                         LosslessCase{"Wav24Stereo", "a.wav", 2, 48000, 24, true},
                                         LosslessCase{"Aiff16Stereo", "a.aiff", 2, 44100, 16, true},
                                         LosslessCase{"Aiff24Mono", "a.aiff", 1, 96000, 24, true},
                                         LosslessCase{"Caf16Stereo", "a.caf", 2, 48000, 16, true},
                                         LosslessCase{"Caf24Mono", "a.caf", 1, 44100, 24, true},
                                         LosslessCase{"Flac16Stereo", "a.flac", 2, 44100, 16, true},
                                         LosslessCase{"Flac24Stereo", "a.flac", 2, 96000, 24, true},
                                         LosslessCase{"Alac16Stereo", "a.m4a", 2, 44100, 16, false},
                                         LosslessCase{"Alac24Mono", "a.m4a", 1, 48000, 24, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioFileDecoderTest, FloatWavKeepsEverySampleUnclamped) {
    test::TempFolder folder;
    // Values beyond ±1 would show clamping, and 1e-30 and 0.123456789 would show a detour through
    // integers. Eight samples in two channels make the four frames expected below.
    const std::vector<float> samples = {0.0f, 1.5f, -1.25f, 0.123456789f, -0.5f, 1e-30f, 0.75f, -1.0f};
    std::string bytes(samples.size() * sizeof(float), '\0');
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    test::writeBytes(folder / "source.raw", bytes);
    ffmpeg({"-f", "f32le", "-ar", "48000", "-ac", "2", "-i", (folder / "source.raw").string(), "-c:a", "pcm_f32le",
            (folder / "float.wav").string()});
    const PCMBuffer decoded = AudioFileDecoder::decode(folder / "float.wav");
    EXPECT_EQ(std::vector<float>(decoded.interleavedSamples().begin(), decoded.interleavedSamples().end()), samples);
    EXPECT_EQ(decoded.frames(), 4);
}

struct LossyCase {
    const char* name;
    const char* file;
    const char* source;
    const char* codec;
    std::size_t samples; // of the source: half a second of every channel
};

void PrintTo(const LossyCase& c, std::ostream* out) { *out << c.name; }

class LossyDecodeTest : public testing::TestWithParam<LossyCase> {};

// The reference is ffmpeg's own command-line decode of the same file: the decoder
// must start where it does (encoder delay removed) and differ from it by no more
// than −60 dB. It ends where the source ended: the command line keeps AAC's end
// padding, which the length declared by the container leaves out.
TEST_P(LossyDecodeTest, MatchesAReferenceDecode) {
    const LossyCase& c = GetParam();
    test::TempFolder folder;
    const auto file = folder / c.file;
    ffmpeg({"-f", "lavfi", "-i", c.source, "-c:a", c.codec, "-b:a", "128k", file.string()});
    ffmpeg({"-i", file.string(), "-f", "f32le", (folder / "reference.raw").string()});
    const std::vector<float> reference = test::readFloats(folder / "reference.raw");

    const PCMBuffer decoded = AudioFileDecoder::decode(file);
    ASSERT_EQ(decoded.interleavedSamples().size(), c.samples);
    // The reference may be longer because of the end padding; only the part both have is compared.
    ASSERT_GE(reference.size(), c.samples);
    double error = 0, signal = 0;
    for (std::size_t i = 0; i < c.samples; ++i) {
        // A wrong start cannot hide here: a shift of a single frame at 440 Hz and 44.1 kHz is
        // 0.063 radians, which alone gives an error of about -24 dB.
        const double d = decoded.interleavedSamples()[i] - reference[i];
        error += d * d;
        signal += static_cast<double>(reference[i]) * reference[i];
    }
    // A silent reference would make the ratio below meaningless and divide by zero.
    ASSERT_GT(signal, 0);
    // -60 dB means an error energy below a millionth of the signal's. The added 1e-30 keeps the
    // logarithm finite when both decodes are identical.
    EXPECT_LT(10 * std::log10(error / signal + 1e-30), -60);
}

const char* const mono44 = "aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=0.5";
// The bar separates the channels' expressions; different pitches and levels make swapped channels
// fail the comparison.
const char* const stereo48 = "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*1320*t):s=48000:d=0.5";

INSTANTIATE_TEST_SUITE_P(Formats, LossyDecodeTest,
                         testing::Values(LossyCase{"Mp3Mono44", "a.mp3", mono44, "libmp3lame", 22050},
                                         LossyCase{"Mp3Stereo48", "a.mp3", stereo48, "libmp3lame", 48000},
                                         LossyCase{"AacMono44", "a.m4a", mono44, "aac", 22050},
                                         LossyCase{"AacStereo48", "a.m4a", stereo48, "aac", 48000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frequency from the positive-going zero crossings, level as RMS, both over the
// middle of the sound so that the converter's edges do not count.
struct ToneMeasure {
    double frequency;
    double rmsDecibels;
};

// Reads from 0.1 s to 0.4 s, frames 4410 to 17640 at 44.1 kHz, and one frame beyond, so the buffer
// must be longer than 0.4 s. The tone must cross zero upwards at least twice in that span, or
// there is no period to measure.
ToneMeasure measureTone(const PCMBuffer& buffer, int channel) {
    const double rate = buffer.sampleRate();
    const auto first = static_cast<std::int64_t>(0.1 * rate), last = static_cast<std::int64_t>(0.4 * rate);
    double firstCrossing = -1, lastCrossing = -1, squares = 0;
    int crossings = 0;
    for (std::int64_t f = first; f < last; ++f) {
        const double a = buffer.frame(f, channel), b = buffer.frame(f + 1, channel);
        squares += a * a;
        if (a < 0 && b >= 0) {
            // Places the crossing between the two frames by a straight line: a = -0.1 and b = 0.3
            // give 0.25 of a frame after f. Whole frames would be too coarse for the 0.1 Hz
            // tolerance.
            const double at = static_cast<double>(f) + a / (a - b);
            if (firstCrossing < 0) firstCrossing = at;
            lastCrossing = at;
            ++crossings;
        }
    }
    // Crossings enclose one period fewer than their number. The level is ten times the logarithm
    // of the mean square, the same as twenty times that of the RMS: a sine of amplitude 0.5 gives
    // about -9.03 dB.
    return {(crossings - 1) * rate / (lastCrossing - firstCrossing),
            10 * std::log10(squares / static_cast<double>(last - first))};
}

TEST(AudioFileDecoderTest, ConversionTo48kHzKeepsFrequencyLevelAndChannels) {
    test::TempFolder folder;
    for (const int channels : {1, 2}) {
        const auto file = folder / ("tone" + std::to_string(channels) + ".flac");
        // -D turns sox's dither off, so no noise is added to the tone.
        runTool({"sox", "-D", "-n", "-r", "44100", "-b", "24", "-c", std::to_string(channels), file.string(), "synth",
                 "0.5", "sine", "1000", "vol", "0.5"});
        const PCMBuffer source = AudioFileDecoder::decode(file);
        const PCMBuffer converted = AudioFileDecoder::decode(file, 48000.0);
        ASSERT_EQ(source.frames(), 22050);
        EXPECT_EQ(converted.sampleRate(), 48000);
        EXPECT_EQ(converted.channelCount(), channels);
        EXPECT_LE(converted.frames(), 24001) << "at most 48000 ÷ 44100 × length + 1";
        // The exact length is 22050 × 48000 ÷ 44100 = 24000 frames; the converter may fall up to
        // ten short.
        EXPECT_GE(converted.frames(), 23990);
        for (int c = 0; c < channels; ++c) {
            const ToneMeasure before = measureTone(source, c), after = measureTone(converted, c);
            // Samples merely relabelled as 48 kHz without conversion would measure about 1088 Hz.
            EXPECT_NEAR(after.frequency, 1000, 0.1);
            EXPECT_NEAR(after.rmsDecibels, before.rmsDecibels, 0.1);
        }
    }
}

TEST(AudioFileDecoderTest, TheFileRateAsTargetConvertsNothing) {
    test::TempFolder folder;
    const auto file = folder / "tone.wav";
    runTool({"sox", "-D", "-n", "-r", "44100", "-b", "16", "-c", "2", file.string(), "synth", "0.2", "sine", "440"});
    const PCMBuffer own = AudioFileDecoder::decode(file);
    const PCMBuffer same = AudioFileDecoder::decode(file, 44100.0);
    EXPECT_EQ(own.frames(), 8820);
    EXPECT_EQ(same.frames(), 8820);
    EXPECT_EQ(same.sampleRate(), 44100);
    EXPECT_TRUE(std::equal(own.interleavedSamples().begin(), own.interleavedSamples().end(),
                           same.interleavedSamples().begin(), same.interleavedSamples().end()));
}

TEST(AudioFileDecoderTest, AFileWithoutFramesGivesAnEmptyBufferWithItsChannels) {
    test::TempFolder folder;
    // A 16-bit stereo 44.1 kHz WAV header whose data chunk is empty.
    const unsigned char header[] = {'R', 'I', 'F', 'F', 36, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                                    ' ', 16,  0,   0,   0,  1, 0,   2,   0,   0x44, 0xac, 0,   0,   0x10, 0xb1,
                                    2,   0,   4,   0,   16, 0, 'd', 'a', 't', 'a',  0,    0,   0,   0};
    // The length is passed explicitly because the header contains zero bytes, at which a plain C
    // string would end.
    test::writeBytes(folder / "empty.wav", std::string(reinterpret_cast<const char*>(header), sizeof header));
    // No sound is a valid result, not an error, and the format still has to come from the header.
    const PCMBuffer decoded = AudioFileDecoder::decode(folder / "empty.wav");
    EXPECT_EQ(decoded.channelCount(), 2);
    EXPECT_EQ(decoded.frames(), 0);
    EXPECT_EQ(decoded.sampleRate(), 44100);
}

TEST(AudioFileDecoderTest, FilesWithoutReadableSoundThrowFileErrors) {
    test::TempFolder folder;
    test::writeBytes(folder / "text.wav", "not a sound file at all");
    // Only regular files are read: opening a FIFO would wait for a writer for ever.
    ASSERT_EQ(::mkfifo((folder / "fifo.wav").c_str(), 0600), 0);
    // The link has an ordinary name but leads to a device that delivers zeros without end, so
    // reading it to its end would never finish.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.wav");
    for (const auto& path : {folder / "missing.wav", folder / "text.wav", folder.path(),
                             test::mediaFixture("video-only.mov"), folder / "fifo.wav", folder / "zero.wav"}) {
        try {
            AudioFileDecoder::decode(path);
            ADD_FAILURE() << path << " was decoded";
        } catch (const FileError& error) {
            // The error carries the path as the caller gave it, for the link too, not the target
            // it leads to.
            EXPECT_EQ(error.path(), path);
            EXPECT_STREQ(error.what(), "The file could not be read.");
        }
    }
}

// A playlist would make FFmpeg open the files (or URLs) it lists, and containers the
// system does not read are refused as well.
TEST(AudioFileDecoderTest, ReadsOnlyTheKnownContainersAndNothingTheyReferTo) {
    test::TempFolder folder;
    runTool({"sox", "-n", "-r", "44100", (folder / "tone.wav").string(), "synth", "0.1", "sine", "440"});
    ffmpeg({"-i", (folder / "tone.wav").string(), "-c:a", "aac", (folder / "tone.aac").string()});
    ffmpeg({"-i", (folder / "tone.wav").string(), "-c:a", "libvorbis", (folder / "tone.ogg").string()});
    test::writeBytes(folder / "list.m3u8",
                     "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:0.1,\ntone.aac\n#EXT-X-ENDLIST\n");
    // Shows that the playlist's entry is readable by itself, so the refusal below is due to the
    // playlist. The source has 4410 frames; AAC codes whole blocks, so only a lower bound is
    // checked.
    EXPECT_GT(AudioFileDecoder::decode(folder / "tone.aac").frames(), 4000) << "ADTS itself is read";
    for (const char* name : {"list.m3u8", "tone.ogg"}) {
        EXPECT_THROW(AudioFileDecoder::decode(folder / name), FileError) << name;
    }
}

TEST(AudioFileDecoderTest, RatesThatCannotBeConvertedToThrowConversionFailed) {
    test::TempFolder folder;
    const auto file = folder / "tone.wav";
    runTool({"sox", "-n", "-r", "44100", "-b", "16", file.string(), "synth", "0.05", "sine", "440"});
    // One rate for each way to be wrong: not a whole number, zero, negative, not a number,
    // infinite, just above the highest rate and far above it. NaN needs its own case since every
    // ordering comparison with it is false.
    for (const double rate :
         {44100.4, 0.0, -48000.0, std::nan(""), std::numeric_limits<double>::infinity(), 768001.0, 696425564.0}) {
        try {
            AudioFileDecoder::decode(file, rate);
            ADD_FAILURE() << rate << " Hz was accepted";
        } catch (const DecoderError& error) {
            EXPECT_EQ(error.code(), DecoderError::Code::conversionFailed) << rate;
            EXPECT_STREQ(error.what(), "The audio cannot be converted to the playback sample rate.");
        }
    }
}

TEST(AudioFileDecoderTest, ASourceRateNoMediaCarriesIsRefusedBeforeAnyAllocation) {
    // A damaged WAV header of 16-bit mono at 696,425,564 Hz: the resampler would take
    // seconds and gigabytes before failing.
    test::TempFolder folder;
    // Writes a WAV file with the given rate, named after it so that the cases do not overwrite
    // each other. The 4000 data bytes are 2000 frames of 16-bit mono, and the RIFF size adds the
    // 36 header bytes that follow the size field.
    const auto wav = [&](std::uint32_t rate) {
        // Lowest byte first, as WAV requires: 4036 becomes C4 0F 00 00.
        auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
        const std::string data(4000, '\x10');
        const auto path = folder / ("rate-" + std::to_string(rate) + ".wav");
        test::writeBytes(path, "RIFF" + u32(36 + 4000) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                                   u32(rate * 2) + u16(2) + u16(16) + "data" + u32(4000) + data);
        return path;
    };
    for (const std::uint32_t rate : {696'425'564u, 768'001u}) {
        // Without a target nothing would be converted, yet the file's own rate must be refused all
        // the same.
        for (const std::optional<double> target : {std::optional<double>(48000.0), std::optional<double>()}) {
            try {
                AudioFileDecoder::decode(wav(rate), target);
                ADD_FAILURE() << rate << " Hz was decoded";
            } catch (const DecoderError& error) {
                EXPECT_EQ(error.code(), DecoderError::Code::conversionFailed) << rate;
            }
        }
    }
    // Both ends of the accepted range are included: 768,000 Hz decodes, while 768,001 above does
    // not.
    for (const std::uint32_t rate : {1u, 768'000u})
        EXPECT_EQ(AudioFileDecoder::decode(wav(rate)).frames(), 2000) << rate;
}

TEST(AudioFileDecoderTest, AacInMp4EndsAtTheLengthTheContainerDeclares) {
    // The encoder pads the last AAC frame; the container's edit list declares the
    // real length, 13,230 frames here, and the padding is not part of the sound.
    test::TempFolder folder;
    const auto wav = folder / "tone.wav";
    runTool({"sox", "-D", "-n", "-r", "44100", "-b", "16", "-c", "2", wav.string(), "synth", "0.3", "sine", "440"});
    for (const char* name : {"tone.m4a", "tone.mp4"}) {
        SCOPED_TRACE(name);
        ffmpeg({"-i", wav.string(), "-c:a", "aac", (folder / name).string()});
        // The source is 0.3 s × 44100 = 13230 frames. AAC blocks of 1024 frames need 13 to cover
        // that, 13312 in all, so untrimmed padding would show as extra frames.
        EXPECT_EQ(AudioFileDecoder::decode(folder / name).frames(), 13230);
        const PCMBuffer converted = AudioFileDecoder::decode(folder / name, 48000.0);
        // 13230 × 48000 ÷ 44100 is exactly 14400; the converter may round by one frame. Padding
        // trimmed too late would lengthen this result as well.
        EXPECT_NEAR(static_cast<double>(converted.frames()), 14400, 1);
    }
    // Lossless sound in the same container keeps every frame.
    ffmpeg({"-i", wav.string(), "-c:a", "alac", (folder / "alac.m4a").string()});
    EXPECT_EQ(AudioFileDecoder::decode(folder / "alac.m4a").frames(), 13230);
}

} // namespace
} // namespace cadenzio
