/*
 * Checks how a show document is kept as a folder of JSON files: how it is written, read back,
 * cleaned up and refused. Most tests build a document in memory, save it into a fresh scratch
 * folder, change the folder or the document by hand, then load or save again. They compare whole
 * snapshots, modification times or reloaded values, so a side effect on a neighbouring file shows
 * as well as a wrong result. The state under test is mainly the folder, plus the document a load
 * returns, which later saves take back. Expected songs go through the same stripping of song-owned
 * groups that a save applies, because memory and disk differ there.
 */
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "core/model/ShowGroupDefaults.hpp"
#include "core/showfiles/ShowBundleDecodingError.hpp"
#include "core/showfiles/ShowBundleIOError.hpp"
#include "core/text/Format.hpp"
#include "support/AllocationCounter.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <sys/stat.h>
#include <variant>

namespace cadenzio {

// GoogleTest finds this through argument-dependent lookup, so it has to stand in the error's own
// namespace, outside the unnamed one below. With it a failed comparison shows the error's message,
// also when the error is held in a LoadFailure.
inline void PrintTo(const ShowBundleIOError& error, std::ostream* out) { *out << error.what(); }

namespace {

namespace fs = std::filesystem;
using testing::makePlaylist;
using testing::makeSong;
using testing::makeTrack;
using testing::readFile;
using testing::ScratchFolder;
using testing::snapshot;
using testing::writeFile;

Song titled(std::string title, std::vector<TrackDefinition> tracks = {}) {
    Song song = makeSong(60, std::move(tracks));
    song.title = std::move(title);
    return song;
}

/// Two show groups, a song whose track has no group, a song that still carries a
/// group of its own, and a playlist of both.
ShowDocument sampleDocument() {
    // The two tracks differ in purpose. The first names no group and is expected on groups[0] once
    // saved; the second names groups[1], so a save that simply moved every track to the first
    // group would be noticed.
    ShowDocument document;
    document.manifest.name = "Tour";
    document.manifest.network.masterHost = "10.0.0.2";
    document.groups = ShowGroupDefaults::makeDefaultGroups(2);
    document.songs.push_back(titled("Intro", {makeTrack(TrackKind::audioStereo, "intro.wav")}));
    Song legacy = titled("Outro", {makeTrack(TrackKind::audioMono, "outro.wav", document.groups[1].id)});
    // The song's own group differs from the show group its track points to, so dropping the song's
    // groups on save leaves the track's reference intact.
    legacy.groups = ShowGroupDefaults::makeDefaultGroups(1);
    document.songs.push_back(legacy);
    // Built last, because the playlist is made from the songs already in the document.
    document.playlists.push_back(makePlaylist(document.songs));
    return document;
}

// The name uses the id exactly as string() spells it. Another spelling of the same id, such as
// lower case, is a different file to a save.
fs::path songFile(const fs::path& folder, const Song& song) { return folder / "songs" / (song.id.string() + ".json"); }

/// The modification time of every regular file below the folder.
std::map<std::string, fs::file_time_type> modificationTimes(const fs::path& folder) {
    // Keys are paths relative to the folder, so two of these maps can be compared whole: a file
    // added, removed or touched makes them differ.
    std::map<std::string, fs::file_time_type> times;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) times[fs::relative(entry.path(), folder).string()] = entry.last_write_time();
    return times;
}

/// Sets every file's modification time an hour back, so that a rewrite shows
/// whatever the file system's time resolution.
void ageFiles(const fs::path& folder) {
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) fs::last_write_time(entry.path(), past);
}

