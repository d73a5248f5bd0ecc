// The calls are taken over by defining them in the test program, which the
// dynamic linker binds before the C library for every library of the process;
// when a call is not to fail it goes to the kernel directly.
#include "app/model/support/FileFaults.hpp"

#include "app/model/support/StalledDrive.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace cadenzio::testing {
namespace {

/// Calls left before the failure on this thread; 0 while disarmed.
thread_local int remaining = 0;
thread_local int injected = EIO;
/// Every call fails once the nth has.
thread_local bool failsFromThenOn = false;
thread_local bool didStrike = false;
thread_local std::string struckCall;

/// Reads through descriptors open for writing give other bytes on this thread.
thread_local bool readsBackOtherBytes = false;

/// The hook's calls and action on this thread; no test while none is armed.
thread_local std::function<bool(std::string_view)> hookMatches;
/// Matching calls to let pass before the one the action runs at.
thread_local int hookSkips = 0;
thread_local std::function<void()> hookAction;
thread_local bool hookRan = false;

std::string describe(const char* name, const char* first, const char* second) {
    std::string call = name;
    if (first) call += std::string(" ") + first;
    if (second) call += std::string(" → ") + second;
    return call;
}

/// Runs the hook's action when this is its call; the action's own calls pass by.
void runHookAt(const char* name, const char* first, const char* second) {
    if (!hookMatches || !hookMatches(describe(name, first, second)) || hookSkips-- > 0) return;
    hookMatches = nullptr;
    // Kept until it has run: the action may arm what it needs.
    const std::function<void()> action = std::move(hookAction);
    const int saved = errno;
    action();
    hookRan = true;
    errno = saved;
}

/// True when this call is the one to fail (and then errno is the injected error).
bool strikes(const char* name, const char* first = nullptr, const char* second = nullptr) {
    runHookAt(name, first, second);
    if (remaining <= 0 || --remaining > 0) return false;
    if (failsFromThenOn) remaining = 1;
    if (!didStrike) struckCall = describe(name, first, second);
    didStrike = true;
    errno = injected;
    return true;
}

std::string describeDescriptor(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::to_string(fd);
}

bool strikesDescriptor(const char* name, int fd) {
    // Named only when it strikes or a hook waits for it: finding the name takes calls of its own.
    if (remaining != 1 && !hookMatches) return strikes(name);
    const std::string described = describeDescriptor(fd);
    return strikes(name, described.c_str());
}

int asResult(long result) { return static_cast<int>(result); }

/// What `WatchedReads` watches, shared by every thread.
struct ReadWatch {
    std::mutex mutex;
    std::condition_variable changed;
    std::string path;
    std::thread::id watcher;
    int reads = 0;
    int readsOfWatcher = 0;
    int waiting = 0;
    bool holding = false;
    std::uint64_t heldFrom = 0;
    std::uint64_t heldTo = 0;
};

/// Read before the watch exists (by reads during the start of the process): false then.
std::atomic<bool> watching = false;

ReadWatch& readWatch() {
    static ReadWatch watch;
    return watch;
}

/// Whether a read through the descriptor from `offset` (none: from where the
/// descriptor stands) starts in the held part of the file.
bool startsInHeldPart(int fd, std::optional<off64_t> offset, const ReadWatch& watch) {
    const off64_t at = offset ? *offset : ::lseek64(fd, 0, SEEK_CUR);
    return at >= 0 && static_cast<std::uint64_t>(at) >= watch.heldFrom && static_cast<std::uint64_t>(at) < watch.heldTo;
}

/// Counts a read through the descriptor from `offset` (none: from where it stands)
/// when it is of the watched file, and holds it while asked to.
void noteRead(int fd, std::optional<off64_t> offset) {
    if (!watching) return;
    const int saved = errno;
    const std::string path = describeDescriptor(fd);
    ReadWatch& watch = readWatch();
    std::unique_lock lock(watch.mutex);
    if (path == watch.path || path.starts_with(watch.path + "/")) {
        ++watch.reads;
        if (std::this_thread::get_id() == watch.watcher) {
            ++watch.readsOfWatcher;
        } else if (watch.holding && startsInHeldPart(fd, offset, watch)) {
            ++watch.waiting;
            watch.changed.notify_all();
            // A thread this one waits for is not held for good: the hold ends.
            if (!watch.changed.wait_for(lock, std::chrono::minutes(1), [&] { return !watch.holding; })) {
                watch.holding = false;
                watch.changed.notify_all();
            }
            --watch.waiting;
        }
    }
    errno = saved;
}

/// What a read through the descriptor gives in place of what it read.
void readBack(int fd, void* buffer, ssize_t got) {
    if (!readsBackOtherBytes || got <= 0) return;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return;
    std::memset(buffer, 0x5a, static_cast<std::size_t>(got));
}

} // namespace

