// The path calls are taken over by defining them in the test program, as the
// file faults take over theirs; each goes to the kernel directly (or, where the C
// library builds it from other calls, to the next definition), after waiting
// while the drive it reaches stalls. The descriptor calls the file faults take
// over wait here too.
#include "app/model/support/StalledDrive.hpp"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace cadenzio::testing {
namespace {

// What the taken-over calls and StalledDrive share. The mutex guards the fields below except the
// folder, which calls read without it.
struct Drive {
    std::mutex mutex;
    std::condition_variable answered;
    /// Its folder, made absolute and without links; set before `watching`, read-only while it is.
    std::string folder;
    // The thread that made the StalledDrive; it is counted, not held, because it is the one that
    // calls `answer`.
    std::thread::id watcher;
    bool stalled = false;
    int waiting = 0;
    int callsOfWatcher = 0;
    std::string firstCallOfWatcher;
};

/// False until a drive is watched: calls made while the process starts find no drive.
std::atomic<bool> watching = false;

Drive& drive() {
    // Static, so a thread that wakes after the StalledDrive is gone still finds its mutex and
    // counters.
    static Drive watched;
    return watched;
}

/// Whether the absolute path lies at or below the drive's folder.
bool isOnDrive(std::string_view path) {
    // The character after the folder must be a slash: for "/a/b", the path "/a/b/c" lies on the
    // drive and "/a/bc" does not.
    const std::string& folder = drive().folder;
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

/// The path the call reaches: relative to the folder of `dir`, or to the working folder.
std::string reached(int dir, const char* path) {
    // A null path becomes an empty one, which lies on no drive, so the kernel gets the call at
    // once and answers it.
    if (!path) return {};
    // Normalizing works on the text alone ("/a/b/../c" becomes "/a/c"), so it makes no file call
    // that would come back here.
    if (path[0] == '/') return std::filesystem::path(path).lexically_normal().string();
    char base[4096];
    long length = -1;
    if (dir == AT_FDCWD) {
        // The raw call returns a length that counts the closing zero, hence strlen. Going to the
        // kernel directly also keeps the lookup out of the functions taken over below.
        if (::syscall(SYS_getcwd, base, sizeof base) > 0) length = static_cast<long>(std::strlen(base));
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
        // The kernel writes no closing zero, so only `length` tells where the target ends.
        length = ::syscall(SYS_readlinkat, AT_FDCWD, link, base, sizeof base - 1);
    }
    // Without a base the path stays relative, cannot match the absolute folder, and the call is
    // not held.
    if (length <= 0) return path;
    return (std::filesystem::path(std::string(base, static_cast<std::size_t>(length))) / path)
        .lexically_normal()
        .string();
}

/// Waits while the drive stalls, when the call reaches it; counts it on the watcher's thread.
void await(const std::string& path, const char* call) {
    if (!isOnDrive(path)) return;
    // Kept so that waiting leaves no trace in errno: a call that succeeds afterwards shows its
    // caller the value from before.
    const int saved = errno;
    Drive& watched = drive();
    std::unique_lock lock(watched.mutex);
    // While the drive answers nothing is counted, not even on the watcher's thread.
    if (!watched.stalled) {
    } else if (std::this_thread::get_id() == watched.watcher) {
        // The old count is compared, so only the first call since the watching began is kept by
        // name, such as "stat /a/b".
        if (watched.callsOfWatcher++ == 0) watched.firstCallOfWatcher = std::string(call) + " " + path;
    } else {
        // Raised under the lock, which the wait then releases, so the watcher can read the count
        // and call `answer` meanwhile.
        ++watched.waiting;
        // A thread the watcher waits for is not held for good: the drive answers after a minute.
        if (!watched.answered.wait_for(lock, std::chrono::minutes(1), [&] { return !watched.stalled; })) {
            // Ends the stall for every waiting thread, not just this one, until `stall` is called
            // again.
            watched.stalled = false;
            watched.answered.notify_all();
        }
        --watched.waiting;
    }
    errno = saved;
}

/// The definition the C library or the sanitizer gives, for a call built from other calls.
template <class Function>
Function next(const char* name) {
    // RTLD_NEXT skips this program's own definition; calling the function by its name would end up
    // here again without end.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Narrows a result that fits an int: a descriptor, 0, or -1 with errno set by syscall. Byte counts
// are returned without it.
int asResult(long result) { return static_cast<int>(result); }

} // namespace

// Finds the file through the descriptor's link in /proc/self/fd, since the call itself names no
// path.
void awaitDriveOf(int fd, const char* call) {
    if (!watching) return;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const long length = ::syscall(SYS_readlinkat, AT_FDCWD, link, target, sizeof target - 1);
    // Pipes and sockets have targets such as "pipe:[123]", which begin with no slash and lie on no
    // drive.
    if (length <= 0 || target[0] != '/') return;
    const std::string_view path(target, static_cast<std::size_t>(length));
    if (isOnDrive(path)) await(std::string(path), call);
}

void awaitDriveAt(int dir, const char* path, const char* call) {
    if (watching) await(reached(dir, path), call);
}

StalledDrive::StalledDrive(const std::filesystem::path& folder) {
    Drive& watched = drive();
    std::lock_guard lock(watched.mutex);
    // Resolving the folder makes file calls of its own while the mutex is held. They pass because
    // `watching` is still false; otherwise they could try to take the same mutex.
    watched.folder = std::filesystem::weakly_canonical(folder).string();
    watched.watcher = std::this_thread::get_id();
    watched.stalled = false;
    watched.callsOfWatcher = 0;
    watched.firstCallOfWatcher.clear();
    // Set last, so that a thread that sees it true also sees the finished folder.
    watching = true;
}

StalledDrive::~StalledDrive() {
    // Lets the waiting threads go first; clearing `watching` alone would wake none of them.
    answer();
    watching = false;
}

void StalledDrive::stall() {
    // Holds calls that reach the check from now on; one already past it goes on to the kernel.
    std::lock_guard lock(drive().mutex);
    drive().stalled = true;
}

void StalledDrive::answer() {
    Drive& watched = drive();
    std::lock_guard lock(watched.mutex);
    // Changed under the mutex, so a thread about to wait cannot miss the wake-up between its check
    // and its sleep.
    watched.stalled = false;
    watched.answered.notify_all();
}

int StalledDrive::waiting() const {
    // A thread is counted until it has woken and taken the lock again, so the number can stay
    // above zero for a moment after `answer`.
    std::lock_guard lock(drive().mutex);
    return drive().waiting;
}

int StalledDrive::callsOnThisThread() const {
    // Gives the count of the thread that made the drive, whichever thread asks.
    std::lock_guard lock(drive().mutex);
    return drive().callsOfWatcher;
}

std::string StalledDrive::firstCallOnThisThread() const {
    std::lock_guard lock(drive().mutex);
    return drive().firstCallOfWatcher;
}

} // namespace cadenzio::testing

using cadenzio::testing::asResult;
using cadenzio::testing::awaitDriveAt;
using cadenzio::testing::awaitDriveOf;
using cadenzio::testing::next;

namespace {

/// The mode an opening that creates a file is given.
mode_t modeOf(int flags, va_list& arguments) {
    // The mode may be read only when the caller passed one. O_TMPFILE contains the bits of
    // O_DIRECTORY, so all its bits are compared; otherwise opening a plain folder would read an
    // argument that is not there.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

int openAt(int dir, const char* path, int flags, mode_t mode, const char* call) {
    awaitDriveAt(dir, path, call);
    return asResult(::syscall(SYS_openat, dir, path, flags, mode));
}

// The flags tell the variants apart: 0 follows a link at the end of the path, AT_SYMLINK_NOFOLLOW
// looks at the link itself.
int statAt(int dir, const char* path, struct stat* info, int flags, const char* call) {
    awaitDriveAt(dir, path, call);
    return asResult(::syscall(SYS_newfstatat, dir, path, info, flags));
}

} // namespace

extern "C" {

// Defined with C linkage in the program, this is found before the C library's version by the
// dynamic linker.
int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(AT_FDCWD, path, flags, mode, "open");
}

// Reports itself as "open", so that a test sees the same name whichever variant the caller was
// built with.
int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(AT_FDCWD, path, flags, mode, "open");
}

int openat(int dir, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(dir, path, flags, mode, "openat");
}

int openat64(int dir, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(dir, path, flags, mode, "openat");
}

// The fortified headers of the C library call these four for openings without a mode, which would
// otherwise pass the drive by.
int __open_2(const char* path, int flags) { return openAt(AT_FDCWD, path, flags, 0, "open"); }
int __open64_2(const char* path, int flags) { return openAt(AT_FDCWD, path, flags, 0, "open"); }
int __openat_2(int dir, const char* path, int flags) { return openAt(dir, path, flags, 0, "openat"); }
int __openat64_2(int dir, const char* path, int flags) { return openAt(dir, path, flags, 0, "openat"); }

int stat(const char* path, struct stat* info) noexcept { return statAt(AT_FDCWD, path, info, 0, "stat"); }
int stat64(const char* path, struct stat64* info) noexcept {
    return statAt(AT_FDCWD, path, reinterpret_cast<struct stat*>(info), 0, "stat");
}
int lstat(const char* path, struct stat* info) noexcept {
    return statAt(AT_FDCWD, path, info, AT_SYMLINK_NOFOLLOW, "lstat");
}
int lstat64(const char* path, struct stat64* info) noexcept {
    return statAt(AT_FDCWD, path, reinterpret_cast<struct stat*>(info), AT_SYMLINK_NOFOLLOW, "lstat");
}
int fstatat(int dir, const char* path, struct stat* info, int flags) noexcept {
    return statAt(dir, path, info, flags, "fstatat");
}
int fstatat64(int dir, const char* path, struct stat64* info, int flags) noexcept {
    return statAt(dir, path, reinterpret_cast<struct stat*>(info), flags, "fstatat");
}

int statx(int dir, const char* path, int flags, unsigned int mask, struct statx* info) noexcept {
    awaitDriveAt(dir, path, "statx");
    return asResult(::syscall(SYS_statx, dir, path, flags, mask, info));
}

int fstat(int fd, struct stat* info) noexcept {
    awaitDriveOf(fd, "fstat");
    return asResult(::syscall(SYS_fstat, fd, info));
}
int fstat64(int fd, struct stat64* info) noexcept {
    awaitDriveOf(fd, "fstat");
    return asResult(::syscall(SYS_fstat, fd, info));
}

ssize_t readlink(const char* path, char* buffer, size_t size) noexcept {
    awaitDriveAt(AT_FDCWD, path, "readlink");
    return ::syscall(SYS_readlinkat, AT_FDCWD, path, buffer, size);
}
ssize_t readlinkat(int dir, const char* path, char* buffer, size_t size) noexcept {
    awaitDriveAt(dir, path, "readlinkat");
    return ::syscall(SYS_readlinkat, dir, path, buffer, size);
}

int access(const char* path, int mode) noexcept {
    awaitDriveAt(AT_FDCWD, path, "access");
    return asResult(::syscall(SYS_faccessat, AT_FDCWD, path, mode));
}
// The kernel's faccessat takes no flags, so the C library's version, which handles them, does the
// work once the wait is over.
int faccessat(int dir, const char* path, int mode, int flags) noexcept {
    awaitDriveAt(dir, path, "faccessat");
    static const auto call = next<int (*)(int, const char*, int, int)>("faccessat");
    return call(dir, path, mode, flags);
}

// The C library fills this structure from other calls, so its own version is looked up, once, on
// the first use.
int statvfs(const char* path, struct statvfs* info) noexcept {
    awaitDriveAt(AT_FDCWD, path, "statvfs");
    static const auto call = next<int (*)(const char*, struct statvfs*)>("statvfs");
    return call(path, info);
}
int statvfs64(const char* path, struct statvfs64* info) noexcept {
    awaitDriveAt(AT_FDCWD, path, "statvfs");
    static const auto call = next<int (*)(const char*, struct statvfs64*)>("statvfs64");
    return call(path, info);
}
int statfs(const char* path, struct statfs* info) noexcept {
    awaitDriveAt(AT_FDCWD, path, "statfs");
    return asResult(::syscall(SYS_statfs, path, info));
}
int statfs64(const char* path, struct statfs64* info) noexcept {
    awaitDriveAt(AT_FDCWD, path, "statfs");
    return asResult(::syscall(SYS_statfs, path, info));
}
int fstatvfs(int fd, struct statvfs* info) noexcept {
    awaitDriveOf(fd, "fstatvfs");
    static const auto call = next<int (*)(int, struct statvfs*)>("fstatvfs");
    return call(fd, info);
}
int fstatfs(int fd, struct statfs* info) noexcept {
    awaitDriveOf(fd, "fstatfs");
    return asResult(::syscall(SYS_fstatfs, fd, info));
}

DIR* opendir(const char* path) {
    awaitDriveAt(AT_FDCWD, path, "opendir");
    static const auto call = next<DIR* (*)(const char*)>("opendir");
    return call(path);
}

// Only the path as given is checked, before any link in it is resolved.
char* realpath(const char* path, char* resolved) noexcept {
    awaitDriveAt(AT_FDCWD, path, "realpath");
    static const auto call = next<char* (*)(const char*, char*)>("realpath");
    return call(path, resolved);
}

// Checked by the descriptor's file at every write, so a file opened before the stall is held too.
ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    awaitDriveOf(fd, "pwrite");
    return ::syscall(SYS_pwrite64, fd, buffer, count, offset);
}
ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
    awaitDriveOf(fd, "pwrite");
    return ::syscall(SYS_pwrite64, fd, buffer, count, offset);
}

} // extern "C"
