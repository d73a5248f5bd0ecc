/*
 * Draws one track's lane and turns mouse input on it into calls on the timeline view it refers to.
 * setTrack picks the main layer, builds the click grid and then refreshes the child widgets, the
 * mouse router and the drop target; painting, tool tips and mouse handling work from that state.
 * Waveforms, timecode strips and filmstrips are rendered into images held with a key of their
 * inputs, so a repaint with an equal key just composes them under clips. A left press goes either
 * to the tracker or into a pending gesture, which becomes a grid drag, a clip drag or a tap by the
 * time of the release.
 */
#include "ui/showtimeline/qt/MarovendaTrackLaneView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/controls/qt/ControlModifiersFromQt.hpp"
#include "ui/controls/qt/QtMainQueue.hpp"
#include "ui/drawing/ViewClock.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/showtimeline/ClipOffsetDrag.hpp"
#include "ui/showtimeline/LaneMediaDrawing.hpp"
#include "ui/showtimeline/MarovendaMediaDrop.hpp"
#include "ui/showtimeline/MarovendaTrackHeader.hpp"
#include "ui/showtimeline/qt/LaneMediaPainter.hpp"
#include "ui/showtimeline/qt/MarovendaTimelineView.hpp"
#include "ui/theme/SystemColors.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/timeline/TimecodeTimelineLane.hpp"
#include "ui/timeline/TimecodeTrackCaption.hpp"
#include "ui/timeline/VideoFilmstripLayout.hpp"
#include "ui/timeline/qt/MediaDropTarget.hpp"
#include "ui/timeline/qt/TimecodeTimelineLanePainter.hpp"
#include "ui/timeline/qt/TrackAutomationLaneEditorView.hpp"
#include "ui/timeline/qt/VideoFilmstripPainter.hpp"
#include "ui/timeline/qt/WaveformMediaCaptionOverlayView.hpp"
#include "ui/tracks/qt/TrackMenuPopup.hpp"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace cadenzio {

namespace Lane = MarovendaTrackLane;
using Layer = MarovendaTrackLane::MainLayer;

