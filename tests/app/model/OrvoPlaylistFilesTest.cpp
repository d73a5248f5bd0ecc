// Playlist files through the model: a file that lives through opening, editing,
// saving, closing and reopening; working folders reused while the stamp holds;
// files that cannot be opened; old folder playlists; new playlists; saving in
// place and under another name, also through a link, which stays a link; media
// no song uses; what counts as a change on disk (what the file holds, not its
// times); and nothing replaced or moved while songs are being added.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/support/FileFaults.hpp"
#include "app/model/support/ModelTestAccess.hpp"
#include "app/model/support/PackedEntries.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "app/model/support/WithoutOverridingPermissions.hpp"
#include "audio/support/SharedPlaybackLog.hpp"
#include "core/io/XdgFolders.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/localization/Localization.hpp"
#include "core/loudness/LoudnessNormalization.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <functional>
#include <memory>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
namespace Keys = OrvoSettingsKeys;
using testing::FileModel;
using testing::ScratchFolder;
using Titles = std::vector<std::string>;

// Works on a copy of the path, since replace_extension changes the path it is called on. The stamp
// lies beside the working folder, not inside it, so deleting the folder does not delete the stamp
// and the tests look for the two separately.
fs::path stampOf(const fs::path& workingFolder) { return fs::path(workingFolder).replace_extension(".stamp"); }

using testing::hiddenEntries;

// Three runs of the model share one rig. The second and third are given no path: they find the
// playlist through the lastPlaylistPath setting the first run left, and the stamp decides whether
// the working folder is reused or replaced. The stages build on each other and cannot be
// reordered.
TEST(OrvoPlaylistFiles, AFileLivesThroughOpeningEditingSavingClosingAndReopening) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
    FileModel test;
    OrvoModel& model = test.model();

    // Calls openPlaylist directly, not test.open, because openingName has to be read between the
    // request and its completion. awaitOpening then lets the unpacking finish before the results
    // are checked.
    model.openPlaylist(file);
    EXPECT_EQ(model.openingName(), "Tour") << "shown while the file is unpacked";
    test.awaitOpening();
    EXPECT_EQ(model.playlistFileURL(), file);
    EXPECT_EQ(model.bundleURL(), OrvoModel::workingFolder(file, model.openRoot()));
    EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"One", "Two"}));
    EXPECT_EQ(model.playlistDisplayName(), "Tour");
    EXPECT_FALSE(model.isDirty());
    EXPECT_EQ(test.rig.settings->string(Keys::lastPlaylistPath), file.string());
    EXPECT_TRUE(testing::readFile(model.openRoot() / "CACHEDIR.TAG")
                    .starts_with("Signature: 8a477f597d28d172789f06886806bc55\n"))
        << "backups leave the working folders out";

    // The song's id is taken before the move, because its index changes. The titles go from One,
    // Two to Opening, Two by the rename, and to Two, Opening when index 1 moves to 0; the fade is
    // then looked up in the saved file by id.
    const Uuid two = model.document().songs.at(1).id;
    model.rename(model.document().songs.at(0).id, "Opening");
    model.setFade(two, 0.2, std::nullopt);
    model.moveItem(1, 0);
    ASSERT_TRUE(model.isDirty());
    ASSERT_TRUE(model.saveNow());
    EXPECT_FALSE(model.isDirty());
    EXPECT_EQ(model.status(), "");
    const ShowDocument saved = testing::readPlaylist(file);
    EXPECT_EQ(testing::playlistTitles(saved), (Titles{"Two", "Opening"}));
    EXPECT_EQ(saved.song(two)->fadeInSeconds, 0.2);
    // The save has changed the file, so the stamp must have been written again to match it. The
    // reuse at the next start rests on this equality.
    EXPECT_EQ(testing::readFile(stampOf(model.bundleURL())), OrvoModel::fileStamp(file));

    // Closed and started again: the stamp still holds, so the working folder is
    // reused as it is, not unpacked again.
    const fs::path working = model.bundleURL();
    // The marker is in the working folder but not in the playlist file, so unpacking cannot bring
    // it back. If it is there after a start, the folder was reused; if it is gone, the folder was
    // replaced.
    testing::writeFile(working / "marker", "left by the first run");
    test.rig.stop();
    // After stop the test leaves the old reference alone and works with the one start returns. No
    // file is handed over here: the playlist comes back from the stored path.
    OrvoModel& reopened = test.rig.start();
    EXPECT_EQ(reopened.playlistFileURL(), file);
    EXPECT_EQ(testing::playlistTitles(reopened.document()), (Titles{"Two", "Opening"}));
    EXPECT_TRUE(fs::exists(working / "marker"));

    // Changed outside while it is open: after the next start the changed file is
    // unpacked afresh.
    testing::packPlaylist(file, {"Changed elsewhere"});
    // The second run still has the old playlist open when the file is replaced. Stopping it must
    // not write that playlist back, or the third run would find Two, Opening instead of the
    // outside version.
    test.rig.stop();
    OrvoModel& third = test.rig.start();
    EXPECT_EQ(testing::playlistTitles(third.document()), (Titles{"Changed elsewhere"}));
    EXPECT_FALSE(fs::exists(working / "marker"));
}

// One model takes the refused paths in turn, so anything an earlier refusal left behind would show
// up in a later round. The expected texts tell apart a damaged playlist, a file of another sort, a
// package of another kind, a plain folder and a missing file.
TEST(OrvoPlaylistFiles, AFileThatCannotBeOpenedSaysWhyAndOpensNothing) {
    ScratchFolder shows;
    const fs::path damaged = testing::packPlaylist(shows / "Damaged.cadenzioorvo", {"One"});
    // Cutting 40 bytes off the end leaves the beginning as it was, so the file can still be told
    // for a playlist and is reported as damaged. The plain text file below has no such beginning
    // and gets the other message.
    fs::resize_file(damaged, fs::file_size(damaged) - 40);
    testing::writeFile(shows / "Notes.cadenzioorvo", "a text that is not a playlist");
    ScratchFolder showSource;
    ShowBundleIO::save(OrvoLibrary::newDocument("Show"), showSource.path());
    // A whole, undamaged package of the show kind, so the refusal has to come from its kind. The
    // message can then name the program that opens it.
    ShowPackage::pack(showSource.path(), shows / "Concert.cadenziopkg", ShowPackage::Kind::show);
    fs::create_directories(shows / "Photos");
    struct Case {
        fs::path path;
        const char* status;
    };
    // Its index whole, one song's document damaged: a playlist without it would be another playlist.
    const fs::path document = testing::packPlaylist(shows / "Document.cadenzioorvo", {"One", "Two"});
    // The entry is named after the song's id, which packing chose, so the file is read first to
    // learn it. Index 1 is the song Two. The damage has to come after that reading, which needs
    // the entry whole.
    testing::damageMiddleOfEntry(document,
                                 "songs/" + testing::readPlaylist(document).songs.at(1).id.string() + ".json");
    const Case cases[] = {
        {damaged, "The playlist file “Damaged.cadenzioorvo” is damaged or incomplete."},
        {document, "The playlist file “Document.cadenzioorvo” is damaged or incomplete."},
        {shows / "Notes.cadenzioorvo", "“Notes.cadenzioorvo” is not a Cadenzio Orvo playlist file."},
        {shows / "Concert.cadenziopkg", "This is a Cadenzio Marovenda show. Open it in Cadenzio Marovenda."},
        {shows / "Photos", "This is not a Cadenzio Orvo playlist"},
    };
    FileModel test;
    OrvoModel& model = test.model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        test.open(c.path);
        EXPECT_EQ(model.status(), c.status);
        EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"Untitled song"}));
        EXPECT_FALSE(model.playlistFileURL());
        EXPECT_EQ(model.bundleURL(), model.untitledBundleURL());
        EXPECT_FALSE(fs::exists(OrvoModel::workingFolder(c.path, model.openRoot())));
        // A refusal may come before anything is unpacked, and then the open root need not exist.
        // Where it does exist, no hidden folder of a broken-off unpacking may remain in it.
        if (fs::exists(model.openRoot())) {
            EXPECT_EQ(hiddenEntries(model.openRoot()), Titles{});
        }
    }
    EXPECT_TRUE(test.rig.questions->asked.empty());

    // Kept out of the table because the path has nothing behind it. It gets a message of its own,
    // not the one for a damaged file.
    test.open(shows / "Nowhere.cadenzioorvo");
    EXPECT_EQ(model.status(), "The playlist file “Nowhere.cadenzioorvo” was not found.");
}

