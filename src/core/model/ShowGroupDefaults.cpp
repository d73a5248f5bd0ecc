#include "core/model/ShowGroupDefaults.hpp"

#include "core/localization/Localization.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/model/SongNormalization.hpp"
#include "core/product/CadenzioConstants.hpp"

#include <algorithm>

namespace cadenzio::ShowGroupDefaults {
namespace {

constexpr auto defaultGroupCount = static_cast<std::size_t>(CadenzioConstants::defaultGroupCount);
constexpr auto maxGroupsPerSong = static_cast<std::size_t>(CadenzioConstants::maxGroupsPerSong);

/// A group with unity mix, no device and no explicit patch.
TrackGroup plainGroup(std::int64_t number, GroupOutputLayout layout, int channelStart) {
    return TrackGroup{Uuid::random(), L("Group %ld", number), OutputRouting{std::nullopt, channelStart},
                      layout,         GroupMixState{},        std::nullopt};
}

/// The position of the first group with that id, if any.
std::optional<std::size_t> positionOf(const std::vector<TrackGroup>& groups, const Uuid& id) {
    const TrackGroup* found = firstWithID(groups, id);
    if (!found) return std::nullopt;
    return static_cast<std::size_t>(found - groups.data());
}

} // namespace

std::vector<TrackGroup> makeDefaultGroups(std::int64_t count) {
    const int lastChannel = CadenzioConstants::maxPatchOutputChannels - 1;
    std::vector<TrackGroup> groups;
    const std::int64_t total = std::min<std::int64_t>(count, CadenzioConstants::maxGroupsPerSong);
    for (int k = 1; k <= total; ++k) {
        if (k == 1)
            groups.push_back(plainGroup(k, GroupOutputLayout::stereo, 0));
        else
            groups.push_back(plainGroup(k, GroupOutputLayout::mono, std::min(k, lastChannel)));
    }
    return groups;
}

std::vector<TrackGroup> paddedToFullCount(std::vector<TrackGroup> groups) {
    if (groups.empty()) return groups;
    while (groups.size() < defaultGroupCount) groups.push_back(makeAddedGroup(std::ssize(groups) + 1));
    return groups;
}

TrackGroup makeAddedGroup(std::int64_t number) {
    TrackGroup group = plainGroup(number, GroupOutputLayout::mono, 0);
    group.setOutputChannels({-1});
    return group;
}

bool canAddGroup(const std::vector<TrackGroup>& groups) { return groups.size() < maxGroupsPerSong; }

bool canRemoveGroup(const Uuid& id, const std::vector<TrackGroup>& groups, const std::vector<Song>& songs) {
    if (groups.size() <= defaultGroupCount || groups.back().id != id) return false;
    return std::none_of(songs.begin(), songs.end(), [&id](const Song& song) {
        return std::any_of(song.tracks.begin(), song.tracks.end(),
                           [&id](const TrackDefinition& track) { return track.groupID == id; });
    });
}

Song stripLegacySongGroups(Song song, const std::vector<TrackGroup>& showGroups) {
    song = SongNormalization::ensuringTrackAssignments(std::move(song), showGroups);
    song.groups.clear();
    return song;
}

GroupsAndSongs migrateLegacyGroups(std::vector<TrackGroup> showGroups, std::vector<Song> songs) {
    if (showGroups.empty()) {
        showGroups = makeDefaultGroups(defaultGroupCount);
        if (!songs.empty()) {
            const std::vector<TrackGroup>& legacy = songs.front().groups;
            std::copy_n(legacy.begin(), std::min(legacy.size(), showGroups.size()), showGroups.begin());
        }
        for (Song& song : songs) {
            for (TrackDefinition& track : song.tracks) {
                if (!track.groupID || positionOf(showGroups, *track.groupID)) continue;
                const auto position = positionOf(song.groups, *track.groupID);
                if (position && *position < showGroups.size()) track.groupID = showGroups[*position].id;
            }
        }
    }
    for (Song& song : songs) song = stripLegacySongGroups(std::move(song), showGroups);
    return {std::move(showGroups), std::move(songs)};
}

} // namespace cadenzio::ShowGroupDefaults
