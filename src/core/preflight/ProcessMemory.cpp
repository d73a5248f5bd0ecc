/*
 * Finds one keyed line in the text of a /proc file and turns its kilobytes into bytes. The two
 * figure functions share one file-reading helper and keep nothing between calls, so each call
 * reads afresh. An unreadable file or a malformed line ends as an empty optional.
 */
#include "core/preflight/ProcessMemory.hpp"

#include "core/io/AtomicFile.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

namespace cadenzio::ProcessMemory {
namespace {

std::optional<std::int64_t> fieldOfFile(const char* path, std::string_view key) {
    try {
        const std::optional<std::string> text = readWholeFile(path);
        if (!text) return std::nullopt;
        return kilobyteField(*text, key);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<std::int64_t> kilobyteField(std::string_view text, std::string_view key) {
    for (std::size_t start = 0; start < text.size();) {
        // On a last line without a newline, find gives npos, which min cuts to the text's size;
        // start then lies past the end and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The colon must follow the key directly, so a longer key that merely begins with this one
        // does not match.
        if (!line.starts_with(key) || line.substr(key.size(), 1) != ":") continue;
        line.remove_prefix(key.size() + 1);
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        std::int64_t kilobytes = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        if (error != std::errc() || kilobytes < 0 || std::string_view(rest, line.data() + line.size()) != " kB")
            return std::nullopt;
        // Tested before multiplying, because signed overflow is undefined; "2048 kB" gives
        // 2097152.
        if (kilobytes > std::numeric_limits<std::int64_t>::max() / 1024) return std::nullopt;
        return kilobytes * 1024;
    }
    return std::nullopt;
}

std::optional<std::int64_t> residentBytes() { return fieldOfFile("/proc/self/status", "VmRSS"); }

std::optional<std::int64_t> physicalBytes() { return fieldOfFile("/proc/meminfo", "MemTotal"); }

std::optional<double> fraction() {
    const std::optional<std::int64_t> resident = residentBytes();
    const std::optional<std::int64_t> physical = physicalBytes();
    if (!resident || !physical || *physical <= 0) return std::nullopt;
    return static_cast<double>(*resident) / static_cast<double>(*physical);
}

} // namespace cadenzio::ProcessMemory
