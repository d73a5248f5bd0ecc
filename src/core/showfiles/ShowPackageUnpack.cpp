#include "core/showfiles/ShowPackage.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"
#include "core/io/FolderHandle.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/showfiles/PackedFile.hpp"
#include "core/showfiles/ShowPackageError.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"
#include "core/showfiles/ShowPackagePipeline.hpp"
#include "core/showfiles/ShowPackageRecords.hpp"
#include "core/showfiles/ShowPackageTemporaries.hpp"
#include "core/text/UnicodeText.hpp"

#include <algorithm>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using Format = ShowPackageFormat;
using Entry = ShowPackageFormat::Entry;

constexpr int kLegacyVersion = 1;
constexpr std::size_t kLegacyHeaderSize = 22;
constexpr std::uint8_t kLegacyFileRecord = 1;
constexpr std::uint8_t kLegacyEndRecord = 2;

/// True when the folder lists at least one entry; a folder that cannot be listed counts as empty.
bool holdsAnything(const fs::path& folder) {
    std::error_code ec;
    const fs::directory_iterator listing(folder, ec);
    return !ec && listing != fs::directory_iterator();
}

/// The destination created, with its symbolic links resolved.
fs::path createRoot(const fs::path& destination) {
    std::error_code ec;
    fs::create_directories(destination, ec);
    if (ec) throw FileError::fromErrno(destination, "create the folder", ec.value());
    fs::path root = fs::canonical(destination, ec);
    if (ec) throw FileError::fromErrno(destination, "create the folder", ec.value());
    return root;
}

/// Refuses a stored path that is empty, absolute, has an empty, "." or ".." component,
/// or holds a NUL (which would cut the name short, so that the entry lands under
/// another name). Refuses as well a path too long to be named below the root: made
/// one folder at a time it would fit, but the folder could then never be packed
/// again, nor its file be read, by path.
void checkPath(const std::string& path, const fs::path& root) {
    if (!SafeRelativePath::isSafe(path) || !SafeRelativePath::fitsBelow(root, path))
        throw ShowPackageError::unsafePath(path);
}

/// An empty file at the stored path below the root, its folders created, open for writing.
FileHandle createTarget(const std::string& path, const FolderHandle& root) {
    checkPath(path, root.path());
    const fs::path relative(path);
    return root.createFolders(relative.parent_path()).createOrTruncate(relative.filename());
}

/// Removes the file at the stored path below the root, if there is one.
void removeTarget(const std::string& path, const FolderHandle& root) {
    const fs::path relative(path);
    try {
        root.openFolder(relative.parent_path()).removeFile(relative.filename());
    } catch (const FileError&) {
    }
}

void report(const ShowPackage::Progress& progress, double fraction) {
    if (progress) progress(std::min(fraction, 1.0));
}

/// Entries in file order. A writer never lets two entries share bytes, so entries that
/// overlap can only be crafted, for instance to extract one stored file many times over.
std::vector<Entry> entriesInFileOrder(std::vector<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].offset < entries[i - 1].offset + entries[i - 1].length) throw ShowPackageError::corrupted();
    return entries;
}

/// Hands each record's plaintext of an entry, in order, with the bytes of the entry
/// consumed once that record is read.
using RecordTaker = std::function<void(std::span<const std::uint8_t> plaintext, std::uint64_t consumed)>;

/// Adds the steps that read one entry's chunk records, each read and opened by a worker
/// and handed to `take` here in order. The framing is walked here, so that a record's
/// length is known before it is read; every check fails at its place in the order.
void addEntryReading(const Entry& entry, const FileHandle& package, std::uint64_t packageSize,
                     ShowPackagePipeline& pipeline, const RecordTaker& take) {
    using Buffer = ShowPackagePipeline::Buffer;
    Format::EntryNonce nonce;
    if (package.readUpToAt(entry.offset, nonce) != nonce.size() || nonce != entry.nonce)
        throw ShowPackageError::corrupted();
    std::uint64_t remaining = entry.size;
    std::uint64_t consumed = nonce.size();
    for (std::uint64_t chunk = 0; remaining > 0; ++chunk) {
        const std::uint64_t at = entry.offset + consumed;
        const std::uint32_t body = ShowPackageRecords::bodyLengthAt(package, at, packageSize);
        const std::uint64_t plaintext = body - AesGcm::overhead;
        consumed += std::uint64_t{body} + 4;
        if (plaintext > remaining || consumed > entry.length) throw ShowPackageError::corrupted();
        pipeline.add(
            [&package, at, body, aad = Format::chunkAAD(nonce, chunk)](AesGcm& cipher, Buffer& record) {
                record.resize(body);
                if (package.readUpToAt(at + 4, record) != body) throw ShowPackageError::corrupted();
                ShowPackageRecords::openInPlace(cipher, record, aad);
            },
            [take, consumed](Buffer& record) {
                take(std::span(record).subspan(AesGcm::nonceSize, record.size() - AesGcm::overhead), consumed);
            },
            body);
        remaining -= plaintext;
    }
    // Also an empty file's entry must be its nonce alone.
    if (consumed != entry.length) throw ShowPackageError::corrupted();
}