// The show files are compared as exact text, the songs by file name and reloaded value, since a
// saved song is not byte for byte the one in memory.
TEST(ShowBundleIO, SavesEachPartIntoItsFileAndLoadsItBack) {
    ScratchFolder root;
    const fs::path folder = root / "Tour.cadenzio";
    const ShowDocument document = sampleDocument();
    ShowBundleIO::save(document, folder);

    const auto files = snapshot(folder);
    const Song& intro = document.songs[0];
    EXPECT_EQ(files.size(), 6u); // three show files, two songs, one playlist
    EXPECT_EQ(files.at("manifest.json"), writeJsonText(encodeJson(document.manifest), JsonStyle::prettySorted));
    EXPECT_EQ(files.at("network.json"), writeJsonText(encodeJson(document.manifest.network), JsonStyle::prettySorted));
    EXPECT_EQ(files.at("groups.json"), writeJsonText(encodeJson(document.groups), JsonStyle::prettySorted));
    EXPECT_TRUE(files.contains("songs/" + intro.id.string() + ".json"));
    EXPECT_TRUE(files.contains("playlists/" + document.playlists[0].id.string() + ".json"));
    // Empty folders are not among the six files counted above, so they need checks of their own.
    EXPECT_TRUE(fs::is_directory(folder / "media"));
    EXPECT_TRUE(fs::is_directory(folder / "automation"));

    const ShowDocument loaded = ShowBundleIO::load(folder);
    EXPECT_EQ(loaded.manifest, document.manifest);
    EXPECT_EQ(loaded.groups, document.groups);
    EXPECT_EQ(loaded.playlists, document.playlists);
    // On disk every track is on a show group and no song keeps groups of its own.
    ASSERT_EQ(loaded.songs.size(), 2u);
    EXPECT_EQ(loaded.songs[0].tracks[0].groupID, document.groups[0].id);
    EXPECT_EQ(loaded.songs[1].tracks[0].groupID, document.groups[1].id);
    EXPECT_TRUE(loaded.songs[1].groups.empty());
    // Whole songs are compared, with the groups stripped from the expected side in the same way,
    // so that a change to any other compared field would fail here.
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(loaded.songs[i], ShowGroupDefaults::stripLegacySongGroups(document.songs[i], document.groups));
}

// The times are set back once and must then survive two saves: one of the same document, and one
// of the document as loaded. The second shows that loading and saving again gives the same text.
TEST(ShowBundleIO, RewritesOnlyTheFilesWhoseBytesChange) {
    ScratchFolder root;
    const fs::path folder = root / "show";
    ShowDocument document = sampleDocument();
    ShowBundleIO::save(document, folder);
    ageFiles(folder);
    const auto aged = modificationTimes(folder);

    ShowBundleIO::save(document, folder);
    EXPECT_EQ(modificationTimes(folder), aged);
    // What was read back saves to the same bytes too.
    ShowBundleIO::save(ShowBundleIO::load(folder), folder);
    EXPECT_EQ(modificationTimes(folder), aged);

    const std::string changed = "songs/" + document.songs[1].id.string() + ".json";
    // The file is named by id, so a new title changes its bytes but not its name, and the path
    // worked out before still holds.
    document.songs[1].title = "Encore";
    ShowBundleIO::save(document, folder);
    auto now = modificationTimes(folder);
    EXPECT_NE(now.at(changed), aged.at(changed));
    // Putting the one expected change back lets the whole map be compared: no other file was
    // rewritten, added or removed.
    now[changed] = aged.at(changed);
    EXPECT_EQ(now, aged);
}

TEST(ShowBundleIO, AChangedFileIsReplacedNotOverwrittenInPlace) {
    // A second name of the old file keeps the old bytes: the new bytes went into a
    // new file that took the name, so a save cut short never leaves a torn file.
    ScratchFolder root;
    const fs::path folder = root / "show";
    ShowDocument document = sampleDocument();
    ShowBundleIO::save(document, folder);
    const std::string before = readFile(folder / "manifest.json");
    // Both names refer to one file on disk, so a write in place would show through the second
    // name. The link lies beside the show folder, not in it, so the save does not meet it.
    fs::create_hard_link(folder / "manifest.json", root / "old-manifest");

    document.manifest.name = "Tour 2";
    ShowBundleIO::save(document, folder);
    EXPECT_EQ(readFile(root / "old-manifest"), before);
    EXPECT_EQ(ShowBundleIO::load(folder).manifest.name, "Tour 2");
}

TEST(ShowBundleIO, ASongFileThatCannotBeWrittenFailsTheSave) {
    ScratchFolder root;
    const fs::path folder = root / "show";
    const ShowDocument document = sampleDocument();
    // A file cannot take the place of a folder, whatever rights the tests run with, which makes
    // this failure more dependable than a permission bit. The inner folder keeps it from being
    // removed as an empty one.
    fs::create_directories(songFile(folder, document.songs[0]) / "blocker");
    try {
        ShowBundleIO::save(document, folder);
        FAIL() << "the save reported success";
    } catch (const FileError& error) {
        // The error has to name the song's own file, not some temporary file used on the way.
        EXPECT_EQ(error.path(), songFile(folder, document.songs[0]));
    }
}

