// The levels a group's large fader panel shows: the group meter's pre-fader
// travels moved by the group's volume and its pan, one position per channel.
// The pan is a linear balance: at the centre both sides keep the volume, and
// panning lowers only the opposite side, to silence at full pan.
#pragma once

#include "core/model/TrackGroup.hpp"
#include "ui/mixer/GroupMeterChannel.hpp"

#include <functional>
#include <vector>

namespace cadenzio::GroupPostFaderLevels {

/// [0] or [0, 0] for a muted group; otherwise one meter position per channel of
/// the group (a mono group's channel is asked for as the left one).
std::vector<double> levels(const TrackGroup& group,
                           const std::function<double(const Uuid&, GroupMeterChannel)>& meterTravel);

} // namespace cadenzio::GroupPostFaderLevels
