/*
 * Joins a playback engine to a fake device, a hand-pumped main queue and decodes that can be held,
 * so that a test decides when anything moves. A test writes media, builds songs and a document
 * from it, loads that and starts the device. From then on `cycle` renders audio on the calling
 * thread, while `pumpUntil` serves the main-thread side and renders nothing. The sample time runs
 * on from one cycle to the next.
 */
#include "audio/support/EngineRig.hpp"

#include "audio/support/WavFile.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <algorithm>
#include <thread>

namespace cadenzio::testing {

EngineRig::EngineRig(std::int64_t channels)
    : device(devices.add("fake:out", channels)),
      engine(queue, devices, PlaybackEngine::noMIDIOutput, {}, decodes.decoder()), channels_(channels) {}

// This body runs before any member is destroyed, so a held decode can move on while the lock and
// condition it waits on still exist.
EngineRig::~EngineRig() { decodes.releaseAll(); }

std::string EngineRig::addMedia(const std::string& name, const std::vector<float>& samples, int channels,
                                int sampleRate) {
    writeFloatWav(ShowBundleIO::mediaDirectory(show.path()) / name, sampleRate, channels, samples);
    return name;
}

Song EngineRig::audioSong(const std::string& title, const std::string& mediaPath, double durationSeconds) {
    Song song;
    song.id = Uuid::random();
    song.title = title;
    // The duration is taken as given and not measured from the media, so a test can make the two
    // differ.
    song.durationSeconds = durationSeconds;
    song.tracks.emplace_back(Uuid::random(), "Track", TrackKind::audioStereo, std::nullopt, OutputRouting{},
                             TrackMixState{}, mediaPath);
    return song;
}

ShowDocument EngineRig::document(const std::vector<Song>& songs, PlaylistAdvanceMode mode,
                                 double crossfadeMilliseconds) {
    ShowDocument document;
    document.manifest.sampleRate = 48000;
    document.songs = songs;
    Playlist playlist;
    playlist.id = Uuid::random();
    playlist.name = "Set";
    playlist.advanceMode = mode;
    playlist.crossfadeMilliseconds = crossfadeMilliseconds;
    // Each entry gets an id of its own, apart from the song's, so one song may stand in the list
    // twice.
    for (const Song& song : songs) playlist.items.push_back({Uuid::random(), song.id, std::nullopt, false});
    document.playlists.push_back(playlist);
    return document;
}

void EngineRig::load(const ShowDocument& document, std::optional<std::int64_t> restoringIndex) {
    engine.load(document, show.path(), std::nullopt, restoringIndex);
}

void EngineRig::start() {
    // The name must be the one the constructor added to the device system.
    engine.selectOutputDevice("fake:out");
    engine.startAudio();
}

std::span<const float> EngineRig::cycle(std::uint32_t frames) {
    // Storage is kept from cycle to cycle, so that a cycle of an unchanged size
    // allocates nothing here.
    const std::size_t samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    // The buffer list points into `output_`, whose storage may move when its size changes, so both
    // are renewed together. With 512 frames and 2 channels that is 1024 samples, or 4096 bytes.
    if (output_.size() != samples) {
        output_.assign(samples, 0.0f);
        buffers_.assign(1, AudioBuffer{static_cast<std::uint32_t>(channels_),
                                       static_cast<std::uint32_t>(samples * sizeof(float)), output_.data()});
    }
    // Samples the engine leaves unwritten then read as silence and not as the previous cycle's
    // sound.
    std::fill(output_.begin(), output_.end(), 0.0f);
    runCycle(device, buffers_, sampleTime_);
    sampleTime_ += frames;
    return output_;
}

std::vector<float> EngineRig::cycles(int count, std::uint32_t frames) {
    std::vector<float> all;
    for (int i = 0; i < count; ++i) {
        const auto rendered = cycle(frames);
        // The span shows storage that the next cycle overwrites, so the samples are copied out
        // first.
        all.insert(all.end(), rendered.begin(), rendered.end());
    }
    return all;
}

bool EngineRig::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds returns true without
    // serving anything, even with a limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.serviceTransport(1);
        // The predicate never holds, so the queue is served until the 5 ms run out, which also
        // paces the loop.
        queue.runUntil([] { return false; }, std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace cadenzio::testing