// The tag's length is chosen to pass the limit just barely. If the limit were 100 bytes, the tag
// would have 100 / 6 + 1 = 17 characters, written as 102 bytes. The rest of the song's text comes
// on top.
TEST(ShowBundleIO, AFileLargerThanTheReaderReadsIsNotWrittenAndTheFolderStillReads) {
    ScratchFolder root;
    const fs::path folder = root / "show";
    ShowDocument document = sampleDocument();
    // This first save puts a readable copy in place, the one that must survive the refused save.
    ShowBundleIO::save(document, folder);
    // Each control character is written as six: a tag of a sixth of the limit fills it.
    document.songs[0].tags = std::vector<SongTag>{{"comment", std::string(maxWholeFileBytes / 6 + 1, '\x01')}};
    try {
        ShowBundleIO::save(document, folder);
        FAIL() << "the save reported success";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), songFile(folder, document.songs[0]));
        EXPECT_EQ(error.code(), std::errc::file_too_large);
    }
    // The sample song has no tags, so finding none proves that the earlier file is still there and
    // still parses.
    EXPECT_EQ(ShowBundleIO::load(folder).song(document.songs[0].id)->tags, std::nullopt);
}

TEST(ShowBundleIO, SongsWrittenWithMoreTagsThanTheTagReaderKeepsReadWithinItsBoundsAndSaveSo) {
    ScratchFolder root;
    const fs::path folder = root / "show";
    // One song of many short tags, one of many tags of 100 bytes, and an ordinary one.
    ShowDocument written = sampleDocument();
    // These two fields are set so that the comparison further down also shows that cutting the
    // tags leaves a song's other values alone.
    written.songs[0].trimEndSeconds = 50;
    written.songs[0].loudnessGainDecibels = -2;
    written.songs[0].tags.emplace();
    // Here only the count limit can act: the first 1024 keys and values come to about 5 KB, far
    // below 64 KiB.
    for (int n = 0; n < 1500; ++n) written.songs[0].tags->push_back({"k" + std::to_string(n), "v"});
    written.songs[1].tags.emplace();
    // Here only the byte limit can act: a key of 5 bytes and a value of 95 make 100 per tag, and
    // the 64 KiB are full after 655 tags, well before 1024.
    for (int n = 0; n < 2000; ++n) written.songs[1].tags->push_back({format("k%04d", {n}), std::string(95, 'v')});
    Song ordinary = titled("Middle", {makeTrack(TrackKind::audioStereo, "middle.wav", written.groups[0].id)});
    ordinary.tags = std::vector<SongTag>{{"artist", "Band"}};
    written.songs.push_back(ordinary);
    // The playlist is rebuilt because a third song has joined the two it was made from.
    written.playlists = {makePlaylist(written.songs)};
    ShowBundleIO::save(written, folder);
    // A tag past the first 1024 is not even read.
    const fs::path manyShort = songFile(folder, written.songs[0]);
    JsonValue json = parseJsonText(readFile(manyShort));
    // A number as the key and no value at all would break decoding if this tag were looked at.
    // That the load below succeeds is the proof that it was skipped.
    json["tags"][1200] = JsonValue::object({{"key", 5}});
    writeFile(manyShort, writeJsonText(json, JsonStyle::prettySorted));

    // The first 1024 tags, and of them those whose keys and values fit 64 KiB:
    // every tag of 100 bytes that fits, and nothing else of a song changes.
    ShowDocument bounded = written;
    bounded.songs[0].tags->resize(1024);
    // 65536 / 100 is 655 in whole numbers. Those tags take 65,500 bytes, and the 36 left over
    // cannot hold another one.
    bounded.songs[1].tags->resize(65536 / 100);
    const ShowDocument loaded = ShowBundleIO::load(folder);
    ASSERT_EQ(loaded.songs.size(), 3u);
    // Songs are looked up by id, because loading sorts them by title: Intro, Middle, Outro, while
    // the document was written as Intro, Outro, Middle.
    for (const Song& song : bounded.songs)
        EXPECT_EQ(*loaded.song(song.id), ShowGroupDefaults::stripLegacySongGroups(song, bounded.groups)) << song.title;
    EXPECT_EQ(loaded.playlists, bounded.playlists);

    // The next save writes the bounded songs, and they read back as they are.
    ShowBundleIO::save(loaded, folder);
    // The file now matches the shortened song, so the surplus tags, the damaged one among them,
    // are gone from disk.
    EXPECT_EQ(readFile(manyShort),
              writeJsonText(encodeJson(*loaded.song(written.songs[0].id)), JsonStyle::prettySorted));
    const ShowDocument again = ShowBundleIO::load(folder);
    EXPECT_EQ(again.songs, loaded.songs);
}

