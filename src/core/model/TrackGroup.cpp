/*
 * Resolves which output channels a group plays on and keeps the two descriptions of that patch in
 * step. An explicit channel list wins over the routing's channel start; without one, channels
 * count up from the start. Changing the layout or the channels goes through one setter, which
 * stores a list of the layout's length and copies its first patched channel back to the routing.
 */
#include "core/model/TrackGroup.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

/// `start + offset`, saturated instead of overflowing.
int channelAfter(int start, int offset) { return saturatedInt(std::int64_t{start} + offset); }

/// The first `count` entries, padded with -1, every negative entry as -1.
std::vector<int> patchOfLength(const std::vector<int>& channels, int count) {
    std::vector<int> patch(static_cast<std::size_t>(count), -1);
    for (std::size_t i = 0; i < patch.size() && i < channels.size(); ++i)
        if (channels[i] >= 0) patch[i] = channels[i];
    return patch;
}

} // namespace

int TrackGroup::channelCount() const { return outputLayout == GroupOutputLayout::stereo ? 2 : 1; }

int TrackGroup::outputChannel(int side) const {
    if (!outputChannels) return channelAfter(routing.outputChannelStart, side);
    if (side < 0 || static_cast<std::size_t>(side) >= outputChannels->size()) return -1;
    const int channel = (*outputChannels)[static_cast<std::size_t>(side)];
    return channel >= 0 ? channel : -1;
}

std::vector<int> TrackGroup::resolvedOutputChannels() const {
    // A stored list may have another length than the layout, since decoding keeps it as read, so
    // it is fitted on each call.
    if (outputChannels) return patchOfLength(*outputChannels, channelCount());
    const int start = routing.outputChannelStart;
    if (outputLayout == GroupOutputLayout::mono) return {start};
    return {start, channelAfter(start, 1)};
}

void TrackGroup::setOutputChannels(const std::vector<int>& channels) {
    outputChannels = patchOfLength(channels, channelCount());
    // With no patched entry the channel start keeps its former value: {-1, 5} sets it to 5, {-1,
    // -1} leaves it.
    for (int channel : *outputChannels) {
        if (channel >= 0) {
            routing.outputChannelStart = channel;
            break;
        }
    }
}

void TrackGroup::setLayout(GroupOutputLayout layout, int maxChannels) {
    // Read before the layout changes, because the length of the result depends on it: a mono patch
    // {3} must yield one channel here.
    const std::vector<int> resolved = resolvedOutputChannels();
    outputLayout = layout;
    const int left = resolved.empty() ? -1 : resolved[0];
    if (layout == GroupOutputLayout::mono) {
        setOutputChannels({left});
        return;
    }
    int right = resolved.size() > 1 ? resolved[1] : -1;
    // From mono {3} with `maxChannels` 8 this gives {3, 4}; with 4, channel 4 is out of range and
    // the right side stays -1. The 64-bit sum cannot overflow, even for the largest int.
    if (right < 0 && left >= 0 && std::int64_t{left} + 1 < maxChannels) right = left + 1;
    setOutputChannels({left, right});
}

JsonValue JsonCodec<TrackGroup>::encode(const TrackGroup& group) {
    return JsonObjectWriter()
        .put("id", group.id)
        .put("name", group.name)
        .put("routing", group.routing)
        .put("outputLayout", group.outputLayout)
        .put("mix", group.mix)
        .put("outputChannels", group.outputChannels)
        .take();
}

TrackGroup JsonCodec<TrackGroup>::decode(const JsonReader& reader) {
    TrackGroup group;
    group.id = reader.required<Uuid>("id");
    group.name = reader.required<std::string>("name");
    group.routing = reader.required<OutputRouting>("routing");
    group.outputLayout = reader.required<GroupOutputLayout>("outputLayout");
    group.mix = reader.required<GroupMixState>("mix");
    group.outputChannels = reader.optional<std::vector<int>>("outputChannels");
    return group;
}

} // namespace cadenzio
