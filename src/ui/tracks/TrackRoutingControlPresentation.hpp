// The two looks of the small menus in a track header (group, MIDI port, frame
// rate): the symbol followed by a one-line text of the current choice, or the
// symbol alone.
#pragma once

namespace cadenzio {

enum class TrackRoutingControlPresentation { labeled, iconOnly };

} // namespace cadenzio
