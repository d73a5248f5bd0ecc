#include "core/tags/TagFile.hpp"

#include "core/io/AtomicFile.hpp"

#include <algorithm>

namespace cadenzio {

std::unique_ptr<TagFile> TagFile::open(const std::filesystem::path& url) {
    // A FIFO or a device is refused without waiting on it; only a regular file is read.
    try {
        return std::unique_ptr<TagFile>(new TagFile(FileHandle::openForReading(url)));
    } catch (const FileError&) {
        return nullptr;
    }
}

TagFile::TagFile(const FileHandle& file) : file_(file), size_(file.size()) {}

TagFile::TagFile(FileHandle&& opened) : owned_(std::move(opened)), file_(*owned_), size_(file_.size()) {}

TagBytes TagFile::read(std::uint64_t offset, std::uint64_t count) const {
    if (offset >= size_) return {};
    TagBytes bytes(static_cast<std::size_t>(std::min(count, size_ - offset)));
    try {
        bytes.resize(file_.readUpToAt(offset, bytes));
    } catch (const FileError&) {
        return {};
    }
    return bytes;
}

} // namespace cadenzio
