/*
 * Decides what an offered file becomes: a playlist, an audio song, a song from a video's sound, or
 * a rejection with a reason to show. The tests run in a fixed order, from package to readability
 * to audio to video, and the first that settles the matter returns. File contents decide before
 * the file name extension does, which only picks the wording of the last rejection.
 */
#include "app/model/OrvoImportItem.hpp"

#include "audio/decoding/AudioFileReader.hpp"
#include "audio/decoding/VideoAudioExtractor.hpp"
#include "core/import/FileNameParts.hpp"
#include "core/import/ImportedMediaKind.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/FailureReason.hpp"
#include "core/io/FileHandle.hpp"
#include "core/localization/Localization.hpp"
#include "core/showfiles/ShowPackage.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace cadenzio {
namespace {

// Building the reader is the whole test: it throws when the file cannot be opened as audio, and is
// closed again at once.
bool opensAsAudio(const std::filesystem::path& url, std::stop_token stop) {
    try {
        AudioFileReader reader(url, std::move(stop));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// Why the file cannot be read at all: the system's reason, or that it is empty.
/// None for a file that can be read, and for what is no file (a folder), which
/// the other rules name.
std::optional<std::string> unreadableReason(const std::filesystem::path& url) {
    try {
        if (FileHandle::openForReading(url).size() == 0) return L("the file is empty");
    } catch (const FileError& error) {
        // An error without a system code gives no reason here and leaves the verdict to the later
        // tests.
        if (error.code()) return systemErrorText(error.code()).text();
    }
    return std::nullopt;
}

} // namespace

OrvoImportItem OrvoImportItem::classify(const std::filesystem::path& url, std::stop_token stop) {
    // Tested before readability, so that a package that is a folder is recognised before the file
    // tests see it.
    if (const std::optional<ShowPackage::Kind> package = ShowPackage::kind(url)) {
        if (*package == ShowPackage::Kind::orvoPlaylist) return {url, Kind::playlist()};
        return {url, Kind::rejected(L("this is a Cadenzio Marovenda show – open it in Cadenzio Marovenda"))};
    }
    if (std::optional<std::string> reason = unreadableReason(url)) return {url, Kind::rejected(std::move(*reason))};
    const std::optional<ImportedMediaKind> media = ImportedMediaKind::detect(url);
    // A file detected as audio that fails to open is not rejected yet; it goes on to the video
    // probe.
    if (media && *media == ImportedMediaKind::audio && opensAsAudio(url, stop)) return {url, Kind::audio()};
    switch (VideoAudioExtractor::probe(url, stop)) {
    case VideoAudioExtractor::Probe::extractable: return {url, Kind::video()};
    case VideoAudioExtractor::Probe::noAudio: return {url, Kind::rejected(L("the video has no sound"))};
    case VideoAudioExtractor::Probe::protectedContent:
        return {url, Kind::rejected(L("the video is protected against copying"))};
    // Leaves the switch for the rejection below, the one outcome that needs the extension to
    // choose its text.
    case VideoAudioExtractor::Probe::unsupported: break;
    }
    // Lowercased, so that a name ending in ".AVI" is looked up as "avi".
    const std::string extension = FileNameParts::split(url.filename().string()).lowercasedExtension();
    const bool isVideo = std::find(videoExtensions.begin(), videoExtensions.end(), extension) != videoExtensions.end();
    return {url, Kind::rejected(isVideo ? L("this video format is not supported – convert it to MP4")
                                        : L("not an audio or video file"))};
}

} // namespace cadenzio
