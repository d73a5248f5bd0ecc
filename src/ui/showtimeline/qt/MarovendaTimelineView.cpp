/*
 * Takes the host's values for one song, keeps the track rows in step with them and spreads each
 * change to the ruler, the rows and the overlay. Three sizes of update exist: a playhead move, a
 * refresh of everything, and a rebuild of the rows when the list of tracks and kinds changes. The
 * shared times are worked out first, because the ruler, lanes and overlay read them back from this
 * view while they refresh. Drags and renames change the transient state here and then refresh what
 * shows it, while host callbacks are taken from the current timeline value.
 */
#include "ui/showtimeline/qt/MarovendaTimelineView.hpp"

#include "ui/controls/qt/QtMainQueue.hpp"
#include "ui/showtimeline/MarovendaMediaDrop.hpp"
#include "ui/showtimeline/MarovendaRuler.hpp"
#include "ui/showtimeline/MarovendaTimelineLayout.hpp"
#include "ui/showtimeline/qt/MarovendaRulerRow.hpp"
#include "ui/showtimeline/qt/MarovendaTimelineOverlayView.hpp"
#include "ui/showtimeline/qt/MarovendaTrackLaneView.hpp"
#include "ui/showtimeline/qt/MarovendaTrackRow.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"
#include "ui/timeline/qt/TrackTimelineScrollView.hpp"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace cadenzio {

namespace Layout = MarovendaTimelineLayout;

namespace {

/// The placeholder row of a song without tracks: the header column left empty
/// and a shaded box with the text in its middle.
class EmptyWorkspace final : public QWidget {
public:
    explicit EmptyWorkspace(const MarovendaTimelineView& view) : view_(view) {
        setFixedHeight(static_cast<int>(Layout::rowHeight));
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const DesignTokens& tokens = view_.tokens();
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The width is held at zero when the view is narrower than the header column.
        const QRectF box(Layout::headerWidth, 0, std::max(0.0, width() - Layout::headerWidth), Layout::rowHeight);
        painter.fillRect(box, toQColor(Layout::emptyWorkspaceFill(tokens)));
        painter.setFont(viewFont(TextStyle::caption));
        painter.setPen(toQColor(tokens.textSecondary()));
        const MarovendaTimeline& timeline = view_.timeline();
        painter.drawText(
            box.adjusted(Layout::emptyTextPadding, 0, -Layout::emptyTextPadding, 0), Qt::AlignCenter | Qt::TextWordWrap,
            QString::fromStdString(Layout::emptyWorkspaceText(timeline.emptyStateMessage, timeline.canAddTrack)));
    }

private:
    const MarovendaTimelineView& view_;
};

// This list decides whether rows can be kept. Order counts, so moving a track forces a rebuild
// just as adding one does, while a new name does not.
std::vector<std::pair<Uuid, TrackKind>> trackKinds(const Song& song) {
    std::vector<std::pair<Uuid, TrackKind>> kinds;
    kinds.reserve(song.tracks.size());
    for (const TrackDefinition& track : song.tracks) kinds.emplace_back(track.id, track.kind);
    return kinds;
}

/// The same frames: the same images, told by their cache keys rather than their pixels.
bool sameFrames(const MarovendaTimeline::PerTrack<std::vector<QImage>>& a,
                const MarovendaTimeline::PerTrack<std::vector<QImage>>& b) {
    // With equal sizes, finding each id of one map in the other is enough; no second pass the
    // other way is needed.
    if (a.size() != b.size()) return false;
    for (const auto& [id, frames] : a) {
        const auto other = b.find(id);
        if (other == b.end() || other->second.size() != frames.size()) return false;
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i].cacheKey() != other->second[i].cacheKey()) return false;
    }
    return true;
}

// A missing entry stays distinct from a stored 0, so a value that appears or disappears counts as
// a change.
std::optional<double> entry(const std::unordered_map<Uuid, double>& map, const Uuid& id) {
    const auto found = map.find(id);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

} // namespace

