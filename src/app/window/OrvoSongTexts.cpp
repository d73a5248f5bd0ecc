#include "app/window/OrvoSongTexts.hpp"

#include "core/text/DisplayTextCap.hpp"
#include "ui/lanes/OrvoLane.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace cadenzio {

namespace {

/// The longest path Linux opens (PATH_MAX): a file name is looked for in so much of
/// the end of its path.
constexpr std::size_t longestPath = 4096;

static_assert(OrvoLane::titleCap.bytes >= DisplayTextCap{}.bytes, "the title's cap reads the most");

/// The part of a text that its capped forms are made from.
std::string_view read(std::string_view text) { return readForDisplay(text, OrvoLane::titleCap); }

/// The end of a path that its file name is looked for in.
std::string_view pathEnd(std::string_view path) {
    return path.size() > longestPath ? path.substr(path.size() - longestPath) : path;
}

/// "media/intro.wav" gives "intro.wav"; a trailing separator is not a component.
std::string_view lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

/// What follows the last dot of a file name; nothing for a name that only begins with one.
std::string_view extensionOf(std::string_view name) {
    if (name == "." || name == "..") return {};
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

} // namespace

OrvoSongTexts::Source OrvoSongTexts::Source::of(const Song& song) {
    Source source{std::string(read(song.title)), std::nullopt, std::nullopt, std::nullopt};
    if (song.tags) {
        source.tags.emplace();
        source.tags->reserve(song.tags->size());
        for (const SongTag& tag : *song.tags)
            source.tags->push_back({std::string(read(tag.key)), std::string(read(tag.value))});
    }
    if (!song.tracks.empty()) {
        const TrackDefinition& track = song.tracks.front();
        source.trackName = std::string(read(track.name));
        if (track.mediaRelativePath) source.mediaPathEnd = std::string(pathEnd(*track.mediaRelativePath));
    }
    return source;
}

bool OrvoSongTexts::Source::describes(const Song& song) const {
    if (title != read(song.title) || tags.has_value() != song.tags.has_value()) return false;
    if (tags && !std::equal(tags->begin(), tags->end(), song.tags->begin(), song.tags->end(),
                            [](const SongTag& kept, const SongTag& tag) {
                                return kept.key == read(tag.key) && kept.value == read(tag.value);
                            }))
        return false;
    if (song.tracks.empty()) return !trackName;
    const TrackDefinition& track = song.tracks.front();
    if (!trackName || *trackName != read(track.name)) return false;
    if (!track.mediaRelativePath) return !mediaPathEnd;
    return mediaPathEnd && *mediaPathEnd == pathEnd(*track.mediaRelativePath);
}

const OrvoSongTexts::Shown& OrvoSongTexts::of(const Song& song) {
    if (const auto found = kept_.find(song.id); found != kept_.end()) return found->second.shown;
    return kept_.emplace(song.id, Kept{Source::of(song), shownOf(song)}).first->second.shown;
}

void OrvoSongTexts::forgetChanged(const ShowDocument& document) {
    std::unordered_map<Uuid, Kept> unchanged;
    for (const Song& song : document.songs) {
        // Taken out at the first song of its id, so that a later one finds nothing.
        const auto found = kept_.find(song.id);
        if (found == kept_.end()) continue;
        if (found->second.source.describes(song))
            unchanged.insert(kept_.extract(found));
        else
            kept_.erase(found);
    }
    kept_ = std::move(unchanged);
}

OrvoSongTexts::Shown OrvoSongTexts::shownOf(const Song& song) {
    Shown shown{
        .title = cappedForDisplay(song.title, OrvoLane::titleCap),
        .tagLine = song.tagLine(),
        .tags = {},
        .fileName = fileName(song),
    };
    if (song.tags) {
        shown.tags.reserve(song.tags->size());
        for (const SongTag& tag : *song.tags)
            shown.tags.push_back({cappedForDisplay(tag.key), cappedForDisplay(tag.value)});
    }
    return shown;
}

std::string OrvoSongTexts::fileName(const Song& song) {
    if (song.tracks.empty()) return "";
    const TrackDefinition& track = song.tracks.front();
    const std::string_view file =
        lastPathComponent(track.mediaRelativePath ? pathEnd(*track.mediaRelativePath) : std::string_view());
    if (track.name.empty()) return cappedForDisplay(file);
    const std::string_view extension = extensionOf(file);
    std::string name = cappedForDisplay(track.name);
    if (!extension.empty()) name += "." + cappedForDisplay(extension);
    return name;
}

} // namespace cadenzio
