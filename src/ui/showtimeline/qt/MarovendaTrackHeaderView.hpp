// The 360 × 64 pt header of one track row: the channel marker, the track's
// colour bar (a click selects the track), the name (renamed in place) above the
// track's group, MIDI port or kind, then what the track's kind needs (frame rate
// and MTC port, click settings, Edit MIDI) and its mixing controls (automation
// toggles, fader, pan knob, mute). A right click or a Control-click anywhere on it
// opens the track's menu. It changes nothing itself: every action leaves through
// the view's callbacks with the track's id.
#pragma once

#include "core/model/TrackDefinition.hpp"

#include <QWidget>

#include <string>

namespace cadenzio {

class DrawListButton;
class MarovendaTimelineView;
class PanKnobControl;
class SymbolIconButton;
class TrackAutomationToggleButton;
class TrackElidedLabel;
class TrackGroupAssignControlView;
class TrackMIDIDestinationControlView;
class TrackNameField;
class TrackRowContextMenuView;
class TrackTimecodeFrameRateControlView;
class VolumeFaderControl;

class MarovendaTrackHeaderView final : public QWidget {
    Q_OBJECT
public:
    MarovendaTrackHeaderView(MarovendaTimelineView& view, const TrackDefinition& track, QWidget* parent);

    /// Takes the track's latest values and the view's.
    void setTrack(const TrackDefinition& track);
    /// The fader and the knob follow a shown curve at the playhead.
    void playheadMoved();

    TrackNameField* nameField() const { return name_; }
    TrackGroupAssignControlView* groupControl() const { return group_; }
    TrackMIDIDestinationControlView* portControl() const { return port_; }
    TrackElidedLabel* kindLabel() const { return kindText_; }
    TrackTimecodeFrameRateControlView* frameRateControl() const { return frameRate_; }
    TrackMIDIDestinationControlView* mtcPortControl() const { return mtcPort_; }
    SymbolIconButton* iconButton() const { return iconButton_; }
    TrackAutomationToggleButton* volumeToggle() const { return volumeToggle_; }
    TrackAutomationToggleButton* panToggle() const { return panToggle_; }
    VolumeFaderControl* fader() const { return fader_; }
    PanKnobControl* knob() const { return knob_; }
    DrawListButton* muteButton() const { return mute_; }
    TrackRowContextMenuView* menuHost() const { return menu_; }
    /// The colour bar's rectangle.
    QRectF colorBarRect() const;
    /// The channel marker's tooltip area.
    QRectF markerRect() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void refreshControls();
    void refreshMixing();
    void layOut();

    MarovendaTimelineView& view_;
    TrackDefinition track_;
    TrackNameField* name_;
    TrackGroupAssignControlView* group_ = nullptr;
    TrackMIDIDestinationControlView* port_ = nullptr;
    TrackElidedLabel* kindText_ = nullptr;
    TrackTimecodeFrameRateControlView* frameRate_ = nullptr;
    TrackMIDIDestinationControlView* mtcPort_ = nullptr;
    SymbolIconButton* iconButton_ = nullptr;
    TrackAutomationToggleButton* volumeToggle_ = nullptr;
    TrackAutomationToggleButton* panToggle_ = nullptr;
    VolumeFaderControl* fader_ = nullptr;
    std::string faderIdentity_;
    PanKnobControl* knob_ = nullptr;
    std::string knobIdentity_;
    DrawListButton* mute_;
    TrackRowContextMenuView* menu_;
};

} // namespace cadenzio
