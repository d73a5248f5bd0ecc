/*
 * Decodes the tracks one by one in song order, renders the click tracks from the length of what
 * came out, and assembles a loaded song whose duration follows its media. The steps share a
 * DecodedSongMedia: a list of entries found by track id, the issues by track id, and the count-in.
 * A track that fails gets an issue and keeps an entry without audio, while a stop request leaves
 * the decode as DecodeStopped. Clicks come after the other media because their length depends on
 * them. Held audio has to be put back before assemble, which consumes the decoded media.
 */
#include "audio/engine/song/SongPreparation.hpp"

#include "audio/decoding/AudioFileDecoder.hpp"
#include "audio/decoding/DecodeStopped.hpp"
#include "audio/decoding/SoundTooLongError.hpp"
#include "audio/decoding/VideoContainerAudioDecoder.hpp"
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"
#include "audio/engine/song/PlayRegionSamples.hpp"
#include "audio/midi/MIDIScheduler.hpp"
#include "audio/synthesis/ClickSynth.hpp"
#include "audio/synthesis/DemoToneGenerator.hpp"
#include "audio/synthesis/SampleCount.hpp"
#include "core/click/ClickGrid.hpp"
#include "core/io/SafeRelativePath.hpp"
#include "core/localization/LocalizedText.hpp"
#include "core/model/ClampRules.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/model/MIDIControlEvents.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <system_error>
#include <utility>

