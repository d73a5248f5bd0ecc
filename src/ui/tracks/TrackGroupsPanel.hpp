// The per-song groups panel without any widget: its texts and the mappings
// between a group's values and the controls of its card (switch = not muted,
// slider 0 ... 1 = pan -1 ... +1, the output stepper counting channels from 1),
// and which callback each control's change reports, keyed by the group's id.
// It keeps no state: the caller hands the changed groups back.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/GroupOutputLayout.hpp"
#include "core/model/TrackGroup.hpp"

#include <functional>
#include <string>
#include <vector>

namespace cadenzio {

struct TrackGroupsPanel {
    /// Stores the number of channels as at least 1.
    TrackGroupsPanel(std::vector<TrackGroup> groups, int maxOutputChannel,
                     std::function<void(const Uuid&, double)> onVolumeChange,
                     std::function<void(const Uuid&, double)> onPanChange,
                     std::function<void(const Uuid&, bool)> onMuteChange,
                     std::function<void(const Uuid&, int, GroupOutputLayout)> onRoutingChange);
    TrackGroupsPanel() : TrackGroupsPanel({}, 1, {}, {}, {}, {}) {}

    std::vector<TrackGroup> groups;
    /// The number of output channels offered, at least 1.
    int maxOutputChannel = 1;
    /// A group's new volume as a linear gain.
    std::function<void(const Uuid&, double)> onVolumeChange;
    /// A group's new pan, -1 (left) ... +1 (right).
    std::function<void(const Uuid&, double)> onPanChange;
    /// A group's new mute state (true = muted).
    std::function<void(const Uuid&, bool)> onMuteChange;
    /// A group's first output channel (from 0) and output layout.
    std::function<void(const Uuid&, int, GroupOutputLayout)> onRoutingChange;

    static std::string title();
    /// Shown in place of the cards when the song has no groups.
    static std::string emptyText();
    static std::string switchLabel();
    static std::string layoutLabel();
    static std::string layoutTitle(GroupOutputLayout layout);
    static std::string volumeLabel();
    static std::string panLabel();
    /// "Out 1" for the first channel.
    static std::string outputTitle(const TrackGroup& group);

    /// The stepper's bounds: channels 0 ... maxOutputChannel − 1.
    int highestChannel() const { return maxOutputChannel - 1; }
    bool canStepUp(const TrackGroup& group) const;
    bool canStepDown(const TrackGroup& group) const;
    /// The channel one step up or down, held within the bounds.
    int steppedChannel(const TrackGroup& group, int direction) const;

    static bool switchIsOn(const TrackGroup& group) { return !group.mix.isMuted; }
    static double panSliderPosition(const TrackGroup& group) { return (group.mix.pan + 1) * 0.5; }
    static bool panApplies(const TrackGroup& group) { return group.outputLayout == GroupOutputLayout::stereo; }

    // The controls' changes, reported through the callbacks.
    void switchFlipped(const TrackGroup& group, bool isOn) const;
    void layoutChosen(const TrackGroup& group, GroupOutputLayout layout) const;
    void channelStepped(const TrackGroup& group, int channel) const;
    void volumeChanged(const TrackGroup& group, double linearGain) const;
    void panSliderMoved(const TrackGroup& group, double position) const;
};

} // namespace cadenzio
