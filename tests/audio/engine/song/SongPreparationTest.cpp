/*
 * Takes songs through the two steps of their preparation: decodeSongMedia reads the files of the
 * tracks and collects issues by track id, and assemble turns the result into a LoadedSong,
 * corrects the stored duration and writes log lines. MediaFolder supplies real files in a
 * temporary folder, made by sox, copied from fixtures or written byte by byte. Other tests call
 * single steps directly with entries made in memory: the synthesis of clicks and count-ins, the
 * inferred duration and the line that counts tracks. The log is shared, so tests that look for
 * their own LOAD line put a random id into the song's title.
 */
#include "audio/engine/song/SongPreparation.hpp"

#include "audio/decoding/DecodeStopped.hpp"
#include "audio/support/HeldSoundLimit.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "audio/synthesis/ClickSynth.hpp"
#include "core/localization/LocalizedText.hpp"
#include "core/text/Format.hpp"
#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace cadenzio {
namespace {

using testing::makeSong;
using testing::makeTrack;
using testing::sharedLogLines;

constexpr double kRate = 48000;

/// The issues as they are shown now.
std::map<Uuid, std::string> shown(const std::map<Uuid, LocalizedText>& issues) {
    // Turning the issues into plain strings lets a test compare the whole map at once, so an
    // unexpected extra issue fails as well.
    std::map<Uuid, std::string> texts;
    for (const auto& [track, issue] : issues) texts.emplace(track, issue.text());
    return texts;
}

/// A show's media folder with generated files in it.
class MediaFolder {
public:
    // The media folder sits one level below the temporary folder, which leaves room for files that
    // exist but lie outside it.
    MediaFolder() { std::filesystem::create_directories(media()); }
    std::filesystem::path media() const { return folder_ / "media"; }
    /// The parent of the media folder.
    const std::filesystem::path& outside() const { return folder_.path(); }

    /// A sine tone made by sox at `relative` in the media folder.
    void tone(const std::string& relative, double seconds, int channels = 2, int rate = 48000) const {
        const std::filesystem::path file = media() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The option -D turns off dither, so the same call gives the same samples each time. An
        // existing file is overwritten, which the test of held audio relies on to cut a file
        // short.
        test::runTool({"sox", "-D", "-n", "-r", std::to_string(rate), "-b", "16", "-c", std::to_string(channels),
                       file.string(), "synth", formatFixed(seconds, 3), "sine", "440"});
    }
    void write(const std::string& relative, const std::string& bytes) const {
        test::writeBytes(media() / relative, bytes);
    }
    void copy(const std::filesystem::path& from, const std::string& relative) const {
        // copy_file throws if the target already exists, so a name can be used once per folder.
        std::filesystem::copy_file(from, media() / relative);
    }

