// What the engine decodes and when: a song's media are decoded once, whoever
// waits for them; the latest choice of the operator wins at once and its decode
// never waits behind one no longer wanted; while a chosen song is prepared
// nothing nobody chose starts; and an engine that goes stops its decodes. The
// decodes are held where a test needs a song still decoding, so that nothing
// counts on the machine's pace.
#include "audio/support/EngineRig.hpp"
#include "audio/support/LevelShow.hpp"
#include "audio/support/WavFile.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using testing::constantSamples;
using testing::allAt;
using testing::EngineRig;
using testing::LevelShow;

constexpr auto decodeLimit = testing::levelShowDecodeLimit;

/// Bytes of decoded stereo audio at 48 kHz.
std::int64_t stereoBytes(double seconds) { return static_cast<std::int64_t>(seconds * 48000) * 2 * 4; }

TEST(PlaybackEngineDecodesTest, TheLoadThatWaitsForTheNextSongTakesItsPreparationWhateverWasEditedMeanwhile) {
    // Full mode with a 4 s crossfade: the opener ends while the long next song
    // is still being prepared, so the change waits for that preparation.
    enum class Meanwhile { loudnessEvened, preparationFinished };
    for (const Meanwhile meanwhile : {Meanwhile::loudnessEvened, Meanwhile::preparationFinished}) {
        SCOPED_TRACE(meanwhile == Meanwhile::loudnessEvened ? "loudness evened while it decodes"
                                                            : "its preparation finished before the load was served");
        LevelShow show({{"Opener", 0.5f}, {"Long", 0.25f, 3}, {"Third", 0.125f}}, PlaylistAdvanceMode::automatic,
                       4000);
        show.rig.decodes.hold("Long");
        show.load();
        ASSERT_TRUE(show.rig.pumpUntil([&] { return show.rig.decodes.started("Long") == 1; }, decodeLimit))
            << "the next song is prepared while the opener plays";
        show.rig.start();
        show.rig.engine.submit(TransportCommand::Play{});
        float gain = 1;
        if (meanwhile == Meanwhile::loudnessEvened) {
            show.document.playlists[0].evensLoudness = true;
            for (Song& song : show.document.songs) song.loudnessGainDecibels = -6;
            show.rig.engine.syncDocumentPreservingTransport(show.document, show.rig.show.path(),
                                                            show.document.playlists[0]);
            gain = static_cast<float>(std::pow(10.0, -6.0 / 20));
        }
        // Past the opener's end: the render thread asks the main thread for the long song.
        show.rig.cycles(100);
        ASSERT_FALSE(show.becameCurrent("Long"));
        show.rig.decodes.release("Long");
        if (meanwhile == Meanwhile::preparationFinished) {
            ASSERT_TRUE(show.rig.queue.runUntil(
                [&] { return std::count(show.preloaded.begin(), show.preloaded.end(), "Long") == 1; }, decodeLimit));
        }
        ASSERT_TRUE(show.playUntilCurrent("Long"));

        EXPECT_EQ(show.rig.decodes.started("Long"), 1) << "the long song was decoded twice";
        show.rig.cycles(2);
        EXPECT_TRUE(allAt(show.rig.cycles(4), 0.25f * gain)) << "it plays as edited";
        ASSERT_TRUE(show.rig.pumpUntil([&] { return show.preloaded.back() == "Third"; }, decodeLimit));
        EXPECT_EQ(show.rig.engine.loadedSongMemory().bytes, stereoBytes(3) + stereoBytes(1))
            << "one copy of the long song, and the song after it";
    }
}

TEST(PlaybackEngineDecodesTest, TheLatestChoiceWinsAtOnceAndTheSongAbandonedNeverSounds) {
    // The operator starts a long song that is not prepared, then changes their
    // mind: the abandoned song's decode gives way, and the chosen one sounds
    // after its own decode, while the abandoned one is still held.
    LevelShow show({{"Playing", 0.5f, 2},
                    {"Next", 0.45f},
                    {"Abandoned", 0.4f},
                    {"After Abandoned", 0.35f},
                    {"Chosen", 0.3f},
                    {"After Chosen", 0.2f}},
                   PlaylistAdvanceMode::manual);
    auto& engine = show.rig.engine;
    show.load();
    ASSERT_TRUE(show.rig.pumpUntil([&] { return !show.preloaded.empty(); }, decodeLimit));
    show.rig.start();
    engine.submit(TransportCommand::Play{});
    show.rig.cycles(4);
    show.rig.decodes.hold("Abandoned");
    show.rig.decodes.hold("Chosen");

    engine.submit(TransportCommand::CueIndex{2});
    ASSERT_TRUE(show.rig.decodes.awaitStarted("Abandoned"));
    EXPECT_EQ(engine.songBeingPrepared(), show.song("Abandoned").id);
    engine.submit(TransportCommand::CueIndex{4});
    EXPECT_EQ(engine.songBeingPrepared(), show.song("Chosen").id) << "the latest choice is the one prepared";
    ASSERT_TRUE(show.rig.decodes.awaitStarted("Chosen", 1, decodeLimit))
        << "the chosen song's decode waits behind the abandoned one";
    ASSERT_TRUE(show.rig.pumpUntil([&] { return show.rig.decodes.stopped("Abandoned") == 1; }, decodeLimit))
        << "the abandoned decode runs on";

    EXPECT_TRUE(show.soundsOnceReleased("Chosen"));
    EXPECT_FALSE(show.becameCurrent("Abandoned"));
    ASSERT_TRUE(show.rig.pumpUntil([&] { return show.preloaded.back() == "After Chosen"; }, decodeLimit))
        << "the song prepared next is the one after the chosen song";
    EXPECT_EQ(std::count(show.preloaded.begin(), show.preloaded.end(), "After Abandoned"), 0);
    EXPECT_EQ(engine.songBeingPrepared(), std::nullopt);
}

