// What the window gives the playlist's lane list on every update: the lanes in
// playlist order, the transport's positions, the selection and one callback per
// kind of user action. Entry-level actions come back with the entry's index in
// `lanes`, song edits with the lane's id. An empty callback is one the window
// does not offer; for `onSelect` the list uses `onPlay` instead, and without
// `onFade` the rows' fades cannot be edited.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "ui/lanes/OrvoLane.hpp"
#include "ui/lanes/TimelineScrubEvent.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace cadenzio {

struct OrvoLanesViewInputs {
    using IndexCallback = std::function<void(int index)>;
    /// Two optional values of a lane: trim start and end, or fade-in and fade-out;
    /// an absent value leaves that end unchanged.
    using LanePairCallback = std::function<void(const Uuid& laneID, std::optional<double>, std::optional<double>)>;

    /// Row i shows lanes[i].
    std::vector<OrvoLane> lanes;
    /// The song the transport holds.
    std::optional<int> currentIndex;
    bool isPlaying = false;
    /// Position of the current song, seconds from the start of its audio.
    double playheadSeconds = 0;
    /// The entry the operator chose to play next.
    std::optional<int> preselectedIndex;
    /// The entry whose song is being prepared to play; it does not sound yet.
    std::optional<int> preparingIndex;
    /// The entry that plays after the current one.
    std::optional<int> nextIndex;
    /// During a crossfade, the entry fading out.
    std::optional<int> outgoingIndex;
    /// Position of the outgoing song, seconds from the start of its audio.
    double outgoingSeconds = 0;

    /// Play the entry now.
    IndexCallback onPlay;
    /// A plain click on a row's number button; empty: `onPlay`.
    IndexCallback onSelect;
    /// Tooltip of the number buttons; none: the translation of "Play now".
    std::optional<std::string> selectHelp;
    /// New gain of the lane's song as a linear factor.
    std::function<void(const Uuid& laneID, double volume)> onVolume;
    LanePairCallback onTrim;
    LanePairCallback onFade;
    /// The same fade pair for every song.
    std::function<void(std::optional<double>, std::optional<double>)> onFadeAll;
    /// Scrubbing on the current song's waveform.
    std::function<void(const TimelineScrubEvent&)> onScrub;
    std::function<void(const Uuid& laneID, const std::string& name)> onRename;
    IndexCallback onRemove;
    IndexCallback onToggleSkipped;
    /// Move the entry at `from` so that it ends at `to`.
    std::function<void(int from, int to)> onMove;
    /// Files dropped, sorted by file name, to be inserted at `index` (0 … lanes.size()).
    std::function<void(const std::vector<std::filesystem::path>& files, int index)> onDropFiles;
    /// The drop lane was clicked to choose files.
    std::function<void()> onAddFiles;
    /// The selected lanes while selection mode is on; none outside it.
    std::optional<std::unordered_set<Uuid>> selectedIDs;
    IndexCallback onToggleSelected;
    IndexCallback onSelectRange;
};

} // namespace cadenzio
