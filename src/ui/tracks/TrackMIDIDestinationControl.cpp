/*
 * Derives everything the port control shows from the track's destination id and the list of
 * destinations. selectedDestination does the lookup; the missing-port test, the name, the tooltip
 * and the look build on it, so they agree with one another. Nothing here changes the track: a
 * choice in the menu only calls onAssign or onRefresh, and the caller supplies new values.
 */
#include "ui/tracks/TrackMIDIDestinationControl.hpp"

#include "core/localization/Localization.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace cadenzio {
namespace {

// One section of the menu. The header is kept untranslated because the table is built at compile
// time; menu passes it through L each time. The table's order is the order of the sections, and a
// kind without a row here would have its destinations left out.
struct Section {
    MIDIDestinationKind::Value kind;
    const char* header;
};

// Linux has no IAC bus: its virtual cables are the sequencer's Midi Through
// ports and the virtual raw MIDI cards, so the section names the kind alone.
constexpr std::array<Section, 4> sections{{
    {MIDIDestinationKind::hardwareOut, "Hardware MIDI OUT"},
    {MIDIDestinationKind::virtualCable, "Virtual cable"},
    {MIDIDestinationKind::applicationInput, "To another app"},
    {MIDIDestinationKind::unknown, "Other"},
}};

} // namespace

const MIDIDestinationItem* TrackMIDIDestinationControl::selectedDestination() const {
    if (!track.midiDestinationID) return nullptr;
    const auto found = std::find_if(destinations.begin(), destinations.end(), [&](const MIDIDestinationItem& item) {
        return item.uniqueID() == *track.midiDestinationID;
    });
    // Points into destinations, so it holds only until that vector is changed or destroyed.
    return found == destinations.end() ? nullptr : &*found;
}

bool TrackMIDIDestinationControl::isSelectedPortMissing() const {
    // A track without an id is not missing a port; it is simply unassigned.
    return track.midiDestinationID && !selectedDestination();
}

std::string TrackMIDIDestinationControl::selectedName() const {
    // The missing case comes first, since the later branches cannot tell an id that matches
    // nothing from no id at all.
    if (isSelectedPortMissing()) return L("\u26A0\uFE0E MIDI port missing");
    if (const MIDIDestinationItem* selected = selectedDestination()) return selected->name();
    if (!destinations.empty()) return L("Choose where to send\u2026");
    return L("No MIDI port");
}

std::string TrackMIDIDestinationControl::help() const {
    return isSelectedPortMissing() ? L("The MIDI output is not available.") : selectedName();
}

std::string TrackMIDIDestinationControl::destinationMenuTitle(const MIDIDestinationItem& item) {
    // The system name is added only when it tells more: equal names would read "Synth (Synth)".
    if (item.kind() == MIDIDestinationKind::applicationInput && item.systemName() != item.name())
        return item.name() + " (" + item.systemName() + ")";
    return item.name();
}

std::vector<TrackMenuEntry> TrackMIDIDestinationControl::menu() const {
    std::vector<TrackMenuEntry> entries;
    // Captures a copy of the callback, not this, so the entry still works after the control value
    // is gone.
    const auto refresh = TrackMenuEntry::item(L("Refresh list"), [onRefresh = onRefresh] {
        if (onRefresh) onRefresh();
    });
    if (destinations.empty()) {
        entries.push_back(
            TrackMenuEntry::hint(L("Enable a virtual MIDI cable or connect a MIDI interface, then Refresh.")));
        entries.push_back(refresh);
        return entries;
    }
    // Makes the action for one destination id, with its own copies of the callback and the id. An
    // empty optional stands for Off.
    const auto assign = [onAssign = onAssign](std::optional<std::string> id) {
        return [onAssign, id = std::move(id)] {
            if (onAssign) onAssign(id);
        };
    };
    // Off is checked only without an id. While the chosen port is missing, neither Off nor a
    // destination is checked.
    entries.push_back(TrackMenuEntry::item(L("Off"), assign(std::nullopt), !track.midiDestinationID));
    entries.push_back(TrackMenuEntry::divider());
    for (const Section& section : sections) {
        // The header is added at the first match, so a kind with no destinations leaves no empty
        // section. Within a section the caller's order is kept.
        bool headed = false;
        for (const MIDIDestinationItem& item : destinations) {
            if (item.kind() != section.kind) continue;
            if (!headed) entries.push_back(TrackMenuEntry::header(L(section.header)));
            headed = true;
            entries.push_back(TrackMenuEntry::item(destinationMenuTitle(item), assign(item.uniqueID()),
                                                   track.midiDestinationID == item.uniqueID()));
        }
    }
    entries.push_back(TrackMenuEntry::divider());
    entries.push_back(refresh);
    return entries;
}

TrackRoutingControlLook TrackMIDIDestinationControl::look(const DesignTokens& tokens) const {
    const bool missing = isSelectedPortMissing();
    TrackRoutingControlLook look;
    look.symbol = missing ? DrawSymbol::Kind::warningTriangle : DrawSymbol::Kind::cableConnector;
    look.symbolColor = missing ? tokens.danger() : tokens.textSecondary();
    look.help = help();
    look.menu = menu();
    if (presentation == TrackRoutingControlPresentation::labeled) {
        look.width = TrackRoutingControlLook::Width::shrinking;
        look.label = selectedName();
        look.labelHelp = look.help;
        // Danger wins over the rest; a track with an id gets the plain secondary colour, and one
        // without gets it faded.
        look.labelColor = missing                   ? tokens.danger()
                          : track.midiDestinationID ? tokens.textSecondary()
                                                    : tokens.textSecondary().fadedTo(unassignedLabelOpacity);
    }
    return look;
}

} // namespace cadenzio
