// The groups that judge the running system: MIDI outputs, video monitors and
// frame rates, the countdown screen, the playlist and the system facts.
#include "core/foundation/Clamping.hpp"
#include "core/localization/Localization.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/preflight/PreflightFindingGroups.hpp"
#include "core/timing/PlaylistTiming.hpp"
#include "core/transport/VideoFrameRateFit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace cadenzio::PreflightFindingGroups {
namespace {

using Action = PreflightAction;

/// Audio peak from which the load is too high, and memory share from which it is.
constexpr double highAudioPeak = 0.7;
constexpr double highMemoryFraction = 0.6;

// Used both to decide whether the video group has anything to say and to collect the videos for
// the rate check, so the two agree on which tracks count.
bool isVideoWithRecording(const TrackDefinition& track) { return track.kind == TrackKind::video && track.hasMedia(); }

/// A fraction as a whole percentage, halves away from zero.
std::int64_t percentage(double fraction) { return saturatedInt64(std::round(fraction * 100)); }

// Borrowed pointers into the document, valid only while it stays unchanged. The song supplies the
// title shown to the user, the track the id for the lookups in the environment.
struct VideoPair {
    const Song* song;
    const TrackDefinition* track;
};

// Expects a positive `refresh`, which `videoFindings` ensures. It first looks for one monitor rate
// that suits all videos, then judges each video at the current rate, so every uneven video is
// offered the same remedy.
Findings videoRateFindings(const ShowDocument& document, const PreflightEnvironment& environment, double refresh) {
    std::vector<VideoPair> pairs;
    for (const Song& song : document.songs)
        for (const TrackDefinition& track : song.tracks)
            if (isVideoWithRecording(track)) pairs.push_back({&song, &track});

    // Videos without a known rate are left out, so they cannot rule out a monitor rate that suits
    // the others.
    std::vector<double> knownRates;
    for (const VideoPair& pair : pairs)
        if (const auto rate = environment.videoFrameRates.find(pair.track->id);
            rate != environment.videoFrameRates.end())
            knownRates.push_back(rate->second);

    // The smallest monitor rate at which every known video plays evenly. A rate
    // that is not positive (unknown) counts as even, but is never offered.
    std::optional<double> best;
    // The whole list is searched, so its order does not matter: if 100 and 50 both suit every
    // video, 50 is kept whichever comes first. The negated comparison also drops a rate that is
    // not a number.
    for (const double option : environment.videoMonitorRefreshOptions) {
        if (!(option > 0)) continue;
        const bool good = std::all_of(knownRates.begin(), knownRates.end(),
                                      [option](double fps) { return VideoFrameRateFit::isEven(fps, option); });
        if (good && (!best || option < *best)) best = option;
    }
    // The target for converted copies follows the current monitor rate: where 25 fps plays evenly
    // it is the 50 Hz family, at any other rate the 60 Hz family. Both convert actions below use
    // it.
    const VideoOutputRateFamily family =
        VideoFrameRateFit::isEven(25, refresh) ? VideoOutputRateFamily::hz50 : VideoOutputRateFamily::hz60;

    Findings findings;
    for (const VideoPair& pair : pairs) {
        const auto rate = environment.videoFrameRates.find(pair.track->id);
        // Without a known rate nothing is said about the video, not even that it lacks a converted
        // copy.
        if (rate == environment.videoFrameRates.end()) continue;
        const double fps = rate->second;
        // Uneven playback is checked first, so a video gets one warning at most. One that does not
        // fit the current rate is reported here even if it has a converted copy.
        if (!VideoFrameRateFit::isEven(fps, refresh)) {
            // Detail and action both depend on `best`, so the text matches what the button does:
            // switch the monitor if one rate suits all videos, otherwise convert. Both branches
            // are wrapped in `Action` because the conditional operator needs a common type.
            findings.push_back(
                {findingID("video-fps-", pair.track->id), PreflightSeverity::warning,
                 L("“%@” (%.0f fps) will not play evenly at %.0f Hz", pair.song->title, fps, refresh),
                 best ? L("The monitor can run at %.0f Hz, where all videos play evenly.", *best)
                      : L("Convert the videos for this monitor; the originals stay in the show."),
                 best ? Action(Action::SwitchVideoMonitor{*best}) : Action(Action::ConvertVideos{family})});
        } else if (!environment.convertedVideoTrackIDs.contains(pair.track->id)) {
            // An even rate alone is not enough: a video that fits the monitor still gets a warning
            // until it has a converted copy.
            findings.push_back({findingID("video-unconverted-", pair.track->id), PreflightSeverity::warning,
                                L("“%@” is not converted for smooth playback", pair.song->title),
                                L("A converted copy decodes evenly and jumps instantly."),
                                Action::ConvertVideos{family}});
        }
    }
    return findings;
}

// Gives one finding about the current rate and, after a change, a second one about the change.
Findings sampleRateFindings(std::optional<double> rate, std::optional<double> changedFrom) {
    // An unknown, zero, negative or not-a-number rate ends the check, even if a previous rate is
    // known, because the text about the change needs the current rate as well.
    if (!rate || !(*rate > 0)) return {};
    Findings findings;
    const std::string current = PreflightChecker::kilohertzText(*rate);
    // Rates are measured values, so less than 1 Hz of difference is accepted: 44100.5 counts as
    // usual, 44101 does not. 96000 is far from both and gives the warning.
    const bool usual = std::fabs(*rate - 48000) < 1 || std::fabs(*rate - 44100) < 1;
    if (usual) {
        findings.push_back({"rate-ok", PreflightSeverity::ok, L("The sound card runs at %@ kHz", current), std::nullopt,
                            std::nullopt});
    } else {
        findings.push_back({"rate-unusual", PreflightSeverity::warning, L("The sound card runs at %@ kHz", current),
                            L("Desks (X32, WING) and Dante usually run at 48 kHz. Set the card to 48 kHz in the "
                              "system's sound settings or on the desk – a higher rate only uses more memory and "
                              "processor."),
                            Action::OpenAudioSettings{}});
    }
    // Independent of the verdict above: a card that moved from 44.1 to 48 kHz gets both the `ok`
    // finding for its rate and this warning.
    if (changedFrom)
        findings.push_back({"rate-changed", PreflightSeverity::warning,
                            L("The sound card changed its sample rate from %@ to %@ kHz",
                              PreflightChecker::kilohertzText(*changedFrom), current),
                            L("Usually the desk or another app changed the clock. The app followed it and reloaded "
                              "the song – check the clock settings on the desk and the card."),
                            std::nullopt});
    return findings;
}

// A figure that is not a finite number counts as not measured.
Findings performanceFindings(const std::optional<PreflightPerformance>& performance) {
    // Not measured at all means no findings. Otherwise load, dropouts and memory are judged
    // separately, so one bad figure does not hide another.
    if (!performance) return {};
    Findings findings;
    const double peak = performance->audioPeak;
    // The limit is inclusive and applies to the unrounded fraction. A peak of 0.7 warns with "70
    // %", while 0.696 stays below the limit although its text also rounds to 70.
    if (std::isfinite(peak) && peak >= highAudioPeak) {
        findings.push_back({"perf-audio-high", PreflightSeverity::warning,
                            L("The audio load reached %ld %%", percentage(peak)),
                            L("Little reserve left – sound may drop out. Raise the buffer size (now %ld) in Settings "
                              "→ Audio, or close other apps.",
                              performance->bufferFrames),
                            Action::OpenAudioSettings{}});
    } else if (std::isfinite(peak) && peak > 0) {
        // A peak of 0 gives no finding, just like a peak that is not finite, so silence is not
        // presented as a good measurement.
        findings.push_back({"perf-audio-ok", PreflightSeverity::ok,
                            L("Audio load is fine (peak %ld %%)", percentage(peak)), std::nullopt, std::nullopt});
    }
    // One dropout is enough, whatever the load figure says, since the counter covers everything
    // since its last reset.
    if (performance->dropouts >= 1)
        findings.push_back({"perf-dropouts", PreflightSeverity::warning,
                            L("%ld audio dropout(s) since the last reset", performance->dropouts),
                            L("The sound card did not get the sound in time. Raise the buffer size in Settings → "
                              "Audio. Reset the counter by clicking the load display next to the output meters."),
                            Action::OpenAudioSettings{}});
    const double memory = performance->memoryFraction;
    // The limit is inclusive here too. Unlike the audio load, a memory share below it gives no
    // `ok` finding.
    if (std::isfinite(memory) && memory >= highMemoryFraction)
        findings.push_back({"perf-memory", PreflightSeverity::warning,
                            L("The app uses %ld %% of the computer's memory", percentage(memory)),
                            L("Long songs with many tracks fill the memory. Close other apps, or split very long "
                              "songs."),
                            std::nullopt});
    return findings;
}

} // namespace

