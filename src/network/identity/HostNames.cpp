/*
 * Reads the user-given name from a file of KEY=value lines and the host name from the system,
 * reporting a failure as no value or an empty string.
 */
#include "network/identity/HostNames.hpp"

#include <fstream>
#include <limits.h>
#include <string_view>
#include <unistd.h>

namespace cadenzio::HostNames {
namespace {

/// A value as the machine-info file writes it: bare, or in single or double quotes
/// with backslash escapes inside double quotes.
std::string unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return std::string(value.substr(1, value.size() - 2));
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
    std::string text;
    value = value.substr(1, value.size() - 2);
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The character after a backslash is kept as it is, so \" gives a plain quote; a backslash
        // at the very end stays.
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        text += value[i];
    }
    return text;
}

} // namespace

std::optional<std::string> prettyHostName(const std::filesystem::path& machineInfo) {
    std::ifstream file(machineInfo);
    constexpr std::string_view key = "PRETTY_HOSTNAME=";
    // The first matching line wins.
    for (std::string line; std::getline(file, line);)
        if (line.starts_with(key)) return unquoted(std::string_view(line).substr(key.size()));
    return std::nullopt;
}

std::string hostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

} // namespace cadenzio::HostNames
