/*
 * Refreshes after construction and after each replacement of the stored control, because
 * makeLook() takes the look from that control.
 */
#include "ui/tracks/qt/TrackGroupAssignControlView.hpp"

namespace cadenzio {

TrackGroupAssignControlView::TrackGroupAssignControlView(QWidget* parent) : TrackRoutingControlView(parent) {
    refresh();
}

void TrackGroupAssignControlView::setControl(TrackGroupAssignControl control) {
    control_ = std::move(control);
    refresh();
}

} // namespace cadenzio
