// Measuring the playlist's songs through the model: loudness and peak stored as
// libebur128 measures them, silence and unreadable files marked so that they are
// not measured again, the waveforms cached in "waveforms-v2.json" across a
// restart, loudness gains toward the playlist's target, tags read in, and a
// measurement of one working folder never reaching another.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "app/model/support/ImportFixtures.hpp"
#include "app/model/support/ModelRig.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "audio/support/WavFile.hpp"
#include "core/loudness/LoudnessNormalization.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <charconv>
#include <regex>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ModelRig;
using testing::ScratchFolder;

// Results reach the model on the rig's ticks, so a test calls this before it looks at measured
// values, tags or waveforms. A timeout ends only this helper, since ASSERT_TRUE returns from the
// function it stands in; the calling test goes on and its own checks then fail too.
void settle(ModelRig& rig) {
    OrvoModel& model = *rig.model;
    ASSERT_TRUE(rig.tickUntil(
        [&] {
            // All four must be idle in the same check. A single one is not enough: while the
            // waveform cache is still being read, for example, loudnessPending() can already be 0.
            return !model.importProgress() && model.loudnessPending() == 0 && !model.isReadingTags() &&
                   !model.isReadingWaveforms();
        },
        20000));
}

/// A song of the file, copied into the folder's media under `name`, with no
/// tags read yet unless given.
Song addSongOf(ShowDocument& document, const fs::path& folder, const fs::path& file, const std::string& name,
               int channels, std::optional<std::vector<SongTag>> tags = std::vector<SongTag>{}) {
    fs::create_directories(ShowBundleIO::mediaDirectory(folder));
    // Without overwrite_existing the copy would throw if the folder already had a file called
    // `name`; with it, the later sound replaces the earlier one.
    fs::copy_file(file, ShowBundleIO::mediaDirectory(folder) / name, fs::copy_options::overwrite_existing);
    // The title is the file name without its extension, which is what songTitled() looks for. The
    // default for `tags` is an empty list, which counts as read; a test that wants the model to
    // read the tags passes std::nullopt.
    return OrvoLibrary::addSong(document, fs::path(name).stem().string(), name, channels, 6, tags);
}

// The reference points into the model's own document, so use it only while that document stays in
// place. With equal titles the first song wins.
const Song& songTitled(const OrvoModel& model, const std::string& title) {
    for (const Song& song : model.document().songs)
        if (song.title == title) return song;
    // There is no song to refer to, so the exception fails the running test under the missing
    // title.
    throw std::runtime_error("no song " + title);
}

