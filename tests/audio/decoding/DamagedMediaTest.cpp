// Damaged files of every container the decoders read: each operation either gives
// a result or throws one of its typed errors, and never crashes or reads out of
// bounds (the suite runs under AddressSanitizer).
#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/DecoderError.hpp"
#include "audio/decoding/VideoAudioExtractor.hpp"
#include "audio/decoding/VideoContainerAudioDecoder.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/io/AtomicFile.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace cadenzio {
namespace {

// The bytes are taken by value, so each damage changes its own copy and the original stays whole
// for the next one.
struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
};

const Damage damages[] = {
    {"cut to a third", [](std::string b) { return b.substr(0, b.size() / 3); }},
    {"cut short by 7 bytes", [](std::string b) { return b.substr(0, b.size() - 7); }},
    {"header zeroed",
     [](std::string b) {
         // The first four bytes stay, so a file known by them, such as one starting with RIFF or
         // fLaC, still looks like its kind while the fields behind them are gone.
         for (std::size_t i = 4; i < std::min<std::size_t>(b.size(), 96); ++i) b[i] = 0;
         return b;
     }},
    {"bytes flipped",
     [](std::string b) {
         // Leaves the first quarter intact, so the damage falls further into the file. XOR with a
         // nonzero value changes every byte it touches.
         for (std::size_t i = b.size() / 4; i < b.size(); i += 37) b[i] = static_cast<char>(b[i] ^ 0x5a);
         return b;
     }},
    {"sizes maximal",
     [](std::string b) {
         // Overwrites four bytes at offsets 4, 20, 36 and so on up to 180. Read as little-endian
         // they are 2,147,483,647, the largest signed 32-bit size. The bound keeps each
         // replacement inside the string, so the length never changes.
         for (std::size_t i = 4; i + 4 < std::min<std::size_t>(b.size(), 200); i += 16)
             b.replace(i, 4, "\xff\xff\xff\x7f");
         return b;
     }},
};

// A normal return and the three typed errors pass alike. Another standard exception is recorded
// without ending the test, so the remaining operations and damages still run.
template <class Operation>
void expectTypedOutcome(const char* what, const std::string& file, const Damage& damage, Operation operation) {
    try {
        operation();
    } catch (const FileError&) {
    } catch (const DecoderError&) {
    } catch (const VideoAudioExtractor::ExtractError&) {
    } catch (const std::exception& other) {
        ADD_FAILURE() << what << " of " << file << " (" << damage.name << ") threw " << other.what();
    }
}

TEST(DamagedMediaTest, EveryOperationEndsWithAResultOrATypedError) {
    test::TempFolder folder;
    const auto tone = folder / "tone.wav";
    test::runTool({"sox", "-n", "-r", "44100", "-b", "16", "-c", "2", tone.string(), "synth", "0.3", "sine", "440"});
    std::vector<std::filesystem::path> sources = {tone};
    for (const char* extension : {"aiff", "caf", "flac"}) {
        sources.push_back(folder / (std::string("tone.") + extension));
        test::runTool({"sox", tone.string(), sources.back().string()});
    }
    // The codec is named because the extension cannot tell the two m4a files apart: one holds AAC,
    // the other ALAC.
    for (const auto& [name, codec] : {std::pair{"tone.mp3", "libmp3lame"}, {"aac.m4a", "aac"}, {"alac.m4a", "alac"}}) {
        sources.push_back(folder / name);
        test::ffmpeg({"-i", tone.string(), "-c:a", codec, sources.back().string()});
    }
    sources.push_back(test::mediaFixture("aac-stereo.mp4"));
    sources.push_back(test::mediaFixture("ac3-51.mp4"));

    for (const auto& source : sources) {
        // Read once per source, so damages never add up. Nine sources, five damages and four
        // operations make 180 calls.
        const std::string original = test::readBytes(source);
        for (const Damage& damage : damages) {
            // The source's name comes last to keep its extension; each damage overwrites the file
            // of the one before.
            const auto damaged = folder / ("damaged-" + source.filename().string());
            test::writeBytes(damaged, damage.apply(original));
            const std::string file = source.filename().string();
            // The tone is made at 44,100 Hz, so asking for 48,000 also takes its damaged copies
            // through a change of rate.
            expectTypedOutcome("decode", file, damage, [&] { AudioFileDecoder::decode(damaged, 48000.0); });
            expectTypedOutcome("video decode", file, damage,
                               [&] { VideoContainerAudioDecoder::decode(damaged, 48000.0); });
            expectTypedOutcome("probe", file, damage, [&] { VideoAudioExtractor::probe(damaged); });
            expectTypedOutcome("extract", file, damage,
                               [&] { VideoAudioExtractor::extract(damaged, folder / "out", "sound"); });
        }
    }
}

} // namespace
} // namespace cadenzio
