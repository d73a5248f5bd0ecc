#include "core/io/XdgFolders.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace cadenzio::XdgFolders {
namespace {

std::filesystem::path home() {
    if (const char* value = std::getenv("HOME"); value && *value) return value;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

/// The variable's value when it is an absolute path (relative ones are ignored, as the rules say).
std::filesystem::path fromEnvironment(const char* name, const std::filesystem::path& fallback) {
    if (const char* value = std::getenv(name); value && *value == '/') return value;
    return home() / fallback;
}

} // namespace

std::filesystem::path configHome() { return fromEnvironment("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path dataHome() { return fromEnvironment("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path stateHome() { return fromEnvironment("XDG_STATE_HOME", ".local/state"); }

} // namespace cadenzio::XdgFolders
