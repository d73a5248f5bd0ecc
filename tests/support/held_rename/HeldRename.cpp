// Preloaded into a program under test (LD_PRELOAD), this holds a rename onto a
// file of the name in CADENZIO_TEST_HOLD_RENAME_ONTO (a plain one, or one that
// exchanges two names, as a save in place does), and an fsync of a file of that
// name (as a save that updates the file in place makes its new part durable
// before the file points at it), until the file named by
// CADENZIO_TEST_RELEASE_RENAME exists: a save that ends in such a call then
// stays under way for as long as the test needs to watch it. Once it holds one,
// it makes the file named by CADENZIO_TEST_RENAME_HELD (when that is set), so
// that the test knows the save is under way. Every other call passes straight on.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isHeld(const char* target) {
    static const std::string_view held = variable("CADENZIO_TEST_HOLD_RENAME_ONTO");
    if (held.empty() || !target) return false;
    const std::string_view path(target);
    const std::size_t slash = path.rfind('/');
    return path.substr(slash == std::string_view::npos ? 0 : slash + 1) == held;
}

/// The path the descriptor was opened at; empty when it cannot be told.
const char* pathOf(int descriptor, char (&path)[4096]) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    path[length > 0 ? length : 0] = '\0';
    return path;
}

void tellHeld() {
    static const std::string_view held = variable("CADENZIO_TEST_RENAME_HELD");
    if (held.empty()) return;
    const int file = ::open(held.data(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (file >= 0) ::close(file);
}

void awaitRelease() {
    static const std::string_view release = variable("CADENZIO_TEST_RELEASE_RENAME");
    if (release.empty()) return;
    struct stat info {};
    const timespec pause{0, 10'000'000};
    while (::stat(release.data(), &info) != 0) ::nanosleep(&pause, nullptr);
}

} // namespace

extern "C" int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (isHeld(to)) {
        tellHeld();
        awaitRelease();
    }
    return next(from, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    using Rename = int (*)(int, const char*, int, const char*, unsigned int);
    static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "renameat2"));
    if (isHeld(to)) {
        tellHeld();
        awaitRelease();
    }
    return next(fromFolder, from, toFolder, to, flags);
}

extern "C" int fsync(int descriptor) {
    using Sync = int (*)(int);
    static const auto next = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    char path[4096];
    if (isHeld(pathOf(descriptor, path))) {
        tellHeld();
        awaitRelease();
    }
    return next(descriptor);
}
