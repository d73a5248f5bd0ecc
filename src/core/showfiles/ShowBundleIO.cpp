#include "core/showfiles/ShowBundleIO.hpp"

#include "core/import/FileNameParts.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "core/localization/Localization.hpp"
#include "core/model/SchemaVersion.hpp"
#include "core/model/ShowGroupDefaults.hpp"
#include "core/showfiles/ShowBundleDecodingError.hpp"
#include "core/showfiles/ShowBundleIOError.hpp"
#include "core/showfiles/ShowBundlePaths.hpp"
#include "core/text/LocalizedStandardOrder.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBundleExtension = ".cadenzio";
/// The extension of song and playlist files; compared exactly, so "x.JSON" is no such file.
constexpr std::string_view kJsonExtension = "json";

void createFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw FileError::fromErrno(folder, "create the folder", error.value());
}

/// The entries directly in the folder whose extension is exactly "json", in the
/// order the file system lists them. A folder that cannot be listed has none.
std::vector<fs::path> jsonEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        if (FileNameParts::split(it->path().filename().string()).extension == kJsonExtension)
            entries.push_back(it->path());
    if (error) return {};
    return entries;
}

template <class T>
std::string encoded(const T& value) {
    return writeJsonText(encodeJson(value), JsonStyle::prettySorted);
}

/// Leaves a file that already holds exactly these bytes untouched, so that it keeps
/// its modification time; otherwise replaces it atomically. A file that cannot be
/// read for the comparison is simply written again.
void writeIfChanged(const fs::path& path, const std::string& bytes) {
    try {
        if (readWholeFile(path) == bytes) return;
    } catch (const FileError&) {
    }
    writeFileAtomically(path, bytes, {.createParents = false});
}

/// Removes the song or playlist files whose name is not "<kept id>.json".
void removeOrphanJSONFiles(const fs::path& folder, const std::set<std::string>& keepingStemIDs) {
    for (const fs::path& entry : jsonEntries(folder)) {
        const std::string name = entry.filename().string();
        if (keepingStemIDs.contains(std::string(FileNameParts::split(name).base))) continue;
        std::error_code error;
        fs::remove_all(entry, error);
        if (error) throw FileError::fromErrno(entry, "remove", error.value());
    }
}

/// One "<id>.json" per item in the folder, and no other "json" file.
template <class T>
void writeItemFiles(const fs::path& folder, const std::vector<T>& items) {
    createFolder(folder);
    std::set<std::string> ids;
    for (const T& item : items) ids.insert(item.id.string());
    removeOrphanJSONFiles(folder, ids);
    for (const T& item : items)
        writeIfChanged(folder / (item.id.string() + "." + std::string(kJsonExtension)), encoded(item));
}

template <class T>
T decodeFile(const fs::path& path, const std::string& text) {
    try {
        return decodeJson<T>(parseJsonText(text));
    } catch (const JsonDecodingError& error) {
        throw ShowBundleDecodingError(path, error);
    }
}

/// The file's value, or none when there is no file at the path.
template <class T>
std::optional<T> readIfPresent(const fs::path& path) {
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) return std::nullopt;
    return decodeFile<T>(path, *text);
}

/// The values of every "json" file in the folder, in listing order; any file that
/// cannot be read or decoded fails the whole read.
template <class T>
std::vector<T> readItemFiles(const fs::path& folder) {
    std::vector<T> items;
    for (const fs::path& entry : jsonEntries(folder)) {
        std::optional<T> item = readIfPresent<T>(entry);
        if (!item) throw FileError::fromErrno(entry, "read", ENOENT);
        items.push_back(std::move(*item));
    }
    return items;
}

} // namespace

fs::path ShowBundleIO::defaultBundleURL(std::string_view name, const fs::path& baseDirectory) {
    return baseDirectory / (SafeRelativePath::entryName(name) + std::string(kBundleExtension));
}

fs::path ShowBundleIO::mediaDirectory(const fs::path& showFolder) {
    return showFolder / ShowBundlePaths::mediaDirectory;
}

