/*
 * Translates between the values of a group and the controls of its card. Each change handler
 * converts the control's value where needed and passes it with the group's id to a callback, if
 * one is set. The group itself is left untouched.
 */
#include "ui/tracks/TrackGroupsPanel.hpp"

#include "core/localization/Localization.hpp"

#include <algorithm>
#include <cstdint>

namespace cadenzio {

// The minimum of 1 keeps highestChannel() from going below 0, which the clamp in steppedChannel
// needs for a valid range. In the initialisers the names in brackets are the parameters, not the
// members.
TrackGroupsPanel::TrackGroupsPanel(std::vector<TrackGroup> groups, int maxOutputChannel,
                                   std::function<void(const Uuid&, double)> onVolumeChange,
                                   std::function<void(const Uuid&, double)> onPanChange,
                                   std::function<void(const Uuid&, bool)> onMuteChange,
                                   std::function<void(const Uuid&, int, GroupOutputLayout)> onRoutingChange)
    : groups(std::move(groups)), maxOutputChannel(std::max(maxOutputChannel, 1)),
      onVolumeChange(std::move(onVolumeChange)), onPanChange(std::move(onPanChange)),
      onMuteChange(std::move(onMuteChange)), onRoutingChange(std::move(onRoutingChange)) {}

std::string TrackGroupsPanel::title() { return L("Groups"); }
std::string TrackGroupsPanel::emptyText() { return L("No groups in this song."); }
std::string TrackGroupsPanel::switchLabel() { return L("On"); }
std::string TrackGroupsPanel::layoutLabel() { return L("Layout"); }
std::string TrackGroupsPanel::layoutTitle(GroupOutputLayout layout) {
    return layout == GroupOutputLayout::mono ? L("Mono") : L("Stereo");
}
std::string TrackGroupsPanel::volumeLabel() { return L("Vol"); }
std::string TrackGroupsPanel::panLabel() { return L("Pan"); }

std::string TrackGroupsPanel::outputTitle(const TrackGroup& group) {
    // Widened before adding 1, so that the largest int cannot overflow.
    return L("Out %ld", static_cast<std::int64_t>(group.routing.outputChannelStart) + 1);
}

bool TrackGroupsPanel::canStepUp(const TrackGroup& group) const {
    return group.routing.outputChannelStart < highestChannel();
}

bool TrackGroupsPanel::canStepDown(const TrackGroup& group) const { return group.routing.outputChannelStart > 0; }

// A direction of 0 counts as down. With 2 channels and a group starting at 5, a step down gives 4,
// which is held to 1; canStepUp is false there, canStepDown true.
int TrackGroupsPanel::steppedChannel(const TrackGroup& group, int direction) const {
    const std::int64_t stepped = static_cast<std::int64_t>(group.routing.outputChannelStart) + (direction > 0 ? 1 : -1);
    return static_cast<int>(std::clamp<std::int64_t>(stepped, 0, highestChannel()));
}

void TrackGroupsPanel::switchFlipped(const TrackGroup& group, bool isOn) const {
    if (onMuteChange) onMuteChange(group.id, !isOn);
}

void TrackGroupsPanel::layoutChosen(const TrackGroup& group, GroupOutputLayout layout) const {
    // The routing callback takes channel and layout together, so a change of one sends the group's
    // present value of the other.
    if (onRoutingChange) onRoutingChange(group.id, group.routing.outputChannelStart, layout);
}

void TrackGroupsPanel::channelStepped(const TrackGroup& group, int channel) const {
    if (onRoutingChange) onRoutingChange(group.id, channel, group.outputLayout);
}

void TrackGroupsPanel::volumeChanged(const TrackGroup& group, double linearGain) const {
    if (onVolumeChange) onVolumeChange(group.id, linearGain);
}

void TrackGroupsPanel::panSliderMoved(const TrackGroup& group, double position) const {
    // Undoes panSliderPosition: 0.25 becomes -0.5 and the middle, 0.5, becomes 0. The position is
    // not clamped here.
    if (onPanChange) onPanChange(group.id, 2 * position - 1);
}

} // namespace cadenzio
