/*
 * Writes playback log lines to a real file, reads the file back and compares the text. A test
 * makes its log calls and then calls waitUntilWritten(), so that the comparison doesn't depend on
 * when lines reach the disk. The fixture provides an empty folder and strips the time stamps,
 * which keeps expected lines free of times. The last test does without the fixture and uses the
 * shared log in the state folder.
 */
#include "audio/diagnostics/PlaybackDiagnosticsLog.hpp"
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"
#include "core/io/AtomicFile.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace cadenzio {
namespace {

class PlaybackDiagnosticsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder. Ids
        // can come round again, so leftovers under that name are removed before the folder is
        // made.
        folder = std::filesystem::temp_directory_path() / ("cadenzio-log-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    /// The messages of the file, time stamps checked and removed.
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        std::istringstream lines(readWholeFile(file()).value_or(""));
        const std::regex stamped(R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ) (.*))");
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            EXPECT_TRUE(std::regex_match(line, match, stamped)) << line;
            // A match has three entries: whole line, stamp and message. A failed match has none,
            // so the raw line goes into the list and shows in the caller's comparison too.
            result.push_back(match.size() == 3 ? match[2].str() : line);
        }
        return result;
    }

    std::filesystem::path file() const { return folder / "playback.log"; }

    std::filesystem::path folder;
};

TEST_F(PlaybackDiagnosticsLogTest, WritesEachLineInItsFormat) {
    const auto song = Uuid::fromString("1a2b3c4d-0000-4000-8000-00000000000f");
    {
        PlaybackDiagnosticsLog log(file());
        log.logDeviceStreamFormat("after", "48000 Hz float 8bpf 32bit ch=2 interleaved");
        log.logReloadEngine("document", 3, song);
        log.logReloadEngine("playlist", 0, std::nullopt);
        // Durations get three decimals, so 183.2506 becomes 183.251; in the next call the rate
        // 44100.04 becomes 44100.0.
        log.logLoadSong("Píseň «1»", 183.2506, 2, 8796000, 8796000, 48000);
        log.logLoadSong("Tone", 1, 0, 0, std::nullopt, 44100.04);
        log.logSongEnd(100, 200, 512, "Tone", "advance");
        log.logPlaybackSession("PLAY deviceFormat=unknown buf=512 rate=48000.0");
        // This one buffer sets the session peak to 0.5 and writes no line itself. The first flush
        // writes that peak and resets it, which is why the second gives 0.0000.
        log.noteRenderBuffer(TransportState::playing, 0, std::nullopt, 512, 2, 0.5f, 0.5f, 0.25f, 0, 0, false, 1);
        log.flushPlaybackPeak("pause");
        log.flushPlaybackPeak("pause");
        log.waitUntilWritten();
    }
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "DEVICE after: 48000 Hz float 8bpf 32bit ch=2 interleaved",
                  "RELOAD document idx=3 song=1A2B3C4D-0000-4000-8000-00000000000F",
                  "RELOAD playlist idx=0 song=nil",
                  "LOAD «Píseň «1»» dur=183.251 pcmTracks=2 maxFrames=8796000 endSample=8796000 rate=48000.0",
                  "LOAD «Tone» dur=1.000 pcmTracks=0 maxFrames=0 endSample=nil rate=44100.0",
                  "PLAY deviceFormat=unknown buf=512 rate=48000.0",
                  "SESSION pause peak=0.5000",
                  "SESSION pause peak=0.0000",
              }))
        << "SONG_END goes to the system log only";
}

// Positions are compared with the last written RENDER line, not the last one considered. Buffer
// 1000 writes nothing and leaves 30000 as the reference; had it moved that to 54000, buffer 1250
// at 54001 would be just 1 away and write no line.
TEST_F(PlaybackDiagnosticsLogTest, RenderLinesNeedTheTransportToMove) {
    PlaybackDiagnosticsLog log(file());
    auto buffers = [&](int count, TransportState state, std::int64_t position) {
        for (int i = 0; i < count; ++i)
            log.noteRenderBuffer(state, position, 96000, 512, 2, 0.25f, 0.25f, 0.25f, 0, 0, false, 2);
    };
    buffers(500, TransportState::stopped, 0);     // buffers 250 and 500 at position 0: 1 from -1, not above 24000
    buffers(250, TransportState::playing, 30000); // buffer 750: moved
    buffers(250, TransportState::playing, 54000); // buffer 1000: moved exactly 24000, not more
    buffers(250, TransportState::paused, 54001);  // buffer 1250: 24001 from the last RENDER line
    log.waitUntilWritten();
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "RENDER #750 playing pos=30000 end=96000 peak=0.2500 mutedAll=false pcm=2",
                              "RENDER #1250 paused pos=54001 end=96000 peak=0.2500 mutedAll=false pcm=2",
                          }));
}

// A line needs state playing, all audio tracks muted and a peak that 0.002 reaches and 0.001 does
// not. The last three buffers miss one condition each. The two equal buffers give two equal lines,
// so repeats are not merged.
TEST_F(PlaybackDiagnosticsLogTest, SoundWhileEveryAudioTrackIsMutedIsReportedPerBuffer) {
    PlaybackDiagnosticsLog log(file());
    const struct {
        TransportState state;
        float peak;
        bool allMuted;
    } buffers[] = {
        {TransportState::playing, 0.002f, true}, {TransportState::playing, 0.002f, true},
        {TransportState::paused, 0.5f, true},    {TransportState::playing, 0.001f, true},
        {TransportState::playing, 0.5f, false},
    };
    for (const auto& b : buffers)
        log.noteRenderBuffer(b.state, 4800, 9600, 256, 2, b.peak, b.peak, 0.0015f, 0, 0, b.allMuted, 3);
    log.waitUntilWritten();
    const std::string line = "PEAK_WHILE_MUTED (check LTC/MIDI tracks) L=0.0020 R=0.0015 pos=4800 pcm=3";
    EXPECT_EQ(messages(), (std::vector<std::string>{line, line}));
}