// Damaged audio does not stop the opening, unlike a damaged song document. The loss is kept per
// song in songIssues, while the general status stays empty until a save has to mention it.
TEST(OrvoPlaylistFiles, ASongWhoseAudioIsDamagedInTheFileCostsOnlyThatSong) {
    // Moved elsewhere, so that no working folder matches it: it is unpacked afresh.
    ScratchFolder shows;
    const Titles eight{"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"};
    const std::string cache = "waveforms-v2.json";
    const fs::path file = testing::packPlaylist(shows / "Eight.cadenzioorvo", eight,
                                                {{cache, R"({"One.wav":{"peaks":[0.5],"rms":[0.25]}})"}});
    // Three is at index 2 in the list, the index selected further down. Its document stays whole,
    // so the song still appears with its title although its audio cannot be unpacked.
    testing::damageMiddleOfEntry(file, "media/Three.wav");
    // Nor does a damaged waveform cache cost anything: it is measured again.
    testing::damageMiddleOfEntry(file, cache);
    FileModel test;
    OrvoModel& model = test.model();

    test.open(file);
    EXPECT_EQ(model.status(), "");
    ASSERT_EQ(model.playlistFileURL(), file);
    EXPECT_EQ(testing::playlistTitles(model.document()), eight);
    const fs::path media = ShowBundleIO::mediaDirectory(model.bundleURL());
    // Filled while the audio files are checked, because the song ids are known only after opening.
    // It ends with the one entry for Three, which is why issues.begin() can stand for that song
    // below.
    std::map<Uuid, std::string> issues;
    for (const Song& song : model.document().songs) {
        const fs::path audio = media / *song.tracks.at(0).mediaRelativePath;
        if (song.title == "Three") {
            EXPECT_FALSE(fs::exists(audio)) << "nothing half written";
            issues.emplace(song.id, "Audio damaged in the playlist file: Three.wav");
        } else {
            // Compared with the size the package gives for the entry, not just tested for
            // existence, so a file that was cut short during unpacking would fail here too.
            EXPECT_EQ(fs::file_size(audio), testing::packedEntry(file, "media/" + audio.filename().string()).size)
                << song.title;
        }
    }
    EXPECT_EQ(model.songIssues(), issues);
    EXPECT_FALSE(fs::exists(model.bundleURL() / cache)) << "the damaged cache left out";

    // Loaded, the song's line in the playback log says what its lane says.
    const std::size_t logged = testing::sharedLogLines("LOAD_ISSUE ").size();
    model.selectFromHeader(2);
    // Selecting a song starts work that ends later. The playback log and the current song are
    // looked at once the decoding has finished.
    test.rig.awaitDecodes();
    ASSERT_EQ(model.snapshot().currentSongID, issues.begin()->first);
    const std::vector<std::string> lines = testing::sharedLogLines("LOAD_ISSUE ");
    // The log is shared, so it may already hold such lines from before. The count taken earlier is
    // used as an offset: with 3 lines logged before, the range starts at the fourth. That the log
    // grew is checked first, since an empty range would pass the loop unnoticed.
    const std::vector<std::string> loading(lines.begin() + static_cast<std::ptrdiff_t>(logged), lines.end());
    ASSERT_FALSE(loading.empty());
    for (const std::string& line : loading) EXPECT_EQ(line, "LOAD_ISSUE " + issues.begin()->second);
    // Loading the song must not replace the recorded reason with a general one about a file that
    // is not there.
    EXPECT_EQ(model.songIssues(), issues);

    // The save says what is so; the next start, reusing the folder, still knows why.
    model.rename(model.document().songs.at(0).id, "One, renamed");
    model.save();
    EXPECT_EQ(model.status(), "Could not read Three.wav. Its audio in the playlist file is damaged.");
    test.rig.stop();
    // This run reuses the working folder and does not meet the damaged entry by unpacking again,
    // so the reason has to have been kept from the earlier run.
    EXPECT_EQ(test.rig.start().songIssues(), issues);
}

// The second and third requests arrive before the first is unpacked. They have to wait their turn,
// and the result must be the last file, with nothing left of the first one's folder and stamp.
TEST(OrvoPlaylistFiles, FilesHandedOverOneAfterAnotherOpenInTurn) {
    ScratchFolder shows;
    const fs::path first = testing::packPlaylist(shows / "First.cadenzioorvo", {"One"});
    const fs::path second = testing::packPlaylist(shows / "Second.cadenzioorvo", {"Two"});
    FileModel test;
    OrvoModel& model = test.model();
    model.openPlaylist(first);
    model.openPlaylist(second);
    // The extra "." makes this path unequal to second when compared element by element, as
    // std::filesystem does. It has to be recognised as the same file after normalising.
    model.openPlaylist(shows / "." / "Second.cadenzioorvo"); // on its way already
    test.awaitOpening();
    // One more turn for the model after the opening is done, so that a request wrongly left
    // waiting has a chance to show itself before the checks.
    model.tick();
    EXPECT_EQ(model.playlistFileURL(), second) << "the last handed over is open";
    EXPECT_EQ(testing::playlistTitles(model.document()), Titles{"Two"});
    EXPECT_FALSE(fs::exists(OrvoModel::workingFolder(first, model.openRoot())))
        << "the previous file's working folder goes";
    EXPECT_FALSE(fs::exists(stampOf(OrvoModel::workingFolder(first, model.openRoot()))));
    EXPECT_EQ(hiddenEntries(model.openRoot()), Titles{});
}