FileFault::FileFault(int nth, int error, Repeat repeat) {
    remaining = nth;
    injected = error;
    failsFromThenOn = repeat == Repeat::fromThenOn;
    didStrike = false;
    struckCall.clear();
}

FileFault::~FileFault() {
    remaining = 0;
    failsFromThenOn = false;
}

bool FileFault::struck() const { return didStrike; }

std::string FileFault::call() const { return struckCall; }

FileCallHook::FileCallHook(std::string call, std::function<void()> action, int nth)
    : FileCallHook([call = std::move(call)](std::string_view described) { return described == call; },
                   std::move(action), nth) {}

FileCallHook::FileCallHook(std::function<bool(std::string_view call)> matches, std::function<void()> action, int nth) {
    hookMatches = std::move(matches);
    hookSkips = nth - 1;
    hookAction = std::move(action);
    hookRan = false;
}

FileCallHook::~FileCallHook() {
    hookMatches = nullptr;
    hookAction = nullptr;
}

bool FileCallHook::ran() const { return hookRan; }

OtherBytesReadBack::OtherBytesReadBack() { readsBackOtherBytes = true; }

OtherBytesReadBack::~OtherBytesReadBack() { readsBackOtherBytes = false; }

WatchedReads::WatchedReads(const std::filesystem::path& path) {
    ReadWatch& watch = readWatch();
    std::lock_guard lock(watch.mutex);
    watch.path = std::filesystem::weakly_canonical(path).string();
    watch.watcher = std::this_thread::get_id();
    watch.reads = watch.readsOfWatcher = 0;
    watch.holding = false;
    watching = true;
}

WatchedReads::~WatchedReads() {
    release();
    watching = false;
}

void WatchedReads::hold(std::uint64_t from, std::uint64_t to) {
    std::lock_guard lock(readWatch().mutex);
    readWatch().holding = true;
    readWatch().heldFrom = from;
    readWatch().heldTo = to;
}

void WatchedReads::release() {
    ReadWatch& watch = readWatch();
    std::lock_guard lock(watch.mutex);
    watch.holding = false;
    watch.changed.notify_all();
}

int WatchedReads::count() const {
    std::lock_guard lock(readWatch().mutex);
    return readWatch().reads;
}

int WatchedReads::onThisThread() const {
    std::lock_guard lock(readWatch().mutex);
    return readWatch().readsOfWatcher;
}

int WatchedReads::held() const {
    std::lock_guard lock(readWatch().mutex);
    return readWatch().waiting;
}

} // namespace cadenzio::testing

using cadenzio::testing::asResult;
using cadenzio::testing::awaitDriveAt;
using cadenzio::testing::awaitDriveOf;
using cadenzio::testing::injected;
using cadenzio::testing::noteRead;
using cadenzio::testing::readBack;
using cadenzio::testing::strikes;
using cadenzio::testing::strikesDescriptor;

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
    awaitDriveOf(fd, "write");
    if (strikesDescriptor("write", fd)) return -1;
    return ::syscall(SYS_write, fd, buffer, count);
}

