// Preloaded into a program under test (LD_PRELOAD), this holds a rename onto a
// file of the name in CADENZIO_TEST_HOLD_RENAME_ONTO until the file named by
// CADENZIO_TEST_RELEASE_RENAME exists: a save that ends in such a rename then
// stays under way for as long as the test needs to watch it. Every other rename
// passes straight on.
#include <dlfcn.h>
#include <sys/stat.h>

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
    if (isHeld(to)) awaitRelease();
    return next(from, to);
}