// Files handed over in one call leave a sentence for each pair of neighbours: two files give one
// sentence, three files give two. Separate calls, each made after the last file was in view, give
// none.
TEST(OrvoPlaylistFiles, PlaylistsHandedOverTogetherAreNamedEachAsTheNextTakesItsPlace) {
    ScratchFolder shows;
    const fs::path first = testing::packPlaylist(shows / "First.cadenzioorvo", {"One"});
    const fs::path second = testing::packPlaylist(shows / "Second.cadenzioorvo", {"Two"});
    const fs::path third = testing::packPlaylist(shows / "Third.cadenzioorvo", {"Three"});
    struct Case {
        const char* name;
        /// The files of each hand-over, one hand-over after another has opened.
        std::vector<std::vector<fs::path>> handOvers;
        // The title expected in the window after the last hand-over, and the status in both
        // languages. Empty texts mean that no message is due.
        std::string lastTitle, english, czech;
    };
    const Case cases[] = {
        {"two at once",
         {{first, second}},
         "Two",
         "“First” was opened, then “Second” after it.",
         "Byl otevřen “First” a po něm “Second”."},
        {"three at once",
         {{first, second, third}},
         "Three",
         "“First” was opened, then “Second” after it. “Second” was opened, then “Third” after it.",
         "Byl otevřen “First” a po něm “Second”. Byl otevřen “Second” a po něm “Third”."},
        // The first was in view when the second was handed over.
        {"one after the other", {{first}, {second}}, "Two", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileModel test;
        OrvoModel& model = test.model();
        for (const std::vector<fs::path>& files : c.handOvers) {
            model.openHandedOver(files);
            // Driven by hand, with a tick and a scheduler advance of 0 on each try. The condition
            // is that the last file of this hand-over is the open one, so the files before it are
            // allowed to be in view for a while. The limit is 60 seconds.
            ASSERT_TRUE(testing::waitFor(
                [&] {
                    model.tick();
                    test.rig.scheduler->advance(0);
                    return model.playlistFileURL() == files.back();
                },
                std::chrono::seconds(60)));
        }
        EXPECT_EQ(testing::playlistTitles(model.document()), Titles{c.lastTitle});
        EXPECT_EQ(model.status(), c.english);
        // A guard that puts English back when the round ends, also when an expectation fails. It
        // works because a shared_ptr built from nullptr with a deleter still calls that deleter; a
        // unique_ptr would not. Without it the next round would compare its English text while
        // Czech is set.
        const std::shared_ptr<void> english(nullptr, [](void*) { Loc::setLanguageForTesting(AppLanguage::english); });
        model.setLanguage(AppLanguage::czech);
        // The status was set while English was in use and nothing is opened again, so the message
        // must be worded anew when the language changes.
        EXPECT_EQ(model.status(), c.czech);
    }
}

// The same file is reached in three ways: by a linked folder, by the real folder behind the link,
// and by a hard link. Comparing path text would miss these, and then the second opening would
// replace a window that holds an unsaved edit.
TEST(OrvoPlaylistFiles, TheOpenFileUnderAnotherSpellingIsTheOpenFile) {
    ScratchFolder shows;
    fs::create_directories(shows / "real");
    fs::create_directory_symlink(shows / "real", shows / "link");
    const fs::path file = shows / "real" / "Tour.cadenzioorvo";
    const fs::path sameFile = shows / "real" / "Same file.cadenzioorvo";
    struct Case {
        const char* name;
        fs::path opened, spelling;
    };
    const Case cases[] = {
        {"through a linked folder", shows / "link" / "Tour.cadenzioorvo", file},
        {"its folder's real name", file, shows / "link" / "Tour.cadenzioorvo"},
        {"another name of the file", file, sameFile},
    };
    // Made again after each packing, because a packing may put a new file in place of the old one
    // and leave the hard link on the former. The remove comes first since create_hard_link fails
    // on an existing name; removing a missing file is no error.
    const auto linkSameFile = [&] {
        fs::remove(sameFile);
        fs::create_hard_link(file, sameFile);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::packPlaylist(file, {"One", "Two"});
        linkSameFile();
        FileModel test;
        OrvoModel& model = test.model();
        test.open(c.opened);
        ASSERT_EQ(model.playlistFileURL(), c.opened);
        const fs::path working = model.bundleURL();
        const std::string media = testing::readFile(working / "media" / "One.wav");
        // An edit not saved yet.
        model.setCrossfade(2);
        // An answer is ready although no question is expected. Should one be asked after all, it
        // ends with Cancel and shows up in the list of questions.
        test.rig.questions->answer = "Cancel";

        test.open(c.spelling);
        EXPECT_TRUE(test.rig.questions->asked.empty()) << "nothing to ask: it is open, as it was read";
        EXPECT_EQ(model.bundleURL(), working);
        EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"One", "Two"}));
        EXPECT_TRUE(model.isDirty());
        // The bytes are compared as well as the folder's path: unpacking again into the same path
        // would leave the path equal.
        EXPECT_EQ(testing::readFile(working / "media" / "One.wav"), media) << "its working folder is as it was";
        EXPECT_EQ(hiddenEntries(model.openRoot()), Titles{});

        // Saved again elsewhere: the operator's Save asks, and puts the window's
        // playlist back, with its audio, once the operator names the file itself.
        testing::packPlaylist(file, {"Changed elsewhere"});
        linkSameFile();
        test.rig.questions->answer = "Save";
        // Save on a changed file goes through a question and then the save panel, so both answers
        // are set beforehand. The panel is given the spelling the playlist was opened by, which
        // makes the operator's choice the file itself.
        test.rig.panels->answers.push_back(c.opened);
        ASSERT_TRUE(model.saveNow());
        EXPECT_EQ(test.rig.questions->asked.size(), 1u);
        EXPECT_EQ(model.status(), "");
        const ShowDocument saved = testing::readPlaylist(file);
        EXPECT_EQ(testing::playlistTitles(saved), (Titles{"One", "Two"}));
        // A save that only patched the changed file could leave an entry with no bytes, as the
        // outside version holds no One.wav. A stored length above 0 shows that the audio was
        // written from the working folder.
        EXPECT_GT(testing::packedEntry(file, "media/One.wav").length, 0u) << "its audio is kept";
    }
}

// The opening under way must give up once the playlist is saved under a new name, or the window
// would switch away from what the operator has just saved. The first case is the harder one, as
// the file being read is also the save's target.
TEST(OrvoPlaylistFiles, ASaveUnderANewNameWhileAFileIsReadWinsOverThatFile) {
    ScratchFolder shows;
    // Large enough that the reading goes on while the save is made.
    const std::map<std::string, std::string> bulk{{"media/bulk.bin", std::string(48 << 20, 'b')}};
    struct Case {
        const char* name;
        fs::path target;
    };
    const Case cases[] = {
        {"onto the file being read", shows / "Tour.cadenzioorvo"},
        {"onto another file", shows / "Elsewhere.cadenzioorvo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Packed again for each case, because the first case saves over this very file. The extra
        // entry is 48 << 20 = 50,331,648 bytes.
        const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"Old one", "Old two"}, bulk);
        FileModel test({"Saved song"});
        OrvoModel& model = test.model();
        model.openPlaylist(file);
        // Shows that the opening is under way when the save is made. Had it already ended, the
        // case would prove nothing, so it stops here.
        ASSERT_TRUE(model.openingName());
        ASSERT_TRUE(model.saveAs(c.target));
        // The reading is allowed to run to its end and the model gets further ticks, so that a
        // late switch to the file would be seen by the checks that follow.
        test.awaitOpening();
        test.rig.tick(2);
        EXPECT_TRUE(test.rig.questions->asked.empty());
        EXPECT_EQ(model.playlistFileURL(), c.target);
        EXPECT_EQ(model.bundleURL(), OrvoModel::workingFolder(c.target, model.openRoot()));
        EXPECT_EQ(testing::playlistTitles(model.document()), Titles{"Saved song"});

        // A second save in place shows that the model took the target as its own file. In the
        // first case that file is at the path whose older version was being read.
        model.rename(model.document().songs.at(0).id, "Saved and edited");
        ASSERT_TRUE(model.saveNow());
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(c.target)), Titles{"Saved and edited"});
        EXPECT_EQ(hiddenEntries(model.openRoot()), Titles{}) << "the reading's folder goes";
        // The first case does not make this file, and removing a missing file is no error.
        fs::remove(shows / "Elsewhere.cadenzioorvo");
    }
}