// Both folders end up with the same 655 tags in memory, so what the surplus costs is seen in the
// allocation count, not in the result.
TEST(ShowBundleIO, TagsPastThoseASongKeepsAreParsedWithoutBecomingValues) {
    // A folder of one song with as many tags as a song keeps, and one with twenty
    // times as many: opening the second makes no more values than the first.
    const auto allocationsToLoad = [](std::size_t tagCount) {
        ScratchFolder root;
        ShowDocument document;
        document.songs.push_back(titled("Tagged", {makeTrack(TrackKind::audioStereo, "song.wav")}));
        document.songs[0].tags.emplace();
        for (std::size_t n = 0; n < tagCount; ++n)
            document.songs[0].tags->push_back({format("k%07d", {static_cast<int>(n)}), std::string(92, 'v')});
        ShowBundleIO::save(document, root / "show");
        // Started after the save, so that building and writing the document, which does grow with
        // the number of tags, is not counted.
        const testing::AllocationCounter counter;
        const ShowDocument loaded = ShowBundleIO::load(root / "show");
        EXPECT_EQ(loaded.songs.at(0).tags->size(), 65536u / 100);
        return counter.count();
    };
    const std::size_t kept = allocationsToLoad(1024);
    const std::size_t many = allocationsToLoad(20'480);
    // The second folder has 19,456 more tags, so even one allocation for each would go far past
    // the margin of 1000. The subtraction in the message is evaluated only on failure, when many
    // is the larger number, so it cannot wrap.
    EXPECT_LT(many, kept + 1000) << "a song's 20,480 tags made " << many - kept << " more allocations than 1024";
}

TEST(ShowBundleIO, SaveRemovesOnlyTheJsonFilesOfSongsAndPlaylistsThatAreGone) {
    ScratchFolder root;
    const fs::path folder = root / "show";
    ShowDocument document = sampleDocument();
    // This reference stays valid through the later pop_back, which takes away the other song. That
    // other song is copied first, since its file name is needed after it has left the document.
    const Song& kept = document.songs[0];
    std::string lowerCaseID = kept.id.string();
    // This makes the kept song's id in another spelling, to show that file names are compared
    // exactly: the lower-case file goes while the song's real file stays. It relies on string()
    // writing the letters of an id in upper case.
    std::transform(lowerCaseID.begin(), lowerCaseID.end(), lowerCaseID.begin(), ::tolower);
    const std::vector<std::string> gone = {"songs/" + lowerCaseID + ".json",
                                           "songs/" + Uuid::random().string() + ".json", "songs/notes.json",
                                           "playlists/" + Uuid::random().string() + ".json"};
    // Each of these misses one condition for removal: another extension, an extension in capitals,
    // or a place outside the songs and playlists folders.
    const std::vector<std::string> survivors = {"songs/notes.txt", "songs/LOUD.JSON", "media/x.json",
                                                "playlists/cover.png"};
    // An empty object names no song or playlist, so these files have to be recognised by their
    // names.
    for (const auto& path : gone) writeFile(folder / path, "{}");
    for (const auto& path : survivors) writeFile(folder / path, "keep");

    ShowBundleIO::save(document, folder);
    for (const auto& path : gone) EXPECT_FALSE(fs::exists(folder / path)) << path;
    for (const auto& path : survivors) EXPECT_EQ(readFile(folder / path), "keep") << path;
    EXPECT_TRUE(fs::exists(songFile(folder, kept)));

    // A song removed from the document loses its file.
    const Song removed = document.songs[1];
    // The playlist made from both songs is left as it was, and the save still has to succeed.
    document.songs.pop_back();
    ShowBundleIO::save(document, folder);
    EXPECT_FALSE(fs::exists(songFile(folder, removed)));
}

// With a single file for the song, the next save returns to the name made from the id. The test
// after this one shows the contrast: where two files hold the song, the one in use keeps its name,
// even if that is not the id.
TEST(ShowBundleIO, ASongFileUnderAnotherNameLoadsAndMovesToItsIdOnTheNextSave) {
    ScratchFolder root;
    const fs::path folder = root / "show";
    const ShowDocument document = sampleDocument();
    ShowBundleIO::save(document, folder);
    const fs::path named = songFile(folder, document.songs[0]);
    fs::rename(named, folder / "songs" / "renamed.json");

    const ShowDocument loaded = ShowBundleIO::load(folder);
    ASSERT_EQ(loaded.songs.size(), 2u);
    ShowBundleIO::save(loaded, folder);
    EXPECT_FALSE(fs::exists(folder / "songs" / "renamed.json"));
    EXPECT_TRUE(fs::exists(named));
}

TEST(ShowBundleIO, TwoFilesOfOneSongAreBothKept) {
    // The reader uses the copy that comes first in title order and names the other;
    // saves write the used copy back where it came from and leave the other as it is.
    const struct {
        const char* name;
        const char* namedTitle; // the copy in "<id>.json"
        const char* otherTitle; // the copy in "copy.json"
        bool namedIsUsed;
    } cases[] = {
        {"the copy under the id is used", "Apple", "Zebra", true},
        {"the copy under another name is used", "Zebra", "Apple", false},
    };
    // Each case swaps which file holds “Apple”, the title that sorts first, so that neither the
    // file name nor the order of writing can decide which copy is used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder root;
        const fs::path folder = root / "show";
        ShowDocument document;
        document.songs.push_back(titled(c.namedTitle));
        // The second song shows that only the duplicate is folded: three files must load as two
        // songs.
        document.songs.push_back(titled("Other"));
        ShowBundleIO::save(document, folder);
        // The copy keeps the id, which is what makes the two files one song; only the title
        // differs.
        Song copy = document.songs[0];
        copy.title = c.otherTitle;
        writeFile(folder / "songs/copy.json", writeJsonText(encodeJson(copy), JsonStyle::prettySorted));
        const fs::path used = c.namedIsUsed ? songFile(folder, copy) : folder / "songs/copy.json";
        const fs::path kept = c.namedIsUsed ? folder / "songs/copy.json" : songFile(folder, copy);
        // Read before the first load, so that the load and both later saves are measured against
        // the untouched bytes.
        const std::string keptBytes = readFile(kept);

        ShowBundleIO::Loaded loaded = ShowBundleIO::loadWithNotices(folder);
        ASSERT_EQ(loaded.document.songs.size(), 2u);
        EXPECT_EQ(loaded.document.songs[0].title, "Apple");
        ASSERT_EQ(loaded.notices.size(), 1u);
        EXPECT_EQ(loaded.notices[0].text(), "The files “" + used.filename().string() + "” and “" +
                                                kept.filename().string() +
                                                "” hold the same song “Apple”. The first is "
                                                "used; the other is kept as it is.");

        // A real change forces the used file to be rewritten. In the second case it must go to
        // copy.json: written under the id, it would overwrite the “Zebra” copy that has to be
        // kept.
        loaded.document.songs[0].fadeInSeconds = 2;
        ShowBundleIO::save(loaded.document, folder);
        EXPECT_EQ(readFile(kept), keptBytes);
        // Loading again still picks “Apple”, and the new value shows that the save reached the
        // file this load reads from.
        EXPECT_EQ(ShowBundleIO::load(folder).songs[0].fadeInSeconds, 2);
        // Removing the song from the document removes the copy that was used, only.
        loaded.document.songs.erase(loaded.document.songs.begin());
        ShowBundleIO::save(loaded.document, folder);
        EXPECT_FALSE(fs::exists(used));
        EXPECT_EQ(readFile(kept), keptBytes);
    }
}