TEST(PlaybackEngineDecodesTest, DecodesOvertakenByStopsNeverHoldANewerChoiceBack) {
    // A long song is chosen and Stop pressed before it is prepared, four times:
    // the fifth choice is decoded at once, and of the overtaken decodes at most
    // one runs on.
    const std::vector<std::string> chosen{"First", "Second", "Third", "Fourth", "Fifth"};
    std::vector<LevelShow::Entry> entries{{"Playing", 0.5f, 2}, {"Next", 0.05f}};
    for (std::size_t i = 0; i < chosen.size(); ++i) entries.push_back({chosen[i], 0.1f * static_cast<float>(i + 1)});
    LevelShow show(entries, PlaylistAdvanceMode::manual);
    auto& engine = show.rig.engine;
    show.load();
    ASSERT_TRUE(show.rig.pumpUntil([&] { return !show.preloaded.empty(); }, decodeLimit));
    show.rig.start();
    for (const std::string& title : chosen) show.rig.decodes.hold(title);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        engine.submit(TransportCommand::Play{});
        show.rig.cycles(2);
        engine.submit(TransportCommand::CueIndex{static_cast<std::int64_t>(i + 2)});
        ASSERT_TRUE(show.rig.decodes.awaitStarted(chosen[i], 1, decodeLimit))
            << chosen[i] << "'s decode waits behind the overtaken ones";
        if (i + 1 < chosen.size()) engine.submit(TransportCommand::Stop{});
    }
    ASSERT_TRUE(show.rig.pumpUntil(
        [&] {
            return std::all_of(chosen.begin(), chosen.end() - 1,
                               [&](const std::string& title) { return show.rig.decodes.stopped(title) == 1; });
        },
        decodeLimit))
        << "the overtaken decodes run on";
    EXPECT_TRUE(show.soundsOnceReleased("Fifth"));
}

TEST(PlaybackEngineDecodesTest, AChoiceWhileTheChangeWaitsForTheNextSongWinsOverThatSong) {
    // Full mode: the opener ended before the next song was prepared, and the
    // output waits for it; the operator chooses another song meanwhile.
    LevelShow show({{"Opener", 0.5f}, {"Next", 0.4f}, {"Other", 0.2f}, {"Chosen", 0.3f}},
                   PlaylistAdvanceMode::automatic);
    auto& engine = show.rig.engine;
    show.rig.decodes.hold("Next");
    show.load();
    ASSERT_TRUE(show.rig.pumpUntil([&] { return show.rig.decodes.started("Next") == 1; }, decodeLimit));
    show.rig.start();
    engine.submit(TransportCommand::Play{});
    show.rig.cycles(100);
    show.rig.engine.serviceTransport(1); // the main thread takes the load the cycle waits for
    ASSERT_EQ(engine.songBeingPrepared(), show.song("Next").id);

    show.rig.decodes.hold("Chosen");
    engine.submit(TransportCommand::CueIndex{3});
    ASSERT_TRUE(show.rig.decodes.awaitStarted("Chosen", 1, decodeLimit));
    ASSERT_TRUE(show.rig.pumpUntil([&] { return show.rig.decodes.stopped("Next") == 1; }, decodeLimit))
        << "the next song's decode runs on";
    EXPECT_EQ(engine.songBeingPrepared(), show.song("Chosen").id);
    EXPECT_TRUE(allAt(show.rig.cycles(20), 0)) << "the output waits in silence";

    EXPECT_TRUE(show.soundsOnceReleased("Chosen"));
    EXPECT_FALSE(show.becameCurrent("Next"));
}

