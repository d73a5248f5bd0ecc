// What every other command does while a chosen song is prepared: it acts at
// once on what sounds, whether the song before the choice still plays or has
// ended and the output waits in silence; nothing of the ended song sounds
// again, nothing starts by itself, and the chosen song, when it comes, starts
// at its own start. The chosen song's decode is held, so that it is still
// under way for as long as the test needs, whatever the machine's pace.
#include "audio/support/LevelShow.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace cadenzio {
namespace {

using testing::allAt;
using testing::LevelShow;

constexpr auto decodeLimit = testing::levelShowDecodeLimit;
constexpr std::uint32_t kFrames = 512;

enum class When { whileItSounds, afterItEnded };
enum class Given { fadeOut, seek, pause, stop, lostOutput };

const char* nameOf(Given given) {
    switch (given) {
    case Given::fadeOut: return "Fade Out";
    case Given::seek: return "a seek";
    case Given::pause: return "Pause";
    case Given::stop: return "Stop";
    case Given::lostOutput: return "a lost output";
    }
    return "";
}

float peak(std::span<const float> samples) {
    float highest = 0;
    for (const float sample : samples) highest = std::max(highest, std::abs(sample));
    return highest;
}

/// "Sounding" plays, trimmed to end 2 s into its 3 s of sound; "Chosen" is cued
/// and its decode held.
struct ChoiceBeingPrepared {
    explicit ChoiceBeingPrepared(When when)
        : show({{"Sounding", 0.5f, 3}, {"Following", 0.25f}, {"Chosen", 0.125f, 2}}, PlaylistAdvanceMode::manual) {
        show.document.songs[0].trimEndSeconds = 2;
        show.load();
        EXPECT_TRUE(show.rig.pumpUntil([&] { return !show.preloaded.empty(); }, decodeLimit));
        show.rig.start();
        engine().submit(TransportCommand::Play{});
        show.rig.cycles(4, kFrames);
        show.rig.decodes.hold("Chosen");
        engine().submit(TransportCommand::CueIndex{2});
        EXPECT_TRUE(show.rig.decodes.awaitStarted("Chosen"));
        // Half a second in, or past its end (188 buffers) into the silence.
        show.rig.cycles(when == When::whileItSounds ? 40 : 200, kFrames);
    }
    PlaybackEngine& engine() { return show.rig.engine; }
    std::int64_t position() const { return show.rig.engine.snapshot().samplePosition; }
    std::int64_t soundingEnd() const { return 2 * 48000; }
    /// Its decoded stereo samples.
    std::int64_t chosenBytes() const { return 2 * 48000 * 2 * sizeof(float); }