TEST(ShowBundleIO, TwoFilesOfOnePlaylistAreBothKept) {
    ScratchFolder root;
    const fs::path folder = root / "show";
    ShowDocument document = sampleDocument();
    ShowBundleIO::save(document, folder);
    const std::string named = "playlists/" + document.playlists[0].id.string() + ".json";
    // The copy is identical byte for byte, so nothing in the contents prefers one file. The test
    // therefore asks only that one playlist loads, one notice is given and both files remain.
    fs::copy_file(folder / named, folder / "playlists/copy.json");

    const ShowBundleIO::Loaded loaded = ShowBundleIO::loadWithNotices(folder);
    EXPECT_EQ(loaded.document.playlists.size(), 1u);
    EXPECT_EQ(loaded.notices.size(), 1u);
    ShowBundleIO::save(loaded.document, folder);
    EXPECT_TRUE(fs::exists(folder / named));
    EXPECT_TRUE(fs::exists(folder / "playlists/copy.json"));
}

TEST(ShowBundleIO, SavesNeverWriteThroughALinkOutOfTheFolder) {
    for (const char* linked : {"songs", "playlists"}) {
        SCOPED_TRACE(linked);
        ScratchFolder root;
        const fs::path folder = root / "show";
        fs::create_directories(folder);
        // A JSON file that belongs to no song or playlist is just what a save clears away, so this
        // one would be lost if the save worked through the link.
        writeFile(root / "elsewhere/mine.json", "mine");
        fs::create_symlink(root / "elsewhere", folder / linked);
        try {
            ShowBundleIO::save(sampleDocument(), folder);
            ADD_FAILURE() << "saved";
        } catch (const FileError& error) {
            EXPECT_EQ(error.path(), folder / linked);
        }
        // The whole target folder is compared, which catches a file written into it as well as the
        // loss of mine.json.
        EXPECT_EQ(snapshot(root / "elsewhere"), (std::map<std::string, std::string>{{"mine.json", "mine"}}));
    }
    // A song file that links out is replaced by a file of its own; its target stays.
    ScratchFolder root;
    const fs::path folder = root / "show";
    ShowDocument document = sampleDocument();
    writeFile(root / "outside.json", "theirs");
    fs::create_directories(folder / "songs");
    fs::create_symlink(root / "outside.json", songFile(folder, document.songs[0]));
    ShowBundleIO::save(document, folder);
    EXPECT_EQ(readFile(root / "outside.json"), "theirs");
    EXPECT_FALSE(fs::is_symlink(songFile(folder, document.songs[0])));
    // A link inside the folder is followed.
    ScratchFolder other;
    fs::create_directories(other / "show/real-songs");
    // A relative target is resolved from the folder that holds the link, so this one points to
    // show/real-songs.
    fs::create_symlink("real-songs", other / "show/songs");
    ShowBundleIO::save(document, other / "show");
    EXPECT_EQ(ShowBundleIO::load(other / "show").songs.size(), 2u);
}