// A save that put a new file in place by renaming over the link would turn the link into a file
// and leave the real one stale. The save therefore has to write to the link's target, by whichever
// name the playlist was opened.
TEST(OrvoPlaylistFiles, ASaveThroughALinkOfTheOpenFileWritesThatFileAndLeavesTheLinkALink) {
    struct Case {
        const char* name;
        /// Opened by the link, and saved; else opened by the file's own name and saved as the link.
        bool openedByTheLink;
    };
    const Case cases[] = {
        {"opened by a symbolic link", true},
        {"saved as a symbolic link to it", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder shows;
        const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
        const fs::path link = shows / "Linked.cadenzioorvo";
        fs::create_symlink(file, link);
        // The order matters: read_symlink throws on something that is not a link, so is_symlink is
        // asked first. The target is compared too, as a link made anew could point elsewhere.
        const auto linked = [&] { return fs::is_symlink(link) && fs::read_symlink(link) == file; };
        FileModel test;
        OrvoModel& model = test.model();
        test.open(c.openedByTheLink ? link : file);
        test.awaitAnalysis();
        EXPECT_EQ(model.status(), "");
        EXPECT_TRUE(linked()) << "after the save the model made by itself";

        model.rename(model.document().songs.at(0).id, "Renamed");
        if (c.openedByTheLink) {
            model.save();
        } else {
            ASSERT_TRUE(model.saveAs(link));
        }
        EXPECT_EQ(model.status(), "");
        EXPECT_TRUE(linked());
        // Opened by the link, the playlist keeps the link's name. Opened by its own name and saved
        // as the link, it keeps its own name, because that save counts as one in place. The hard
        // links of the next test are treated otherwise.
        EXPECT_EQ(model.playlistFileURL(), c.openedByTheLink ? link : file);
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"Renamed", "Two"}));
        EXPECT_FALSE(model.isDirty());
        EXPECT_EQ(hiddenEntries(shows.path()), Titles{});
    }
}

TEST(OrvoPlaylistFiles, SaveAsOntoAnotherNameOfTheOpenFileLeavesThePlaylistWhereTheOperatorNamedIt) {
    // Another name of the same file (a hard link, in another folder or beside it)
    // is a file of its own to the operator: the save goes there and the playlist
    // opens from there; the file's first name keeps the version it held.
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
    // One link has the file's name in another folder, the other has a different name in the same
    // folder, so neither the name nor the folder alone can decide that they are the same place.
    for (const fs::path& link : {shows / "Monday" / "Tour.cadenzioorvo", shows / "Tour on Monday.cadenzioorvo"}) {
        SCOPED_TRACE(link);
        // Makes the folder Monday in the first round. In the second round the parent is the
        // scratch folder itself, and an existing folder is no error.
        fs::create_directories(link.parent_path());
        fs::create_hard_link(file, link);
        FileModel test;
        OrvoModel& model = test.model();
        test.open(file);
        test.awaitAnalysis();
        // Taken after the analysis, because the model saves by itself at that point and may change
        // the file. Taken earlier, the bytes could differ for that reason alone.
        const std::string before = testing::readFile(file);
        model.rename(model.document().songs.at(0).id, "One, edited");

        ASSERT_TRUE(model.saveAs(link));
        EXPECT_EQ(model.status(), "");
        EXPECT_FALSE(model.isDirty());
        EXPECT_EQ(model.playlistFileURL(), link);
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(link)), (Titles{"One, edited", "Two"}));
        // The whole content is compared, not just the titles. EXPECT_TRUE around the comparison
        // keeps a failure from printing both packages.
        EXPECT_TRUE(testing::readFile(file) == before) << "the first name keeps its version";

        // The first save must have parted the two names. If they still shared one file, this save
        // in place would change the bytes under the first name as well, which the next comparison
        // would catch.
        model.rename(model.document().songs.at(1).id, "Two, edited");
        ASSERT_TRUE(model.saveNow());
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(link)), (Titles{"One, edited", "Two, edited"}));
        EXPECT_TRUE(testing::readFile(file) == before);
        EXPECT_EQ(hiddenEntries(shows.path()), Titles{});
        // The first name was left unedited, so the next round starts again from One, Two with no
        // link beside it.
        fs::remove(link);
    }
}

TEST(OrvoPlaylistFiles, AnAutomaticSaveLeavesAFileThatChangedOnDiskAndSaysSo) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);
    // A newer version (a colleague's save, a copy from a stick) takes the file's
    // place before the songs' tags and loudness are in, after which the model saves.
    testing::packPlaylist(file, {"Version two"});
    test.awaitAnalysis();
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), Titles{"Version two"});
    // No edit was made in this window, so the refused save leaves nothing of the operator's
    // waiting.
    EXPECT_FALSE(model.isDirty());
    EXPECT_EQ(model.status(), "“Tour.cadenzioorvo” changed on disk after it was opened or saved here, and was not "
                              "saved over. Use Save As to save the playlist to a new file.");
    model.setLanguage(AppLanguage::czech);
    EXPECT_EQ(model.status(), "“Tour.cadenzioorvo” se na disku změnil po otevření nebo uložení zde, a proto nebyl "
                              "přepsán. Pomocí Uložit jako uložte playlist do nového souboru.");
    model.setLanguage(AppLanguage::english);

    // The operator's own Save asks first, and puts the window's playlist into the
    // file only when the operator names it in the save panel.
    test.rig.questions->answer = "Save";
    // save runs through the question and the panel before it returns, so both answers have to be
    // in place by now. Naming the file itself is what lets its newer version be replaced.
    test.rig.panels->answers.push_back(file);
    model.save();
    // Only Save and Cancel: Cancel keeps the changes in the window, and the text says nothing else.
    ASSERT_EQ(test.rig.questions->asked.size(), 1u);
    EXPECT_EQ(test.rig.questions->asked[0].choices, (Titles{"Save", "Cancel"}));
    EXPECT_EQ(test.rig.questions->asked[0].message, "“Tour.cadenzioorvo” changed on disk after it was opened or saved "
                                                    "here. Save puts your changes into a new file.");
    ASSERT_EQ(test.rig.panels->saveRequests.size(), 1u);
    // The proposed name differs from the open file's, so accepting the panel as it stands would
    // not write over the version that changed on disk. Replacing it takes a deliberate choice of
    // the old name, as made here.
    EXPECT_EQ(test.rig.panels->saveRequests[0].proposedName, "Tour copy");
    EXPECT_EQ(model.status(), "");
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"One", "Two"}));
    EXPECT_FALSE(model.isDirty());
}

