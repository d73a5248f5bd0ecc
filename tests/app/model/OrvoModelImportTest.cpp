// Adding songs through the model: a drop of every sort of file is classified
// off the main thread, the operator is told what cannot be added and asked
// about the sound of videos, and the accepted files become songs in the offered
// order at the drop position; a file that fails takes no position and leaves
// nothing behind. Progress is published for the window all along.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/ImportFixtures.hpp"
#include "app/model/support/ModelRig.hpp"
#include "audio/decoding/AudioFileReader.hpp"
#include "audio/support/HeldSoundLimit.hpp"
#include "audio/support/MediaFixtures.hpp"
#include "core/localization/Localization.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/tags/AudioTagReader.hpp"
#include "core/timing/PlaylistTiming.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SmallDisk.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ModelRig;
using testing::ScratchFolder;
using Role = OrvoQuestion::Choice::Role;
using Progress = OrvoModel::ImportProgress;

/// Heartbeats until no import, measurement or tag reading runs.
void settle(ModelRig& rig) {
    OrvoModel& model = *rig.model;
    ASSERT_TRUE(rig.tickUntil(
        [&] { return !model.importProgress() && model.loudnessPending() == 0 && !model.isReadingTags(); }, 20000));
}

std::vector<std::string> titles(const OrvoModel& model) {
    std::vector<std::string> result;
    for (const PlaylistItem& item : OrvoLibrary::playlist(model.document())->items)
        result.push_back(model.document().song(item.songID)->title);
    return result;
}

std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

/// The side folders beside the working folder that hold the sound of a video written out.
std::vector<fs::path> soundFolders(const OrvoModel& model) {
    const std::string prefix = "." + model.bundleURL().filename().string() + ".sound-";
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(model.bundleURL().parent_path()))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
}

/// What the side folders hold so far.
std::uintmax_t writtenOutBytes(const OrvoModel& model) {
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const fs::path& folder : soundFolders(model))
        for (const auto& entry : fs::recursive_directory_iterator(folder, error))
            if (entry.is_regular_file(error)) bytes += entry.file_size(error);
    return bytes;
}

struct ImportRig {
    ImportRig() {
        rig.fakeDevices.add("fake:card", 2);
        rig.writeLibrary({2, 2});
        rig.start();
        settle(rig);
    }
    OrvoModel& model() { return *rig.model; }

    ModelRig rig;
    ScratchFolder files;
};

TEST(OrvoModelImport, AMixedDropIsToldApartAndItsSongsPlacedInOfferedOrderAtTheDropPosition) {
    ImportRig setup;
    OrvoModel& model = setup.model();
    const testing::MixedDrop drop = testing::writeMixedDrop(setup.files.path());
    setup.rig.questions->answer = "OK";
    // The file is there when the drop is classified and gone when it is copied.
    setup.rig.questions->whileShown = [&] { fs::remove(drop.vanishing); };

    model.importFiles(drop.all(), 1);
    EXPECT_EQ(model.importProgress(), Progress({0, 11})) << "classified in the background";
    EXPECT_EQ(titles(model).size(), 2u);
    settle(setup.rig);

    ASSERT_EQ(setup.rig.questions->asked.size(), 1u);
    const testing::AskedQuestion& asked = setup.rig.questions->asked[0];
    EXPECT_EQ(asked.title, "Some files cannot be added");
    EXPECT_EQ(asked.message, "Cadenzio Orvo adds audio files and the sound from videos (MP4, MOV, M4V).\n\n"
                             "Cannot be added:\n"
                             "• Silent film.mp4 – the video has no sound\n"
                             "• Concert.mkv – this video format is not supported – convert it to MP4\n"
                             "• Notes.txt – not an audio or video file\n"
                             "• Friday.cadenzioorvo – this is a playlist – open it with Open\n"
                             "• Backing tracks – not an audio or video file\n"
                             "• Empty.wav – the file is empty");
    EXPECT_FALSE(asked.isWarning);
    EXPECT_EQ(asked.choices, std::vector<std::string>{"OK"});
    EXPECT_EQ(asked.roles, std::vector<Role>{Role::normal});

    EXPECT_EQ(titles(model),
              (std::vector<std::string>{"Song 1", "Wave", "Lossless", "Compressed", "Advanced", "Song 2"}));
    EXPECT_EQ(model.status(), "Could not add a song: “Vanishing.mp3” – No such file or directory");
    EXPECT_TRUE(model.isDirty());
    // Nothing half-added: one copy per added song and no partial file.
    EXPECT_EQ(entries(ShowBundleIO::mediaDirectory(model.bundleURL())),
              (std::set<std::string>{"Song-1.wav", "Song-2.wav", "Wave.wav", "Lossless.flac", "Compressed.mp3",
                                     "Advanced.m4a"}));
    for (const Song& song : model.document().songs) {
        SCOPED_TRACE(song.title);
        ASSERT_EQ(song.tracks.size(), 1u);
        EXPECT_EQ(song.tracks[0].kind, TrackKind::audioStereo);
        EXPECT_NEAR(song.durationSeconds, song.title.starts_with("Song") ? 2 : 1, 0.06);
        EXPECT_TRUE(song.measuredLoudnessLUFS) << "measured after the import";
    }
}

