// The frame-rate control of a timecode track's header: a menu of the four rates
// with the current one checked, reporting the rate the user picks (also the
// current one). The rate texts are the picker labels, the same in every language.
#pragma once

#include "core/model/TimecodeFrameRate.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/tracks/TrackMenuEntry.hpp"
#include "ui/tracks/TrackRoutingControlLook.hpp"
#include "ui/tracks/TrackRoutingControlPresentation.hpp"

#include <functional>
#include <vector>

namespace cadenzio {

struct TrackTimecodeFrameRateControl {
    TimecodeFrameRate frameRate = TimecodeFrameRate::fps25;
    TrackRoutingControlPresentation presentation = TrackRoutingControlPresentation::labeled;
    std::function<void(TimecodeFrameRate)> onChange;

    /// One item per rate, in their order, the current one checked.
    std::vector<TrackMenuEntry> menu() const;

    TrackRoutingControlLook look(const DesignTokens& tokens) const;
};

} // namespace cadenzio
