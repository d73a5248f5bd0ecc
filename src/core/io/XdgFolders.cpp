#include "core/io/XdgFolders.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string>
#include <string_view>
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

/// The value of `XDG_DOCUMENTS_DIR="…"` in a user-dirs.dirs file, with "$HOME" expanded;
/// none for a missing file, a missing line or a value of another form.
std::optional<std::filesystem::path> userDirsDocuments(const std::filesystem::path& file) {
    std::ifstream in(file);
    constexpr std::string_view prefix = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        std::string_view text = line;
        if (!text.starts_with(prefix) || !text.ends_with('"')) continue;
        text = text.substr(prefix.size(), text.size() - prefix.size() - 1);
        if (text.starts_with("$HOME/")) return home() / text.substr(6);
        if (text.starts_with('/')) return std::filesystem::path(text);
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path configHome() { return fromEnvironment("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path dataHome() { return fromEnvironment("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path stateHome() { return fromEnvironment("XDG_STATE_HOME", ".local/state"); }

std::filesystem::path documentsFolder() {
    return userDirsDocuments(configHome() / "user-dirs.dirs").value_or(home() / "Documents");
}

} // namespace cadenzio::XdgFolders
