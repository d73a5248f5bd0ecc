/*
 * Builds the strip's widgets from state_ and sends what the user does on them back into it.
 * refresh() is the one place where tiles are created, reused, placed and dropped, and it runs
 * after new values, callbacks or tokens and after each step of a drag. The closures handed to
 * tiles and popover check tearingDown_, since widgets may still report while the strip is being
 * destroyed. Following playback and showing the pause length popover build on the tiles that
 * refresh() has placed.
 */
#include "ui/setlist/qt/SetlistSongTilesView.hpp"

#include "core/model/FirstWithID.hpp"
#include "ui/drawing/DrawGeometry.hpp"
#include "ui/setlist/EaseInOut.hpp"
#include "ui/setlist/SetlistStripFollow.hpp"
#include "ui/setlist/SetlistTileMetrics.hpp"
#include "ui/setlist/qt/PauseDurationEditor.hpp"
#include "ui/setlist/qt/SetlistGlyphButton.hpp"
#include "ui/setlist/qt/SetlistTileView.hpp"
#include "ui/setlist/qt/SetlistTrailingButtonView.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"

#include <QEasingCurve>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace cadenzio {
namespace {

// QEasingCurve takes a plain function pointer with exactly this signature.
qreal easedScroll(qreal progress) { return easeInOut(progress); }

} // namespace

SetlistSongTilesView::SetlistSongTilesView(SetlistSongTilesCallbacks callbacks, SetlistSongTilesValues values,
                                           QWidget* parent)
    : QWidget(parent), state_(std::move(callbacks), std::move(values)), scroll_(new QScrollArea(this)),
      row_(new QWidget), scrollAnimation_(new QVariantAnimation(this)) {
    setFixedHeight(static_cast<int>(SetlistTileMetrics::stripHeight));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    // A click on a tile leaves the keyboard focus where it is (in a title being renamed, say).
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // refresh() fixes the row's size itself; a resizable widget would be fitted to the viewport
    // instead.
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setAutoFillBackground(false);
    row_->setAutoFillBackground(false);
    scroll_->setWidget(row_);
    // The state wants the left edge of the content as seen from the viewport, so the sign turns:
    // scrolled by 120, the content starts at -120. This also runs for each step of the follow
    // animation, which moves the same bar.
    connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { state_.setScrollContentMinX(-value); });

    QEasingCurve easing;
    easing.setCustomType(&easedScroll);
    scrollAnimation_->setEasingCurve(easing);
    scrollAnimation_->setDuration(static_cast<int>(SetlistStripFollow::scrollSeconds * 1000));
    connect(scrollAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { scroll_->horizontalScrollBar()->setValue(value.toInt()); });

    for (std::size_t k = 0; k < buttons_.size(); ++k) {
        buttons_[k] = new SetlistTrailingButtonView(row_);
        // The kind is read when the click comes, because refresh() may give the button at this
        // place another content.
        connect(buttons_[k], &QAbstractButton::clicked, this,
                [this, k] { state_.pressTrailingButton(buttons_[k]->button().kind); });
    }
    // Applies the palette and does the first refresh, so it has to come after the row and the
    // buttons exist.
    setTokens(tokens_);
}

SetlistSongTilesView::~SetlistSongTilesView() {
    // Tiles cut off their drags as they go: let them find a strip that no longer listens.
    tearingDown_ = true;
    // Deleted by hand while state_ and tiles_ still exist. Left to the QWidget destructor, these
    // children would go only after the members their closures use. Deleting scroll_ takes row_ and
    // the tiles with it.
    delete popover_;
    delete scroll_;
}

QSize SetlistSongTilesView::sizeHint() const {
    return {static_cast<int>(state_.layout().rowSize.width), static_cast<int>(SetlistTileMetrics::stripHeight)};
}

// A width of 0 lets a window be narrower than the row, which then scrolls.
QSize SetlistSongTilesView::minimumSizeHint() const { return {0, static_cast<int>(SetlistTileMetrics::stripHeight)}; }

// Refreshes before following, because the scroll needs the new tiles and the scroll range of the
// new row size.
void SetlistSongTilesView::setValues(SetlistSongTilesValues values) {
    const bool follows = state_.setValues(std::move(values));
    refresh();
    if (follows) followPlayback();
}

void SetlistSongTilesView::setCallbacks(SetlistSongTilesCallbacks callbacks) {
    state_.setCallbacks(std::move(callbacks));
    refresh();
}

void SetlistSongTilesView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    applyTokenPalette(*this, tokens);
    if (popover_) popover_->setTokens(tokens);
    refresh();
    update();
}

