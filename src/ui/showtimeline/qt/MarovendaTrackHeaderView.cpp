/*
 * Shows one track's controls in a fixed-height header and turns their use into calls of the host's
 * callbacks. The constructor creates the children that the track's kind needs, and setTrack then
 * fills them with values, creates the fader and knob where they apply, and lays everything out.
 * Nothing the operator does changes the stored track here; a control shows a new value once the
 * host hands over a changed track. Layout runs from the trailing edge inward and gives the name
 * what remains. During playback playheadMoved follows the automation without touching the other
 * controls.
 */
#include "ui/showtimeline/qt/MarovendaTrackHeaderView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/qt/DrawListButton.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/knobs/qt/PanKnobControl.hpp"
#include "ui/showtimeline/MarovendaTrackHeader.hpp"
#include "ui/showtimeline/qt/MarovendaTimelineView.hpp"
#include "ui/showtimeline/qt/SymbolIconButton.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/timeline/qt/TrackAutomationToggleButton.hpp"
#include "ui/tracks/qt/TrackElidedLabel.hpp"
#include "ui/tracks/qt/TrackGroupAssignControlView.hpp"
#include "ui/tracks/qt/TrackMIDIDestinationControlView.hpp"
#include "ui/tracks/qt/TrackNameField.hpp"
#include "ui/tracks/qt/TrackRowContextMenuView.hpp"
#include "ui/tracks/qt/TrackTimecodeFrameRateControlView.hpp"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace cadenzio {

namespace Header = MarovendaTrackHeader;

namespace {

/// Calls one of the host's per-track actions with the track, if the host gave it.
template <class Callback, class... Args>
void report(const Callback& callback, const Args&... args) {
    // The host may leave any callback unset, and the action then does nothing.
    if (callback) callback(args...);
}

DrawList muteLook(bool isMuted, const DesignTokens& tokens) {
    // One metrics object serves all headers and is made on first use.
    static QtTextMetrics metrics;
    const TextMetrics::Line line = metrics.line(Header::muteFont);
    const double textWidth = metrics.width("M", Header::muteFont);
    const DrawSize size{Header::muteSize.width, Header::muteSize.height};
    return {
        DrawFill{{0, 0, size.width, size.height}, Header::muteBackground(isMuted, tokens), Header::muteCornerRadius},
        DrawText{{(size.width - textWidth) / 2, (size.height - line.height()) / 2 + line.ascent},
                 "M",
                 Header::muteFont,
                 Header::muteTextColor(isMuted, tokens)}};
}

/// Places a widget at its size hint (or the given size), its left edge at `x`, centred in the 64 pt header.
void place(QWidget* widget, double x, QSize size) {
    // A widget 20 high in the 64 pt header lands at (64 - 20) / 2 = 22. Nothing here checks the
    // width, so the caller has to subtract it from its running position first.
    widget->setGeometry(static_cast<int>(std::round(x)),
                        static_cast<int>(std::round((Header::size.height - size.height()) / 2)), size.width(),
                        size.height());
}

} // namespace