TEST(OrvoModelImport, TheSoundOfAVideoIsAddedOnlyWhenTheOperatorAgrees) {
    for (const char* answer : {"Add sound", "Cancel"}) {
        SCOPED_TRACE(answer);
        ImportRig setup;
        OrvoModel& model = setup.model();
        const std::vector<fs::path> offered = {testing::writeTone(setup.files / "A.wav", 1),
                                               testing::writeVideo(setup.files / "Clip.mp4", 1, true),
                                               testing::writeTone(setup.files / "B.flac", 1)};
        setup.rig.questions->answer = answer;
        model.importFiles(offered);
        settle(setup.rig);

        ASSERT_EQ(setup.rig.questions->asked.size(), 1u);
        const testing::AskedQuestion& asked = setup.rig.questions->asked[0];
        EXPECT_EQ(asked.title, "Add the sound from the video?");
        EXPECT_EQ(asked.message, "• Clip.mp4\n\nOnly the sound is added as a song – the video is not played. "
                                 "Audio files are added either way.");
        EXPECT_EQ(asked.choices, (std::vector<std::string>{"Add sound", "Cancel"}));
        EXPECT_EQ(asked.roles, (std::vector<Role>{Role::normal, Role::cancel}));

        const bool added = std::string(answer) == "Add sound";
        const std::vector<std::string> expected = added ? std::vector<std::string>{"Song 1", "Song 2", "A", "Clip", "B"}
                                                        : std::vector<std::string>{"Song 1", "Song 2", "A", "B"};
        EXPECT_EQ(titles(model), expected);
        // The sound track itself is copied, not the video.
        EXPECT_EQ(entries(ShowBundleIO::mediaDirectory(model.bundleURL())).contains("Clip.m4a"), added);
        EXPECT_EQ(soundFolders(model), std::vector<fs::path>{}) << "the extracted sound's folder is gone";
    }
}

