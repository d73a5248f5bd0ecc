#include "core/showfiles/ShowPackage.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/showfiles/ShowPackageError.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"
#include "core/showfiles/ShowPackagePipeline.hpp"
#include "core/showfiles/ShowPackageRecords.hpp"
#include "core/showfiles/ShowPackageTemporaries.hpp"
#include "core/text/UnicodeText.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>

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

void createFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw FileError::fromErrno(folder, "create the folder", ec.value());
}

/// The destination created, with its symbolic links resolved.
fs::path createRoot(const fs::path& destination) {
    createFolder(destination);
    std::error_code ec;
    fs::path root = fs::canonical(destination, ec);
    if (ec) throw FileError::fromErrno(destination, "create the folder", ec.value());
    return root;
}

/// The file inside the root that a stored path names; refuses a path that is empty,
/// absolute, has an empty, "." or ".." component, or holds a NUL (which would cut
/// the name short, so that the entry lands under another name).
fs::path safeDestination(const std::string& path, const fs::path& root) {
    std::optional<fs::path> target = SafeRelativePath::join(root, path);
    if (!target) throw ShowPackageError::unsafePath(path);
    return std::move(*target);
}

/// An empty file at the target, its folders created, open for writing.
FileHandle createTarget(const std::string& path, const fs::path& root) {
    const fs::path target = safeDestination(path, root);
    createFolder(target.parent_path());
    return FileHandle::createOrTruncate(target);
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

/// Adds the steps that extract one entry: creating its file, then its chunk records, each
/// read and opened by a worker and written here in order, reporting progress after each,
/// then closing the file. The framing is walked here, so that a record's length is known
/// before it is read; every check fails at its place in the order.
void addExtraction(const Entry& entry, const FileHandle& package, std::uint64_t packageSize, const fs::path& root,
                   std::optional<FileHandle>& target, ShowPackagePipeline& pipeline,
                   const ShowPackage::Progress& progress, std::uint64_t done, double total) {
    using Buffer = ShowPackagePipeline::Buffer;
    pipeline.add({}, [&target, &root, &path = entry.path](Buffer&) { target = createTarget(path, root); });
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
            [&target, &progress, fraction = static_cast<double>(done + consumed) / total](Buffer& record) {
                target->write(std::span(record).subspan(AesGcm::nonceSize, record.size() - AesGcm::overhead));
                report(progress, fraction);
            },
            body);
        remaining -= plaintext;
    }
    // Also an empty file's entry must be its nonce alone.
    if (consumed != entry.length) throw ShowPackageError::corrupted();
    pipeline.add({}, [&target](Buffer&) { target.reset(); });
}

/// Extracts one entry into the root, its steps all finished (or dropped at a failure)
/// before this returns, so that the next entry starts afresh whatever became of this one.
void extractEntry(const Entry& entry, const FileHandle& package, std::uint64_t packageSize, const fs::path& root,
                  ShowPackagePipeline& pipeline, const ShowPackage::Progress& progress, std::uint64_t done,
                  double total) {
    std::optional<FileHandle> target;
    pipeline.run([&] { addExtraction(entry, package, packageSize, root, target, pipeline, progress, done, total); });
}

bool isDamage(const ShowPackageError& error) { return error.code() == ShowPackageError::Code::corrupted; }