namespace {

/// The placeholder's indicator turns an eighth every 0.08 s.
constexpr double kSpinnerStepSeconds = 0.08;
// Eight steps of 0.08 s make a full turn in 0.64 s; spinnerPhase wraps at this count.
constexpr int kSpinnerSteps = 8;

// Looks the id up without inserting, so a missing track gives null and leaves the map as it was.
// The pointer aims into the map and holds until that entry is erased or the map is replaced.
template <class Value>
const Value* entryOf(const std::unordered_map<Uuid, Value>& map, const Uuid& id) {
    const auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

// A track without an entry gets one shared empty vector, so callers can keep a reference and need
// no null test. To them a missing envelope and an empty one are the same.
const std::vector<float>& envelope(const std::unordered_map<Uuid, std::vector<float>>& map, const Uuid& id) {
    static const std::vector<float> none;
    const std::vector<float>* values = entryOf(map, id);
    return values ? *values : none;
}

// Built on first use and then shared, since labels are measured both while painting and again for
// tool tips.
QtTextMetrics& laneMetrics() {
    static QtTextMetrics metrics;
    return metrics;
}

// Rounds the size up to whole pixels and keeps at least 1 × 1, because QPainter cannot paint on a
// null image: 300.2 × 0 gives 301 × 1.
QImage transparentImage(QSizeF size) {
    QImage image(QSize(std::max(1, static_cast<int>(std::ceil(size.width()))),
                       std::max(1, static_cast<int>(std::ceil(size.height())))),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be cleared before anything is drawn over
    // it.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

// The lane keeps a reference to the timeline view, which must exist whenever the lane paints or
// handles input. The child widgets are owned through their parent. setTrack comes last because it
// already uses the children, the tracker and the spinner's timer.
MarovendaTrackLaneView::MarovendaTrackLaneView(MarovendaTimelineView& view, const TrackDefinition& track,
                                               QWidget* parent)
    // The mouse layer's scrub and trim reports are posted to the application, so
    // that they still arrive when the lane has been replaced meanwhile.
    : QWidget(parent), view_(view), track_(track), tracker_(qtMainQueuePost(QCoreApplication::instance())),
      editor_(new TrackAutomationLaneEditorView(this)), caption_(new WaveformMediaCaptionOverlayView(this)),
      drop_(new MediaDropTarget(this)) {
    // Qt paints no background of its own first; paintEvent starts by filling the whole rectangle.
    setAttribute(Qt::WA_NoSystemBackground);
    // The automation curve lies over the lane's stack, the media caption included.
    editor_->raise();
    // Both children start hidden; refreshChildren, reached through setTrack below, shows the ones
    // the track needs.
    editor_->hide();
    caption_->hide();
    // A tick comes every 80 ms, one step of the phase. The phase itself is read from the clock, so
    // a late tick skips steps instead of slowing the turn.
    spinner_.setInterval(static_cast<int>(kSpinnerStepSeconds * 1000));
    connect(&spinner_, &QTimer::timeout, this, [this] { update(spinnerRect_); });
    setTrack(track);
}

// The order matters: the layer follows from the track and its waveform, the grid from the layer,
// and refreshChildren reads both. resizeEvent passes track_ itself, so the assignment must cope
// with being given its own object.
void MarovendaTrackLaneView::setTrack(const TrackDefinition& track) {
    track_ = track;
    const MarovendaTimeline& timeline = view_.timeline();
    layer_ = Lane::mainLayer(track_, !envelope(timeline.waveforms, track_.id).empty());
    if (layer_ == Layer::click) {
        // A click align preview, when there is one, stands in for both the track's settings and
        // the song's markers, so the grid drawn is the one being dragged. Without a preview,
        // reading track_.click relies on mainLayer choosing the click layer just for tracks that
        // have click settings.
        const ClickAlignPreview* preview = view_.clickAlign().preview(track_.id);
        clickGrid_ = ClickLaneGrid::make(preview ? preview->settings : *track_.click,
                                         preview ? preview->markers : timeline.song.markers,
                                         view_.times().durationSeconds, toViewSize(QSizeF(size())));
    } else {
        // Drops the grid of an earlier click layer, so none is kept for a layer that does not draw
        // it.
        clickGrid_.reset();
    }
    refreshChildren();
    update();
}

// The grid can be aligned only while neither curve is shown, because a shown curve takes the
// mouse. The drag, its label, the pin, the tool tip and the accessible description all ask here,
// so they appear and go together.
bool MarovendaTrackLaneView::showsAlignLayer() const {
    const TrackAutomationDisplayState display = view_.timeline().automationState(track_.id);
    return layer_ == Layer::click && !display.showVolume && !display.showPan;
}

// The children and the router receive copies of the current values, so this must run again when
// the track, the lane's size or the timeline's values change. A moved playhead alone has a shorter
// path in playheadMoved.
void MarovendaTrackLaneView::refreshChildren() {
    const MarovendaTimeline& timeline = view_.timeline();
    const MarovendaTimelineTimes& times = view_.times();
    const DesignTokens& tokens = view_.tokens();
    const ViewSize lane = toViewSize(QSizeF(size()));
    const TrackAutomationDisplayState display = timeline.automationState(track_.id);
    const Uuid id = track_.id;
    // The callbacks below are stored in the tracker and the drop target and may run later. They
    // test this guarded pointer, which turns null when the view is destroyed, and capture the
    // track's id rather than the lane.
    QPointer<MarovendaTimelineView> view(&view_);

    // The media caption, at the top-left corner.
    const TrackImportedMediaCaption* caption = entryOf(timeline.mediaCaptions, id);
    const bool showsCaption = caption && Lane::showsCaption(layer_);
    caption_->setVisible(showsCaption);
    if (showsCaption) {
        caption_->setTokens(tokens);
        caption_->setCaption(*caption);
        caption_->setAvailableWidth(Lane::captionMaxWidth(lane.width));
        caption_->move(static_cast<int>(Lane::cornerLeading), static_cast<int>(Lane::cornerTop));
    }

    // The automation curves and the mouse layer, with imported media in the song only.
    const bool hasMedia = timeline.song.hasImportedMedia();
    const bool showsCurves = hasMedia && (display.showVolume || display.showPan);
    editor_->setVisible(showsCurves);
    if (showsCurves) {
        TrackAutomationLaneEditor editor;
        editor.track = track_;
        editor.display = display;
        editor.laneSize = lane;
        editor.durationSeconds = times.durationSeconds;
        editor_->setTokens(tokens);
        editor_->setEditor(editor);
    }
    // Without media the tracker keeps the router it had before, so press and playheadMoved must
    // test this flag before they use it.
    routerActive_ = hasMedia;
    if (hasMedia) {
        TimelineLaneMouseRouter router;
        router.laneSize = lane;
        router.durationSeconds = times.durationSeconds;
        router.playheadSeconds = timeline.playheadSeconds;
        router.trimStartSeconds = times.displayedTrimStartSeconds;
        router.trimEndSeconds = times.displayedTrimEndSeconds;
        // Scrubbing gets the same limits as the trim: with a displayed trim of 2 s to 30 s, both
        // pairs hold 2 and 30.
        router.scrubMinSeconds = times.displayedTrimStartSeconds;
        router.scrubMaxSeconds = times.displayedTrimEndSeconds;
        router.automationDisplay = display;
        router.track = track_;
        router.onScrub = view_.hostCallback(&MarovendaTimeline::onTimelineScrub);
        // Trim moves go to the view as previews; committing is left to onTrimDragEnded below.
        router.onTrimStartDrag = [view](double seconds) {
            if (view) view->previewTrimStart(seconds);
        };
        router.onTrimEndDrag = [view](double seconds) {
            if (view) view->previewTrimEnd(seconds);
        };
        router.onTrimDragBegan = view_.hostCallback(&MarovendaTimeline::onTrimInteractionBegan);
        router.onTrimDragEnded = [view] {
            if (view) view->commitTrimPreview();
        };
        // The host's callback is looked up when the edit happens instead of being copied now, so
        // one set later is used and an unset one makes the edit do nothing. The two callbacks
        // after this work the same way.
        router.onAddPoint = [view, id](AutomatableParameter parameter, double seconds, double value) {
            if (view && view->timeline().onAutomationAddPoint)
                view->timeline().onAutomationAddPoint(id, parameter, seconds, value);
        };
        router.onMovePoint = [view, id](AutomatableParameter parameter, const Uuid& point, double seconds,
                                        double value) {
            if (view && view->timeline().onAutomationMovePoint)
                view->timeline().onAutomationMovePoint(id, parameter, point, seconds, value);
        };
        router.onRemovePoint = [view, id](AutomatableParameter parameter, const Uuid& point) {
            if (view && view->timeline().onAutomationRemovePoint)
                view->timeline().onAutomationRemovePoint(id, parameter, point);
        };
        tracker_.setRouter(std::move(router));
        tracker_.setBoundsSize(lane);
    }

    // Set on each refresh, also for kinds that take no drop, so that the target does not keep what
    // an earlier track allowed.
    MediaDropModifier modifier;
    modifier.isEnabled = MarovendaMediaDrop::isEnabled(track_.kind);
    modifier.types = MarovendaMediaDrop::types();
    modifier.setTargeted = [view, id](bool targeted) {
        if (view) view->setDropTargeted(id, targeted);
    };
    // Once the view is gone the test fails before dropOnLane is reached, and the drop is refused
    // with false.
    modifier.onDrop = [view, id](const std::vector<DropItemProvider>& providers) {
        return view && view->dropOnLane(providers, id);
    };
    drop_->setModifier(std::move(modifier));

    // The aligned beat's pin is drawn; its name goes to the lane for accessibility.
    const bool pinned = showsAlignLayer() && view_.clickAlign().pinX(id, lane.width, times.durationSeconds);
    // The empty string clears the description again once the pin goes.
    setAccessibleDescription(pinned ? QString::fromStdString(L("Aligned beat")) : QString());
    refreshSpinner();
}

void MarovendaTrackLaneView::refreshSpinner() {
    // The placeholder's indicator turns only while a placeholder wide enough to see shows.
    const MarovendaTimeline& timeline = view_.timeline();
    bool turning = false;
    if (layer_ == Layer::video) {
        const double* hostDuration = entryOf(timeline.videoMediaDurationSeconds, track_.id);
        const std::vector<QImage>* frames = entryOf(timeline.videoFilmstrips, track_.id);
        // paintVideo passes the clip drag's settling delta as the last argument; here it is zero,
        // and the strip serves just to decide whether the placeholder shows and how wide it is.
        const Lane::VideoStrip strip =
            Lane::videoStrip(track_, hostDuration ? std::optional(*hostDuration) : std::nullopt,
                             view_.times().durationSeconds, width(), 0);
        turning = !Lane::showsFrames(frames ? frames->size() : 0, strip) && strip.width > 1;
        // Rounded outward to whole pixels, since each tick updates exactly this rectangle. It
        // starts at x = 0, as the placeholder in paintVideo does.
        spinnerRect_ = QRectF(0, 0, strip.width, height()).toAlignedRect();
    }
    // The start time is taken only when the timer was idle, so a refresh in mid-turn does not
    // throw the indicator back to its first position. A hidden lane does not start it; the Show
    // event calls this method again.
    if (turning && isVisible() && !spinner_.isActive()) {
        spinnerStartedAt_ = ViewClock::seconds();
        spinner_.start();
    }
    if (!turning || !isVisible()) spinner_.stop();
}

// Counts whole steps since the start and returns their place in the turn, from 0 to 0.875. After
// 0.9 s that is 11 steps, 11 mod 8 is 3, and the phase is 0.375. The max keeps the count at zero
// if the clock reads earlier than the start.
double MarovendaTrackLaneView::spinnerPhase() const {
    const double steps = std::floor(std::max(ViewClock::seconds() - spinnerStartedAt_, 0.0) / kSpinnerStepSeconds);
    return std::fmod(steps, kSpinnerSteps) / kSpinnerSteps;
}

// Avoids a full refresh: the router gets the new position, and of this lane's own drawing just the
// changed band of a timecode layer is repainted. The argument is the playhead before the move, and
// the timeline must already hold the new one, or both edges come out equal and nothing is
// repainted.
void MarovendaTrackLaneView::playheadMoved(double from) {
    if (routerActive_) {
        TimelineLaneMouseRouter router = tracker_.router();
        router.playheadSeconds = view_.timeline().playheadSeconds;
        tracker_.setRouter(std::move(router));
    }
    if (layer_ != Layer::timecode) return;
    // The played part of the timecode grew or shrank between the two places.
    const MarovendaTimelineTimes& times = view_.times();
    const ViewSize lane = toViewSize(QSizeF(size()));
    const bool hasMedia = view_.timeline().song.hasImportedMedia();
    const double before = Lane::timecodePlayedRect(times, lane, Lane::timecodeProgress(hasMedia, times, from)).maxX();
    const double after = Lane::timecodePlayedRect(times, lane, timecodeProgress()).maxX();
    if (before == after) return;
    // A pixel of margin on each side takes in partly covered edge pixels: an edge moving from
    // 100.4 to 103.2 repaints from 99 to 105.
    const double left = std::floor(std::min(before, after)) - 1;
    const double right = std::ceil(std::max(before, after)) + 1;
    update(QRectF(left, 0, right - left, height()).toAlignedRect());
}

double MarovendaTrackLaneView::timecodeProgress() const {
    return Lane::timecodeProgress(view_.timeline().song.hasImportedMedia(), view_.times(),
                                  view_.timeline().playheadSeconds);
}

// The click grid, the caption's width and the router all depend on the lane's size, so a resize
// goes through the whole of setTrack with the same track.
void MarovendaTrackLaneView::resizeEvent(QResizeEvent*) { setTrack(track_); }

// The badges come after the main layer so that they lie over it. The caption and the curve editor
// are child widgets, which Qt paints above everything drawn here.
void MarovendaTrackLaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(view_.tokens().laneShade()));
    paintMainLayer(painter);
    paintBadges(painter);
}

void MarovendaTrackLaneView::paintMainLayer(QPainter& painter) {
    switch (layer_) {
    case Layer::media: paintMedia(painter); break;
    case Layer::timecode: paintTimecode(painter); break;
    case Layer::video: paintVideo(painter); break;
    case Layer::videoHint:
    case Layer::emptyHint: {
        const DesignTokens& tokens = view_.tokens();
        // With no drop target the optional is empty and compares unequal to the track's id, so the
        // border is the one for a lane that is not targeted.
        const std::optional<Uuid>& target = view_.state().dropTargetTrackID();
        paintEmptyLaneHint(painter, toViewSize(QSizeF(size())), ClipOffsetDrag::emptyMediaHint(track_.kind),
                           Lane::hintBorder(target == track_.id, tokens), Lane::hintText(tokens));
        break;
    }
    case Layer::click: paintClick(painter); break;
    case Layer::none: break;
    }
}

// Returns the stored image while the envelopes, size, colour, scale and shift match the key. The
// reference is to layerImage_, which clickImage also writes, so it holds only until either method
// redraws.
const QImage& MarovendaTrackLaneView::mediaImage(const std::vector<float>& peaks, const std::vector<float>& rms,
                                                 bool isMIDI, RgbaColor color, double scale, double shift) {
    // The last three fields are the loop band, the grid lines and their colour. They matter to
    // clickImage alone and stay blank here.
    LayerKey key{peaks, rms, isMIDI, size(), color, scale, shift, std::nullopt, {}, {}};
    if (key == layerKey_) return layerImage_;
    layerKey_ = std::move(key);
    layerImage_ = transparentImage(size());
    QPainter painter(&layerImage_);
    const ViewSize lane = toViewSize(QSizeF(size()));
    // The preview of a clip drag scales about the leading edge and shifts the clip.
    painter.translate(shift, 0);
    // Coming after translate, the scale leaves the shift in lane units: with a shift of 20 and a
    // scale of 2, x = 10 lands at 20 + 10 × 2 = 40. In the other order it would land at 60.
    painter.scale(scale, 1);
    for (const bool dimmed : {true, false}) {
        if (isMIDI)
            paintLaneMIDIActivity(painter, peaks, lane, color, dimmed);
        else
            paintLaneWaveform(painter, peaks, rms, lane, color, dimmed);
    }
    return layerImage_;
}

// Shares its one stored image with mediaImage; a lane has one main layer at a time, so the two do
// not keep pushing each other out. The grid is read without a test, so the caller must have made
// sure that clickGrid_ is set.
const QImage& MarovendaTrackLaneView::clickImage(const std::vector<float>& peaks, const std::vector<float>& rms,
                                                 RgbaColor color, const std::optional<QRectF>& band) {
    const RgbaColor teal = systemTeal(view_.tokens().theme());
    LayerKey key{peaks, rms, false, size(), color, 1, 0, band, clickGrid_->lines, teal};
    if (key == layerKey_) return layerImage_;
    layerKey_ = std::move(key);
    layerImage_ = transparentImage(size());
    QPainter painter(&layerImage_);
    const ViewSize lane = toViewSize(QSizeF(size()));
    // With no reference track, or one without a waveform, the peaks are empty and the lines stand
    // alone.
    if (!peaks.empty()) paintLaneWaveform(painter, peaks, rms, lane, color, true);
    if (band) {
        const QColor solid = toQColor(teal);
        painter.fillRect(*band, toQColor(teal.fadedTo(Lane::auditionFillOpacity)));
        painter.fillRect(QRectF(band->left(), 0, band->width(), Lane::auditionTopHeight), solid);
        painter.fillRect(QRectF(band->left(), 0, Lane::auditionEdgeWidth, band->height()), solid);
        // The right edge lies inside the band. QRectF's right() is left plus width, without the
        // minus one of QRect, so an edge 2 wide on a band ending at 200 covers 198 to 200.
        painter.fillRect(QRectF(band->right() - Lane::auditionEdgeWidth, 0, Lane::auditionEdgeWidth, band->height()),
                         solid);
    }
    paintClickLaneLines(painter, *clickGrid_, lane, teal);
    return layerImage_;
}

void MarovendaTrackLaneView::paintMedia(QPainter& painter) {
    const MarovendaTimeline& timeline = view_.timeline();
    const MarovendaTimelineTimes& times = view_.times();
    const ViewSize lane = toViewSize(QSizeF(size()));
    const std::optional<double>& preview = view_.clipPreviewDurationSeconds();
    // The dimmed and the undimmed rendering lie over each other across the whole
    // displayed trim (both masks show the same region): one image holds both.
    const QImage& image =
        mediaImage(envelope(timeline.waveforms, track_.id), envelope(timeline.waveformRMS, track_.id),
                   track_.kind == TrackKind::midi, MarovendaTrackHeader::trackColor(track_, view_.tokens()),
                   ClipOffsetDrag::mediaScale(times.durationSeconds, preview),
                   view_.clipDrag().offsetX(track_.id, lane.width, preview, times.durationSeconds));
    painter.save();
    // The image covers the whole lane and is cut to the displayed trim only here, so moving a trim
    // handle changes the clip and needs no new rendering.
    painter.setClipRect(toQRectF(Lane::trimVisibleRect(times, lane)), Qt::IntersectClip);
    painter.drawImage(QPointF(0, 0), image);
    painter.restore();
}

// The pair holds the dimmed image first and the undimmed one second. A value newly fed to the
// strip must go into the key as well, or the old images would be reused when it changes.
const std::pair<QImage, QImage>& MarovendaTrackLaneView::timecodeImages() {
    const ViewSize lane = toViewSize(QSizeF(size()));
    const RgbaColor color = MarovendaTrackHeader::trackColor(track_, view_.tokens());
    // A track without a frame rate is drawn at 25 fps, and the key holds that rate too.
    const TimecodeFrameRate rate = track_.timecodeFrameRate.value_or(TimecodeFrameRate::fps25);
    std::vector<double> key{lane.width,
                            lane.height,
                            view_.times().durationSeconds,
                            static_cast<double>(static_cast<TimecodeFrameRate::Value>(rate)),
                            static_cast<double>(static_cast<int>(track_.kind)),
                            track_.timecodeStartOffsetSeconds,
                            color.red,
                            color.green,
                            color.blue};
    if (key == timecodeKey_) return timecodeImages_;
    timecodeKey_ = std::move(key);
    TimecodeTimelineLane strip;
    strip.size = lane;
    strip.durationSeconds = view_.times().durationSeconds;
    strip.frameRate = rate;
    strip.kind = track_.kind;
    strip.startOffsetSeconds = track_.timecodeStartOffsetSeconds;
    strip.accent = color;
    for (const bool dimmed : {true, false}) {
        strip.dimmed = dimmed;
        QImage image = transparentImage(size());
        QPainter painter(&image);
        paintTimecodeTimelineLane(painter, strip);
        // Painting must end before the image is moved into the pair, since the painter still
        // refers to the local image.
        painter.end();
        (dimmed ? timecodeImages_.first : timecodeImages_.second) = std::move(image);
    }
    return timecodeImages_;
}

// The dimmed image fills the displayed trim and the undimmed one goes over its played part. A
// moving playhead therefore changes a clip rectangle, not an image. The caption chip follows after
// both clips are undone, so neither cuts it.
void MarovendaTrackLaneView::paintTimecode(QPainter& painter) {
    const MarovendaTimelineTimes& times = view_.times();
    const ViewSize lane = toViewSize(QSizeF(size()));
    const auto& [dimmed, undimmed] = timecodeImages();
    painter.save();
    painter.setClipRect(toQRectF(Lane::trimVisibleRect(times, lane)), Qt::IntersectClip);
    painter.drawImage(QPointF(0, 0), dimmed);
    painter.restore();
    painter.save();
    painter.setClipRect(toQRectF(Lane::timecodePlayedRect(times, lane, timecodeProgress())), Qt::IntersectClip);
    painter.drawImage(QPointF(0, 0), undimmed);
    painter.restore();
    const LaneChip chip = LaneChip::make({TimecodeTrackCaption::label(track_)}, false, view_.tokens(), laneMetrics());
    paintLaneChip(painter, chip, {Lane::cornerLeading, Lane::cornerTop});
}

// Needs an entry for the track, as at() throws without one; paintVideo tests for it first. The
// pair is ordered like timecodeImages, dimmed before undimmed.
const std::pair<QImage, QImage>& MarovendaTrackLaneView::filmstripImages(double stripWidth) {
    const std::vector<QImage>& frames = view_.timeline().videoFilmstrips.at(track_.id);
    // The width enters the key rounded up, so strips 200.2 and 200.9 wide both give 201 and share
    // the same images.
    std::vector<std::int64_t> key{static_cast<std::int64_t>(std::ceil(stripWidth)), height(),
                                  static_cast<std::int64_t>(view_.tokens().theme())};
    // A QImage's cacheKey changes when its contents are altered, so replaced frames are noticed
    // without comparing pixels.
    for (const QImage& frame : frames) key.push_back(frame.cacheKey());
    if (key == filmstripKey_) return filmstripImages_;
    filmstripKey_ = std::move(key);
    const ViewSize strip{stripWidth, static_cast<double>(height())};
    // When the row of frames is wider than the strip, the image takes the row's width so that the
    // row is not cut off. The border below still follows the strip's own width.
    const double rowWidth = std::max(stripWidth, VideoFilmstripLayout{strip, frames.size()}.rowWidth());
    for (const bool dimmed : {true, false}) {
        QImage image = transparentImage(QSizeF(rowWidth, height()));
        QPainter painter(&image);
        paintVideoFilmstrip(painter, frames, strip, dimmed);
        // The strip's border, inside its edge.
        painter.setRenderHint(QPainter::Antialiasing);
        const RgbaColor color = MarovendaTrackHeader::trackColor(track_, view_.tokens());
        painter.setPen(QPen(toQColor(color.fadedTo(LaneMediaDrawing::filmstripBorderOpacity(dimmed))),
                            LaneMediaDrawing::filmstripBorderWidth));
        painter.setBrush(Qt::NoBrush);
        // The border's path runs half a pixel in from each side, so a strip 300 wide has it from
        // 0.5 to 299.5. The radius shrinks by the same half to keep the corners concentric.
        const double radius = LaneMediaDrawing::filmstripCornerRadius - 0.5;
        painter.drawRoundedRect(QRectF(0.5, 0.5, stripWidth - 1, strip.height - 1), radius, radius);
        painter.end();
        (dimmed ? filmstripImages_.first : filmstripImages_.second) = std::move(image);
    }
    return filmstripImages_;
}

void MarovendaTrackLaneView::paintVideo(QPainter& painter) {
    const MarovendaTimeline& timeline = view_.timeline();
    const MarovendaTimelineTimes& times = view_.times();
    const ViewSize lane = toViewSize(QSizeF(size()));
    const double* hostDuration = entryOf(timeline.videoMediaDurationSeconds, track_.id);
    const Lane::VideoStrip strip =
        Lane::videoStrip(track_, hostDuration ? std::optional(*hostDuration) : std::nullopt, times.durationSeconds,
                         lane.width, view_.clipDrag().settlingDelta(track_.id));
    const std::vector<QImage>* frames = entryOf(timeline.videoFilmstrips, track_.id);
    // This test must come before filmstripImages, which reads the track's frames without checking
    // that they exist.
    if (!frames || !Lane::showsFrames(frames->size(), strip)) {
        paintFilmstripPlaceholder(painter, {strip.width, lane.height}, systemPink(view_.tokens().theme()),
                                  view_.tokens().textSecondary(), spinnerPhase());
        return;
    }
    const auto& [dimmed, undimmed] = filmstripImages(strip.width);
    const std::optional<double>& preview = view_.clipPreviewDurationSeconds();
    const double scale = ClipOffsetDrag::mediaScale(times.durationSeconds, preview);
    const double shift = view_.clipDrag().offsetX(track_.id, lane.width, preview, times.durationSeconds);
    const QRectF visible = toQRectF(Lane::trimVisibleRect(times, lane));
    for (const QImage* image : {&dimmed, &undimmed}) {
        painter.save();
        // The clip is set before the transform, so it stays fixed in lane coordinates while the
        // film moves and scales beneath it.
        painter.setClipRect(visible, Qt::IntersectClip);
        painter.translate(shift, 0);
        painter.scale(scale, 1);
        // The strip's own x goes through the scale as well: with x = 10, a scale of 2 and a shift
        // of 5, the image starts at 5 + 10 × 2 = 25.
        painter.drawImage(QPointF(strip.x, 0), *image);
        painter.restore();
    }
}

void MarovendaTrackLaneView::paintClick(QPainter& painter) {
    const MarovendaTimeline& timeline = view_.timeline();
    const MarovendaTimelineTimes& times = view_.times();
    const DesignTokens& tokens = view_.tokens();
    const ViewSize lane = toViewSize(QSizeF(size()));

    // From the back: the audio the grid is aligned to (dimmed), the audition loop
    // band, the grid lines; then the tempo chip.
    static const std::vector<float> none;
    const std::vector<float>* referencePeaks = &none;
    const std::vector<float>* referenceRMS = &none;
    RgbaColor referenceColor;
    if (track_.click->referenceTrackID) {
        // An id that no track of the song has leaves the empty envelopes in place, so the grid is
        // drawn with no audio behind it.
        const auto reference =
            std::find_if(timeline.song.tracks.begin(), timeline.song.tracks.end(),
                         [&](const TrackDefinition& other) { return other.id == *track_.click->referenceTrackID; });
        if (reference != timeline.song.tracks.end()) {
            referencePeaks = &envelope(timeline.waveforms, reference->id);
            referenceRMS = &envelope(timeline.waveformRMS, reference->id);
            referenceColor = MarovendaTrackHeader::trackColor(*reference, tokens);
        }
    }
    std::optional<QRectF> band;
    if (timeline.auditionLoopSeconds)
        band = toQRectF(Lane::auditionBand(timeline.auditionLoopSeconds->first, timeline.auditionLoopSeconds->second,
                                           times.durationSeconds, lane));
    // clickImage and the chip read the grid without a test, so the lane keeps just its shade and
    // badges when there is none.
    if (!clickGrid_) return;
    painter.drawImage(QPointF(0, 0), clickImage(*referencePeaks, *referenceRMS, referenceColor, band));
    const LaneChip chip = LaneChip::make({clickGrid_->chipText}, false, tokens, laneMetrics());
    paintLaneChip(painter, chip, {ClickLaneGrid::chipLeading, ClickLaneGrid::chipTop});
    const RgbaColor teal = systemTeal(tokens.theme());
    // The drag label and the pin belong to aligning and stay away while a curve is shown. The
    // label also needs a running preview; the pin shows wherever pinX gives a place.
    if (!showsAlignLayer()) return;
    if (const ClickAlignPreview* preview = view_.clickAlign().preview(track_.id))
        paintLaneLabel(painter, Lane::dragLabel(preview->label, lane.width, tokens, laneMetrics()));
    if (const std::optional<double> pin = view_.clickAlign().pinX(track_.id, lane.width, times.durationSeconds)) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The value from pinX is used as the left edge of the symbol's box, not as its centre.
        HelpSymbolPainter::paint(painter, QRectF(*pin, lane.height - Lane::pinRise, Lane::pinSize, Lane::pinSize),
                                 "pin.fill", toQColor(teal));
        painter.restore();
    }
}

// Runs for each kind of layer, the empty ones included. The clip offset's badge is drawn after the
// issue's and so lies over it where they meet; toolTipAt tests them in the opposite order to
// match.
void MarovendaTrackLaneView::paintBadges(QPainter& painter) {
    const MarovendaTimeline& timeline = view_.timeline();
    const DesignTokens& tokens = view_.tokens();
    if (const std::string* issue = entryOf(timeline.trackIssues, track_.id))
        paintLaneLabel(painter, Lane::issueBadge(*issue, tokens, laneMetrics()));
    if (const std::optional<double> offset = view_.clipDrag().badgeSeconds(track_))
        paintLaneLabel(painter, offsetBadge(*offset));
    if (view_.state().dropTargetTrackID() == track_.id) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so half its width is taken off each side to keep the
        // outline within the lane: a width of 2 gives an inset of 1.
        const double inset = Lane::dropOutlineWidth / 2;
        painter.setPen(QPen(toQColor(tokens.accent()), Lane::dropOutlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), Lane::dropOutlineCornerRadius,
                                Lane::dropOutlineCornerRadius);
        painter.restore();
    }
}

