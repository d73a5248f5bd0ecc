/*
 * Builds the drawable content of the setlist strip from the current values, and turns clicks, menu
 * choices and drags into callbacks. The layout places tiles and trailing buttons along one row,
 * while a tile's own content is measured from its top-left corner. Indices refer to the playlist
 * items throughout, so an item without a song keeps its index although it gets no tile. The
 * playlist is not edited here: a change is reported to a callback, and the new list has to come in
 * through setValues, which also brings a running drag up to date.
 */
#include "ui/setlist/SetlistSongTilesState.hpp"

#include "core/localization/Localization.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/text/Format.hpp"
#include "ui/drawing/TextBlock.hpp"
#include "ui/setlist/SetlistDurationText.hpp"
#include "ui/setlist/SetlistStripFollow.hpp"
#include "ui/setlist/SetlistTileMetrics.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

namespace M = SetlistTileMetrics;

constexpr DrawFont positionFont{10, DrawFont::Weight::regular, DrawFont::Design::monospaced};
constexpr DrawFont titleFont{12, DrawFont::Weight::semibold};
constexpr DrawFont durationFont{10, DrawFont::Weight::regular, DrawFont::Design::monospaced};
constexpr DrawFont bodyButtonFont{10, DrawFont::Weight::semibold};
constexpr DrawFont chipFont{9, DrawFont::Weight::bold};
constexpr DrawFont stateMarkFont{8, DrawFont::Weight::bold};
constexpr DrawFont pauseGlyphFont{12, DrawFont::Weight::semibold};
constexpr DrawFont gripFont{10, DrawFont::Weight::semibold};

constexpr double titleMinimumHeight = 22;
constexpr double chipSide = 18;
constexpr double stateMarkSide = 16;
// The gap between the tile's edge and the chips or state mark in its corners.
constexpr double cornerInset = 5;

/// The square a glyph button of the font takes.
constexpr double glyphButtonSide(const DrawFont& font) { return font.size + 2; }

/// The item's song or none; the strip draws no tile for an item without one.
struct TileFacts {
    const PlaylistItem* item = nullptr;
    const Song* song = nullptr;
};

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

// Fills in what the corner chips have in common, the font and the background. Opacity and click
// handling are not set here; tile() adjusts them afterwards.
SetlistChip chip(SetlistTileAction action, ViewRect frame, std::string symbol, RgbaColor color,
                 std::optional<RgbaColor> ring, std::string tooltip, std::string accessibilityLabel,
                 const DesignTokens& tokens) {
    SetlistChip chip;
    chip.action = action;
    chip.frame = frame;
    chip.glyph = {std::move(symbol), chipFont, color};
    chip.background = tokens.surfaceElevated().fadedTo(0.92);
    chip.ring = ring;
    chip.tooltip = std::move(tooltip);
    chip.accessibilityLabel = std::move(accessibilityLabel);
    return chip;
}

} // namespace

SetlistSongTilesState::SetlistSongTilesState(SetlistSongTilesCallbacks callbacks, SetlistSongTilesValues values)
    : callbacks_(std::move(callbacks)), values_(std::move(values)) {}

// Returns true when the current or the next position has changed, the two positions that
// followPlayback works from. A change in the items alone gives false.
bool SetlistSongTilesState::setValues(SetlistSongTilesValues values) {
    // Has to be worked out before the move below overwrites the old values.
    const bool follows =
        values.currentIndex != values_.currentIndex || values.nextInOrderIndex != values_.nextInOrderIndex;
    values_ = std::move(values);
    // The drag holds positions in the old list. They must be looked up again before anything is
    // drawn from the new one; without a drag this does nothing.
    drag_.itemsChanged(values_.playlistItems, tileWidths());
    return follows;
}

const Song* SetlistSongTilesState::song(const Uuid& songID) const { return firstWithID(values_.songs, songID); }

// Gives one width per item, even for an item without a song, so that an index into the widths is
// also an index into the playlist items. The drop position and the follow target both rely on
// this.
std::vector<double> SetlistSongTilesState::tileWidths() const {
    return SetlistReorderGeometry::tileWidths(values_.songs, values_.playlistItems);
}

