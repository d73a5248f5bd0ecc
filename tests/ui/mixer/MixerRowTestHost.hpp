// A host for the mixer row tests: groups with varied layouts, patches and mixes,
// meter readings per group and channel, and every callback recorded.
#pragma once

#include "ui/mixer/qt/MixerStripRowView.hpp"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cadenzio::test {

// Stands in for the application behind a row. Tests set the plain fields, hand options() to a view
// or cell, and read the recorded calls afterwards. The closures keep the host's address, so the
// host must outlive whatever holds them and must not be copied or moved in their place.
struct MixerRowTestHost {
    /// `count` groups: every third one mono, every fifth one muted, stereo pairs
    /// patched from output 1 on, the seventh group unpatched.
    static std::vector<TrackGroup> groups(int count) {
        std::vector<TrackGroup> groups;
        for (int i = 0; i < count; ++i) {
            TrackGroup group;
            group.id = Uuid::random();
            group.name = "Group " + std::to_string(i + 1);
            // Groups 3, 6, 9 and so on are mono. Group 15 (i = 14) is the first that is both mono
            // and muted.
            group.outputLayout = i % 3 == 2 ? GroupOutputLayout::mono : GroupOutputLayout::stereo;
            group.mix.volume = 1;
            group.mix.pan = 0;
            group.mix.isMuted = i % 5 == 4;
            // Mono groups also take a step of two, so the third group starts at channel 4 and the
            // fourth at 6.
            group.routing.outputChannelStart = 2 * i;
            // The seventh group is stereo, since 6 % 3 is 0, and so needs two entries. The
            // explicit patch takes precedence over the routing start of 12 set above.
            if (i == 6) group.outputChannels = std::vector<int>{-1, -1};
            groups.push_back(group);
        }
        return groups;
    }

    MixerStripRowView::Options options() {
        // The song, groups, selection and permission to add are copied now, so changing those
        // fields later needs a new call. The closures read the host when they run and see later
        // changes to readings, members and the permission to remove.
        MixerStripRowView::Options options;
        options.songID = songID;
        options.groups = groupList;
        options.selectedGroupID = selected;
        options.memberCount = [this](const Uuid& id) {
            // Counted so that a test can tell how often the row asks.
            ++memberCountCalls;
            return members.count(id) ? members.at(id) : 0;
        };
        options.meterTravel = [this](const Uuid& id, GroupMeterChannel channel) {
            // A channel without a stored reading is silent, so tests list only the ones they need.
            const auto found = travels.find({id, channel});
            return found == travels.end() ? 0.0 : found->second;
        };
        options.meterIsClipping = [this](const Uuid& id, GroupMeterChannel channel) {
            return clips.count({id, channel}) > 0;
        };
        // The callbacks from here on only record. They leave groupList and selected as they are,
        // so a test must apply a change itself before the row can show it.
        options.onSelectGroup = [this](const Uuid& id) { selections.push_back(id); };
        options.onRenameGroup = [this](const Uuid& id, const std::string& name) { renames.emplace_back(id, name); };
        options.onVolumeChange = [this](const Uuid& id, double gain) { volumes.emplace_back(id, gain); };
        options.onPanChange = [this](const Uuid& id, double pan) { pans.emplace_back(id, pan); };
        options.onMuteChange = [this](const Uuid& id, bool muted) { mutes.emplace_back(id, muted); };
        options.onOutputLayoutChange = [this](const Uuid& id, GroupOutputLayout layout) {
            layouts.emplace_back(id, layout);
        };
        options.onAddGroup = [this] { ++adds; };
        options.canAddGroup = canAdd;
        options.canRemoveGroup = [this](const Uuid& id) {
            // Questions are kept apart from removals, because asking for permission does not
            // remove anything.
            removableAsked.push_back(id);
            return removable;
        };
        options.onRemoveGroup = [this](const Uuid& id) { removals.push_back(id); };
        return options;
    }

    // Chosen once per host, so repeated calls to options() describe the same song.
    std::optional<Uuid> songID = Uuid::random();
    std::vector<TrackGroup> groupList;
    std::optional<Uuid> selected;
    bool canAdd = true;
    bool removable = true;
    std::map<Uuid, int> members;
    std::map<std::pair<Uuid, GroupMeterChannel>, double> travels;
    std::set<std::pair<Uuid, GroupMeterChannel>> clips;

    int memberCountCalls = 0;
    std::vector<Uuid> selections;
    std::vector<std::pair<Uuid, std::string>> renames;
    std::vector<std::pair<Uuid, double>> volumes;
    std::vector<std::pair<Uuid, double>> pans;
    std::vector<std::pair<Uuid, bool>> mutes;
    std::vector<std::pair<Uuid, GroupOutputLayout>> layouts;
    int adds = 0;
    std::vector<Uuid> removableAsked;
    std::vector<Uuid> removals;
};

} // namespace cadenzio::test
