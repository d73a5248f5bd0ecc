// The fixed vocabulary of song tags: the 26 canonical keys in display order with
// their English labels, and the tables that map each file format's field names
// onto them. Every table is built once on first use and never changed.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace cadenzio {

struct TagTables {
    using KeyTable = std::unordered_map<std::string, std::string>;

    /// ID3v2 frame identifier (three or four characters) to key.
    static const KeyTable& id3Frames();
    /// Upper-case free field name (Vorbis comments, ID3 "TXXX", MP4 "----") to key.
    static const KeyTable& namedFields();
    /// RIFF INFO sub-chunk identifier to key.
    static const KeyTable& infoChunks();
    /// AIFF text chunk identifier to key.
    static const KeyTable& aiffChunks();
    /// MP4 item atom type to key; the lyrics atom maps to the empty key.
    static const KeyTable& mp4Atoms();
    /// ID3 text frames that are never read.
    static const std::unordered_set<std::string>& id3Skipped();
    /// Prefixes of upper-cased free field names that are never read.
    static const std::array<std::string_view, 8>& skippedPrefixes();
    /// The ID3v1 genre names, indexes 0 to 79.
    static const std::array<std::string_view, 80>& genres();
    /// The canonical keys in display order.
    static const std::array<std::string_view, 26>& knownOrder();
    /// The English label of a canonical key; empty for any other key.
    static std::string_view englishLabel(std::string_view key);
};

} // namespace cadenzio
