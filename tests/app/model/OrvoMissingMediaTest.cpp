// A song's audio that the working folder lost: taken back from the playlist
// file when the playlist opens or is saved; where the file cannot give it
// either, the song shows its issue and a save keeps what the file held.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/PackedEntries.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::FileModel;
using testing::packedEntry;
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

TEST(OrvoMissingMedia, AudioNeitherCanGiveShowsItsIssueAndASaveKeepsWhatTheFileHeld) {
    OpenTour tour;
    const std::string name = fs::path(tour.packedPath()).filename().string();
    tour.test.rig.stop();
    fs::remove(tour.media());
    testing::damageEntryKeepingStamp(tour.file, tour.packedPath());
    const Entry held = packedEntry(tour.file, tour.packedPath());
    const auto sizeBefore = fs::file_size(tour.file);

    OrvoModel& reopened = tour.test.rig.start();
    ASSERT_EQ(reopened.playlistFileURL(), tour.file);
    EXPECT_FALSE(fs::exists(tour.media()));
    EXPECT_EQ(reopened.songIssues(), (std::map<Uuid, std::string>{{tour.song.id, "File missing: " + name}}));

    reopened.rename(tour.model().document().songs.at(0).id, "One, renamed");
    reopened.save();
    EXPECT_FALSE(reopened.isDirty());
    EXPECT_EQ(reopened.status(), "Could not read " + name + ". The playlist file keeps the audio it held for it.");
    EXPECT_EQ(packedEntry(tour.file, tour.packedPath()), held);
    EXPECT_GT(fs::file_size(tour.file), sizeBefore);
    EXPECT_EQ(reopened.songIssues().size(), 1u) << "still missing";
}

} // namespace
} // namespace cadenzio
