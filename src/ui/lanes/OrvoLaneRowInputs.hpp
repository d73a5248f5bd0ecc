// Everything a lane row is given by the lane list on each update: the lane, where
// it stands, the transport's view of it, the selection, the reorder hooks and one
// callback per user action, each already bound by the list to the entry's index
// or the lane's id. An empty callback is one the row does not have; for `onFade`
// that means the row's fades cannot be edited.
#pragma once

#include "ui/lanes/OrvoLane.hpp"
#include "ui/lanes/OrvoReorderHooks.hpp"
#include "ui/lanes/TimelineScrubEvent.hpp"

#include <functional>
#include <optional>
#include <string>

namespace cadenzio {

struct OrvoLaneRowInputs {
    /// New trim start and end, or fade-in and fade-out; an absent value leaves that end unchanged.
    using PairCallback = std::function<void(std::optional<double>, std::optional<double>)>;

    OrvoLane lane;
    /// Position in the list from 0; shown as index + 1.
    int index = 0;
    /// The playlist's current song (playing, paused or stopped on it).
    bool isCurrent = false;
    /// Chosen as the next song; never set together with isCurrent.
    bool isPreselected = false;
    /// Current and playing.
    bool isPlaying = false;
    /// The entry's song is being prepared to play; it does not sound yet.
    bool isPreparing = false;
    /// Position of the current song, seconds from the start of its audio.
    double playheadSeconds = 0;
    /// During a crossfade, on the row of the outgoing song: its position.
    std::optional<double> outgoingSeconds;
    /// A crossfade is running somewhere in the playlist.
    bool isCrossfading = false;

    std::function<void()> onPlay;
    /// A plain click on the number button.
    std::function<void()> onSelect;
    /// Tooltip of the number button while the entry is not preselected.
    std::string selectHelp;
    /// New gain of the song as a linear factor.
    std::function<void(double)> onVolume;
    PairCallback onTrim;
    PairCallback onFade;
    /// The same fade pair for every song of the playlist.
    PairCallback onFadeAll;
    int songCount = 0;
    std::function<void(const TimelineScrubEvent&)> onScrub;
    /// The new name exactly as typed.
    std::function<void(const std::string&)> onRename;
    std::function<void()> onRemove;
    std::function<void()> onToggleSkipped;
    OrvoReorderHooks reorder;
    /// None while the list is not selecting; else whether this entry is selected.
    std::optional<bool> selection;
    std::function<void()> onToggleSelected;
    std::function<void()> onSelectRange;

    bool isSelecting() const { return selection.has_value(); }
    bool hasFadeCallback() const { return static_cast<bool>(onFade); }
};

} // namespace cadenzio