// Judges each MIDI track that has something to send. A track gets at most one finding, and the
// summary at the end appears only if none of them had any.
Findings midiFindings(const ShowDocument& document, const PreflightEnvironment& environment) {
    Findings findings;
    std::int64_t counting = 0;
    for (const Song& song : document.songs) {
        for (const TrackDefinition& track : song.tracks) {
            // The content of a MIDI track may be a media file or events held in the track itself;
            // either is enough. A track with neither sends nothing, so its output does not matter
            // and it is not counted.
            const bool hasEvents = track.midiEvents && !track.midiEvents->empty();
            if (track.kind != TrackKind::midi || !(track.hasMedia() || hasEvents)) continue;
            ++counting;
            const std::optional<std::string>& destination = track.midiDestinationID;
            // A destination that is absent and one stored as an empty text both count as not
            // chosen. This must come first, or the empty text would be looked up below and
            // reported as a disconnected output.
            if (!destination || destination->empty()) {
                findings.push_back({findingID("midi-none-", track.id), PreflightSeverity::warning,
                                    L("MIDI track “%@” has no output chosen", track.name),
                                    L("Song “%@”. The MIDI messages will not be sent anywhere.", song.title),
                                    Action::ShowTrack{song.id, track.id}});
            } else if (!environment.midiDestinationIDs.contains(*destination)) {
                // More serious than having no output: one was chosen on purpose, but its id is not
                // among the outputs present now.
                findings.push_back({findingID("midi-missing-", track.id), PreflightSeverity::problem,
                                    L("MIDI output of track “%@” is not connected", track.name),
                                    L("Song “%@”. Plug in the MIDI interface or choose another output.", song.title),
                                    Action::ShowTrack{song.id, track.id}});
            }
        }
    }
    // `findings` is empty only if every counted track has a connected output, so `counting` is
    // then also the number of connected tracks. The second condition avoids a line about 0 tracks.
    if (findings.empty() && counting > 0)
        findings.push_back({"midi-ok", PreflightSeverity::ok,
                            L("MIDI: %ld track(s) have their output connected", counting), std::nullopt, std::nullopt});
    return findings;
}