// Not being able to read the file is kept apart from finding another version in it: the first is
// an error without a question, the second asks. Both leave the file's bytes alone.
TEST(OrvoPlaylistFiles, AnOpenFileThatCannotBeReadIsSaidSoAndLeftAsItIs) {
    // Its mode changed so that nobody may read it: that is no other version, and
    // no save writes over what it may hold.
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);
    test.awaitAnalysis();
    const std::string before = testing::readFile(file);
    model.rename(model.document().songs.at(0).id, "One, renamed");
    fs::permissions(file, fs::perms::none);
    // Mode bits do not stop a process that may override them, as root can. Without this wrapper
    // the save could read the file after all and the refusal would not occur.
    testing::withoutOverridingPermissions([&] {
        model.save();
        EXPECT_EQ(model.status(), "Could not save the playlist: “Tour.cadenzioorvo” cannot be read. Use Save As to "
                                  "save the playlist to a new file.");
        EXPECT_FALSE(OrvoModelTestAccess::saveAutomatically(model));
    });
    EXPECT_TRUE(test.rig.questions->asked.empty()) << "nothing is asked about a change on disk";
    EXPECT_TRUE(model.isDirty());

    // The right to read comes back before the bytes are compared, since the test has to read the
    // file as well. With the same bytes in it, the next save goes through without a question.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(testing::readFile(file) == before);
    model.save();
    EXPECT_EQ(model.status(), "");
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"One, renamed", "Two"}));
}

TEST(OrvoPlaylistFiles, WhatLeavesTheBytesOfTheOpenFileAsTheyWereIsNoChangeOnDisk) {
    struct Case {
        const char* name;
        /// False where the file system cannot do it.
        std::function<bool(const fs::path&)> touch;
    };
    const Case cases[] = {
        {"its mode changed",
         [](const fs::path& file) {
             // Setting the mode changes the inode's change time and leaves the content and its
             // modification time alone. A check that went by the change time would take this for a
             // new version.
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
             return true;
         }},
        {"a hard link made beside it",
         [](const fs::path& file) {
             // A further name raises the file's link count and its change time, while its bytes
             // stay the same.
             fs::create_hard_link(file, file.parent_path() / "Linked.cadenzioorvo");
             return true;
         }},
        {"an extended attribute set",
         [](const fs::path& file) { return ::setxattr(file.c_str(), "user.cadenzio.note", "1", 1, 0) == 0; }},
        {"its times set anew (touch)",
         [](const fs::path& file) {
             // A whole hour is added so that the new time differs from the old one also on a file
             // system that keeps coarse times. Only a look at the content can then tell that
             // nothing changed.
             fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));
             return true;
         }},
        {"its bytes put back by a rename (a new file of the same bytes)",
         [](const fs::path& file) {
             // The copy is made in the same folder, so the rename stays within one file system and
             // replaces the name in one step. The result is a different inode with equal bytes.
             const fs::path copy = file.parent_path() / "copy.tmp";
             fs::copy_file(file, copy);
             fs::rename(copy, file);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder shows;
        const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
        FileModel test;
        OrvoModel& model = test.model();
        test.open(file);
        test.awaitAnalysis();
        // Moves off the first song on purpose. Opening the file again would start from index 0, so
        // an index still at 1 at the end shows that the handed-over file was taken for the one
        // already open.
        model.requestJump(1, false);
        test.rig.awaitDecodes();
        ASSERT_EQ(model.currentIndex(), 1);
        if (!c.touch(file)) {
            ::testing::Test::RecordProperty("left out", std::string(c.name) + ": the file system cannot");
            // Extended attributes are not available on every file system. The case is then noted
            // in the test's record and left out, not counted as a failure.
            continue;
        }

        EXPECT_TRUE(OrvoModelTestAccess::saveAutomatically(model));
        EXPECT_EQ(model.status(), "");
        // The operator's save asks nothing either.
        model.rename(model.document().songs.at(0).id, "One, renamed");
        model.save();
        EXPECT_TRUE(test.rig.questions->asked.empty());
        EXPECT_EQ(model.status(), "");
        EXPECT_FALSE(model.isDirty());
        // Handed over again, it is the open file as this window knows it.
        model.openHandedOver({file});
        test.awaitOpening();
        test.rig.awaitDecodes();
        EXPECT_TRUE(test.rig.questions->asked.empty());
        EXPECT_EQ(model.currentIndex(), 1) << "opened again from its first song";
    }
}

// With size, inode and modification time equal, only the content can tell the two versions apart.
// The test checks this for a save in the running window and for the stamp at the next start.
TEST(OrvoPlaylistFiles, AVersionOfTheSameSizeCopiedOverTheFileWithinItsSecondIsAChangeOnDisk) {
    // A file system that keeps whole seconds (ext4 with small inodes, FAT) gives a
    // version copied over the file within the second it was written in the same
    // time; here the time is set back by hand. Size and inode stay too.
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
    // Uno and Dos have three letters each, as One and Two have, which lets the two packages come
    // out equally long. copyOver checks that the sizes do match before relying on it.
    const std::string other = testing::readFile(testing::packPlaylist(shows / "Other.cadenzioorvo", {"Uno", "Dos"}));
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);
    const fs::path working = model.bundleURL();
    // The times are read before the write and put back after it, with their nanoseconds. The last
    // check shows that the write kept the inode. An ASSERT inside a lambda leaves the lambda
    // alone, so the test itself would go on after a failure here.
    const auto copyOver = [&] {
        struct ::stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        ASSERT_EQ(static_cast<std::size_t>(before.st_size), other.size());
        testing::writeFile(file, other);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        struct ::stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        ASSERT_EQ(after.st_ino, before.st_ino);
    };

    // Before the songs' facts are in, after which the model saves by itself.
    copyOver();
    EXPECT_FALSE(OrvoModelTestAccess::saveAutomatically(model));
    EXPECT_EQ(model.status(), "“Tour.cadenzioorvo” changed on disk after it was opened or saved here, and was not "
                              "saved over. Use Save As to save the playlist to a new file.");
    // The facts arriving now lead to the model's own save, a second chance to write over the other
    // version. The file must come through that one too.
    test.awaitAnalysis();
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"Uno", "Dos"}));

    // Nor does the working folder stand for that version at the next start.
    test.rig.stop();
    OrvoModel& reopened = test.rig.start();
    // The working folder's path follows from the file's path, so it is the same as before. The
    // titles show that its content was replaced from the file.
    ASSERT_EQ(reopened.bundleURL(), working);
    EXPECT_EQ(testing::playlistTitles(reopened.document()), (Titles{"Uno", "Dos"}));
}

TEST(OrvoPlaylistFiles, AStampOfTheSizeAndTimeAloneStillHoldsForTheFileItWasWrittenFor) {
    // As stamps were written before they told versions of one size and time apart.
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
    FileModel test;
    test.open(file);
    test.awaitAnalysis();
    const fs::path working = test.model().bundleURL();
    test.rig.stop();
    const std::string stamp = testing::readFile(stampOf(working));
    const std::size_t size = stamp.find('|');
    ASSERT_NE(size, std::string::npos);
    // Cuts the stamp at its second bar, keeping two fields. For "100|200|x" the first bar is at 3
    // and the second at 7, so "100|200" remains. The name size holds the position of the first
    // bar, not a size.
    testing::writeFile(stampOf(working), stamp.substr(0, stamp.find('|', size + 1)));
    // Written after the stop and before the next start, so its survival can only mean that the
    // shortened stamp was accepted and the folder reused.
    testing::writeFile(working / "marker", "left by the first run");

    OrvoModel& reopened = test.rig.start();
    EXPECT_EQ(reopened.bundleURL(), working);
    EXPECT_TRUE(fs::exists(working / "marker")) << "unpacked afresh";
}

