// The walk that finds a file's tag blocks for TagBlockMask: the blocks shown so far
// and the walks of the containers, each as the media library walks it.
#pragma once

#include "core/tags/TagBlockMask.hpp"
#include "core/tags/TagFile.hpp"
#include "core/tags/TagFileWindow.hpp"

#include <cstdint>
#include <string_view>

namespace cadenzio {

class TagBlockScan {
public:
    TagBlockScan(const TagFile& file, TagBlockMask& mask);

    const TagFile& file() const { return file_; }
    /// The whole file, read through a window.
    TagFileWindow& bytes() { return bytes_; }
    TagBlockMask& mask() { return mask_; }

    /// How many more entries the shown blocks have room for: a walk that counts a
    /// block's entries need not count past one more.
    std::uint64_t room() const { return TagBlockMask::maxEntries - shown_.entries; }
    /// True, and counted, when a block of `entries` entries and `bytes` bytes fits
    /// beside the blocks shown so far: at most 16 MiB, and within the mask's limits.
    bool fits(std::uint64_t entries, std::uint64_t bytes);
    /// A block of `entries` entries and `bytes` bytes whose header is at `header`:
    /// shown when it fits, else passed over.
    void block(std::uint64_t entries, std::uint64_t bytes, std::uint64_t header, std::string_view filler);
    /// Puts `filler` over the start of the header at `header`, which makes its block
    /// one the library passes over.
    void passOver(std::uint64_t header, std::string_view filler);

    /// What the blocks shown so far count, and the bytes inflated for them. A walk
    /// that shows several blocks together or none of them takes it before them,
    /// and puts it back when one does not fit.
    struct Shown {
        std::uint64_t entries = 0;
        std::uint64_t bytes = 0;
        std::uint64_t inflatedBytes = 0;
    };
    Shown shown() const { return shown_; }
    void showOnly(const Shown& shown) { shown_ = shown; }

    /// True, and counted, when `bytes` more inflated bytes fit beside those of the
    /// compressed blocks shown so far: 16 MiB for all of them together. The library
    /// inflates a compressed block whole before it reads a tag of it.
    bool inflates(std::uint64_t bytes);

    /// Where the ID3v2 tags that follow each other from `offset` end, as the library
    /// finds them: `offset` when none starts there.
    std::uint64_t id3TagsEnd(std::uint64_t offset);

private:
    const TagFile& file_;
    TagFileWindow bytes_;
    TagBlockMask& mask_;
    Shown shown_;
};

/// The walks of the containers whose chunks or atoms start at `base`.
void scanRiff(TagBlockScan& scan, std::uint64_t base);
void scanWave64(TagBlockScan& scan, std::uint64_t base);
void scanAiff(TagBlockScan& scan, std::uint64_t base);
void scanCaf(TagBlockScan& scan, std::uint64_t base);
void scanMp4(TagBlockScan& scan, std::uint64_t base);

} // namespace cadenzio