// The ruler row is constructed while the members declared after rulerRow_ are still unset, so its
// constructor can rely only on those declared before it.
MarovendaTimelineView::MarovendaTimelineView(QWidget* parent)
    : QWidget(parent), state_(qtMainQueuePost(QCoreApplication::instance())), clipDrag_(qtMainQueuePost(this)),
      rulerRow_(new MarovendaRulerRow(*this)), trackList_(new TrackTimelineScrollView({}, this)),
      overlay_(new MarovendaTimelineOverlayView(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    clipDrag_.setOnChange([this] { refreshPreviews(); });
    // Siblings stack in order, so the overlay has to be raised to paint above the ruler and the
    // list.
    overlay_->raise();
    setTokens(tokens_);
}

// The clip drag's callback captures this view; clearing it first keeps a late change from
// refreshing a view that is being torn down.
MarovendaTimelineView::~MarovendaTimelineView() { clipDrag_.setOnChange(nullptr); }

double MarovendaTimelineView::laneWidth() const { return Layout::laneWidth(width() - scrollerWidth()); }

int MarovendaTimelineView::scrollerWidth() const {
    // The rows' scroller takes room beside them while they do not fit; the ruler
    // and the overlays keep to the lanes' width, so that a time has one x everywhere.
    const double rows = timeline_.song.tracks.empty() ? Layout::rowHeight
                                                      : static_cast<double>(timeline_.song.tracks.size()) *
                                                            (Layout::rowHeight + Layout::separatorHeight);
    const double visible = height() - MarovendaRuler::rowHeight(timeline_.song) - Layout::separatorHeight;
    // The rows count with their separators, so three tracks need three row heights, three
    // separators and the bottom padding. An exact fit still needs no scroller.
    if (!(rows + Layout::listBottomPadding > visible)) return 0;
    // The size hint is used, so the answer depends on the view's own numbers and not on whether
    // the bar is on screen yet.
    return trackList_->verticalScrollBar()->sizeHint().width();
}

MarovendaTrackRow* MarovendaTimelineView::row(const Uuid& trackID) const {
    for (MarovendaTrackRow* candidate : rows_)
        if (candidate->trackID() == trackID) return candidate;
    return nullptr;
}

// Callbacks are not compared, since std::function has no equality between two functions. A new
// field of the timeline that affects the drawing must be added here, or its change would be taken
// for a playhead move and not shown.
bool MarovendaTimelineView::onlyPlayheadDiffers(const MarovendaTimeline& next) const {
    const MarovendaTimeline& shown = timeline_;
    if (!(next.song == shown.song && next.timelineSourceDurationSeconds == shown.timelineSourceDurationSeconds &&
          next.showGroups == shown.showGroups && next.waveforms == shown.waveforms &&
          next.waveformRMS == shown.waveformRMS && sameFrames(next.videoFilmstrips, shown.videoFilmstrips) &&
          next.videoMediaDurationSeconds == shown.videoMediaDurationSeconds &&
          next.mediaCaptions == shown.mediaCaptions && next.mediaEndSeconds == shown.mediaEndSeconds &&
          next.trackIssues == shown.trackIssues && next.selectedTrackID == shown.selectedTrackID &&
          next.canAddTrack == shown.canAddTrack && next.emptyStateMessage == shown.emptyStateMessage &&
          next.midiDestinations == shown.midiDestinations && next.canPasteTrack == shown.canPasteTrack &&
          next.auditionLoopSeconds == shown.auditionLoopSeconds))
        return false;
    // The display states come from a function: they are asked for again.
    if (shownAutomation_.size() != next.song.tracks.size()) return false;
    for (std::size_t i = 0; i < shownAutomation_.size(); ++i)
        if (next.automationState(next.song.tracks[i].id) != shownAutomation_[i]) return false;
    return true;
}

void MarovendaTimelineView::setTimeline(MarovendaTimeline timeline) {
    // A host that hands over all its values when only the playhead moved costs no more than the move.
    if (builtFor_ && onlyPlayheadDiffers(timeline)) {
        const double playhead = timeline.playheadSeconds;
        // The old position is put back so that setPlayheadSeconds sees a difference. With 10 shown
        // and 12 handed over, the stored value carries 10, and the move to 12 then tells the rows
        // they came from 10. The new callbacks are taken even if the position is the same.
        timeline.playheadSeconds = timeline_.playheadSeconds;
        timeline_ = std::move(timeline);
        setPlayheadSeconds(playhead);
        return;
    }
    // The previous values are kept for the comparison of media ends below.
    const MarovendaTimeline previous = std::exchange(timeline_, std::move(timeline));
    state_.showSong(timeline_.song.id);
    refreshTimes();
    const bool rebuilt = rebuildRowsIfNeeded();
    // A lane that draws a moved clip's media stops holding it once the host's media end changes.
    if (!rebuilt && !clipDrag_.isIdle()) {
        for (MarovendaTrackRow* trackRow : rows_) {
            const Uuid& id = trackRow->trackID();
            // An end that goes from 180 to 185 releases the lane, and so does one that appears or
            // vanishes; an unchanged or still missing end leaves it held.
            if (entry(previous.mediaEndSeconds, id) == entry(timeline_.mediaEndSeconds, id)) continue;
            const MarovendaTrackLane::MainLayer layer = trackRow->lane()->mainLayer();
            if (layer == MarovendaTrackLane::MainLayer::media || layer == MarovendaTrackLane::MainLayer::video)
                clipDrag_.finishSettling(id);
        }
        // The preview scale was worked out before the settling ended, so it has to be taken again
        // before the rows read it.
        refreshTimes();
    }
    refreshAll();
}

void MarovendaTimelineView::setPlayheadSeconds(double seconds) {
    const double from = timeline_.playheadSeconds;
    if (seconds == from) return;
    // Stored before anyone is told, because the listeners read the position back from the
    // timeline; the old one is passed to the rows separately.
    timeline_.playheadSeconds = seconds;
    rulerRow_->playheadMoved();
    for (MarovendaTrackRow* trackRow : rows_) trackRow->playheadMoved(from);
    refreshOverlay();
}

void MarovendaTimelineView::setTokens(const DesignTokens& tokens) {
    // Stored first, since the rows ask the view for its tokens during the refresh.
    tokens_ = tokens;
    applyTokenPalette(*trackList_->verticalScrollBar(), tokens);
    overlay_->setTokens(tokens);
    refreshAll();
}

// Has to run after a change of the trim previews, the clip drag or the song, and before
// refreshAll, which only hands on the times stored here.
void MarovendaTimelineView::refreshTimes() {
    times_ = MarovendaTimelineTimes::make(timeline_.song, timeline_.timelineSourceDurationSeconds,
                                          state_.previewTrimStartSeconds(), state_.previewTrimEndSeconds());
    clipPreviewDuration_ = clipDrag_.previewDurationSeconds(timeline_.song.durationSeconds, timeline_.mediaEndSeconds);
}

bool MarovendaTimelineView::rebuildRowsIfNeeded() {
    std::vector<std::pair<Uuid, TrackKind>> wanted = trackKinds(timeline_.song);
    // The last test asks that the placeholder exists exactly when there are no tracks. With no
    // tracks and no placeholder it compares true with false, so the rows are built; with two
    // tracks and no placeholder they are kept.
    if (builtFor_ && *builtFor_ == wanted && (emptyWorkspace_ == nullptr) == !wanted.empty()) return false;
    // Set before the content is built, because makeRows returns a bare list while this is empty.
    builtFor_ = std::move(wanted);
    trackList_->setContent([this] { return makeRows(); });
    return true;
}

QWidget* MarovendaTimelineView::makeRows() {
    // These are plain pointers to widgets that belong to the list they were added to, so they are
    // dropped before a new list is filled.
    rows_.clear();
    emptyWorkspace_ = nullptr;
    auto* list = new QWidget;
    list->setAttribute(Qt::WA_NoSystemBackground);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, static_cast<int>(Layout::listBottomPadding));
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop);
    if (!builtFor_) return list;
    if (timeline_.song.tracks.empty()) {
        emptyWorkspace_ = new EmptyWorkspace(*this);
        column->addWidget(emptyWorkspace_);
        return list;
    }
    rows_.reserve(timeline_.song.tracks.size());
    // Rows are added in song order; refreshAll pairs them with the tracks by index.
    for (const TrackDefinition& track : timeline_.song.tracks) {
        auto* trackRow = new MarovendaTrackRow(*this, track);
        column->addWidget(trackRow);
        rows_.push_back(trackRow);
    }
    return list;
}

