// A song's audio that the working folder lost: taken back from the playlist
// file when the playlist opens or is saved, and played by a song prepared
// without it; where the file cannot give it either, the song shows its issue, a
// save keeps what the file held and says only what is so, and a file that
// cannot be read is never written over.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/FileFaults.hpp"
#include "app/model/support/PackedEntries.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "core/showfiles/PackageFixtures.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::FileModel;
using testing::ScratchFolder;
using Entry = ShowPackageFormat::Entry;

struct OpenTour {
    OpenTour() {
        test.open(file);
        song = model().document().songs.at(1);
        mediaFile = ShowBundleIO::mediaDirectory(model().bundleURL()) / *song.tracks.at(0).mediaRelativePath;
    }
    OrvoModel& model() { return test.model(); }
    /// The song's audio in the working folder, which stays where it is across starts.
    const fs::path& media() const { return mediaFile; }
    std::string packedPath() const { return "media/" + *song.tracks.at(0).mediaRelativePath; }

    ScratchFolder shows;
    fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
    FileModel test;
    Song song;
    fs::path mediaFile;
};

TEST(OrvoMissingMedia, AudioTheWorkingFolderLostComesBackFromThePlaylistFile) {
    OpenTour tour;
    const std::string audio = testing::readFile(tour.media());

    // Lost while closed: back at the next start, before anything plays it.
    tour.test.rig.stop();
    fs::remove(tour.media());
    OrvoModel& reopened = tour.test.rig.start();
    ASSERT_EQ(reopened.playlistFileURL(), tour.file);
    EXPECT_EQ(testing::readFile(tour.media()), audio);
    EXPECT_TRUE(reopened.songIssues().empty());

    // Lost while open: back at the save, and the saved file holds it.
    fs::remove(tour.media());
    reopened.rename(tour.song.id, "Two, renamed");
    ASSERT_TRUE(reopened.saveNow());
    EXPECT_EQ(reopened.status(), "");
    EXPECT_EQ(testing::readFile(tour.media()), audio);
    ScratchFolder unpacked;
    ShowPackage::unpack(tour.file, unpacked / "tour", ShowPackageKind::orvoPlaylist);
    EXPECT_EQ(testing::readFile(unpacked / "tour" / tour.packedPath()), audio);
}

TEST(OrvoMissingMedia, ACopyWrittenOverWithItsSizeAndTimeKeptWhileClosedComesBackAtTheNextStart) {
    // As a tag editor that keeps the modification time writes: only the bytes tell.
    OpenTour tour;
    const std::string audio = testing::readFile(tour.media());
    tour.test.rig.stop();
    struct ::stat kept {};
    ASSERT_EQ(::stat(tour.media().c_str(), &kept), 0);
    std::string edited = audio;
    edited[edited.size() / 2] ^= 0x5a;
    testing::writeFile(tour.media(), edited);
    const struct ::timespec times[2] = {kept.st_atim, kept.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, tour.media().c_str(), times, 0), 0);

    OrvoModel& reopened = tour.test.rig.start();
    ASSERT_EQ(reopened.playlistFileURL(), tour.file);
    EXPECT_TRUE(testing::readFile(tour.media()) == audio) << "not taken back from the playlist file";
}