// Painting and toolTipAt both take the badge from here, so the area that answers the pointer is
// the area that was drawn.
MarovendaTrackLane::LaneLabel MarovendaTrackLaneView::offsetBadge(double offsetSeconds) const {
    const ViewSize lane = toViewSize(QSizeF(size()));
    return Lane::offsetBadge(offsetSeconds, lane.width, Lane::trimVisibleRect(view_.times(), lane).maxX(),
                             view_.tokens(), laneMetrics());
}

// Asks from front to back: the offset badge, the issue badge, then the layer's own help. The
// badges are laid out anew instead of being remembered from the last paint. An empty string means
// that there is no tip at this point.
QString MarovendaTrackLaneView::toolTipAt(QPointF point) const {
    const MarovendaTimeline& timeline = view_.timeline();
    const DesignTokens& tokens = view_.tokens();
    const ViewPoint at = toViewPoint(point);
    if (const std::optional<double> offset = view_.clipDrag().badgeSeconds(track_)) {
        const Lane::LaneLabel badge = offsetBadge(*offset);
        if (badge.background.contains(at)) return QString::fromStdString(Lane::offsetBadgeHelp(badge, *offset));
    }
    if (const std::string* issue = entryOf(timeline.trackIssues, track_.id);
        issue && Lane::issueBadge(*issue, tokens, laneMetrics()).background.contains(at))
        return QString::fromStdString(Lane::issueHelp(*issue));
    if (showsAlignLayer())
        return QString::fromStdString(L("Drag a beat onto a hit: the whole click grid moves. Shift-drag: changes the "
                                        "tempo, the last aligned beat stays. Ctrl: fine."));
    if (layer_ == Layer::timecode) return track_.kind == TrackKind::timecodeLTC ? "LTC" : "MTC";
    if (layer_ == Layer::media && track_.kind == TrackKind::midi) {
        const TrackImportedMediaCaption* caption = entryOf(timeline.mediaCaptions, track_.id);
        return QString::fromStdString(LaneMediaDrawing::midiHelp(caption ? std::optional(*caption) : std::nullopt));
    }
    return {};
}

