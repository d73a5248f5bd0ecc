// The groups that judge the show itself: saving, files, structure, sound card,
// routing and mutes.
#include "core/localization/Localization.hpp"
#include "core/preflight/PreflightFindingGroups.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace cadenzio::PreflightFindingGroups {
namespace {

/// Lists in a detail name at most this many entries.
constexpr std::size_t listCap = 6;

using Action = PreflightAction;

// The kinds whose tracks need a recording to be heard or seen. MIDI and click tracks are left out,
// so a caller that also wants click tracks has to add that kind itself, as `routingFindings` does.
bool isAudioOrVideo(TrackKind kind) {
    return kind == TrackKind::audioMono || kind == TrackKind::audioStereo || kind == TrackKind::video;
}

/// The entries of a group's patch that lead to an output, in patch order.
std::vector<int> connectedOutputs(const std::vector<int>& patch) {
    // A negative entry means the side leads nowhere and is dropped. Duplicates stay in, because
    // `routingFindings` compares the size of this result with the size of the patch to detect a
    // side that is not connected.
    std::vector<int> connected;
    for (const int output : patch)
        if (output >= 0) connected.push_back(output);
    return connected;
}

/// One-based output numbers: "5–6" for a pair of neighbours, else "5 + 8" or "4".
std::string outputList(const std::vector<int>& connected) {
    // Widened to 64 bits before adding one, which keeps the largest `int` from overflowing and
    // gives `%ld` the argument type used throughout.
    const auto number = [](int output) { return format("%ld", {static_cast<std::int64_t>(output) + 1}); };
    // Only an ascending pair becomes a range: {4, 5} gives "5–6", while {5, 4} gives "6 + 5" and
    // {4, 7} gives "5 + 8".
    if (connected.size() == 2 && static_cast<std::int64_t>(connected[1]) == connected[0] + std::int64_t{1})
        return number(connected[0]) + "\u2013" + number(connected[1]);
    std::string list;
    for (const int output : connected) {
        if (!list.empty()) list += " + ";
        list += number(output);
    }
    return list;
}

// Any status other than `missing` gets the damaged text, so callers must filter out `ok` first, as
// `fileFindings` does.
std::string badFileLine(const std::string& trackName, PreflightFileStatus status) {
    return status == PreflightFileStatus::missing ? L("%@ – the file is missing", trackName)
                                                  : L("%@ – the file is damaged or cannot be read", trackName);
}

} // namespace

// Gives at most one finding. A show that was never saved outranks unsaved changes, and a saved
// show without changes gives nothing, not even an `ok` finding.
Findings saveFindings(const PreflightEnvironment& environment) {
    if (!environment.isShowSaved)
        return {{"show-not-saved", PreflightSeverity::problem, L("The show has not been saved yet"),
                 L("The recordings cannot be checked before the show is saved. Save it first."), Action::SaveShow{}}};
    if (environment.hasUnsavedChanges)
        return {{"unsaved", PreflightSeverity::warning, L("There are unsaved changes"),
                 L("Changes made since the last save are not in the file on the disk."), Action::SaveShow{}}};
    return {};
}

