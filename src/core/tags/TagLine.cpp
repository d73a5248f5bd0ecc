// The one-line summary of a song's tags shown under its name.
#include "core/tags/AudioTagReader.hpp"

#include "core/text/DisplayTextCap.hpp"
#include "core/text/TrimmedText.hpp"
#include "core/text/UnicodeText.hpp"

#include <optional>

namespace cadenzio {
namespace {

/// The first value of the key, capped for display.
std::optional<std::string> firstValue(const std::vector<SongTag>& tags, std::string_view key) {
    for (const SongTag& tag : tags) {
        if (tag.key == key && !tag.value.empty()) return cappedForDisplay(tag.value);
    }
    return std::nullopt;
}

// Without white space and line breaks at either end, lower-cased by the Unicode rules.
std::string comparable(std::string_view text) { return lowercased(trimmedWhitespace(text)); }

} // namespace

std::string AudioTagReader::tagLine(const std::vector<SongTag>& tags, std::string_view songTitle) {
    std::optional<std::string> artist = firstValue(tags, "artist");
    if (!artist) artist = firstValue(tags, "albumArtist");
    const std::optional<std::string> title = firstValue(tags, "title");
    std::string line = artist.value_or("");
    if (artist && title) line += " \u2013 ";
    line += title.value_or("");
    if (line.empty() || canonicallyEqual(comparable(line), comparable(cappedForDisplay(songTitle)))) return {};
    return line;
}

} // namespace cadenzio