TEST(OrvoModelImport, EverySongThatCouldNotBeAddedIsNamedWithItsReason) {
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        SCOPED_TRACE(language.rawValue());
        ImportRig setup;
        OrvoModel& model = setup.model();
        Loc::setLanguageForTesting(language);
        const std::shared_ptr<void> english(nullptr, [](void*) { Loc::setLanguageForTesting(AppLanguage::english); });
        const std::vector<fs::path> offered = {
            testing::writeTone(setup.files / "A.wav", 1), testing::writeTone(setup.files / "B.wav", 1),
            testing::writeTone(setup.files / "C.flac", 1), setup.files / "Notes.txt"};
        testing::writeFile(offered.back(), "words");
        setup.rig.questions->answer = "Return";
        // Classified while there, gone when copied.
        setup.rig.questions->whileShown = [&] {
            fs::remove(offered[0]);
            fs::remove(offered[2]);
        };
        model.importFiles(offered);
        settle(setup.rig);

        EXPECT_EQ(titles(model), (std::vector<std::string>{"Song 1", "Song 2", "B"}));
        const auto told = [](AppLanguage in) {
            return in == AppLanguage::czech ? "Skladby nelze přidat (2): “A.wav” – Soubor nebo složka neexistuje; "
                                              "“C.flac” – Soubor nebo složka neexistuje"
                                            : "Could not add 2 songs: “A.wav” – No such file or directory; "
                                              "“C.flac” – No such file or directory";
        };
        EXPECT_EQ(model.status(), told(language));
        // Every part of the message, the system's reasons too, follows a new language.
        const AppLanguage other = language == AppLanguage::czech ? AppLanguage::english : AppLanguage::czech;
        model.setLanguage(other);
        EXPECT_EQ(model.status(), told(other));
    }
}

TEST(OrvoModelImport, ManyVideosAndRejectedFilesAreCountedAndTheListShortened) {
    ImportRig setup;
    OrvoModel& model = setup.model();
    std::vector<fs::path> offered;
    for (const char* name : {"One.mp4", "Two.mp4", "Three.mp4"})
        offered.push_back(testing::writeVideo(setup.files / name, 1, true));
    for (int i = 1; i <= 9; ++i) {
        offered.push_back(setup.files / ("Note " + std::to_string(i) + ".txt"));
        testing::writeFile(offered.back(), "words");
    }
    setup.rig.questions->answer = "Cancel";
    model.importFiles(offered);
    settle(setup.rig);

    ASSERT_EQ(setup.rig.questions->asked.size(), 1u);
    EXPECT_EQ(setup.rig.questions->asked[0].title, "Add the sound from 3 videos?");
    std::string rejected;
    for (int i = 1; i <= 7; ++i) rejected += "\n• Note " + std::to_string(i) + ".txt – not an audio or video file";
    EXPECT_EQ(setup.rig.questions->asked[0].message,
              "• One.mp4\n• Two.mp4\n• Three.mp4\n\nOnly the sound is added as a song – the video is not played."
              "\n\nCannot be added:" +
                  rejected + "\n…and 2 more");
    EXPECT_EQ(titles(model).size(), 2u) << "Cancel adds the audio files, and there were none";
    EXPECT_FALSE(model.isDirty());
}

TEST(OrvoModelImport, AFileWhoseNameIsNotUtf8IsAddedUnderAReadableNameAndTheSavedPlaylistOpensAgain) {
    ImportRig setup;
    OrvoModel& model = setup.model();
    // File names are bytes: a lone lead byte, the same name with another byte that
    // is no text, an encoded surrogate and an overlong "/".
    const std::vector<fs::path> offered = {testing::writeTone(setup.files / "Caf\xC3.wav", 1),
                                           testing::writeTone(setup.files / "Caf\xFF.wav", 1),
                                           testing::writeTone(setup.files / "\xED\xA0\x80 and \xC0\xAF.flac", 1)};
    model.importFiles(offered);
    settle(setup.rig);

    const std::vector<std::string> expected = {"Song 1", "Song 2", "Caf\uFFFD", "Caf\uFFFD",
                                               "\uFFFD\uFFFD\uFFFD and \uFFFD\uFFFD"};
    EXPECT_EQ(titles(model), expected);
    EXPECT_EQ(entries(ShowBundleIO::mediaDirectory(model.bundleURL())),
              (std::set<std::string>{"Song-1.wav", "Song-2.wav", "Caf\uFFFD.wav", "Caf\uFFFD-1.wav",
                                     "\uFFFD\uFFFD\uFFFD and \uFFFD\uFFFD.flac"}));
    for (const Song& song : model.document().songs) {
        SCOPED_TRACE(song.title);
        ASSERT_TRUE(song.measuredLoudnessLUFS);
        EXPECT_GT(*song.measuredLoudnessLUFS, -40) << "the copy is measured, so it was read";
    }

    const fs::path file = setup.files / "Raw.cadenzioorvo";
    ASSERT_TRUE(model.saveAs(file));
    EXPECT_EQ(titles(model), expected) << "read back from what was saved";
    EXPECT_EQ(model.status(), "");

    // Opened afresh from the file: under another name it has no working folder yet.
    const fs::path again = setup.files / "Again.cadenzioorvo";
    fs::copy_file(file, again);
    model.openPlaylist(again);
    ASSERT_TRUE(setup.rig.tickUntil([&] { return !model.openingName(); }, 4000));
    EXPECT_EQ(model.playlistFileURL(), again) << model.status();
    EXPECT_EQ(titles(model), expected);
    EXPECT_TRUE(model.songIssues().empty());
    for (const Song& song : model.document().songs) {
        SCOPED_TRACE(song.title);
        AudioFileReader reader(ShowBundleIO::mediaDirectory(model.bundleURL()) / *song.tracks.at(0).mediaRelativePath);
        EXPECT_GT(reader.frames(), 0);
    }
}