bool MarovendaTrackLaneView::event(QEvent* event) {
    // Handled here because the text depends on the place within the lane. An empty text hides a
    // tip left from another spot, and returning true in both cases keeps QWidget from handling the
    // event again.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    // The view may be going when its lanes are hidden: only the indicator stops then.
    if (event->type() == QEvent::Show) refreshSpinner();
    if (event->type() == QEvent::Hide) spinner_.stop();
    return QWidget::event(event);
}

// Decides who owns the mouse until the release. Other buttons are passed on untouched and do not
// disturb a left-button gesture under way.
void MarovendaTrackLaneView::press(QMouseEvent* event, int clickCount) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    pressedAt_ = event->position();
    // The mouse layer takes presses near the trims and the playhead, or any while a curve is shown.
    if (routerActive_ && tracker_.takesPress(toViewPoint(pressedAt_))) {
        gesture_ = Gesture::router;
        tracker_.mouseDown(toViewPoint(pressedAt_), controlModifiers(event->modifiers()), clickCount);
        return;
    }
    // Still undecided: mouseMoveEvent turns this into a drag once the pointer has travelled far
    // enough, and a release before that is a tap.
    gesture_ = Gesture::pending;
}

void MarovendaTrackLaneView::mousePressEvent(QMouseEvent* event) { press(event, 1); }

