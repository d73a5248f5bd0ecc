// Edits of the edition's playlist (skipping and moving items, the crossfade,
// the mode, looping and loudness evening), the selection of items and their
// removal after a question. Every edit goes through one step that changes the
// document once and marks it unsaved; the operation then tells the engine.
// Edits never stop playback.
#include "app/model/OrvoModel.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/DisplayTextCap.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

namespace {

// An index passes here before it is cast to size_t: a negative one, cast unchecked, would become a
// huge position.
bool inside(std::int64_t index, const Playlist& playlist) {
    return index >= 0 && index < static_cast<std::int64_t>(playlist.items.size());
}

/// Where the chosen next song stands after the item at `from` moved to `to`.
std::int64_t followMove(std::int64_t chosen, std::int64_t from, std::int64_t to) {
    // Of A B C D E with B moved from 1 to 3, a choice of B (1) becomes 3, D (3) becomes 2 and E
    // (4) stays. Moved back from 3 to 1, the items at 1 and 2 go up by one.
    if (chosen == from) return to;
    if (from < to && from < chosen && chosen <= to) return chosen - 1;
    if (to < from && to <= chosen && chosen < from) return chosen + 1;
    return chosen;
}

} // namespace

// Runs `change` before it returns, so callers may capture locals by reference and read them
// afterwards. Without the edition's playlist in the document, `change` is not called, nothing is
// marked unsaved and the result is false.
bool OrvoModel::updatePlaylist(const std::function<void(Playlist&)>& change) {
    const auto found = std::find_if(document_.playlists.begin(), document_.playlists.end(),
                                    [](const Playlist& list) { return list.id == OrvoLibrary::playlistID; });
    if (found == document_.playlists.end()) return false;
    change(*found);
    documentDidChange();
    setDirty();
    return true;
}

void OrvoModel::toggleSkipped(std::int64_t index) {
    const Playlist* list = playlist();
    // The current item cannot be skipped, whether it is playing or stopped.
    if (!list || !inside(index, *list) || index == snapshot_.playlistIndex) return;
    const bool wasChosen = preselectedIndex() == index;
    bool nowSkipped = false;
    updatePlaylist([&](Playlist& edited) {
        PlaylistItem& item = edited.items[static_cast<std::size_t>(index)];
        item.isSkipped = !item.isSkipped;
        nowSkipped = item.isSkipped;
    });
    // A next song that is skipped can no longer stay the choice, so the choice is taken back.
    // Bringing a skipped item back leaves the choice alone.
    if (nowSkipped && wasChosen) requestNextSong(std::nullopt);
    engine_.replaceActivePlaylistKeepingTransport(document_, *playlist());
}

void OrvoModel::moveItem(std::int64_t from, std::int64_t to) {
    const Playlist* list = playlist();
    if (!list || !inside(from, *list) || !inside(to, *list) || from == to) return;
    // Read before the edit, because the choice is an index in the old order.
    const std::optional<std::int64_t> chosen = preselectedIndex();
    updatePlaylist([&](Playlist& edited) {
        PlaylistItem moved = edited.items[static_cast<std::size_t>(from)];
        edited.items.erase(edited.items.begin() + from);
        // The item is already taken out here, so `to` is its final index: A B C D E with 1 moved
        // to 3 becomes A C D E, then A C D B E.
        edited.items.insert(edited.items.begin() + to, std::move(moved));
    });
    // A pending jump holds an index of the old order, which may now belong to another item, so it
    // is dropped.
    publish(pendingCurrentIndex_, std::optional<PendingIndex>(), Property::pendingCurrentIndex);
    engine_.replaceActivePlaylist(*playlist());
    // Sent after the engine has the new order, since the index that `followMove` gives counts in
    // that order.
    if (chosen) requestNextSong(followMove(*chosen, from, to));
}

// Takes seconds and stores milliseconds: 2.5 becomes 2500, while -1 and infinity both become 0.
void OrvoModel::setCrossfade(double seconds) {
    // Not a number, or no length at all, is no crossfade.
    const double milliseconds = std::isfinite(seconds) ? std::max(seconds, 0.0) * 1000 : 0;
    if (!updatePlaylist([&](Playlist& edited) { edited.crossfadeMilliseconds = milliseconds; })) return;
    engine_.replaceActivePlaylistKeepingTransport(document_, *playlist());
}

