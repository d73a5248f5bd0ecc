// Saving the open playlist in place and opening another playlist file, in the
// form adding songs and their measuring need: the working folder (only the JSON
// files that changed) with its waveform cache, then the playlist file brought up
// to date; an opened file unpacked into its working folder and made current.
// Opening is refused while the open playlist has unsaved changes, plays or takes
// songs being added, so that nothing is lost without a question.
#include "app/model/OrvoModel.hpp"

#include "core/localization/Localization.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"

namespace cadenzio {

bool OrvoModel::saveNow() {
    try {
        ShowBundleIO::save(document_, bundleURL_);
        saveWaveforms();
        if (playlistFileURL_) {
            // The playlist file carries the cache as it is now.
            waveformWriter_.flush();
            ShowPackage::update(bundleURL_, *playlistFileURL_, ShowPackage::Kind::orvoPlaylist);
            writeStamp(*playlistFileURL_, bundleURL_);
        }
    } catch (const std::exception& error) {
        setStatus(L("Could not save the playlist: %@", error.what()));
        return false;
    }
    publish(isDirty_, false, Property::isDirty);
    return true;
}

void OrvoModel::openPlaylist(const std::filesystem::path& url) {
    // Songs being copied belong to the open playlist's folder.
    if (isDirty_ || importProgress_ || snapshot_.state != TransportState::stopped) return;
    try {
        const std::filesystem::path folder = prepareWorkingFolder(url, openRoot_);
        switchTo(folder, url, false, true);
    } catch (const std::exception& error) {
        setStatus(L("Could not open the playlist: %@", error.what()));
    }
}

} // namespace cadenzio
