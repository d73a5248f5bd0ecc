#include "core/showfiles/ShowBundleIO.hpp"

#include "core/import/FileNameParts.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "core/localization/Localization.hpp"
#include "core/model/SchemaVersion.hpp"
#include "core/model/ShowGroupDefaults.hpp"
#include "core/model/SongTagBounds.hpp"
#include "core/showfiles/ShowBundleDecodingError.hpp"
#include "core/showfiles/ShowBundleIOError.hpp"
#include "core/showfiles/ShowBundlePaths.hpp"
#include "core/text/LocalizedStandardOrder.hpp"

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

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

/// The file's bytes, or none when it cannot be read.
std::optional<std::string> bytesIfReadable(const fs::path& path) {
    try {
        return readWholeFile(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

/// Leaves a file that already holds exactly these bytes untouched, so that it keeps
/// its modification time; otherwise replaces it atomically (a link at the path is
/// replaced, never written through). `existing` is what the file holds now, none
/// when it is missing or unreadable. A file larger than the reader reads is never
/// written: the folder would no longer read.
void writeIfChanged(const fs::path& path, const std::string& bytes, const std::optional<std::string>& existing) {
    if (existing == bytes) return;
    if (bytes.size() > maxWholeFileBytes) throw FileError::fromErrno(path, "write", EFBIG);
    writeFileAtomically(path, bytes, {.createParents = false});
}

void writeIfChanged(const fs::path& path, const std::string& bytes) {
    writeIfChanged(path, bytes, bytesIfReadable(path));
}

/// Refuses a folder of the show that leads out of it through a symbolic link, so
/// that nothing is written or removed outside the show folder.
void requireInside(const fs::path& showFolder, const fs::path& folder) {
    std::error_code error;
    const fs::path root = fs::canonical(showFolder, error);
    const fs::path resolved = error ? fs::path() : fs::canonical(folder, error);
    if (error) throw FileError::fromErrno(folder, "write into", error.value());
    if (std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end()).first != root.end())
        throw FileError(folder, "Could not write into " + folder.string() + ": it leads out of the show folder");
}

/// The value of a file's text. A song file may hold far more tags than a song
/// keeps: those are passed over as the text is parsed, never built into values.
template <class T>
T decodeText(const std::string& text) {
    if constexpr (std::is_same_v<T, Song>)
        return decodeJson<T>(parseJsonText(text, SongTagBounds::songTextCap()));
    else
        return decodeJson<T>(parseJsonText(text));
}

template <class T>
T decodeFile(const fs::path& path, const std::string& text) {
    try {
        return decodeText<T>(text);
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

/// A song or playlist file and the id and title of what it holds.
struct HeldItem {
    fs::path path;
    Uuid id;
    std::string title;
};

template <class T>
HeldItem heldItem(const fs::path& path, const T& item) {
    if constexpr (std::is_same_v<T, Song>)
        return {path, item.id, item.title};
    else
        return {path, item.id, {}};
}

/// The positions of the files in the order the reader takes them: songs by title
/// (files of titles that compare equal as listed), playlists as listed.
template <class T>
std::vector<std::size_t> readingOrder(const std::vector<HeldItem>& held) {
    std::vector<std::size_t> order(held.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if constexpr (std::is_same_v<T, Song>) {
        const LocalizedStandardOrder titleOrder(Loc::language().rawValue(), LocalizedStandardOrder::DigitRuns::asText);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return titleOrder(held[a].title, held[b].title); });
    }
    return order;
}

/// Of files that hold the same item, the one taken first is used; each later one
/// is "shadowed" by it and is never written or removed.
struct Shadowing {
    std::map<Uuid, fs::path> usedFile;       ///< the file each item is read from
    std::map<fs::path, fs::path> shadowedBy; ///< shadowed file → the file used instead
};

Shadowing shadowing(const std::vector<HeldItem>& held, const std::vector<std::size_t>& readingOrder) {
    Shadowing result;
    for (const std::size_t i : readingOrder) {
        const auto [used, isFirst] = result.usedFile.emplace(held[i].id, held[i].path);
        if (!isFirst) result.shadowedBy.emplace(held[i].path, used->second);
    }
    return result;
}

/// "<id>.json" in the folder.
fs::path itemFile(const fs::path& folder, const Uuid& id) {
    return folder / (id.string() + "." + std::string(kJsonExtension));
}

/// Writes one file per item: "<id>.json", except where that file holds a shadowed
/// copy of an item; the item is then written back to the file it was read from.
/// Removes the other "json" files, but never a shadowed one, so that no copy of an
/// item is lost that the save did not write back.
template <class T>
void writeItemFiles(const fs::path& showFolder, const fs::path& folder, const std::vector<T>& items) {
    createFolder(folder);
    requireInside(showFolder, folder);
    std::map<Uuid, std::string> encodedItems;
    std::map<fs::path, const T*> namedAfter;
    for (const T& item : items) {
        encodedItems.insert_or_assign(item.id, encoded(item));
        namedAfter.insert_or_assign(itemFile(folder, item.id), &item);
    }

    // What each file holds now; a file whose bytes are those of the item it is
    // named after is taken unread.
    std::map<fs::path, std::optional<std::string>> existing;
    std::vector<HeldItem> held;
    for (const fs::path& entry : jsonEntries(folder)) {
        const std::optional<std::string>& bytes = existing[entry] = bytesIfReadable(entry);
        if (!bytes) continue;
        const auto named = namedAfter.find(entry);
        if (named != namedAfter.end() && encodedItems.at(named->second->id) == *bytes) {
            held.push_back(heldItem(entry, *named->second));
            continue;
        }
        try {
            held.push_back(heldItem(entry, decodeText<T>(*bytes)));
        } catch (const JsonDecodingError&) {
        }
    }
    const Shadowing shadows = shadowing(held, readingOrder<T>(held));

    std::map<Uuid, fs::path> targets;
    std::set<fs::path> written;
    for (const auto& [id, bytes] : encodedItems) {
        fs::path target = itemFile(folder, id);
        if (shadows.shadowedBy.contains(target)) {
            const auto source = shadows.usedFile.find(id);
            if (source == shadows.usedFile.end())
                throw FileError(target, "Could not write " + target.string() + ": it holds another copy of an item");
            target = source->second;
        }
        written.insert(target);
        targets.emplace(id, std::move(target));
    }
    for (const auto& [entry, bytes] : existing) {
        if (written.contains(entry) || shadows.shadowedBy.contains(entry)) continue;
        std::error_code error;
        fs::remove_all(entry, error);
        if (error) throw FileError::fromErrno(entry, "remove", error.value());
    }
    for (const T& item : items) {
        const fs::path& target = targets.at(item.id);
        const auto known = existing.find(target);
        writeIfChanged(target, encodedItems.at(item.id), known == existing.end() ? std::nullopt : known->second);
    }
}

/// The items of every "json" file in the folder in the reader's order, one per
/// id: of files that hold the same item the first is used, and a notice names
/// the other. Any file that cannot be read or decoded fails the whole read.
template <class T>
std::vector<T> readItemFiles(const fs::path& folder, std::vector<LocalizedText>& notices) {
    std::vector<T> listed;
    std::vector<HeldItem> held;
    for (const fs::path& entry : jsonEntries(folder)) {
        std::optional<T> item = readIfPresent<T>(entry);
        if (!item) throw FileError::fromErrno(entry, "read", ENOENT);
        held.push_back(heldItem(entry, *item));
        listed.push_back(std::move(*item));
    }
    const std::vector<std::size_t> order = readingOrder<T>(held);
    const Shadowing shadows = shadowing(held, order);
    std::vector<T> items;
    std::map<Uuid, std::string> usedTitles;
    for (const std::size_t i : order) {
        const auto shadowed = shadows.shadowedBy.find(held[i].path);
        if (shadowed == shadows.shadowedBy.end()) {
            usedTitles.emplace(held[i].id, held[i].title);
            items.push_back(std::move(listed[i]));
            continue;
        }
        const std::string used = shadowed->second.filename().string();
        const std::string kept = held[i].path.filename().string();
        if constexpr (std::is_same_v<T, Song>)
            notices.push_back(
                LocalizedText("The files “%@” and “%@” hold the same song “%@”. The first is used; the other is "
                              "kept as it is.",
                              used, kept, usedTitles.at(held[i].id)));
        else
            notices.push_back(
                LocalizedText("The files “%@” and “%@” hold the same playlist. The first is used; the other is "
                              "kept as it is.",
                              used, kept));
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
    writeItemFiles(folder, folder / ShowBundlePaths::songsDirectory, songs);
    writeItemFiles(folder, folder / ShowBundlePaths::playlistsDirectory, document.playlists);

    createFolder(mediaDirectory(folder));
    createFolder(folder / ShowBundlePaths::automationDirectory);
}

ShowDocument ShowBundleIO::load(const fs::path& folder) { return loadWithNotices(folder).document; }

ShowBundleIO::Loaded ShowBundleIO::loadWithNotices(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) throw ShowBundleIOError::invalidBundle();

    std::optional<ShowManifest> manifest = readIfPresent<ShowManifest>(folder / ShowBundlePaths::manifest);
    if (!manifest) throw ShowBundleIOError::missingManifest();
    if (manifest->schemaVersion > SchemaVersion(SchemaVersion::initial).rawValue())
        throw ShowBundleIOError::unsupportedSchema(manifest->schemaVersion);
    if (auto network = readIfPresent<NetworkSettings>(folder / ShowBundlePaths::network))
        manifest->network = std::move(*network);

    std::vector<LocalizedText> notices;
    std::vector<Song> songs = readItemFiles<Song>(folder / ShowBundlePaths::songsDirectory, notices);
    std::vector<Playlist> playlists = readItemFiles<Playlist>(folder / ShowBundlePaths::playlistsDirectory, notices);
    std::vector<TrackGroup> groups =
        readIfPresent<std::vector<TrackGroup>>(folder / ShowBundlePaths::groups).value_or(std::vector<TrackGroup>{});

    auto migrated = ShowGroupDefaults::migrateLegacyGroups(std::move(groups), std::move(songs));
    return {
        ShowDocument{std::move(*manifest), std::move(migrated.groups), std::move(migrated.songs), std::move(playlists)},
        std::move(notices)};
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
        requireInside(destinationFolder, to->parent_path());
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
