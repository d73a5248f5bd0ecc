#include "core/sync/SyncFrameDecoder.hpp"

#include "core/sync/SyncFraming.hpp"

namespace cadenzio {
namespace {

std::uint32_t readLength(const std::uint8_t* header) {
    return (std::uint32_t{header[0]} << 24) | (std::uint32_t{header[1]} << 16) | (std::uint32_t{header[2]} << 8) |
           std::uint32_t{header[3]};
}

} // namespace

std::optional<std::vector<SyncFrameDecoder::Frame>> SyncFrameDecoder::append(std::span<const std::uint8_t> chunk) {
    // Whole frames are read straight from the chunk when nothing is pending, and
    // otherwise from the pending bytes with the chunk appended. The scan keeps a
    // read offset; afterwards only the unfinished tail is kept. When a frame was
    // completed, that tail lies within this chunk, so keeping it costs at most one
    // chunk, and the storage of the frames just returned is released.
    const bool pending = !buffer_.empty();
    if (pending) buffer_.insert(buffer_.end(), chunk.begin(), chunk.end());
    const std::span<const std::uint8_t> input = pending ? std::span<const std::uint8_t>(buffer_) : chunk;

    std::vector<Frame> frames;
    std::size_t offset = 0;
    while (input.size() - offset >= SyncFraming::headerSize) {
        const std::uint32_t length = readLength(input.data() + offset);
        if (length > SyncFraming::maxFrameLength) {
            buffer_ = {};
            return std::nullopt;
        }
        const std::size_t frameEnd = offset + SyncFraming::headerSize + length;
        if (input.size() < frameEnd) break;
        frames.emplace_back(input.begin() + static_cast<std::ptrdiff_t>(offset + SyncFraming::headerSize),
                            input.begin() + static_cast<std::ptrdiff_t>(frameEnd));
        offset = frameEnd;
    }

    if (!pending || offset > 0) buffer_ = Frame(input.begin() + static_cast<std::ptrdiff_t>(offset), input.end());
    return frames;
}

} // namespace cadenzio