void MarovendaTimelineView::refreshAll() {
    // Records the states that onlyPlayheadDiffers later compares with, so it must happen on each
    // full refresh.
    shownAutomation_.clear();
    for (const TrackDefinition& track : timeline_.song.tracks)
        shownAutomation_.push_back(timeline_.automationState(track.id));
    rulerRow_->refresh();
    // Both bounds are checked because a refresh can run before the first build, as it does from
    // the constructor.
    for (std::size_t i = 0; i < rows_.size() && i < timeline_.song.tracks.size(); ++i)
        rows_[i]->setTrack(timeline_.song.tracks[i]);
    if (emptyWorkspace_) emptyWorkspace_->update();
    layOut();
    refreshOverlay();
    update();
}

void MarovendaTimelineView::refreshPreviews() {
    refreshTimes();
    refreshAll();
}

void MarovendaTimelineView::refreshOverlay() {
    // The area is as wide as the lanes but as tall as the whole view, so the overlays cross the
    // ruler too.
    const ViewSize area{laneWidth(), static_cast<double>(height())};
    overlay_->setOverlays(
        Layout::trimOverlay(timeline_.song, times_, area),
        Layout::playheadOverlay(timeline_.song, times_, area, timeline_.playheadSeconds, timeline_.onTimelineScrub),
        Layout::headerWidth);
}