// Qt sends a double click in place of the second press, so it must begin a gesture too; otherwise
// the second release would find none.
void MarovendaTrackLaneView::mouseDoubleClickEvent(QMouseEvent* event) { press(event, 2); }

void MarovendaTrackLaneView::mouseMoveEvent(QMouseEvent* event) {
    if (gesture_ == Gesture::none || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    event->accept();
    if (gesture_ == Gesture::router) {
        tracker_.mouseDragged(toViewPoint(event->position()));
        return;
    }
    // Travel is measured from the press and not from the last event, so each report carries the
    // whole distance so far and a lost move adds no error.
    const QPointF travel = event->position() - pressedAt_;
    const double distance = std::hypot(travel.x(), travel.y());
    const ControlModifiers modifiers = controlModifiers(event->modifiers());
    const TrackAutomationDisplayState display = view_.timeline().automationState(track_.id);
    // The choice is made once and then kept, so coming back near the press point does not turn a
    // drag into a tap. Aligning the grid is tried before moving the clip.
    if (gesture_ == Gesture::pending) {
        if (showsAlignLayer() && distance >= ClickAlignDrag::minimumDistance)
            gesture_ = Gesture::clickAlign;
        else if (ClipOffsetDrag::canDrag(track_, display) && distance >= ClipOffsetDrag::minimumDistance)
            gesture_ = Gesture::clipDrag;
    }
    // The lane may be rebuilt by what the drag reports: the track is copied first.
    const TrackDefinition track = track_;
    // The move that crosses the threshold is reported at once with its full travel; the distance
    // used up by the threshold is not subtracted.
    if (gesture_ == Gesture::clickAlign)
        view_.clickAlignChanged(track, pressedAt_.x(), travel.x(), modifiers);
    else if (gesture_ == Gesture::clipDrag)
        view_.clipDragChanged(track, travel.x(), modifiers.option);
}

void MarovendaTrackLaneView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || gesture_ == Gesture::none) {
        event->ignore();
        return;
    }
    event->accept();
    // Cleared before the calls below, which can run the view's and the host's code, so an event
    // arriving during them finds no gesture still open.
    const Gesture gesture = std::exchange(gesture_, Gesture::none);
    if (gesture == Gesture::router) {
        tracker_.mouseUp(toViewPoint(event->position()));
        return;
    }
    const TrackDefinition track = track_;
    if (gesture == Gesture::clickAlign) {
        view_.clickAlignEnded(track);
        return;
    }
    if (gesture == Gesture::clipDrag) {
        view_.clipDragEnded(track);
        return;
    }
    const QPointF travel = event->position() - pressedAt_;
    // A gesture can still be pending after a long travel when neither drag was allowed. That is no
    // tap, so it ends without effect.
    if (std::hypot(travel.x(), travel.y()) >= ClipOffsetDrag::minimumDistance) return;
    // A tap: the hint of an empty audio or MIDI lane takes it; elsewhere it selects
    // the track, unless a curve is shown (clicks then belong to the curve).
    if (layer_ == Layer::emptyHint) {
        // Just a MIDI track's hint has an action. On another kind the tap ends here and does not
        // select the track.
        if (track.kind == TrackKind::midi && view_.timeline().onEditMIDI) view_.timeline().onEditMIDI(track.id);
        return;
    }
    const TrackAutomationDisplayState display = view_.timeline().automationState(track.id);
    if (!display.showVolume && !display.showPan) view_.selectTrack(track.id);
}