TEST(PlaybackEngineDecodesTest, WhileAChosenSongIsPreparedTheSoundingSongEndsInSilenceAndNothingElseStarts) {
    for (const PlaylistAdvanceMode mode : {PlaylistAdvanceMode::automatic, PlaylistAdvanceMode::manual}) {
        SCOPED_TRACE(mode == PlaylistAdvanceMode::automatic ? "Full" : "Single");
        LevelShow show({{"Sounding", 0.5f}, {"Following", 0.25f}, {"Chosen", 0.125f}, {"Last", 0.1f}}, mode, 2000);
        auto& engine = show.rig.engine;
        show.load();
        ASSERT_TRUE(show.rig.pumpUntil([&] { return !show.preloaded.empty(); }, decodeLimit))
            << "the following song is prepared";
        show.rig.start();
        engine.submit(TransportCommand::Play{});
        show.rig.cycles(4);
        show.rig.decodes.hold("Chosen");
        engine.submit(TransportCommand::CueIndex{2});
        ASSERT_TRUE(show.rig.decodes.awaitStarted("Chosen"));

        // A second and a half: the sounding song's end and half a second past it.
        std::vector<float> heard = show.rig.cycles(141);
        EXPECT_FALSE(show.becameCurrent("Following")) << "a song nobody chose started";
        EXPECT_EQ(engine.snapshot().currentSongID, show.song("Sounding").id);
        EXPECT_EQ(engine.snapshot().state, TransportState::playing) << "the transport waits for the chosen song";
        EXPECT_TRUE(allAt({heard.end() - 2 * 48000 / 4, heard.end()}, 0)) << "past its end the output waits in silence";
        EXPECT_EQ(engine.songBeingPrepared(), show.song("Chosen").id);

        EXPECT_TRUE(show.soundsOnceReleased("Chosen"));
        EXPECT_FALSE(show.becameCurrent("Following"));
    }
}

TEST(PlaybackEngineDecodesTest, TheNextSongAndAChosenOneAreDecodedAtTheTransportsPriority) {
    // Other work on the machine at normal priority would starve a decode below it.
    LevelShow show({{"Playing", 0.5f}, {"Next", 0.4f}, {"Chosen", 0.3f}}, PlaylistAdvanceMode::automatic);
    show.load();
    ASSERT_TRUE(show.rig.pumpUntil([&] { return show.rig.decodes.finished("Next") == 1; }, decodeLimit));
    show.rig.engine.submit(TransportCommand::CueIndex{2});
    ASSERT_TRUE(show.rig.pumpUntil([&] { return show.rig.decodes.finished("Chosen") == 1; }, decodeLimit));
    const int transport = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    EXPECT_EQ(show.rig.decodes.niceOf("Next"), transport);
    EXPECT_EQ(show.rig.decodes.niceOf("Chosen"), transport);
}

TEST(PlaybackEngineDecodesTest, AnEngineThatGoesStopsItsDecodesUnderWay) {
    ManualMainQueue queue;
    testing::HeldDecodes decodes;
    testing::FakeDeviceSystem devices;
    testing::ScratchFolder show;
    auto engine =
        std::make_unique<PlaybackEngine>(queue, devices, PlaybackEngine::noMIDIOutput, SongPlayers::DestinationLookup{},
                                         decodes.decoder());
    std::vector<Song> songs;
    for (const std::string title : {"Playing", "Next", "Chosen"}) {
        testing::writeFloatWav(ShowBundleIO::mediaDirectory(show.path()) / (title + ".wav"), 48000, 2,
                               constantSamples(1, 48000, 2, 0.5f));
        songs.push_back(EngineRig::audioSong(title, title + ".wav", 1));
    }
    decodes.hold("Next");
    decodes.hold("Chosen");
    engine->load(EngineRig::document(songs), show.path(), std::nullopt, std::nullopt);
    // The next song's preparation and a command's: both held. The command comes once
    // the preparation is under way: before it, the chosen song would come first and
    // the song after the playing one would no longer be wanted.
    engine->serviceTransport(1);
    queue.runPending();
    ASSERT_TRUE(decodes.awaitStarted("Next"));
    engine->submit(TransportCommand::CueIndex{2});
    ASSERT_TRUE(decodes.awaitStarted("Chosen"));

    std::atomic<bool> gone = false;
    std::thread quitting([&] {
        engine.reset();
        gone = true;
    });
    const bool stopped = testing::waitFor([&] { return gone.load(); }, decodeLimit);
    decodes.releaseAll(); // so that a failure ends
    quitting.join();
    EXPECT_TRUE(stopped) << "the engine waited for its decodes";
    EXPECT_EQ(decodes.stopped("Next"), 1);
    EXPECT_EQ(decodes.stopped("Chosen"), 1);
}

} // namespace
} // namespace cadenzio