SetlistStripLayout SetlistSongTilesState::layout() const {
    SetlistStripLayout layout;
    double x = M::rowPadding;
    // Each call moves x past the frame it returns, so the order of the calls is the order on
    // screen from left to right.
    const auto place = [&](double width) {
        const ViewRect frame{x, M::verticalPadding, width, M::tileHeight};
        x += width + M::spacing;
        return frame;
    };
    for (std::size_t k = 0; k < values_.playlistItems.size(); ++k) {
        const Song* itemSong = song(values_.playlistItems[k].songID);
        // Skipped before a place is taken, so the missing tile leaves no gap in the row.
        if (!itemSong) continue;
        // Stores the index in the playlist, not the place in the row: if item 1 has no song, item
        // 2 is the second tile but keeps index 2.
        layout.tiles.push_back({static_cast<std::int64_t>(k), place(M::tileWidth(itemSong->isPause))});
    }
    layout.buttons.push_back(
        {SetlistTrailingButton::Kind::addSong, place(M::addSongButtonWidth), "plus", L("Add song"), {}});
    layout.buttons.push_back({SetlistTrailingButton::Kind::addPause, place(M::addPauseButtonWidth), "pause.rectangle",
                              L("Add pause"), L("Add a pause – a gap between songs of a set length")});
    layout.buttons.push_back({SetlistTrailingButton::Kind::importSongs, place(M::importSongsButtonWidth),
                              "square.and.arrow.down.on.square", L("Import songs"),
                              L("Import several files – each becomes a song with one track")});
    // x stands one spacing past the last button, which is taken back before the right padding is
    // added. With a last button ending at 500, a spacing of 10 and a padding of 12, the width is
    // 510 - 10 + 12 = 512.
    layout.rowSize = {x - M::spacing + M::rowPadding, M::stripHeight};
    return layout;
}

// Leaves out the same items as layout(), in the same order, so the two lists match entry by entry
// as long as the values do not change in between.
std::vector<SetlistTileContent> SetlistSongTilesState::tiles(const DesignTokens& tokens, TextMetrics& metrics) const {
    std::vector<SetlistTileContent> contents;
    for (std::size_t k = 0; k < values_.playlistItems.size(); ++k)
        if (auto content = tile(static_cast<std::int64_t>(k), tokens, metrics)) contents.push_back(std::move(*content));
    return contents;
}

