// Playlist files for tests: packed from a folder of songs, read back whole, and
// a model under the test-host option that opens them through its own paths.
#pragma once

#include "app/model/OrvoModel.hpp"
#include "app/model/support/ModelRig.hpp"
#include "core/model/ShowDocument.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace cadenzio::testing {

/// A playlist file packed from a folder with a song of each title (half a second
/// long unless `seconds` says otherwise), and the other files given by their paths
/// in the folder and their contents.
std::filesystem::path packPlaylist(const std::filesystem::path& file, const std::vector<std::string>& titles,
                                   const std::map<std::string, std::string>& otherFiles = {}, double seconds = 0.5);
/// Another version of the playlist, of songs of the given titles, written into
/// the file as a copy over it writes one: the same file (its inode, the links to
/// it), other bytes.
void copyPlaylistOver(const std::filesystem::path& file, const std::vector<std::string>& titles);
/// The document a playlist file holds, unpacked into a folder of its own.
ShowDocument readPlaylist(const std::filesystem::path& file);
/// The titles of the songs of the document's playlist, in playlist order.
std::vector<std::string> playlistTitles(const ShowDocument& document);
/// The names in a folder that begin with a dot: what a save or an opening leaves behind when it fails.
std::vector<std::string> hiddenEntries(const std::filesystem::path& folder);

/// A model under the test-host option on the default library, whose untitled
/// playlist holds half-second songs of the given titles.
class FileModel {
public:
    explicit FileModel(const std::vector<std::string>& untitledTitles = {"Untitled song"});
    OrvoModel& model() { return *rig.model; }
    /// Runs the model's main queue until the opening under way has finished.
    void awaitOpening();
    /// Opens through `openPlaylist` and waits for the unpacking.
    void open(const std::filesystem::path& file);
    /// Heartbeats until the songs' tags, waveforms and loudness are in and the save
    /// the model makes by itself after them is made.
    void awaitAnalysis();

    ModelRig rig;
};

} // namespace cadenzio::testing