void ShowBundleIO::save(const ShowDocument& document, const fs::path& folder) {
    createFolder(folder);
    writeIfChanged(folder / ShowBundlePaths::manifest, encoded(document.manifest));
    writeIfChanged(folder / ShowBundlePaths::network, encoded(document.manifest.network));
    writeIfChanged(folder / ShowBundlePaths::groups, encoded(document.groups));

    // The show-level groups are the only groups on disk.
    std::vector<Song> songs;
    songs.reserve(document.songs.size());
    for (const Song& song : document.songs)
        songs.push_back(ShowGroupDefaults::stripLegacySongGroups(song, document.groups));
    writeItemFiles(folder / ShowBundlePaths::songsDirectory, songs);
    writeItemFiles(folder / ShowBundlePaths::playlistsDirectory, document.playlists);

    createFolder(mediaDirectory(folder));
    createFolder(folder / ShowBundlePaths::automationDirectory);
}

ShowDocument ShowBundleIO::load(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) throw ShowBundleIOError::invalidBundle();

    std::optional<ShowManifest> manifest = readIfPresent<ShowManifest>(folder / ShowBundlePaths::manifest);
    if (!manifest) throw ShowBundleIOError::missingManifest();
    if (manifest->schemaVersion > SchemaVersion(SchemaVersion::initial).rawValue())
        throw ShowBundleIOError::unsupportedSchema(manifest->schemaVersion);
    if (auto network = readIfPresent<NetworkSettings>(folder / ShowBundlePaths::network))
        manifest->network = std::move(*network);

    std::vector<Song> songs = readItemFiles<Song>(folder / ShowBundlePaths::songsDirectory);
    const LocalizedStandardOrder titleOrder(Loc::language().rawValue(), LocalizedStandardOrder::DigitRuns::asText);
    std::stable_sort(songs.begin(), songs.end(),
                     [&titleOrder](const Song& a, const Song& b) { return titleOrder(a.title, b.title); });
    std::vector<Playlist> playlists = readItemFiles<Playlist>(folder / ShowBundlePaths::playlistsDirectory);
    std::vector<TrackGroup> groups =
        readIfPresent<std::vector<TrackGroup>>(folder / ShowBundlePaths::groups).value_or(std::vector<TrackGroup>{});

    auto migrated = ShowGroupDefaults::migrateLegacyGroups(std::move(groups), std::move(songs));
    return ShowDocument{std::move(*manifest), std::move(migrated.groups), std::move(migrated.songs),
                        std::move(playlists)};
}

std::set<std::string> ShowBundleIO::referencedMediaRelativePaths(const ShowDocument& document) {
    std::set<std::string> paths;
    const auto add = [&paths](const std::optional<std::string>& path) {
        if (path && !path->empty()) paths.insert(*path);
    };
    for (const Song& song : document.songs) {
        for (const TrackDefinition& track : song.tracks) {
            add(track.mediaRelativePath);
            add(track.videoSourceRelativePath);
        }
    }
    add(document.manifest.videoPlaceholderRelativePath);
    add(document.manifest.videoPlaceholderSourceRelativePath);
    return paths;
}

void ShowBundleIO::copyReferencedMedia(const fs::path& sourceFolder, const fs::path& destinationFolder,
                                       const ShowDocument& document) {
    const fs::path sourceMedia = mediaDirectory(sourceFolder);
    const fs::path destinationMedia = mediaDirectory(destinationFolder);
    createFolder(destinationMedia);
    for (const std::string& path : referencedMediaRelativePaths(document)) {
        const std::optional<fs::path> from = SafeRelativePath::join(sourceMedia, path);
        const std::optional<fs::path> to = SafeRelativePath::join(destinationMedia, path);
        if (!from || !to) continue;
        std::error_code error;
        if (!fs::exists(*from, error)) continue;
        // Copying a file onto itself would first delete the only copy.
        if (fs::equivalent(*from, *to, error)) continue;
        createFolder(to->parent_path());
        fs::remove_all(*to, error);
        if (error) throw FileError::fromErrno(*to, "remove", error.value());
        if (!fs::copy_file(*from, *to, error)) {
            std::error_code ignored;
            fs::remove(*to, ignored);
            throw FileError::fromErrno(*to, "copy a file to", error.value());
        }
    }
}

} // namespace cadenzio
