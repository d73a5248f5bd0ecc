// One entry of the playlist as the lane list shows it: the display values of the
// entry and its song, flattened out of the document and the application model
// into plain fields. A lane holds no behaviour and no reference to the model;
// the window rebuilds the whole array whenever what it shows changes, and every
// action on a lane goes back through the list's callbacks, by the lane's id or by
// its index. The envelopes are shared with the model's waveforms, so rebuilding
// lanes never copies them.
//
// The fields stand in their stored order; designated initializers name them in
// that order. Invariants the builder keeps: sourceSeconds >= 0 and
// 0 <= trimStartSeconds <= sourceSeconds. All times are seconds of the song's audio.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/SongTag.hpp"
#include "core/text/DisplayTextCap.hpp"
#include "ui/lanes/LaneEnvelope.hpp"

#include <string>
#include <vector>

namespace cadenzio {

struct OrvoLane {
    /// How much of a song's title a lane carries: all of any real title, which
    /// renaming starts from, yet no more than a one-line field edits at ease (the
    /// bytes the display keeps, and ever so many marks on a character). A row
    /// draws it capped for display.
    static constexpr DisplayTextCap titleCap{.bytes = 4096, .characters = 4096, .marksPerCharacter = 64};

    /// The playlist entry's id: the lane's identity, unique within one array.
    Uuid id{};
    /// The id of the song the entry plays.
    Uuid songID{};
    /// The song's title, within `titleCap`.
    std::string title{};
    /// Linear gain, 1 = 0 dB.
    double volume = 1;
    /// Length of the song's audio: the whole time span of the waveform.
    double sourceSeconds = 0;
    double trimStartSeconds = 0;
    double trimEndSeconds = 0;
    LaneEnvelope peaks{};
    LaneEnvelope rms{};
    /// The playing length, with a note while the loudness is being measured.
    std::string caption{};
    /// The loudness gain applied, as text; empty when none applies.
    std::string gainCaption{};
    /// The song cannot be raised as far as evening the loudness asks.
    bool captionIsWarning = false;
    /// Help text of the caption line.
    std::string detail{};
    /// Crossfade at the end of the kept part into the next song; 0 = none.
    double crossfadeZoneSeconds = 0;
    /// Crossfade at the start of the kept part from the song before; 0 = none.
    double crossfadeInSeconds = 0;
    double fadeInSeconds = 0;
    double fadeOutSeconds = 0;
    /// The audio's file name for display; empty when there is none.
    std::string fileName{};
    bool isSkipped = false;
    bool stopsAfter = false;
    /// Artist and title from the file's tags; empty when it adds nothing to the title.
    std::string tagLine{};
    /// Every tag read from the file, in reading order.
    std::vector<SongTag> tags{};
    /// What keeps the song from playing ("File missing: …"); empty when nothing does.
    std::string issue{};

    /// Field by field in stored order: texts by canonical equivalence (the same
    /// text composed differently is equal), numbers numerically, envelopes and
    /// tags element by element.
    friend bool operator==(const OrvoLane& a, const OrvoLane& b);
};

} // namespace cadenzio
