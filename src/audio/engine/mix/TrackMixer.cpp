#include "audio/engine/mix/TrackMixer.hpp"

#include "audio/engine/mix/ChannelPeaks.hpp"
#include "core/automation/AutomationLaneReader.hpp"
#include "core/foundation/Clamping.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace cadenzio::TrackMixer {
namespace {

/// The linear gains of the two sides for a pan.
struct PanGains {
    float left = 1;
    float right = 1;
};

PanGains panGains(double pan) {
    const auto a = static_cast<float>(clampedTo(pan, -1, 1));
    return {std::min(1.0f - a, 1.0f), std::min(1.0f + a, 1.0f)};
}

/// A 64-bit gain as the 32-bit gain the mixer multiplies with. A gain that is not
/// a finite 32-bit number (a volume that is not a number, or an overflow) is
/// silence, as the automation's volume is.
float mixGain(double gain) {
    return std::fabs(gain) <= std::numeric_limits<float>::max() ? static_cast<float>(gain) : 0.0f;
}

/// What one frame of a track adds: its gain and its pan gains, or nothing.
struct FrameGains {
    bool muted = false;
    float gain = 0;
    PanGains pan;
};

/// Where a track's frames go: `base` holds frames of `stride` samples, and the
/// track's left (or only) and right signals go to the samples at `left` and
/// `right` within a frame, a side that is negative going nowhere.
struct Destination {
    float* base = nullptr;
    std::int64_t stride = 0;
    std::int64_t left = -1;
    std::int64_t right = -1;
};

/// The offset within a frame of `channel`, or -1 when it is outside the frame.
std::int64_t channelOffset(std::int64_t channel, std::int64_t channelCount) {
    return channel >= 0 && channel < channelCount ? channel : -1;
}

/// The frames k of the buffer whose media frame (samplePosition + k − offset)
/// lies inside the media, as [first, end); computed wide so that no offset or
/// position overflows.
struct FrameSpan {
    std::int64_t first = 0;
    std::int64_t end = 0;
};

FrameSpan mediaFrameSpan(std::int64_t samplePosition, std::int64_t frameCount, std::int64_t offset,
                         std::int64_t mediaFrames) {
    const __int128 lead = static_cast<__int128>(offset) - samplePosition;
    __int128 first = std::max<__int128>(lead, 0);
    __int128 end = std::min<__int128>(lead + mediaFrames, frameCount);
    // Song positions beyond the 64-bit range are never reached.
    end = std::min<__int128>(end, static_cast<__int128>(std::numeric_limits<std::int64_t>::max()) - samplePosition);
    if (end <= first) return {};
    return {static_cast<std::int64_t>(first), static_cast<std::int64_t>(end)};
}

/// The gains of a track that has no automation lane acting: the same for every frame.
struct FixedGains {
    FrameGains gains;
    FrameGains operator()(std::int64_t) const { return gains; }
};

/// The gains of a track read from its automation lanes; the lanes' values
/// replace the fader's. The lanes are read a block of frames at a time.
struct AutomatedGains {
    static constexpr std::int64_t blockFrames = 64;

    std::optional<AutomationLaneReader> volume;
    std::optional<AutomationLaneReader> pan;
    std::optional<AutomationLaneReader> mute;
    TrackMixState mix;
    double loudness;
    std::int64_t samplePosition;
    double rate;
    bool usesPan;
    /// The buffer frame after the last one that is mixed.
    std::int64_t endFrame;

    std::int64_t blockStart = 0;
    std::int64_t blockEnd = 0;
    std::array<FrameGains, blockFrames> block{};

    FrameGains operator()(std::int64_t k) {
        if (k >= blockEnd || k < blockStart) readBlock(k);
        return block[static_cast<std::size_t>(k - blockStart)];
    }