Findings fileFindings(const ShowDocument& document, const PreflightEnvironment& environment,
                      const PreflightChecker::FileStatusTable& fileStatus) {
    // Before the first save `saveFindings` already reports the problem. Without this return,
    // listed files that have no status would add a second message about recordings that were not
    // read.
    if (!environment.isShowSaved) return {};
    // The files of `PreflightChecker::files`, song by song in the same order.
    Findings findings;
    std::int64_t listed = 0;
    std::int64_t unread = 0;
    // A set, because a song is entered once for each of its files but must count once in the "%ld
    // files in %ld songs" text. Songs without files to read do not count.
    std::unordered_set<Uuid> songsWithFiles;
    for (const Song& song : document.songs) {
        std::vector<std::string> lines;
        std::int64_t badCount = 0;
        for (const TrackDefinition& track : song.tracks) {
            if (!isReadByTheCheck(track)) continue;
            ++listed;
            songsWithFiles.insert(song.id);
            const auto status = fileStatus.find(track.id);
            // No entry means the file was not read. It counts for the whole show rather than for
            // its song, and is not a bad file, so it leads to the single warning below and not to
            // a problem.
            if (status == fileStatus.end()) {
                ++unread;
                continue;
            }
            if (status->second == PreflightFileStatus::ok) continue;
            ++badCount;
            // Only the lines are capped; `badCount` goes on counting. With 8 bad files the detail
            // holds six lines followed by "… and 2 more", while the title says 8.
            if (lines.size() < listCap) lines.push_back(badFileLine(track.name, status->second));
        }
        // A song whose files are all fine or merely unread gets no finding of its own.
        if (badCount == 0) continue;
        if (badCount > static_cast<std::int64_t>(listCap))
            lines.push_back(L("… and %ld more", badCount - static_cast<std::int64_t>(listCap)));
        std::string detail;
        for (const std::string& line : lines) {
            if (!detail.empty()) detail += '\n';
            detail += line;
        }
        findings.push_back({findingID("files-", song.id), PreflightSeverity::problem,
                            L("Song “%@”: %ld track(s) cannot be played", song.title, badCount), std::move(detail),
                            Action::ShowSong{song.id}});
    }

    // A file that was not read (the reading was stopped, or the host skipped it)
    // is never reported as read completely.
    if (unread > 0) {
        // Stands beside the problems of single songs, since some files may have been read and
        // found bad while others were not reached.
        findings.push_back({"files-unchecked", PreflightSeverity::warning, L("%ld recording(s) were not read", unread),
                            L("The check did not read them to the end, so it cannot tell whether they play. Run "
                              "the check again."),
                            std::nullopt});
    } else if (findings.empty() && listed > 0) {
        // Needs all three conditions: nothing unread, no bad file and at least one file listed. A
        // show without media therefore gets no claim that its recordings can be played.
        findings.push_back({"files-ok", PreflightSeverity::ok, L("All recordings can be played"),
                            L("%ld files in %ld songs were read completely.", listed,
                              static_cast<std::int64_t>(songsWithFiles.size())),
                            std::nullopt});
    }
    return findings;
}

// Gives at most one finding per song: either the song has no tracks at all, or its audio and video
// tracks without a recording are named together. Pause entries are expected to be empty and are
// passed over.
Findings structureFindings(const ShowDocument& document) {
    Findings findings;
    for (const Song& song : document.songs) {
        if (song.isPause) continue;
        if (song.tracks.empty()) {
            findings.push_back({findingID("song-empty-", song.id), PreflightSeverity::warning,
                                L("Song “%@” has no tracks", song.title),
                                L("It will be silent. Add tracks or delete the song."), Action::ShowSong{song.id}});
            continue;
        }
        std::vector<const std::string*> withoutRecording;
        // MIDI and click tracks are not named here, since they can work without a recording;
        // `midiFindings` judges the MIDI ones.
        for (const TrackDefinition& track : song.tracks)
            if (isAudioOrVideo(track.kind) && !track.hasMedia()) withoutRecording.push_back(&track.name);
        if (!withoutRecording.empty())
            findings.push_back({findingID("song-empty-tracks-", song.id), PreflightSeverity::warning,
                                L("Song “%@” has tracks without a recording", song.title),
                                joinedNames(withoutRecording, listCap), Action::ShowSong{song.id}});
    }
    return findings;
}

