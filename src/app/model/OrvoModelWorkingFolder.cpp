// Working folders: where a playlist file is edited (its key, stamp and
// unpacking), reading a folder's document, taking in an old folder playlist,
// and making a folder the current one. A working folder is only ever replaced
// by one that is complete.
#include "app/model/OrvoModel.hpp"

#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/OrvoSideFolders.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "core/crypto/Sha256.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/FileIdentity.hpp"
#include "core/localization/Localization.hpp"
#include "core/localization/LocalizedError.hpp"
#include "core/showfiles/PackedFile.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowBundlePaths.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "core/showfiles/ShowPackageTemporaries.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <system_error>
#include <utility>

namespace cadenzio {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStampExtension = ".stamp";

bool holdsSomething(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status)) return false;
    return !fs::is_directory(status) || !fs::is_empty(path, error);
}

/// Whether the path lies inside the folder (not the folder itself), both taken lexically.
bool isInside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

/// Puts the complete folder `replacement` in the place of `folder` (which may be
/// missing): exchanged in one step where the file system can, else with the old
/// one renamed aside first and back when the rename fails. The old contents are
/// removed afterwards. Throws FileError; on failure `folder` is as it was.
void replaceFolder(const fs::path& replacement, const fs::path& folder) {
    std::error_code ignored;
    if (::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(replacement, ignored);
        return;
    }
    if (errno == ENOENT) {
        if (::rename(replacement.c_str(), folder.c_str()) != 0) throw FileError::fromErrno(folder, "replace", errno);
        return;
    }
    const OrvoSideFolders::Made aside = OrvoSideFolders::moveAside(folder);
    if (::rename(replacement.c_str(), folder.c_str()) != 0) {
        const int error = errno;
        ::rename(aside.path.c_str(), folder.c_str());
        throw FileError::fromErrno(folder, "replace", error);
    }
    fs::remove_all(aside.path, ignored);
}

/// "YYYY-MM-DD HH.MM.SS" in local time, for names the user reads.
std::string localTimeText(const Date& date) {
    const std::time_t seconds = static_cast<std::time_t>(saturatedInt64(date.unixSeconds()));
    std::tm parts{};
    if (!::localtime_r(&seconds, &parts)) return "unknown time";
    return format("%04d-%02d-%02d %02d.%02d.%02d",
                  {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec});
}

} // namespace

fs::path OrvoModel::stampFile(const fs::path& working) { return fs::path(working).replace_extension(kStampExtension); }

void OrvoModel::createOpenRoot(const fs::path& root) {
    fs::create_directories(root);
    // Working folders are copies of playlist files: backup tools leave out a
    // folder that carries a cache directory tag.
    const fs::path tag = root / "CACHEDIR.TAG";
    std::error_code error;
    if (fs::exists(tag, error)) return;
    try {
        writeFileAtomically(tag, "Signature: 8a477f597d28d172789f06886806bc55\n"
                                 "# This folder holds working copies of Cadenzio Orvo playlist files.\n");
    } catch (const FileError&) {
    }
}

fs::path OrvoModel::workingFolder(const fs::path& file, const fs::path& root) {
    std::error_code error;
    fs::path parent = fs::absolute(file, error).parent_path();
    if (fs::path resolved = fs::weakly_canonical(parent, error); !error) parent = std::move(resolved);
    const Sha256Digest digest = sha256((parent / file.filename()).string());
    std::string key;
    for (std::size_t i = 0; i < 8; ++i) key += format("%02x", {digest[i]});
    return root / (key + std::string(".") + std::string(CadenzioConstants::bundleExtension));
}

std::optional<std::string> OrvoModel::fileStamp(const fs::path& file) { return stampOf(ShowPackage::identity(file)); }

std::optional<std::string> OrvoModel::stampOf(const std::optional<FileIdentity>& identity) {
    if (!identity) return std::nullopt;
    std::string stamp =
        format("%lld|%lld", {static_cast<long long>(identity->size), PackedFile::modifiedMsOf(identity->modifiedNs)});
    if (identity->contents) {
        stamp += '|';
        for (const std::uint8_t byte : *identity->contents) stamp += format("%02x", {byte});
    }
    return stamp;
}

bool OrvoModel::stampHolds(const std::string& saved, const std::string& stamp) {
    if (saved == stamp) return true;
    const auto parts = [](const std::string& text) { return std::count(text.begin(), text.end(), '|'); };
    // Written before stamps told versions of one size and time apart: the size and the time alone.
    if (parts(saved) == 1) return stamp.starts_with(saved + "|");
    // With digests on both sides the size and the digest tell the version, whatever the time says.
    const auto size = [](const std::string& text) { return text.substr(0, text.find('|')); };
    const auto digest = [](const std::string& text) { return text.substr(text.rfind('|')); };
    return parts(saved) == 2 && parts(stamp) == 2 && size(saved) == size(stamp) && digest(saved) == digest(stamp);
}

void OrvoModel::writeStamp(const FileIdentity& written, const fs::path& working) {
    storeStamp(*stampOf(written), working);
}