/// Adds the steps that extract one entry: creating its file, then its chunk records,
/// reporting progress after each.
void addExtraction(const Entry& entry, const FileHandle& package, std::uint64_t packageSize, const FolderHandle& root,
                   std::optional<FileHandle>& target, ShowPackagePipeline& pipeline,
                   const ShowPackage::Progress& progress, std::uint64_t done, double total) {
    using Buffer = ShowPackagePipeline::Buffer;
    pipeline.add({}, [&target, &root, &path = entry.path](Buffer&) { target = createTarget(path, root); });
    addEntryReading(entry, package, packageSize, pipeline,
                    [&target, &progress, done, total](std::span<const std::uint8_t> plaintext, std::uint64_t consumed) {
                        target->write(plaintext);
                        report(progress, static_cast<double>(done + consumed) / total);
                    });
}

/// Extracts one entry into the root, its steps all finished (or dropped at a failure)
/// before this returns, so that the next entry starts afresh whatever became of this one.
/// Returns the file, still open.
FileHandle extractEntry(const Entry& entry, const FileHandle& package, std::uint64_t packageSize,
                        const FolderHandle& root, ShowPackagePipeline& pipeline, const ShowPackage::Progress& progress,
                        std::uint64_t done, double total) {
    std::optional<FileHandle> target;
    pipeline.run([&] { addExtraction(entry, package, packageSize, root, target, pipeline, progress, done, total); });
    return std::move(*target);
}

bool isDamage(const ShowPackageError& error) { return error.code() == ShowPackageError::Code::corrupted; }

/// Format version 1 of the show kind: a 22-byte header (magic, version, salt), then
/// records numbered from 0 in file order: a file record (1, path length, path, size)
/// followed by the file's data records, and at last an end record (2, file count).
void unpackLegacy(const fs::path& packagePath, const fs::path& destination, const ShowPackage::Progress& progress,
                  const ShowPackageKeys& keys) {
    const FolderHandle root = FolderHandle::open(createRoot(destination));
    FileHandle package = FileHandle::openForReading(packagePath);
    const double total = std::max(static_cast<double>(package.size()), 1.0);
    std::uint8_t head[kLegacyHeaderSize];
    if (package.readUpTo(head) != sizeof head) throw ShowPackageError::corrupted();
    Format::Salt salt;
    std::copy(head + 6, head + kLegacyHeaderSize, salt.begin());
    ShowPackageRecords records(Format::derivedKey(salt, ShowPackageKind::show, keys));

    std::uint64_t position = kLegacyHeaderSize, number = 0, files = 0;
    const auto next = [&] {
        std::uint8_t aad[8];
        Format::putUInt64(aad, number++);
        const auto record = records.read(aad, package);
        position += record.consumed;
        return record.plaintext;
    };
    for (;;) {
        const auto record = next();
        if (record.empty()) throw ShowPackageError::corrupted();
        if (record[0] == kLegacyEndRecord) {
            if (record.size() != 5 || Format::readUInt32(record.data() + 1) != files)
                throw ShowPackageError::corrupted();
            report(progress, 1.0);
            return;
        }
        if (record[0] != kLegacyFileRecord || record.size() < 5) throw ShowPackageError::corrupted();
        const std::uint64_t pathLength = Format::readUInt32(record.data() + 1);
        if (record.size() != pathLength + 13) throw ShowPackageError::corrupted();
        const std::string path(record.begin() + 5, record.begin() + 5 + static_cast<std::ptrdiff_t>(pathLength));
        if (!isValidUtf8(path)) throw ShowPackageError::corrupted();
        std::uint64_t remaining = Format::readUInt64(record.data() + 5 + pathLength);
        FileHandle target = createTarget(path, root);
        while (remaining > 0) {
            const auto data = next();
            if (data.size() > remaining) throw ShowPackageError::corrupted();
            target.write(data);
            remaining -= data.size();
            report(progress, static_cast<double>(position) / total);
        }
        ++files;
    }
}

/// Run with each entry's path right before its restored file is renamed into place; empty
/// unless a test set it.
std::function<void(const std::string&)>& beforePlacing() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

