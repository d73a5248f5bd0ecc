// Turns one dropped item, as its provider hands it over once loaded, into the
// path of the file to import: a URL gives its path, bytes are read as the text
// of a URL (relative to nothing) and give that URL's path, a text is taken as the
// path itself; anything else, and no item, gives none. Touches no file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cadenzio {

/// A URL, as its text ("file:///home/a/Song.wav").
struct DroppedURL {
    std::string text;
    friend bool operator==(const DroppedURL&, const DroppedURL&) = default;
};
/// Bytes: the data representation of a URL, or anything.
struct DroppedData {
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const DroppedData&, const DroppedData&) = default;
};
struct DroppedText {
    std::string text;
    friend bool operator==(const DroppedText&, const DroppedText&) = default;
};
/// An item of any other sort (a number, an image …).
struct DroppedOther {
    friend bool operator==(const DroppedOther&, const DroppedOther&) = default;
};

using DroppedItem = std::variant<DroppedURL, DroppedData, DroppedText, DroppedOther>;

namespace DropImportedFile {

std::optional<std::string> path(const std::optional<DroppedItem>& item);

/// The percent-decoded path of a URL's text ("file:///a/My%20Song.wav" gives
/// "/a/My Song.wav", "Song.wav" gives itself), without a trailing "/" except for
/// the root; none for a text that is no URL (characters a URL cannot hold, a
/// broken escape) or whose path does not decode to UTF-8.
std::optional<std::string> urlPath(std::string_view url);

} // namespace DropImportedFile

} // namespace cadenzio
