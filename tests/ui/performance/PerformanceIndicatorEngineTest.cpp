// The performance indicator fed with the figures a real playback engine measures
// while it plays into the test JACK server (dummy driver), which scripts/test
// starts and names in JACK_DEFAULT_SERVER.
#include "audio/support/EngineRig.hpp"
#include "audio/support/JackTestEngine.hpp"
#include "audio/support/WavFile.hpp"
#include "core/transport/PerformanceLimits.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"
#include "ui/performance/qt/PerformanceIndicatorView.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

namespace cadenzio {
namespace {

using testing::EngineRig;
using testing::JackTestEngine;
using testing::waitFor;

/// What the engine and the process tell about themselves now, as the indicator reads it.
PerformanceStats measure(PlaybackEngine& engine, double renderLoadPeak) {
    PerformanceStats stats;
    // Load and peak get the same figure, so the indicator's text must later show one percentage
    // twice. The caller passes it in, which lets one reading serve both here and in the checks.
    stats.audioLoad = renderLoadPeak;
    stats.audioPeak = renderLoadPeak;
    stats.isAudioRunning = engine.isAudioRunning();
    stats.bufferFrames = engine.effectiveBufferFrameSize();
    stats.sampleRate = engine.outputSampleRate();
    const PlaybackEngine::LoadedSongMemory songs = engine.loadedSongMemory();
    stats.songMemoryBytes = songs.bytes;
    stats.dropoutCount = engine.audioEngine().dropoutCount();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in units of 1024 bytes, and it is the highest resident size so far,
    // not the present one.
    stats.memoryBytes = std::int64_t{usage.ru_maxrss} * 1024;
    // Widening the first factor makes the product of page count and page size 64-bit.
    stats.physicalMemoryBytes = std::int64_t{::sysconf(_SC_PHYS_PAGES)} * ::sysconf(_SC_PAGESIZE);
    stats.spareTracksEstimate = PerformanceLimits::spareTracks(renderLoadPeak, songs.audioTrackCount, songs.bytes,
                                                               stats.memoryBytes, stats.physicalMemoryBytes);
    return stats;
}

TEST(PerformanceIndicatorEngineTest, ShowsTheFiguresOfAnEnginePlayingIntoJack) {
    CADENZIO_REQUIRE_JACK_SERVER();
    // Declared before the engine and so destroyed after it: the media folder is there for as long
    // as the engine is.
    testing::ScratchFolder show;
    testing::writeFloatWav(show / "media" / "song.wav", 48000, 2, testing::noiseSamples(4, 48000, 2, 0.3f, 7));
    JackTestEngine jack;
    ManualMainQueue& queue = jack.queue;
    PlaybackEngine& engine = jack.engine;
    engine.load(EngineRig::document({EngineRig::audioSong("Song", "song.wav", 4)}), show.path(), std::nullopt,
                std::nullopt);
    engine.selectOutputDevice(JackTestEngine::sharedDeviceUID());
    // Taken before the audio starts, so the elapsed time covers every render cycle of the run and
    // can serve as an upper bound for one of them.
    const auto beforeStart = std::chrono::steady_clock::now();
    engine.startAudio();
    engine.submit(TransportCommand::Play{});
    // This reading is dropped; the load that is checked is taken after the wait.
    engine.audioEngine().takeRenderLoadPeak();
    // Work for the main queue runs only when this loop calls runPending. At 48000 samples a
    // second, position 24000 is half a second, well inside the 4 second song, so the engine is
    // still playing when it is measured.
    ASSERT_TRUE(waitFor([&] {
        queue.runPending();
        return engine.snapshot().samplePosition > 24000;
    })) << "half a second played";
    const double load = engine.audioEngine().takeRenderLoadPeak();
    const std::chrono::duration<double> measuredWithin = std::chrono::steady_clock::now() - beforeStart;
    const PerformanceStats stats = measure(engine, load);
    // A busy machine may hold a render off the processor for longer than its
    // buffer, so the load may pass 100 %; no render outlasts the whole run, though.
    EXPECT_GT(load, 0) << "the output driver measured its render cycles";
    // Load is render time divided by buffer time, so multiplying by 256 / 48000, about 5.33 ms,
    // turns it back into seconds. A load of 1.5 would mean a render of 8 ms.
    EXPECT_LE(load * static_cast<double>(stats.bufferFrames) / stats.sampleRate, measuredWithin.count())
        << "the load is not a render's share of its buffer's time";
    EXPECT_EQ(stats.bufferFrames, 256);
    EXPECT_EQ(stats.sampleRate, 48000);
    // 4 seconds x 48000 frames x 2 channels x 4 bytes per float sample is 1536000 bytes.
    EXPECT_GE(stats.songMemoryBytes, std::int64_t{4 * 48000 * 2 * 4}) << "the decoded song";

    PerformanceIndicatorView indicator([] {});
    indicator.setValues({stats, load, stats.dropoutCount, false});
    indicator.resize(indicator.sizeHint());
    test::saveRender(test::renderWidget(indicator, test::opaque(DesignTokens().transportBar())),
                     "performance-indicator-engine");
    const std::string details = indicator.details();
    // Rounded to a whole percent: a load of 0.034 gives 3.
    const std::string percent = std::to_string(std::llround(load * 100));
    EXPECT_NE(details.find("Audio: " + percent + " % now, peak " + percent + " % (last 10 s)"), std::string::npos)
        << details;
    EXPECT_NE(details.find("Buffer 256 samples (5.3 ms)"), std::string::npos) << details;
    EXPECT_NE(details.find("(songs in memory " + PerformanceIndicatorContent::gigabytes(stats.songMemoryBytes) + ")"),
              std::string::npos);
    EXPECT_EQ(PerformanceIndicatorContent::rows(stats)[0].text, PerformanceIndicatorContent::percent(load));

    engine.stopAudio();
    // Once the audio is stopped, isAudioRunning decides what is shown: the row has a dash in place
    // of a percentage, although an earlier load is still passed in.
    indicator.setValues({measure(engine, 0), load, 0, false});
    EXPECT_EQ(PerformanceIndicatorContent::rows(measure(engine, 0))[0].text, "\u2013");
    // Searching backwards from position 0 can only match at the very start, so this tests how the
    // text begins.
    EXPECT_EQ(indicator.details().rfind("Audio output is off", 0), 0u) << indicator.details();
}

} // namespace
} // namespace cadenzio