int close(int fd) {
    // Closing what was only read changes nothing: it is not a step.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) return asResult(::syscall(SYS_close, fd));
    if (strikesDescriptor("close", fd)) {
        // The descriptor is released whatever close reports.
        ::syscall(SYS_close, fd);
        errno = injected;
        return -1;
    }
    return asResult(::syscall(SYS_close, fd));
}

ssize_t read(int fd, void* buffer, size_t count) {
    awaitDriveOf(fd, "read");
    noteRead(fd, std::nullopt);
    return ::syscall(SYS_read, fd, buffer, count);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    awaitDriveOf(fd, "pread");
    noteRead(fd, offset);
    const ssize_t got = ::syscall(SYS_pread64, fd, buffer, count, offset);
    readBack(fd, buffer, got);
    return got;
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset) {
    awaitDriveOf(fd, "pread");
    noteRead(fd, offset);
    const ssize_t got = ::syscall(SYS_pread64, fd, buffer, count, offset);
    readBack(fd, buffer, got);
    return got;
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t length, unsigned int flags) {
    awaitDriveOf(in, "copy_file_range");
    noteRead(in, inOffset ? std::optional(*inOffset) : std::nullopt);
    return ::syscall(SYS_copy_file_range, in, inOffset, out, outOffset, length, flags);
}

int fsync(int fd) {
    awaitDriveOf(fd, "fsync");
    if (strikesDescriptor("fsync", fd)) return -1;
    return asResult(::syscall(SYS_fsync, fd));
}

int ftruncate(int fd, off_t length) noexcept {
    awaitDriveOf(fd, "ftruncate");
    if (strikesDescriptor("ftruncate", fd)) return -1;
    return asResult(::syscall(SYS_ftruncate, fd, length));
}

int fdatasync(int fd) {
    awaitDriveOf(fd, "fdatasync");
    if (strikesDescriptor("fdatasync", fd)) return -1;
    return asResult(::syscall(SYS_fdatasync, fd));
}

int unlink(const char* path) noexcept {
    awaitDriveAt(AT_FDCWD, path, "unlink");
    if (strikes("unlink", path)) return -1;
    return asResult(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

int unlinkat(int folder, const char* path, int flags) noexcept {
    awaitDriveAt(folder, path, "unlinkat");
    if (strikes("unlinkat", path)) return -1;
    return asResult(::syscall(SYS_unlinkat, folder, path, flags));
}

int rmdir(const char* path) noexcept {
    awaitDriveAt(AT_FDCWD, path, "rmdir");
    if (strikes("rmdir", path)) return -1;
    return asResult(::syscall(SYS_unlinkat, AT_FDCWD, path, AT_REMOVEDIR));
}

int remove(const char* path) noexcept {
    awaitDriveAt(AT_FDCWD, path, "remove");
    if (strikes("remove", path)) return -1;
    const int result = asResult(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
    if (result == 0 || errno != EISDIR) return result;
    return asResult(::syscall(SYS_unlinkat, AT_FDCWD, path, AT_REMOVEDIR));
}

int rename(const char* from, const char* to) noexcept {
    awaitDriveAt(AT_FDCWD, from, "rename");
    if (strikes("rename", from, to)) return -1;
    return asResult(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    awaitDriveAt(fromFolder, from, "renameat");
    if (strikes("renameat", from, to)) return -1;
    return asResult(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, 0));
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept {
    awaitDriveAt(fromFolder, from, "renameat2");
    if (strikes("renameat2", from, to)) return -1;
    return asResult(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

int mkdir(const char* path, mode_t mode) noexcept {
    awaitDriveAt(AT_FDCWD, path, "mkdir");
    if (strikes("mkdir", path)) return -1;
    return asResult(::syscall(SYS_mkdirat, AT_FDCWD, path, mode));
}

int mkdirat(int folder, const char* path, mode_t mode) noexcept {
    awaitDriveAt(folder, path, "mkdirat");
    if (strikes("mkdirat", path)) return -1;
    return asResult(::syscall(SYS_mkdirat, folder, path, mode));
}

} // extern "C"