    SongDecodeContext context(Song song, double rate = kRate, bool rehearsal = false) const {
        return {std::move(song), rate, media(), rehearsal, {}, {}};
    }

private:
    test::TempFolder folder_;
};

/// Type 0, 480 ticks per quarter at the default 120 bpm: a program change at 0 s
/// and a note at 0.5 s.
std::string midiFile() {
    // The delta time 83 60 is a variable-length number: 3 * 128 + 96 = 480 ticks, one quarter,
    // which lasts 0.5 s at 120 bpm. Bytes from 0x80 up are written as char literals, because an
    // int constant of that size would be a narrowing error where char is signed.
    const std::string track = {0x00, '\xC0', 0x05, '\x83', 0x60, '\x90', 0x3C, 0x64, 0x00, '\xFF', 0x2F, 0x00};
    // The header contains zero bytes, so its length of 14 is given explicitly; without it the
    // string would end at the first zero. Its last two bytes, 01 E0, are the 480 ticks per
    // quarter. The track length is a big-endian 32-bit number of which just the lowest byte is
    // filled in, so the track must stay below 256 bytes; it has 12.
    return std::string("MThd\0\0\0\6\0\0\0\1\1\xE0", 14) + "MTrk" + std::string("\0\0\0", 3) +
           static_cast<char>(track.size()) + track;
}

/// A WAV file of 16-bit stereo whose data chunk is empty.
std::string emptyWav() {
    // WAV stores its numbers with the lowest byte first.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size of 36 counts what follows it: 4 bytes for WAVE, 24 for the fmt chunk with its
    // header, 8 for the data header and 0 of data. A frame has 2 channels of 2 bytes, hence 4
    // bytes per frame and 48000 * 4 = 192000 per second.
    return "RIFF" + u32(36) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(2) + u32(48000) + u32(192000) + u16(4) +
           u16(16) + "data" + u32(0);
}

std::vector<double> timesOf(const std::vector<ScheduledMIDIEvent>& events) {
    std::vector<double> times;
    for (const auto& event : events) times.push_back(event.timeSeconds);
    return times;
}

PCMBuffer silence(double rate, std::int64_t frames, std::int64_t channels = 1) {
    return PCMBuffer(rate, channels, PCMSamples(static_cast<std::size_t>(frames * channels)));
}

// Bars have 4 beats, so at 60 bpm with the default beat unit a bar lasts 4 s. The count-in lengths
// expected below depend on this.
ClickSettings click(double bpm, ClickSound sound = ClickSound::cowbell, int subdivision = 1, int beatUnit = 4) {
    return ClickSettings(bpm, 4, beatUnit, sound, 1, 1, subdivision, 1, 0, false, std::nullopt);
}

// Passing no settings gives a click track that makes neither clicks nor a count-in.
TrackDefinition clickTrack(std::optional<ClickSettings> settings) {
    TrackDefinition track = makeTrack(TrackKind::click);
    track.click = std::move(settings);
    return track;
}

std::vector<float> samplesOf(const PCMBuffer& buffer) {
    return {buffer.interleavedSamples().begin(), buffer.interleavedSamples().end()};
}

TEST(SongPreparationTest, OneFilePlaysAndAMissingOneBecomesAnIssueAndALogLine) {
    MediaFolder folder;
    folder.tone("songs/tone.wav", 0.5);
    Song song = makeSong(180, {makeTrack(TrackKind::audioStereo, "songs/tone.wav"),
                               makeTrack(TrackKind::audioMono, "songs/lost-7f3a.wav")});
    // The random id makes the title unique, so the log lines found by title below come from this
    // test run alone.
    song.title = "Missing one " + Uuid::random().string();
    const Uuid missing = song.tracks[1].id;

    DecodedSongMedia decoded = SongPreparation::decodeSongMedia(folder.context(song));
    // The missing file still has its entry in the list, without PCM. Entries keep the order of the
    // tracks, which is why the tests can read them by index.
    ASSERT_EQ(decoded.loaded.size(), 2u);
    ASSERT_TRUE(decoded.loaded[0].pcm);
    EXPECT_EQ(decoded.loaded[0].pcm->channelCount(), 2);
    EXPECT_EQ(decoded.loaded[0].pcm->frames(), 24000);
    EXPECT_FALSE(decoded.loaded[1].pcm);
    EXPECT_EQ(shown(decoded.issues), (std::map<Uuid, std::string>{{missing, "File missing: lost-7f3a.wav"}}));
    EXPECT_FALSE(decoded.countIn);

    // The decoded media is passed without a move because its issues are still needed for the
    // comparison and for the Czech text further down.
    const SongPreparation::AssembledSong assembled = SongPreparation::assemble(folder.context(song), decoded);
    EXPECT_EQ(assembled.loaded.issues(), decoded.issues);
    EXPECT_EQ(assembled.loaded.pcmByTrackID().size(), 1u);
    const auto issueLines = sharedLogLines("LOAD_ISSUE ");
    // Both the decode and the assembly have run by now, and the issue must have been logged once,
    // not once for each step.
    EXPECT_EQ(std::count(issueLines.begin(), issueLines.end(), "LOAD_ISSUE File missing: lost-7f3a.wav"), 1);
    const auto loadLines = sharedLogLines("LOAD «" + song.title);
    // The duration is the 0.5 s of the tone, not the 180 s the song was made with, and 0.5 * 48000
    // = 24000 frames is also the end of the region.
    EXPECT_EQ(loadLines,
              std::vector<std::string>{"LOAD «" + song.title +
                                       "» dur=0.500 pcmTracks=1 maxFrames=24000 endSample=24000 rate=48000.0"});
    EXPECT_EQ(sharedLogLines("TRACKS «" + song.title),
              std::vector<std::string>{"TRACKS «" + song.title + "» audio_mono=1 audio_stereo=1"});

    // The issue is shown in the language of the moment it is shown.
    EXPECT_EQ(decoded.issues.at(missing).text(AppLanguage::czech), "Chybí soubor: lost-7f3a.wav");

    // Where the caller knows why the file is missing, the issue and its line say that.
    SongDecodeContext told = folder.context(song);
    const std::string why = "Audio damaged in the playlist file: lost-7f3a.wav";
    // The reasons are keyed by the media path as the track stores it. The entry for tone.wav must
    // have no effect, because a reason counts just where the file is missing.
    told.missingMediaIssues = {{"songs/lost-7f3a.wav", LocalizedText::verbatim(why)},
                               {"songs/tone.wav", LocalizedText::verbatim("never said: the file is there")}};
    const SongPreparation::AssembledSong explained =
        SongPreparation::assemble(told, SongPreparation::decodeSongMedia(told));
    EXPECT_EQ(shown(explained.loaded.issues()), (std::map<Uuid, std::string>{{missing, why}}));
    EXPECT_EQ(sharedLogLines("LOAD_ISSUE " + why).size(), 1u);
}

TEST(SongPreparationTest, PathsThatWouldLeaveTheMediaFolderCountAsMissing) {
    MediaFolder folder;
    folder.tone("sub/tone.wav", 0.1);
    // A readable sound really exists at this place. The cases that point to it can therefore fail
    // only because the path is refused, not because there is nothing to read.
    test::writeBytes(folder.outside() / "outside.wav", test::readBytes(folder.media() / "sub/tone.wav"));
    // A path is refused for its form and not just for where it leads: the absolute path into the
    // media folder and the ones with "..", "." or a double slash all name the existing tone.wav.
    // The issue shows the last name in the path, even when a slash follows it.
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"../outside.wav", "outside.wav"},
        {(folder.outside() / "outside.wav").string(), "outside.wav"},
        {(folder.media() / "sub/tone.wav").string(), "tone.wav"},
        {"sub/../sub/tone.wav", "tone.wav"},
        {"./sub/tone.wav", "tone.wav"},
        {"sub//tone.wav", "tone.wav"},
        {"sub/tone.wav/", "tone.wav"},
    };
    for (const auto& c : cases) {
        const Song song = makeSong(1, {makeTrack(TrackKind::audioStereo, c.path)});
        const DecodedSongMedia decoded = SongPreparation::decodeSongMedia(folder.context(song));
        EXPECT_FALSE(decoded.loaded.at(0).pcm) << c.path;
        EXPECT_EQ(shown(decoded.issues), (std::map<Uuid, std::string>{{song.tracks[0].id, "File missing: " + c.shown}}))
            << c.path;
    }
}