// Titles are compared without regard to case and character by character, not by the value of
// numbers: “Track 10” comes before “Track 2” because 1 sorts before 2. “Song” and “song” are
// equal, so the order in which the folder lists them decides.
TEST(ShowBundleIO, SongsLoadInTitleOrderAndEqualTitlesInListingOrder) {
    ScratchFolder root;
    const fs::path folder = root / "show";
    ShowDocument document;
    for (const char* title : {"cherry", "Track 2", "Song", "apple", "song", "Track 10", "Banana"})
        document.songs.push_back(titled(title));
    ShowBundleIO::save(document, folder);

    std::vector<std::string> listedSongAndsong;
    // The file system chooses the listing order, so the test reads it for the two equal titles
    // instead of assuming one. Files are named by id, so each has to be decoded to learn its
    // title.
    for (const auto& entry : fs::directory_iterator(folder / "songs")) {
        const Song song = decodeJson<Song>(parseJsonText(readFile(entry.path())));
        if (song.title == "Song" || song.title == "song") listedSongAndsong.push_back(song.title);
    }

    std::vector<std::string> titles;
    for (const Song& song : ShowBundleIO::load(folder).songs) titles.push_back(song.title);
    const std::vector<std::string> expected = {
        "apple", "Banana", "cherry", listedSongAndsong[0], listedSongAndsong[1], "Track 10", "Track 2"};
    EXPECT_EQ(titles, expected);
}

// Missing parts have fallbacks: no songs or playlists folder means none of either, no groups file
// means the 16 default groups, and no network file means the settings inside the manifest.
TEST(ShowBundleIO, AFolderWithOnlyAManifestLoadsWithTheDefaultGroups) {
    ScratchFolder root;
    ShowManifest manifest;
    manifest.network.masterHost = "from-manifest";
    writeFile(root / "manifest.json", writeJsonText(encodeJson(manifest)));

    ShowDocument loaded = ShowBundleIO::load(root.path());
    EXPECT_TRUE(loaded.songs.empty());
    EXPECT_TRUE(loaded.playlists.empty());
    EXPECT_EQ(loaded.groups.size(), 16u);
    EXPECT_EQ(loaded.manifest.network.masterHost, "from-manifest");

    NetworkSettings network;
    network.masterHost = "from-network-file";
    network.masterPort = 7000;
    writeFile(root / "network.json", writeJsonText(encodeJson(network)));
    // Once network.json exists it wins over the manifest. All settings are compared, not just the
    // host, so a mixture of the two would fail.
    EXPECT_EQ(ShowBundleIO::load(root.path()).manifest.network, network);
}

