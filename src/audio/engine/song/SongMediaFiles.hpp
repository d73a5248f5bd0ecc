// The media files that the decode of a song reads, as they stand at one moment:
// which file lies at each media path of its tracks, or that none does. Decoded
// media serve only while their files stand as they did when the decode was asked
// for, so that audio missing then (lost from the folder, or damaged in the
// playlist file) and back since, or a file replaced, is decoded again.
#pragma once

#include "core/io/FileIdentity.hpp"
#include "core/model/Song.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace cadenzio::SongMediaFiles {

/// By media path, the file that lies there; none where none does (or where the
/// path would lead out of the media folder).
using Standing = std::map<std::string, std::optional<FileIdentity>>;

/// The files of the song's tracks that read one (all but inline MIDI events) in
/// the media folder; nothing without a folder.
Standing of(const Song& song, const std::optional<std::filesystem::path>& mediaBase);

} // namespace cadenzio::SongMediaFiles
