/*
 * Builds playlist files from song titles, reads them back by unpacking, and runs a model whose
 * openings and analysis are driven to their end by hand. packPlaylist saves a document into a
 * scratch folder and packs that folder, and readPlaylist goes the opposite way. FileModel fills
 * the untitled folder before its rig starts, and its waits run the heartbeat on the calling
 * thread.
 */
#include "app/model/support/PlaylistFiles.hpp"

#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

namespace cadenzio::testing {

namespace fs = std::filesystem;

fs::path packPlaylist(const fs::path& file, const std::vector<std::string>& titles,
                      const std::map<std::string, std::string>& otherFiles, double seconds) {
    ScratchFolder source;
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    for (const std::string& title : titles) ModelRig::addSong(document, source.path(), title, seconds);
    ShowBundleIO::save(document, source.path());
    // Written after the document is saved, so a path the save also wrote ends up with the contents
    // given here.
    for (const auto& [path, contents] : otherFiles) writeFile(source / path, contents);
    fs::create_directories(file.parent_path());
    ShowPackage::pack(source.path(), file, ShowPackage::Kind::orvoPlaylist);
    return file;
}

void copyPlaylistOver(const fs::path& file, const std::vector<std::string>& titles) {
    ScratchFolder other;
    writeFile(file, readFile(packPlaylist(other / "Other.cadenzioorvo", titles)));
}

ShowDocument readPlaylist(const fs::path& file) {
    ScratchFolder folder;
    ShowPackage::unpack(file, folder / "unpacked", ShowPackage::Kind::orvoPlaylist);
    return ShowBundleIO::load(folder / "unpacked");
}

// An item whose song is not in the document gives "?", so there is one title for each item; a
// document without a playlist gives an empty list.
std::vector<std::string> playlistTitles(const ShowDocument& document) {
    std::vector<std::string> titles;
    if (const Playlist* playlist = OrvoLibrary::playlist(document))
        for (const PlaylistItem& item : playlist->items)
            titles.push_back(document.song(item.songID) ? document.song(item.songID)->title : "?");
    return titles;
}

std::vector<std::string> hiddenEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename().string());
    return names;
}

FileModel::FileModel(const std::vector<std::string>& untitledTitles) {
    rig.environment.isTestHost = true;
    ShowDocument document = OrvoLibrary::newDocument("Playlist");
    for (const std::string& title : untitledTitles) ModelRig::addSong(document, rig.untitledFolder(), title, 0.5);
    // The songs must be on disk before the rig starts, as the model is to come up with them.
    ShowBundleIO::save(document, rig.untitledFolder());
    rig.start();
}

void FileModel::awaitOpening() {
    ASSERT_TRUE(waitFor(
        [&] {
            model().tick();
            // The questions come at the next turn of the event loop.
            rig.scheduler->advance(0);
            return !model().openingName();
        },
        ModelRig::patience))
        << "the opening did not finish";
}

void FileModel::open(const fs::path& file) {
    model().openPlaylist(file);
    awaitOpening();
}

void FileModel::awaitAnalysis() {
    ASSERT_TRUE(waitFor(
        [&] {
            model().tick();
            // All three must be clear in the same heartbeat.
            return !model().isReadingTags() && !model().isReadingWaveforms() && model().loudnessPending() == 0;
        },
        std::chrono::seconds(60)))
        << "the songs' facts did not come in";
}

} // namespace cadenzio::testing