// 5242880 is 5 × 1024 × 1024, the size at which the file is still appended to. That case is judged
// by growth alone, because the padding bytes before the new line would not fit the time stamp
// pattern.
TEST_F(PlaybackDiagnosticsLogTest, TheFileStartsAgainOnlyOncePastFiveMebibytes) {
    for (const std::uintmax_t size : {std::uintmax_t{5242880}, std::uintmax_t{6000000}}) {
        SCOPED_TRACE(size);
        // resize_file needs an existing file; opening it this way also empties what the previous
        // round left.
        std::ofstream(file()).close();
        std::filesystem::resize_file(file(), size);
        PlaybackDiagnosticsLog log(file());
        log.logPlaybackSession("after");
        log.waitUntilWritten();
        const auto newSize = std::filesystem::file_size(file());
        if (size > 5242880)
            EXPECT_EQ(messages(), std::vector<std::string>{"after"});
        else
            EXPECT_GT(newSize, size) << "5 MiB exactly is kept";
    }
}

// The flag picks the tag: true gives [audio], false [main/offline]. Of the eight commands, the
// five for mix and automation leave no line.
TEST_F(PlaybackDiagnosticsLogTest, CommandLinesNameTheThreadAndLeaveOutMixAndAutomation) {
    const auto track = *Uuid::fromString("1A2B3C4D-0000-4000-8000-000000000001");
    {
        PlaybackDiagnosticsLog log(file());
        log.logCommand(TransportCommand(TransportCommand::Play{}), true);
        log.logCommand(TransportCommand(TransportCommand::CueIndex{3}), false);
        log.logCommand(TransportCommand(TransportCommand::UpdateTrackMix{track, 0.5, {}, {}}), true);
        log.logCommand(TransportCommand(TransportCommand::UpdateGroupMix{track, {}, {}, true}), false);
        log.logCommand(TransportCommand(TransportCommand::SetAutomationPoint{track, AutomatableParameter::pan, 1, 0}),
                       true);
        log.logCommand(
            TransportCommand(TransportCommand::MoveAutomationPoint{track, AutomatableParameter::pan, track, 1, 0}),
            true);
        log.logCommand(
            TransportCommand(TransportCommand::RemoveAutomationPoint{track, AutomatableParameter::mute, track}), true);
        log.logCommand(TransportCommand(TransportCommand::SetNextSong{}), true);
        log.waitUntilWritten();
    }
    EXPECT_EQ(messages(), (std::vector<std::string>{"CMD [audio] play", "CMD [main/offline] cueIndex 3",
                                                    "CMD [audio] setNextSong nil"}));
}

// The title's 2000 bytes overrun the line. Seven bytes plus whole 2-byte letters is an odd length,
// so an even capacity can't be filled exactly and the line stops one byte short. The size excludes
// the time stamp, which messages() removes.
TEST_F(PlaybackDiagnosticsLogTest, AnOverlongTitleIsCutBetweenCharacters) {
    std::string title;
    for (int i = 0; i < 1000; ++i) title += "ř";
    PlaybackDiagnosticsLog log(file());
    log.logLoadSong(title, 1, 1, 1, 1, 48000);
    log.waitUntilWritten();
    const auto written = messages();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].size(), DiagnosticsLine::capacity - 1) << "\"LOAD «\" is 7 bytes, then whole 2-byte letters";
    EXPECT_TRUE(written[0].ends_with("ř"));
}

// Checks the count, 4 × 50, and that lines are whole, but no order between threads. The joins come
// before the wait, so the calls have returned by then.
TEST_F(PlaybackDiagnosticsLogTest, LinesFromManyThreadsStayWhole) {
    PlaybackDiagnosticsLog log(file());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 50; ++i) log.logReloadEngine("thread" + std::to_string(t), i, std::nullopt);
        });
    for (auto& thread : threads) thread.join();
    log.waitUntilWritten();
    const auto written = messages();
    EXPECT_EQ(written.size(), 200u);
    for (const auto& message : written)
        EXPECT_TRUE(std::regex_match(message, std::regex(R"(RELOAD thread\d idx=\d+ song=nil)")));
}

TEST(AudioPlaybackDiagnosticsTest, TheSharedLogLivesInTheStateFolderForTheOwnerOnly) {
    // The run must set XDG_STATE_HOME, as a path can't be built from a null pointer, and its
    // Cadenzio folder must be one that may be lost. The path assertion ends the test before the
    // removal if the log lives elsewhere.
    const std::filesystem::path state = std::getenv("XDG_STATE_HOME");
    ASSERT_EQ(AudioPlaybackDiagnostics::logFileURL(), state / "Cadenzio" / "playback.log");
    std::filesystem::remove_all(state / "Cadenzio");

    // The folder is gone at this point, so the mode checked below is the one the log creates it
    // with.
    AudioPlaybackDiagnostics::shared().logPlaybackSession("SYNC rate ok device=48000.0 format=unknown");
    AudioPlaybackDiagnostics::shared().waitUntilWritten();

    struct stat info {};
    ASSERT_EQ(::stat((state / "Cadenzio").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The search text runs from the space after the time stamp to the line break, so it fits a
    // full message even with other lines around it.
    const auto text = readWholeFile(AudioPlaybackDiagnostics::logFileURL()).value_or("");
    EXPECT_NE(text.find(" SYNC rate ok device=48000.0 format=unknown\n"), std::string::npos) << text;
}

} // namespace
} // namespace cadenzio