/// Format version 1 of the show kind: a 22-byte header (magic, version, salt), then
/// records numbered from 0 in file order: a file record (1, path length, path, size)
/// followed by the file's data records, and at last an end record (2, file count).
void unpackLegacy(const fs::path& packagePath, const fs::path& destination, const ShowPackage::Progress& progress,
                  const ShowPackageKeys& keys) {
    const fs::path root = createRoot(destination);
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

/// Gives the file the modification time an entry recorded, so that the next update
/// finds it unchanged. Any 64-bit time is taken: the seconds are rounded down, so the
/// milliseconds left are never negative.
void setModifiedMs(const fs::path& path, std::int64_t milliseconds) {
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t rest = milliseconds % 1000;
    if (rest < 0) {
        seconds -= 1;
        rest += 1000;
    }
    const struct ::timespec times[2] = {{0, UTIME_OMIT},
                                        {static_cast<::time_t>(seconds), static_cast<long>(rest * 1'000'000)}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw FileError::fromErrno(path, "set the modification time of", errno);
}

/// Makes the folders of the relative path's parent below the root, one by one, refusing
/// a symbolic link or anything but a folder on the way: what is put there stays inside
/// the root.
void createParentInside(const fs::path& root, const std::string& relativePath) {
    fs::path folder = root;
    const fs::path parent = fs::path(relativePath).parent_path();
    for (const fs::path& component : parent) {
        folder /= component;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(folder, error);
        if (!fs::exists(status)) {
            fs::create_directory(folder, error);
            if (error) throw FileError::fromErrno(folder, "create the folder", error.value());
            continue;
        }
        if (fs::is_symlink(status) || !fs::is_directory(status))
            throw FileError::fromErrno(folder, "create the folder", ENOTDIR);
    }
}

/// Extracts one entry under a hidden name beside the folder and renames it into place.
void restoreEntry(const Entry& entry, const FileHandle& package, std::uint64_t packageSize, const fs::path& folder,
                  const fs::path& place, ShowPackagePipeline& pipeline) {
    Entry staged = entry;
    const fs::path staging = ShowPackageTemporaries::restoring(folder);
    staged.path = staging.filename().string();
    try {
        extractEntry(staged, package, packageSize, staging.parent_path(), pipeline, {}, 0, 1);
        FileHandle::openForUpdating(staging).sync();
        setModifiedMs(staging, entry.modifiedMs);
        createParentInside(folder, entry.path);
        if (::rename(staging.c_str(), place.c_str()) != 0) throw FileError::fromErrno(place, "replace", errno);
        syncFolder(place.parent_path());
    } catch (...) {
        std::error_code ignored;
        fs::remove(staging, ignored);
        throw;
    }
}

} // namespace

ShowPackage::Restoration ShowPackage::restoreMissing(const fs::path& package, const fs::path& folder, Kind kind,
                                                     const PathTest& wanted, const ShowPackageKeys& keys) {
    const Format::Index index = Format::readIndex(package, kind, keys);
    const std::vector<Entry> entries = entriesInFileOrder(index.entries);
    const fs::path root = createRoot(folder);
    const FileHandle file = FileHandle::openForReading(package);
    const std::uint64_t size = file.size();
    ShowPackagePipeline pipeline(Format::derivedKey(index.salt, kind, keys));
    Restoration restoration;
    for (const Entry& entry : entries) {
        if (wanted && !wanted(entry.path)) continue;
        const fs::path place = safeDestination(entry.path, root);
        if (FileHandle::isReadable(place)) continue;
        restoration.held.insert(entry.path);
        try {
            restoreEntry(entry, file, size, root, place, pipeline);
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
    const fs::path root = createRoot(destination);

    std::uint64_t lengths = 0;
    for (const Entry& entry : entries) lengths += entry.length;
    const double total = lengths <= 1 ? 1.0 : static_cast<double>(lengths);
    const FileHandle file = FileHandle::openForReading(package);
    const std::uint64_t size = file.size();
    ShowPackagePipeline pipeline(Format::derivedKey(index.salt, kind, keys));
    std::set<std::string> leftOut;
    std::uint64_t done = 0;
    for (const Entry& entry : entries) {
        try {
            extractEntry(entry, file, size, root, pipeline, progress, done, total);
        } catch (const ShowPackageError& error) {
            if (!isDamage(error) || !mayLeaveOut || !mayLeaveOut(entry.path)) throw;
            std::error_code ignored;
            fs::remove(safeDestination(entry.path, root), ignored);
            leftOut.insert(entry.path);
        }
        done += entry.length;
    }
    report(progress, 1.0);
    return leftOut;
}

} // namespace cadenzio