void OrvoModel::setFullMode(bool full) {
    const PlaylistAdvanceMode mode = full ? PlaylistAdvanceMode::automatic : PlaylistAdvanceMode::manual;
    // The engine gets just the new mode, as a command, and only if the document took the edit.
    if (updatePlaylist([&](Playlist& edited) { edited.advanceMode = mode; }))
        engine_.submit(TransportCommand::SetPlaylistAdvanceMode{mode});
}

void OrvoModel::setLoops(bool loops) {
    if (updatePlaylist([&](Playlist& edited) { edited.loops = loops; }))
        engine_.submit(TransportCommand::SetPlaylistLoops{loops});
}

void OrvoModel::setEvensLoudness(bool evens) {
    const Playlist* list = playlist();
    // An unchanged setting ends here, before the playlist is marked unsaved. Without a playlist,
    // evening counts as off.
    if (list ? list->evensLoudness == evens : !evens) return;
    updatePlaylist([&](Playlist& edited) { edited.evensLoudness = evens; });
    // Must follow the edit, because the gains are worked out from the flag in the playlist. With
    // evening off, each song's gain goes back to 0.
    applyLoudnessGains();
}

void OrvoModel::setLoudnessTarget(double lufs) {
    // Compared with the target in effect, not only a stored one: asking for -16 on a playlist that
    // names no target changes nothing and stores nothing.
    if (!std::isfinite(lufs) || lufs == loudnessTarget()) return;
    if (updatePlaylist([&](Playlist& edited) { edited.loudnessTargetLUFS = lufs; })) applyLoudnessGains();
}

// Turns an id kept over time back into a current index, as moves and removals shift indices. An
// item that is gone gives nothing.
std::optional<std::int64_t> OrvoModel::indexOfItem(const Uuid& itemID) const {
    const Playlist* list = playlist();
    if (!list) return std::nullopt;
    for (std::size_t i = 0; i < list->items.size(); ++i)
        if (list->items[i].id == itemID) return static_cast<std::int64_t>(i);
    return std::nullopt;
}

// Selection ---------------------------------------------------------------------------------------

bool OrvoModel::canSelect(std::int64_t index) const {
    const Playlist* list = playlist();
    // The current item is barred only while it plays; once stopped, it can be selected and
    // removed.
    return list && inside(index, *list) && !(isPlaying() && index == snapshot_.playlistIndex);
}

void OrvoModel::toggleSelected(std::int64_t index) {
    if (!canSelect(index)) return;
    publish(isSelecting_, true, Property::isSelecting);
    const Uuid id = playlist()->items[static_cast<std::size_t>(index)].id;
    std::unordered_set<Uuid> selection = selectedItemIDs_;
    // Erasing returns 0 when the id was not selected, and only then is it added and made the
    // anchor. Deselecting an item leaves the anchor where it was.
    if (selection.erase(id) == 0) {
        selection.insert(id);
        selectionAnchor_ = id;
    }
    publish(selectedItemIDs_, std::move(selection), Property::selectedItemIDs);
}

void OrvoModel::selectRange(std::int64_t index) {
    const Playlist* list = playlist();
    if (!list || !inside(index, *list)) return;
    const std::optional<std::int64_t> anchor = selectionAnchor_ ? indexOfItem(*selectionAnchor_) : std::nullopt;
    // With no anchor, or with the anchored item removed since, the item is toggled alone, which
    // can set a new anchor.
    if (!anchor) {
        toggleSelected(index);
        return;
    }
    publish(isSelecting_, true, Property::isSelecting);
    // The range is added to the selection; the anchor stays for the next range.
    std::unordered_set<Uuid> selection = selectedItemIDs_;
    // Works in both directions: anchor 5 and index 2 cover 2 to 5, both included. A playing item
    // within the range is left out.
    for (std::int64_t i = std::min(*anchor, index); i <= std::max(*anchor, index); ++i)
        if (canSelect(i)) selection.insert(list->items[static_cast<std::size_t>(i)].id);
    publish(selectedItemIDs_, std::move(selection), Property::selectedItemIDs);
}

// With five items and one of them playing, four count as all, so the call clears the selection
// once those four are selected.
void OrvoModel::selectAll() {
    const Playlist* list = playlist();
    std::unordered_set<Uuid> all;
    if (list)
        for (std::size_t i = 0; i < list->items.size(); ++i)
            if (canSelect(static_cast<std::int64_t>(i))) all.insert(list->items[i].id);
    // A second select-all clears the selection.
    if (selectedIndices().size() == all.size()) all.clear();
    publish(selectedItemIDs_, std::move(all), Property::selectedItemIDs);
}