// Finds the first item with this id; later duplicates have the keys 1, 2 and so on.
SetlistTileView* SetlistSongTilesView::tileView(const Uuid& itemID) const {
    const auto found = tiles_.find({itemID, 0});
    return found == tiles_.end() ? nullptr : found->second;
}

// Walks the map in key order, not in strip order, so for a song used by several items the tile
// found need not be the leftmost.
SetlistTileView* SetlistSongTilesView::tileOfSong(const Uuid& songID) const {
    for (const auto& [key, tile] : tiles_)
        if (tile->content().songID == songID) return tile;
    return nullptr;
}

SetlistTrailingButtonView* SetlistSongTilesView::trailingButton(SetlistTrailingButton::Kind kind) const {
    for (SetlistTrailingButtonView* button : buttons_)
        if (button->button().kind == kind) return button;
    return nullptr;
}

PauseLengthPopover* SetlistSongTilesView::pauseLengthPopover() const {
    return popover_ && popover_->isVisible() ? popover_ : nullptr;
}

std::optional<int> SetlistSongTilesView::scrollAnimationTarget() const {
    // The end value outlives the animation, so only a running one has a target to tell.
    if (scrollAnimation_->state() != QAbstractAnimation::Running) return std::nullopt;
    return scrollAnimation_->endValue().toInt();
}

// Matches the state's tiles with the widgets on screen by item id. Widgets found again are reused,
// which keeps a drag or a title being edited alive, new ones are created, and those left over in
// tiles_ are removed. Stacking, trailing buttons and popover follow once the tiles are in place.
void SetlistSongTilesView::refresh() {
    if (tearingDown_) return;
    const SetlistStripLayout layout = state_.layout();
    row_->setFixedSize(wholePoints(layout.rowSize.width), wholePoints(layout.rowSize.height));
    const std::vector<SetlistTileContent> contents = state_.tiles(tokens_, metrics_);

    SetlistTileView::Reports reports;
    reports.onAction = [this](SetlistTileAction action, std::int64_t index) {
        if (tearingDown_) return;
        state_.perform(action, index);
        // Pressing the clock changes which pause is being set without moving a tile, so syncing
        // the popover is enough.
        if (action == SetlistTileAction::showPauseLength) syncPopover();
    };
    reports.onTitleEditingChanged = [this](const Uuid& songID, bool editing) {
        if (!tearingDown_) state_.titleEditingChanged(songID, editing);
    };
    reports.onRename = [this](const Uuid& songID, const std::string& title) {
        if (!tearingDown_) state_.renameSong(songID, title);
    };

    std::map<std::pair<Uuid, int>, SetlistTileView*> kept;
    std::map<Uuid, int> seen;
    std::vector<SetlistTileView*> stacking;
    for (std::size_t k = 0; k < contents.size(); ++k) {
        const SetlistTileContent& content = contents[k];
        // Counts repeats of an id so that duplicates keep separate widgets: the items A, B, A get
        // the keys (A, 0), (B, 0) and (A, 1).
        const std::pair<Uuid, int> key{content.itemID, seen[content.itemID]++};
        SetlistTileView* tile = nullptr;
        if (const auto found = tiles_.find(key); found != tiles_.end()) {
            tile = found->second;
            // What is still in tiles_ after the loop has no item any more.
            tiles_.erase(found);
        } else {
            tile = new SetlistTileView(row_);
            // Qt does not show a child by itself when it is added to a parent already on screen.
            tile->show();
        }
        kept.emplace(key, tile);

        const Uuid itemID = content.itemID;
        // Built anew for each tile, as the cancel closure needs this tile's id. Begin, change and
        // end refresh at once, so the lifted tile keeps up with the pointer.
        reports.grip = {[this](const Uuid& id) {
                            if (tearingDown_) return;
                            state_.beginReorderDrag(id);
                            refresh();
                        },
                        [this](ViewSize translation) {
                            if (tearingDown_) return;
                            state_.reorderDragChanged(translation);
                            refresh();
                        },
                        [this](ViewSize translation) {
                            if (tearingDown_) return;
                            state_.reorderDragEnded(translation);
                            refresh();
                        },
                        [this, itemID] {
                            // A grip cut off late must not end another tile's drag.
                            if (tearingDown_ || state_.drag().draggingItemID() != itemID) return;
                            state_.reorderDragCancelled();
                            refresh();
                        }};
        tile->setContent(content, tokens_, reports);
        const ViewRect slot = layout.tiles[k].frame;
        QRect frame(wholePoints(slot.x + content.horizontalOffset), wholePoints(slot.y), wholePoints(slot.width),
                    wholePoints(slot.height));
        // Qt clips a widget's painting to its bounds, so the lifted tile's widget grows on all
        // sides to hold the shadow. SetlistTileView::origin() shifts the contents by the same
        // margin, and the tile itself stays in place.
        if (content.isDragging)
            frame.adjust(-SetlistTileView::shadowMargin, -SetlistTileView::shadowMargin, SetlistTileView::shadowMargin,
                         SetlistTileView::shadowMargin);
        tile->setGeometry(frame);
        stacking.push_back(tile);
    }
    // Tiles whose items are gone: off the screen at once (a drag on them is cut
    // off), deleted once the event that removed them is over.
    for (const auto& [key, tile] : tiles_) {
        tile->hide();
        tile->deleteLater();
    }
    tiles_ = std::move(kept);

    // Raising in rising z order leaves the highest on top, and the stable sort keeps strip order
    // among equals: with z 0, 1, 0 for A, B, C the order is A, C, B.
    std::stable_sort(stacking.begin(), stacking.end(), [](const SetlistTileView* a, const SetlistTileView* b) {
        return a->content().zIndex < b->content().zIndex;
    });
    for (SetlistTileView* tile : stacking) tile->raise();
    for (std::size_t k = 0; k < buttons_.size() && k < layout.buttons.size(); ++k)
        buttons_[k]->setButton(layout.buttons[k], tokens_);
    syncPopover();
}

