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

/// How the media files a decode read (`decoded`) stand to a decode of the same
/// paths now (`wanted`).
enum class MediaFilesNow {
    /// Each path holds the file it held then, or no file any more while it held
    /// one then (a decode now would find nothing of it: the audio in memory is
    /// all there is of it); a file missing then is missing now for the same reason.
    same,
    /// As `same`, but a path holds another file than then, or the file was written
    /// over: a decode now reads other bytes, which need not be better ones (the
    /// working folder is the application's own copy, so a file changed there is
    /// more likely damaged than improved).
    changed,
    /// A file missing then is there now, or the paths or the reason a file is
    /// missing differ: a decode now gives what the decoded media lack.
    stale,
};
MediaFilesNow mediaFilesNow(const SongDecodeContext& decoded, const SongDecodeContext& wanted);

} // namespace cadenzio::SongDecodeInputs
