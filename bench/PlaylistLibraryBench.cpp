// What the playlist library costs with 300 songs in 12 playlists: deriving what it
// shows (the pool without pauses, the playlists holding each song, the played
// playlist's rows), updating the whole screen to new values and painting it, and
// scrolling the pool of all songs. The counter "shareOf60HzFrame" is the share of
// one frame at 60 Hz that one such update or scroll takes; below 1 it fits a frame.
#include "support/ViewBench.hpp"
#include "ui/library/PlaylistLibraryContent.hpp"
#include "ui/library/qt/LibrarySongListView.hpp"
#include "ui/library/qt/PlaylistLibraryView.hpp"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace cadenzio {
namespace {

constexpr int songCount = 300;
constexpr int playlistCount = 12;

Uuid numbered(std::uint32_t group, std::uint32_t n) {
    Uuid::Bytes bytes{};
    bytes[0] = static_cast<std::uint8_t>(group);
    for (int k = 0; k < 4; ++k) bytes[15 - k] = static_cast<std::uint8_t>(n >> (8 * k));
    bytes[6] = 0x40;
    bytes[8] = 0x80;
    return Uuid(bytes);
}

/// 300 songs (every tenth a pause) in 12 playlists of 40 to 95 entries; the first is played.
PlaylistLibraryValues library() {
    PlaylistLibraryValues values;
    for (int k = 0; k < songCount; ++k) {
        Song song;
        song.id = numbered(1, static_cast<std::uint32_t>(k));
        song.title = "Song number " + std::to_string(k) + (k % 7 == 0 ? " with a longer title than most" : "");
        song.durationSeconds = 120 + k % 200;
        song.isPause = k % 10 == 9;
        values.songs.push_back(std::move(song));
    }
    for (int p = 0; p < playlistCount; ++p) {
        Playlist playlist;
        playlist.id = numbered(2, static_cast<std::uint32_t>(p));
        playlist.name = "Playlist " + std::to_string(p);
        const int entries = 40 + 5 * p;
        for (int e = 0; e < entries; ++e) {
            PlaylistItem item;
            item.id = numbered(3, static_cast<std::uint32_t>(p * 1000 + e));
            item.songID = values.songs[static_cast<std::size_t>((p * 37 + e * 13) % songCount)].id;
            item.isSkipped = e % 11 == 0;
            playlist.items.push_back(item);
        }
        values.playlists.push_back(std::move(playlist));
    }
    values.selectedPlaylistID = values.playlists[0].id;
    values.selectedPlaylistIndex = 3;
    return values;
}

void reportFrameShare(benchmark::State& state) { bench::reportShareOfFrames(state, "shareOf60HzFrame", 60); }

/// Everything the screen shows, derived from the values as at every update.
void BM_LibraryContent300Songs(benchmark::State& state) {
    const PlaylistLibraryValues values = library();
    const PlaylistLibraryState viewState;
    for (auto _ : state) {
        const PlaylistLibraryContent content =
            PlaylistLibraryContent::make(values, viewState, true, true, DesignTokens());
        benchmark::DoNotOptimize(content.pool.data());
    }
    reportFrameShare(state);
}
BENCHMARK(BM_LibraryContent300Songs)->Unit(benchmark::kMicrosecond);

/// New values (the current item moves on) given to the whole screen, which is then painted.
void BM_LibraryUpdateAndPaint300Songs(benchmark::State& state) {
    PlaylistLibraryValues values = library();
    PlaylistLibraryView view({}, values);
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    std::int64_t index = 0;
    for (auto _ : state) {
        values.selectedPlaylistIndex = index++ % 40;
        view.setValues(values);
        QApplication::processEvents();
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    reportFrameShare(state);
}
BENCHMARK(BM_LibraryUpdateAndPaint300Songs)->Unit(benchmark::kMicrosecond);

/// The pool of all songs scrolled by one wheel step and painted, through to its end and back.
void BM_LibraryPoolScroll300Songs(benchmark::State& state) {
    PlaylistLibraryView view({}, library());
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    LibrarySongListView& pool = *view.poolList();
    QScrollBar& bar = *pool.verticalScrollBar();
    QImage frame(pool.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    const int steps = std::max(1, bar.maximum() / 36);
    for (auto _ : state) {
        const int cycle = step++ % (2 * steps);
        bar.setValue(36 * (cycle < steps ? cycle : 2 * steps - cycle));
        pool.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    reportFrameShare(state);
}
BENCHMARK(BM_LibraryPoolScroll300Songs)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace cadenzio
