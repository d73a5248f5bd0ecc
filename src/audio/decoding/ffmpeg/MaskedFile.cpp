/*
 * Translates positions of the view into file positions by adding the mask's begin, and lets the
 * mask work on the bytes before they are handed on.
 */
#include "audio/decoding/ffmpeg/MaskedFile.hpp"

#include "core/tags/TagFile.hpp"

#include <algorithm>

namespace cadenzio::media {

MaskedFile::MaskedFile(const std::filesystem::path& path)
    : file_(FileHandle::openForReading(path)), mask_(TagBlockMask::of(TagFile(file_))) {}

std::uint64_t MaskedFile::size() const {
    const std::uint64_t end = mask_.end ? *mask_.end : file_.size();
    // A begin past the end gives 0 instead of wrapping around: end 100 and begin 120 yield 100 -
    // 100.
    return end - std::min(end, mask_.begin);
}

std::size_t MaskedFile::read(std::span<std::uint8_t> buffer) {
    // Only a view that ends before the file does is cut short here.
    if (mask_.end) {
        // Clamped, so that a position sought past the end leaves nothing: size 100 at position 130
        // gives 100 - 100.
        const std::uint64_t left = size() - std::min(size(), position_);
        buffer = buffer.first(static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size())));
    }
    const std::uint64_t at = mask_.begin + position_;
    const std::size_t got = file_.readUpToAt(at, buffer);
    mask_.apply(at, buffer.first(got));
    position_ += got;
    return got;
}

} // namespace cadenzio::media