TEST(OrvoModelAnalysis, StoredLoudnessAgreesWithLibebur128AndTheWaveformCacheSurvivesARestart) {
    ModelRig rig;
    rig.fakeDevices.add("fake:card", 2);
    ScratchFolder files;
    const fs::path folder = rig.untitledFolder();
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    // Each tone has its own amplitude, so a result stored with the wrong song would miss its
    // reference values.
    const struct {
        const char* name;
        int channels;
        double amplitude;
    } tones[] = {{"Lossless.flac", 2, 0.3}, {"Compressed.mp3", 2, 0.6}, {"Advanced.m4a", 2, 0.1}, {"Mono.wav", 1, 0.4}};
    for (const auto& tone : tones)
        addSongOf(document, folder, testing::writeTone(files / tone.name, 6, tone.channels, tone.amplitude), tone.name,
                  tone.channels);
    // 2 * 44100 frames of two channels, so two seconds of stereo zeros.
    testing::writeFloatWav(files / "Silence.wav", 44100, 2, std::vector<float>(2 * 44100 * 2, 0.0f));
    addSongOf(document, folder, files / "Silence.wav", "Silence.wav", 2);
    testing::writeFile(files / "Broken.mp3", "this was never a song");
    addSongOf(document, folder, files / "Broken.mp3", "Broken.mp3", 2);
    // The model reads the playlist from this folder, so everything has to be saved before
    // rig.start().
    ShowBundleIO::save(document, folder);

    OrvoModel& model = rig.start();
    // Four tones, the silence and the broken file. Checked before the first tick, so no result has
    // been taken off the count yet.
    EXPECT_EQ(model.loudnessPending(), 6) << "measured in the background";
    settle(rig);

    for (const auto& tone : tones) {
        SCOPED_TRACE(tone.name);
        const Song& song = songTitled(model, fs::path(tone.name).stem().string());
        // The reference is computed from the copy in the media folder, the same file the model
        // measures.
        const testing::ReferenceLoudness reference =
            testing::referenceLoudness(ShowBundleIO::mediaDirectory(folder) / tone.name);
        // Stops here if a value is missing, because the lines below dereference all of these
        // optionals.
        ASSERT_TRUE(song.measuredLoudnessLUFS && song.measuredPeakDBFS && reference.lufs);
        // A mono file is expected to count as if its signal came from two channels. That doubles
        // the power, and 10 * log10(2) = 3.0103 dB, while the reference counts the one channel.
        // The peak gets no such addition.
        EXPECT_NEAR(*song.measuredLoudnessLUFS, *reference.lufs + (tone.channels == 1 ? 3.0103 : 0), 0.01);
        EXPECT_NEAR(*song.measuredPeakDBFS, reference.peakDBFS, 0.01);
        // 6 s at 44.1 kHz in buckets of 132 frames (by the header's length, which
        // for MP3 counts the encoder's delay and padding).
        EXPECT_NEAR(static_cast<double>(model.waveform(song).peaks.size()), 2005, 20);
    }
    for (const char* title : {"Silence", "Broken"}) {
        SCOPED_TRACE(title);
        const Song& song = songTitled(model, title);
        // An empty optional compares unequal to -70.0, so this also fails if nothing was stored.
        // It is the stored value that keeps the song from being measured at the next start.
        EXPECT_EQ(song.measuredLoudnessLUFS, -70.0) << "marked as measured";
        EXPECT_FALSE(song.measuredPeakDBFS) << "silence has no peak a file could hold";
    }
    // The bucket length follows the length of the file: these 88200 frames give 2005 values in
    // buckets of 44 (88200 / 44 = 2004.5, rounded up), as many as the six-second tones have with
    // 132. Silence thus has a full waveform of zeros, unlike the broken file, which has none.
    EXPECT_EQ(model.waveform(songTitled(model, "Silence")).peaks, std::vector<float>(2005, 0.0f));
    EXPECT_TRUE(model.waveform(songTitled(model, "Broken")).isEmpty());
    EXPECT_FALSE(model.isDirty()) << "measured values are not unsaved edits";
    // The test never calls saveNow(), so the measured values must have reached the disk by
    // themselves.
    EXPECT_EQ(ShowBundleIO::load(folder).songs, model.document().songs) << "saved at once";

    // Copies, since they are compared with the restarted model after this one has been stopped.
    const std::map<std::string, OrvoWaveform> measured = model.waveforms();
    const std::vector<Song> songs = model.document().songs;
    rig.stop(); // the cache is written off the main thread, at the latest now

    // Every number of the cache is a 32-bit float in its shortest form.
    const std::string cache = testing::readFile(folder / "waveforms-v2.json");
    // A run of number characters counts only if a comma or a closing bracket follows, and the
    // lookahead leaves that character out of the match. Digits in the keys, such as the 3 of
    // "Compressed.mp3", are followed by a letter, a dot or a quote and do not match.
    const std::regex numberPattern(R"([-+0-9.eE]+(?=[,\]]))");
    std::size_t numbers = 0;
    for (auto it = std::sregex_iterator(cache.begin(), cache.end(), numberPattern); it != std::sregex_iterator();
         ++it, ++numbers) {
        const std::string text = it->str();
        float value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        char shortest[32];
        // Without a precision, std::to_chars writes the fewest digits that still read back as the
        // same float. A 0.1f written as a double, 0.10000000149011612, would come back here as
        // "0.1" and fail the comparison.
        const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
        ASSERT_EQ(text, std::string(shortest, written.ptr)) << "number " << numbers;
    }
    std::size_t values = 0;
    for (const auto& [path, waveform] : measured) values += waveform.peaks.size() + waveform.rms.size();
    EXPECT_EQ(numbers, values) << "every value of every waveform; the broken file's is empty";

    OrvoModel& restarted = rig.start();
    settle(rig);
    // Exact equality: the short text form must lose nothing on the way through the file.
    EXPECT_EQ(restarted.waveforms(), measured);
    EXPECT_EQ(restarted.loudnessPending(), 0) << "nothing is measured again, the broken file neither";
    // A few more ticks give a measurement started by mistake the chance to change a song.
    rig.tick(5);
    EXPECT_EQ(restarted.document().songs, songs);
}