// Works from the general to the particular. Without a selected, running card there is one problem
// and nothing else, because the outputs of a card that does not run say nothing useful about the
// groups.
Findings audioFindings(const ShowDocument& document, const PreflightEnvironment& environment) {
    if (!environment.audioDeviceName)
        return {{"audio-none", PreflightSeverity::problem, L("No sound card is selected"),
                 L("Choose it in Settings → Audio."), Action::OpenAudioSettings{}}};
    const std::string& name = *environment.audioDeviceName;
    if (!environment.audioDeviceRunning)
        return {{"audio-not-running", PreflightSeverity::problem, L("The sound card is not connected"),
                 L("“%@” is selected, but it does not run. Plug it in or choose another one.", name),
                 Action::OpenAudioSettings{}}};

    Findings findings;
    const std::optional<std::int64_t> channelCount = environment.audioDeviceChannelCount;
    // With an unknown channel count no group can be judged, so the check is skipped and the card
    // gets its `ok` finding without the detail about outputs.
    if (channelCount) {
        // Takes the groups of all tracks, including those in pause entries and those without a
        // recording, which is wider than the selection in `routingFindings`. Groups that no track
        // refers to are not judged.
        std::unordered_set<Uuid> usedGroups;
        for (const Song& song : document.songs)
            for (const TrackDefinition& track : song.tracks)
                if (track.groupID) usedGroups.insert(*track.groupID);
        for (const TrackGroup& group : document.groups) {
            if (!usedGroups.contains(group.id)) continue;
            const std::vector<int> connected = connectedOutputs(group.resolvedOutputChannels());
            // Outputs are zero-based, so the highest one plus one is the number of channels the
            // card must have. A group on {4, 5} needs 6: a card with 4 outputs gives a problem
            // naming "5–6". A group without any connection needs 0 and passes here;
            // `routingFindings` reports it.
            const std::int64_t needed =
                connected.empty() ? 0 : std::int64_t{*std::max_element(connected.begin(), connected.end())} + 1;
            if (*channelCount >= needed) continue;
            findings.push_back(
                {findingID("audio-channels-", group.id), PreflightSeverity::problem,
                 L("Group “%@” plays on an output the card does not have", group.name),
                 L("It is set to output %@, but the card has only %ld outputs.", outputList(connected), *channelCount),
                 Action::OpenPatchOutput{}});
        }
    }
    // The `ok` finding appears only when no group asks for too many outputs, so it cannot stand
    // beside a channel problem.
    if (findings.empty()) {
        std::optional<std::string> detail;
        if (channelCount)
            detail = L("%ld outputs. Check by ear that every group plays on the right output.", *channelCount);
        findings.push_back(
            {"audio-ok", PreflightSeverity::ok, L("Sound card: %@", name), std::move(detail), std::nullopt});
    }
    return findings;
}