TEST(ShowBundleIO, SchemaVersionsUpToOneLoad) {
    for (const std::int64_t version : {-1, 0, 1, 2, 7}) {
        SCOPED_TRACE(version);
        ScratchFolder root;
        ShowManifest manifest;
        manifest.schemaVersion = version;
        writeFile(root / "manifest.json", writeJsonText(encodeJson(manifest)));
        if (version <= 1) {
            // An older or even negative version is handed back as it was written; loading does not
            // raise it to 1.
            EXPECT_EQ(ShowBundleIO::load(root.path()).manifest.schemaVersion, version);
            continue;
        }
        try {
            ShowBundleIO::load(root.path());
            ADD_FAILURE() << "loaded";
        } catch (const ShowBundleIOError& error) {
            // The error carries the version that was found, so 2 and 7 give different errors.
            EXPECT_EQ(error, ShowBundleIOError::unsupportedSchema(version));
        }
    }
}

/// What a failed load threw: a folder error, the name of the damaged file, or a
/// file-system error's path.
using LoadFailure = std::variant<std::monostate, ShowBundleIOError, std::string>;

// A load that succeeds gives the empty alternative, which equals no expected value in the table,
// so an unnoticed fault fails its case.
LoadFailure loadFailure(const fs::path& folder) {
    try {
        ShowBundleIO::load(folder);
    } catch (const ShowBundleIOError& error) {
        return error;
    } catch (const ShowBundleDecodingError& error) {
        return "damaged " + fs::relative(error.file(), folder).string();
    } catch (const FileError& error) {
        // The path is shortened as text, because fs::relative would first resolve links and turn
        // the playlist linked to /dev/zero into a path outside the folder.
        return "unreadable " + error.path().lexically_relative(folder).string();
    }
    return {};
}

// Each case starts from a good folder and breaks one thing. “damaged” stands for contents that do
// not decode, “unreadable” for something that cannot be read as a file. The FIFO and /dev/zero
// guard against a load that never returns: opening a FIFO to read normally waits for a writer, and
// /dev/zero has no end.
TEST(ShowBundleIO, ADamagedFolderFailsWithATypedErrorAndStaysAsItWas) {
    const Song song = titled("Intro");
    const std::string songName = "songs/" + song.id.string() + ".json";
    const struct {
        std::string name;
        std::function<void(const fs::path&)> damage;
        LoadFailure expected;
    } cases[] = {
        {"no folder", [](const fs::path& f) { fs::remove_all(f); }, ShowBundleIOError::invalidBundle()},
        {"a file instead of a folder",
         [](const fs::path& f) {
             fs::remove_all(f);
             writeFile(f, "{}");
         },
         ShowBundleIOError::invalidBundle()},
        {"no manifest", [](const fs::path& f) { fs::remove(f / "manifest.json"); },
         ShowBundleIOError::missingManifest()},
        {"manifest not JSON", [](const fs::path& f) { writeFile(f / "manifest.json", "{\"name\":"); },
         "damaged manifest.json"},
        {"manifest a folder",
         [](const fs::path& f) {
             // The file has to go first, since a folder cannot be created under a name in use. The
             // result must differ from a missing manifest: something is there, but it is not a
             // file.
             fs::remove(f / "manifest.json");
             fs::create_directory(f / "manifest.json");
         },
         "unreadable manifest.json"},
        {"network of the wrong type", [](const fs::path& f) { writeFile(f / "network.json", "[]"); },
         "damaged network.json"},
        {"groups not a list", [](const fs::path& f) { writeFile(f / "groups.json", "{\"id\":1}"); },
         "damaged groups.json"},
        {"a song with a wrong field", [&](const fs::path& f) { writeFile(f / songName, "{\"id\":\"not an id\"}"); },
         "damaged " + songName},
        {"a playlist of the wrong type", [](const fs::path& f) { writeFile(f / "playlists/x.json", "3"); },
         "damaged playlists/x.json"},
        {"a song file that is a folder", [](const fs::path& f) { fs::create_directories(f / "songs/odd.json"); },
         "unreadable songs/odd.json"},
        {"a song file that is a FIFO", [](const fs::path& f) { ::mkfifo((f / "songs/fifo.json").c_str(), 0600); },
         "unreadable songs/fifo.json"},
        {"a playlist linked to /dev/zero",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f / "playlists/zero.json"); },
         "unreadable playlists/zero.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder root;
        const fs::path folder = root / "show";
        ShowDocument document;
        document.songs.push_back(song);
        ShowBundleIO::save(document, folder);
        c.damage(folder);
        // The first two cases leave no folder to list, so they get an empty map that is not
        // compared.
        const auto before = fs::is_directory(folder) ? snapshot(folder) : std::map<std::string, std::string>{};

        EXPECT_EQ(loadFailure(folder), c.expected);
        if (fs::is_directory(folder)) {
            // A load that fails must not repair, rename or delete anything.
            EXPECT_EQ(snapshot(folder), before);
        }
    }
}

