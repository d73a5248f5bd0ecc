// What the caller gives the transport header on every update: the titles, the
// transport snapshot and the song's and playlist's times, the state of the
// buttons and one callback per click. The header keeps nothing between updates;
// a click only calls its callback, and the visible change comes with the next
// inputs. An empty callback does nothing when clicked.
//
// `playlistRemaining` switches between two forms: present, the clock column
// also shows the playlist clock and both song clock lines count tenths; absent,
// the song clock counts hundredths and the playlist-total box closes the row.
#pragma once

#include "core/transport/TransportSnapshot.hpp"
#include "ui/lanes/TransportStopAfterSong.hpp"
#include "ui/lanes/ZeloTransportClockMode.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct ZeloTransportHeaderInputs {
    std::string songTitle;
    /// Under the title; empty hides it and lets the title take two lines.
    std::string songTagLine;
    /// Shown in upper case above the title.
    std::string playlistName;
    /// What keeps the song from playing, on a warning chip under the title in
    /// place of the tag line; empty when nothing does.
    std::string songIssue;
    /// The song is being prepared and does not sound yet: a chip under the title
    /// says so, in place of the tag line and of an issue.
    bool isPreparing = false;
    /// The title of the song chosen to play next that is being prepared while the
    /// shown song sounds on: a chip under the shown song's title names it, in
    /// place of the tag line and of an issue. Empty when none is.
    std::string songBeingPrepared;
    /// Song time (`samplePosition` ÷ `sampleRate`) and the count-in left.
    TransportSnapshot snapshot;
    /// Seconds.
    double songDuration = 0;
    /// Start of the song's play region, subtracted from the snapshot's time.
    double playRegionStartSeconds = 0;
    double playlistTotalDuration = 0;
    /// Accepted for a meter strip that no layout shows.
    std::vector<double> outputMeterLevels;
    std::vector<bool> outputMeterClipping;
    bool isPlaying = false;
    /// Direction of the song clock.
    ZeloTransportClockMode clockMode = ZeloTransportClockMode::countUp;
    /// A click on the song clock.
    std::function<void()> onToggleClockMode;
    std::function<void()> onPlayPause;
    std::function<void()> onStop;
    std::function<void()> onFadeOut;
    bool isFadingOut = false;
    /// Whether the click button is shown.
    bool hasClick = false;
    bool clickEnabled = false;
    std::function<void()> onToggleClick;
    /// The full-size layout's subtitle line; none: "48 kHz · Zelo multitrack".
    std::optional<std::string> subtitle;
    /// Seconds left in the playlist.
    std::optional<double> playlistRemaining;
    /// Width of the title column before scaling, points.
    double titleColumnWidth = 230;
    /// Extra factor on the clock font.
    double timeScale = 1;
    ZeloTransportClockMode playlistClockMode = ZeloTransportClockMode::countDown;
    std::function<void()> onTogglePlaylistClockMode;
    /// The stop-after button, shown only when present.
    std::optional<TransportStopAfterSong> stopAfterSong;
    bool canGoPreviousSong = false;
    bool canGoNextSong = false;
    std::function<void()> onPreviousSong;
    std::function<void()> onNextSong;
    /// A click on the playlist-total box.
    std::function<void()> onPlaylistTotalDuration;
};

} // namespace cadenzio