// Judged at each call, in ascending playlist order: the selection may still hold the id of a
// removed item, or of one that has started playing since, and neither is returned.
std::vector<std::int64_t> OrvoModel::selectedIndices() const {
    std::vector<std::int64_t> indices;
    const Playlist* list = playlist();
    if (!list) return indices;
    for (std::size_t i = 0; i < list->items.size(); ++i)
        if (selectedItemIDs_.contains(list->items[i].id) && canSelect(static_cast<std::int64_t>(i)))
            indices.push_back(static_cast<std::int64_t>(i));
    return indices;
}

void OrvoModel::startSelecting() { publish(isSelecting_, true, Property::isSelecting); }

void OrvoModel::stopSelecting() {
    publish(isSelecting_, false, Property::isSelecting);
    publish(selectedItemIDs_, std::unordered_set<Uuid>(), Property::selectedItemIDs);
    selectionAnchor_.reset();
}

// Removal ----------------------------------------------------------------------------------------

void OrvoModel::removeSelected() {
    const std::vector<std::int64_t> indices = selectedIndices();
    if (indices.empty()) return;
    if (indices.size() == 1) {
        // A single item gets the question that names its song. The selection ends only after the
        // answer is Remove.
        removeItem(indices.front(), whileAlive([this] { stopSelecting(); }));
        return;
    }
    std::unordered_set<Uuid> ids;
    // The question holds ids, as indices could shift while it is open.
    for (const std::int64_t index : indices) ids.insert(playlist()->items[static_cast<std::size_t>(index)].id);
    using Choice = OrvoQuestion::Choice;
    ask(OrvoQuestion(L("Remove the selected songs (%ld) from the playlist?", static_cast<std::int64_t>(indices.size())),
                     L("The songs and their copies in the playlist are removed when you save the playlist."), true,
                     {Choice(L("Remove"), Choice::Role::destructive, whileAlive([this, ids] { removeConfirmed(ids); })),
                      Choice(L("Cancel"), Choice::Role::cancel)}));
}

// `then` runs after Remove, even when the item is already gone, but not after Cancel.
void OrvoModel::removeItem(std::int64_t index, std::function<void()> then) {
    if (!canSelect(index)) return;
    const Song* target = song(index);
    // While the question is open the heartbeat and the phone go on: the answer
    // removes the item asked about, found again by its id, or nothing once it is gone.
    const Uuid itemID = playlist()->items[static_cast<std::size_t>(index)].id;
    using Choice = OrvoQuestion::Choice;
    ask(OrvoQuestion(L("Remove “%@” from the playlist?", target ? cappedForDisplay(target->title) : std::string()),
                     L("The song and its copy in the playlist are removed when you save the playlist."), true,
                     {Choice(L("Remove"), Choice::Role::destructive,
                             [this, alive = std::weak_ptr(alive_), itemID, then = std::move(then)] {
                                 // The model may be gone when the answer comes, so it is not
                                 // touched then. `then` is still called and has to guard itself.
                                 if (!alive.expired())
                                     if (const std::optional<std::int64_t> now = indexOfItem(itemID))
                                         removeConfirmed(*now);
                                 if (then) then();
                             }),
                      Choice(L("Cancel"), Choice::Role::cancel)}));
}

void OrvoModel::removeConfirmed(std::int64_t index) {
    // Checked again after the question: the item may have started playing while it was open.
    if (!canSelect(index)) return;
    ShowDocument edited = document_;
    OrvoLibrary::removeItem(index, edited);
    setDocument(std::move(edited));
    reloadEngineKeepingTransport();
    setDirty();
}

void OrvoModel::removeConfirmed(std::unordered_set<Uuid> ids) {
    const Playlist* list = playlist();
    // The song playing now stays in the playlist even if it was selected before it started; the
    // others are still removed. `ids` is this call's own copy, so it can be trimmed.
    if (list && isPlaying() && inside(snapshot_.playlistIndex, *list))
        ids.erase(list->items[static_cast<std::size_t>(snapshot_.playlistIndex)].id);
    ShowDocument edited = document_;
    // The removal is made on a copy. When none of the ids is found, the document and the engine
    // stay as they are and nothing is marked unsaved.
    if (OrvoLibrary::removeItems(ids, edited) > 0) {
        setDocument(std::move(edited));
        reloadEngineKeepingTransport();
        setDirty();
    }
    // Selecting ends even if nothing was removed.
    stopSelecting();
}

} // namespace cadenzio
