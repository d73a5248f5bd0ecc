// The one-line summary of a song's tags shown under its name.
#include "core/tags/AudioTagReader.hpp"

#include "core/text/UnicodeText.hpp"

#include <optional>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace cadenzio {
namespace {

std::optional<std::string> firstValue(const std::vector<SongTag>& tags, std::string_view key) {
    for (const SongTag& tag : tags) {
        if (tag.key == key && !tag.value.empty()) return tag.value;
    }
    return std::nullopt;
}

// Without white space and line breaks at either end, lower-cased by the Unicode rules.
std::string comparable(std::string_view text) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    int32_t begin = 0, end = unicode.length();
    while (begin < end && u_isUWhiteSpace(unicode.char32At(begin))) begin = unicode.moveIndex32(begin, 1);
    while (end > begin && u_isUWhiteSpace(unicode.char32At(unicode.moveIndex32(end, -1)))) {
        end = unicode.moveIndex32(end, -1);
    }
    icu::UnicodeString inner = unicode.tempSubStringBetween(begin, end);
    inner.toLower(icu::Locale::getRoot());
    std::string out;
    inner.toUTF8String(out);
    return out;
}

} // namespace

std::string AudioTagReader::tagLine(const std::vector<SongTag>& tags, std::string_view songTitle) {
    std::optional<std::string> artist = firstValue(tags, "artist");
    if (!artist) artist = firstValue(tags, "albumArtist");
    const std::optional<std::string> title = firstValue(tags, "title");
    std::string line = artist.value_or("");
    if (artist && title) line += " \u2013 ";
    line += title.value_or("");
    if (line.empty() || canonicallyEqual(comparable(line), comparable(songTitle))) return {};
    return line;
}

} // namespace cadenzio