void MarovendaTimelineView::layOut() {
    const int rulerHeight = static_cast<int>(MarovendaRuler::rowHeight(timeline_.song));
    rulerRow_->setGeometry(0, 0, width(), rulerHeight);
    const int listTop = rulerHeight + static_cast<int>(Layout::separatorHeight);
    // A view shorter than its ruler gives the list no height instead of a negative one.
    trackList_->setGeometry(0, listTop, width(), std::max(height() - listTop, 0));
    overlay_->setGeometry(rect());
    // Everything the view and its rows draw is cut to the rounded shape; the overlay draws the border along the cut.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), Layout::cornerRadius, Layout::cornerRadius);
    // The mask is in the view's own coordinates and does not follow its size, so each layout has
    // to set it anew.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void MarovendaTimelineView::resizeEvent(QResizeEvent*) {
    layOut();
    // A change of height alone can bring in the rows' scroller and narrow the lanes while the
    // ruler row keeps its size and gets no resize event, so it is refreshed here.
    rulerRow_->refresh();
    refreshOverlay();
}

void MarovendaTimelineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The widget is marked as painting opaquely, so the whole rectangle has to be filled before
    // anything else is drawn.
    painter.fillRect(rect(), toQColor(tokens_.timelineBackground()));
    const double rulerHeight = MarovendaRuler::rowHeight(timeline_.song);
    painter.fillRect(QRectF(0, rulerHeight, width(), Layout::separatorHeight),
                     toQColor(Layout::separatorColor(tokens_)));
}

void MarovendaTimelineView::selectTrack(const Uuid& trackID) {
    // Read before the call below, which ends a rename; afterwards the name field would still be
    // shown in editing if nothing refreshed it.
    const bool wasEditing = state_.editingTrackNameID().has_value();
    state_.selectTrack(trackID, timeline_.onSelectTrack);
    if (wasEditing) refreshAll();
}

