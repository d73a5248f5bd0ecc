// Reads the descriptive tags (title, artist, album, …) of an audio file: ID3v2 and
// ID3v1, FLAC and Ogg Vorbis/Opus comments, RIFF/RF64 INFO, AIFF text chunks and
// MP4 item lists. The container is recognised by its first bytes; only headers are
// read, every walk is bounded, and a damaged file gives fewer tags, never an error.
#pragma once

#include "core/model/SongTag.hpp"
#include "core/tags/TagBytes.hpp"
#include "core/text/DisplayTextCap.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadenzio {

class AudioTagReader {
public:
    AudioTagReader() = delete;

    /// The file's tags in display order; empty when it cannot be read or has none.
    static std::vector<SongTag> read(const std::filesystem::path& url);

    /// "Artist – Title" of the tags, or empty when that would show nothing or only
    /// repeat the song's title. The line is made of, and compared as, the texts
    /// capped for display (cappedForDisplay): its cost and its length stay those
    /// of ordinary names, however long the tags and the title are.
    static std::string tagLine(const std::vector<SongTag>& tags, std::string_view songTitle);

    /// Without leading and trailing blanks, tabs, line breaks and NUL characters.
    static std::string trimmed(std::string_view text);
    /// ASCII letters upper-cased; every other character unchanged.
    static std::string upper(std::string_view text);

    /// How much of each key and value of a file's tags is kept: as many bytes as
    /// the display reads of a text, in whole characters with at most as many marks
    /// on each as the display keeps, then "…" (`cappedForDisplay`); the count of
    /// characters is not capped (each takes a byte at least). A long comment stays
    /// whole; a letter with a million marks costs what a name does.
    static constexpr DisplayTextCap storedCap{.bytes = DisplayTextCap{}.bytes,
                                              .characters = DisplayTextCap{}.bytes,
                                              .marksPerCharacter = DisplayTextCap{}.marksPerCharacter};

    /// Gathers the tags of one file: canonical keys, trimmed values, repeated
    /// fields merged with " / ", track and disc totals folded in. Every key and
    /// value, merged or not, is capped to `storedCap`. What one file gives is
    /// bounded however many tags it holds: past the bounds the extra tags are left
    /// out, and the readers stop walking once the collector is `full`.
    class Collector {
    public:
        /// A key takes values from at most this many calls of `add`; later ones
        /// are ignored, so that a file full of repeats cannot make merging slow.
        static constexpr int maxValuesPerKey = 64;
        /// The fields of a file looked at, whatever becomes of them (kept, merged,
        /// passed over): the first `maxTagFields`.
        static constexpr std::uint64_t maxFields = maxTagFields;
        /// The bytes of the keys and values kept: a tag, or a merge, that would take
        /// them past this is left out. Room for every tag of a real file, each of
        /// them long.
        static constexpr std::size_t maxStoredBytes = 65536;

        void add(std::string_view key, std::string_view value);
        /// Adds a field that carries a free name, mapped to a canonical key where known.
        void addNamed(std::string_view name, std::string_view value);
        bool empty() const { return pairs_.empty(); }
        /// True once `maxFields` fields have been offered: the rest are left out.
        bool full() const { return fields_ >= maxFields; }
        /// The tags with totals folded in: canonical keys in display order, then the others.
        std::vector<SongTag> sorted() const;

    private:
        struct Pair {
            std::string key;
            std::string value;
            int offered = 1;
        };
        /// Keeps a tag, or merges it into the one of its key, within the bounds.
        void store(std::string_view key, std::string_view value);

        std::vector<Pair> pairs_;
        std::uint64_t fields_ = 0;
        std::size_t storedBytes_ = 0;
        /// Position in `pairs_` by key. The file chooses the keys: ordered, they cost
        /// log n comparisons whatever they are, where a hash table takes quadratic
        /// time over keys chosen to hash alike.
        std::map<std::string, std::size_t, std::less<>> index_;
    };
};

} // namespace cadenzio
