// The MIDI port control of a track header: the destination menu and, in the labelled look, the chosen port's name or
// the warning that it is missing. It takes the caller's latest values and callbacks on every update.
#pragma once

#include "ui/tracks/TrackMIDIDestinationControl.hpp"
#include "ui/tracks/qt/TrackRoutingControlView.hpp"

namespace cadenzio {

class TrackMIDIDestinationControlView final : public TrackRoutingControlView {
    Q_OBJECT
public:
    explicit TrackMIDIDestinationControlView(QWidget* parent = nullptr);

    void setControl(TrackMIDIDestinationControl control);
    const TrackMIDIDestinationControl& control() const { return control_; }

protected:
    TrackRoutingControlLook makeLook(const DesignTokens& tokens) const override { return control_.look(tokens); }

private:
    TrackMIDIDestinationControl control_;
};

} // namespace cadenzio
