// The MIDI port control of a track header: a menu of the MIDI destinations
// available now, in four sections by kind, with "Off" to send nowhere and an item
// that asks the caller to read the list again. It warns when the track names a
// destination that is not in the list (and leaves the track's choice alone until
// the user picks another). Every choice is reported, also the current one.
#pragma once

#include "core/model/MIDIDestinationItem.hpp"
#include "core/model/TrackDefinition.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/PlaceholderTrack.hpp"
#include "ui/tracks/TrackMenuEntry.hpp"
#include "ui/tracks/TrackRoutingControlLook.hpp"
#include "ui/tracks/TrackRoutingControlPresentation.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

/// What a track's MIDI destination is for; the control looks and acts the same for both.
enum class TrackMIDIDestinationRole { performance, timecodeMTC };

struct TrackMIDIDestinationControl {
    /// Opacity of the text while the track has no destination.
    static constexpr double unassignedLabelOpacity = 0.65;

    /// Of the track only its MIDI destination id is read.
    TrackDefinition track = placeholderTrack();
    /// The destinations available now, in the caller's order.
    std::vector<MIDIDestinationItem> destinations;
    TrackMIDIDestinationRole role = TrackMIDIDestinationRole::performance;
    TrackRoutingControlPresentation presentation = TrackRoutingControlPresentation::labeled;
    /// The chosen destination's unique id, or none for "Off".
    std::function<void(const std::optional<std::string>&)> onAssign;
    std::function<void()> onRefresh;

    /// The first destination whose unique id is exactly the track's; null without one.
    const MIDIDestinationItem* selectedDestination() const;
    /// The track names a destination that the list does not hold.
    bool isSelectedPortMissing() const;
    /// The warning, the chosen destination's name, the call to choose one, or "No MIDI port".
    std::string selectedName() const;
    /// The symbol's and the text's tooltip.
    std::string help() const;
    /// An application's input whose system name differs from its name reads
    /// "Name (System name)"; every other destination reads its name.
    static std::string destinationMenuTitle(const MIDIDestinationItem& item);
    /// "Off", the sections of the kinds present and "Refresh list"; with no
    /// destinations the hint and "Refresh list" alone.
    std::vector<TrackMenuEntry> menu() const;

    TrackRoutingControlLook look(const DesignTokens& tokens) const;
};

} // namespace cadenzio