void OrvoModel::storeStamp(const std::string& stamp, const fs::path& working) {
    try {
        writeFileAtomically(stampFile(working), stamp);
    } catch (const FileError&) {
        // Without a stamp the file is unpacked afresh at its next opening.
    }
}

bool OrvoModel::isSameFile(const fs::path& a, const fs::path& b) {
    const std::optional<FileIdentity> first = FileIdentity::of(a);
    const std::optional<FileIdentity> second = FileIdentity::of(b);
    if (first && second) return first->isSameFileAs(*second);
    std::error_code errorA, errorB;
    const fs::path resolvedA = fs::weakly_canonical(fs::absolute(a, errorA), errorA);
    const fs::path resolvedB = fs::weakly_canonical(fs::absolute(b, errorB), errorB);
    return !errorA && !errorB && resolvedA == resolvedB;
}

OrvoModel::PreparedFolder OrvoModel::readPlaylistFile(const fs::path& file, const fs::path& root) {
    // Taken before anything is read: a file changed while it is read is not as it was read.
    const std::optional<FileIdentity> identity = ShowPackage::identity(file);
    PreparedFolder prepared{workingFolder(file, root), {},       std::nullopt, {},
                            stampOf(identity),         identity, std::nullopt, driveOf(file)};
    // What restores into working folders that were cut short left beside them.
    ShowPackageTemporaries::removeStale(root, "." + std::string(CadenzioConstants::bundleExtension));
    if (prepared.stamp) {
        std::optional<std::string> saved;
        try {
            saved = readWholeFile(stampFile(prepared.folder));
        } catch (const FileError&) {
        }
        std::error_code error;
        // The folder is the file's own copy. What it lost comes back from the file
        // here, off the main thread: a restore of much audio takes seconds. The
        // folder of a file that is not open is in no use; and a restore only adds
        // what the folder lacks, each file whole.
        if (saved && stampHolds(*saved, *prepared.stamp) &&
            fs::exists(prepared.folder / ShowBundlePaths::manifest, error)) {
            try {
                // A song file someone else changed there is the file's own copy no more:
                // one changed since the stamp was written is compared byte for byte.
                const std::optional<FileIdentity> stamped = FileIdentity::of(stampFile(prepared.folder));
                ShowPackage::Restoration restoration = ShowPackage::restoreMissing(
                    file, prepared.folder, ShowPackage::Kind::orvoPlaylist, {},
                    [media = packedMediaPath("")](const std::string& path) { return path.starts_with(media); },
                    stamped ? std::optional(stamped->modifiedNs) : std::nullopt);
                prepared.damagedMedia = mediaPathsIn(restoration.damaged);
                prepared.copiesLook = CopiesLook{restoration.lookBeganNs, std::move(restoration.known)};
            } catch (const std::exception&) {
                // What stays lost shows as its song's issue.
            }
            return prepared;
        }
    }
    createOpenRoot(root);
    // Unpacked beside it: the working folder, which may be in use by then, is
    // replaced only on the main thread, and only once the new one is complete, so
    // that a file that is missing or damaged never costs its folder. A song whose
    // audio is damaged in the file is no reason to refuse the others, nor is a
    // damaged waveform cache, which is measured again.
    OrvoSideFolders::Made unpacking = OrvoSideFolders::make(prepared.folder, OrvoSideFolders::Purpose::unpacking);
    try {
        prepared.damagedMedia = mediaPathsIn(
            ShowPackage::unpack(file, unpacking.path, ShowPackage::Kind::orvoPlaylist, {},
                                ShowPackageKeys::defaultKeys(), [media = packedMediaPath("")](const std::string& path) {
                                    return path.starts_with(media) || path == OrvoWaveformCache::fileName;
                                }));
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(unpacking.path, ignored);
        throw;
    }
    prepared.unpacked = unpacking.path;
    prepared.unpackingHeld = std::make_shared<const FolderHandle>(std::move(unpacking.held));
    return prepared;
}

void OrvoModel::placeWorkingFolder(PreparedFolder& prepared) {
    if (!prepared.unpacked) return;
    const fs::path unpacked = *std::exchange(prepared.unpacked, std::nullopt);
    // Held until it is in place; from then on it is the working folder.
    const std::shared_ptr<const FolderHandle> held = std::exchange(prepared.unpackingHeld, nullptr);
    try {
        replaceFolder(unpacked, prepared.folder);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(unpacked, ignored);
        throw;
    }
    // The stamp of what was read: a file changed since is unpacked afresh next time.
    if (prepared.stamp) storeStamp(*prepared.stamp, prepared.folder);
}

OrvoModel::PreparedFolder OrvoModel::prepareWorkingFolder(const fs::path& file, const fs::path& root) {
    PreparedFolder prepared = readPlaylistFile(file, root);
    placeWorkingFolder(prepared);
    return prepared;
}

void OrvoModel::removeWorkingFolder(const fs::path& working) {
    std::error_code ignored;
    fs::remove_all(working, ignored);
    fs::remove(stampFile(working), ignored);
}

