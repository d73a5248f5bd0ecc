/*
 * Assembles everything the lane list needs: values read from the model now, and callbacks that go
 * back to the model later. The transport part stands alone so that it can be refreshed without
 * building lanes, and the full inputs start from it, so both give the same positions. Callbacks
 * for song edits carry an entry's id and look up its song when they fire, while those for playing,
 * selecting and moving carry indices and pass them straight on.
 */
#include "app/window/OrvoMainLanes.hpp"

#include "app/model/OrvoModel.hpp"
#include "app/window/OrvoLanesBuilder.hpp"
#include "app/window/OrvoSongTexts.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/localization/Localization.hpp"

#include <algorithm>

namespace cadenzio {

namespace {

/// The song of the playlist entry with the id, as the document now stands.
const Song* songOfEntry(const OrvoModel& model, const Uuid& entryID) {
    // Looked up afresh for each gesture, since the document may have changed after the callback
    // was made. Null comes back without a playlist or an entry with that id.
    const Playlist* playlist = OrvoLibrary::playlist(model.document());
    if (!playlist) return nullptr;
    const auto item = std::find_if(playlist->items.begin(), playlist->items.end(),
                                   [&](const PlaylistItem& candidate) { return candidate.id == entryID; });
    return item == playlist->items.end() ? nullptr : model.document().song(item->songID);
}

// The list counts in int; an empty index stays empty instead of turning into a number.
std::optional<int> narrowed(std::optional<std::int64_t> index) {
    if (!index) return std::nullopt;
    return static_cast<int>(*index);
}

} // namespace

OrvoLanesViewInputs OrvoMainLanes::transport(const OrvoModel& model) {
    OrvoLanesViewInputs inputs;
    const Playlist* playlist = OrvoLibrary::playlist(model.document());
    // While the chosen song is prepared, the song that sounds keeps its row.
    const std::int64_t current = model.soundingIndexWhilePreparing().value_or(model.currentIndex());
    // Without entries there is no row to mark, so the list's default index is left in place.
    if (playlist && !playlist->items.empty()) inputs.currentIndex = static_cast<int>(current);
    inputs.isPlaying = model.snapshot().state == TransportState::playing;
    inputs.playheadSeconds = model.playheadSeconds();
    inputs.preselectedIndex = narrowed(model.preselectedIndex());
    inputs.preparingIndex = narrowed(model.preparingIndex());
    inputs.nextIndex = narrowed(model.nextTargetIndex());
    inputs.outgoingIndex = narrowed(model.crossfadeOutgoingIndex());
    // Falls back to 0 when no song is fading out.
    inputs.outgoingSeconds = model.crossfadeOutgoing() ? model.crossfadeOutgoing()->seconds : 0;
    return inputs;
}

// These are the same three positions that OrvoLanesBuilder::of reads. It takes the model's current
// index, not the sounding one used for the row, because the crossfade zones are built from the
// former; a position added to the lanes must be added here too.
OrvoMainLanes::LanesTransport OrvoMainLanes::lanesTransport(const OrvoModel& model) {
    return {model.currentIndex(), model.preselectedIndex(), model.stopAfterIndex()};
}

OrvoLanesViewInputs OrvoMainLanes::inputs(OrvoModel& model, OrvoLaneEnvelopes& envelopes, OrvoSongTexts& texts) {
    OrvoLanesViewInputs inputs = transport(model);
    inputs.lanes = OrvoLanesBuilder::lanes(OrvoLanesBuilder::of(model, envelopes, texts));
    // Outside selection mode the ids keep their default, whatever the model still holds.
    if (model.isSelecting()) inputs.selectedIDs = model.selectedItemIDs();
    inputs.selectHelp = model.isFullMode() ? L("Play now") : L("Select the song – Play starts it");

    OrvoModel* owner = &model;
    inputs.onPlay = [owner](int index) { owner->play(index); };
    inputs.onSelect = [owner](int index) { owner->selectFromHeader(index); };
    inputs.onVolume = [owner](const Uuid& entryID, double gain) {
        if (const Song* song = songOfEntry(*owner, entryID)) owner->setVolume(song->id, gain);
    };
    // An end the list leaves out stays as the song has it.
    inputs.onTrim = [owner](const Uuid& entryID, std::optional<double> start, std::optional<double> end) {
        // The song is needed for more than its id here, as its present trim fills the gaps.
        const Song* song = songOfEntry(*owner, entryID);
        if (!song) return;
        const Uuid songID = song->id;
        // A drag of the start to 5 passes 5 and the song's own end. If neither gives an end, it
        // stays empty.
        owner->setTrim(songID, start.value_or(song->trimStartSeconds), end ? end : song->trimEndSeconds);
    };
    // Unlike trim, a missing fade is passed on as empty and not filled in from the song.
    inputs.onFade = [owner](const Uuid& entryID, std::optional<double> fadeIn, std::optional<double> fadeOut) {
        if (const Song* song = songOfEntry(*owner, entryID)) owner->setFade(song->id, fadeIn, fadeOut);
    };
    // Concerns no single entry, so no id is looked up.
    inputs.onFadeAll = [owner](std::optional<double> fadeIn, std::optional<double> fadeOut) {
        owner->setFadeOnAllSongs(fadeIn, fadeOut);
    };
    inputs.onScrub = [owner](const TimelineScrubEvent& event) { owner->scrub(event); };
    inputs.onRename = [owner](const Uuid& entryID, const std::string& title) {
        if (const Song* song = songOfEntry(*owner, entryID)) owner->rename(song->id, title);
    };
    inputs.onRemove = [owner](int index) { owner->removeItem(index); };
    inputs.onToggleSkipped = [owner](int index) { owner->toggleSkipped(index); };
    inputs.onMove = [owner](int from, int to) { owner->moveItem(from, to); };
    // The model ignores a drop while songs it was given earlier are still being added.
    inputs.onDropFiles = [owner](const std::vector<std::filesystem::path>& files, int index) {
        owner->importFiles(files, index);
    };
    inputs.onAddFiles = [owner] { owner->promptImport(); };
    inputs.onToggleSelected = [owner](int index) { owner->toggleSelected(index); };
    inputs.onSelectRange = [owner](int index) { owner->selectRange(index); };
    return inputs;
}

} // namespace cadenzio