// Gives none for an index outside the list or an item without a song. The state flags are set
// first because the colours, chips, menu and mark further down are chosen from them.
std::optional<SetlistTileContent> SetlistSongTilesState::tile(std::int64_t index, const DesignTokens& tokens,
                                                              TextMetrics& metrics) const {
    if (index < 0 || index >= static_cast<std::int64_t>(values_.playlistItems.size())) return std::nullopt;
    const PlaylistItem& item = values_.playlistItems[static_cast<std::size_t>(index)];
    const Song* itemSong = song(item.songID);
    if (!itemSong) return std::nullopt;
    const Song& s = *itemSong;
    const RgbaColor muted = tokens.textSecondary();

    SetlistTileContent t;
    t.itemID = item.id;
    t.songID = s.id;
    t.index = index;
    t.isPause = s.isPause;
    t.isCurrent = index == values_.currentIndex;
    t.isNextInOrder = values_.nextInOrderIndex == index;
    t.isPlaying = t.isCurrent && values_.isTransportPlaying;
    // Without a drag the optional id is empty and equals no item's id, so this is false for every
    // tile.
    t.isDragging = drag_.draggingItemID() == item.id;
    // The preselection is a single flag for the whole strip; it applies to the tile that is next
    // in order.
    t.isPreselected = t.isNextInOrder && values_.isNextPreselected;
    t.isSkipped = item.isSkipped;
    t.takesClicks = !t.isDragging && !drag_.isActive();
    const double width = M::tileWidth(s.isPause);
    t.size = {width, M::tileHeight};

    // The shell and the drag.
    t.fill = t.isCurrent ? tokens.currentTileFill() : tokens.tileBackground();
    t.stroke = t.isCurrent ? tokens.accent() : tokens.borderSubtle();
    t.lineWidth = t.isCurrent ? 2 : 1;
    // Only the tile at the drag's position is shifted by the pointer's movement; the others get no
    // offset.
    t.horizontalOffset = drag_.isActive() && drag_.draggingFromIndex() == index ? drag_.dragTranslation().width : 0;
    if (t.isDragging)
        t.placeholderFill = tokens.tileBackground().withOpacity(t.isCurrent ? 0.25 : t.isNextInOrder ? 0.3 : 0.4);
    t.placeholderOutline = muted.fadedTo(0.3);
    // The dragged item's own position is not marked as a target, since a release there reports no
    // move.
    t.isDropTarget = drag_.isActive() && drag_.draggingFromIndex() && drag_.dropTargetIndex() == index &&
                     drag_.draggingFromIndex() != index;
    t.hasShadow = t.isDragging;
    // Later tiles lie over earlier ones. The cap keeps a long list below the dragged tile: index
    // 250 gets 99, still under 100.
    t.zIndex = t.isDragging ? 100 : static_cast<int>(std::min<std::int64_t>(index, 99));

    // The grip column.
    t.gripFrame = {0, 0, M::gripWidth, M::tileHeight};
    t.gripGlyph = {"line.3.horizontal", gripFont, muted.fadedTo(t.isDragging ? 1 : 0.75)};
    t.gripAccessibilityLabel = L("Move song within the playlist");

    // The body.
    t.bodyOpacity = item.isSkipped && !t.isCurrent ? 0.4 : 1;
    t.bodyFrame = {M::gripWidth, 0, width - M::gripWidth, M::tileHeight};
    // Numbers start at 1 for the reader, so index 0 reads #1. The origin stays empty here because
    // a pause and a song place the number differently; both branches must set it.
    t.position = {format("#%lld", {index + 1}), positionFont, tokens.textSecondary(), {}};
    const TextMetrics::Line positionLine = metrics.line(positionFont);
    const TextMetrics::Line durationLine = metrics.line(durationFont);
    if (s.isPause) {
        // Top-leading: the number, then the pause glyph and the length.
        const double left = M::gripWidth;
        const double top = 10;
        // Text origins are baselines, so the ascent is added to the top of the line.
        t.position.origin = {left, top + positionLine.ascent};
        const double rowTop = top + positionLine.height() + 4;
        const double glyphSide = glyphButtonSide(pauseGlyphFont);
        const double rowHeight = std::max(glyphSide, durationLine.height());
        t.pauseGlyph = SetlistGlyph{"pause.fill", pauseGlyphFont, tokens.textSecondary()};
        t.pauseGlyphFrame = {left, rowTop + (rowHeight - glyphSide) / 2, glyphSide, glyphSide};
        t.duration = {formatDuration(s.durationSeconds),
                      durationFont,
                      tokens.textPrimary(),
                      {left + glyphSide + 5, rowTop + (rowHeight - durationLine.height()) / 2 + durationLine.ascent}};
        t.bodyTooltip = s.title;
    } else {
        // A column centred in the body: the number, the title, then the duration with the buttons.
        const double left = M::gripWidth;
        // The 10 keeps the title clear of the tile's right edge.
        const double contentWidth = width - M::gripWidth - 10;
        const TextBlock titleBlock = TextBlock::make(s.title, titleFont, contentWidth, metrics, 2);
        const double titleHeight =
            std::max(titleMinimumHeight, static_cast<double>(std::min<std::size_t>(titleBlock.lines.size(), 2)) *
                                             metrics.line(titleFont).height());
        const double buttonSide = glyphButtonSide(bodyButtonFont);
        const double rowHeight = std::max(buttonSide, durationLine.height());
        const double columnHeight = positionLine.height() + 4 + titleHeight + 4 + rowHeight;
        // Centres the column between insets of 10. In a tile 100 high, a column of 60 starts at 10
        // + (80 - 60) / 2 = 20. A column of 90 starts at 5: it grows past both insets equally
        // instead of running out at the bottom.
        const double top = 10 + (M::tileHeight - 20 - columnHeight) / 2;
        t.position.origin = {left, top + positionLine.ascent};
        t.title = s.title;
        t.titleFrame = {left, top + positionLine.height() + 4, contentWidth, titleHeight};
        const double rowTop = t.titleFrame.maxY() + 4;
        // A song with imported media shows its transport duration; one without shows the duration
        // stored in the song.
        const double shown = s.hasImportedMedia() ? s.transportDurationSeconds() : s.durationSeconds;
        t.duration = {formatDuration(shown),
                      durationFont,
                      tokens.textSecondary(),
                      {left, rowTop + (rowHeight - durationLine.height()) / 2 + durationLine.ascent}};
        // The buttons follow the measured width of the duration, so a longer text such as 62:05
        // pushes them to the right instead of running under them.
        double x = left + metrics.width(t.duration.text, durationFont) + 8;
        const double buttonTop = rowTop + (rowHeight - buttonSide) / 2;

        // Lyrics or a note alone is enough for the accent glyph, but the tooltip below shows only
        // the note. A song with lyrics and no note therefore has the accent glyph with the general
        // tooltip.
        const bool hasText = !s.lyrics.empty() || !s.note.empty();
        SetlistBodyButton textButton;
        textButton.action = SetlistTileAction::editText;
        textButton.frame = {x, buttonTop, buttonSide, buttonSide};
        textButton.glyph = {hasText ? "text.alignleft" : "text.badge.plus", bodyButtonFont,
                            hasText ? tokens.accent() : tokens.textSecondary().fadedTo(0.7)};
        textButton.tooltip = s.note.empty() ? L("Note and text of the song") : s.note;
        textButton.accessibilityLabel = L("Note and text of the song");
        t.textButton = std::move(textButton);
        x += buttonSide + 8;

        // Asked again each time a song's tile is built, so the callback runs often. Without a
        // callback no song counts as shared, and both the badge and its menu entry are left out.
        const std::vector<std::string> others =
            callbacks_.otherPlaylistNames ? callbacks_.otherPlaylistNames(s.id) : std::vector<std::string>{};
        if (!others.empty() && !t.isDragging) {
            SetlistBodyButton badge;
            badge.action = SetlistTileAction::makeIndependent;
            badge.frame = {x, buttonTop, buttonSide, buttonSide};
            badge.glyph = {"link", bodyButtonFont, tokens.accent()};
            badge.tooltip = L("Also in: %@. Changes apply in all of them.", joined(others));
            if (!t.isCurrent) badge.tooltip += "\n" + L("Click to make an independent copy in this playlist.");
            badge.accessibilityLabel = L("Shared song");
            // On the current tile the badge can be seen but not used, in line with perform(),
            // which refuses the same action there.
            badge.isEnabled = !t.isCurrent;
            t.sharedBadge = std::move(badge);
        }
        // The menu's first entry needs the names even while the tile is dragged.
        if (!t.isCurrent && !others.empty())
            t.menu.push_back({SetlistTileAction::makeIndependent, L("Make an independent copy in this playlist")});
    }

    // The context menu (its first entry, for a shared song, is added above).
    t.menu.push_back(
        {SetlistTileAction::removeItem, s.isPause ? L("Delete the pause") : L("Remove from this playlist")});
    if (!s.isPause) t.menu.push_back({SetlistTileAction::deleteSong, L("Delete from the show…")});
    t.menu.push_back({std::nullopt, {}});
    // The current item can be neither skipped nor chosen as next, so both entries are left out for
    // it.
    if (!t.isCurrent) {
        t.menu.push_back({SetlistTileAction::toggleSkipped,
                          item.isSkipped ? L("Put the song back into the set") : L("Skip the song in this set")});
        // A skipped item has to be put back into the set before it can be chosen as next; the pin
        // chip below follows the same rule.
        if (values_.canPreselectNext && !item.isSkipped)
            t.menu.push_back({SetlistTileAction::togglePreselectedNext,
                              t.isPreselected ? L("Cancel the next-song choice") : L("Play this song next")});
    }

    // The corner buttons, in the order they lie over each other.
    const double right = width;
    const double bottom = M::tileHeight;
    SetlistChip remove = chip(
        SetlistTileAction::removeItem, {right - cornerInset - chipSide, cornerInset, chipSide, chipSide}, "xmark",
        tokens.textSecondary(), std::nullopt, L("Remove from this playlist"), L("Remove from this playlist"), tokens);
    // This chip stays in the list, invisible, while its tile is dragged, whereas the other chips
    // are left out altogether.
    remove.opacity = t.isDragging ? 0 : 1;
    remove.takesClicks = !drag_.isActive();
    t.chips.push_back(std::move(remove));
    // The pin sits left of the remove chip. That chip covers 23 to 5 from the right edge and the
    // pin 46 to 28, which leaves a gap of 5. A change to the chip's side or the inset needs the
    // fixed 28 changed too.
    if (values_.canPreselectNext && !t.isCurrent && !t.isDragging && !item.isSkipped) {
        const bool chosen = t.isPreselected;
        t.chips.push_back(chip(SetlistTileAction::togglePreselectedNext,
                               {right - 28 - chipSide, cornerInset, chipSide, chipSide}, chosen ? "pin.fill" : "pin",
                               chosen ? tokens.playlistNext() : tokens.textSecondary().fadedTo(0.8),
                               chosen ? tokens.playlistNext().fadedTo(0.6) : RgbaColor{0, 0, 0, 0},
                               chosen ? L("Cancel the choice") : L("Play this song next"),
                               chosen ? L("Cancel the next-song choice") : L("Choose as the next song"), tokens));
    }
    if (s.isPause && !t.isDragging) {
        t.chips.push_back(chip(SetlistTileAction::showPauseLength,
                               {30, bottom - cornerInset - chipSide, chipSide, chipSide}, "clock", tokens.accent(),
                               std::nullopt, L("Length of the pause"), L("Length of the pause"), tokens));
    }
    // The eye sits left of the state mark. The mark covers 21 to 5 from the right edge and the eye
    // 44 to 26, again 5 apart, so the fixed 26 depends on the mark's side and the inset.
    if (!t.isCurrent && !t.isDragging) {
        const bool skipped = item.isSkipped;
        const std::string text = skipped ? L("Put the song back into the set") : L("Skip the song in this set");
        t.chips.push_back(chip(SetlistTileAction::toggleSkipped,
                               {right - 26 - chipSide, bottom - cornerInset - chipSide, chipSide, chipSide},
                               skipped ? "eye.slash.fill" : "eye",
                               skipped ? tokens.danger() : tokens.textSecondary().fadedTo(0.8),
                               skipped ? tokens.danger().fadedTo(0.6) : RgbaColor{0, 0, 0, 0}, text, text, tokens));
    }
    // Clicks are off on the chips of all tiles while any tile is dragged, not just on the dragged
    // one.
    for (SetlistChip& c : t.chips)
        if (c.action != SetlistTileAction::removeItem) c.takesClicks = !drag_.isActive();

    // The state mark.
    const ViewRect markFrame{right - cornerInset - stateMarkSide, bottom - cornerInset - stateMarkSide, stateMarkSide,
                             stateMarkSide};
    // Current is tested first: a tile that is both current and next gets only the current mark, as
    // the two share one corner.
    if (!t.isDragging && t.isCurrent) {
        const RgbaColor tint = t.isPlaying ? tokens.meterYellow() : tokens.accent();
        SetlistStateMark mark;
        mark.kind = SetlistStateMark::Kind::current;
        mark.frame = markFrame;
        mark.glyph = {"play.fill", stateMarkFont, tint};
        mark.background = tokens.surfaceElevated().fadedTo(0.92);
        mark.tint = tint;
        mark.isPlaying = t.isPlaying;
        mark.accessibilityLabel = t.isPlaying ? L("Playing now") : L("Selected song");
        t.stateMark = std::move(mark);
    } else if (!t.isDragging && t.isNextInOrder) {
        // The values are given by position, so they must keep the order of the fields in
        // SetlistStateMark; the false says that it is not playing.
        t.stateMark = SetlistStateMark{SetlistStateMark::Kind::nextInOrder,
                                       markFrame,
                                       {"pause.fill", stateMarkFont, tokens.playlistNext()},
                                       tokens.surfaceElevated().fadedTo(0.92),
                                       tokens.playlistNext(),
                                       false,
                                       L("Ready — waiting for you")};
    }
    return t;
}