// The kind is taken as fixed for the life of the header: setTrack does not add or remove these
// children. That holds because the timeline view rebuilds its rows whenever a track's kind
// changes.
MarovendaTrackHeaderView::MarovendaTrackHeaderView(MarovendaTimelineView& view, const TrackDefinition& track,
                                                   QWidget* parent)
    : QWidget(parent), view_(view), track_(track), name_(new TrackNameField(this)), mute_(new DrawListButton(this)),
      menu_(new TrackRowContextMenuView(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    name_->setFieldFont(Header::nameFont);
    const TrackKind kind = track.kind;
    // Leaves either port_ or the pair group_ and kindText_ set. The layout counts on this when it
    // picks the widget below the name.
    switch (Header::routing(kind, true)) {
    case Header::Routing::midiPort: port_ = new TrackMIDIDestinationControlView(this); break;
    default:
        group_ = new TrackGroupAssignControlView(this);
        kindText_ = new TrackElidedLabel(this);
        kindText_->setFont(Header::kindTextFont);
        kindText_->setText(std::string(kind.rawValue()));
        break;
    }
    if (Header::showsTimecodeStack(kind)) {
        frameRate_ = new TrackTimecodeFrameRateControlView(this);
        if (kind == TrackKind::timecodeMTC) mtcPort_ = new TrackMIDIDestinationControlView(this);
    }
    // Made for every MIDI track, even one that has nothing to edit at the moment; refreshControls
    // decides whether it is visible.
    if (Header::showsClickSettings(kind) || kind == TrackKind::midi) {
        iconButton_ = new SymbolIconButton(this);
        const bool click = Header::showsClickSettings(kind);
        const std::string help = click ? L("Click settings") : L("Edit MIDI");
        iconButton_->setToolTip(QString::fromStdString(help));
        iconButton_->setAccessibleName(QString::fromStdString(help));
        connect(iconButton_, &QAbstractButton::clicked, this, [this, click] {
            // The timeline is read at the click, so a callback replaced since construction is the
            // one that gets called.
            const MarovendaTimeline& timeline = view_.timeline();
            report(click ? timeline.onOpenTrackSettings : timeline.onEditMIDI, track_.id);
        });
    }
    // The two toggles exist together or not at all, so a test of the volume toggle also covers the
    // pan toggle.
    if (Header::mixingControls(kind) == Header::MixingControls::full) {
        volumeToggle_ = new TrackAutomationToggleButton(this);
        panToggle_ = new TrackAutomationToggleButton(this);
    }
    // A click on mute leaves the keyboard focus where it was.
    mute_->setFocusPolicy(Qt::NoFocus);
    mute_->setToolTip(QString::fromStdString(L("Mute")));
    mute_->setAccessibleName(QString::fromStdString(L("Mute")));
    connect(mute_, &QAbstractButton::clicked, this,
            [this] { report(view_.timeline().onToggleMute, track_.id, !track_.mix.isMuted); });
    // Comes last because it uses the children made above, and because it creates the fader and
    // knob that layOut needs.
    setTrack(track);
}

QRectF MarovendaTrackHeaderView::markerRect() const {
    return {Header::horizontalPadding, 0, Header::markerWidth, Header::size.height};
}

QRectF MarovendaTrackHeaderView::colorBarRect() const {
    // Painting, clicking and the start of the name block all use this rectangle, so moving the bar
    // moves all three.
    return {Header::horizontalPadding + Header::markerWidth + Header::spacing,
            (Header::size.height - Header::colorBarSize.height) / 2, Header::colorBarSize.width,
            Header::colorBarSize.height};
}

// The order matters: refreshControls settles which children are visible, refreshMixing makes sure
// the fader and knob exist, and layOut depends on both.
void MarovendaTrackHeaderView::setTrack(const TrackDefinition& track) {
    track_ = track;
    refreshControls();
    refreshMixing();
    layOut();
    update();
}

void MarovendaTrackHeaderView::refreshControls() {
    const MarovendaTimeline& timeline = view_.timeline();
    const DesignTokens& tokens = view_.tokens();
    // The callbacks below keep a copy of the id and a reference to the timeline view, and they
    // look up the host's callback when they run. They therefore do not depend on the track or
    // timeline values of this refresh.
    const Uuid id = track_.id;
    MarovendaTimelineView& view = view_;

    TrackNameFieldInputs nameInputs;
    nameInputs.name = track_.name;
    // While no name is being edited the state holds no id, which equals no track's id.
    nameInputs.isEditing = view.state().editingTrackNameID() == id;
    nameInputs.setEditing = [&view, id](bool editing) { view.setEditingTrackName(id, editing); };
    nameInputs.onSelect = [&view, id] { view.selectTrack(id); };
    nameInputs.onCommit = [&view, id](const std::string& name) { report(view.timeline().onRenameTrack, id, name); };
    name_->setTokens(tokens);
    name_->setInputs(std::move(nameInputs));

    if (port_) {
        TrackMIDIDestinationControl control;
        control.track = track_;
        control.destinations = timeline.midiDestinations;
        control.role = TrackMIDIDestinationRole::performance;
        control.presentation = TrackRoutingControlPresentation::iconOnly;
        control.onAssign = [&view, id](const std::optional<std::string>& destination) {
            report(view.timeline().onAssignMIDIDestination, id, destination);
        };
        control.onRefresh = [&view] { report(view.timeline().onRefreshMIDIDestinations); };
        port_->setTokens(tokens);
        port_->setControl(std::move(control));
    }
    if (group_) {
        // The group control and the kind's name share one place. Without groups there is nothing
        // to assign, so the name of the kind stands there instead.
        const bool hasGroups = !timeline.showGroups.empty();
        group_->setVisible(hasGroups);
        kindText_->setVisible(!hasGroups);
        kindText_->setColor(tokens.textSecondary());
        TrackGroupAssignControl control;
        control.track = track_;
        control.groups = timeline.showGroups;
        control.presentation = TrackRoutingControlPresentation::labeled;
        control.onAssign = [&view, id](const Uuid& group) { report(view.timeline().onAssignGroup, id, group); };
        group_->setTokens(tokens);
        group_->setControl(std::move(control));
    }
    if (frameRate_) {
        TrackTimecodeFrameRateControl control;
        // A track that has no frame rate of its own is shown with 25 frames per second.
        control.frameRate = track_.timecodeFrameRate.value_or(TimecodeFrameRate::fps25);
        control.presentation = TrackRoutingControlPresentation::iconOnly;
        control.onChange = [&view, id](TimecodeFrameRate rate) {
            report(view.timeline().onTimecodeFrameRateChange, id, rate);
        };
        frameRate_->setTokens(tokens);
        frameRate_->setControl(std::move(control));
    }
    if (mtcPort_) {
        TrackMIDIDestinationControl control;
        control.track = track_;
        control.destinations = timeline.midiDestinations;
        // Reports through the same callback as the performance port; only the role tells the two
        // controls apart.
        control.role = TrackMIDIDestinationRole::timecodeMTC;
        control.presentation = TrackRoutingControlPresentation::iconOnly;
        control.onAssign = [&view, id](const std::optional<std::string>& destination) {
            report(view.timeline().onAssignMIDIDestination, id, destination);
        };
        control.onRefresh = [&view] { report(view.timeline().onRefreshMIDIDestinations); };
        mtcPort_->setTokens(tokens);
        mtcPort_->setControl(std::move(control));
    }
    if (iconButton_) {
        iconButton_->setSymbol(Header::showsClickSettings(track_.kind) ? "slider.horizontal.3" : "pencil",
                               Header::iconSymbolSize, tokens.textSecondary());
        // Click tracks keep the button visible, while for the others it depends on the track
        // itself and is asked again with each refresh.
        iconButton_->setVisible(Header::showsClickSettings(track_.kind) || Header::showsEditMIDI(track_));
    }

    // The entries set conditionally below stay without a callback when they do not apply to this
    // track.
    const Header::MenuItems items = Header::menuItems(track_, timeline.showGroups);
    TrackRowContextMenu menu;
    menu.canPaste = timeline.canPasteTrack;
    menu.onCopy = [&view, id] { report(view.timeline().onCopyTrack, id); };
    menu.onPaste = [&view, id] { report(view.timeline().onPasteTrack, id); };
    menu.onDelete = [&view, id] { report(view.timeline().onDeleteTrack, id); };
    if (items.importAudio) menu.onImportAudio = [&view, id] { report(view.timeline().onImportAudioFile, id); };
    if (items.resetVolume)
        menu.onResetVolumeAutomation = [&view, id] { report(view.timeline().onResetVolumeAutomation, id); };
    if (items.resetPan) menu.onResetPanAutomation = [&view, id] { report(view.timeline().onResetPanAutomation, id); };
    menu_->setMenu(std::move(menu));
    menu_->setTokens(tokens);
}

void MarovendaTrackHeaderView::refreshMixing() {
    const MarovendaTimeline& timeline = view_.timeline();
    const DesignTokens& tokens = view_.tokens();
    // Decides which curves are shown, and through that both the identity and the value of the
    // fader and the knob.
    const TrackAutomationDisplayState display = timeline.automationState(track_.id);
    const Header::MixingControls controls = Header::mixingControls(track_.kind);
    const Uuid id = track_.id;
    MarovendaTimelineView& view = view_;

    if (volumeToggle_) {
        volumeToggle_->setTokens(tokens);
        volumeToggle_->setToggle({"V", tokens.automationVolume(), display.showVolume,
                                  display.editFocus == AutomatableParameter::volume,
                                  [&view, id] { report(view.timeline().onToggleVolumeAutomation, id); }});
        // Whether pan applies can change with the groups as well as with the track, so it is asked
        // at every refresh and layOut must follow.
        const bool panApplies = Header::isPanApplicable(track_, timeline.showGroups);
        panToggle_->setVisible(panApplies);
        panToggle_->setTokens(tokens);
        panToggle_->setToggle({"P", tokens.automationPan(), display.showPan,
                               display.editFocus == AutomatableParameter::pan,
                               [&view, id] { report(view.timeline().onTogglePanAutomation, id); }});
    }

    if (controls != Header::MixingControls::muteOnly) {
        // The fader is built afresh when its curve is shown or hidden; that of a
        // timecode or click track keeps its identity and shows the track's volume.
        const std::string identity =
            controls == Header::MixingControls::full ? Header::faderIdentity(track_, display) : id.string();
        // With full mixing controls the shown value can depend on the playhead; the remaining
        // faders show the track's own volume at any position.
        const double gain = controls == Header::MixingControls::full
                                ? Header::displayedVolume(track_, display, timeline.playheadSeconds)
                                : track_.mix.volume;
        // Keeping the fader while its identity is unchanged matters, since deleting it would also
        // end a drag in progress on it. The first time there is no fader, and deleting null does
        // nothing.
        if (!fader_ || identity != faderIdentity_) {
            delete fader_;
            VolumeFaderControl::Options options;
            options.linearGain = gain;
            options.onChange = [&view, id](double value) { report(view.timeline().onVolumeChange, id, value); };
            options.sliderWidth = Header::faderSliderWidth;
            options.showDecibelLabel = true;
            options.layout = VolumeFaderLayout::centeredInRow;
            options.largeFaderTitle = track_.name;
            options.isMuted = track_.mix.isMuted;
            options.onToggleMute = [this] { report(view_.timeline().onToggleMute, track_.id, !track_.mix.isMuted); };
            fader_ = new VolumeFaderControl(std::move(options), this);
            // A child added to a parent that is already on screen stays hidden until it is shown.
            fader_->show();
            faderIdentity_ = identity;
            // A new child is stacked above its older siblings, so the menu layer has to be brought
            // back to the top.
            menu_->raise();
        } else {
            fader_->setLinearGain(gain);
            fader_->setMuted(track_.mix.isMuted);
        }
        fader_->setTokens(tokens);
    }

    if (controls == Header::MixingControls::full) {
        const std::string identity = Header::knobIdentity(track_, display);
        const double pan = Header::displayedPan(track_, display, timeline.playheadSeconds);
        const bool enabled = Header::isPanApplicable(track_, timeline.showGroups);
        // Follows the same scheme as the fader: a new identity means a new knob, otherwise only
        // its value and its enabled state change.
        if (!knob_ || identity != knobIdentity_) {
            delete knob_;
            knob_ = new PanKnobControl(
                pan, [&view, id](double value) { report(view.timeline().onPanChange, id, value); }, Header::knobSize,
                enabled, this);
            knob_->show();
            knobIdentity_ = identity;
            menu_->raise();
        } else {
            knob_->setPan(pan);
            knob_->setKnobEnabled(enabled);
        }
        knob_->setTokens(tokens);
    }
    // The look is built from the stored track, which makes the host's value the one that is seen.
    mute_->setLook(muteLook(track_.mix.isMuted, tokens));
}

// Expects the view's timeline to hold the new position already. A control whose curve is not shown
// does not follow the playhead and is left alone.
void MarovendaTrackHeaderView::playheadMoved() {
    const TrackAutomationDisplayState display = view_.timeline().automationState(track_.id);
    if (Header::mixingControls(track_.kind) != Header::MixingControls::full) return;
    const double playhead = view_.timeline().playheadSeconds;
    if (display.showVolume && fader_) {
        const double gain = Header::displayedVolume(track_, display, playhead);
        // An unchanged gain is not set again, which spares the fader work during the flat parts of
        // a curve.
        if (gain != fader_->linearGain()) fader_->setLinearGain(gain);
    }
    if (display.showPan && knob_) knob_->setPan(Header::displayedPan(track_, display, playhead));
}

void MarovendaTrackHeaderView::layOut() {
    // This is the left edge of what has been placed so far, and it moves leftward as each control
    // takes its width and gap. With a width of 360, a padding of 10 and a mute button 24 wide it
    // would go from 350 to 326.
    double right = Header::size.width - Header::horizontalPadding;

    // The mixing controls from the trailing edge.
    const QSize muteSize(static_cast<int>(Header::muteSize.width), static_cast<int>(Header::muteSize.height));
    right -= muteSize.width();
    place(mute_, right, muteSize);
    const Header::MixingControls controls = Header::mixingControls(track_.kind);
    if (controls == Header::MixingControls::full) {
        right -= Header::mixingSpacing + Header::knobSize;
        place(knob_, right, knob_->sizeHint());
    }
    if (controls != Header::MixingControls::muteOnly) {
        const QSize faderSize(fader_->sizeHint().width(), static_cast<int>(Header::size.height));
        right -= Header::mixingSpacing + faderSize.width();
        place(fader_, right, faderSize);
    }
    if (controls == Header::MixingControls::full) {
        const QSize toggle(static_cast<int>(TrackAutomationToggle::width),
                           static_cast<int>(TrackAutomationToggle::height));
        // isVisibleTo tells whether the toggle would show once the header does, so the layout is
        // also right before the header is on screen.
        if (panToggle_->isVisibleTo(this)) {
            right -= Header::mixingSpacing + toggle.width();
            place(panToggle_, right, toggle);
            // With gaps of 6 and 4 and toggles 20 wide, a start at 200 puts pan at 174 and volume
            // at 150. Without pan, the volume toggle moves into the free place at 174.
            right -= Header::toggleSpacing + toggle.width();
        } else {
            right -= Header::mixingSpacing + toggle.width();
        }
        place(volumeToggle_, right, toggle);
    }
    if (controls != Header::MixingControls::muteOnly) right -= Header::mixingLeadingPadding;

    // What the kind needs, before the mixing controls.
    if (iconButton_ && iconButton_->isVisibleTo(this)) {
        const QSize size(static_cast<int>(Header::iconButtonSize.width),
                         static_cast<int>(Header::iconButtonSize.height));
        right -= Header::spacing + size.width();
        place(iconButton_, right, size);
    }
    if (frameRate_) {
        const QSize rate = frameRate_->sizeHint();
        const QSize port = mtcPort_ ? mtcPort_->sizeHint() : QSize(0, 0);
        // The wider control sets the width of the stack, and the narrower one is centred in it.
        const int stackWidth = std::max(rate.width(), port.width());
        const double stackHeight = rate.height() + (mtcPort_ ? Header::timecodeStackSpacing + port.height() : 0);
        right -= Header::spacing + stackWidth;
        // Centres both controls as one block. Two controls 20 high with a gap of 4 make 44, so in
        // the 64 pt header the first starts at 10 and the second at 34.
        const double top = (Header::size.height - stackHeight) / 2;
        frameRate_->setGeometry(static_cast<int>(std::round(right + (stackWidth - rate.width()) / 2.0)),
                                static_cast<int>(std::round(top)), rate.width(), rate.height());
        if (mtcPort_)
            mtcPort_->setGeometry(static_cast<int>(std::round(right + (stackWidth - port.width()) / 2.0)),
                                  static_cast<int>(std::round(top + rate.height() + Header::timecodeStackSpacing)),
                                  port.width(), port.height());
    }

    // The name block takes what is left, after the marker and the colour bar.
    const double blockLeft = colorBarRect().right() + Header::spacing;
    // Held at zero when the controls leave no room, so the name never gets a negative width.
    const double blockWidth = std::max(0.0, right - Header::spacing - blockLeft);
    // The kind's text is the last choice, taken when there is no port and the group control is
    // hidden.
    QWidget* routing =
        port_ ? static_cast<QWidget*>(port_) : (group_->isVisibleTo(this) ? static_cast<QWidget*>(group_) : kindText_);
    const int nameHeight = name_->sizeHint().height();
    const int routingHeight = routing->sizeHint().height();
    const double blockTop = (Header::size.height - nameHeight - Header::nameBlockSpacing - routingHeight) / 2;
    // Rounding down keeps the name from reaching into the gap before the controls.
    const int width = static_cast<int>(std::floor(blockWidth));
    name_->setGeometry(static_cast<int>(blockLeft), static_cast<int>(std::round(blockTop)), width, nameHeight);
    // The group control and the kind's text are cut to the block, while the port keeps its own
    // width.
    const int routingWidth = std::min(width, std::max(routing->sizeHint().width(), 0));
    routing->setGeometry(static_cast<int>(blockLeft),
                         static_cast<int>(std::round(blockTop + nameHeight + Header::nameBlockSpacing)),
                         routing == port_ ? routing->sizeHint().width() : std::max(routingWidth, 0), routingHeight);
    // The menu layer covers the whole header and has to stay above the controls placed before it.
    menu_->setGeometry(rect());
    menu_->raise();
}

void MarovendaTrackHeaderView::resizeEvent(QResizeEvent*) { layOut(); }

void MarovendaTrackHeaderView::paintEvent(QPaintEvent*) {
    const DesignTokens& tokens = view_.tokens();
    QPainter painter(this);
    // The widget is marked as painting opaquely, so the background must cover all of it on each
    // paint.
    painter.fillRect(rect(), toQColor(tokens.trackHeaderBackground()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Without a letter the column stays empty, and the colour bar keeps its place.
    if (const std::optional<std::string> letter = Header::markerLetter(track_.kind)) {
        painter.setFont(toQFont(Header::markerFont));
        painter.setPen(toQColor(tokens.textSecondary()));
        painter.drawText(markerRect(), Qt::AlignCenter, QString::fromStdString(*letter));
    }
    QPainterPath bar;
    bar.addRoundedRect(colorBarRect(), Header::colorBarCornerRadius, Header::colorBarCornerRadius);
    painter.fillPath(bar, toQColor(Header::trackColor(track_, tokens)));
}

bool MarovendaTrackHeaderView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<std::string> text = Header::markerHelp(track_.kind);
        // The help belongs to the marker alone; over the rest of the header an open tip is closed
        // and the event is ignored.
        if (text && markerRect().contains(help->pos())) {
            QToolTip::showText(help->globalPos(), QString::fromStdString(*text), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // Tooltip events end here in both cases and do not reach the base class.
        return true;
    }
    return QWidget::event(event);
}

void MarovendaTrackHeaderView::mousePressEvent(QMouseEvent* event) {
    // Only a left press on the colour bar selects the track from here. Ignoring the others lets
    // them go on to the parent widget.
    if (event->button() == Qt::LeftButton && colorBarRect().contains(event->position())) {
        event->accept();
        view_.selectTrack(track_.id);
        return;
    }
    event->ignore();
}

} // namespace cadenzio
