/*
 * Builds xz-compressed tar archives in memory with libarchive, from a plain list of entries. One
 * writer is configured, opened on a callback that appends to a string, fed a header for each entry
 * plus data where there is some, and closed before the string is returned. Paths, modes and link
 * targets are passed on without checks here, so a caller can describe trees that a normal packer
 * would refuse.
 */
#include "app/updates/support/TestArchive.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace cadenzio::testing {
namespace {

// The context is the string given to archive_write_open. Returning the full size tells libarchive
// that the block was taken whole; a smaller number would make it offer the rest again.
la_ssize_t append(archive*, void* context, const void* data, std::size_t size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
}

} // namespace

std::string makeTarXz(const std::vector<TestArchiveEntry>& entries) {
    // Declared before the writer, so it is destroyed after it: freeing a writer that is still
    // open, as after a throw below, closes it and can still append here.
    std::string bytes;
    const std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), &archive_write_free);
    archive_write_set_format_pax_restricted(writer.get());
    archive_write_add_filter_xz(writer.get());
    archive_write_set_filter_option(writer.get(), "xz", "compression-level", "0");
    // With 1 the last block is written at its real length, so no padding follows the xz stream.
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    if (archive_write_open(writer.get(), &bytes, nullptr, &append, nullptr) != ARCHIVE_OK) {
        throw std::runtime_error(archive_error_string(writer.get()));
    }
    for (const TestArchiveEntry& item : entries) {
        const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                                  &archive_entry_free);
        archive_entry_set_pathname(entry.get(), item.path.c_str());
        archive_entry_set_perm(entry.get(), item.mode);
        switch (item.kind) {
        case TestArchiveEntry::Kind::file:
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_size(entry.get(), static_cast<la_int64_t>(item.data.size()));
            break;
        case TestArchiveEntry::Kind::folder: archive_entry_set_filetype(entry.get(), AE_IFDIR); break;
        case TestArchiveEntry::Kind::symbolicLink:
            archive_entry_set_filetype(entry.get(), AE_IFLNK);
            archive_entry_set_symlink(entry.get(), item.data.c_str());
            break;
        case TestArchiveEntry::Kind::hardLink:
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_hardlink(entry.get(), item.data.c_str());
            break;
        case TestArchiveEntry::Kind::fifo: archive_entry_set_filetype(entry.get(), AE_IFIFO); break;
        // For a size of "1048576" the entry claims 1048576 bytes, and its sparse map has one
        // stretch of length 0 at offset 1048576, which leaves everything before it a hole.
        case TestArchiveEntry::Kind::hole: {
            const auto size = static_cast<la_int64_t>(std::stoull(item.data));
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_size(entry.get(), size);
            archive_entry_sparse_add_entry(entry.get(), size, 0);
            break;
        }
        }
        // A mere warning from libarchive also counts as a failure, because only ARCHIVE_OK passes.
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK) {
            throw std::runtime_error(archive_error_string(writer.get()));
        }
        // For links and holes `data` is a target or a size, so it must not be written as contents.
        if (item.kind == TestArchiveEntry::Kind::file && !item.data.empty()) {
            archive_write_data(writer.get(), item.data.data(), item.data.size());
        }
        // The writer puts a sparse file's map out with its first data, even none.
        if (item.kind == TestArchiveEntry::Kind::hole) archive_write_data(writer.get(), "", 0);
    }
    // The tar's end and the last compressed bytes reach the string only on closing.
    archive_write_close(writer.get());
    return bytes;
}

std::vector<TestArchiveEntry> versionTree(const std::string& version) {
    return {
        TestArchiveEntry::file("./run.sh", "#!/bin/sh\necho " + version + "\n", 0755),
        TestArchiveEntry::folder("./lib"),
        TestArchiveEntry::file("./lib/libcadenzio.so.1.0", "library " + version),
        TestArchiveEntry::symbolicLink("./lib/libcadenzio.so.1", "libcadenzio.so.1.0"),
    };
}

} // namespace cadenzio::testing
