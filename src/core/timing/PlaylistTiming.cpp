/*
 * Adds up a playlist's running times in one pass and prints seconds as clock text. Each entry's
 * song is looked up by ID; its length goes into the total and, as far as the transport has come,
 * into the elapsed time.
 */
#include "core/timing/PlaylistTiming.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/model/ClampRules.hpp"
#include "core/text/Format.hpp"

#include <cmath>
#include <unordered_map>

namespace cadenzio::PlaylistTiming {

double Result::remaining() const { return nonNegative(total - elapsed); }

Result compute(const Playlist* playlist, const std::vector<Song>& songs, std::int64_t currentIndex,
               std::int64_t samplePosition, double sampleRate) {
    Result result;
    if (!playlist) return result;
    std::unordered_map<Uuid, const Song*> songsByID;
    // emplace keeps the first song when two share an ID.
    for (const Song& song : songs) songsByID.emplace(song.id, &song);

    for (std::int64_t index = 0; index < std::ssize(playlist->items); ++index) {
        const PlaylistItem& item = playlist->items[static_cast<std::size_t>(index)];
        const auto found = songsByID.find(item.songID);
        if (found == songsByID.end()) continue;
        if (item.isSkipped && index != currentIndex) continue;
        const Song& song = *found->second;
        const double length = nonNegative(song.transportDurationSeconds());
        result.total += length;
        if (index < currentIndex) {
            result.elapsed += length;
        } else if (index == currentIndex && sampleRate > 0) {
            // The region's start is taken off because the length covers the play region only:
            // 441000 samples at 44100 Hz with a region from 4 s give 6 s played.
            const double position = static_cast<double>(samplePosition) / sampleRate - song.playRegionStartSeconds();
            result.elapsed += lesserOf(length, nonNegative(position));
        }
    }
    return result;
}

std::string format(double seconds) {
    // Rounding comes before the split into units, so 59.6 reads 1:00 and not 0:60.
    const std::int64_t whole = std::max<std::int64_t>(saturatedInt64(std::round(seconds)), 0);
    if (whole < 3600) return cadenzio::format("%d:%02d", {whole / 60, whole % 60});
    return cadenzio::format("%d:%02d:%02d", {whole / 3600, whole / 60 % 60, whole % 60});
}

} // namespace cadenzio::PlaylistTiming
