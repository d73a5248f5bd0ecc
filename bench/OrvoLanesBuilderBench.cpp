// What building the playlist's lanes costs the main window on every change the
// model reports while music plays (up to every 50 ms tick): 500 songs in Full
// mode with a crossfade, a chosen next song and a stop-after entry, loudness
// evening on, waveforms of the full overview resolution shared with the lanes,
// and the songs' texts kept from build to build as the window keeps them. The
// counter "tickShare" is the share of the 50 ms tick one build takes.
#include "app/window/OrvoLanesBuilder.hpp"
#include "app/window/OrvoSongTexts.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "support/ViewBench.hpp"

#include <cmath>
#include <map>
#include <string>

namespace cadenzio {
namespace {

constexpr int songCount = 500;
constexpr double tickSeconds = 0.05;

ShowDocument evening() {
    ShowDocument document = OrvoLibrary::newDocument("Evening");
    for (int i = 0; i < songCount; ++i) {
        const std::string title = "Song number " + std::to_string(i + 1) + " of the evening";
        OrvoLibrary::addSong(document, title, "media/song-" + std::to_string(i + 1) + ".wav", 2, 180 + i % 90,
                             std::vector<SongTag>{{"artist", "Artist " + std::to_string(i % 17)}, {"title", title}});
        Song& song = document.songs.back();
        song.measuredLoudnessLUFS = -14 - (i % 12);
        song.measuredPeakDBFS = -1.5 - (i % 5);
        song.trimStartSeconds = 2;
        song.fadeOutSeconds = 3;
    }
    for (Playlist& playlist : document.playlists) {
        playlist.advanceMode = PlaylistAdvanceMode::automatic;
        playlist.crossfadeMilliseconds = 4000;
        playlist.evensLoudness = true;
        for (std::size_t i = 0; i < playlist.items.size(); i += 7) playlist.items[i].isSkipped = true;
    }
    return document;
}

std::map<std::string, OrvoWaveform> waveformsOf(const ShowDocument& document) {
    std::map<std::string, OrvoWaveform> waveforms;
    for (const Song& song : document.songs) {
        OrvoWaveform waveform;
        for (int p = 0; p < OrvoWaveform::points; ++p) {
            waveform.peaks.push_back(static_cast<float>(0.5 + 0.45 * std::sin(0.013 * p)));
            waveform.rms.push_back(waveform.peaks.back() * 0.5f);
        }
        waveforms.emplace(*song.tracks.front().mediaRelativePath, std::move(waveform));
    }
    return waveforms;
}

void lanesOfFiveHundredSongs(benchmark::State& state) {
    const ShowDocument document = evening();
    const std::map<std::string, OrvoWaveform> waveforms = waveformsOf(document);
    OrvoLaneEnvelopes envelopes;
    OrvoSongTexts texts;
    const OrvoLanesBuilder::Inputs inputs{
        .document = &document,
        .currentIndex = 120,
        .preselectedIndex = 300,
        .stopAfterIndex = 400,
        .isFullMode = true,
        .loudnessTarget = -16,
        .envelopes =
            [&](const Song& song) { return envelopes.of(waveforms.at(*song.tracks.front().mediaRelativePath)); },
        .texts = &texts,
    };
    std::size_t built = 0;
    for (auto _ : state) {
        const std::vector<OrvoLane> lanes = OrvoLanesBuilder::lanes(inputs);
        built += lanes.size();
        benchmark::DoNotOptimize(lanes.data());
    }
    state.counters["lanes"] = static_cast<double>(built) / static_cast<double>(state.iterations());
    bench::reportShareOfFrames(state, "tickShare", 1 / tickSeconds);
}
BENCHMARK(lanesOfFiveHundredSongs)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace cadenzio