TEST(OrvoModelImport, AShortListShowsEightLinesAndOfMoreSevenAndACount) {
    const auto lines = [](int count) {
        std::vector<std::string> made;
        for (int i = 1; i <= count; ++i) made.push_back("line " + std::to_string(i));
        return made;
    };
    EXPECT_EQ(OrvoModel::shortList({}), "");
    EXPECT_EQ(OrvoModel::shortList(lines(1)), "line 1");
    EXPECT_EQ(OrvoModel::shortList(lines(8)), "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8");
    EXPECT_EQ(OrvoModel::shortList(lines(9)), "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\n…and 2 more");
}

TEST(OrvoModelImport, TheAddSongsPanelOffersSongsVideosAndPlaylistsAndAddsWhatIsChosen) {
    ImportRig setup;
    OrvoModel& model = setup.model();
    setup.rig.panels->answers = {std::nullopt, testing::writeTone(setup.files / "Chosen.flac", 1)};
    model.promptImport(); // cancelled
    EXPECT_FALSE(model.importProgress());
    model.promptImport();
    settle(setup.rig);

    ASSERT_EQ(setup.rig.panels->openRequests.size(), 2u);
    const OrvoFilePanels::OpenRequest& request = setup.rig.panels->openRequests[1];
    EXPECT_EQ(request.title, "Add songs");
    EXPECT_EQ(request.prompt, "Add");
    EXPECT_EQ(request.message,
              "Choose audio or video files – each becomes a song in the playlist (from a video only the sound).");
    EXPECT_TRUE(request.allowsMultipleSelection);
    EXPECT_FALSE(request.choosesFolders);
    for (const char* extension : {"wav", "aiff", "flac", "mp3", "m4a", "mp4", "mov", "mkv", "webm", "avi", "wmv", "flv",
                                  "vob", "mts", "m2ts", "cadenzioorvo"}) {
        EXPECT_NE(std::find(request.allowedExtensions.begin(), request.allowedExtensions.end(), extension),
                  request.allowedExtensions.end())
            << extension;
    }
    EXPECT_EQ(titles(model), (std::vector<std::string>{"Song 1", "Song 2", "Chosen"}));
}

TEST(OrvoModelImport, OnlyPlaylistFilesOpenTheFirstWithoutAQuestion) {
    ImportRig setup;
    OrvoModel& model = setup.model();
    const fs::path first = testing::writePlaylistFile(setup.files / "First.cadenzioorvo");
    const fs::path second = testing::writePlaylistFile(setup.files / "Second.cadenzioorvo");
    model.importFiles({first, second});
    ASSERT_TRUE(setup.rig.tickUntil([&] { return model.playlistFileURL().has_value(); }, 4000));
    EXPECT_EQ(*model.playlistFileURL(), first);
    EXPECT_EQ(model.bundleURL(), OrvoModel::workingFolder(first, model.openRoot()));
    EXPECT_TRUE(setup.rig.questions->asked.empty());
    EXPECT_TRUE(model.document().songs.empty()) << "nothing is imported";
}

