// The one checked join of a relative path read from a document or a package (a
// media path, a placeholder path, an entry name) to the folder it belongs to.
// Such paths come from outside: a path that is absolute, or that has an empty,
// "." or ".." component, could reach a file outside the folder and is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio::SafeRelativePath {

/// True for a path of one or more named components separated by "/": not empty,
/// not absolute, no empty, "." or ".." component, and no NUL character.
bool isSafe(std::string_view relativePath);

/// True when `folder / relativePath` can be named to the system: no component of
/// the relative path longer than NAME_MAX bytes, and the whole shorter than
/// PATH_MAX bytes. A longer path could be reached one folder at a time, but not
/// by path, as every other reader of the folder reaches its files.
bool fitsBelow(const std::filesystem::path& folder, std::string_view relativePath);

/// `folder / relativePath`, or none when the relative path is not safe.
std::optional<std::filesystem::path> join(const std::filesystem::path& folder, std::string_view relativePath);

/// A name from outside made into a name of one entry of a folder: every "/"
/// (which would lead into another folder) and NUL (which would cut the name
/// short) becomes "_". Used where such a name becomes part of a file name.
std::string entryName(std::string_view name);

} // namespace cadenzio::SafeRelativePath
