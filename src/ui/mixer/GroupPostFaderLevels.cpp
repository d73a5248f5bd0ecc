/*
 * Computes a group's post-fader meter positions: mute ends the work early, a mono group applies
 * its volume alone, and a stereo group first scales the volume for each side by the pan.
 */
#include "ui/mixer/GroupPostFaderLevels.hpp"

#include "core/levels/MeterScale.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::GroupPostFaderLevels {

std::vector<double> levels(const TrackGroup& group,
                           const std::function<double(const Uuid&, GroupMeterChannel)>& meterTravel) {
    const bool mono = group.outputLayout == GroupOutputLayout::mono;
    if (group.mix.isMuted) return mono ? std::vector<double>{0} : std::vector<double>{0, 0};
    // An empty callback reads as travel 0.
    const auto travel = [&](GroupMeterChannel channel) { return meterTravel ? meterTravel(group.id, channel) : 0.0; };
    const double volume = group.mix.volume;
    if (mono) return {MeterScale::positionFromPreFaderPosition(travel(GroupMeterChannel::left), volume)};
    // A pan of 1 or more, or one that is not a number, counts as full right.
    const double pan = group.mix.pan < 1 ? std::max(group.mix.pan, -1.0) : 1.0;
    // A pan of 0.5 gives the left side half the volume, while the cap of 1 keeps the right at the
    // full volume instead of 1.5 times it.
    return {
        MeterScale::positionFromPreFaderPosition(travel(GroupMeterChannel::left), volume * std::min(1 - pan, 1.0)),
        MeterScale::positionFromPreFaderPosition(travel(GroupMeterChannel::right), volume * std::min(1 + pan, 1.0))};
}

} // namespace cadenzio::GroupPostFaderLevels
