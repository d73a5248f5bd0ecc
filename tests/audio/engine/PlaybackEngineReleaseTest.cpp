// Where the songs the engine lets go of are released: at a jump, at a song's
// end, at a crossfade's end and when a preloaded song is replaced, the render
// thread frees nothing, and neither it nor the main thread (whose tick is the
// window's heartbeat) gives a song's samples back to the system; another thread
// does, so that the memory still goes.
#include "audio/support/EngineRig.hpp"
#include "audio/support/WavFile.hpp"
#include "support/AllocationCounter.hpp"
#include "support/UnmapCounter.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using testing::EngineRig;

/// Bytes of the decoded samples of a stereo song of this length at 48 kHz.
std::size_t sampleBytes(double seconds) { return static_cast<std::size_t>(seconds * 48000) * 2 * sizeof(float); }

/// Runs the rig's device cycles on a thread of its own, as a sound card's
/// callback would, and counts what that thread frees and unmaps.
class RenderThread {
public:
    explicit RenderThread(EngineRig& rig)
        : thread_([this, &rig] {
              while (running_.load()) {
                  const testing::AllocationCounter allocations;
                  const testing::UnmapCounter unmaps;
                  rig.cycle(256);
                  frees_ += allocations.frees();
                  unmappedBytes_ += unmaps.bytes();
                  std::this_thread::sleep_for(1ms);
              }
          }) {}
    ~RenderThread() { stop(); }
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    std::size_t frees() const { return frees_.load(); }
    std::size_t unmappedBytes() const { return unmappedBytes_.load(); }

private:
    std::atomic<bool> running_{true};
    std::atomic<std::size_t> frees_{0};
    std::atomic<std::size_t> unmappedBytes_{0};
    std::thread thread_;
};

/// The application's tick on the test's thread until the condition holds,
/// counting what the tick gives back to the system.
class Heartbeat {
public:
    explicit Heartbeat(EngineRig& rig) : rig_(rig) {}
    bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        const testing::UnmapCounter unmaps;
        const bool held = rig_.pumpUntil(done, limit);
        unmappedBytes_ += unmaps.bytes();
        return held;
    }
    std::size_t unmappedBytes() const { return unmappedBytes_; }

private:
    EngineRig& rig_;
    std::size_t unmappedBytes_ = 0;
};

/// What is unmapped while a change is followed is the samples of the song let
/// go of; a song decoded meanwhile gives back no more than the room its storage
/// grew beyond its sound, an eighth of it at most, far less than any song let go of.
struct Change {
    std::string name;
    std::vector<double> songSeconds;
    PlaylistAdvanceMode mode;
    double crossfadeMilliseconds;
    /// Plays until the engine is about to let go of a song.
    std::function<void(EngineRig&, Heartbeat&)> prepare;
    /// Makes the engine let go of it; done when the change has happened.
    std::function<bool(EngineRig&, Heartbeat&)> change;
    /// The length of the song let go of.
    double releasedSeconds;
};

bool isPlaying(EngineRig& rig) { return rig.engine.snapshot().state == TransportState::playing; }

/// Memory of the current song and the preloaded one, once the preload is there.
bool preloaded(EngineRig& rig, double currentSeconds, double nextSeconds) {
    return rig.engine.loadedSongMemory().bytes >=
           static_cast<std::int64_t>(sampleBytes(currentSeconds) + sampleBytes(nextSeconds));
}

TEST(PlaybackEngineReleaseTest, NeitherTheRenderThreadNorTheHeartbeatReleasesTheSongsTheEngineLetsGoOf) {
    const auto play = [](EngineRig& rig, Heartbeat& heartbeat) {
        rig.engine.submit(TransportCommand::Play{});
        ASSERT_TRUE(heartbeat.until([&] { return isPlaying(rig); }));
    };
    const std::vector<Change> changes{
        {"a jump",
         {8, 3, 3},
         PlaylistAdvanceMode::manual,
         0,
         play,
         [](EngineRig& rig, Heartbeat& heartbeat) {
             rig.engine.submit(TransportCommand::CueIndex{1});
             return heartbeat.until([&] { return rig.engine.snapshot().playlistIndex == 1; });
         },
         8},
        {"a song's end",
         {3, 4},
         PlaylistAdvanceMode::automatic,
         0,
         play,
         [](EngineRig& rig, Heartbeat& heartbeat) {
             return heartbeat.until([&] { return rig.engine.snapshot().playlistIndex == 1; });
         },
         3},
        {"a crossfade's end",
         {3, 4},
         PlaylistAdvanceMode::automatic,
         2000,
         play,
         [](EngineRig& rig, Heartbeat& heartbeat) {
             return heartbeat.until(
                 [&] { return rig.engine.snapshot().playlistIndex == 1 && !rig.engine.crossfadeOutgoingStatus(); });
         },
         3},
        {"a preloaded song replaced",
         {3, 5, 3},
         PlaylistAdvanceMode::manual,
         0,
         [](EngineRig& rig, Heartbeat& heartbeat) {
             ASSERT_TRUE(heartbeat.until([&] { return preloaded(rig, 3, 5); }));
         },
         [](EngineRig& rig, Heartbeat& heartbeat) {
             rig.engine.submit(TransportCommand::SetNextSong{2});
             return heartbeat.until([&] { return preloaded(rig, 3, 3) && !preloaded(rig, 3, 5); });
         },
         5},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        EngineRig rig;
        std::vector<Song> songs;
        for (std::size_t i = 0; i < change.songSeconds.size(); ++i) {
            const double seconds = change.songSeconds[i];
            const std::string media =
                rig.addMedia("song" + std::to_string(i) + ".wav", testing::constantSamples(seconds, 48000, 2, 0.1f));
            songs.push_back(EngineRig::audioSong("Song " + std::to_string(i), media, seconds));
        }
        rig.load(EngineRig::document(songs, change.mode, change.crossfadeMilliseconds));
        rig.start();
        RenderThread render(rig);
        Heartbeat heartbeat(rig);
        change.prepare(rig, heartbeat);
        const std::size_t before = testing::UnmapCounter::processBytes();
        ASSERT_TRUE(change.change(rig, heartbeat));
        EXPECT_TRUE(heartbeat.until([&] {
            return testing::UnmapCounter::processBytes() - before >= sampleBytes(change.releasedSeconds);
        })) << "the samples of the song let go of stayed in memory";
        render.stop();
        EXPECT_EQ(render.frees(), 0u) << "the render thread freed memory";
        EXPECT_EQ(render.unmappedBytes(), 0u) << "the render thread gave samples back to the system";
        EXPECT_EQ(heartbeat.unmappedBytes(), 0u) << "the heartbeat gave samples back to the system";
    }
}

} // namespace
} // namespace cadenzio
