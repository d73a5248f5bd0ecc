/*
 * Stores the new destination control before refreshing, because makeLook() reads from it, and
 * refreshes once at construction too.
 */
#include "ui/tracks/qt/TrackMIDIDestinationControlView.hpp"

namespace cadenzio {

TrackMIDIDestinationControlView::TrackMIDIDestinationControlView(QWidget* parent) : TrackRoutingControlView(parent) {
    refresh();
}

void TrackMIDIDestinationControlView::setControl(TrackMIDIDestinationControl control) {
    control_ = std::move(control);
    refresh();
}

} // namespace cadenzio