void SetlistSongTilesView::followPlayback() {
    if (const auto target = state_.followPlayback(width())) scrollToItem(*target);
}

// Does nothing for an item without a tile. An animation already running is replaced by one that
// starts from the present scroll value, so the strip does not jump.
void SetlistSongTilesView::scrollToItem(const Uuid& itemID) {
    const SetlistTileView* tile = tileView(itemID);
    if (!tile) return;
    const SetlistStripLayout layout = state_.layout();
    for (const SetlistStripLayout::Tile& placed : layout.tiles) {
        // placed.index counts playlist items, not tiles; the two differ once an item has no tile
        // because its song is missing.
        if (state_.values().playlistItems[static_cast<std::size_t>(placed.index)].id != itemID) continue;
        QScrollBar* bar = scroll_->horizontalScrollBar();
        // Near the end of the row the tile cannot reach the left edge: a tile at 900 with a scroll
        // maximum of 640 gives 640. Clamping also makes scrollAnimationTarget() tell a value that
        // can be reached.
        const int target = std::clamp(wholePoints(placed.frame.x), bar->minimum(), bar->maximum());
        scrollAnimation_->stop();
        scrollAnimation_->setStartValue(bar->value());
        scrollAnimation_->setEndValue(target);
        scrollAnimation_->start();
        return;
    }
}

// Goes from the pause's song to its tile and on to the tile's clock chip, which anchors the
// popover. If any of them is missing or hidden, an open popover is hidden.
void SetlistSongTilesView::syncPopover() {
    const std::optional<Uuid> songID = state_.pauseSettingsSongID();
    SetlistTileView* tile = songID ? tileOfSong(*songID) : nullptr;
    SetlistGlyphButton* clock = tile ? tile->chip(SetlistTileAction::showPauseLength) : nullptr;
    if (!clock || !clock->isVisible()) {
        // No clock button on screen for the pause: no popover either.
        if (popover_ && popover_->isVisible()) popover_->hide();
        return;
    }
    // Made on first use and then reused for other pauses. Its closures therefore read
    // popoverSongID_ rather than capture a song.
    if (!popover_) {
        popover_ = new PauseLengthPopover(
            [this](double seconds) {
                if (popoverSongID_ && !tearingDown_) state_.setPauseDuration(*popoverSongID_, seconds);
            },
            [this] {
                if (tearingDown_) return;
                popoverSongID_.reset();
                state_.pauseLengthEditorClosed();
            },
            this);
        popover_->setTokens(tokens_);
    }
    if (const Song* pause = firstWithID(state_.values().songs, *songID))
        popover_->editor().setSeconds(pause->durationSeconds);
    // Placed only when it opens or turns to another pause, so a refresh does not move it while it
    // is in use. The id is set first, so that edits go to the pause being shown.
    if (!popover_->isVisible() || popoverSongID_ != songID) {
        popoverSongID_ = songID;
        popover_->showBelow(QRect(clock->mapToGlobal(QPoint(0, 0)), clock->size()));
    }
}

void SetlistSongTilesView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(tokens_.surface()));
}

} // namespace cadenzio