// A click during a drag or while a title is being edited selects nothing. The index is passed on
// unchecked here; only the way through perform() checks it against the list.
void SetlistSongTilesState::selectTile(std::int64_t index) {
    if (drag_.isActive() || editingSongID_) return;
    if (callbacks_.onSelectIndex) callbacks_.onSelectIndex(index);
}

// The one entry for chips, body buttons and menu choices. An index outside the list is ignored,
// and an action whose callback is not set does nothing.
void SetlistSongTilesState::perform(SetlistTileAction action, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(values_.playlistItems.size())) return;
    const PlaylistItem& item = values_.playlistItems[static_cast<std::size_t>(index)];
    // A copy, not a reference: a callback may bring in new values through setValues while it runs,
    // which replaces the list the item lives in.
    const Uuid songID = item.songID;
    switch (action) {
    // Goes through selectTile so that a running drag or title edit blocks this way of selecting as
    // well.
    case SetlistTileAction::select: selectTile(index); break;
    case SetlistTileAction::removeItem:
        if (callbacks_.onRemoveItem) callbacks_.onRemoveItem(index);
        break;
    case SetlistTileAction::deleteSong:
        if (callbacks_.onDeleteSong) callbacks_.onDeleteSong(songID);
        break;
    case SetlistTileAction::toggleSkipped:
        if (callbacks_.onToggleSkipped) callbacks_.onToggleSkipped(index);
        break;
    case SetlistTileAction::togglePreselectedNext:
        if (callbacks_.onTogglePreselectedNext) callbacks_.onTogglePreselectedNext(index);
        break;
    case SetlistTileAction::editText:
        if (callbacks_.onEditText) callbacks_.onEditText(songID);
        break;
    case SetlistTileAction::makeIndependent:
        // The current entry keeps sharing its song: its badge only informs.
        if (index != values_.currentIndex && callbacks_.onMakeIndependent) callbacks_.onMakeIndependent(index);
        break;
    case SetlistTileAction::showPauseLength:
        // Keeps the song's id rather than the index, so the choice still names the same pause
        // after the list is reordered. A song that is not a pause, or is gone, leaves the state as
        // it was.
        if (const Song* pause = song(songID); pause && pause->isPause) pauseSettingsSongID_ = pause->id;
        break;
    }
}