// Runs in two passes. The first walks the tracks, reports those without a group and collects the
// groups in use; the second checks the patch of each collected group and notes who uses which
// output, from which the shared outputs follow.
Findings routingFindings(const ShowDocument& document) {
    // The first group of an id counts, should the document repeat one.
    std::unordered_map<Uuid, const TrackGroup*> groups;
    for (const TrackGroup& group : document.groups) groups.emplace(group.id, &group);

    Findings findings;
    // `used` keeps the order in which the tracks first refer to the groups, and `seen` keeps each
    // group in it once. A group entered twice would repeat its findings and seem to share its
    // outputs with itself.
    std::vector<const TrackGroup*> used;
    std::unordered_set<Uuid> seen;
    for (const Song& song : document.songs) {
        if (song.isPause) continue;
        for (const TrackDefinition& track : song.tracks) {
            // A click track needs no recording to be routed, while an audio or video track without
            // one makes no sound and is left to `structureFindings`.
            const bool routed = (isAudioOrVideo(track.kind) && track.hasMedia()) || track.kind == TrackKind::click;
            if (!routed) continue;
            // A group id that matches no group in the document is treated exactly like a track
            // without a group.
            const auto group = track.groupID ? groups.find(*track.groupID) : groups.end();
            if (group == groups.end()) {
                findings.push_back({findingID("track-no-group-", track.id), PreflightSeverity::warning,
                                    L("Track “%@” is in no group", track.name),
                                    L("Song “%@”. It plays straight to outputs 1–2, outside the groups.", song.title),
                                    Action::ShowTrack{song.id, track.id}});
            } else if (seen.insert(group->first).second) {
                used.push_back(group->second);
            }
        }
    }

    // An ordered map, so shared outputs are reported by ascending output number. The names are
    // pointers into the document, which outlives this call.
    std::map<int, std::vector<const std::string*>> usersByOutput;
    for (const TrackGroup* group : used) {
        const std::vector<int> patch = group->resolvedOutputChannels();
        const std::vector<int> connected = connectedOutputs(patch);
        // A wholly unconnected group is silent and therefore a problem. The `continue` spares it
        // the milder one-side warning, which its empty list would also trigger.
        if (connected.empty()) {
            findings.push_back({findingID("group-unpatched-", group->id), PreflightSeverity::problem,
                                L("Group “%@” is not connected to any output", group->name),
                                L("Its tracks are silent. Connect it in Patch Output."), Action::OpenPatchOutput{}});
            continue;
        }
        // Dropped entries make the list shorter than the patch: {2, -1} leaves one of two, so one
        // side is not connected.
        if (connected.size() < patch.size())
            findings.push_back({findingID("group-half-", group->id), PreflightSeverity::warning,
                                L("Group “%@” has one side not connected", group->name),
                                L("Only one of its two outputs is connected in Patch Output."),
                                Action::OpenPatchOutput{}});
        // A group may send both sides to the same output, such as {2, 2}. Without removing the
        // duplicate it would be entered twice for output 2 and be reported as sharing it with
        // itself.
        std::vector<int> distinct = connected;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (const int output : distinct) usersByOutput[output].push_back(&group->name);
    }
    for (const auto& [output, users] : usersByOutput) {
        if (users.size() < 2) continue;
        // The id carries the zero-based output and the title the one-based number: output 4 gives
        // "output-shared-4" and "Output 5". All users are named, without the cap used for track
        // lists.
        findings.push_back({"output-shared-" + format("%d", {output}), PreflightSeverity::warning,
                            L("Output %ld is used by several groups", std::int64_t{output} + 1),
                            joinedNames(users, std::nullopt), Action::OpenPatchOutput{}});
    }
    return findings;
}

// Reports muted groups first, then muted tracks gathered into one finding per song, then the
// click. There is no `ok` finding, so an empty result means that nothing is muted.
Findings muteFindings(const ShowDocument& document, const PreflightEnvironment& environment) {
    Findings findings;
    // Covers all groups of the document, whether or not a track uses them.
    for (const TrackGroup& group : document.groups)
        if (group.mix.isMuted)
            findings.push_back({findingID("group-muted-", group.id), PreflightSeverity::warning,
                                L("Group “%@” is muted", group.name), std::nullopt, Action::OpenPatchOutput{}});
    for (const Song& song : document.songs) {
        if (song.isPause) continue;
        std::vector<const std::string*> muted;
        // A muted track without a recording would be silent anyway, so it is not listed.
        for (const TrackDefinition& track : song.tracks)
            if (track.mix.isMuted && track.hasMedia()) muted.push_back(&track.name);
        if (!muted.empty())
            findings.push_back({findingID("tracks-muted-", song.id), PreflightSeverity::warning,
                                L("Song “%@” has muted tracks", song.title), joinedNames(muted, listCap),
                                Action::ShowSong{song.id}});
    }
    // The global click switch matters only if some song has a click track; a show without one gets
    // no warning.
    if (!environment.clickEnabled) {
        const bool hasClick = std::any_of(document.songs.begin(), document.songs.end(), [](const Song& song) {
            return std::any_of(song.tracks.begin(), song.tracks.end(),
                               [](const TrackDefinition& track) { return track.kind == TrackKind::click; });
        });
        if (hasClick)
            findings.push_back({"click-off", PreflightSeverity::warning,
                                L("The click is switched off for the whole show"),
                                L("Turn it on with the Click button in the transport."), std::nullopt});
    }
    return findings;
}

} // namespace cadenzio::PreflightFindingGroups
