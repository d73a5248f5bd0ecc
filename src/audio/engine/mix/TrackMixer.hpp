// Sums the decoded tracks of one song into stereo group buses and the output
// channels, with each track's loudness gain, volume, pan, mute and automation,
// then each group's volume, pan (or mono fold-down) and mute. Pure: it touches
// only its arguments and allocates nothing, so it runs on the render thread.
#pragma once

#include "audio/engine/song/PCMByTrackID.hpp"
#include "core/model/Song.hpp"
#include "core/model/TrackGroup.hpp"

#include <cstdint>
#include <vector>

namespace cadenzio::TrackMixer {

/// Adds the song's frames [samplePosition, samplePosition + frameCount) into the
/// interleaved `output` of `outputChannelCount` channels; the output is not
/// cleared here. `groupBus` holds `groupCount` stereo buses of `frameCount`
/// frames (bus j from j × 2 × frameCount); it is overwritten. A track whose group
/// lies at position `groupCount` or later has no bus and is not mixed.
void mixSong(const Song& song, const std::vector<TrackGroup>& showGroups, const PCMByTrackID& media, double sampleRate,
             std::int64_t samplePosition, std::int64_t frameCount, std::int64_t outputChannelCount, float* groupBus,
             std::int64_t groupCount, float* output, bool clickEnabled);

/// The pan law: the side away from the pan falls linearly to 0 at full pan; the
/// other keeps unity.
void applyPan(float& left, float& right, double pan);

/// For each bus, its largest absolute left and right samples, written as pairs.
void measurePreFaderGroupPeaks(const float* groupBus, std::int64_t groupCount, std::int64_t frameCount, float* into);

} // namespace cadenzio::TrackMixer
