/*
 * Turns a playlist, the songs and the play position into rows and header texts that are ready to
 * draw. make() takes the titles from displayItems(), which drops items without a song, and numbers
 * the rows by what is left. The current and next indexes are therefore compared with places in
 * that shortened list, not with places in the playlist's items.
 */
#include "ui/library/PlaylistListContent.hpp"

#include "core/localization/Localization.hpp"
#include "core/model/FirstWithID.hpp"

namespace cadenzio {

std::vector<std::string> PlaylistListContent::displayItems(const std::optional<Playlist>& playlist,
                                                           const std::vector<Song>& songs) {
    std::vector<std::string> titles;
    if (!playlist) return titles;
    for (const PlaylistItem& item : playlist->items)
        if (const Song* song = firstWithID(songs, item.songID)) titles.push_back(song->title);
    return titles;
}

PlaylistListContent PlaylistListContent::make(const PlaylistListValues& values, const DesignTokens& tokens) {
    PlaylistListContent content;
    content.title = values.playlist ? values.playlist->name : L("Playlist");
    if (values.playlist) content.modeLabel = modeToggleLabel(values.playlist->advanceMode);
    content.showsLoopMark =
        values.playlist && values.playlist->loops && values.playlist->advanceMode == PlaylistAdvanceMode::automatic;
    content.loopAccessibilityLabel = L("Loop");

    const std::vector<std::string> titles = displayItems(values.playlist, values.songs);
    for (std::size_t k = 0; k < titles.size(); ++k) {
        PlaylistListRow row;
        // With items A, B and C and no song for B, C gets position 1, so a currentIndex of 1 marks
        // C.
        row.position = static_cast<std::int64_t>(k);
        row.title = titles[k];
        row.isCurrent = row.position == values.currentIndex;
        row.background = row.isCurrent ? tokens.accent().withOpacity(0.12) : tokens.surface();
        // An empty nextIndex equals no position, so no row counts as next then.
        const bool isNext = values.nextIndex == row.position;
        // The playing row comes first in the choice: it gets neither a pin nor a next text, even
        // when nextIndex names it too.
        if (row.isCurrent) {
            row.mark = PlaylistListRow::Mark::nowPlaying;
        } else if (values.canPreselectNext) {
            row.mark = PlaylistListRow::Mark::pin;
            row.pinIsChosen = values.isNextPreselected && isNext;
            if (isNext) row.nextText = row.pinIsChosen ? L("next (chosen)") : L("next");
            row.pinSymbol = row.pinIsChosen ? "pin.fill" : "pin";
            row.pinColor = row.pinIsChosen ? tokens.playlistNext() : tokens.textSecondary();
            row.pinAccessibilityLabel =
                row.pinIsChosen ? L("Cancel the next-song choice") : L("Choose as the next song");
        } else if (isNext) {
            row.mark = PlaylistListRow::Mark::nextText;
            row.nextText = L("next");
        }
        content.rows.push_back(std::move(row));
    }
    return content;
}

} // namespace cadenzio