    void readBlock(std::int64_t k) {
        blockStart = k;
        blockEnd = std::min(k + blockFrames, std::max(endFrame, k + 1));
        const std::int64_t count = blockEnd - blockStart;
        std::array<double, blockFrames> times;
        std::array<double, blockFrames> values;
        // (position + i) ÷ rate exactly, in a form the compiler can vectorize.
        const auto first = static_cast<double>(samplePosition + k);
        for (int i = 0; i < static_cast<int>(count); ++i) times[i] = (first + static_cast<double>(i)) / rate;
        if (volume) {
            volume->values(times.data(), 1 / rate, count, values.data());
            for (std::int64_t i = 0; i < count; ++i) block[i] = {false, mixGain(loudness * values[i]), {}};
        } else {
            const FrameGains fixed{false, mixGain(loudness * mix.volume), {}};
            std::fill_n(block.begin(), count, fixed);
        }
        if (usesPan) {
            if (pan) {
                pan->values(times.data(), 1 / rate, count, values.data());
                for (std::int64_t i = 0; i < count; ++i) block[i].pan = panGains(values[i]);
            } else {
                const PanGains fixed = panGains(mix.pan);
                for (std::int64_t i = 0; i < count; ++i) block[i].pan = fixed;
            }
        }
        if (mute) {
            mute->values(times.data(), 1 / rate, count, values.data());
            for (std::int64_t i = 0; i < count; ++i)
                if (values[i] >= 0.5) block[i] = {true, 0, {}};
        }
    }
};

/// Adds a one-channel track: its first channel, times the gain, to each side of
/// the destination.
template <class Gains>
void addMonoFrames(const float* media, std::int64_t mediaChannels, FrameSpan span, const Destination& to,
                   Gains& gainsAt) {
    for (std::int64_t k = span.first, i = 0; k < span.end; ++k, ++i) {
        const FrameGains g = gainsAt(k);
        if (g.muted) continue;
        const float x = media[i * mediaChannels] * g.gain;
        float* frame = to.base + k * to.stride;
        if (to.left >= 0) frame[to.left] += x;
        if (to.right >= 0) frame[to.right] += x;
    }
}

/// Adds a two-channel track: its first two channels, times the gain and panned,
/// to the two sides of the destination.
template <class Gains>
void addStereoFrames(const float* media, std::int64_t mediaChannels, FrameSpan span, const Destination& to,
                     Gains& gainsAt) {
    for (std::int64_t k = span.first, i = 0; k < span.end; ++k, ++i) {
        const FrameGains g = gainsAt(k);
        if (g.muted) continue;
        const float* x = media + i * mediaChannels;
        float* frame = to.base + k * to.stride;
        if (to.left >= 0) frame[to.left] += x[0] * g.gain * g.pan.left;
        if (to.right >= 0) frame[to.right] += x[1] * g.gain * g.pan.right;
    }
}

bool carriesSound(TrackKind kind, bool clickEnabled) {
    switch (kind) {
    case TrackKind::audioMono:
    case TrackKind::audioStereo:
    case TrackKind::video: return true;
    case TrackKind::click: return clickEnabled;
    case TrackKind::midi:
    case TrackKind::timecodeLTC:
    case TrackKind::timecodeMTC: return false;
    }
    return false;
}

/// Position of the first group with the id, or -1.
std::int64_t groupPosition(const std::vector<TrackGroup>& groups, const Uuid& id) {
    const auto found = std::find_if(groups.begin(), groups.end(), [&](const TrackGroup& g) { return g.id == id; });
    return found == groups.end() ? -1 : found - groups.begin();
}

struct MixContext {
    const std::vector<TrackGroup>& showGroups;
    double loudness;
    double rate;
    std::int64_t samplePosition;
    std::int64_t frameCount;
    std::int64_t outputChannelCount;
    float* groupBus;
    std::int64_t groupCount;
    float* output;
};

void mixTrack(const TrackDefinition& track, const PCMBuffer& pcm, const MixContext& mix) {
    const bool twoChannels = track.kind == TrackKind::audioStereo || track.kind == TrackKind::video;
    if (pcm.channelCount() < (twoChannels ? 2 : 1)) return;

    Destination to;
    const std::int64_t group = track.groupID ? groupPosition(mix.showGroups, *track.groupID) : -1;
    if (group >= mix.groupCount) return; // a group past the buses has no bus
    if (group >= 0) {
        to = {mix.groupBus + group * 2 * mix.frameCount, 2, 0, 1};
    } else {
        const std::int64_t start = track.routing.outputChannelStart;
        to = {mix.output, mix.outputChannelCount, channelOffset(start, mix.outputChannelCount),
              twoChannels ? channelOffset(start + 1, mix.outputChannelCount) : -1};
    }
    if (to.left < 0 && to.right < 0) return;

    const std::int64_t offset = saturatedInt64(std::round(mix.rate * track.mediaOffsetSeconds));
    const FrameSpan span = mediaFrameSpan(mix.samplePosition, mix.frameCount, offset, pcm.frames());
    if (span.end <= span.first) return;
    const std::int64_t firstMediaFrame = mix.samplePosition + span.first - offset;
    const float* media = pcm.interleavedSamples().data() + firstMediaFrame * pcm.channelCount();
    // Each track's media lie elsewhere in memory: asking for them before the gains
    // are worked out lets the memory answer meanwhile.
    const auto* bytes = reinterpret_cast<const char*>(media);
    const std::int64_t byteCount = (span.end - span.first) * pcm.channelCount() * std::int64_t{sizeof(float)};
    for (std::int64_t offset = 0; offset < byteCount; offset += 64) __builtin_prefetch(bytes + offset);

    const auto add = [&](auto&& gainsAt) {
        if (twoChannels)
            addStereoFrames(media, pcm.channelCount(), span, to, gainsAt);
        else
            addMonoFrames(media, pcm.channelCount(), span, to, gainsAt);
    };
    const AutomationLane* volume = track.activeAutomationLane(AutomatableParameter::volume);
    const AutomationLane* pan = twoChannels ? track.activeAutomationLane(AutomatableParameter::pan) : nullptr;
    const AutomationLane* mute = track.activeAutomationLane(AutomatableParameter::mute);
    if (!volume && !pan && !mute) {
        const PanGains fixedPan = twoChannels ? panGains(track.mix.pan) : PanGains{};
        add(FixedGains{{false, mixGain(mix.loudness * track.mix.volume), fixedPan}});
        return;
    }
    AutomatedGains automated{std::nullopt,       std::nullopt, std::nullopt, track.mix, mix.loudness,
                             mix.samplePosition, mix.rate,     twoChannels,  span.end};
    if (volume) automated.volume.emplace(*volume, track.mix.volume);
    if (pan) automated.pan.emplace(*pan, track.mix.pan);
    if (mute) automated.mute.emplace(*mute, 0);
    add(automated);
}

/// Sends each group's bus through its volume and pan (or its mono fold-down) to
/// its output channels.
void mixGroups(const MixContext& mix) {
    const std::int64_t n = mix.frameCount;
    const std::int64_t C = mix.outputChannelCount;
    const auto count = std::min(static_cast<std::int64_t>(mix.showGroups.size()), mix.groupCount);
    for (std::int64_t j = 0; j < count; ++j) {
        const TrackGroup& group = mix.showGroups[static_cast<std::size_t>(j)];
        if (group.mix.isMuted) continue;
        const bool mono = group.outputLayout == GroupOutputLayout::mono;
        const std::int64_t first = channelOffset(group.outputChannel(0), C);
        const std::int64_t second = mono ? -1 : channelOffset(group.outputChannel(1), C);
        if (first < 0 && second < 0) continue;

        const float volume = mixGain(group.mix.volume);
        const PanGains pan = panGains(group.mix.pan);
        const float* bus = mix.groupBus + j * 2 * n;
        for (std::int64_t k = 0; k < n; ++k) {
            const float l = bus[2 * k] * volume;
            const float r = bus[2 * k + 1] * volume;
            float* frame = mix.output + k * C;
            if (mono) {
                frame[first] += (l + r) * 0.5f;
                continue;
            }
            if (first >= 0) frame[first] += pan.left * l;
            if (second >= 0) frame[second] += pan.right * r;
        }
    }
}

} // namespace