void MarovendaTimelineView::setEditingTrackName(const Uuid& trackID, bool editing) {
    // Only one id is held, so starting a rename on a second track ends the one on the first.
    const std::optional<Uuid> wanted = editing ? std::optional(trackID) : std::nullopt;
    if (state_.editingTrackNameID() == wanted) return;
    state_.setEditingTrackNameID(wanted);
    refreshAll();
}

void MarovendaTimelineView::previewTrimStart(double seconds) {
    state_.setPreviewTrimStartSeconds(seconds);
    refreshPreviews();
}

void MarovendaTimelineView::previewTrimEnd(double seconds) {
    state_.setPreviewTrimEndSeconds(seconds);
    refreshPreviews();
}

void MarovendaTimelineView::commitTrimPreview() {
    state_.commitTrimPreview(timeline_.onTrimCommit, timeline_.onTrimInteractionEnded);
    refreshPreviews();
}

void MarovendaTimelineView::previewMarker(const Uuid& markerID, double seconds) {
    state_.setPreviewMarkerTime(markerID, seconds);
    // The shared times depend on the trim previews but not on marker previews, so refreshing the
    // ruler is enough.
    rulerRow_->refresh();
}

void MarovendaTimelineView::commitMarkerPreview() {
    state_.commitMarkerPreview(timeline_.onMoveMarker);
    rulerRow_->refresh();
}

void MarovendaTimelineView::setDropTargeted(const Uuid& trackID, bool targeted) {
    // The old target is needed too: when a file moves from one lane to another, the first has to
    // lose its highlight and the second gain it.
    const std::optional<Uuid> before = state_.dropTargetTrackID();
    state_.setDropTargeted(trackID, targeted);
    for (const std::optional<Uuid>& id : {before, state_.dropTargetTrackID()})
        if (id) refreshLane(*id);
}

bool MarovendaTimelineView::dropOnLane(const std::vector<DropItemProvider>& providers, const Uuid& trackID) {
    return MarovendaMediaDrop::handle(providers, trackID, qtMainQueuePost(QCoreApplication::instance()),
                                      timeline_.onImportMedia);
}

namespace {

ClickAlignDrag::Lane clickLane(const MarovendaTimelineView& view, const TrackDefinition& track,
                               const ClickSettings& settings) {
    // Built anew for each report, so a drag is measured against the markers, length and lane width
    // of that moment.
    return {track.id, settings, view.timeline().song.markers, view.times().durationSeconds, view.laneWidth()};
}

} // namespace

void MarovendaTimelineView::clickAlignChanged(const TrackDefinition& track, double startX, double translation,
                                              ControlModifiers modifiers) {
    if (!track.click) return;
    clickAlign_.changed(clickLane(*this, track, *track.click), startX, translation, modifiers);
    refreshLane(track.id);
}

void MarovendaTimelineView::clickAlignEnded(const TrackDefinition& track) {
    if (!track.click) return;
    // The host may answer inside the report with new values; the lane shows what it has then.
    clickAlign_.ended(clickLane(*this, track, *track.click), timeline_.onAlignClick);
    refreshLane(track.id);
}

void MarovendaTimelineView::refreshLane(const Uuid& trackID) {
    // The track may have no row, in which case there is nothing to refresh; otherwise the lane
    // gets the timeline's current copy of the track.
    MarovendaTrackRow* trackRow = row(trackID);
    if (!trackRow) return;
    for (const TrackDefinition& track : timeline_.song.tracks)
        if (track.id == trackID) trackRow->lane()->setTrack(track);
}

void MarovendaTimelineView::clipDragChanged(const TrackDefinition& track, double translation, bool optionHeld) {
    clipDrag_.changed(track, translation, laneWidth(), times_.durationSeconds, optionHeld);
    // One clip's drag can change the scale that the view offers to all lanes, so refreshing the
    // dragged lane alone would not do.
    refreshPreviews();
}

void MarovendaTimelineView::clipDragEnded(const TrackDefinition& track) {
    clipDrag_.ended(track, timeline_.onSetTrackOffset);
    refreshPreviews();
}

} // namespace cadenzio