    LevelShow show;
};

TEST(PlaybackEngineWhilePreparingTest, EveryOtherCommandActsAtOnceOnWhatSoundsAndNothingStartsByItself) {
    for (const When when : {When::whileItSounds, When::afterItEnded}) {
        for (const Given given : {Given::fadeOut, Given::seek, Given::pause, Given::stop, Given::lostOutput}) {
            const bool sounding = when == When::whileItSounds;
            SCOPED_TRACE(std::string(nameOf(given)) +
                         (sounding ? " while the song before the choice sounds" : " in the silence after it ended"));
            ChoiceBeingPrepared prepared(when);
            auto& rig = prepared.show.rig;
            const std::int64_t before = prepared.position();
            if (sounding)
                ASSERT_TRUE(allAt(rig.cycle(kFrames), 0.5f)) << "the song before the choice sounds";
            else
                ASSERT_TRUE(allAt(rig.cycle(kFrames), 0)) << "the output waits in silence";

            bool outputLost = false;
            switch (given) {
            case Given::fadeOut: prepared.engine().submit(TransportCommand::FadeOut{0.2, FadeOutEnd::songStart}); break;
            case Given::seek: prepared.engine().submit(TransportCommand::SeekSamplePosition{24000}); break;
            case Given::pause: prepared.engine().submit(TransportCommand::Pause{}); break;
            case Given::stop: prepared.engine().submit(TransportCommand::Stop{}); break;
            case Given::lostOutput:
                rig.device.lost(rig.device.clientData);
                prepared.engine().serviceTransport(1);
                outputLost = true;
                break;
            }
            // The next buffer, with the chosen song's decode still held.
            const std::vector<float> next = outputLost ? std::vector<float>{} : rig.cycles(1, kFrames);
            const TransportSnapshot now = prepared.engine().snapshot();
            EXPECT_EQ(now.currentSongID, prepared.show.song("Sounding").id);
            switch (given) {
            case Given::fadeOut:
                if (sounding) {
                    EXPECT_LT(std::abs(next.back()), 0.5f) << "the fade-out waits for the decode";
                    EXPECT_TRUE(now.isFadingOut);
                    rig.cycles(20, kFrames); // its 0.2 s
                }
                EXPECT_EQ(prepared.engine().snapshot().state, TransportState::stopped);
                break;
            case Given::seek:
                if (sounding) {
                    EXPECT_EQ(now.samplePosition, 24000 + kFrames) << "the seek waits for the decode";
                } else {
                    EXPECT_EQ(now.samplePosition, prepared.soundingEnd()) << "a seek reached the ended song";
                    EXPECT_TRUE(allAt(next, 0)) << "the ended song sounds again";
                }
                EXPECT_EQ(now.state, TransportState::playing);
                break;
            case Given::pause:
            case Given::lostOutput:
                EXPECT_EQ(now.state, TransportState::paused);
                EXPECT_EQ(now.samplePosition, sounding ? before + kFrames : prepared.soundingEnd());
                break;
            case Given::stop: EXPECT_EQ(now.state, TransportState::stopped); break;
            }
            if (!sounding && given != Given::seek && !outputLost) {
                EXPECT_EQ(peak(next), 0.0f) << "the ended song's last moment sounds again";
            }
            EXPECT_EQ(rig.decodes.started("Chosen"), 1);
            EXPECT_EQ(rig.decodes.stopped("Chosen"), 0) << "the chosen song's decode is kept for a later choice";

            // The output comes back; the chosen song's decode ends and is handed over.
            if (outputLost) rig.start();
            const std::int64_t held = prepared.position();
            const std::int64_t memory = prepared.engine().loadedSongMemory().bytes;
            rig.decodes.release("Chosen");
            // Kept as prepared, or made current; a song dropped unheard ends the wait a little later.
            int pumpsSinceDecoded = 0;
            ASSERT_TRUE(rig.pumpUntil(
                [&] {
                    rig.cycle(kFrames);
                    if (rig.decodes.finished("Chosen") == 1) ++pumpsSinceDecoded;
                    return prepared.show.becameCurrent("Chosen") || pumpsSinceDecoded > 100 ||
                           prepared.engine().loadedSongMemory().bytes >= memory + prepared.chosenBytes();
                },
                decodeLimit));
            if (given == Given::seek) {
                ASSERT_TRUE(prepared.show.playUntilCurrent("Chosen"));
                EXPECT_LT(prepared.position(), 24000) << "the chosen song starts past its own start";
                rig.cycles(2, kFrames);
                EXPECT_TRUE(allAt(rig.cycles(4, kFrames), 0.125f));
                continue;
            }
            const std::vector<float> after = rig.cycles(20, kFrames);
            EXPECT_FALSE(prepared.show.becameCurrent("Chosen")) << "the chosen song started by itself";
            EXPECT_EQ(peak(after), 0.0f) << "something sounds that nobody asked for";
            EXPECT_NE(prepared.engine().snapshot().state, TransportState::playing);
            EXPECT_EQ(prepared.engine().snapshot().samplePosition, held) << "the clock runs";
        }
    }
}

TEST(PlaybackEngineWhilePreparingTest, ASeekMadeOnASongWhileAnotherIsChosenStoppedMovesThatSongAndNoOther) {
    // Stopped, a click on a row's number loads its song: the lanes show it at once
    // while it is prepared, and a drag on its lane seeks it. The seek lands on the
    // song it was made on; one made on a song that nothing brings moves nothing.
    struct Case {
        const char* madeOn;
        /// Where the song before the choice stands right after the seek.
        std::int64_t soundingAt;
        /// Where the chosen song stands once it is current.
        std::int64_t chosenAt;
    };
    const std::int64_t before = 48000; // 1 s into the song before the choice
    for (const Case& given :
         {Case{"Chosen", before, 24000}, Case{"Sounding", 24000, 0}, Case{"Following", before, 0}}) {
        SCOPED_TRACE(std::string("a seek made on ") + given.madeOn);
        LevelShow show({{"Sounding", 0.5f, 3}, {"Following", 0.25f}, {"Chosen", 0.125f, 2}},
                       PlaylistAdvanceMode::manual);
        show.load();
        ASSERT_TRUE(show.rig.pumpUntil([&] { return !show.preloaded.empty(); }, decodeLimit));
        show.rig.start();
        PlaybackEngine& engine = show.rig.engine;
        engine.submit(TransportCommand::SeekSamplePosition{before});
        show.rig.cycles(2, kFrames);
        show.rig.decodes.hold("Chosen");
        engine.submit(TransportCommand::LoadPlaylistIndex{2});
        ASSERT_TRUE(show.rig.decodes.awaitStarted("Chosen"));
        show.rig.cycles(4, kFrames);

        engine.submitSeek(24000, show.song(given.madeOn).id);
        show.rig.cycles(2, kFrames);
        EXPECT_EQ(engine.snapshot().currentSongID, show.song("Sounding").id);
        EXPECT_EQ(engine.snapshot().samplePosition, given.soundingAt) << "the song before the choice moved";

        show.rig.decodes.release("Chosen");
        ASSERT_TRUE(show.playUntilCurrent("Chosen"));
        show.rig.cycles(2, kFrames);
        const TransportSnapshot now = engine.snapshot();
        EXPECT_EQ(now.samplePosition, given.chosenAt);
        EXPECT_EQ(now.state, TransportState::stopped);
        EXPECT_TRUE(allAt(show.rig.cycles(2, kFrames), 0)) << "something sounds while stopped";
    }
}

} // namespace
} // namespace cadenzio