/// The file's inode: a rewrite (temp file and rename) gives it another.
ino_t inodeOf(const fs::path& file) {
    // The keyword `struct` is needed because the function stat() hides the type of the same name.
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(OrvoModelAnalysis, TheWaveformCacheIsReadInTheBackgroundAndRewrittenOnlyWhenItChanges) {
    ModelRig rig;
    rig.fakeDevices.add("fake:card", 2);
    ShowDocument document = rig.writeLibrary({1, 1});
    std::map<std::string, OrvoWaveform> cached;
    for (Song& song : document.songs) {
        // A song needs both a loudness and a waveform to be left alone. With this value and the
        // cache entry below, nothing remains to be measured.
        song.measuredLoudnessLUFS = -20;
        // Entries are keyed by the media path. The values are binary fractions, which survive the
        // text form exactly, and two per song are far fewer than a measurement yields, so finding
        // them later shows that they came from the cache.
        cached[*song.tracks[0].mediaRelativePath] = OrvoWaveform{{0.5f, 1.f}, {0.25f, 0.5f}};
    }
    ShowBundleIO::save(document, rig.untitledFolder());
    OrvoWaveformCache::write(rig.untitledFolder(), cached);
    const fs::path file = rig.untitledFolder() / "waveforms-v2.json";
    // Taken before the model starts, so that any later replacement of the file shows.
    const ino_t written = inodeOf(file);

    OrvoModel& model = rig.start();
    EXPECT_TRUE(model.isReadingWaveforms());
    EXPECT_TRUE(model.waveforms().empty()) << "the start-up does not wait for the cache";
    EXPECT_EQ(model.loudnessPending(), 0) << "what the cache holds is not measured again";
    // The model's waveforms are still empty at this point. Saving must not put that empty set in
    // place of the file that is being read.
    ASSERT_TRUE(model.saveNow()) << "a save before the cache is in";
    settle(rig);
    EXPECT_EQ(model.waveforms(), cached);
    EXPECT_EQ(model.loudnessPending(), 0);

    model.rename(document.songs[0].id, "Renamed");
    ASSERT_TRUE(model.saveNow()) << "a save that changes no waveform";
    // The cache is written off the main thread; only after the stop is it certain that no write is
    // still to come.
    rig.stop();
    EXPECT_EQ(OrvoWaveformCache::load(rig.untitledFolder()), cached) << "the file keeps every waveform";
    EXPECT_EQ(inodeOf(file), written) << "and was not written again";

    // A song gone from the playlist takes its waveform out of the file.
    OrvoModel& restarted = rig.start();
    settle(rig);
    restarted.removeConfirmed(1);
    ASSERT_TRUE(restarted.saveNow());
    rig.stop();
    EXPECT_EQ(OrvoWaveformCache::load(rig.untitledFolder()).size(), 1u);
}

TEST(OrvoModelAnalysis, LoudnessGainsFollowThePlaylistTarget) {
    // The first case has a target although evening is off, to show that the switch decides and not
    // the target. The second has none and is expected to be evened toward -16.
    const struct {
        const char* name;
        bool evens;
        std::optional<double> target;
    } cases[] = {{"evening off", false, -14},
                 {"no target", true, std::nullopt},
                 {"-23 LUFS", true, -23},
                 {"-14 LUFS", true, -14}};
    ScratchFolder files;
    const fs::path quiet = testing::writeTone(files / "Quiet.flac", 4, 2, 0.05);
    const fs::path loud = testing::writeTone(files / "Loud.mp3", 4, 2, 0.9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRig rig;
        rig.fakeDevices.add("fake:card", 2);
        ShowDocument document = OrvoLibrary::newDocument("Playlist");
        addSongOf(document, rig.untitledFolder(), quiet, "Quiet.flac", 2);
        addSongOf(document, rig.untitledFolder(), loud, "Loud.mp3", 2);
        document.playlists[0].evensLoudness = c.evens;
        document.playlists[0].loudnessTargetLUFS = c.target;
        ShowBundleIO::save(document, rig.untitledFolder());
        OrvoModel& model = rig.start();
        settle(rig);
        rig.awaitDecodes();

        const ShowDocument saved = ShowBundleIO::load(rig.untitledFolder());
        for (const Song& song : model.document().songs) {
            SCOPED_TRACE(song.title);
            ASSERT_TRUE(song.measuredLoudnessLUFS);
            // The expected gain comes from LoudnessNormalization itself, so this checks which
            // values go in and where the result arrives, not the formula. That is why exact
            // equality can be asked for. A song without a peak is taken to reach 0 dBFS.
            const double expected =
                c.evens ? LoudnessNormalization::gain(*song.measuredLoudnessLUFS, song.measuredPeakDBFS.value_or(0),
                                                      c.target.value_or(-16))
                              .decibels
                        : 0;
            EXPECT_EQ(song.loudnessGainDecibels, expected);
            EXPECT_EQ(model.engine().document()->song(song.id)->loudnessGainDecibels, expected) << "the engine has it";
            EXPECT_EQ(saved.song(song.id)->loudnessGainDecibels, expected) << "saved";
        }
        // The signs are checked apart from the formula. The quiet tone peaks near 20 * log10(0.05)
        // = -26 dBFS and the loud one near -0.9 dBFS, so the targets -23, -16 and -14 all lie
        // between them.
        if (c.evens) {
            EXPECT_GT(songTitled(model, "Quiet").loudnessGainDecibels, 0);
            EXPECT_LT(songTitled(model, "Loud").loudnessGainDecibels, 0);
        }
        EXPECT_FALSE(model.isDirty());
    }
}

TEST(OrvoModelAnalysis, OnlyWhatIsMissingIsMeasuredAndASharedFileHasOneWaveform) {
    ModelRig rig;
    rig.fakeDevices.add("fake:card", 2);
    ScratchFolder files;
    const fs::path folder = rig.untitledFolder();
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    Song known = addSongOf(document, folder, testing::writeTone(files / "Known.flac", 3), "Known.flac", 2);
    document.song(known.id);
    // Only "Known" is in the document yet, so the shared songs added below keep their loudness
    // unmeasured.
    for (Song& song : document.songs) {
        song.measuredLoudnessLUFS = -31.5;
        song.measuredPeakDBFS = -7.25;
    }
    const Song first =
        addSongOf(document, folder, testing::writeTone(files / "Shared.wav", 3, 2, 0.5), "Shared.wav", 2);
    // Added without copying a file: the second song points to the media file of the first.
    const Song second = OrvoLibrary::addSong(document, "Shared again", "Shared.wav", 2, 3);
    ShowBundleIO::save(document, folder);
    // A cache entry without "rms" makes the whole cache unusable.
    testing::writeFile(folder / "waveforms-v2.json",
                       R"({"Known.flac":{"peaks":[0.5],"rms":[0.25]},"Shared.wav":{"peaks":[0.5]}})");

    OrvoModel& model = rig.start();
    EXPECT_TRUE(model.waveforms().empty());
    settle(rig);
    const Song& measuredKnown = songTitled(model, "Known");
    EXPECT_EQ(measuredKnown.measuredLoudnessLUFS, -31.5) << "a song that lacked only its waveform keeps its loudness";
    EXPECT_EQ(measuredKnown.measuredPeakDBFS, -7.25);
    // Its cache entry was well formed but was dropped with the rest, so this waveform had to be
    // measured anew.
    EXPECT_FALSE(model.waveform(measuredKnown).isEmpty());
    EXPECT_EQ(model.waveforms().size(), 2u) << "one entry per media file";
    // The addresses are compared: both songs must get the very same stored object, not two equal
    // copies.
    EXPECT_EQ(&model.waveform(*model.document().song(first.id)), &model.waveform(*model.document().song(second.id)));
    EXPECT_EQ(model.document().song(first.id)->measuredLoudnessLUFS,
              model.document().song(second.id)->measuredLoudnessLUFS);

    // A removed song's waveform leaves the file at the next save but stays in memory.
    model.removeConfirmed(0);
    ASSERT_TRUE(model.saveNow());
    EXPECT_TRUE(model.waveforms().contains("Known.flac"));
    rig.stop();
    const auto cached = OrvoWaveformCache::load(folder);
    EXPECT_FALSE(cached.contains("Known.flac"));
    EXPECT_TRUE(cached.contains("Shared.wav"));
}

TEST(OrvoModelAnalysis, ASongAddedWhileMeasuringIsMeasuredToo) {
    ModelRig rig;
    rig.fakeDevices.add("fake:card", 2);
    ScratchFolder files;
    rig.writeLibrary({8, 8, 8});
    OrvoModel& model = rig.start();
    ASSERT_EQ(model.loudnessPending(), 3);
    // Imported before the first tick, while all three songs of the library still count as pending.
    model.importFiles({testing::writeTone(files / "Late.flac", 2)});
    settle(rig);
    for (const Song& song : model.document().songs) {
        SCOPED_TRACE(song.title);
        EXPECT_TRUE(song.measuredLoudnessLUFS);
        EXPECT_FALSE(model.waveform(song).isEmpty());
    }
    // The loop above would also pass if the import had added nothing; the count of three plus one
    // rules that out.
    EXPECT_EQ(model.document().songs.size(), 4u);
}

TEST(OrvoModelAnalysis, TagsAreReadInComposedAndStoredWithoutMarkingThePlaylistUnsaved) {
    ModelRig rig;
    rig.fakeDevices.add("fake:card", 2);
    ScratchFolder files;
    const fs::path tagged = files / "Tagged.mp3";
    // The artist is written with combining marks, r + U+030C and a + U+0301. The expected value
    // below has the single composed letters, whose bytes differ, so the tag matches only if it was
    // composed when read.
    test::ffmpeg({"-f", "lavfi", "-i", "sine=f=440:d=1", "-metadata", "title=Rusalka", "-metadata",
                  "artist=Antonin Dvor\u030Ca\u0301k", tagged.string()});
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    addSongOf(document, rig.untitledFolder(), tagged, "Tagged.mp3", 1, std::nullopt);
    addSongOf(document, rig.untitledFolder(), testing::writeTone(files / "Plain.wav", 1), "Plain.wav", 2, std::nullopt);
    ShowBundleIO::save(document, rig.untitledFolder());

    OrvoModel& model = rig.start();
    EXPECT_TRUE(model.isReadingTags());
    settle(rig);
    const std::vector<SongTag> expected = {{"title", "Rusalka"}, {"artist", "Antonin Dvořák"}};
    const std::optional<std::vector<SongTag>>& tags = songTitled(model, "Tagged").tags;
    ASSERT_TRUE(tags);
    // Searched for one by one, as the file may hold further tags, such as one written by the
    // encoder.
    for (const SongTag& tag : expected) EXPECT_NE(std::find(tags->begin(), tags->end(), tag), tags->end()) << tag.key;
    // Tests that the list exists, not that it has entries: an empty list still means the tags were
    // read.
    EXPECT_TRUE(songTitled(model, "Plain").tags) << "read, whatever it holds";
    EXPECT_FALSE(model.isDirty());
    EXPECT_EQ(ShowBundleIO::load(rig.untitledFolder()).songs, model.document().songs);
}

TEST(OrvoModelAnalysis, AnotherPlaylistEndsTheMeasurementOfTheOneLeft) {
    ModelRig rig;
    rig.fakeDevices.add("fake:card", 2);
    ScratchFolder files;
    // Both playlists have a file of the same name, but different sound.
    ShowDocument left = OrvoLibrary::newDocument("Left");
    // 0.9 here against 0.1 for the "Song.wav" of the next playlist, so the measured peak tells
    // which of the two files was used.
    addSongOf(left, rig.untitledFolder(), testing::writeTone(files / "loud.wav", 4, 2, 0.9), "Song.wav", 2);
    addSongOf(left, rig.untitledFolder(), testing::writeTone(files / "Other.wav", 4), "Other.wav", 2);
    ShowBundleIO::save(left, rig.untitledFolder());
    const fs::path next = files / "Next.cadenzio";
    ShowDocument current = OrvoLibrary::newDocument("Next");
    addSongOf(current, next, testing::writeTone(files / "quiet.wav", 4, 2, 0.1), "Song.wav", 2);
    ShowBundleIO::save(current, next);

    OrvoModel& model = rig.start();
    std::vector<std::int64_t> pending;
    // Set after the start, so the list holds only later changes and not the initial count of 2.
    model.setOnChange([&](OrvoModel::Property property) {
        if (property == OrvoModel::Property::loudnessPending) pending.push_back(model.loudnessPending());
    });
    ASSERT_EQ(model.loudnessPending(), 2);
    // Results are applied by the heartbeat: none of the left playlist's has been.
    model.switchTo(next, std::nullopt, std::nullopt, {}, false, false);
    settle(rig);

    // 0 when the switch drops the two pending songs, 1 for the single song of the next playlist,
    // and 0 once that is measured.
    EXPECT_EQ(pending, (std::vector<std::int64_t>{0, 1, 0})) << "the run ends; the new playlist's own follows";
    const Song& song = model.document().songs.at(0);
    // An amplitude of 0.1 peaks at 20 * log10(0.1) = -20 dBFS; the file of the left playlist would
    // give about -0.9. The limit of 0.11 below separates the waveforms in the same way.
    EXPECT_LT(*song.measuredPeakDBFS, -19) << "its own file was measured";
    EXPECT_LT(*std::max_element(model.waveform(song).peaks.begin(), model.waveform(song).peaks.end()), 0.11f);
    EXPECT_FALSE(model.waveforms().contains("Other.wav"));
    rig.stop();
    const auto cached = OrvoWaveformCache::load(next);
    EXPECT_TRUE(cached.contains("Song.wav"));
    EXPECT_FALSE(cached.contains("Other.wav"));
    const ShowDocument leftOnDisk = ShowBundleIO::load(rig.untitledFolder());
    // The left playlist must not have been saved with results either, so its songs are still
    // unmeasured on disk.
    for (const Song& untouched : leftOnDisk.songs) EXPECT_FALSE(untouched.measuredLoudnessLUFS);
}

} // namespace
} // namespace cadenzio