TEST(SongPreparationTest, TracksWithoutAFileGetAPlaceholderToneOnlyInRehearsal) {
    MediaFolder folder;
    // At this low rate the 10 s of a placeholder are 80000 frames.
    constexpr double rate = 8000;
    // A missing path and an empty path are different: without a path, an audio track in rehearsal
    // gets a tone as long as the song's duration, while an empty path gives none. A stored
    // duration of 0 leaves no length for a tone, so there is no audio. None of these cases may
    // raise an issue, not even a path that cannot be looked up because there is no media folder.
    const struct {
        const char* name;
        TrackKind kind;
        std::optional<std::string> path;
        double duration;
        bool rehearsal;
        bool hasMediaFolder;
        std::int64_t channels; // 0: no audio
    } cases[] = {
        {"no path, stereo", TrackKind::audioStereo, std::nullopt, 10, true, true, 2},
        {"no path, mono", TrackKind::audioMono, std::nullopt, 10, true, true, 1},
        {"no path, no media folder", TrackKind::audioStereo, std::nullopt, 10, true, false, 2},
        {"empty path", TrackKind::audioStereo, "", 10, true, true, 0},
        {"no path, duration 0", TrackKind::audioStereo, std::nullopt, 0, true, true, 0},
        {"no path, not rehearsing", TrackKind::audioStereo, std::nullopt, 10, false, true, 0},
        {"no path, MIDI", TrackKind::midi, std::nullopt, 10, true, true, 0},
        {"no path, video", TrackKind::video, std::nullopt, 10, true, true, 0},
        {"a path without a media folder is not read", TrackKind::audioStereo, "gone.wav", 10, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Song song = makeSong(c.duration, {makeTrack(c.kind, c.path)});
        SongDecodeContext context = folder.context(song, rate, c.rehearsal);
        if (!c.hasMediaFolder) context.mediaBase.reset();
        const DecodedSongMedia decoded = SongPreparation::decodeSongMedia(context);
        EXPECT_TRUE(decoded.issues.empty());
        const std::optional<PCMBuffer>& pcm = decoded.loaded.at(0).pcm;
        ASSERT_EQ(pcm.has_value(), c.channels > 0);
        if (!pcm) continue;
        EXPECT_EQ(pcm->channelCount(), c.channels);
        EXPECT_EQ(pcm->frames(), 80000);
        EXPECT_EQ(pcm->sampleRate(), rate);
    }
}

TEST(SongPreparationTest, FilesThatCannotBeReadGiveTheirIssue) {
    MediaFolder folder;
    folder.tone("tone.wav", 0.1);
    folder.write("broken.wav", "This is a text file, not a sound.\n");
    folder.write("empty.wav", emptyWav());
    folder.write("notes.mid", "not a MIDI file");
    folder.write("nothing.mid", "");
    // Audio and MIDI files are opened, so their content decides the issue. For LTC, MTC and click
    // tracks the file just has to exist: tone.wav raises no issue there, but its sound is not
    // loaded either. A missing file is reported for these kinds too, and for video.
    const struct {
        TrackKind kind;
        std::string path;
        std::optional<std::string> issue;
    } cases[] = {
        {TrackKind::audioStereo, "broken.wav", "The file cannot be loaded: broken.wav"},
        {TrackKind::audioMono, "empty.wav", "The file is empty: empty.wav"},
        {TrackKind::midi, "notes.mid", "The MIDI file is empty or could not be read: notes.mid"},
        {TrackKind::midi, "nothing.mid", "The MIDI file is empty or could not be read: nothing.mid"},
        {TrackKind::midi, "tone.wav", "The MIDI file is empty or could not be read: tone.wav"},
        {TrackKind::timecodeLTC, "ltc.wav", "File missing: ltc.wav"},
        {TrackKind::timecodeMTC, "mtc.mid", "File missing: mtc.mid"},
        {TrackKind::click, "click.wav", "File missing: click.wav"},
        {TrackKind::video, "film.mp4", "File missing: film.mp4"},
        {TrackKind::timecodeLTC, "tone.wav", std::nullopt},
        {TrackKind::timecodeMTC, "tone.wav", std::nullopt},
        {TrackKind::click, "tone.wav", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind.rawValue()) + " " + c.path);
        const Song song = makeSong(5, {makeTrack(c.kind, c.path)});
        // Rehearsal is on so that the check for absent PCM means something: a failed file must not
        // be replaced by a placeholder tone.
        const DecodedSongMedia decoded = SongPreparation::decodeSongMedia(folder.context(song, kRate, true));
        EXPECT_FALSE(decoded.loaded.at(0).pcm) << "no placeholder for a track with a path";
        EXPECT_TRUE(decoded.loaded.at(0).midiEvents.empty());
        if (c.issue)
            EXPECT_EQ(shown(decoded.issues), (std::map<Uuid, std::string>{{song.tracks[0].id, *c.issue}}));
        else
            EXPECT_TRUE(decoded.issues.empty());
    }
}

