#include "core/showfiles/ShowPackage.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"
#include "core/io/FileReplacedError.hpp"
#include "core/showfiles/PackedFile.hpp"
#include "core/showfiles/ShowPackageError.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"
#include "core/showfiles/ShowPackagePipeline.hpp"
#include "core/showfiles/ShowPackageRecords.hpp"
#include "core/showfiles/ShowPackageTemporaries.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <set>
#include <string_view>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using Format = ShowPackageFormat;
using Entry = ShowPackageFormat::Entry;

/// Progress over the plaintext bytes of one operation.
struct Progression {
    const ShowPackage::Progress& callback;
    double total = 1;
    /// Plaintext bytes of the files whose steps have been added.
    std::uint64_t added = 0;

    void report(std::uint64_t done) const {
        if (callback) callback(static_cast<double>(done) / total);
    }
};

double progressTotal(std::uint64_t bytes) { return bytes <= 1 ? 1.0 : static_cast<double>(bytes); }

std::vector<PackedFile> listFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::path resolved = fs::canonical(folder, ec);
    if (ec) throw FileError::fromErrno(folder, "read the folder", ec.value());
    return PackedFile::regularFiles(resolved);
}

/// Whether the path is a kept one, or lies below or above one: a file there would put
/// one entry of the file below the path of another.
bool liesOnKeptPath(const std::string& path, const std::set<std::string>& kept) {
    if (kept.contains(path)) return true;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (kept.contains(path.substr(0, slash))) return true;
    // The paths below it come right after it in byte order.
    const std::string folder = path + "/";
    const auto below = kept.lower_bound(folder);
    return below != kept.end() && below->starts_with(folder);
}

/// Adds the steps that write one file as an entry at `offset`: its nonce, then its chunk
/// records, each read and sealed by a worker and written here in order, reporting progress
/// after each. Returns the entry as it will be once its steps are finished.
Entry addEntry(const PackedFile& source, std::uint64_t offset, ShowPackagePipeline& pipeline, FileHandle& package,
               Progression& progression) {
    using Buffer = ShowPackagePipeline::Buffer;
    Entry entry{source.relativePath, {}, offset, Format::EntryNonce{}.size(), source.size, source.modifiedMs};
    Format::randomBytes(entry.nonce);
    pipeline.add({}, [&package, offset, nonce = entry.nonce](Buffer&) {
        package.seek(offset);
        package.write(nonce);
    });
    const auto file = std::make_shared<const FileHandle>(FileHandle::openForReading(source.url));
    for (std::uint64_t at = 0, index = 0; at < source.size; at += ShowPackage::chunkSize, ++index) {
        const auto size = static_cast<std::size_t>(std::min(source.size - at, ShowPackage::chunkSize));
        entry.length += ShowPackageRecords::recordSize(size);
        pipeline.add(
            [file, at, size, aad = Format::chunkAAD(entry.nonce, index)](AesGcm& cipher, Buffer& record) {
                record.resize(ShowPackageRecords::recordSize(size));
                const auto plaintext = std::span(record).subspan(ShowPackageRecords::plaintextOffset, size);
                if (file->readUpToAt(at, plaintext) != size)
                    throw FileError(file->path(),
                                    "Could not read " + file->path().string() + ": it became shorter while packing.");
                ShowPackageRecords::sealInPlace(cipher, record, aad);
            },
            [&package, &progression, done = progression.added + at + size](Buffer& record) {
                package.write(record);
                progression.report(done);
            },
            size);
    }
    progression.added += source.size;
    return entry;
}

/// Writes the files as entries one after another from `offset` on; returns the entries.
std::vector<Entry> writeEntries(const std::vector<const PackedFile*>& files, std::uint64_t offset,
                                const AesGcm::Key& key, FileHandle& package, Progression& progression) {
    std::vector<Entry> entries;
    entries.reserve(files.size());
    ShowPackagePipeline pipeline(key);
    pipeline.run([&] {
        for (const PackedFile* file : files) {
            entries.push_back(addEntry(*file, offset, pipeline, package, progression));
            offset += entries.back().length;
        }
    });
    return entries;
}

