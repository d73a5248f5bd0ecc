// The steps that turn a song into a loaded song without touching the engine: the
// decode of every track's media (audio files, the sound of videos, MIDI files and
// inline control events, placeholder tones), the rendering of click tracks and
// count-ins, the song's real length from its media, and the assembly of the
// loaded song with its diagnostics lines. The decode runs on any thread.
#pragma once

#include "audio/engine/song/DecodedSongMedia.hpp"
#include "audio/engine/song/LoadedSong.hpp"
#include "audio/engine/song/SongDecodeContext.hpp"

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace cadenzio::SongPreparation {

/// Reads and decodes the media of every track of the context's song, in track
/// order, then renders its click tracks. Never fails: every problem becomes the
/// translated issue text of its track. A stop requested meanwhile ends it between
/// two pieces of sound with DecodeStopped.
DecodedSongMedia decodeSongMedia(const SongDecodeContext& context, std::stop_token stop = {});

/// Where the decode gave a track of a media file less audio than `held` (decoded
/// from `heldFrom`) has of the same file at the same rate (shorter, or none: the
/// file cut short, written over, unreadable or gone since), puts the held audio
/// in its place and gives the track an issue that tells why (the decode's own,
/// else that the file is shorter now); the clicks are then rendered again to the
/// longest audio. Whether it kept any held audio.
bool keepHeldAudio(const SongDecodeContext& context, DecodedSongMedia& decoded, const LoadedSong& held,
                   const SongDecodeContext& heldFrom);

/// Replaces the entries of the song's click tracks in `loaded` by their rendered
/// clicks and gives the count-in of those that have one (none when no click track
/// produced a count-in).
std::optional<CountInPlan> synthesizeClicks(const Song& song, double sampleRate, std::vector<LoadedTrackMedia>& loaded);

/// The song's length from its decoded media, MIDI events and video durations; 0
/// when nothing tells or the rate is not above 0.
double inferredDurationSeconds(const std::vector<LoadedTrackMedia>& loaded, const Song& song, double sampleRate);

struct AssembledSong {
    LoadedSong loaded;
    /// The media gave the song a length, so its duration and trims were corrected
    /// and the song should be written back into the document.
    bool songChanged = false;
};

/// Builds the loaded song from the context and its decoded media, with the
/// duration the media tell, and writes the LOAD_ISSUE, LOAD and TRACKS lines to
/// the playback diagnostics log.
AssembledSong assemble(const SongDecodeContext& context, DecodedSongMedia decoded);

/// "TRACKS «<title>» <kind>=<count> …", the kinds present, sorted by text.
std::string tracksLine(const Song& song);

} // namespace cadenzio::SongPreparation