namespace cadenzio::SongPreparation {
namespace {

// Length of the click track of a song that tells nothing about its length.
constexpr double clickSecondsWithoutMedia = 300;

// The name a message shows for a media path: its last component.
std::string shownName(std::string_view relativePath) {
    while (relativePath.size() > 1 && relativePath.back() == '/') relativePath.remove_suffix(1);
    const std::size_t slash = relativePath.find_last_of('/');
    // "stems/drums.wav" gives "drums.wav" and "stems/" gives "stems"; a path that is only "/" is
    // shown as it is.
    if (slash == std::string_view::npos || relativePath.size() == 1) return std::string(relativePath);
    return std::string(relativePath.substr(slash + 1));
}

// What decoding one track gave. All members empty means that there was nothing to read, which is
// not an error.
struct TrackDecode {
    std::optional<PCMBuffer> pcm;
    std::vector<ScheduledMIDIEvent> midiEvents;
    std::optional<LocalizedText> issue;
};

TrackDecode withIssue(LocalizedText text) { return {std::nullopt, {}, std::move(text)}; }

// Decoded audio, or the issue of a file that decoded to nothing.
TrackDecode fromAudio(PCMBuffer buffer, const std::string& name) {
    // Because an empty buffer turns into an issue here, audio from a file that reaches a track's
    // entry has at least one frame.
    if (buffer.frames() == 0) return withIssue(LocalizedText("The file is empty: %@", name));
    return {std::move(buffer), {}, std::nullopt};
}

// The media of a track whose file exists, by the track's kind.
TrackDecode decodeFile(const TrackDefinition& track, const std::filesystem::path& file, const std::string& name,
                       double targetRate, const std::stop_token& stop) {
    try {
        switch (track.kind) {
        case TrackKind::audioMono:
        case TrackKind::audioStereo: return fromAudio(AudioFileDecoder::decode(file, targetRate, stop), name);
        case TrackKind::video: {
            std::optional<PCMBuffer> sound = VideoContainerAudioDecoder::decode(file, targetRate, stop);
            // A video for which the decoder gives no sound stays empty without an issue, unlike a
            // sound of zero frames, which fromAudio reports.
            if (!sound) return {};
            return fromAudio(std::move(*sound), name);
        }
        case TrackKind::midi: {
            std::vector<ScheduledMIDIEvent> events = MIDIScheduler::events(file);
            if (events.empty())
                return withIssue(LocalizedText("The MIDI file is empty or could not be read: %@", name));
            // An event at 2 s with an offset of 1.5 s is stored at 3.5 s. Later steps rely on the
            // offset being in the event times and do not add it again.
            if (track.mediaOffsetSeconds > 0)
                for (ScheduledMIDIEvent& event : events) event.timeSeconds += track.mediaOffsetSeconds;
            return {std::nullopt, std::move(events), std::nullopt};
        }
        // These kinds read no file even when they have a path. Click tracks are filled later by
        // synthesizeClicks.
        case TrackKind::timecodeLTC:
        case TrackKind::timecodeMTC:
        case TrackKind::click: return {};
        }
    } catch (const DecodeStopped&) {
        // Passed on ahead of the general handler, so that a stop ends the whole decode instead of
        // becoming an issue of this track.
        throw;
    } catch (const SoundTooLongError& error) {
        // This handler must stay before the general one, which would lose the reason the error
        // carries. The inner text joins the file name and that reason.
        return withIssue(
            LocalizedText("The file cannot be loaded: %@", LocalizedText("“%@” – %@", name, error.message())));
    } catch (const std::exception&) {
        return withIssue(LocalizedText("The file cannot be loaded: %@", name));
    }
    return {};
}

// The media a track's file gives: nothing without a path or media folder, the
// missing-file issue (or why the file is missing, where that is known) for a path
// that leads to no file (or that would lead out of the media folder), otherwise
// the decoded file.
TrackDecode decodeTrackMedia(const TrackDefinition& track, const SongDecodeContext& context,
                             const std::stop_token& stop) {
    if (!track.hasMedia() || !context.mediaBase) return {};
    const std::string name = shownName(*track.mediaRelativePath);
    const std::optional<std::filesystem::path> file =
        SafeRelativePath::join(*context.mediaBase, *track.mediaRelativePath);
    // With an error code, exists gives false instead of throwing, so a path that cannot be
    // examined is treated as missing.
    std::error_code error;
    if (!file || !std::filesystem::exists(*file, error)) {
        const auto known = context.missingMediaIssues.find(*track.mediaRelativePath);
        return withIssue(known != context.missingMediaIssues.end() ? known->second
                                                                   : LocalizedText("File missing: %@", name));
    }
    return decodeFile(track, *file, name, context.targetRate, stop);
}

// The track must have inline events, as they are dereferenced without a check; trackMedia tests
// for them first. The offset goes into the times here, as the comparison of decode inputs assumes
// for MIDI tracks.
std::vector<ScheduledMIDIEvent> inlineEvents(const TrackDefinition& track) {
    std::vector<ScheduledMIDIEvent> events = MIDIControlEvents::wireMessages(*track.midiEvents);
    for (ScheduledMIDIEvent& event : events) event.timeSeconds += track.mediaOffsetSeconds;
    return events;
}

// Only a track without any path qualifies. One whose file is missing or fails to decode has a
// path, so it stays silent with its issue instead of getting a tone.
bool getsPlaceholderTone(const TrackDefinition& track, const SongDecodeContext& context) {
    return !track.mediaRelativePath && (track.kind == TrackKind::audioMono || track.kind == TrackKind::audioStereo) &&
           context.usesRehearsalPlaceholderAudio && context.song.durationSeconds > 0;
}

// Looks only at the last event of each entry, so it relies on the events being in time order.
// Gives 0 when there are none.
double lastEventSeconds(const std::vector<LoadedTrackMedia>& loaded) {
    double latest = 0;
    for (const LoadedTrackMedia& entry : loaded)
        if (!entry.midiEvents.empty()) latest = greaterOf(latest, entry.midiEvents.back().timeSeconds);
    return latest;
}

// Frames of a song's click track: as long as its longest audio, else its stored
// duration, else its MIDI plus a second, else five minutes. A length that only the
// document or its MIDI tells is taken up to the longest synthesized sound.
std::int64_t clickFrames(const Song& song, double rate, const std::vector<LoadedTrackMedia>& loaded) {
    std::int64_t longest = 0;
    for (const LoadedTrackMedia& entry : loaded) {
        if (!entry.pcm || entry.pcm->frames() < 1) continue;
        // Converts the length to the wanted rate: 441000 frames at 44100 Hz are 10 s, thus 480000
        // frames at 48000 Hz. The divisor is kept at 1 or more, so a buffer with a rate of 0
        // cannot cause a division by zero.
        const double frames = rate * static_cast<double>(entry.pcm->frames()) / greaterOf(1, entry.pcm->sampleRate());
        longest = std::max(longest, roundedSampleCount(frames));
    }
    if (longest > 0) return longest;
    // The cap applies only to lengths taken from the document, the MIDI events or the fallback.
    // The length of decoded audio was returned above without it.
    const auto bounded = [rate](double seconds) {
        return roundedSampleCount(rate * std::min(seconds, maxSynthesizedSeconds));
    };
    if (const std::int64_t frames = bounded(song.durationSeconds); frames > 0) return frames;
    const double lastEvent = lastEventSeconds(loaded);
    // A last event at 120 s gives 121 s of clicks; without events the fallback of 300 s applies.
    return bounded(lastEvent > 0 ? lastEvent + 1 : clickSecondsWithoutMedia);
}

// The issue of a track whose sound could not be made (the memory ran out).
LocalizedText synthesisIssue() {
    return LocalizedText("Long songs with many tracks fill the memory. Close other apps, or split very long songs.");
}

// The media of one track that is not a click track: inline MIDI events, the
// decoded file, or a placeholder tone.
LoadedTrackMedia trackMedia(const TrackDefinition& track, const SongDecodeContext& context,
                            std::map<Uuid, LocalizedText>& issues, const std::stop_token& stop) {
    LoadedTrackMedia entry{track.id, std::nullopt, {}};
    // Inline events take precedence over a media path: the file of such a track is neither read
    // nor reported missing. SongMediaFiles::of skips the same tracks, and the two conditions have
    // to stay in agreement.
    if (track.kind == TrackKind::midi && track.midiEvents) {
        entry.midiEvents = inlineEvents(track);
        return entry;
    }
    TrackDecode media = decodeTrackMedia(track, context, stop);
    if (media.issue) issues.insert_or_assign(track.id, std::move(*media.issue));
    entry.pcm = std::move(media.pcm);
    entry.midiEvents = std::move(media.midiEvents);
    if (!entry.pcm && getsPlaceholderTone(track, context))
        entry.pcm = DemoToneGenerator::buffer(track, context.song.durationSeconds, context.targetRate);
    return entry;
}

// The song's click tracks and count-in, rendered to its decoded media. Clicks
// come whole or not at all: no click track keeps a part of them.
void renderClicks(const SongDecodeContext& context, DecodedSongMedia& decoded) {
    try {
        decoded.countIn = synthesizeClicks(context.song, context.targetRate, decoded.loaded);
    } catch (const std::exception&) {
        // Some click tracks may already have been filled when the exception came, so the entries
        // of all click tracks with settings are emptied and each gets the issue. Other tracks keep
        // their media.
        for (LoadedTrackMedia& entry : decoded.loaded) {
            const TrackDefinition* track = firstWithID(context.song.tracks, entry.trackID);
            if (!track || track->kind != TrackKind::click || !track->click) continue;
            entry = {entry.trackID, std::nullopt, {}};
            decoded.issues.insert_or_assign(entry.trackID, synthesisIssue());
        }
    }
}

// A track whose audio comes from its media file: an audio track, or the sound of a video.
bool readsAudioFile(const TrackDefinition& track) {
    return track.mediaRelativePath && (track.kind == TrackKind::audioMono || track.kind == TrackKind::audioStereo ||
                                       track.kind == TrackKind::video);
}

} // namespace

DecodedSongMedia decodeSongMedia(const SongDecodeContext& context, std::stop_token stop) {
    DecodedSongMedia decoded;
    for (const TrackDefinition& track : context.song.tracks) {
        // Checked before each track, as a track that reads no file would not notice the stop
        // itself.
        if (stop.stop_requested()) throw DecodeStopped();
        try {
            decoded.loaded.push_back(trackMedia(track, context, decoded.issues, stop));
        } catch (const DecodeStopped&) {
            throw;
        } catch (const std::exception&) {
            decoded.issues.insert_or_assign(track.id, synthesisIssue());
            // The failed track still gets an entry, so that the list holds one for each track in
            // song order and synthesizeClicks can find a click track by its id. Failures inside
            // decodeFile were turned into issues there; this handler takes the rest, such as a
            // placeholder tone for which memory ran out.
            decoded.loaded.push_back({track.id, std::nullopt, {}});
        }
    }
    // A stop may have come during the last track; without this check the clicks would still be
    // rendered for a result nobody wants.
    if (stop.stop_requested()) throw DecodeStopped();
    renderClicks(context, decoded);
    return decoded;
}

// Goes through the decoded entries and swaps in held audio where it is longer. A track takes part
// only if its id and media path are the same in both songs and the held buffer has the target
// rate.
bool keepHeldAudio(const SongDecodeContext& context, DecodedSongMedia& decoded, const LoadedSong& held,
                   const SongDecodeContext& heldFrom) {
    bool kept = false;
    for (LoadedTrackMedia& entry : decoded.loaded) {
        const TrackDefinition* track = firstWithID(context.song.tracks, entry.trackID);
        if (!track || !readsAudioFile(*track)) continue;
        // The same file, as the held song was decoded from it.
        const TrackDefinition* before = firstWithID(heldFrom.song.tracks, entry.trackID);
        if (!before || before->mediaRelativePath != track->mediaRelativePath) continue;
        const auto audio = held.pcmByTrackID().find(entry.trackID);
        // Frame counts are compared directly below, and the held buffer is used without
        // conversion, so both must have the same rate. Half a hertz allows for rounding: audio
        // held at 44100 Hz is not used for a target of 48000 Hz.
        if (audio == held.pcmByTrackID().end() || audio->second.frames() < 1 ||
            std::abs(audio->second.sampleRate() - context.targetRate) > 0.5)
            continue;
        // Only length decides. With 480000 frames held, a decode of 480000 or more stays, while
        // one of 240000, or none at all, is replaced.
        if (entry.pcm && entry.pcm->frames() >= audio->second.frames()) continue;
        // An issue from the decode says more precisely what went wrong, so it is not overwritten.
        // The text is chosen before the next step replaces entry.pcm, whose presence tells a
        // shortened file from an unreadable one.
        if (!decoded.issues.contains(entry.trackID)) {
            const std::string name = shownName(*track->mediaRelativePath);
            decoded.issues.emplace(entry.trackID,
                                   entry.pcm ? LocalizedText("The file is shorter than when it was loaded: %@", name)
                                             : LocalizedText("The file cannot be loaded: %@", name));
        }
        entry.pcm = audio->second;
        entry.midiEvents.clear();
        kept = true;
    }
    // The click tracks last as long as the longest audio, which is the held one now.
    if (kept) renderClicks(context, decoded);
    return kept;
}

// Fixes one length for all click tracks, then renders each into its existing entry and collects
// the count-ins separately. Click tracks without settings are passed over. An exception from the
// synthesis is not caught here and may leave some entries already replaced, which renderClicks
// clears up.
std::optional<CountInPlan> synthesizeClicks(const Song& song, double sampleRate,
                                            std::vector<LoadedTrackMedia>& loaded) {
    const bool hasClickTrack = std::any_of(song.tracks.begin(), song.tracks.end(), [](const TrackDefinition& track) {
        return track.kind == TrackKind::click && track.click;
    });
    if (!hasClickTrack) return std::nullopt;

    // Worked out before the loop, so that every click track gets the same length. A rate not above
    // 0 gives 0 seconds, and the entries then stay as they are.
    const double seconds = sampleRate > 0 ? static_cast<double>(clickFrames(song, sampleRate, loaded)) / sampleRate : 0;
    CountInPlan plan;
    for (const TrackDefinition& track : song.tracks) {
        if (track.kind != TrackKind::click || !track.click) continue;
        LoadedTrackMedia* entry = nullptr;
        for (LoadedTrackMedia& candidate : loaded)
            if (candidate.trackID == track.id) {
                entry = &candidate;
                break;
            }
        // A track without an entry in the list gets neither clicks nor a count-in, since entries
        // are only replaced here and never added.
        if (!entry) continue;
        if (seconds > 0) *entry = {track.id, ClickSynth::buffer(*track.click, song.markers, seconds, sampleRate), {}};
        if (song.countInBars >= 1) {
            // Markers are passed along with the track's settings, so a count-in may depend on
            // both. This is why a change of click markers or of the number of bars calls for a new
            // decode.
            const ClickSettings initial = ClickGrid::initialSettings(*track.click, song.markers);
            PCMBuffer countIn = ClickSynth::countInBuffer(initial, song.countInBars, sampleRate);
            if (countIn.frames() >= 1) {
                // The plan is as long as its longest count-in: buffers of 96000 and 88200 frames
                // give 96000. The shorter buffer is stored at its own length.
                plan.frames = std::max(plan.frames, countIn.frames());
                plan.pcmByTrackID.insert_or_assign(track.id, std::move(countIn));
            }
        }
    }
    if (plan.frames > 0) return plan;
    return std::nullopt;
}

// Takes the latest end among audio, MIDI events and videos. The buffers are expected to be at the
// given rate, as their own rate is not consulted.
double inferredDurationSeconds(const std::vector<LoadedTrackMedia>& loaded, const Song& song, double sampleRate) {
    if (!(sampleRate > 0)) return 0;
    double longest = 0;
    for (const LoadedTrackMedia& entry : loaded) {
        if (entry.pcm) {
            const TrackDefinition* track = firstWithID(song.tracks, entry.trackID);
            // Decoded audio does not contain its track's offset, so it is added here: 480000
            // frames at 48000 Hz with an offset of 2 s end at 12 s. MIDI times below already
            // include theirs. An entry whose track is not in the song counts without an offset.
            const double offset = track ? track->mediaOffsetSeconds : 0;
            longest = greaterOf(longest, offset + static_cast<double>(entry.pcm->frames()) / sampleRate);
        }
        if (!entry.midiEvents.empty()) longest = greaterOf(longest, entry.midiEvents.back().timeSeconds);
    }
    return greaterOf(longest, song.maxVideoMediaDurationSeconds());
}

AssembledSong assemble(const SongDecodeContext& context, DecodedSongMedia decoded) {
    Song song = context.song;
    const double seconds = inferredDurationSeconds(decoded.loaded, song, context.targetRate);
    const bool songChanged = seconds > 0;
    // The trims are normalized against the new length, so the duration has to be known first. When
    // the media tell no length, the stored duration and trims stay untouched.
    if (songChanged) {
        song.durationSeconds = seconds;
        song = song.normalizedTrim(seconds);
    }

    // Counted for the log before the entries are moved into the loaded song, after which
    // decoded.loaded can no longer be relied on.
    std::int64_t pcmTracks = 0;
    std::int64_t maxFrames = 0;
    for (const LoadedTrackMedia& entry : decoded.loaded) {
        if (!entry.pcm || entry.pcm->frames() < 1) continue;
        ++pcmTracks;
        maxFrames = std::max(maxFrames, entry.pcm->frames());
    }

    AssembledSong assembled{
        LoadedSong(std::move(song), std::move(decoded.loaded), std::move(decoded.issues), std::move(decoded.countIn)),
        songChanged};
    const LoadedSong& loaded = assembled.loaded;
    PlaybackDiagnosticsLog& log = AudioPlaybackDiagnostics::shared();
    for (const auto& [trackID, issue] : loaded.issues()) log.logPlaybackSession("LOAD_ISSUE " + issue.text());
    // The region end is computed from the loaded song, so it reflects the corrected duration and
    // trims and not those of the context.
    log.logLoadSong(loaded.song().title, loaded.song().durationSeconds, pcmTracks, maxFrames,
                    PlayRegionSamples::end(loaded.song(), loaded.media(), context.targetRate), context.targetRate);
    log.logPlaybackSession(tracksLine(loaded.song()));
    return assembled;
}

std::string tracksLine(const Song& song) {
    // The ordered map sorts the kinds and merges tracks of one kind into a single count. Its keys
    // are views, so the text behind rawValue has to outlive the map.
    std::map<std::string_view, std::int64_t> counts;
    for (const TrackDefinition& track : song.tracks) ++counts[track.kind.rawValue()];
    std::string line = "TRACKS «" + song.title + "» ";
    bool first = true;
    for (const auto& [kind, count] : counts) {
        if (!first) line += ' ';
        first = false;
        line += format("%@=%lld", {kind, count});
    }
    return line;
}

} // namespace cadenzio::SongPreparation