TEST(ShowBundleIO, ReferencedMediaAreEveryStoredPathThatIsNotEmpty) {
    ShowDocument document;
    TrackDefinition video = makeTrack(TrackKind::video, "clip.mp4");
    video.videoSourceRelativePath = "sources/clip.mov";
    document.songs.push_back(titled("A", {makeTrack(TrackKind::audioStereo, "a.wav"), video,
                                          makeTrack(TrackKind::click), makeTrack(TrackKind::audioMono, "")}));
    document.songs.push_back(titled("B", {makeTrack(TrackKind::audioStereo, "a.wav")}));
    document.manifest.videoPlaceholderRelativePath = "placeholder.png";
    document.manifest.videoPlaceholderSourceRelativePath = "";
    // a.wav is used by both songs but listed once. The video track gives its file and its source,
    // while the click track, the empty track path and the empty placeholder source add nothing.
    EXPECT_EQ(ShowBundleIO::referencedMediaRelativePaths(document),
              (std::set<std::string>{"a.wav", "clip.mp4", "sources/clip.mov", "placeholder.png"}));
}

// The files outside media exist on the source side with contents of their own, so a copy that
// escaped would show as a new secret.txt or as “theirs” in place of “mine”.
TEST(ShowBundleIO, CopyingMediaStaysInsideBothMediaFolders) {
    ScratchFolder root;
    const fs::path source = root / "from", destination = root / "to";
    writeFile(source / "media/a.wav", "A");
    writeFile(source / "media/sub/b.wav", "B");
    writeFile(source / "secret.txt", "secret");
    writeFile(source / "settings.json", "theirs");
    writeFile(destination / "settings.json", "mine");
    writeFile(destination / "media/a.wav", "old");

    ShowDocument document;
    std::vector<TrackDefinition> tracks;
    const std::vector<std::string> paths = {"a.wav",
                                            "sub/b.wav",
                                            "missing.wav",
                                            "../secret.txt",
                                            "sub/../../settings.json",
                                            "./../settings.json",
                                            (source / "secret.txt").string()};
    // From the media folder, “sub/../../settings.json” climbs one level above it to the show's own
    // settings.json, although it starts inside. The absolute path and the missing file must
    // likewise be passed over without an error.
    for (const std::string& path : paths) tracks.push_back(makeTrack(TrackKind::audioStereo, path));
    document.songs.push_back(titled("S", tracks));
    document.manifest.videoPlaceholderRelativePath = "media/../../settings.json";
    const auto before = snapshot(root.path());

    // Two files may change: a.wav, whose old contents are replaced, and sub/b.wav, whose folder
    // has to be created. The snapshot covers both shows, so the source is checked too.
    ShowBundleIO::copyReferencedMedia(source, destination, document);
    auto expected = before;
    expected["to/media/a.wav"] = "A";
    expected["to/media/sub/b.wav"] = "B";
    EXPECT_EQ(snapshot(root.path()), expected);

    // Copying a folder's media onto themselves loses nothing.
    ShowBundleIO::copyReferencedMedia(destination, destination, document);
    // Opening a file for writing empties it, so copying it onto itself in the plain way would lose
    // the media.
    EXPECT_EQ(snapshot(root.path()), expected);
}

TEST(ShowBundleIO, FolderNamesStayInsideTheBaseFolder) {
    const fs::path base = "/shows";
    const std::pair<std::string, std::string> cases[] = {
        {"Tour 2025", "Tour 2025.cadenzio"},
        {"AC/DC", "AC_DC.cadenzio"},
        {"../../etc", ".._.._etc.cadenzio"},
        {"", ".cadenzio"},
    };
    // Replacing the slashes is what keeps a name to one path component: “../../etc” becomes
    // “.._.._etc”, where the dots no longer climb.
    for (const auto& [name, entry] : cases) EXPECT_EQ(ShowBundleIO::defaultBundleURL(name, base), base / entry) << name;
    EXPECT_EQ(ShowBundleIO::mediaDirectory(base / "x.cadenzio"), base / "x.cadenzio" / "media");
}

} // namespace
} // namespace cadenzio