/// Extracts one entry under a hidden name beside the folder and renames it into place,
/// where it gets its packed modification time, so that the next update finds it
/// unchanged. Returns the file as it was left in place.
FileState restoreEntry(const Entry& entry, const FileHandle& package, std::uint64_t packageSize, const fs::path& root,
                       const FolderHandle& beside, const FolderHandle& inside, ShowPackagePipeline& pipeline) {
    Entry staged = entry;
    staged.path = ShowPackageTemporaries::restoring(root).filename().string();
    try {
        FileHandle file = extractEntry(staged, package, packageSize, beside, pipeline, {}, 0, 1);
        file.sync();
        const fs::path place(entry.path);
        const FolderHandle folder = inside.createFolders(place.parent_path());
        if (beforePlacing()) beforePlacing()(entry.path);
        beside.rename(staged.path, folder, place.filename());
        folder.sync();
        // Only in place does the file take its packed time: under its staging name it bears
        // the time it was written, so that a sweep of what restores cut short passes it by.
        file.setModifiedMs(entry.modifiedMs);
        return file.state();
    } catch (...) {
        removeTarget(staged.path, beside);
        throw;
    }
}

/// Whether the copy holds the entry's bytes: each record opened and compared with the
/// copy's bytes at its place. An entry that fails its check has nothing better to
/// put in the copy's place: the copy counts as holding it.
bool holdsEntryBytes(const Entry& entry, const FileHandle& package, std::uint64_t packageSize, const FileHandle& copy,
                     ShowPackagePipeline& pipeline) {
    bool same = true;
    std::uint64_t at = 0;
    std::vector<std::uint8_t> bytes;
    try {
        pipeline.run([&] {
            addEntryReading(entry, package, packageSize, pipeline,
                            [&](std::span<const std::uint8_t> plaintext, std::uint64_t) {
                                if (!same) return;
                                bytes.resize(plaintext.size());
                                same = copy.readUpToAt(at, bytes) == bytes.size() &&
                                       std::equal(bytes.begin(), bytes.end(), plaintext.begin());
                                at += plaintext.size();
                            });
        });
    } catch (const ShowPackageError& error) {
        if (!isDamage(error)) throw;
        return true;
    }
    return same;
}

/// What the folder's copy of an entry is checked against.
struct CopyCheck {
    /// The copy is the file's own: it must hold what the entry records.
    bool own = false;
    /// Of an own copy changed since then (see `ShowPackage::restoreMissing`), the bytes too.
    std::optional<std::int64_t> changedSinceNs;
    /// How the copy stood when it was last known to hold the entry's bytes; none when it was not.
    const FileState* known = nullptr;
};

/// The folder's copy of the entry as it was found, where the folder holds the entry's
/// file as a file of its own (`PackedFile::openOwn`) that it can read, and, for an own
/// copy, one of the size and modification time the entry records, whose bytes are the
/// entry's where its status changed since the moment given and it is not as it was
/// when last known to hold them; none where it does not.
std::optional<FileState> copyInPlace(const Entry& entry, const FolderHandle& inside, const CopyCheck& check,
                                     const FileHandle& package, std::uint64_t packageSize,
                                     ShowPackagePipeline& pipeline) {
    try {
        const FileHandle file = PackedFile::openOwn(inside, entry.path);
        // Taken before the bytes are read: a change while they are read moves the copy's status.
        const FileState found = file.state();
        if (!check.own) return found;
        if (static_cast<std::uint64_t>(found.size) != entry.size ||
            PackedFile::modifiedMsOf(found.modifiedNs) != entry.modifiedMs)
            return std::nullopt;
        if (!check.changedSinceNs || found.statusChangedNs < *check.changedSinceNs) return found;
        if (check.known && *check.known == found) return found;
        if (!holdsEntryBytes(entry, package, packageSize, file, pipeline)) return std::nullopt;
        return found;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

/// The paths of entries that lie below the path of another entry, which holds that
/// place as a file: no folder can be made there for them.
std::set<std::string> displacedPaths(const std::vector<Entry>& entries) {
    std::set<std::string_view, std::less<>> paths;
    for (const Entry& entry : entries) paths.insert(entry.path);
    std::set<std::string> displaced;
    for (const Entry& entry : entries) {
        const std::string_view path = entry.path;
        for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1))
            if (paths.contains(path.substr(0, slash))) {
                displaced.insert(entry.path);
                break;
            }
    }
    return displaced;
}

/// When a restore's look at the folder begins, in nanoseconds since 1970, early enough
/// that every change made to a file from then on bears a status change time not before
/// it: the file system's clock ticks coarsely, and some file systems keep whole seconds.
std::int64_t lookBeginsNs() {
    struct ::timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return (static_cast<std::int64_t>(now.tv_sec) - 1) * 1'000'000'000;
}

} // namespace

void ShowPackage::setBeforePlacingForTesting(std::function<void(const std::string&)> hook) {
    beforePlacing() = std::move(hook);
}

