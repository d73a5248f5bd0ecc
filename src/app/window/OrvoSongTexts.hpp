// The texts of a song that the lanes and the transport header show, taken from
// the document and from the tags of the song's file: each is capped
// (cappedForDisplay) before any work on it, and those derived from them (the tag
// line, the file name) are derived from the capped texts, so that however long a
// title or a tag is, its song costs what an ordinary one does. They are worked
// out once for each song and kept until the song's own texts change: when the
// document changes, the owner has the texts of changed and removed songs
// forgotten, which compares only the parts of the texts that the caps read. A
// file name is looked for in the last 4 KB of its path, the longest path Linux
// opens. The stored title itself is never cut.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/ShowDocument.hpp"
#include "core/model/Song.hpp"
#include "core/model/SongTag.hpp"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cadenzio {

class OrvoSongTexts {
public:
    struct Shown {
        /// The title within the lanes' title cap (OrvoLane::titleCap).
        std::string title;
        /// "Artist – Title" of the tags, or empty (Song::tagLine).
        std::string tagLine;
        /// The tags with their keys and values capped for display.
        std::vector<SongTag> tags;
        /// The file name shown for the song (`fileName`).
        std::string fileName;
    };

    /// The song's texts, worked out when the song's id has none kept.
    const Shown& of(const Song& song);
    /// Forgets the texts of the songs whose title, tags or first track's name or
    /// media differ, as far as they are read, from what they were worked out
    /// from, and of the songs the document no longer holds; a song is the first
    /// of its id in the document.
    void forgetChanged(const ShowDocument& document);

    /// The first track's name with the extension of its media, else its media's
    /// file name, capped for display; empty without tracks.
    static std::string fileName(const Song& song);

private:
    /// The parts of a song's texts that its shown texts are worked out from.
    struct Source {
        std::string title;
        std::optional<std::vector<SongTag>> tags;
        /// Absent without tracks.
        std::optional<std::string> trackName;
        std::optional<std::string> mediaPathEnd;

        static Source of(const Song& song);
        /// The song's texts are these as far as they are read.
        bool describes(const Song& song) const;
    };
    struct Kept {
        Source source;
        Shown shown;
    };

    static Shown shownOf(const Song& song);

    std::unordered_map<Uuid, Kept> kept_;
};

} // namespace cadenzio