TEST(OrvoMissingMedia, ACopyIsComparedWithThePlaylistFileOnceForEachChangeOfIt) {
    // What a look at a copy found (its bytes compared with the file's, or taken
    // back from it) holds until the copy changes again: the next save does not
    // read it. The looks run on this thread here, where the copy's reads are counted.
    const auto setMode = [](const fs::path& copy) {
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    };
    struct Case {
        const char* name;
        /// Changes the copy and has it looked at.
        std::function<void(OpenTour&)> changeAndLook;
        /// The look read the copy: its bytes were compared.
        bool compared;
    };
    const Case cases[] = {
        {"its mode set anew, compared by a save",
         [&](OpenTour& tour) {
             setMode(tour.media());
             tour.model().save();
         },
         true},
        {"its time set anew, taken back by a save",
         [](OpenTour& tour) {
             fs::last_write_time(tour.media(), fs::last_write_time(tour.media()) + std::chrono::hours(1));
             tour.model().save();
         },
         false},
        {"its mode set anew while closed, compared by the opening",
         [&](OpenTour& tour) {
             tour.test.rig.stop();
             setMode(tour.media());
             tour.test.rig.start();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTour tour;
        tour.test.awaitAnalysis();
        const std::string audio = testing::readFile(tour.media());
        {
            const testing::WatchedReads looked(tour.media());
            c.changeAndLook(tour);
            EXPECT_EQ(looked.onThisThread() > 0, c.compared);
        }
        ASSERT_EQ(tour.model().status(), "");
        ASSERT_EQ(testing::readFile(tour.media()), audio);

        const testing::WatchedReads reads(tour.media());
        tour.model().rename(tour.song.id, "Two, renamed");
        tour.model().save();
        EXPECT_EQ(tour.model().status(), "");
        EXPECT_FALSE(tour.model().isDirty());
        EXPECT_EQ(reads.onThisThread(), 0) << "the copy was compared again";
    }
}

TEST(OrvoMissingMedia, AudioASaveTookBackPlaysInTheNextSongPreparedWhileItWasMissing) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two", "Three"});
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);
    std::string preloaded;
    model.engine().setOnNextSongDidPreload([&](const Song& song, const auto&) { preloaded = song.title; });
    // Its save, made when the songs' facts are in, would take the audio back.
    test.awaitAnalysis();
    const Song three = *model.song(2);
    const fs::path media = ShowBundleIO::mediaDirectory(model.bundleURL()) / *three.tracks.at(0).mediaRelativePath;

    // Lost while open, and chosen as the next song: prepared without its audio.
    fs::remove(media);
    model.requestNextSong(2);
    ASSERT_TRUE(testing::waitFor([&] {
        model.tick();
        return preloaded == "Three";
    }));
    ASSERT_TRUE(model.saveNow());
    ASSERT_TRUE(fs::exists(media));
    EXPECT_TRUE(model.songIssues().empty());

    model.requestJump(2, false);
    test.rig.awaitDecodes();
    ASSERT_EQ(model.currentIndex(), 2);
    EXPECT_TRUE(model.engine().currentSongLoadIssues().empty()) << "loaded as missing";
    EXPECT_GT(model.engine().maxPCMSeconds(three.id), 0) << "silence where its audio is";
    // The heartbeat brings the lanes what the engine found loading the song.
    for (int i = 0; i < 10; ++i) model.tick();
    EXPECT_TRUE(model.songIssues().empty());
}

/// The file's entry for the path as it is wherever it lies; none when it has none.
std::optional<Entry> entryFor(const fs::path& file, const std::string& path) {
    for (Entry entry :
         ShowPackageFormat::readIndex(file, ShowPackageKind::orvoPlaylist, ShowPackageKeys::defaultKeys()).entries) {
        entry.offset = 0;
        if (entry.path == path) return entry;
    }
    return std::nullopt;
}

