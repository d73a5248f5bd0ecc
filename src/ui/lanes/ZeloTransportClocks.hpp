// The clocks of the transport header: the song time from the snapshot, the texts
// of the song clock's two lines and of the playlist clock, whether the previous
// button may go back, and the header's three time formats. The formats are not
// interchangeable: `formatTime` cuts hundredths and never folds minutes into
// hours, `orvoTime` cuts tenths, `formatPlaylistDuration` rounds to whole seconds.
#pragma once

#include "ui/lanes/ZeloTransportHeaderInputs.hpp"

#include <optional>
#include <string>

namespace cadenzio {

struct ZeloTransportClocks {
    /// Count-in left above this shows on the song clock's second line.
    static constexpr double countInVisibleAbove = 0.001;
    /// Without `canGoPreviousSong`, the previous button is enabled this far into the song.
    static constexpr double previousEnabledAfter = 0.05;

    /// Seconds since the start of the song's play region (negative before it);
    /// a sample rate of 1 or less counts as 1.
    double songSeconds = 0;
    std::string primaryTimeLabel;
    std::string secondaryTimeLabel;
    /// The second line shows a running count-in (bold, in the accent colour).
    bool isCountingIn = false;
    /// The playlist clock's lines, only with `playlistRemaining`.
    struct PlaylistClock {
        std::string big;
        std::string small;
    };
    std::optional<PlaylistClock> playlistClock;
    bool previousEnabled = false;

    static ZeloTransportClocks of(const ZeloTransportHeaderInputs& inputs);

    /// "m:ss.hh": minutes and seconds of the whole seconds cut toward zero, and
    /// the hundredths of the fraction cut; 3725.25 gives "62:05.25".
    static std::string formatTime(double seconds);
    /// "mm:ss.t" of the whole tenths (negative counts as 0), cut, never rounded
    /// up; 59.99 gives "00:59.9".
    static std::string orvoTime(double seconds);
    /// Whole seconds, rounded (halves away from zero; at least 0), as "m:ss"
    /// under an hour and "h:mm:ss" from an hour on; 3599.5 gives "1:00:00".
    static std::string formatPlaylistDuration(double seconds);
};

} // namespace cadenzio