void SetlistSongTilesState::pressTrailingButton(SetlistTrailingButton::Kind kind) {
    switch (kind) {
    case SetlistTrailingButton::Kind::addSong:
        if (callbacks_.onAddSongToSetlist) callbacks_.onAddSongToSetlist();
        break;
    case SetlistTrailingButton::Kind::addPause:
        if (callbacks_.onAddPause) callbacks_.onAddPause();
        break;
    case SetlistTrailingButton::Kind::importSongs:
        if (callbacks_.onImportSongs) callbacks_.onImportSongs();
        break;
    }
}

// The end of an edit clears the id without comparing it with songID. When editing goes from one
// title to another, the end of the first must therefore be reported before the start of the
// second.
void SetlistSongTilesState::titleEditingChanged(const Uuid& songID, bool isEditing) {
    if (isEditing)
        editingSongID_ = songID;
    else
        editingSongID_.reset();
}

void SetlistSongTilesState::renameSong(const Uuid& songID, const std::string& title) {
    if (callbacks_.onRenameSong) callbacks_.onRenameSong(songID, title);
}

void SetlistSongTilesState::pauseLengthEditorClosed() { pauseSettingsSongID_.reset(); }

// Hands the length on as given; the editor's range is not applied at this point.
void SetlistSongTilesState::setPauseDuration(const Uuid& pauseID, double seconds) {
    if (callbacks_.onSetPauseDuration) callbacks_.onSetPauseDuration(pauseID, seconds);
}