void writeIndexOffset(FileHandle& package, std::uint64_t indexOffset) {
    std::uint8_t field[8];
    Format::putUInt64(field, indexOffset);
    package.seek(Format::indexOffsetPosition);
    package.write(field);
}

/// Deletes the temporary file of a pack that did not finish.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!kept_) ShowPackageTemporaries::remove(path_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    fs::path path_;
    bool kept_ = false;
};

/// Cuts a file that is being appended to back to its old length, unless told that
/// what was appended is to stay: a failed update (on a full disk, above all) leaves
/// the file as it was and gives the space back.
class Appending {
public:
    Appending(FileHandle& file, std::uint64_t oldSize) : file_(file), oldSize_(oldSize) {}
    ~Appending() {
        if (kept_) return;
        try {
            file_.truncate(oldSize_);
        } catch (const FileError&) {
        }
    }
    Appending(const Appending&) = delete;
    Appending& operator=(const Appending&) = delete;

    void keep() { kept_ = true; }

private:
    FileHandle& file_;
    std::uint64_t oldSize_;
    bool kept_ = false;
};

struct DeadSpace {
    unsigned __int128 dead = 0;
    std::uint64_t fileSize = 0;
    /// More than a quarter of the file would be unreferenced.
    bool tooMuch() const { return fileSize < 4 * dead; }
};

DeadSpace deadSpace(const Format::Index& old, const std::set<std::string>& supersededPaths) {
    unsigned __int128 referenced = 0, superseded = 0;
    for (const Entry& entry : old.entries) {
        referenced += entry.length;
        if (supersededPaths.contains(entry.path)) superseded += entry.length;
    }
    const unsigned __int128 outside = Format::headerSize + referenced;
    const unsigned __int128 gap = old.fileSize > outside ? old.fileSize - outside : 0;
    return {std::max<unsigned __int128>(old.indexRecordLength, gap) + superseded, old.fileSize};
}

/// The index order of the entries: by path, as their UTF-8 bytes compare.
void sortByPath(std::vector<Entry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
}

/// Copies an entry's bytes as they are from the file that holds it to `offset` of
/// another file sealed under the same key; returns the entry as it is there.
Entry copyEntry(const Entry& entry, const FileHandle& from, std::uint64_t offset, FileHandle& to) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(entry.length, ShowPackage::chunkSize)));
    to.seek(offset);
    for (std::uint64_t at = 0; at < entry.length;) {
        const auto part = std::span(buffer).first(
            static_cast<std::size_t>(std::min<std::uint64_t>(entry.length - at, buffer.size())));
        if (from.readUpToAt(entry.offset + at, part) != part.size()) throw ShowPackageError::corrupted();
        to.write(part);
        at += part.size();
    }
    Entry copied = entry;
    copied.offset = offset;
    return copied;
}

/// Entries of another file to be written as they are, under its salt.
struct Carried {
    const FileHandle* file = nullptr;
    std::vector<Entry> entries;
};

/// Gives a finished pack its target's name: renames the temporary file, or keeps it
/// (`keep`) when what lies at its name by then is not the pack any more.
using Placing = std::function<void(TemporaryFile& temporary)>;

/// Replaces whatever is at the target.
Placing overTarget(const fs::path& target) {
    return [target](TemporaryFile& temporary) {
        if (::rename(temporary.path().c_str(), target.c_str()) != 0)
            throw FileError::fromErrno(target, "replace", errno);
    };
}

/// Takes the target's name only while nothing is there.
Placing whereNothingIs(const fs::path& target) {
    return [target](TemporaryFile& temporary) {
        if (renameWithoutReplacing(temporary.path(), target)) return;
        if (errno == EEXIST) throw FileReplacedError(target);
        throw FileError::fromErrno(target, "replace", errno);
    };
}

