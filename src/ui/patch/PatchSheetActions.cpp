/*
 * Computes patch changes and picker entries from the groups and devices passed in; no change is
 * applied here, so the caller has to pass each one on.
 */
#include "ui/patch/PatchSheetActions.hpp"

#include "core/localization/Localization.hpp"

#include <algorithm>

namespace cadenzio::PatchSheetActions {

std::vector<PatchChange> arrangedInOrder(const std::vector<TrackGroup>& groups, int patchChannelCount) {
    // A count of zero or less is raised to 1, so the first channel still gets output 0.
    const int limit = std::max(patchChannelCount, 1);
    // Runs on across the groups: two stereo groups on three outputs give {0, 1} and {2, -1}.
    std::int64_t next = 0;
    std::vector<PatchChange> changes;
    changes.reserve(groups.size());
    for (const TrackGroup& group : groups) {
        std::vector<int> channels;
        for (int side = 0; side < group.channelCount(); ++side, ++next)
            channels.push_back(next < limit ? static_cast<int>(next) : -1);
        changes.push_back({group.id, std::move(channels), group.outputLayout});
    }
    return changes;
}

// Groups that are already unpatched are reported too, each with one -1 per channel.
std::vector<PatchChange> clearedAll(const std::vector<TrackGroup>& groups) {
    std::vector<PatchChange> changes;
    changes.reserve(groups.size());
    for (const TrackGroup& group : groups)
        changes.push_back(
            {group.id, std::vector<int>(static_cast<std::size_t>(group.channelCount()), -1), group.outputLayout});
    return changes;
}

std::vector<PatchDeviceChoice> deviceChoices(const std::vector<PatchOutputDevice>& devices) {
    std::vector<PatchDeviceChoice> choices{{std::nullopt, L("None \u2014 edit offline")}};
    for (const PatchOutputDevice& device : devices)
        choices.push_back({device.uid, L("%@ (%ld ch)", device.name, device.channels)});
    return choices;
}

} // namespace cadenzio::PatchSheetActions
