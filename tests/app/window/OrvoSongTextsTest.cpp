// The songs' texts the window keeps: worked out once for a song, kept across
// edits of the document that leave the song's texts as they are, and worked out
// again once the title, the tags or the first track's name or media change, or
// the song goes.
#include "app/window/OrvoSongTexts.hpp"
#include "core/library/OrvoLibrary.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace cadenzio {
namespace {

ShowDocument twoSongs() {
    ShowDocument document = OrvoLibrary::newDocument("Friday");
    OrvoLibrary::addSong(document, "One", "media/one.wav", 2, 60, std::vector<SongTag>{{"artist", "Nova"}});
    OrvoLibrary::addSong(document, "Two", "media/two.wav", 2, 60);
    return document;
}

/// The title the texts kept for the song's id show: asked with another title
/// under that id, texts kept from before still show the old one.
std::string keptTitle(OrvoSongTexts& texts, Song song) {
    song.title = "Other";
    return texts.of(song).title;
}

TEST(OrvoSongTexts, AreKeptUntilTheSongsOwnTextsChange) {
    const struct {
        const char* name;
        std::function<void(Song&)> change;
        bool kept;
    } cases[] = {
        {"its volume", [](Song& song) { song.tracks.front().mix.volume = 0.5; }, true},
        {"its trims", [](Song& song) { song.trimStartSeconds = 3; }, true},
        {"its title", [](Song& song) { song.title = "Uno"; }, false},
        {"its tags", [](Song& song) { song.tags->front().value = "Iva"; }, false},
        {"its tags gone", [](Song& song) { song.tags.reset(); }, false},
        {"its track's name", [](Song& song) { song.tracks.front().name = "Intro"; }, false},
        {"its media", [](Song& song) { song.tracks.front().mediaRelativePath = "media/uno.wav"; }, false},
        {"its tracks", [](Song& song) { song.tracks.clear(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDocument document = twoSongs();
        OrvoSongTexts texts;
        EXPECT_EQ(texts.of(document.songs[0]).tagLine, "Nova");
        texts.of(document.songs[1]);
        c.change(document.songs[0]);
        texts.forgetChanged(document);
        EXPECT_EQ(keptTitle(texts, document.songs[0]), c.kept ? "One" : "Other");
        EXPECT_EQ(keptTitle(texts, document.songs[1]), "Two") << "the other song's texts";
    }
}

TEST(OrvoSongTexts, ASongThatGoesTakesItsTextsAlongAndTheFirstOfAnIdIsTheOneShown) {
    ShowDocument document = twoSongs();
    OrvoSongTexts texts;
    texts.of(document.songs[1]);
    const Song gone = document.songs[1];
    document.songs.pop_back();
    texts.forgetChanged(document);
    document.songs.push_back(gone);
    texts.forgetChanged(document);
    EXPECT_EQ(keptTitle(texts, gone), "Other") << "forgotten when it went";

    // Two songs of one id: the first one's change is seen, whatever a later one holds.
    ShowDocument twins = twoSongs();
    OrvoSongTexts twinTexts;
    twinTexts.of(twins.songs[0]);
    const Song before = twins.songs[0];
    twins.songs[0].title = "Changed";
    twins.songs.push_back(before);
    twinTexts.forgetChanged(twins);
    EXPECT_EQ(twinTexts.of(twins.songs[0]).title, "Changed");
}

TEST(OrvoSongTexts, OnlyWhatTheCapsReadIsComparedAndAFileNameIsTheEndOfItsPath) {
    ShowDocument document = twoSongs();
    Song& song = document.songs[0];
    song.title = std::string(10'000, 'x');
    OrvoSongTexts texts;
    EXPECT_EQ(texts.of(song).title, std::string(4096, 'x') + "…");
    song.title[9'000] = 'y';
    texts.forgetChanged(document);
    EXPECT_EQ(keptTitle(texts, song), std::string(4096, 'x') + "…") << "a change beyond what the caps read";
    song.title[100] = 'y';
    texts.forgetChanged(document);
    EXPECT_EQ(keptTitle(texts, song), "Other") << "a change they read";

    // Paths of 10,000 bytes: the name is found in the last 4 KB.
    TrackDefinition& track = song.tracks.front();
    track.name.clear();
    track.mediaRelativePath = "media/" + std::string(10'000, 'd') + "/take.wav";
    EXPECT_EQ(OrvoSongTexts::fileName(song), "take.wav");
    track.mediaRelativePath = "media/" + std::string(10'000, 't') + ".flac";
    EXPECT_EQ(OrvoSongTexts::fileName(song), std::string(256, 't') + "…");
    track.name = "Intro";
    EXPECT_EQ(OrvoSongTexts::fileName(song), "Intro.flac");
}

} // namespace
} // namespace cadenzio