/// A playlist file of one song measured at −20 LUFS (peak −10 dBFS) with evening
/// on, whose stored gain (0 dB) is not the one evening gives it at −16 LUFS.
fs::path packStaleGain(const fs::path& file, const std::string& title) {
    // The bundle is put together in a folder that lives for this call alone, so it has to be saved
    // and packed before the function returns. The caller gets the packed file.
    ScratchFolder source;
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    testing::ModelRig::addSong(document, source.path(), title, 0.5);
    // The distance from −20 up to −16 LUFS is 4 dB, and a raise of 4 dB would take the peak from
    // −10 to −6 dBFS. A stored gain of 0 dB therefore cannot be what evening gives.
    for (Song& stored : document.songs) {
        stored.measuredLoudnessLUFS = -20;
        stored.measuredPeakDBFS = -10;
        stored.loudnessGainDecibels = 0;
    }
    document.playlists.at(0).evensLoudness = true;
    ShowBundleIO::save(document, source.path());
    ShowPackage::pack(source.path(), file, ShowPackage::Kind::orvoPlaylist);
    return file;
}

TEST(OrvoPlaylistFiles, LoudnessGainsWorkedOutAnewAtOpeningAreSavedIntoTheFileJustOpened) {
    // The three numbers must stay in step with those in packStaleGain. The inequality is asserted
    // first: were the right gain 0, the stored one would already be correct and the test would
    // prove nothing.
    const double evened = LoudnessNormalization::gain(-20, -10, -16).decibels;
    ASSERT_NE(evened, 0);
    // Opening over another file matters because the model saves during the switch. That save has
    // to go to the file just opened, with that file's stamp, and not be judged by the one open
    // before.
    for (const bool fromAnotherFile : {false, true}) {
        SCOPED_TRACE(fromAnotherFile ? "from another open file" : "from the untitled playlist");
        ScratchFolder shows;
        const fs::path stale = packStaleGain(shows / "Stale.cadenzioorvo", "Stale");
        FileModel test;
        OrvoModel& model = test.model();
        if (fromAnotherFile) test.open(testing::packPlaylist(shows / "Other.cadenzioorvo", {"Other"}));
        test.open(stale);

        ASSERT_EQ(model.playlistFileURL(), stale);
        EXPECT_EQ(model.status(), "") << "nothing changed on disk";
        EXPECT_EQ(model.document().songs.at(0).loudnessGainDecibels, evened);
        EXPECT_FALSE(model.isDirty());
        // Read from the packed file, and before the analysis is awaited, so the save belongs to
        // the opening itself.
        EXPECT_EQ(testing::readPlaylist(stale).songs.at(0).loudnessGainDecibels, evened) << "saved";

        // A version copied over it before the songs' tags and waveforms are in,
        // after which the model saves by itself: left as it is.
        packStaleGain(stale, "Colleague's");
        test.awaitAnalysis();
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(stale)), Titles{"Colleague's"});
        EXPECT_EQ(model.status(), "“Stale.cadenzioorvo” changed on disk after it was opened or saved here, and was "
                                  "not saved over. Use Save As to save the playlist to a new file.");
    }
}

TEST(OrvoPlaylistFiles, AnOldFolderPlaylistIsCopiedInAndTheFolderLeftAsItWas) {
    ScratchFolder shows;
    const fs::path old = shows / "Old Tour.cadenzio";
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    testing::ModelRig::addSong(document, old, "From the folder", 0.5);
    ShowBundleIO::save(document, old);
    const auto before = testing::snapshot(old);

    FileModel test({"Untitled song"});
    OrvoModel& model = test.model();
    // A copy that fails (here at its first step) leaves the untitled playlist in place.
    {
        const testing::FileFault fault(1);
        model.openPlaylist(old);
        // Makes sure that the failure did take place, so that the untouched playlist below is not
        // just the result of a copy that was never tried. The block ends the fault before the copy
        // that has to succeed.
        EXPECT_TRUE(fault.struck());
    }
    EXPECT_TRUE(model.status().starts_with("Could not open the playlist: ")) << model.status();
    EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"Untitled song"}));
    // Loaded from disk as well as looked at in memory, because a failed copy could have removed
    // the untitled folder while the window still held its document.
    EXPECT_EQ(testing::playlistTitles(ShowBundleIO::load(model.untitledBundleURL())), (Titles{"Untitled song"}));
    EXPECT_EQ(hiddenEntries(model.untitledBundleURL().parent_path()), Titles{});

    // Appending an empty element gives the path a trailing slash, and the filename of such a path
    // is empty. The proposed name below must still come out as Old Tour.
    model.openPlaylist(old / "");
    EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"From the folder"}));
    EXPECT_EQ(model.bundleURL(), model.untitledBundleURL());
    EXPECT_FALSE(model.playlistFileURL());
    // The playlist now lives in the untitled folder and in no playlist file, so it counts as
    // unsaved although nothing was edited.
    EXPECT_TRUE(model.isDirty());
    EXPECT_EQ(model.suggestedName(), "Old Tour");
    EXPECT_EQ(model.playlistDisplayName(), "Old Tour");
    EXPECT_EQ(model.status(),
              "Old playlist format (a folder). Save it to turn it into one file – the old folder stays as it is.");
    EXPECT_EQ(testing::snapshot(old), before);
    EXPECT_EQ(hiddenEntries(model.untitledBundleURL().parent_path()), Titles{});
}

TEST(OrvoPlaylistFiles, ANewPlaylistIsEmptyAndTheOpenFilesWorkingFolderGoes) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One"});
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);
    const fs::path working = model.bundleURL();

    // The untitled folder is written and made current, and the working folder and its stamp both
    // go. The operator's file stays, since the working folder was just an unpacked copy of it.
    model.newPlaylist();
    EXPECT_EQ(model.bundleURL(), model.untitledBundleURL());
    EXPECT_FALSE(model.playlistFileURL());
    EXPECT_TRUE(model.document().songs.empty());
    EXPECT_TRUE(ShowBundleIO::load(model.untitledBundleURL()).songs.empty()) << "the fresh playlist is written";
    EXPECT_EQ(model.playlistDisplayName(), "Untitled playlist");
    EXPECT_FALSE(fs::exists(working));
    EXPECT_FALSE(fs::exists(stampOf(working)));
    // With the path forgotten, the next start does not bring back the file the operator has left.
    EXPECT_FALSE(test.rig.settings->value(Keys::lastPlaylistPath));
    EXPECT_TRUE(fs::exists(file));
}

