/*
 * Serves views from one buffer: a file is loaded into it in blocks as requests leave the part it
 * holds, while bytes given in memory fill it from the start and are never reloaded.
 */
#include "core/tags/TagFileWindow.hpp"

#include "core/tags/TagFile.hpp"

#include <algorithm>
#include <utility>

namespace cadenzio {

TagFileWindow::TagFileWindow(const TagFile& file, std::uint64_t start, std::uint64_t size)
    : file_(&file), start_(start), size_(start < file.size() ? std::min(size, file.size() - start) : 0) {}

TagFileWindow::TagFileWindow(TagBytes bytes)
    : file_(nullptr), start_(0), size_(bytes.size()), window_(std::move(bytes)) {}

TagByteView TagFileWindow::view(std::uint64_t at, std::uint64_t count) {
    if (at >= size_) return {};
    count = std::min(count, size_ - at);
    // Relies on the first test: once at is not below windowAt_, the subtraction cannot wrap.
    if (file_ && (at < windowAt_ || at - windowAt_ + count > window_.size())) {
        windowAt_ = at;
        // Reads ahead to 64 KiB, so small neighbouring requests share one read.
        window_ = file_->read(start_ + at, std::min(std::max(count, windowBytes), size_ - at));
    }
    const TagByteView window(window_);
    const auto from = static_cast<std::size_t>(at - windowAt_);
    if (from >= window.size()) return {};
    return window.subspan(from, std::min<std::size_t>(static_cast<std::size_t>(count), window.size() - from));
}

} // namespace cadenzio