TEST(OrvoMissingMedia, AudioNeitherCanGiveShowsItsIssueAndASaveKeepsWhatTheFileHeld) {
    OpenTour tour;
    const std::string name = fs::path(tour.packedPath()).filename().string();
    tour.test.rig.stop();
    fs::remove(tour.media());
    testing::damageEntryKeepingStamp(tour.file, tour.packedPath());
    const std::optional<Entry> held = entryFor(tour.file, tour.packedPath());
    ASSERT_TRUE(held);

    OrvoModel& reopened = tour.test.rig.start();
    ASSERT_EQ(reopened.playlistFileURL(), tour.file);
    EXPECT_FALSE(fs::exists(tour.media()));
    const std::map<Uuid, std::string> issue{{tour.song.id, "Audio damaged in the playlist file: " + name}};
    EXPECT_EQ(reopened.songIssues(), issue);

    // What changed is appended, and the damaged entry stays as it was, nothing said of it that is not so.
    reopened.rename(tour.model().document().songs.at(0).id, "One, renamed");
    reopened.save();
    EXPECT_FALSE(reopened.isDirty());
    EXPECT_EQ(reopened.status(), "Could not read " + name + ". Its audio in the playlist file is damaged.");
    EXPECT_EQ(entryFor(tour.file, tour.packedPath()), held);
    ScratchFolder saved;
    const auto media = [](const std::string& path) { return path.starts_with("media/"); };
    EXPECT_EQ(ShowPackage::unpack(tour.file, saved / "tour", ShowPackageKind::orvoPlaylist, {},
                                  ShowPackageKeys::defaultKeys(), media),
              std::set<std::string>{tour.packedPath()});
    EXPECT_EQ(testing::playlistTitles(ShowBundleIO::load(saved / "tour")),
              (std::vector<std::string>{"One, renamed", "Two"}));
    EXPECT_EQ(reopened.songIssues(), issue);
}

TEST(OrvoMissingMedia, ASaveSaysTheFileKeepsAudioOnlyWhereItHoldsAnEntryForIt) {
    struct Case {
        const char* name;
        std::function<void(OpenTour&)> lose;
        std::string status;
    };
    const Case cases[] = {
        {"no entry: added since the last save",
         [](OpenTour& tour) {
             // Written while the window is closed, as this window's own version: the
             // next start unpacks it, without the song's audio.
             tour.test.rig.stop();
             rewriteIndex(tour.file, ShowPackageKind::orvoPlaylist, [&](std::vector<Entry>& entries) {
                 std::erase_if(entries, [&](const Entry& entry) { return entry.path == tour.packedPath(); });
             });
             tour.test.rig.start();
             ASSERT_FALSE(fs::exists(tour.media()));
         },
         "Could not read Two.wav. Its audio is missing: the playlist file holds none for it."},
        {"an intact entry that cannot come back: a folder in its place",
         [](OpenTour& tour) {
             fs::remove(tour.media());
             fs::create_directory(tour.media());
         },
         "Could not read Two.wav. The playlist file keeps the audio it held for it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTour tour;
        c.lose(tour);
        const std::optional<Entry> before = entryFor(tour.file, tour.packedPath());
        tour.model().rename(tour.model().document().songs.at(0).id, "One, renamed");
        tour.model().save();
        EXPECT_FALSE(tour.model().isDirty());
        EXPECT_EQ(tour.model().status(), c.status);
        EXPECT_EQ(entryFor(tour.file, tour.packedPath()), before) << "carried as it was, or still none";
    }
}

/// The media a playlist file holds, by their paths in it; unpacking it fails if it cannot be opened.
std::map<std::string, std::string> mediaIn(const fs::path& file) {
    ScratchFolder folder;
    ShowPackage::unpack(file, folder / "unpacked", ShowPackageKind::orvoPlaylist);
    return testing::snapshot(ShowBundleIO::mediaDirectory(folder / "unpacked"));
}

TEST(OrvoMissingMedia, ALinkOrAFolderInACopysPlaceNeverCostsTheFileItsAudio) {
    // Only a file of the working folder's own is a song's copy: what a link leads to
    // (its size and time as the file records them, as `mv` keeps them), or a folder
    // in its place, the save neither takes for the copy nor packs. A save into a new
    // file takes the song's audio from the open one, as it holds it.
    struct Case {
        const char* name;
        std::function<void(OpenTour&, const fs::path& elsewhere)> arrange;
        bool savesAs;
        std::string status;
    };
    const auto linkToMovedCopy = [](OpenTour& tour, const fs::path& elsewhere) {
        fs::rename(tour.media(), elsewhere / "Two.wav");
        fs::create_symlink(elsewhere / "Two.wav", tour.media());
    };
    const auto linkMovedMediaFolder = [](OpenTour& tour, const fs::path& elsewhere) {
        const fs::path media = tour.media().parent_path();
        fs::rename(media, elsewhere / "media");
        fs::create_directory_symlink(elsewhere / "media", media);
    };
    const auto folderInCopysPlace = [](OpenTour& tour, const fs::path&) {
        fs::remove(tour.media());
        testing::writeFile(tour.media() / "notes.txt", "notes");
    };
    const std::string bothKept = "Could not read One.wav, Two.wav. The playlist file keeps the audio it held for it.";
    const std::string twoKept = "Could not read Two.wav. The playlist file keeps the audio it held for it.";
    const Case cases[] = {
        {"Save, a link to the copy moved out", linkToMovedCopy, false, ""},
        {"Save As, a link to the copy moved out", linkToMovedCopy, true, ""},
        {"Save, the media folder moved out and linked", linkMovedMediaFolder, false, bothKept},
        {"Save As, the media folder moved out and linked", linkMovedMediaFolder, true, bothKept},
        {"Save, a folder holding a file in the copy's place", folderInCopysPlace, false, twoKept},
        {"Save As, a folder holding a file in the copy's place", folderInCopysPlace, true, twoKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTour tour;
        ScratchFolder elsewhere;
        const std::map<std::string, std::string> audio = mediaIn(tour.file);
        c.arrange(tour, elsewhere.path());
        const std::map<std::string, std::string> elsewhereBefore = testing::snapshot(elsewhere.path());
        tour.model().rename(tour.model().document().songs.at(0).id, "One, renamed");

        const fs::path saved = c.savesAs ? tour.shows / "Copy.cadenzioorvo" : tour.file;
        if (c.savesAs)
            EXPECT_TRUE(tour.model().saveAs(saved));
        else
            tour.model().save();
        EXPECT_EQ(tour.model().status(), c.status);
        EXPECT_FALSE(tour.model().isDirty());
        EXPECT_TRUE(mediaIn(saved) == audio) << "the file holds every song's audio, and opens";
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(saved)),
                  (std::vector<std::string>{"One, renamed", "Two"}));
        EXPECT_TRUE(testing::snapshot(elsewhere.path()) == elsewhereBefore) << "what a link leads to stays as it is";
        for (const Entry& entry :
             ShowPackageFormat::readIndex(saved, ShowPackageKind::orvoPlaylist, ShowPackageKeys::defaultKeys()).entries)
            EXPECT_FALSE(entry.path.starts_with(tour.packedPath() + "/")) << "below a song's own path: " << entry.path;

        // The version written is the one the window knows: the next save asks nothing.
        tour.model().rename(tour.model().document().songs.at(0).id, "One, renamed again");
        tour.model().save();
        EXPECT_TRUE(tour.test.rig.questions->asked.empty());
        EXPECT_FALSE(tour.model().isDirty());
        EXPECT_TRUE(mediaIn(saved) == audio);
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(saved)),
                  (std::vector<std::string>{"One, renamed again", "Two"}));
    }
}

