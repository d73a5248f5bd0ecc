// A read-only view of one audio file for the tag reader: its length and bounded
// reads at given offsets. Never reads past the end; closes the file when released.
#pragma once

#include "core/tags/TagBytes.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace cadenzio {

class TagFile {
public:
    /// Opens the file; none when it is not a regular file (or a link to one), or
    /// opening or finding its length fails.
    static std::unique_ptr<TagFile> open(const std::filesystem::path& url);

    ~TagFile();
    TagFile(const TagFile&) = delete;
    TagFile& operator=(const TagFile&) = delete;

    std::uint64_t size() const { return size_; }

    /// The bytes from `offset`, at most `count` of them and never past the end;
    /// empty when the offset is at or past the end or reading fails.
    TagBytes read(std::uint64_t offset, std::uint64_t count) const;

private:
    TagFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

    int descriptor_;
    std::uint64_t size_;
};

} // namespace cadenzio
