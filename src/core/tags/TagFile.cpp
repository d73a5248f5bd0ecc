#include "core/tags/TagFile.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cadenzio {

std::unique_ptr<TagFile> TagFile::open(const std::filesystem::path& url) {
    // Non-blocking, so that a FIFO cannot hang the open; only a regular file is read.
    const int descriptor = ::open(url.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return nullptr;
    struct stat info {};
    const off_t end = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) ? ::lseek(descriptor, 0, SEEK_END) : -1;
    if (end < 0) {
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<TagFile>(new TagFile(descriptor, static_cast<std::uint64_t>(end)));
}

TagFile::~TagFile() { ::close(descriptor_); }

TagBytes TagFile::read(std::uint64_t offset, std::uint64_t count) const {
    if (offset >= size_) return {};
    TagBytes bytes(static_cast<std::size_t>(std::min(count, size_ - offset)));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(descriptor_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {};
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace cadenzio