bool exchange(const fs::path& a, const fs::path& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

/// Takes the name of the open file `replaced` only while that name still leads to
/// it: the two are exchanged in one step, and when what came out from under the
/// name is another file (put there meanwhile), it goes back. Where the file system
/// cannot exchange, the name is looked at right before a plain rename.
Placing inPlaceOf(const FileHandle& replaced) {
    return [&replaced](TemporaryFile& temporary) {
        const fs::path& target = replaced.path();
        if (!exchange(temporary.path(), target)) {
            if (errno == ENOENT) throw FileReplacedError(target);
            if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                throw FileError::fromErrno(target, "replace", errno);
            if (!replaced.isReachedBy(target)) throw FileReplacedError(target);
            return overTarget(target)(temporary);
        }
        // The temporary name now holds what was at the target.
        if (replaced.isReachedBy(temporary.path())) {
            ShowPackageTemporaries::remove(temporary.path());
            temporary.keep();
            return;
        }
        if (!exchange(temporary.path(), target) && ::rename(temporary.path().c_str(), target.c_str()) != 0)
            temporary.keep(); // somebody else's file: never removed
        throw FileReplacedError(target);
    };
}

/// Writes a new packed file of the files, and of the carried entries after them,
/// under a temporary name beside the target, and then gives it the target's name.
/// Returns the version written: the new file, wherever its name went.
FileIdentity packFiles(const std::vector<PackedFile>& files, const fs::path& target, ShowPackage::Kind kind,
                       const Format::Salt& salt, const Carried& carried, const ShowPackage::Progress& progress,
                       const ShowPackageKeys& keys, const Placing& place, const ShowPackage::Committing& committing) {
    std::uint64_t bytes = 0;
    for (const PackedFile& file : files) bytes += file.size;
    Progression progression{progress, progressTotal(bytes)};

    TemporaryFile temporary(ShowPackageTemporaries::packing(target));
    FileHandle package = FileHandle::createNew(temporary.path());
    const AesGcm::Key key = Format::derivedKey(salt, kind, keys);
    package.write(Format::header(kind, salt, 0));

    std::vector<const PackedFile*> sources;
    for (const PackedFile& file : files) sources.push_back(&file);
    std::vector<Entry> entries = writeEntries(sources, Format::headerSize, key, package, progression);
    std::uint64_t indexOffset = Format::headerSize;
    for (const Entry& entry : entries) indexOffset += entry.length;
    for (const Entry& entry : carried.entries) {
        entries.push_back(copyEntry(entry, *carried.file, indexOffset, package));
        indexOffset += entry.length;
    }
    sortByPath(entries);
    package.seek(indexOffset);
    ShowPackageRecords records(key);
    const Sha256Digest digest = Format::versionDigest(Format::header(kind, salt, indexOffset),
                                                      Format::writeIndex(entries, records, kind, package));
    writeIndexOffset(package, indexOffset);
    package.sync();
    package.close();

    FileIdentity packed = FileHandle::openForReading(temporary.path()).identity();
    packed.contents = digest;
    if (committing) committing(packed);
    place(temporary);
    temporary.keep();
    syncFolder(target.parent_path());
    if (progress) progress(1.0);
    return packed;
}

Format::Salt newSalt() {
    Format::Salt salt;
    Format::randomBytes(salt);
    return salt;
}

FileIdentity packFolder(const fs::path& folder, const fs::path& target, ShowPackage::Kind kind,
                        const ShowPackage::Progress& progress, const ShowPackageKeys& keys, const Placing& place,
                        const ShowPackage::Committing& committing = {}) {
    return packFiles(listFolder(folder), target, kind, newSalt(), {}, progress, keys, place, committing);
}

/// The folder's files but those at, below or above the kept paths.
std::vector<PackedFile> listFolderBut(const fs::path& folder, const std::set<std::string>& kept) {
    std::vector<PackedFile> files = listFolder(folder);
    std::erase_if(files, [&](const PackedFile& file) { return liesOnKeptPath(file.relativePath, kept); });
    return files;
}

/// The open package for writing: itself, or the file at its name opened again,
/// which must be the same file.
FileHandle forWriting(FileHandle package) {
    if (package.isWritable()) return package;
    FileHandle writable = FileHandle::openForUpdating(package.path());
    if (!writable.identity().isSameFileAs(package.identity())) throw FileReplacedError(package.path());
    return writable;
}

} // namespace

