// The one checked join of a relative path read from a document or a package (a
// media path, a placeholder path, an entry name) to the folder it belongs to.
// Such paths come from outside: a path that is absolute, or that has an empty,
// "." or ".." component, could reach a file outside the folder and is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace cadenzio::SafeRelativePath {

/// True for a path of one or more named components separated by "/": not empty,
/// not absolute, no empty, "." or ".." component, and no NUL character.
bool isSafe(std::string_view relativePath);

/// `folder / relativePath`, or none when the relative path is not safe.
std::optional<std::filesystem::path> join(const std::filesystem::path& folder, std::string_view relativePath);

} // namespace cadenzio::SafeRelativePath
