/*
 * Checks relative paths as plain text, without looking at the file system, so symbolic links below
 * the folder are not examined. join() applies isSafe() but not fitsBelow(), which a caller asks
 * separately.
 */
#include "core/io/SafeRelativePath.hpp"

#include <algorithm>
#include <climits>

namespace cadenzio::SafeRelativePath {

bool isSafe(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.front() == '/') return false;
    if (relativePath.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relativePath.find('/', start);
        // For the last component the count runs past the end and substr() cuts it; "a/" leaves an
        // empty last component and is refused.
        const std::string_view component = relativePath.substr(start, slash - start);
        if (component.empty() || component == "." || component == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool fitsBelow(const std::filesystem::path& folder, std::string_view relativePath) {
    for (std::size_t start = 0; start <= relativePath.size();) {
        // Without a further slash this is the end of the text, and the step past it ends the loop.
        const std::size_t slash = std::min(relativePath.find('/', start), relativePath.size());
        if (slash - start > NAME_MAX) return false;
        start = slash + 1;
    }
    // PATH_MAX counts the terminating NUL, hence strictly less.
    return (folder / std::filesystem::path(relativePath)).native().size() < PATH_MAX;
}

std::optional<std::filesystem::path> join(const std::filesystem::path& folder, std::string_view relativePath) {
    if (!isSafe(relativePath)) return std::nullopt;
    return folder / std::filesystem::path(relativePath);
}

std::string entryName(std::string_view name) {
    std::string entry(name);
    std::replace_if(
        entry.begin(), entry.end(), [](char c) { return c == '/' || c == '\0'; }, '_');
    return entry;
}

} // namespace cadenzio::SafeRelativePath