std::optional<ShowPackage::Kind> ShowPackage::kind(const fs::path& file) {
    try {
        FileHandle handle = FileHandle::openForReading(file);
        std::uint8_t magic[Format::magicSize];
        if (handle.readUpTo(magic) != sizeof magic) return std::nullopt;
        for (const Kind candidate : allShowPackageKinds)
            if (std::string_view(reinterpret_cast<const char*>(magic), sizeof magic) == showPackageMagic(candidate))
                return candidate;
    } catch (const FileError&) {
    }
    return std::nullopt;
}

std::optional<FileIdentity> ShowPackage::identity(const fs::path& package) {
    // The digest first: a version written between the two readings is never taken
    // for the one whose index was read, whatever times the file system keeps.
    const std::optional<Sha256Digest> index = Format::indexDigest(package);
    std::optional<FileIdentity> identity = FileIdentity::of(package);
    if (identity) identity->contents = index;
    return identity;
}

FileIdentity ShowPackage::identity(const FileHandle& package) {
    FileIdentity identity = package.identity();
    identity.contents = Format::indexDigest(package);
    return identity;
}

FileIdentity ShowPackage::pack(const fs::path& folder, const fs::path& target, Kind kind, const Progress& progress,
                               const ShowPackageKeys& keys) {
    return packFolder(folder, target, kind, progress, keys, overTarget(target));
}

FileIdentity ShowPackage::packWhereNothingIs(const fs::path& folder, const fs::path& target, Kind kind,
                                             const Progress& progress, const ShowPackageKeys& keys) {
    return packFolder(folder, target, kind, progress, keys, whereNothingIs(target));
}

FileIdentity ShowPackage::packCarrying(const fs::path& folder, const fs::path& target, Kind kind,
                                       const std::set<std::string>& kept, const FileHandle* from,
                                       const Progress& progress, const ShowPackageKeys& keys) {
    Carried carried{from, {}};
    Format::Salt salt = newSalt();
    if (from) {
        const Format::Index held = Format::readIndex(*from, kind, keys);
        for (const Entry& entry : held.entries)
            if (kept.contains(entry.path)) carried.entries.push_back(entry);
        // Their records open under the key of that file's salt only.
        if (!carried.entries.empty()) salt = held.salt;
    }
    return packFiles(listFolderBut(folder, kept), target, kind, salt, carried, progress, keys, overTarget(target), {});
}

void ShowPackage::checkReadable(const fs::path& package, Kind kind, const ShowPackageKeys& keys) {
    Format::readIndex(package, kind, keys);
}

void ShowPackage::update(const fs::path& folder, const fs::path& package, Kind kind, const Progress& progress,
                         const ShowPackageKeys& keys, const std::set<std::string>& kept) {
    std::optional<FileHandle> file;
    try {
        file = FileHandle::openForReadingIfPresent(package);
    } catch (const FileError&) {
        // Unreadable, it is packed anew, unless it carries what the folder lacks.
        if (!kept.empty()) throw;
        pack(folder, package, kind, progress, keys);
        return;
    }
    if (!file) {
        pack(folder, package, kind, progress, keys);
        return;
    }
    update(folder, std::move(*file), kind, progress, keys, kept);
}

