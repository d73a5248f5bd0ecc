/*
 * Maps JACK's server registry, takes the semaphore that guards it, and zeroes this user's rows
 * whose server name has the prefix and whose process is gone. When the file cannot be opened, is
 * too short, or its lock or header does not fit, nothing is written and the result is 0.
 */
#include "support/JackServerSlots.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace cadenzio::testing {
namespace {

// The layout libjack writes: a header of magic, protocol, type, size, header
// length and entry length, then eight server rows of a process id and a
// NUL-terminated "jack-<uid>:<server name>:", padded to 4 bytes.
constexpr const char* kRegistry = "/dev/shm/jack-shm-registry";
constexpr std::uint32_t kMagic = 0x4A41434B; // "JACK"
constexpr int kServerRows = 8;
constexpr std::size_t kNameSize = 257;
// Rounds up to a multiple of 4: 4 + 257 + 3 is 264, so the eight rows end at 24 + 8 * 264 = 2136.
constexpr std::size_t kRowSize = (sizeof(std::int32_t) + kNameSize + 3) / 4 * 4;
constexpr std::size_t kRowsOffset = 24;
constexpr std::size_t kHeaderLengthOffset = 16;
/// The System V semaphore that guards the table.
constexpr key_t kRegistryLockKey = 0x282929;

/// Holds the table's lock while it lives; undone by the kernel if the process dies.
class RegistryLock {
public:
    RegistryLock() {
        // Without IPC_CREAT this only finds an existing semaphore; if there is none, the lock is
        // not held.
        id_ = ::semget(kRegistryLockKey, 0, 0);
        if (id_ == -1) return;
        ::sembuf take{0, -1, SEM_UNDO};
        while (::semop(id_, &take, 1) == -1)
            if (errno != EINTR) {
                // Forgetting the id keeps the destructor from raising a semaphore that was never
                // lowered.
                id_ = -1;
                return;
            }
    }
    ~RegistryLock() {
        if (id_ == -1) return;
        ::sembuf give{0, 1, SEM_UNDO};
        ::semop(id_, &give, 1);
    }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
    bool held() const { return id_ != -1; }

private:
    int id_ = -1;
};

// Signal 0 only tests for existence, and EPERM means the process exists under another user. Zero
// and negative ids would address groups of processes.
bool processRuns(std::int32_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

} // namespace

int freeStaleJackServerSlots(std::string_view prefix) {
    const int fd = ::open(kRegistry, O_RDWR | O_CLOEXEC);
    if (fd == -1) return 0;
    struct ::stat info {};
    const std::size_t length = kRowsOffset + kServerRows * kRowSize;
    // Touching mapped pages beyond the file's end raises SIGBUS, so a short file is turned away
    // first.
    if (::fstat(fd, &info) != 0 || static_cast<std::size_t>(info.st_size) < length) {
        ::close(fd);
        return 0;
    }
    void* mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return 0;
    auto* table = static_cast<unsigned char*>(mapped);

    int freed = 0;
    std::uint32_t magic = 0, headerLength = 0;
    std::memcpy(&magic, table, sizeof magic);
    std::memcpy(&headerLength, table + kHeaderLengthOffset, sizeof headerLength);
    RegistryLock lock;
    if (lock.held() && magic == kMagic && headerLength == length) {
        const std::string owner = "jack-" + std::to_string(::getuid()) + ":" + std::string(prefix);
        for (int row = 0; row < kServerRows; ++row) {
            unsigned char* entry = table + kRowsOffset + static_cast<std::size_t>(row) * kRowSize;
            std::int32_t pid = 0;
            std::memcpy(&pid, entry, sizeof pid);
            const char* name = reinterpret_cast<const char*>(entry + sizeof pid);
            // A name without a NUL in its 257 bytes is skipped, since the string_view below would
            // read past it.
            if (pid == 0 || ::strnlen(name, kNameSize) == kNameSize) continue;
            if (!std::string_view(name).starts_with(owner) || processRuns(pid)) continue;
            std::memset(entry, 0, kRowSize);
            ++freed;
        }
    }
    ::munmap(mapped, length);
    return freed;
}

} // namespace cadenzio::testing
