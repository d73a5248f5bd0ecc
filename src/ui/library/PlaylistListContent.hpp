// What the plain list of one playlist shows: a header with the playlist's name,
// its advance mode and, for a looping Full playlist, the loop mark; then one row
// per item whose song exists (rows are numbered by their place in this list),
// with the mark of the song playing now, and either the next-song pins or the
// "next" mark of the song that comes next.
#pragma once

#include "core/model/Playlist.hpp"
#include "core/model/Song.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct PlaylistListValues {
    std::optional<Playlist> playlist;
    std::vector<Song> songs;
    /// Row of the song that plays now.
    std::int64_t currentIndex = 0;
    /// Row of the song that comes next.
    std::optional<std::int64_t> nextIndex;
    /// The pins that choose the next song are shown.
    bool canPreselectNext = false;
    /// The next song was chosen by hand.
    bool isNextPreselected = false;
};

struct PlaylistListRow {
    enum class Mark : std::uint8_t { none, nowPlaying, pin, nextText };

    std::int64_t position = 0;
    std::string title;
    bool isCurrent = false;
    RgbaColor background;
    Mark mark = Mark::none;
    /// "next" or "next (chosen)", beside the pin or alone.
    std::optional<std::string> nextText;
    bool pinIsChosen = false;
    std::string pinSymbol;
    RgbaColor pinColor;
    std::string pinAccessibilityLabel;

    friend bool operator==(const PlaylistListRow&, const PlaylistListRow&) = default;
};

struct PlaylistListContent {
    std::string title;
    /// "Single" or "Full"; none without a playlist.
    std::optional<std::string> modeLabel;
    bool showsLoopMark = false;
    std::string loopAccessibilityLabel;
    std::vector<PlaylistListRow> rows;

    static PlaylistListContent make(const PlaylistListValues& values, const DesignTokens& tokens);
    /// The titles of the items' songs in playlist order; an item whose song is missing is left out.
    static std::vector<std::string> displayItems(const std::optional<Playlist>& playlist,
                                                 const std::vector<Song>& songs);
};

} // namespace cadenzio
