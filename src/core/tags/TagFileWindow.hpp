// A range of a file read through a window as a walk asks for its bytes: a walk
// over many small headers reads the file in blocks, and what it steps over is
// never read. A walk over bytes held in memory (a block inflated from the file)
// reads them through the same view.
#pragma once

#include "core/tags/TagBytes.hpp"

#include <cstdint>

namespace cadenzio {

class TagFile;

class TagFileWindow {
public:
    /// The `size` bytes of the file from `start` (as far as the file holds them).
    TagFileWindow(const TagFile& file, std::uint64_t start, std::uint64_t size);
    /// Bytes held in memory, all of them.
    explicit TagFileWindow(TagBytes bytes);

    std::uint64_t size() const { return size_; }

    /// `count` bytes from `at` within the range; fewer at the range's end or when
    /// reading fails. A view lasts until the next one is asked for.
    TagByteView view(std::uint64_t at, std::uint64_t count);

private:
    static constexpr std::uint64_t windowBytes = 65536;

    /// None for bytes held in memory, which the window holds whole.
    const TagFile* file_;
    std::uint64_t start_;
    std::uint64_t size_;
    TagBytes window_;
    std::uint64_t windowAt_ = 0;
};

} // namespace cadenzio
