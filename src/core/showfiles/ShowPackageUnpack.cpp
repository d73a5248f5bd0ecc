#include "core/showfiles/ShowPackage.hpp"

#include "core/foundation/Uuid.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/showfiles/ShowPackageError.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"
#include "core/showfiles/ShowPackagePipeline.hpp"
#include "core/showfiles/ShowPackageRecords.hpp"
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
/// finds it unchanged.
void setModifiedMs(const fs::path& path, std::int64_t milliseconds) {
    const std::int64_t seconds = milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
    const std::int64_t rest = milliseconds - seconds * 1000;
    const struct ::timespec times[2] = {{0, UTIME_OMIT},
                                        {static_cast<::time_t>(seconds), static_cast<long>(rest * 1'000'000)}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw FileError::fromErrno(path, "set the modification time of", errno);
}

/// Extracts one entry under a hidden name beside the folder and renames it into place.
void restoreEntry(const Entry& entry, const FileHandle& package, std::uint64_t packageSize, const fs::path& folder,
                  const fs::path& place, const AesGcm::Key& key) {
    const fs::path beside = folder.parent_path();
    Entry staged = entry;
    staged.path = "." + folder.filename().string() + ".restoring-" + Uuid::random().string();
    const fs::path staging = beside / staged.path;
    try {
        {
            const ShowPackage::Progress silent;
            std::optional<FileHandle> target;
            ShowPackagePipeline pipeline(key);
            pipeline.run([&] { addExtraction(staged, package, packageSize, beside, target, pipeline, silent, 0, 1); });
        }
        FileHandle::openForUpdating(staging).sync();
        setModifiedMs(staging, entry.modifiedMs);
        createFolder(place.parent_path());
        if (::rename(staging.c_str(), place.c_str()) != 0) throw FileError::fromErrno(place, "replace", errno);
        syncFolder(place.parent_path());
    } catch (...) {
        std::error_code ignored;
        fs::remove(staging, ignored);
        throw;
    }
}

} // namespace

std::vector<std::string> ShowPackage::restoreMissing(const fs::path& package, const fs::path& folder, Kind kind,
                                                     const std::function<bool(const std::string&)>& wanted,
                                                     const ShowPackageKeys& keys) {
    const Format::Index index = Format::readIndex(package, kind, keys);
    const fs::path root = createRoot(folder);
    const FileHandle file = FileHandle::openForReading(package);
    const std::uint64_t size = file.size();
    const AesGcm::Key key = Format::derivedKey(index.salt, kind, keys);
    std::vector<std::string> damaged;
    for (const Entry& entry : index.entries) {
        if (wanted && !wanted(entry.path)) continue;
        const fs::path place = safeDestination(entry.path, root);
        if (FileHandle::isReadable(place)) continue;
        try {
            restoreEntry(entry, file, size, root, place, key);
        } catch (const ShowPackageError&) {
            damaged.push_back(entry.path);
        }
    }
    return damaged;
}

void ShowPackage::unpack(const fs::path& package, const fs::path& destination, Kind kind, const Progress& progress,
                         const ShowPackageKeys& keys) {
    if (holdsAnything(destination)) throw ShowPackageError::destinationNotEmpty();
    const int version = Format::packageVersion(package, kind);
    if (version == kLegacyVersion) {
        if (kind != Kind::show) throw ShowPackageError::unsupportedVersion(kLegacyVersion);
        return unpackLegacy(package, destination, progress, keys);
    }
    const Format::Index index = Format::readIndex(package, kind, keys);
    const std::vector<Entry> entries = entriesInFileOrder(index.entries);
    const fs::path root = createRoot(destination);

    std::uint64_t lengths = 0;
    for (const Entry& entry : entries) lengths += entry.length;
    const double total = lengths <= 1 ? 1.0 : static_cast<double>(lengths);
    const FileHandle file = FileHandle::openForReading(package);
    const std::uint64_t size = file.size();
    std::optional<FileHandle> target;
    ShowPackagePipeline pipeline(Format::derivedKey(index.salt, kind, keys));
    pipeline.run([&] {
        std::uint64_t done = 0;
        for (const Entry& entry : entries) {
            addExtraction(entry, file, size, root, target, pipeline, progress, done, total);
            done += entry.length;
        }
    });
    report(progress, 1.0);
}

} // namespace cadenzio
