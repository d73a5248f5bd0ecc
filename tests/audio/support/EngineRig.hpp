// A playback engine on a fake output device that the test drives buffer by
// buffer on its own thread, with a show folder for its media, a main queue the
// test pumps, decodes the test may hold, and shorthands for songs and documents.
#pragma once

#include "audio/device/FakeAudioDevice.hpp"
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"
#include "audio/support/HeldDecodes.hpp"
#include "core/model/ShowDocument.hpp"
#include "support/ScratchFolder.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace cadenzio::testing {

class EngineRig {
public:
    explicit EngineRig(std::int64_t channels = 2);
    /// Lets every held decode go before the engine goes.
    ~EngineRig();

    /// Writes a float WAV into the show's media folder and returns the path a
    /// track stores for it.
    std::string addMedia(const std::string& name, const std::vector<float>& samples, int channels = 2,
                         int sampleRate = 48000);
    /// A song whose one stereo track plays the media file.
    static Song audioSong(const std::string& title, const std::string& mediaPath, double durationSeconds);
    /// A document of the songs with one playlist of all of them, in order.
    static ShowDocument document(const std::vector<Song>& songs, PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual,
                                 double crossfadeMilliseconds = 0);
    /// Loads the document with its first playlist into the engine.
    void load(const ShowDocument& document, std::optional<std::int64_t> restoringIndex = std::nullopt);

    /// Selects the fake device and starts the audio.
    void start();
    /// One I/O cycle of `frames` frames; the interleaved samples it rendered.
    std::span<const float> cycle(std::uint32_t frames = 512);
    /// Runs cycles of `frames` and appends what they rendered.
    std::vector<float> cycles(int count, std::uint32_t frames = 512);
    /// Serves the engine's main-thread work (and, while no device runs, moves
    /// the transport by one frame per turn) until the condition holds.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));

    ManualMainQueue queue;
    HeldDecodes decodes;
    FakeDeviceSystem devices;
    FakeDeviceState& device;
    ScratchFolder show;
    PlaybackEngine engine;

private:
    std::int64_t channels_;
    std::vector<float> output_;
    std::vector<AudioBuffer> buffers_;
    double sampleTime_ = 0;
};

} // namespace cadenzio::testing
