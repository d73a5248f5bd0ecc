// Opening a playlist's show folder whose two 20 s songs carry 300,000 saved tags
// of 100 bytes between them (about 45 MB of song files), beside the same folder
// whose songs carry one tag each, and saving what was opened back into it. A song
// keeps the tags the tag reader keeps of one file, and the tags past them are
// passed over as the text is parsed: the crafted folder opens in the time of
// reading and parsing its text, not the seconds that a value of every tag took,
// and its first save writes songs of ordinary size ("kept_tags" is what the
// opened songs hold). Every later save costs what an ordinary one does.
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace cadenzio;

constexpr int kSongs = 2;
constexpr double kSongSeconds = 20;

/// A show folder of two songs with this many tags of 100 bytes each, and a copy
/// of its song files to put back after a save has replaced them; removed afterwards.
class TaggedFolder {
public:
    explicit TaggedFolder(std::size_t tagsPerSong)
        : root_(fs::temp_directory_path() /
                ("cadenzio-saved-tags-bench-" + std::to_string(::getpid()) + "-" + std::to_string(tagsPerSong))) {
        fs::remove_all(root_);
        ShowDocument document = OrvoLibrary::newDocument("Playlist");
        for (int i = 0; i < kSongs; ++i) {
            Song song = OrvoLibrary::addSong(document, "Song " + std::to_string(i),
                                             "song-" + std::to_string(i) + ".wav", 2, kSongSeconds);
            std::vector<SongTag> tags;
            tags.reserve(tagsPerSong);
            char key[24];
            for (std::size_t n = 0; n < tagsPerSong; ++n) {
                std::snprintf(key, sizeof key, "k%07zu", n);
                tags.push_back({key, std::string(92, 'v')});
            }
            document.songs.back().tags = std::move(tags);
        }
        ShowBundleIO::save(document, folder());
        fs::copy(folder() / "songs", root_ / "songs-as-made");
    }
    ~TaggedFolder() { fs::remove_all(root_); }
    TaggedFolder(const TaggedFolder&) = delete;
    TaggedFolder& operator=(const TaggedFolder&) = delete;

    fs::path folder() const { return root_ / "Tour.cadenzio"; }
    /// The song files as they were made, in place of what a save wrote.
    void restoreSongs() const {
        fs::remove_all(folder() / "songs");
        fs::copy(root_ / "songs-as-made", folder() / "songs");
    }

private:
    fs::path root_;
};

std::size_t keptTags(const ShowDocument& document) {
    std::size_t kept = 0;
    for (const Song& song : document.songs) kept += song.tags ? song.tags->size() : 0;
    return kept;
}

void BM_OpenFolder(benchmark::State& state) {
    const TaggedFolder tagged(static_cast<std::size_t>(state.range(0)));
    std::size_t kept = 0;
    for (auto _ : state) {
        const ShowDocument document = ShowBundleIO::load(tagged.folder());
        if (document.songs.size() != kSongs) state.SkipWithError("a song was lost");
        kept = keptTags(document);
    }
    state.counters["kept_tags"] = static_cast<double>(kept);
}
BENCHMARK(BM_OpenFolder)->Arg(1)->Arg(150'000)->ArgName("tags_per_song")->Unit(benchmark::kMillisecond);

void BM_OpenFolderAndSave(benchmark::State& state) {
    const TaggedFolder tagged(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        tagged.restoreSongs();
        state.ResumeTiming();
        const ShowDocument document = ShowBundleIO::load(tagged.folder());
        ShowBundleIO::save(document, tagged.folder());
    }
}
BENCHMARK(BM_OpenFolderAndSave)->Arg(1)->Arg(150'000)->ArgName("tags_per_song")->Unit(benchmark::kMillisecond);

void BM_SaveAgain(benchmark::State& state) {
    const TaggedFolder tagged(static_cast<std::size_t>(state.range(0)));
    const ShowDocument document = ShowBundleIO::load(tagged.folder());
    ShowBundleIO::save(document, tagged.folder());
    for (auto _ : state) ShowBundleIO::save(document, tagged.folder());
}
BENCHMARK(BM_SaveAgain)->Arg(1)->Arg(150'000)->ArgName("tags_per_song")->Unit(benchmark::kMillisecond);

} // namespace