void MarovendaTrackLaneView::contextMenuEvent(QContextMenuEvent* event) {
    const TrackAutomationDisplayState display = view_.timeline().automationState(track_.id);
    const auto items = Lane::contextMenu(track_, display);
    // With nothing to offer, the event is left unaccepted and goes on to the parent instead of
    // opening an empty menu.
    if (items.empty()) {
        event->ignore();
        return;
    }
    event->accept();
    std::vector<TrackMenuEntry> entries;
    QPointer<MarovendaTimelineView> view(&view_);
    const Uuid id = track_.id;
    for (const auto& [item, title] : items) {
        // An entry may run after the lane has been replaced, so it holds the guarded view and the
        // id by value. Writing item = item makes a copy of the structured binding, which a lambda
        // cannot capture by its bare name before C++20.
        entries.push_back(TrackMenuEntry::item(title, [view, id, item = item] {
            if (!view) return;
            const MarovendaTimeline& timeline = view->timeline();
            // One lambda serves each kind of entry and picks the action by its item; if the host
            // has not set the matching callback, choosing the entry does nothing.
            if (item == Lane::MenuItem::editMIDI && timeline.onEditMIDI) timeline.onEditMIDI(id);
            if (item == Lane::MenuItem::resetFilePosition && timeline.onSetTrackOffset)
                timeline.onSetTrackOffset(id, 0);
        }));
    }
    popUpTrackMenu(entries, view_.tokens(), this, event->globalPos());
}

} // namespace cadenzio