Findings videoFindings(const ShowDocument& document, const PreflightEnvironment& environment) {
    const bool hasVideo = std::any_of(document.songs.begin(), document.songs.end(), [](const Song& song) {
        return std::any_of(song.tracks.begin(), song.tracks.end(), isVideoWithRecording);
    });
    // Without a recorded video the state of the monitor is irrelevant, so even a missing one is
    // not reported.
    if (!hasVideo) return {};
    const PreflightVideoMonitor& monitor = environment.videoMonitor;
    // `as` gives a pointer only if the monitor is in the asked state. No monitor chosen is a
    // warning, because the preview still works; a chosen one that is absent is a problem.
    if (monitor.as<PreflightVideoMonitor::Off>())
        return {{"video-off", PreflightSeverity::warning, L("No monitor is chosen for the video"),
                 L("The picture will play only in the small preview in the app."), Action::OpenVideoSettings{}}};
    if (monitor.as<PreflightVideoMonitor::Missing>())
        return {{"video-missing", PreflightSeverity::problem, L("The monitor for the video is not connected"),
                 L("Connect the projector or screen, or choose another one in Settings → Video."),
                 Action::OpenVideoSettings{}}};

    // The pointer to `Connected` is used without a test, which relies on the two returns above
    // having dealt with `Off` and `Missing`. A new monitor state would need its own branch before
    // this line.
    Findings findings{{"video-ok", PreflightSeverity::ok,
                       L("Video goes to %@", monitor.as<PreflightVideoMonitor::Connected>()->name), std::nullopt,
                       std::nullopt}};
    const std::optional<double> refresh = environment.videoOutputRefreshHz;
    // Without a positive refresh rate there is nothing to compare the videos with, so only the
    // `ok` finding remains. Otherwise the rate warnings follow it.
    if (refresh && *refresh > 0) {
        append(findings, videoRateFindings(document, environment, *refresh));
    }
    return findings;
}

