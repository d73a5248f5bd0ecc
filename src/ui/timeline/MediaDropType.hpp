// The sorts of dropped item a timeline lane can accept, as the file's type: any
// file, or a file whose name extension marks a WAV, AIFF, audio, movie, MPEG-4
// movie, video or MIDI file. Told by the name alone, like the import's own
// types; the drop target offers only local regular files at all.
#pragma once

#include <filesystem>

namespace cadenzio {

enum class MediaDropType { fileURL, wav, aiff, audio, movie, mpeg4Movie, video, midi };

/// Whether a file of that name is of the type.
bool conforms(const std::filesystem::path& file, MediaDropType type);

} // namespace cadenzio
