// Small songs, groups and decoded media for the track mixer's tests, and one
// call that mixes them into fresh buffers.
#pragma once

#include "audio/engine/mix/TrackMixer.hpp"

#include "support/SongFixtures.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace cadenzio::testing {

inline constexpr double mixRate = 48000;

/// `frames` frames, each holding `frame` (one value per channel).
inline PCMBuffer steadyMedia(const std::vector<float>& frame, std::int64_t frames) {
    PCMSamples samples(static_cast<std::size_t>(frames) * frame.size());
    for (std::int64_t k = 0; k < frames; ++k)
        std::copy(frame.begin(), frame.end(), samples.begin() + static_cast<std::size_t>(k) * frame.size());
    return PCMBuffer(mixRate, static_cast<std::int64_t>(frame.size()), std::move(samples));
}

/// A track routed to `channelStart`, in the group when one is given.
inline TrackDefinition routedTrack(TrackKind kind, int channelStart, std::optional<Uuid> groupID = std::nullopt) {
    TrackDefinition track = makeTrack(kind, "media/track.wav", groupID);
    track.routing.outputChannelStart = channelStart;
    return track;
}

/// A group patched to `channels` (left first, -1 unpatched).
inline TrackGroup patchedGroup(GroupOutputLayout layout, const std::vector<int>& channels, double volume = 1,
                               double pan = 0) {
    TrackGroup group;
    group.id = Uuid::random();
    group.name = "Group";
    group.outputLayout = layout;
    group.setOutputChannels(channels);
    group.mix.volume = volume;
    group.mix.pan = pan;
    return group;
}

inline AutomationLane lane(AutomatableParameter parameter, AutomationInterpolation interpolation,
                           std::vector<AutomationPoint> points) {
    return AutomationLane(Uuid::random(), parameter, interpolation, std::move(points));
}

/// What one mix gave: the output and the group bus, each exactly as long as the
/// mixer may use, so that AddressSanitizer sees any write past them.
struct MixResult {
    std::vector<float> output;
    std::vector<float> bus;

    float at(std::int64_t frame, std::int64_t channel, std::int64_t channelCount) const {
        return output[static_cast<std::size_t>(frame * channelCount + channel)];
    }
};

struct MixCall {
    std::int64_t frames = 4;
    std::int64_t channels = 4;
    std::int64_t position = 0;
    std::optional<std::int64_t> groupCount; ///< absent: one bus per group
    bool clickEnabled = true;
    double rate = mixRate;
};

inline MixResult mixOnce(const Song& song, const std::vector<TrackGroup>& groups, const PCMByTrackID& media,
                         const MixCall& call = {}) {
    const std::int64_t buses = call.groupCount.value_or(static_cast<std::int64_t>(groups.size()));
    MixResult result{std::vector<float>(static_cast<std::size_t>(call.frames * call.channels), 0.0f),
                     std::vector<float>(static_cast<std::size_t>(2 * call.frames * buses), 0.0f)};
    TrackMixer::mixSong(song, groups, media, call.rate, call.position, call.frames, call.channels, result.bus.data(),
                        buses, result.output.data(), call.clickEnabled);
    return result;
}

} // namespace cadenzio::testing