ShowPackage::Restoration ShowPackage::restoreMissing(const fs::path& package, const fs::path& folder, Kind kind,
                                                     const PathTest& wanted, const PathTest& ownCopies,
                                                     std::optional<std::int64_t> changedSinceNs,
                                                     const KnownCopies& known, const ShowPackageKeys& keys) {
    return restoreMissing(FileHandle::openForReading(package), folder, kind, wanted, ownCopies, changedSinceNs, known,
                          keys);
}

ShowPackage::Restoration ShowPackage::restoreMissing(const FileHandle& file, const fs::path& folder, Kind kind,
                                                     const PathTest& wanted, const PathTest& ownCopies,
                                                     std::optional<std::int64_t> changedSinceNs,
                                                     const KnownCopies& known, const ShowPackageKeys& keys) {
    Restoration restoration;
    restoration.lookBeganNs = lookBeginsNs();
    const Format::Index index = Format::readIndex(file, kind, keys);
    const std::vector<Entry> entries = entriesInFileOrder(index.entries);
    const fs::path root = createRoot(folder);
    // A file refused as unpack refuses it restores nothing: every path is checked before any is written.
    for (const Entry& entry : entries) checkPath(entry.path, root);
    const std::set<std::string> displaced = displacedPaths(entries);
    const FolderHandle beside = FolderHandle::open(root.parent_path());
    const FolderHandle inside = beside.openFolder(root.filename());
    const std::uint64_t size = file.size();
    ShowPackagePipeline pipeline(Format::derivedKey(index.salt, kind, keys));
    for (const Entry& entry : entries) {
        if (wanted && !wanted(entry.path)) continue;
        const auto knownCopy = known.find(entry.path);
        const CopyCheck check{ownCopies && ownCopies(entry.path), changedSinceNs,
                              knownCopy == known.end() ? nullptr : &knownCopy->second};
        if (const std::optional<FileState> found = copyInPlace(entry, inside, check, file, size, pipeline)) {
            if (check.own) restoration.known.emplace(entry.path, *found);
            continue;
        }
        restoration.held.insert(entry.path);
        // Its place is another's, which stands as a file, as unpacking leaves it.
        if (displaced.contains(entry.path)) continue;
        try {
            restoration.known.emplace(entry.path, restoreEntry(entry, file, size, root, beside, inside, pipeline));
            restoration.restored.insert(entry.path);
        } catch (const ShowPackageError& error) {
            if (!isDamage(error)) throw;
            restoration.damaged.insert(entry.path);
        } catch (const std::exception&) {
            // The file system refused this one (a file where a folder should be, a full
            // disk): it stays lost, and the next entries are still tried.
        }
    }
    return restoration;
}

std::set<std::string> ShowPackage::unpack(const fs::path& package, const fs::path& destination, Kind kind,
                                          const Progress& progress, const ShowPackageKeys& keys,
                                          const PathTest& mayLeaveOut) {
    if (holdsAnything(destination)) throw ShowPackageError::destinationNotEmpty();
    const int version = Format::packageVersion(package, kind);
    if (version == kLegacyVersion) {
        if (kind != Kind::show) throw ShowPackageError::unsupportedVersion(kLegacyVersion);
        unpackLegacy(package, destination, progress, keys);
        return {};
    }
    const Format::Index index = Format::readIndex(package, kind, keys);
    const std::vector<Entry> entries = entriesInFileOrder(index.entries);
    const FolderHandle root = FolderHandle::open(createRoot(destination));

    std::uint64_t lengths = 0;
    for (const Entry& entry : entries) lengths += entry.length;
    const double total = lengths <= 1 ? 1.0 : static_cast<double>(lengths);
    const FileHandle file = FileHandle::openForReading(package);
    const std::uint64_t size = file.size();
    ShowPackagePipeline pipeline(Format::derivedKey(index.salt, kind, keys));
    const std::set<std::string> displaced = displacedPaths(entries);
    std::set<std::string> leftOut;
    std::uint64_t done = 0;
    for (const Entry& entry : entries) {
        if (displaced.contains(entry.path)) {
            checkPath(entry.path, root.path());
            if (!mayLeaveOut || !mayLeaveOut(entry.path)) throw ShowPackageError::corrupted();
            leftOut.insert(entry.path);
            done += entry.length;
            continue;
        }
        try {
            extractEntry(entry, file, size, root, pipeline, progress, done, total).setModifiedMs(entry.modifiedMs);
        } catch (const ShowPackageError& error) {
            if (!isDamage(error) || !mayLeaveOut || !mayLeaveOut(entry.path)) throw;
            removeTarget(entry.path, root);
            leftOut.insert(entry.path);
        }
        done += entry.length;
    }
    report(progress, 1.0);
    return leftOut;
}

} // namespace cadenzio
