// Cost of the pre-show check's findings for a large show: 1,000 songs of 64
// tracks (60 audio tracks over 8 groups, 2 MIDI tracks, a video and a click),
// every file read, on a running 64-output card; once with everything in order
// and once with a missing file, a muted track and an unpatched MIDI output in
// every song. Also the listing of the files to read.
#include "core/preflight/PreflightChecker.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace cadenzio;

constexpr int songCount = 1000;
// The kind thresholds in largeShow are written for 64: a smaller count drops the click first, then
// the video, and a larger one only adds click tracks.
constexpr int tracksPerSong = 64;
constexpr int groupCount = 8;

// The three inputs of one PreflightChecker::findings call. They belong together, since fileStatus
// is keyed by the random track ids of this very document.
struct LargeShow {
    ShowDocument document;
    PreflightEnvironment environment;
    PreflightChecker::FileStatusTable fileStatus;
};

// Both variants have the same songs, tracks and table entries. The faults only change values on
// tracks 0, 1 and 60 of each song, so the two timings differ by the findings and not by the size
// of the show.
LargeShow largeShow(bool withFaults) {
    LargeShow show;
    for (int g = 0; g < groupCount; ++g) {
        TrackGroup group;
        group.id = Uuid::random();
        group.name = "Group " + std::to_string(g + 1);
        // Consecutive stereo pairs from channel 0: group 0 gets 0 and 1, group 7 gets 14 and 15,
        // all within the 64 channels set below.
        group.outputChannels = std::vector<int>{2 * g, 2 * g + 1};
        show.document.groups.push_back(group);
    }
    Playlist playlist;
    playlist.id = Uuid::random();
    playlist.name = "Set";
    for (int s = 0; s < songCount; ++s) {
        Song song;
        song.id = Uuid::random();
        song.title = "Song " + std::to_string(s + 1);
        song.durationSeconds = 240;
        for (int t = 0; t < tracksPerSong; ++t) {
            // By index: 0 to 59 audio, 60 and 61 MIDI, 62 video, 63 click.
            const TrackKind kind = t < 60   ? TrackKind(TrackKind::audioStereo)
                                   : t < 62 ? TrackKind(TrackKind::midi)
                                   : t < 63 ? TrackKind(TrackKind::video)
                                            : TrackKind(TrackKind::click);
            const std::string name = "Track " + std::to_string(t + 1);
            std::optional<std::string> media;
            // The click stays without media and so gets no file status either, which leaves 63
            // table entries a song, 63,000 in all.
            if (kind != TrackKind::click) media = "song-" + std::to_string(s) + "-" + std::to_string(t) + ".wav";
            TrackDefinition track(Uuid::random(), name, kind, show.document.groups[t % groupCount].id, {}, {}, media);
            // "1" is the one id listed in midiDestinationIDs, so "gone" matches no output. Track
            // 61 keeps "1" even with faults.
            if (kind == TrackKind::midi) track.midiDestinationID = withFaults && t == 60 ? "gone" : "1";
            if (withFaults && t == 1) track.mix.isMuted = true;
            // Must come before the track is moved into the song, as it reads the track's id.
            if (media)
                show.fileStatus[track.id] =
                    withFaults && t == 0 ? PreflightFileStatus::missing : PreflightFileStatus::ok;
            song.tracks.push_back(std::move(track));
        }
        // Takes the song's id before the next line moves the song away.
        playlist.items.push_back({Uuid::random(), song.id, std::nullopt, false});
        show.document.songs.push_back(std::move(song));
    }
    show.document.playlists.push_back(playlist);

    PreflightEnvironment& environment = show.environment;
    environment.isShowSaved = true;
    environment.audioDeviceName = "Card";
    environment.audioDeviceChannelCount = 64;
    environment.audioDeviceRunning = true;
    environment.midiDestinationIDs = {"1"};
    environment.videoMonitor = PreflightVideoMonitor::Connected{"Projector"};
    environment.videoOutputRefreshHz = 60;
    environment.videoMonitorRefreshOptions = {50, 60};
    environment.keepAwake = true;
    environment.clickEnabled = true;
    environment.audioDeviceSampleRate = 48000;
    environment.performance = PreflightPerformance{0.3, 0, 0.2, 256};
    return show;
}

void findings(benchmark::State& state, bool withFaults) {
    // Built once outside the loop, so the set-up is not timed.
    const LargeShow show = largeShow(withFaults);
    std::size_t count = 0;
    for (auto _ : state) {
        const auto result = PreflightChecker::findings(show.document, show.environment, show.fileStatus);
        count = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    // The size of the last run's result; the input is const and the same in every run.
    state.counters["findings"] = static_cast<double>(count);
    state.counters["tracks"] = songCount * tracksPerSong;
}

void BM_PreflightFindingsInOrder(benchmark::State& state) { findings(state, false); }
void BM_PreflightFindingsWithFaults(benchmark::State& state) { findings(state, true); }

void BM_PreflightFiles(benchmark::State& state) {
    const LargeShow show = largeShow(false);
    for (auto _ : state) {
        const auto files = PreflightChecker::files(show.document);
        benchmark::DoNotOptimize(files.data());
    }
}

BENCHMARK(BM_PreflightFindingsInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreflightFindingsWithFaults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreflightFiles)->Unit(benchmark::kMillisecond);

} // namespace