std::optional<fs::path> OrvoModel::moveAside(const fs::path& bundle) const {
    const std::string base = bundle.stem().string() + " (unreadable " + localTimeText(now());
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string suffix = attempt == 1 ? ")" : format(" %d)", {attempt});
        const fs::path target = bundle.parent_path() / (base + suffix + bundle.extension().string());
        std::error_code error;
        if (fs::exists(fs::symlink_status(target, error))) continue;
        fs::rename(bundle, target, error);
        if (!error) return target;
        return std::nullopt;
    }
    return std::nullopt;
}

ShowDocument OrvoModel::loadFolder(const fs::path& bundle) {
    try {
        ShowBundleIO::Loaded read = ShowBundleIO::loadWithNotices(bundle);
        ShowDocument document = OrvoLibrary::normalized(std::move(read.document), L("Playlist"));
        if (!read.notices.empty()) setStatus(LocalizedText::joined(std::move(read.notices), " "));
        return document;
    } catch (const std::exception&) {
    }
    ShowDocument document = OrvoLibrary::newDocument(L("Playlist"));
    // A folder that cannot be read may hold the only copy of a playlist (or one a
    // newer version wrote): it is kept under another name, never written over.
    if (holdsSomething(bundle)) {
        const std::optional<fs::path> moved = moveAside(bundle);
        if (!moved) {
            setStatus(LocalizedText("The playlist folder could not be read: %@", bundle.string()));
            return document;
        }
        setStatus(LocalizedText("The playlist folder could not be read and was moved aside: %@", moved->string()));
    }
    try {
        ShowBundleIO::save(document, bundle);
    } catch (const std::exception&) {
        // The next save tries again.
    }
    return document;
}

void OrvoModel::switchTo(const fs::path& bundle, const std::optional<fs::path>& file,
                         std::optional<FileIdentity> fileAsKnown, const FileDrive& drive, bool keepTransport,
                         bool removePrevious, std::set<std::string> damagedMedia) {
    // What is measured or read for the folder being left must not reach this one,
    // and a cache about to be read is written first.
    cancelAnalysis();
    waveformWriter_.flush();
    if (removePrevious) {
        const fs::path previous = bundleURL_.lexically_normal();
        if (previous != bundle.lexically_normal() && previous != untitledBundleURL_.lexically_normal() &&
            isInside(previous, openRoot_))
            removeWorkingFolder(previous);
    }
    publish(bundleURL_, bundle, Property::bundleURL);
    publish(playlistFileURL_, file, Property::playlistFileURL);
    // Known before the loudness gains below may save into it.
    knowOpenFile(fileAsKnown, drive);
    suggestedName_.reset();
    damagedMedia_ = std::move(damagedMedia);
    // Saved or read from the file: its songs' files are the file's own copies.
    mediaAddedSinceSaved_.clear();

    setDocument(loadFolder(bundle));
    publish(waveforms_, {}, Property::waveforms);
    loadWaveforms();
    publish(isDirty_, false, Property::isDirty);
    stopSelecting();

    if (!hasLibraryOverride()) {
        store([&](SettingsStore& settings) {
            if (file)
                settings.setString(OrvoSettingsKeys::lastPlaylistPath, fs::absolute(*file).string());
            else
                settings.remove(OrvoSettingsKeys::lastPlaylistPath);
        });
    }
    if (keepTransport) {
        reloadEngineKeepingTransport();
    } else {
        loadEngine(std::nullopt);
    }
    applyLoudnessGains();
    scanMissingMedia();
    checkMedia();
    if (isRunningUnderTests()) return;
    if (const std::optional<AudioDeviceInfo> device = selectedDevice(); device && activeDeviceUID_ != device->uid)
        applyAudioDevice();
}

void OrvoModel::openLegacyFolder(const fs::path& folder, const Switch& choice) {
    if (refusesWhileImporting()) return;
    // Copied beside the untitled folder and swapped in only when complete: a copy
    // that fails leaves the untitled playlist as it was.
    std::optional<fs::path> copy;
    std::error_code ignored;
    try {
        const OrvoSideFolders::Made made = OrvoSideFolders::make(untitledBundleURL_, OrvoSideFolders::Purpose::opening);
        copy = made.path;
        std::error_code error;
        fs::copy(folder, *copy, fs::copy_options::recursive, error);
        if (error) throw FileError::fromErrno(folder, "copy", error.value());
        replaceFolder(*copy, untitledBundleURL_);
    } catch (const FileError& error) {
        if (copy) fs::remove_all(*copy, ignored);
        setStatus(LocalizedText("Could not open the playlist: %@", messageOf(error)));
        return;
    }
    replaceOpenPlaylist(choice, untitledBundleURL_, std::nullopt, std::nullopt);
    suggestedName_ = folder.stem().string();
    setDirty();
    setStatus(LocalizedText(
        "Old playlist format (a folder). Save it to turn it into one file – the old folder stays as it is."));
}

} // namespace cadenzio