TEST(OrvoMissingMedia, AFileHoldingAnEntryBelowASongsFileOpensAndTheNextSaveLeavesThatEntryOut) {
    // What an earlier version's save made of a folder put in a song copy's place:
    // the song's entry, and the folder's file below the song's name.
    ScratchFolder shows;
    const fs::path file =
        testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"}, {{"media/x/notes.txt", "notes"}});
    rewriteIndex(file, ShowPackageKind::orvoPlaylist, [](std::vector<Entry>& entries) {
        for (Entry& entry : entries)
            if (entry.path == "media/x/notes.txt") entry.path = "media/Two.wav/notes.txt";
        std::ranges::sort(entries, {}, &Entry::path);
    });
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);

    ASSERT_EQ(model.playlistFileURL(), file) << model.status();
    EXPECT_EQ(testing::playlistTitles(model.document()), (std::vector<std::string>{"One", "Two"}));
    EXPECT_TRUE(model.songIssues().empty()) << "every song keeps its audio";
    model.rename(model.document().songs.at(0).id, "One, renamed");
    model.save();
    EXPECT_EQ(model.status(), "");
    std::set<std::string> packed;
    for (const auto& [path, contents] : mediaIn(file)) packed.insert(path);
    EXPECT_EQ(packed, (std::set<std::string>{"One.wav", "Two.wav"}));
}