TEST(OrvoModelImport, FilesOfManyTagsAreAddedInTheirPlaceWithTheirFirstTags) {
    // A WAV of 300,000 one-letter tags held two ordinary songs at "Adding 0/3" for
    // minutes, and stored all its tags with its song: every decode handed them all
    // to FFmpeg, which reads them in time that grows with the square of their
    // number. Such files are added in offered order beside ordinary songs, with
    // their first tags, and decoded and measured like any other.
    ImportRig setup;
    OrvoModel& model = setup.model();
    const fs::path manyWave = testing::writeTone(setup.files / "Many.wav", 1);
    const fs::path manyFlac = testing::writeTone(setup.files / "Many comments.flac", 1);
    for (const fs::path& file : {manyWave, manyFlac}) test::addTags(file, 20000);
    model.importFiles({testing::writeTone(setup.files / "A.wav", 1), manyWave, manyFlac,
                       testing::writeTone(setup.files / "B.mp3", 1)});
    settle(setup.rig);

    EXPECT_EQ(titles(model), (std::vector<std::string>{"Song 1", "Song 2", "A", "Many", "Many comments", "B"}));
    for (const Song& song : model.document().songs) {
        SCOPED_TRACE(song.title);
        EXPECT_NEAR(song.durationSeconds, song.title.starts_with("Song") ? 2 : 1, 0.06);
        EXPECT_TRUE(song.measuredLoudnessLUFS) << "decoded and measured";
        if (song.title.starts_with("Many")) {
            ASSERT_TRUE(song.tags);
            EXPECT_EQ(song.tags->size(), AudioTagReader::Collector::maxFields);
        }
    }
}

/// Whether this process holds the file open.
bool isOpenHere(const fs::path& file) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        if (fs::read_symlink(entry.path(), unreadable) == file) return true;
    }
    return false;
}

