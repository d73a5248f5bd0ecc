// An open media file as FFmpeg is shown it: through its tag block mask
// (TagBlockMask), so that ID3v2 tags, and tag blocks beyond what real files hold,
// never reach FFmpeg, which reads every tag before the first sample in time that
// grows with the square of their number. Reads and seeks are those of the view; a
// file whose tag blocks are all shown reads as it is.
#pragma once

#include "core/io/FileHandle.hpp"
#include "core/tags/TagBlockMask.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace cadenzio::media {

class MaskedFile {
public:
    /// Opens the file for reading and finds its mask; throws FileError.
    explicit MaskedFile(const std::filesystem::path& path);

    const TagBlockMask& mask() const { return mask_; }
    /// The length of the view.
    std::uint64_t size() const;
    std::uint64_t position() const { return position_; }
    /// Any position; reading past the view's end gives nothing.
    void seek(std::uint64_t position) { position_ = position; }
    /// Fills the buffer from the position on and moves past what it read; fewer
    /// bytes only at the view's end. Throws FileError.
    std::size_t read(std::span<std::uint8_t> buffer);

private:
    FileHandle file_;
    TagBlockMask mask_;
    std::uint64_t position_ = 0;
};

} // namespace cadenzio::media