TEST(OrvoMissingMedia, ASaveOntoTheOpenFileThroughALinkedFolderKeepsWhatOnlyTheFileHeld) {
    struct Case {
        const char* name;
        std::function<void(OrvoModel&, const fs::path& throughTheLink)> save;
    };
    const Case cases[] = {
        {"Save", [](OrvoModel& model, const fs::path&) { model.save(); }},
        {"Save As through the linked folder",
         [](OrvoModel& model, const fs::path& throughTheLink) { EXPECT_TRUE(model.saveAs(throughTheLink)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder shows;
        fs::create_directories(shows / "real");
        fs::create_directory_symlink(shows / "real", shows / "link");
        const fs::path file = testing::packPlaylist(shows / "real" / "Tour.cadenzioorvo", {"One", "Two"});
        FileModel test;
        OrvoModel& model = test.model();
        test.open(file);
        const fs::path working = model.bundleURL();
        const std::string path = *model.document().songs.at(1).tracks.at(0).mediaRelativePath;
        // The working folder lost the song's audio, and it cannot come back: a folder stands in its place.
        fs::remove(ShowBundleIO::mediaDirectory(working) / path);
        fs::create_directory(ShowBundleIO::mediaDirectory(working) / path);
        const std::optional<Entry> held = entryFor(file, "media/" + path);
        ASSERT_TRUE(held);
        model.rename(model.document().songs.at(0).id, "One, renamed");

        c.save(model, shows / "link" / "Tour.cadenzioorvo");
        EXPECT_EQ(model.status(), "Could not read Two.wav. The playlist file keeps the audio it held for it.");
        EXPECT_EQ(entryFor(file, "media/" + path), held) << "the only copy of the song's audio";
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)),
                  (std::vector<std::string>{"One, renamed", "Two"}));
        EXPECT_EQ(model.playlistFileURL(), file);
        EXPECT_EQ(model.bundleURL(), working);
        EXPECT_FALSE(model.isDirty());
    }
}

TEST(OrvoMissingMedia, ASaveNeverWritesOverAFileItCannotReadWhileAudioIsLost) {
    // A song's audio lost from the working folder, and the file cut at its end
    // (an interrupted copy, a failing stick): its index is gone, its audio records
    // are whole, and it holds the only copy of that song's audio.
    OpenTour tour;
    fs::remove(tour.media());
    std::string bytes = testing::readFile(tour.file);
    for (std::size_t i = bytes.size() - 64; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
    testing::writeFile(tour.file, bytes);
    const Uuid one = tour.model().document().songs.at(0).id;
    tour.model().rename(one, "One, renamed");

    // Changed on disk since it was opened: the Save asks, and Cancel leaves it.
    testing::ScriptedQuestions& questions = *tour.test.rig.questions;
    questions.answer = "Cancel";
    tour.model().save();
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].message, "“Tour.cadenzioorvo” changed on disk after it was opened or saved here. "
                                          "Save puts your changes into a new file.");
    EXPECT_TRUE(testing::readFile(tour.file) == bytes) << "the file is left as it was";
    EXPECT_TRUE(tour.model().isDirty());

    // Saved as a new file, as the question offers, which says which songs it has no audio for.
    const fs::path rescued = tour.shows / "Rescued.cadenzioorvo";
    questions.answer = "Save";
    tour.test.rig.panels->answers.push_back(rescued);
    tour.model().save();
    EXPECT_EQ(tour.model().playlistFileURL(), rescued);
    EXPECT_EQ(tour.model().status(), "Could not read Two.wav. The saved playlist file holds no audio for it.");
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(rescued)),
              (std::vector<std::string>{"One, renamed", "Two"}));
    EXPECT_TRUE(testing::readFile(tour.file) == bytes) << "still left as it was";
}

} // namespace
} // namespace cadenzio