TEST(OrvoModelImport, AQuitWhileAnOfferedFileIsReadEndsWithinSeconds) {
    // During the import of a song whose compressed movie atom held 50,000 tags,
    // the window went at once on a quit but the process lived on for 127 s: its
    // end waited for the worker that sat in FFmpeg's tag parsing, and the next
    // start was refused meanwhile.
    ImportRig setup;
    OrvoModel& model = setup.model();
    const fs::path song = testing::writeTone(setup.files / "Keys.m4a", 1);
    test::addTags(song, 100'000);
    test::compressMovie(song);
    model.importFiles({song});
    // The file is being read, or has been told apart already.
    ASSERT_TRUE(setup.rig.tickUntil([&] { return isOpenHere(song) || !model.importProgress(); }, 20000));

    std::atomic<bool> ended{false};
    std::thread quitting([&] {
        setup.rig.stop();
        ended = true;
    });
    EXPECT_TRUE(testing::waitFor([&] { return ended.load(); }, std::chrono::seconds(30)))
        << "the model's end waits for the reading of the file";
    quitting.join();
}

TEST(OrvoModelImport, SoundLongerThanASongMayHoldIsRefusedWithItsLengthBeforeAnythingIsWritten) {
    // A FLAC file of 947 KB held 20 hours of silence: it was added at once, and its
    // decode for playback then grew the process until the kernel ended it.
    ImportRig setup;
    OrvoModel& model = setup.model();
    const auto limit = test::HeldSoundLimit::ofStereoSeconds(60);
    const fs::path fine = testing::writeTone(setup.files / "Fine.wav", 1);
    const fs::path flac = testing::writeTone(setup.files / "Long.flac", 1);
    test::stateFlacLength(flac, 20ull * 3600 * 44100);
    const fs::path video = test::writeSilentVideo(setup.files / "Concert.mp4", 90);
    setup.rig.questions->answer = "Add sound";
    model.importFiles({fine, flac, video});
    settle(setup.rig);

    EXPECT_EQ(titles(model), (std::vector<std::string>{"Song 1", "Song 2", "Fine"}));
    // The limit is of the sound at the playback rate.
    const double rate = model.snapshot().sampleRate > 0 ? model.snapshot().sampleRate : 48000;
    const double heldSeconds = 60.0 * 48000 / rate;
    const std::string most =
        "and this computer holds at most " + PlaylistTiming::format(heldSeconds) + " of sound in memory for one song";
    EXPECT_EQ(model.status(), "Could not add 2 songs: “Long.flac” – The sound lasts 20:00:00, " + most +
                                  "; “Concert.mp4” – The sound lasts 1:30, " + most);
    EXPECT_EQ(soundFolders(model), std::vector<fs::path>{});
    EXPECT_EQ(entries(ShowBundleIO::mediaDirectory(model.bundleURL())),
              (std::set<std::string>{"Fine.wav", "Song-1.wav", "Song-2.wav"}));
}

TEST(OrvoModelImport, ASongOfALengthTheFileDoesNotStateIsAddedAtItsLengthOrRefusedOnceItPassesTheLimit) {
    // A 20-second MP3 whose header's frame count was damaged was refused as lasting
    // 121:44:22, and a VBR MP3 without that header, whose quiet start made FFmpeg
    // guess two and a half times its length, as longer than a song held.
    ImportRig setup;
    OrvoModel& model = setup.model();
    const fs::path damaged = testing::writeTone(setup.files / "Damaged.mp3", 20);
    test::stateMp3FrameCount(damaged, 1u << 24);
    const fs::path guessed = setup.files / "Guessed.mp3";
    test::writeMp3OfGuessedLength(guessed, 40, 10);
    {
        const auto limit = test::HeldSoundLimit::ofStereoSeconds(60);
        model.importFiles({damaged, guessed});
        settle(setup.rig);
    }
    EXPECT_EQ(titles(model), (std::vector<std::string>{"Song 1", "Song 2", "Damaged", "Guessed"}));
    std::map<std::string, double> seconds;
    for (const Song& song : model.document().songs) seconds[song.title] = song.durationSeconds;
    EXPECT_NEAR(seconds["Damaged"], 20, 0.1);
    EXPECT_NEAR(seconds["Guessed"], 40, 0.1);

    const auto limit = test::HeldSoundLimit::ofStereoSeconds(10);
    model.importFiles({damaged, guessed});
    settle(setup.rig);
    const double rate = model.snapshot().sampleRate > 0 ? model.snapshot().sampleRate : 48000;
    const std::string refused = "The sound lasts longer than this computer holds in memory for one song: at most " +
                                PlaylistTiming::format(10.0 * 48000 / rate) + " of sound";
    EXPECT_EQ(model.status(), "Could not add 2 songs: “Damaged.mp3” – " + refused + "; “Guessed.mp3” – " + refused);
    EXPECT_EQ(titles(model).size(), 4u);
}

TEST(OrvoModelImport, TheSoundOfAVideoThatWouldFillTheDiskIsRefusedBeforeItIsWritten) {
    testing::ScratchFolder scratch;
    testing::SmallDisk disk(scratch / "disk", 48 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    ModelRig rig;
    rig.environment.libraryFolder = disk / "library";
    rig.fakeDevices.add("fake:card", 2);
    rig.writeLibrary({1});
    OrvoModel& model = rig.start();
    settle(rig);
    ScratchFolder files;
    // Three minutes of sound need 66 MB as float WAV; one second fits.
    const std::vector<fs::path> offered = {test::writeSilentVideo(files / "Short.mp4", 1),
                                           test::writeSilentVideo(files / "Long.mp4", 180)};
    rig.questions->answer = "Add sound";
    model.importFiles(offered);
    settle(rig);

    EXPECT_EQ(titles(model), (std::vector<std::string>{"Song 1", "Short"}));
    // The message names the disk the library is on and what makes room on it.
    const std::string where = "Not enough space on the disk mounted at “" + fs::canonical(disk.path()).string() + "”: ";
    EXPECT_TRUE(model.status().starts_with("Could not add a song: “Long.mp4” – " + where + "66 MB needed, "))
        << model.status();
    EXPECT_TRUE(model.status().ends_with(" of it kept in reserve. Delete files you no longer need from that disk (and "
                                         "empty the trash), then try again."))
        << model.status();
    EXPECT_EQ(soundFolders(model), std::vector<fs::path>{});
    EXPECT_EQ(entries(ShowBundleIO::mediaDirectory(model.bundleURL())),
              (std::set<std::string>{"Short.wav", "Song-1.wav"}));
}

TEST(OrvoModelImport, AQuitWhileTheSoundOfAVideoIsWrittenOutEndsTheWritingAndLeavesNothingBehind) {
    // An hour of sound is 1.4 GB of float WAV. A quit in the middle of writing it
    // ended the window, but the writing went on, and what it wrote stayed for good.
    ImportRig setup;
    OrvoModel& model = setup.model();
    const test::HeldSoundLimit limit(std::uint64_t{4} << 30);
    const fs::path video = test::writeSilentVideo(setup.files / "Concert.mp4", 3600);
    setup.rig.questions->answer = "Add sound";
    model.importFiles({video});
    ASSERT_TRUE(setup.rig.tickUntil([&] { return writtenOutBytes(model) > 0; }, 20000)) << "the writing never began";
    const std::vector<fs::path> folders = soundFolders(model);
    const fs::path media = ShowBundleIO::mediaDirectory(model.bundleURL());

    std::atomic<bool> ended{false};
    std::thread quitting([&] {
        setup.rig.stop();
        ended = true;
    });
    EXPECT_TRUE(testing::waitFor([&] { return ended.load(); }, std::chrono::seconds(30))) << "the quit waits";
    quitting.join();
    EXPECT_TRUE(testing::waitFor(
        [&] { return std::none_of(folders.begin(), folders.end(), [](const fs::path& f) { return fs::exists(f); }); },
        std::chrono::seconds(30)))
        << "the sound written so far stays";
    EXPECT_EQ(entries(media), (std::set<std::string>{"Song-1.wav", "Song-2.wav"}));
}

TEST(OrvoModelImport, ProgressReachesTheWindowAndASecondDropMeanwhileIsIgnored) {
    ImportRig setup;
    OrvoModel& model = setup.model();
    std::vector<fs::path> offered;
    for (const char* name : {"A.flac", "B.mp3", "C.wav"}) offered.push_back(testing::writeTone(setup.files / name, 1));
    const fs::path late = testing::writeTone(setup.files / "Late.wav", 1);
    std::vector<std::optional<Progress>> progress;
    std::vector<std::int64_t> pending;
    model.setOnChange([&](OrvoModel::Property property) {
        if (property == OrvoModel::Property::importProgress) {
            progress.push_back(model.importProgress());
            // Offered again the moment the copying starts.
            if (progress.size() == 3) model.importFiles({late});
        }
        if (property == OrvoModel::Property::loudnessPending) pending.push_back(model.loudnessPending());
    });

    model.importFiles(offered, 99);
    model.importFiles({late}); // while the first files are classified
    settle(setup.rig);

    EXPECT_EQ(titles(model), (std::vector<std::string>{"Song 1", "Song 2", "A", "B", "C"}))
        << "appended at a position past the end; the late file is not added";
    EXPECT_EQ(progress,
              (std::vector<std::optional<Progress>>{Progress{0, 3}, std::nullopt, Progress{0, 3}, Progress{1, 3},
                                                    Progress{2, 3}, Progress{3, 3}, std::nullopt}));
    EXPECT_EQ(pending, (std::vector<std::int64_t>{3, 2, 1, 0}));
}

} // namespace
} // namespace cadenzio
