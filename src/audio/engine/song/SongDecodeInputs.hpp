// What the decode of a song reads, so that media decoded for one definition of a
// song can serve another: the files of its tracks, the inline MIDI events and
// their offsets, the click settings with the count-in and the click-changing
// markers, the names of the tracks that get a placeholder tone. What is applied
// to the decoded media instead (gains, trims, fades, mix, automation, groups,
// routing, destinations, texts) plays no part.
#pragma once

#include "audio/engine/song/SongDecodeContext.hpp"
#include "core/model/Song.hpp"

namespace cadenzio::SongDecodeInputs {

/// Decoding the one song reads the same media the same way as decoding the
/// other, their length (`durationSeconds`) aside: only placeholder tones and
/// clicks of songs without audio read it.
bool songsDecodeAlike(const Song& a, const Song& b);

/// Whether what a decode read from its media files (`decoded`) serves a decode of
/// the same paths now (`wanted`): each path holds the file it held then, or no
/// file any more while it held one then (a decode now would find nothing of it:
/// the audio in memory is all there is of it). A file missing then is missing
/// now for the same reason.
bool mediaFilesServe(const SongDecodeContext& decoded, const SongDecodeContext& wanted);

} // namespace cadenzio::SongDecodeInputs