TEST(OrvoPlaylistFiles, SaveAsFromTheUntitledPlaylistMovesItsFolderToTheFilesKey) {
    ScratchFolder shows;
    FileModel test({"A", "B"});
    OrvoModel& model = test.model();
    // Kept in a variable because bundleURL changes with the save. The test needs the old place to
    // show first that it was emptied and later that it was filled again.
    const fs::path untitled = model.untitledBundleURL();
    model.rename(model.document().songs.at(0).id, "A renamed");
    const fs::path target = shows / "Tour.cadenzioorvo";

    ASSERT_TRUE(model.saveAs(target));
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(target)), (Titles{"A renamed", "B"}));
    EXPECT_EQ(model.playlistFileURL(), target);
    EXPECT_EQ(model.bundleURL(), OrvoModel::workingFolder(target, model.openRoot()));
    EXPECT_FALSE(fs::exists(untitled)) << "moved, not copied";
    // The folder came from the untitled playlist and had no stamp for this file. Without one
    // written now, the next start could not tell that the folder matches the file.
    EXPECT_EQ(testing::readFile(stampOf(model.bundleURL())), OrvoModel::fileStamp(target));
    EXPECT_FALSE(model.isDirty());
    EXPECT_EQ(test.rig.settings->string(Keys::lastPlaylistPath), target.string());
    EXPECT_EQ(hiddenEntries(shows.path()), Titles{});

    // To the open file (spelt otherwise) it is a plain save; the folder stays.
    const fs::path working = model.bundleURL();
    model.setFade(model.document().songs.at(1).id, std::nullopt, 0.3);
    // The folder x is not made here, so the file system could not follow this path. It becomes the
    // open file's path once "x/.." is dropped from its text.
    ASSERT_TRUE(model.saveAs(shows / "x" / ".." / "Tour.cadenzioorvo"));
    EXPECT_EQ(model.bundleURL(), working);
    EXPECT_EQ(testing::readPlaylist(target).songs.at(1).fadeOutSeconds, 0.3);

    model.newPlaylist();
    EXPECT_TRUE(fs::exists(untitled)) << "a fresh untitled folder";
    EXPECT_FALSE(fs::exists(working)) << "the file holds the playlist";
}

TEST(OrvoPlaylistFiles, SaveAsReplacesAFileInOneStepAndSendsAFolderToTheTrash) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Old.cadenzioorvo", {"Old song"});
    const fs::path folder = shows / "Folder.cadenzioorvo";
    // A manifest is what tells this folder from the photo folder in the next test: it is taken for
    // a playlist, so it may be replaced, and it goes to the trash where it can be recovered.
    testing::writeFile(folder / "manifest.json", "{}");
    FileModel test({"New song"});
    OrvoModel& model = test.model();

    ASSERT_TRUE(model.saveAs(file));
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"New song"}));
    ASSERT_TRUE(model.saveAs(folder));
    EXPECT_TRUE(fs::is_regular_file(folder));
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(folder)), (Titles{"New song"}));
    const fs::path trashed = XdgFolders::dataHome() / "Trash" / "files" / "Folder.cadenzioorvo";
    EXPECT_EQ(testing::readFile(trashed / "manifest.json"), "{}");
    EXPECT_EQ(hiddenEntries(shows.path()), Titles{});
    // Left in place, the trashed folder would still be there for a later run with the same data
    // home, and its name would already be taken.
    fs::remove_all(XdgFolders::dataHome() / "Trash");
}

TEST(OrvoPlaylistFiles, SaveAsRefusesAFolderThatIsNotAPlaylist) {
    ScratchFolder shows;
    const fs::path folder = shows / "Photos.cadenzioorvo";
    // No manifest here, just a file of the operator's. Even sending such a folder to the trash
    // would take away something that is no playlist, so the save is refused.
    testing::writeFile(folder / "holiday.jpg", "a photo");
    const auto before = testing::snapshot(folder);
    FileModel test({"New song"});
    OrvoModel& model = test.model();
    // An edit is made first so that isDirty has something to lose: the refused save must not clear
    // it.
    model.rename(model.document().songs.at(0).id, "Edited");

    EXPECT_FALSE(model.saveAs(folder));
    EXPECT_EQ(model.status(), "Could not save the playlist: “Photos.cadenzioorvo” is a folder, not a playlist. "
                              "Choose another name.");
    EXPECT_EQ(testing::snapshot(folder), before);
    // The folder must not have been moved to the trash before the refusal, nor a copy of it left
    // there.
    EXPECT_FALSE(fs::exists(XdgFolders::dataHome() / "Trash" / "files" / "Photos.cadenzioorvo"));
    EXPECT_FALSE(model.playlistFileURL());
    EXPECT_TRUE(model.isDirty());
    EXPECT_EQ(hiddenEntries(shows.path()), Titles{});
}

TEST(OrvoPlaylistFiles, ASaveAsThatCannotPackLeavesTheOpenPlaylistAsItWas) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One"});
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);
    const fs::path working = model.bundleURL();
    model.rename(model.document().songs.at(0).id, "Edited");

    // The folder Missing does not exist, so the new file cannot be written. The model must not
    // have moved its working folder or changed its file by then, or the plain save below would
    // have nothing to go back to.
    EXPECT_FALSE(model.saveAs(shows / "Missing" / "Other.cadenzioorvo"));
    EXPECT_TRUE(model.status().starts_with("Could not save the playlist: ")) << model.status();
    EXPECT_EQ(model.playlistFileURL(), file);
    EXPECT_EQ(model.bundleURL(), working);
    EXPECT_TRUE(fs::exists(working));
    EXPECT_TRUE(model.isDirty());
    EXPECT_EQ(hiddenEntries(shows.path()), Titles{});

    // The Save command saves the open file in place and clears the message.
    model.save();
    EXPECT_EQ(model.status(), "");
    EXPECT_FALSE(model.isDirty());
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"Edited"}));
    // The failed target is not remembered: the save goes to the file that was open, without the
    // save panel.
    EXPECT_TRUE(test.rig.panels->saveRequests.empty());
}

// Uses the rig directly because the untitled folder has to hold its media before the model starts.
// The two saves differ in whether songs are being added, and that alone decides whether unused
// media are removed.
TEST(OrvoPlaylistFiles, SavingTheUntitledPlaylistWritesItsFolderAndPrunesUnusedMedia) {
    testing::ModelRig rig;
    rig.environment.isTestHost = true;
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    testing::ModelRig::addSong(document, rig.untitledFolder(), "Kept", 0.5);
    testing::ModelRig::addSong(document, rig.untitledFolder(), "Removed", 0.5);
    // A song whose media lie in a subfolder keeps the subfolder.
    const fs::path media = ShowBundleIO::mediaDirectory(rig.untitledFolder());
    // The file is moved and the document's path changed to match before the bundle is saved.
    // Pruning has to compare paths relative to the media folder, since the name Kept.wav alone
    // does not match "Live/Kept.wav".
    fs::create_directories(media / "Live");
    fs::rename(media / "Kept.wav", media / "Live" / "Kept.wav");
    document.songs.at(0).tracks.at(0).mediaRelativePath = "Live/Kept.wav";
    ShowBundleIO::save(document, rig.untitledFolder());
    testing::writeFile(media / ".hidden", "stays");
    testing::writeFile(media / "Stray.wav", "no song uses it");
    OrvoModel& model = rig.start();
    model.removeConfirmed(1);

    // Stands for an import under way. A file just copied in may not belong to a song in the
    // document yet, so pruning at this moment could delete audio that is about to be used.
    OrvoModelTestAccess::setImportProgress(model, OrvoModel::ImportProgress{0, 2});
    ASSERT_TRUE(model.saveNow());
    EXPECT_TRUE(fs::exists(media / "Stray.wav")) << "nothing is pruned while songs are added";
    OrvoModelTestAccess::setImportProgress(model, std::nullopt);

    // A new edit gives the second save something to write; the first has already stored the
    // removal of the song.
    model.setFade(model.document().songs.at(0).id, 0.1, std::nullopt);
    ASSERT_TRUE(model.saveNow());
    EXPECT_FALSE(model.isDirty());
    EXPECT_FALSE(model.playlistFileURL());
    EXPECT_EQ(testing::playlistTitles(ShowBundleIO::load(model.untitledBundleURL())), (Titles{"Kept"}));
    EXPECT_TRUE(fs::exists(media / "Live" / "Kept.wav"));
    // A name with a leading dot is spared although no song uses it. Removed.wav and Stray.wav go,
    // the one after its song was taken out, the other without having belonged to a song.
    EXPECT_TRUE(fs::exists(media / ".hidden"));
    EXPECT_FALSE(fs::exists(media / "Removed.wav"));
    EXPECT_FALSE(fs::exists(media / "Stray.wav"));
}