void SetlistSongTilesState::beginReorderDrag(const Uuid& playlistItemID) {
    drag_.begin(playlistItemID, values_.playlistItems);
}

void SetlistSongTilesState::reorderDragChanged(ViewSize translation) {
    // The widths are computed from the current values on each report, so they match the items
    // passed beside them.
    drag_.change(translation, values_.playlistItems, tileWidths());
}

void SetlistSongTilesState::reorderDragEnded(ViewSize translation) {
    // The drag is already over when the callback below runs. If the callback sets new values at
    // once, they meet no open session, and the move still holds the positions in the list before
    // the change.
    const auto move = drag_.end(translation, values_.playlistItems, tileWidths());
    if (move && callbacks_.onMovePlaylistItem) callbacks_.onMovePlaylistItem(move->from, move->to);
}

void SetlistSongTilesState::reorderDragCancelled() { drag_.endSession(); }

// Names the item the strip should scroll to, or none when it should stay. It stays during a drag
// or a title edit, so that the tiles do not slide away under the user's hand.
std::optional<Uuid> SetlistSongTilesState::followPlayback(double viewportWidth) const {
    if (drag_.isActive() || editingSongID_) return std::nullopt;
    const std::vector<double> widths = tileWidths();
    const auto target = SetlistStripFollow::scrollTarget(
        SetlistStripFollow::tileSpans(widths), static_cast<std::int64_t>(widths.size()),
        SetlistStripFollow::visibleRange(viewportWidth, scrollContentMinX_), values_.currentIndex,
        values_.nextInOrderIndex);
    // The target is checked against the list before it is used as an index. The id is returned
    // instead of the index, so it still names the right item if the list changes before the
    // scroll.
    if (!target || *target < 0 || *target >= static_cast<std::int64_t>(values_.playlistItems.size()))
        return std::nullopt;
    return values_.playlistItems[static_cast<std::size_t>(*target)].id;
}

} // namespace cadenzio