Findings countdownFindings(const PreflightEnvironment& environment) {
    const PreflightVideoMonitor& monitor = environment.countdownMonitor;
    // With the countdown output off there is nothing to report, and the check for a shared monitor
    // is left out too.
    if (monitor.as<PreflightVideoMonitor::Off>()) return {};
    Findings findings;
    if (const auto* connected = monitor.as<PreflightVideoMonitor::Connected>()) {
        findings.push_back({"countdown-ok", PreflightSeverity::ok, L("Countdown and texts go to %@", connected->name),
                            std::nullopt, std::nullopt});
    } else {
        // Reached for every state other than `Off` and `Connected`. Only a warning, whereas a
        // missing video monitor is a problem.
        findings.push_back(
            {"countdown-missing", PreflightSeverity::warning, L("The monitor for the countdown is not connected"),
             L("Connect the stage screen, or choose another one in Settings → Video."), Action::OpenVideoSettings{}});
    }
    // Added to whichever finding came before, so a connected countdown can have an `ok` finding
    // and this problem at once.
    if (environment.outputsShareMonitor)
        findings.push_back(
            {"outputs-same-monitor", PreflightSeverity::problem, L("The video and the countdown share one monitor"),
             L("One covers the other. Choose a different monitor for one of them."), Action::OpenVideoSettings{}});
    return findings;
}

// Judges one playlist: the active one or, if no id is set or the id matches none, the first of the
// document.
Findings playlistFindings(const ShowDocument& document, const PreflightEnvironment& environment) {
    const Playlist* playlist = nullptr;
    if (environment.activePlaylistID) playlist = firstWithID(document.playlists, *environment.activePlaylistID);
    if (!playlist && !document.playlists.empty()) playlist = &document.playlists.front();
    // Covers both a document without playlists and a chosen playlist without items. Past this
    // point `playlist` is not null.
    if (!playlist || playlist->items.empty())
        return {{"playlist-empty", PreflightSeverity::warning, L("The playlist has no songs"),
                 L("Add songs to the playlist you want to play."), std::nullopt}};

    // The first song of an id counts, as in ShowDocument::song.
    std::unordered_map<Uuid, const Song*> songs;
    for (const Song& song : document.songs) songs.emplace(song.id, &song);
    double total = 0;
    // Skipped items add no time, and neither does an item whose song is not in the document. A
    // song that is listed twice counts twice, since it is played twice.
    for (const PlaylistItem& item : playlist->items) {
        if (item.isSkipped) continue;
        if (const auto song = songs.find(item.songID); song != songs.end())
            total += song->second->transportDurationSeconds();
    }

    // Taken once for both uses: with 10 items of which 2 are skipped, the title says 8 songs and
    // the warning below says 2.
    const std::int64_t skipped = playlist->skippedCount();
    Findings findings{
        {"playlist-ok", PreflightSeverity::ok,
         L("Playlist “%@”: %ld songs", playlist->name, static_cast<std::int64_t>(playlist->items.size()) - skipped),
         L("Total time %@.", PlaylistTiming::format(total)), std::nullopt}};
    // Looping is mentioned only together with automatic advance, where the playlist starts again
    // without anyone acting. It is information, hence `ok`.
    if (playlist->loops && playlist->advanceMode == PlaylistAdvanceMode::automatic)
        findings.push_back({"playlist-loop", PreflightSeverity::ok, L("The playlist plays in a loop"),
                            L("After the last song it starts again. Stop it with Stop."), std::nullopt});
    if (skipped >= 1)
        findings.push_back(
            {"playlist-skipped", PreflightSeverity::warning, L("%ld song(s) are skipped in the playlist", skipped),
             L("They are not played and do not count in the times. Put them back with the eye icon."), std::nullopt});
    return findings;
}

// The result is not empty for any environment: the keep-awake finding and the line about remote
// devices are both given in either state. The sample rate and load findings stand between them and
// may be absent.
Findings systemFindings(const PreflightEnvironment& environment) {
    Findings findings;
    if (environment.keepAwake) {
        findings.push_back({"awake-ok", PreflightSeverity::ok, L("The computer will not fall asleep during the show"),
                            std::nullopt, std::nullopt});
    } else {
        findings.push_back({"awake-off", PreflightSeverity::warning, L("The computer may fall asleep"),
                            L("Turn on “Keep the computer awake” in Settings → General."),
                            Action::OpenGeneralSettings{}});
    }
    append(findings, sampleRateFindings(environment.audioDeviceSampleRate, environment.audioSampleRateChangedFrom));
    append(findings, performanceFindings(environment.performance));
    const std::int64_t remotes = environment.remoteClientCount;
    // Having no remote device is not a fault, so both texts have severity `ok`; only the wording
    // depends on the count.
    findings.push_back(
        {"remote-info", PreflightSeverity::ok,
         remotes != 0 ? L("%ld remote device(s) connected", remotes) : L("No remote device is connected"), std::nullopt,
         std::nullopt});
    return findings;
}

} // namespace cadenzio::PreflightFindingGroups