FileIdentity ShowPackage::update(const fs::path& folder, FileHandle package, Kind kind, const Progress& progress,
                                 const ShowPackageKeys& keys, const std::set<std::string>& kept,
                                 const Committing& committing) {
    const Placing replace = inPlaceOf(package);
    Format::Index old;
    try {
        old = Format::readIndex(package, kind, keys);
    } catch (const std::exception&) {
        // A new pack takes only what the folder holds: what the file carries would be lost.
        if (!kept.empty()) throw;
        return packFolder(folder, package.path(), kind, progress, keys, replace, committing);
    }
    const std::vector<PackedFile> files = listFolderBut(folder, kept);

    // The paths come from the file: ordered lookups cost the same whatever they are,
    // where hash tables take quadratic time over paths chosen to hash alike.
    std::map<std::string_view, const Entry*> oldByPath;
    for (const Entry& entry : old.entries) oldByPath.emplace(entry.path, &entry);
    std::set<std::string> supersededPaths;
    std::vector<const PackedFile*> changed;
    for (const PackedFile& file : files) {
        const auto found = oldByPath.find(file.relativePath);
        if (found != oldByPath.end() && found->second->size == file.size &&
            found->second->modifiedMs == file.modifiedMs) {
            oldByPath.erase(found);
            continue;
        }
        if (found != oldByPath.end()) oldByPath.erase(found);
        changed.push_back(&file);
        supersededPaths.insert(file.relativePath);
    }
    // What is left in the lookup names no listed file: removed, unless it is carried over.
    bool carries = false;
    for (const auto& [path, entry] : oldByPath) {
        if (kept.contains(std::string(path)))
            carries = true;
        else
            supersededPaths.emplace(path);
    }
    if (supersededPaths.empty()) {
        if (!package.isReachedBy(package.path())) throw FileReplacedError(package.path());
        if (progress) progress(1.0);
        return identity(package);
    }
    if (deadSpace(old, supersededPaths).tooMuch()) {
        if (!carries) return packFolder(folder, package.path(), kind, progress, keys, replace, committing);
        // Packed anew under the file's own salt, and so its own key: the carried
        // entries' records are copied as they are and still open.
        Carried carried{&package, {}};
        for (const Entry& entry : old.entries)
            if (kept.contains(entry.path) && !supersededPaths.contains(entry.path)) carried.entries.push_back(entry);
        return packFiles(files, package.path(), kind, old.salt, carried, progress, keys, replace, committing);
    }

    std::vector<Entry> entries;
    for (const Entry& entry : old.entries)
        if (!supersededPaths.contains(entry.path)) entries.push_back(entry);

    FileHandle file = forWriting(std::move(package));
    const AesGcm::Key key = Format::derivedKey(old.salt, kind, keys);
    std::uint64_t append = file.seekToEnd();
    Appending appending(file, append);
    std::uint64_t bytes = 0;
    for (const PackedFile* source : changed) bytes += source->size;
    Progression progression{progress, progressTotal(bytes)};
    for (Entry& entry : writeEntries(changed, append, key, file, progression)) {
        append += entry.length;
        entries.push_back(std::move(entry));
    }
    sortByPath(entries);
    file.seek(append);
    ShowPackageRecords records(key);
    const Sha256Digest digest =
        Format::versionDigest(Format::header(kind, old.salt, append), Format::writeIndex(entries, records, kind, file));
    // The new entries and index are durable before the header points at them.
    file.sync();
    if (committing) {
        FileIdentity version = file.identity();
        version.contents = digest;
        committing(version);
    }
    writeIndexOffset(file, append);
    // The header now points at the new index (a write that failed changed nothing).
    appending.keep();
    file.sync();
    // Written through the descriptor: another file put at the name meanwhile did not get it.
    if (!file.isReachedBy(file.path())) throw FileReplacedError(file.path());
    if (progress) progress(1.0);
    FileIdentity written = file.identity();
    written.contents = digest;
    return written;
}

} // namespace cadenzio
