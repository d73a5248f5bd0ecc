// The play region of a loaded song in samples of the playback rate: where
// playback starts (the trimmed start) and where it ends (the trimmed end, never
// beyond the longest media and never less than 50 ms after the start). Pure and
// allocation-free, so the render cycle may call it every buffer.
#pragma once

#include "audio/engine/song/LoadedTrackMedia.hpp"
#include "core/model/Song.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace cadenzio::PlayRegionSamples {

/// ⌊rate × the clamped trim start⌋, at least 0; 0 when the rate is not above 0.
std::int64_t start(const Song& song, double rate);

/// None when the rate is not above 0, or when the song has neither a positive
/// duration nor decoded audio. Media offsets are those of the song's tracks.
std::optional<std::int64_t> end(const Song& song, const std::vector<LoadedTrackMedia>& media, double rate);

/// `position` raised to the start, then lowered to the end when there is one.
std::int64_t clamp(std::int64_t position, const Song& song, const std::vector<LoadedTrackMedia>& media, double rate);

} // namespace cadenzio::PlayRegionSamples