void mixSong(const Song& song, const std::vector<TrackGroup>& showGroups, const PCMByTrackID& media, double sampleRate,
             std::int64_t samplePosition, std::int64_t frameCount, std::int64_t outputChannelCount, float* groupBus,
             std::int64_t groupCount, float* output, bool clickEnabled) {
    if (frameCount < 1) return;
    groupCount = std::max<std::int64_t>(groupCount, 0);
    std::fill(groupBus, groupBus + groupCount * 2 * frameCount, 0.0f);

    const MixContext mix{showGroups,
                         song.loudnessLinearGain(),
                         atLeast(sampleRate, 1),
                         samplePosition,
                         frameCount,
                         outputChannelCount,
                         groupBus,
                         groupCount,
                         output};
    for (const TrackDefinition& track : song.tracks) {
        if (!carriesSound(track.kind, clickEnabled) || track.mix.isMuted) continue;
        const auto found = media.find(track.id);
        if (found == media.end()) continue;
        mixTrack(track, found->second, mix);
    }
    mixGroups(mix);
}

void applyPan(float& left, float& right, double pan) {
    const PanGains gains = panGains(pan);
    left *= gains.left;
    right *= gains.right;
}

void measurePreFaderGroupPeaks(const float* groupBus, std::int64_t groupCount, std::int64_t frameCount, float* into) {
    for (std::int64_t j = 0; j < groupCount; ++j)
        ChannelPeaks::measure(groupBus + j * 2 * frameCount, frameCount, 2, 2, into + 2 * j);
}

} // namespace cadenzio::TrackMixer