TEST(OrvoPlaylistFiles, TwoSongFilesHoldingOneSongAreNamedInTheStatus) {
    FileModel test({"Only"});
    const fs::path songs = test.rig.untitledFolder() / "songs";
    // The playlist has one song, so the folder holds one song file and the first entry is the
    // right one. With more songs the choice would depend on the order in which the folder is
    // listed.
    const fs::path original = fs::directory_iterator(songs)->path();
    // The copy has the same song id under another file name. The model loads one song of the two
    // and names the surplus file together with the song's title.
    fs::copy_file(original, songs / "copy.json");
    test.rig.stop();
    OrvoModel& model = test.rig.start();
    EXPECT_EQ(model.document().songs.size(), 1u);
    EXPECT_NE(model.status().find("copy.json"), std::string::npos) << model.status();
    EXPECT_NE(model.status().find("“Only”"), std::string::npos) << model.status();
}

// The import is played by setting its progress by hand. The refusal has to come both when an
// action is asked for and when an opening that began earlier is ready to take over the window.
TEST(OrvoPlaylistFiles, TheOpenPlaylistIsNeitherReplacedNorMovedWhileSongsAreAdded) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One"});
    const fs::path old = shows / "Old.cadenzio";
    ShowBundleIO::save(OrvoLibrary::newDocument("Playlist"), old);
    FileModel test({"Untitled song"});
    OrvoModel& model = test.model();
    const std::string refusal = "Songs are still being added. Try again when they are in the playlist.";
    OrvoModelTestAccess::setImportProgress(model, OrvoModel::ImportProgress{1, 3});
    // The actions share one model and must each leave it as it was, because the next one starts
    // from that state.
    const std::pair<const char*, std::function<void()>> attempts[] = {
        {"new playlist", [&] { model.newPlaylist(); }},
        {"open a file", [&] { test.open(file); }},
        {"open an old folder", [&] { model.openPlaylist(old); }},
        {"save as", [&] { EXPECT_FALSE(model.saveAs(shows / "Copy.cadenzioorvo")); }},
    };
    for (const auto& [name, attempt] : attempts) {
        SCOPED_TRACE(name);
        test.model().tick();
        attempt();
        EXPECT_EQ(model.status(), refusal);
        EXPECT_EQ(model.bundleURL(), model.untitledBundleURL());
        EXPECT_EQ(testing::playlistTitles(model.document()), (Titles{"Untitled song"}));
        EXPECT_FALSE(fs::exists(shows / "Copy.cadenzioorvo"));
    }

    // Songs began to be added while the file was unpacked: it is not switched to.
    OrvoModelTestAccess::setImportProgress(model, std::nullopt);
    model.openPlaylist(file);
    // Set after the request and before the unpacking ends. A check made when the file was asked
    // for would have passed, so the model has to check again when it is about to switch.
    OrvoModelTestAccess::setImportProgress(model, OrvoModel::ImportProgress{0, 1});
    test.awaitOpening();
    EXPECT_EQ(model.status(), refusal);
    EXPECT_FALSE(model.playlistFileURL());
    OrvoModelTestAccess::setImportProgress(model, std::nullopt);
    // The same file opens once the import is over, which shows that the refused opening left
    // nothing behind that blocks another try.
    test.open(file);
    EXPECT_EQ(model.playlistFileURL(), file);
}

// Each prompt takes the next prepared answer, and a prompt with none left counts as cancelled. The
// calls alternate between the two, so their order decides which state of the window each panel is
// shown in.
TEST(OrvoPlaylistFiles, ThePanelsAskForWhatTheyShouldAndProposeTheRightName) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One"});
    const fs::path old = shows / "Old Tour.cadenzio";
    ShowBundleIO::save(OrvoLibrary::newDocument("Playlist"), old);
    FileModel test;
    OrvoModel& model = test.model();
    auto& panels = *test.rig.panels;
    std::vector<bool> results;
    const auto record = [&](bool saved) { results.push_back(saved); };

    model.promptSaveAs(record); // cancelled
    panels.answers.push_back(old);
    // The old folder is copied in before this call returns, so the next save panel can already
    // propose its name. The playlist file further down is unpacked in the background and has to be
    // awaited.
    model.promptOpenPlaylist();
    model.promptSaveAs(record); // cancelled
    panels.answers.push_back(shows / "Saved");
    model.promptSaveAs(record);
    panels.answers.push_back(file);
    model.promptOpenPlaylist();
    test.awaitOpening();
    model.promptSaveAs(record); // cancelled

    // The three cancelled prompts and the answered one all went through the save panel, which
    // leaves the two openings here.
    ASSERT_EQ(panels.openRequests.size(), 2u);
    EXPECT_EQ(panels.openRequests[0], (OrvoFilePanels::OpenRequest{"Open playlist", "Open", true, false, {}, {}}));
    std::vector<std::string> proposed;
    std::vector<std::optional<fs::path>> folders;
    for (const auto& request : panels.saveRequests) {
        EXPECT_EQ(request.title, "Save playlist");
        EXPECT_EQ(request.prompt, "Save");
        EXPECT_EQ(request.fileExtension, "cadenzioorvo");
        EXPECT_EQ(request.fileTypeName, "Cadenzio Orvo playlist");
        proposed.push_back(request.proposedName);
        folders.push_back(request.folder);
    }
    // Playlist is proposed for the untitled one, Old Tour twice because the first of those two
    // panels was cancelled, and Tour once that file is open.
    EXPECT_EQ(proposed, (Titles{"Playlist", "Old Tour", "Old Tour", "Tour"}));
    // A playlist with a file is saved anew beside it; one without, where the panels usually start.
    EXPECT_EQ(folders, (std::vector<std::optional<fs::path>>{std::nullopt, std::nullopt, std::nullopt, shows.path()}));
    // The callback runs for a cancelled panel too, with false, so a caller that waits for the
    // answer is not left hanging. The third call is the one that saved.
    EXPECT_EQ(results, (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(fs::exists(shows / "Saved.cadenzioorvo")) << "the extension is added";
}

} // namespace
} // namespace cadenzio
