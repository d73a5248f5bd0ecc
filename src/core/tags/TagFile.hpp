// A read-only view of one audio file for the tag reader: its length and bounded
// reads at given offsets. Never reads past the end; closes a file it opened
// when released.
#pragma once

#include "core/io/FileHandle.hpp"
#include "core/tags/TagBytes.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace cadenzio {

class TagFile {
public:
    /// Opens the file; none when it is not a regular file (or a link to one), or
    /// opening or finding its length fails.
    static std::unique_ptr<TagFile> open(const std::filesystem::path& url);

    /// A view of a file open already, which must outlive it; reads never move the
    /// file's position. Throws FileError when its length cannot be found.
    explicit TagFile(const FileHandle& file);

    TagFile(const TagFile&) = delete;
    TagFile& operator=(const TagFile&) = delete;

    std::uint64_t size() const { return size_; }

    /// The bytes from `offset`, at most `count` of them and never past the end;
    /// empty when the offset is at or past the end or reading fails.
    TagBytes read(std::uint64_t offset, std::uint64_t count) const;

private:
    explicit TagFile(FileHandle&& opened);

    std::optional<FileHandle> owned_;
    const FileHandle& file_;
    std::uint64_t size_;
};

} // namespace cadenzio