TEST(SongPreparationTest, SoundLongerThanASongMayHoldIsAnIssueThatNamesTheFileAndItsLength) {
    MediaFolder folder;
    folder.tone("long.flac", 1);
    // The file holds 1 s of sound but states 20 hours, so this refusal comes from the stated
    // length.
    test::stateFlacLength(folder.media() / "long.flac", 20ull * 3600 * 48000);
    folder.tone("understated.flac", 3);
    // Here the stated length of 1 s is within the limit and the real 3 s are not, so the excess
    // shows itself only in the sound that is actually decoded.
    test::stateFlacLength(folder.media() / "understated.flac", 48000);
    folder.tone("unstated.flac", 3);
    // A stated length of 0 means "unknown" in FLAC. The issue then gives no length for the sound,
    // just the limit.
    test::stateFlacLength(folder.media() / "unstated.flac", 0);
    // These two seconds are the 0:02 in the expected texts. The limit is set after the files are
    // made and before the first decode.
    const auto limit = test::HeldSoundLimit::ofStereoSeconds(2);
    const struct {
        TrackKind kind;
        std::string path;
        std::string issue;
    } cases[] = {
        {TrackKind::audioStereo, "long.flac",
         "The file cannot be loaded: “long.flac” – The sound lasts 20:00:00, and this computer holds at most 0:02 of "
         "sound "
         "in memory for one song"},
        {TrackKind::video, "long.flac",
         "The file cannot be loaded: “long.flac” – The sound lasts 20:00:00, and this computer holds at most 0:02 of "
         "sound "
         "in memory for one song"},
        {TrackKind::audioStereo, "understated.flac",
         "The file cannot be loaded: “understated.flac” – The sound lasts longer than the file states, and this "
         "computer "
         "holds at most 0:02 of sound in memory for one song"},
        {TrackKind::audioStereo, "unstated.flac",
         "The file cannot be loaded: “unstated.flac” – The sound lasts longer than this computer holds in memory for "
         "one song: at most 0:02 of sound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind.rawValue()) + " " + c.path);
        const Song song = makeSong(5, {makeTrack(c.kind, c.path)});
        const DecodedSongMedia decoded = SongPreparation::decodeSongMedia(folder.context(song));
        EXPECT_FALSE(decoded.loaded.at(0).pcm);
        EXPECT_EQ(shown(decoded.issues), (std::map<Uuid, std::string>{{song.tracks[0].id, c.issue}}));
    }
}

TEST(SongPreparationTest, ADecodeMadeAgainKeepsTheHeldAudioOfAFileThatGivesLessOfItNow) {
    // The song held: one second of "a.wav", with a click track as long.
    MediaFolder folder;
    folder.tone("a.wav", 1);
    folder.tone("b.wav", 0.25);
    const Song song = makeSong(1, {makeTrack(TrackKind::audioStereo, "a.wav"), clickTrack(click(120))});
    const SongDecodeContext heldFrom = folder.context(song);
    // The held song is decoded while a.wav still has its full second, giving 48000 frames of audio
    // and of clicks.
    const LoadedSong held = SongPreparation::assemble(heldFrom, SongPreparation::decodeSongMedia(heldFrom)).loaded;
    const Uuid audio = song.tracks[0].id;

    // Held audio comes back only for the same file at the same rate, when the new decode gives
    // less than before. Cut to 0.25 s, a.wav would give 12000 frames, so the held 48000 are kept
    // and an issue says why. A longer file, another path or another rate takes the new audio; at
    // 44100 Hz the same cut gives 0.25 * 44100 = 11025 frames without an issue.
    const struct {
        const char* name;
        std::function<void(SongDecodeContext&)> change;
        /// The audio's frames after the decode.
        std::int64_t frames;
        std::optional<std::string> issue;
    } cases[] = {
        {"cut short", [&](SongDecodeContext&) { folder.tone("a.wav", 0.25); }, 48000,
         "The file is shorter than when it was loaded: a.wav"},
        {"written over", [&](SongDecodeContext&) { folder.write("a.wav", std::string(4096, '\0')); }, 48000,
         "The file cannot be loaded: a.wav"},
        {"gone", [&](SongDecodeContext&) { std::filesystem::remove(folder.media() / "a.wav"); }, 48000,
         "File missing: a.wav"},
        {"as it was", [](SongDecodeContext&) {}, 48000, std::nullopt},
        {"longer", [&](SongDecodeContext&) { folder.tone("a.wav", 1.5); }, 72000, std::nullopt},
        {"another file", [](SongDecodeContext& context) { context.song.tracks[0].mediaRelativePath = "b.wav"; }, 12000,
         std::nullopt},
        {"another rate, cut short",
         [&](SongDecodeContext& context) {
             folder.tone("a.wav", 0.25);
             context.targetRate = 44100;
         },
         11025, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases shorten, overwrite or delete a.wav, so each one starts by making the full
        // second again.
        folder.tone("a.wav", 1);
        SongDecodeContext now = folder.context(song);
        c.change(now);
        DecodedSongMedia decoded = SongPreparation::decodeSongMedia(now);
        // The call changes the decoded media in place and returns whether it put held audio back.
        // It needs both contexts to see whether the path and rate are still those the held song
        // was decoded with.
        const bool kept = SongPreparation::keepHeldAudio(now, decoded, held, heldFrom);
        EXPECT_EQ(kept, c.issue.has_value());
        ASSERT_TRUE(decoded.loaded.at(0).pcm);
        EXPECT_EQ(decoded.loaded[0].pcm->frames(), c.frames);
        ASSERT_TRUE(decoded.loaded.at(1).pcm);
        // Clicks follow the length of the audio. If the audio were restored alone, the click track
        // would still have the 12000 frames made for the shortened file.
        EXPECT_EQ(decoded.loaded[1].pcm->frames(), c.frames) << "the clicks end before the audio";
        if (c.issue)
            EXPECT_EQ(shown(decoded.issues), (std::map<Uuid, std::string>{{audio, *c.issue}}));
        else
            EXPECT_TRUE(decoded.issues.empty());
    }
}

TEST(SongPreparationTest, MIDIEventsTakeTheTracksOffset) {
    MediaFolder folder;
    folder.write("song.mid", midiFile());
    const MIDIControlEvent program(Uuid::random(), 1.0, MIDIControlEvent::Kind::programChange, 1, 7, 0, 0.01);
    // The three arguments select the source. A list of events, even an empty one, means that the
    // file is not read, while no list at all means that the path is used.
    auto midiTrack = [](std::optional<std::string> path, double offset,
                        std::optional<std::vector<MIDIControlEvent>> events) {
        TrackDefinition track = makeTrack(TrackKind::midi, std::move(path));
        track.mediaOffsetSeconds = offset; // set directly: may be negative
        track.midiEvents = std::move(events);
        return track;
    };
    // The inline event lies at 1.0 s and moves with the offset in both directions: -0.5 gives 0.5
    // and 2 gives 3.0. Events from a file, at 0 and 0.5 s, move just with a positive offset, so
    // -0.5 leaves them where they are and 2 gives 2 and 2.5.
    const struct {
        const char* name;
        TrackDefinition track;
        std::vector<double> times;
    } cases[] = {
        {"inline events, negative offset", midiTrack(std::nullopt, -0.5, {{program}}), {0.5}},
        {"inline events, positive offset", midiTrack(std::nullopt, 2, {{program}}), {3.0}},
        {"inline events win over a file, even a missing one", midiTrack("gone.mid", 0, {{program}}), {1.0}},
        {"an empty inline list reads no file", midiTrack("song.mid", 0, std::vector<MIDIControlEvent>{}), {}},
        {"file, negative offset ignored", midiTrack("song.mid", -0.5, std::nullopt), {0, 0.5}},
        {"file, positive offset", midiTrack("song.mid", 2, std::nullopt), {2, 2.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedSongMedia decoded = SongPreparation::decodeSongMedia(folder.context(makeSong(0, {c.track})));
        EXPECT_TRUE(decoded.issues.empty());
        EXPECT_FALSE(decoded.loaded.at(0).pcm);
        EXPECT_EQ(timesOf(decoded.loaded.at(0).midiEvents), c.times);
    }
}

TEST(SongPreparationTest, VideoSoundIsDecodedToTwoChannelsAtThePlaybackRate) {
    MediaFolder folder;
    folder.copy(test::mediaFixture("mp3-mono.mp4"), "mono.mp4");
    folder.copy(test::mediaFixture("video-only.mov"), "silent.mov");
    const Song song = makeSong(0, {makeTrack(TrackKind::video, "mono.mp4"), makeTrack(TrackKind::video, "silent.mov")});
    const DecodedSongMedia decoded = SongPreparation::decodeSongMedia(folder.context(song));
    EXPECT_TRUE(decoded.issues.empty()) << "a video without sound is no problem";
    ASSERT_TRUE(decoded.loaded.at(0).pcm);
    const PCMBuffer& sound = *decoded.loaded[0].pcm;
    EXPECT_EQ(sound.channelCount(), 2);
    EXPECT_EQ(sound.sampleRate(), kRate);
    // The sound lasts about half a second. The tolerance of 0.05 * 48000 = 2400 frames around
    // 24000 leaves room for what a compressed format adds or drops at the ends.
    EXPECT_NEAR(static_cast<double>(sound.frames()), 0.5 * kRate, 0.05 * kRate);
    EXPECT_FALSE(decoded.loaded.at(1).pcm);
}

TEST(SongPreparationTest, AStopRequestedEndsTheDecodeInsteadOfBecomingAnIssue) {
    MediaFolder folder;
    folder.tone("tone.wav", 2);
    folder.copy(test::mediaFixture("mp3-mono.mp4"), "mono.mp4");
    for (const TrackKind kind : {TrackKind::audioStereo, TrackKind::video}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const Song song = makeSong(0, {makeTrack(kind, kind == TrackKind::video ? "mono.mp4" : "tone.wav")});
        std::stop_source stop;
        // The stop is requested before the decode begins, so the outcome does not depend on
        // timing. The exception has to leave decodeSongMedia for audio and for video; caught as an
        // ordinary decoding error, it would turn a cancelled load into a song with a false issue.
        stop.request_stop();
        EXPECT_THROW(SongPreparation::decodeSongMedia(folder.context(song), stop.get_token()), DecodeStopped);
    }
}

TEST(SongPreparationTest, ClickTracksLastAsLongAsTheSongsMedia) {
    constexpr double rate = 8000;
    // The length comes from the first source that gives one: the longest audio, then the stored
    // duration, then the last MIDI event plus a second, then five minutes. For example, 11025
    // frames at 44100 Hz last 0.25 s, which is 2000 frames at 8000 Hz, and they win over the
    // stored 100 s. MIDI up to 61.5 s gives 62.5 s, or 500000 frames.
    const struct {
        const char* name;
        double duration;
        std::optional<PCMBuffer> audio;
        std::vector<ScheduledMIDIEvent> midi;
        std::int64_t frames;
    } cases[] = {
        {"nothing tells: five minutes", 0, std::nullopt, {}, 300 * 8000},
        {"MIDI to 61.5 s: a second more", 0, std::nullopt, {{0.2, {0xC0, 1}}, {61.5, {0x90, 60, 1}}}, 62500 * 8},
        {"the stored duration", 10, std::nullopt, {{61.5, {0x90, 60, 1}}}, 10 * 8000},
        {"the longest audio at the playback rate", 100, silence(44100, 11025), {}, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Song song = makeSong(c.duration, {makeTrack(TrackKind::audioStereo, "a.wav"), clickTrack(click(120))});
        std::vector<LoadedTrackMedia> loaded = {{song.tracks[0].id, c.audio, c.midi},
                                                {song.tracks[1].id, std::nullopt, {}}};
        // The clicks are written into the entries passed in, and the return value carries just the
        // count-in.
        EXPECT_FALSE(SongPreparation::synthesizeClicks(song, rate, loaded)) << "no count-in asked for";
        ASSERT_TRUE(loaded[1].pcm);
        EXPECT_EQ(loaded[1].pcm->frames(), c.frames);
        EXPECT_EQ(loaded[1].pcm->channelCount(), 1);
        EXPECT_EQ(loaded[1].pcm->sampleRate(), rate);
        EXPECT_EQ(loaded[0].pcm.has_value(), c.audio.has_value()) << "other tracks stay as they are";
    }
}

TEST(SongPreparationTest, ClicksAreCutAtTheEndAndTheirSumIsClamped) {
    {
        SCOPED_TRACE("60 bpm: a beat every 4096 frames, the second 10 frames before the end of the audio");
        // With a power of two as the rate, a beat at 60 bpm is exactly 4096 frames and 4106 / 4096
        // has an exact double value. The buffer made directly by ClickSynth at the end of this
        // block can therefore be compared sample by sample, without rounding.
        constexpr double rate = 4096;
        const ClickSettings slow = click(60);
        const Song song = makeSong(0, {makeTrack(TrackKind::audioStereo, "a.wav"), clickTrack(slow)});
        std::vector<LoadedTrackMedia> loaded = {{song.tracks[0].id, silence(rate, 4106, 2), {}},
                                                {song.tracks[1].id, std::nullopt, {}}};
        SongPreparation::synthesizeClicks(song, rate, loaded);
        ASSERT_TRUE(loaded[1].pcm);
        const std::vector<float> clicks = samplesOf(*loaded[1].pcm);
        ASSERT_EQ(clicks.size(), 4106u);
        const std::vector<float> voice = ClickSynth::cowbellVoice(false, rate);
        // The second click starts at frame 4096 and has room for 10 frames. They must equal the
        // beginning of the voice: the click is cut off, neither left out nor faded.
        EXPECT_EQ(std::vector<float>(clicks.begin() + 4096, clicks.end()),
                  std::vector<float>(voice.begin(), voice.begin() + 10));
        EXPECT_EQ(clicks, samplesOf(ClickSynth::buffer(slow, song.markers, 4106 / rate, rate)));
    }
    {
        SCOPED_TRACE("300 bpm in eighths with four subdivisions: beeps ringing into each other in phase");
        const Song song =
            makeSong(0, {makeTrack(TrackKind::audioStereo, "a.wav"), clickTrack(click(300, ClickSound::beep, 4, 8))});
        std::vector<LoadedTrackMedia> loaded = {{song.tracks[0].id, silence(kRate, 96000), {}},
                                                {song.tracks[1].id, std::nullopt, {}}};
        SongPreparation::synthesizeClicks(song, kRate, loaded);
        ASSERT_TRUE(loaded[1].pcm);
        const std::vector<float> summed = samplesOf(*loaded[1].pcm);
        // Peaks of exactly 1 and -1 show that the sum of the overlapping beeps reaches the limit
        // on both sides and is held there.
        EXPECT_EQ(*std::max_element(summed.begin(), summed.end()), 1.0f);
        EXPECT_EQ(*std::min_element(summed.begin(), summed.end()), -1.0f);
    }
}

TEST(SongPreparationTest, CountInsArePlannedPerClickTrack) {
    constexpr double rate = 8000;
    Song song =
        makeSong(10, {clickTrack(click(120)), clickTrack(click(60)), clickTrack(std::nullopt), clickTrack(click(90))});
    std::vector<LoadedTrackMedia> loaded;
    // The track at 90 bpm gets no entry, so there is no place to put its clicks and it must not
    // appear in the count-in either.
    for (std::size_t i = 0; i < 3; ++i) loaded.push_back({song.tracks[i].id, std::nullopt, {}}); // not the last

    song.countInBars = 0;
    // A copy takes the clicks of this first call, so the call with a count-in below starts from
    // entries that are still empty.
    std::vector<LoadedTrackMedia> withoutCountIn = loaded;
    EXPECT_FALSE(SongPreparation::synthesizeClicks(song, rate, withoutCountIn));
    EXPECT_TRUE(withoutCountIn[0].pcm);

    song.countInBars = 1;
    const std::optional<CountInPlan> plan = SongPreparation::synthesizeClicks(song, rate, loaded);
    ASSERT_TRUE(plan);
    // One bar at 60 bpm takes 4 s, or 32000 frames, and at 120 bpm 2 s, or 16000. The plan is as
    // long as its longest count-in, while each track keeps its own length.
    EXPECT_EQ(plan->frames, 4 * 8000) << "one bar of 4/4 at 60 bpm, the longer count-in";
    ASSERT_EQ(plan->pcmByTrackID.size(), 2u) << "no count-in for the track without settings or without an entry";
    EXPECT_EQ(plan->pcmByTrackID.at(song.tracks[0].id).frames(), 2 * 8000);
    EXPECT_EQ(plan->pcmByTrackID.at(song.tracks[1].id).frames(), 4 * 8000);
    EXPECT_FALSE(loaded[2].pcm) << "a click track without settings makes no clicks";

    EXPECT_FALSE(
        SongPreparation::synthesizeClicks(makeSong(10, {makeTrack(TrackKind::audioStereo, "a.wav")}), rate, loaded))
        << "no click track";
}

TEST(SongPreparationTest, LengthsOnlyTheDocumentTellsAreBoundedByAnHour) {
    // A damaged song file asks for clicks, a count-in or a placeholder tone of
    // 31 years; what is made is no longer than an hour, and clicks that follow
    // real media still follow it.
    constexpr double rate = 1000;
    constexpr std::int64_t anHour = 3600 * 1000;
    // Each limit is tried by itself. In the case with 1e9 bars the clicks keep the 10 s of the
    // stored duration, 10000 frames, and only the count-in is cut to an hour. In the last case the
    // stored duration is 0, so the clicks would run to a second after the MIDI event if the hour
    // did not stop them.
    const struct {
        const char* name;
        double duration;
        std::int64_t countInBars;
        std::vector<TrackDefinition> tracks;
        std::int64_t clickFrames;       // 0: no click track
        std::int64_t countInFrames;     // 0: no count-in
        std::int64_t placeholderFrames; // 0: no placeholder
    } cases[] = {
        {"clicks over a stored duration of 1e9 s", 1e9, 0, {clickTrack(click(120))}, anHour, 0, 0},
        {"1e9 bars of count-in", 10, 1'000'000'000, {clickTrack(click(120))}, 10'000, anHour, 0},
        {"a placeholder tone of 1e9 s", 1e9, 0, {makeTrack(TrackKind::audioMono)}, 0, 0, anHour},
        {"clicks to the last of the inline MIDI at 1e9 s",
         0,
         0,
         {clickTrack(click(120)), makeTrack(TrackKind::midi)},
         anHour,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Song song = makeSong(c.duration, c.tracks);
        song.countInBars = c.countInBars;
        for (TrackDefinition& track : song.tracks)
            if (track.kind == TrackKind::midi)
                track.midiEvents = std::vector<MIDIControlEvent>{
                    MIDIControlEvent(Uuid::random(), 1e9, MIDIControlEvent::Kind::programChange, 1, 5, 0, 0.01)};
        // There is no media folder, so the lengths come from the document alone. Rehearsal is on
        // because a placeholder tone is not made otherwise.
        const DecodedSongMedia decoded = SongPreparation::decodeSongMedia({song, rate, std::nullopt, true, {}, {}});
        EXPECT_TRUE(decoded.issues.empty());
        // Only the first entry is examined, so each case lists the track it is about first.
        const std::optional<PCMBuffer>& first = decoded.loaded.at(0).pcm;
        if (c.clickFrames > 0) {
            ASSERT_TRUE(first);
            EXPECT_EQ(first->frames(), c.clickFrames);
        }
        if (c.placeholderFrames > 0) {
            ASSERT_TRUE(first);
            EXPECT_EQ(first->frames(), c.placeholderFrames);
        }
        EXPECT_EQ(decoded.countIn ? decoded.countIn->frames : 0, c.countInFrames);
    }
}

TEST(SongPreparationTest, TheInferredDurationIsTheEndOfTheLatestMedia) {
    constexpr double rate = 8000;
    Song song = makeSong(180, {makeTrack(TrackKind::audioStereo, "a.wav"), makeTrack(TrackKind::midi, "b.mid"),
                               makeTrack(TrackKind::video, "c.mp4")});
    song.tracks[0].mediaOffsetSeconds = 2;
    const Uuid a = song.tracks[0].id;
    const Uuid b = song.tracks[1].id;
    // The copy is made after the offset and the ids are set, so a and b name the same tracks in
    // both songs and the audio keeps its offset of 2 s.
    Song withVideo = song;
    withVideo.tracks[2].mediaDurationSeconds = 90;
    withVideo.tracks[2].mediaOffsetSeconds = 1;
    // Audio ends at its offset plus its length: 2 + 80000 / 8000 = 12 s. The MIDI event at 61.5 s
    // is later and wins, and the video ends at 1 + 90 = 91 s although it has no decoded entry. The
    // stored duration of 180 s plays no part, so 0 means that no media tells a length.
    const struct {
        const char* name;
        const Song* song;
        std::vector<LoadedTrackMedia> loaded;
        double rate;
        double expected;
    } cases[] = {
        {"audio after its offset", &song, {{a, silence(rate, 80000), {}}}, rate, 12},
        {"an entry of no track has no offset", &song, {{Uuid::random(), silence(rate, 80000), {}}}, rate, 10},
        {"the last MIDI event",
         &song,
         {{a, silence(rate, 80000), {}}, {b, std::nullopt, {{61.5, {0xC0, 1}}}}},
         rate,
         61.5},
        {"a video's known length", &withVideo, {{a, silence(rate, 40000), {}}}, rate, 91},
        {"nothing", &song, {{a, std::nullopt, {}}}, rate, 0},
        {"rate 0", &song, {{a, silence(rate, 80000), {}}}, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SongPreparation::inferredDurationSeconds(c.loaded, *c.song, c.rate), c.expected) << c.name;
}

TEST(SongPreparationTest, TheMediaLengthReplacesTheStoredDurationInBothDirections) {
    constexpr double rate = 8000;
    // 1603200 frames at 8000 Hz are 200.4 s; the trim end at 199 s still fits, so the region ends
    // at 199 * 8000 = 1592000. With 150 s of audio a trim end at 170 s lies past the media and is
    // removed, and the region ends with the audio. Without audio the stored 180 s and the trim end
    // at 170 s both stay.
    const struct {
        const char* name;
        std::int64_t frames; // 0: no audio
        std::optional<double> trimEnd;
        double duration;
        std::optional<double> expectedTrimEnd;
        const char* load;
    } cases[] = {
        {"longer", 1603200, 199, 200.4, 199, "dur=200.400 pcmTracks=1 maxFrames=1603200 endSample=1592000 rate=8000.0"},
        {"shorter", 1200000, 170, 150, std::nullopt,
         "dur=150.000 pcmTracks=1 maxFrames=1200000 endSample=1200000 rate=8000.0"},
        {"nothing tells", 0, 170, 180, 170, "dur=180.000 pcmTracks=0 maxFrames=0 endSample=1360000 rate=8000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Song song = makeSong(180, {makeTrack(TrackKind::audioMono, "a.wav")});
        song.title = std::string("Length ") + c.name + " " + Uuid::random().string();
        song.trimStartSeconds = 5;
        song.trimEndSeconds = c.trimEnd;
        DecodedSongMedia decoded;
        decoded.loaded.push_back(
            {song.tracks[0].id, c.frames ? std::optional(silence(rate, c.frames)) : std::nullopt, {}});

        // The decoded media is made by hand and there is no media folder, since the assembly works
        // from the entries and reads no file.
        const auto assembled = SongPreparation::assemble({song, rate, std::nullopt, false, {}, {}}, std::move(decoded));
        // The flag tells the caller that the song in the result differs from the one passed in,
        // here through its duration and, in the shorter case, its trim end.
        EXPECT_EQ(assembled.songChanged, c.frames > 0);
        EXPECT_DOUBLE_EQ(assembled.loaded.song().durationSeconds, c.duration);
        EXPECT_EQ(assembled.loaded.song().trimStartSeconds, 5);
        EXPECT_EQ(assembled.loaded.song().trimEndSeconds, c.expectedTrimEnd);
        EXPECT_EQ(sharedLogLines("LOAD «" + song.title),
                  std::vector<std::string>{"LOAD «" + song.title + "» " + c.load});
    }
}

TEST(SongPreparationTest, TheTracksLineCountsEachKindInTextOrder) {
    Song song =
        makeSong(0, {makeTrack(TrackKind::timecodeLTC), makeTrack(TrackKind::midi), makeTrack(TrackKind::audioStereo),
                     clickTrack(std::nullopt), makeTrack(TrackKind::audioStereo)});
    song.title = "Mix";
    // Kinds are sorted by their text, so timecode_ltc comes last although that track is first in
    // the song. Kinds that do not occur are left out instead of being shown with 0.
    EXPECT_EQ(SongPreparation::tracksLine(song), "TRACKS «Mix» audio_stereo=2 click=1 midi=1 timecode_ltc=1");
    song.tracks.clear();
    // Without tracks the line keeps the space after the title.
    EXPECT_EQ(SongPreparation::tracksLine(song), "TRACKS «Mix» ");
}

} // namespace
} // namespace cadenzio
