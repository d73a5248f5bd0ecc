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

/// The two contexts give the same reasons for the song's missing files.
bool sameMissingMediaIssues(const SongDecodeContext& a, const SongDecodeContext& b);

} // namespace cadenzio::SongDecodeInputs
