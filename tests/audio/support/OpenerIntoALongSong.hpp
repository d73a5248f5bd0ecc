// A six-second opener into a long song prepared long before, in Full mode with a
// 4 s crossfade, on the engine rig; and the edits of the playlist or its songs an
// operator may make just before that crossfade, for the tests and the benchmark
// that time the crossfade across them.
#pragma once

#include "audio/support/EngineRig.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace cadenzio::testing {

class OpenerIntoALongSong {
public:
    /// Frames of the opener at 48 kHz.
    static constexpr std::int64_t openerFrames = 6 * 48000;

    /// Songs "01 Opener", "02 Long Show" (of `longSeconds`), "03 Third" and
    /// "04 Fourth"; the long song's media are written once for every show.
    explicit OpenerIntoALongSong(double longSeconds);

    Playlist& playlist() { return document.playlists[0]; }
    Song& song(std::size_t index);
    /// Hands the edited document to the engine as the model does.
    void sync();
    /// The frame the crossfade begins on, in buffers of 512 frames from `start`
    /// with the crossfade setting: after the first buffer that leaves no more than
    /// its overlap (half the setting) of the opener.
    static std::int64_t crossfadeDue(std::int64_t start, double crossfadeMilliseconds);

    EngineRig rig;
    ShowDocument document;
    /// How often the long song was prepared as the next song, and how often a
    /// prepared next song was let go.
    int longSongPreloads = 0;
    int preloadsCleared = 0;
};

struct EditBeforeACrossfade {
    const char* name;
    std::function<void(OpenerIntoALongSong&)> apply;
    /// The crossfade setting the edit leaves, in milliseconds.
    double crossfadeMilliseconds = 4000;
};

/// None, then a skip, reorder, add, remove and rename of other songs, loudness
/// evening switched on, another crossfade setting and the playlist looped.
const std::vector<EditBeforeACrossfade>& editsBeforeACrossfade();

} // namespace cadenzio::testing
