/*
 * Makes the files that import tests feed to the model, and measures loudness independently to
 * compare against. Tones and videos are never stored: each writer builds an ffmpeg command line
 * around a synthetic lavfi source and lets the extension of the target decide the format. Packages
 * come from a fresh document saved as a bundle in a scratch folder and then packed. The writers
 * return the path they were given, so that `writeMixedDrop` can fill its struct while it writes.
 */
#include "app/model/support/ImportFixtures.hpp"

#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"

#include <ebur128.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace cadenzio::testing {

namespace fs = std::filesystem;

namespace {

/// Without the process locale, which the tests set to Czech.
std::string number(double value) {
    // The shortest form of a double needs at most 24 characters, so 32 cannot overflow. `to_chars`
    // writes no terminating zero, hence the string from a pointer range.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

/// Two channels of different pitch, swelling at 0.5 Hz; one channel is the first of them.
std::string toneSource(double seconds, int channels, double amplitude) {
    // The swell 0.6+0.4*sin stays between 0.2 and 1, so an amplitude of 0.3 moves between 0.06 and
    // 0.3 and never exceeds what was asked.
    const std::string a = number(amplitude);
    std::string expression = a + "*(0.6+0.4*sin(2*PI*0.5*t))*sin(2*PI*440*t)";
    // aevalsrc takes one expression per channel, separated by "|". These channels swell by a
    // cosine at 0.7 Hz, so they start at full level where the first starts at 0.6 of it.
    for (int c = 1; c < channels; ++c)
        expression += "|" + a + "*(0.6+0.4*cos(2*PI*0.7*t))*sin(2*PI*" + number(330 + 110 * c) + "*t)";
    return "aevalsrc=" + expression + ":s=44100:d=" + number(seconds);
}

// The comparison heeds case, and every extension not named here, ".wav" among them, gets 16-bit
// PCM.
std::vector<std::string> codecFor(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".mp3") return {"-c:a", "libmp3lame", "-b:a", "192k"};
    if (extension == ".m4a") return {"-c:a", "aac", "-b:a", "160k"};
    if (extension == ".flac") return {"-c:a", "flac"};
    return {"-c:a", "pcm_s16le"};
}

fs::path writePackage(const fs::path& file, ShowPackage::Kind kind) {
    ScratchFolder folder;
    ShowBundleIO::save(OrvoLibrary::newDocument("Packed"), folder / "Packed.cadenzio");
    ShowPackage::pack(folder / "Packed.cadenzio", file, kind);
    return file;
}

} // namespace

fs::path writeTone(const fs::path& file, double seconds, int channels, double amplitude) {
    // ffmpeg applies options to the next file named: the codec has to stand after the input and
    // before the output path, which comes last.
    std::vector<std::string> arguments = {"-f", "lavfi", "-i", toneSource(seconds, channels, amplitude)};
    for (const std::string& option : codecFor(file)) arguments.push_back(option);
    arguments.push_back(file.string());
    test::ffmpeg(arguments);
    return file;
}

fs::path writeVideo(const fs::path& file, double seconds, bool withSound) {
    std::vector<std::string> arguments = {"-f", "lavfi", "-i", "color=c=gray:s=32x32:r=10:d=" + number(seconds)};
    // The tone is a second input, so its "-c:a" must follow its "-i"; before it, the option would
    // choose a decoder.
    if (withSound) {
        for (const std::string& option : {std::string("-f"), std::string("lavfi"), std::string("-i"),
                                          toneSource(seconds, 2, 0.3), std::string("-c:a"), std::string("aac")})
            arguments.push_back(option);
    }
    for (const char* option : {"-c:v", "mpeg4", "-shortest"}) arguments.emplace_back(option);
    arguments.push_back(file.string());
    test::ffmpeg(arguments);
    return file;
}

fs::path writePlaylistFile(const fs::path& file) { return writePackage(file, ShowPackage::Kind::orvoPlaylist); }
fs::path writeShowPackage(const fs::path& file) { return writePackage(file, ShowPackage::Kind::show); }

// Listed by hand: a path added to the struct has to be added here too.
std::vector<fs::path> MixedDrop::all() const {
    return {wav, flac, mp3, m4a, mp4WithoutSound, mkvWithSound, text, playlist, folder, empty, vanishing};
}

MixedDrop writeMixedDrop(const fs::path& folder) {
    MixedDrop drop;
    drop.wav = writeTone(folder / "Wave.wav", 1);
    drop.flac = writeTone(folder / "Lossless.flac", 1);
    drop.mp3 = writeTone(folder / "Compressed.mp3", 1);
    drop.m4a = writeTone(folder / "Advanced.m4a", 1);
    drop.mp4WithoutSound = writeVideo(folder / "Silent film.mp4", 1, false);
    drop.mkvWithSound = writeVideo(folder / "Concert.mkv", 1, true);
    drop.text = folder / "Notes.txt";
    writeFile(drop.text, "Set list for Friday\n");
    drop.playlist = writePlaylistFile(folder / "Friday.cadenzioorvo");
    drop.folder = folder / "Backing tracks";
    fs::create_directories(drop.folder);
    drop.empty = folder / "Empty.wav";
    // No bytes at all, so only the name says that this is audio.
    writeFile(drop.empty, "");
    drop.vanishing = writeTone(folder / "Vanishing.mp3", 1);
    return drop;
}

ReferenceLoudness referenceLoudness(const fs::path& file) {
    const PCMBuffer sound = AudioFileDecoder::decode(file);
    // A file of six channels is measured by its first two, a mono file by its one.
    const auto channels = static_cast<unsigned>(std::min<std::int64_t>(sound.channelCount(), 2));
    ebur128_state* state = ebur128_init(channels, static_cast<unsigned long>(sound.sampleRate()),
                                        EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK);
    if (!state) throw std::runtime_error("libebur128 did not start");
    // Only the first two channels, as the measurement of a song takes them.
    std::vector<float> firstTwo;
    firstTwo.reserve(static_cast<std::size_t>(sound.frames()) * channels);
    for (std::int64_t frame = 0; frame < sound.frames(); ++frame)
        for (unsigned c = 0; c < channels; ++c) firstTwo.push_back(sound.frame(frame, c));
    // The count is in frames, not samples: a stereo second at 44.1 kHz is 44100 here, though the
    // vector holds 88200 floats.
    ebur128_add_frames_float(state, firstTwo.data(), static_cast<std::size_t>(sound.frames()));
    ReferenceLoudness reference;
    double lufs = 0;
    // Silence gives minus infinity with a success code, so the finite check is what leaves `lufs`
    // empty.
    if (ebur128_loudness_global(state, &lufs) == EBUR128_SUCCESS && std::isfinite(lufs)) reference.lufs = lufs;
    double peak = 0;
    for (unsigned c = 0; c < channels; ++c) {
        double channelPeak = 0;
        ebur128_sample_peak(state, c, &channelPeak);
        peak = std::max(peak, channelPeak);
    }
    // A peak of 1 gives 0 dBFS and 0.5 about -6.02; silence gives minus infinity.
    reference.peakDBFS = 20 * std::log10(peak);
    ebur128_destroy(&state);
    return reference;
}

} // namespace cadenzio::testing
