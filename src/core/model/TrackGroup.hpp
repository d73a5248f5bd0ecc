// An output group: a bus of the show with its own volume, pan and mute, patched
// to one output channel (mono) or two (stereo). Tracks point at it by id.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/GroupMixState.hpp"
#include "core/model/GroupOutputLayout.hpp"
#include "core/model/OutputRouting.hpp"

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct TrackGroup {
    Uuid id;
    std::string name;
    OutputRouting routing;
    GroupOutputLayout outputLayout = GroupOutputLayout::stereo;
    GroupMixState mix;
    /// Explicit patch: one output channel per side of the layout (left first), -1
    /// for an unpatched side. Absent: the channels from `routing.outputChannelStart` on.
    std::optional<std::vector<int>> outputChannels;

    /// 2 for a stereo group, 1 for a mono group.
    int channelCount() const;
    /// The output channel of a side (0 left or only, 1 right), -1 when unpatched.
    /// Without an explicit patch: the channel start plus the side, unchecked.
    int outputChannel(int side) const;
    /// The patch with exactly `channelCount()` entries, -1 for an unpatched side.
    std::vector<int> resolvedOutputChannels() const;
    /// Stores the channels, cut or padded with -1 to the layout and with every
    /// negative entry as -1, as the explicit patch; the first patched entry
    /// becomes the channel start.
    void setOutputChannels(const std::vector<int>& channels);
    /// Changes the layout and re-patches: a stereo group keeps its first side; a
    /// mono group turned stereo also takes the next channel when it is below
    /// `maxChannels` and the right side had none.
    void setLayout(GroupOutputLayout layout, int maxChannels);

    bool operator==(const TrackGroup&) const = default;
};

template <>
struct JsonCodec<TrackGroup> {
    static JsonValue encode(const TrackGroup& group);
    static TrackGroup decode(const JsonReader& reader);
};

} // namespace cadenzio
