/*
 * Runs the search for identical media files over small folders written for each test, from the
 * fingerprint of one file up to moving a show's document onto the copies that stay. The folder
 * listing decides which files take part, grouping picks one file to keep per set of equal
 * contents, and the remap test turns those groups into a map of old to new paths. The choice of
 * the kept file depends on the document as well as on the disk, so the tests pass both.
 */
#include "core/import/MediaDuplicates.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace cadenzio {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of the printed type. Inside the unnamed namespace below it would not be found, and a failure
// would show raw bytes.
inline void PrintTo(const MediaDuplicates::Group& group, std::ostream* out) {
    *out << "{keep " << group.keep << ", remove";
    for (const auto& path : group.remove) *out << " " << path;
    *out << ", " << group.sizeBytes << " bytes}";
}

namespace {

namespace fs = std::filesystem;
using Group = MediaDuplicates::Group;
using testing::makeSong;
using testing::makeTrack;
using testing::ScratchFolder;
using testing::writeFile;

// The file "abc" has three bytes, hence the leading "3"; the 64 hex digits after the dash are the
// SHA-256 of those bytes.
constexpr std::string_view kAbcFingerprint = "3-ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

/// A document whose one song refers to each of the paths.
ShowDocument referring(const std::vector<std::string>& paths) {
    // Tracks keep the order of the paths, so tracks[i] of song 0 refers to paths[i]; the remap
    // test relies on this. No paths give a song without tracks.
    std::vector<TrackDefinition> tracks;
    for (const auto& path : paths) tracks.push_back(makeTrack(TrackKind::audioStereo, path));
    ShowDocument document;
    document.songs.push_back(makeSong(60, std::move(tracks)));
    return document;
}

TEST(MediaDuplicates, FingerprintIsTheSizeInHexAndTheSha256) {
    ScratchFolder root;
    writeFile(root / "abc", "abc");
    writeFile(root / "empty", "");
    EXPECT_EQ(MediaDuplicates::fingerprint(root / "abc"), kAbcFingerprint);
    EXPECT_EQ(MediaDuplicates::fingerprint(root / "empty"),
              "0-e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // A file that cannot be found yields an empty optional, not an exception.
    EXPECT_EQ(MediaDuplicates::fingerprint(root / "missing"), std::nullopt);
}

// A file the document refers to wins first, then the name with fewer characters, then the one that
// sorts first. "éé.wav" has 6 characters but 8 bytes, so counting bytes would wrongly keep
// "abc.wav" with its 7. Empty files are never grouped, although their contents are equal.
TEST(MediaDuplicates, GroupsIdenticalFilesAndChoosesWhichToKeep) {
    const struct {
        std::string name;
        std::map<std::string, std::string> files; // below "media"
        std::vector<std::string> referenced;
        std::vector<Group> expected;
    } cases[] = {
        {"first name kept", {{"a.wav", "x"}, {"b.wav", "x"}}, {}, {{"a.wav", {"b.wav"}, 1}}},
        {"referenced copy kept", {{"a.wav", "x"}, {"b.wav", "x"}}, {"b.wav"}, {{"b.wav", {"a.wav"}, 1}}},
        {"shorter name kept", {{"song-1.wav", "xy"}, {"song.wav", "xy"}}, {}, {{"song.wav", {"song-1.wav"}, 2}}},
        {"length in characters, not bytes",
         {{"\xC3\xA9\xC3\xA9.wav", "x"}, {"abc.wav", "x"}}, // "éé.wav" has fewer characters
         {},
         {{"\xC3\xA9\xC3\xA9.wav", {"abc.wav"}, 1}}},
        {"same size, other contents", {{"a.wav", "xy"}, {"b.wav", "xz"}}, {}, {}},
        {"empty files", {{"a.wav", ""}, {"b.wav", ""}}, {}, {}},
        {"film strips and the folder's own metadata ignored",
         {{"video-filmstrips/1.jpg", "f"},
          {"video-filmstrips/2.jpg", "f"},
          {".DS_Store", "d"},
          {"x/.DS_Store", "d"},
          {"y/.DS_Store", "d"}},
         {},
         {{"x/.DS_Store", {"y/.DS_Store"}, 1}}},
        {"groups sorted by the kept file",
         {{"z1.wav", "zz"}, {"z2.wav", "zz"}, {"a1.wav", "a"}, {"a2.wav", "a"}, {"m.wav", "m"}},
         {},
         {{"a1.wav", {"a2.wav"}, 1}, {"z1.wav", {"z2.wav"}, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row, so that files of an earlier row cannot join the groups of
        // the next.
        ScratchFolder show;
        for (const auto& [path, bytes] : c.files) writeFile(show / "media" / path, bytes);
        EXPECT_EQ(MediaDuplicates::groups(show.path(), referring(c.referenced)), c.expected);
    }
}

TEST(MediaDuplicates, LargeFilesAreComparedPastTheFirstBlock) {
    ScratchFolder show;
    const std::string content(10'000'000, 'q');
    std::string lastByteDiffers = content;
    // The size stays the same and only the final byte differs, so neither the size nor a look at
    // the start of the file can tell "d.wav" from the others.
    lastByteDiffers.back() = 'r';
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) writeFile(show / "media" / name, content);
    writeFile(show / "media" / "d.wav", lastByteDiffers);

    const auto groups = MediaDuplicates::groups(show.path(), ShowDocument{});
    // An assertion that stops the test, because the next line reads groups[0].
    ASSERT_EQ(groups, (std::vector<Group>{{"a.wav", {"b.wav", "c.wav"}, 10'000'000}}));
    // Only the removed copies count as saved: two files of 10,000,000 bytes each, without the kept
    // one.
    EXPECT_EQ(groups[0].savedBytes(), 20'000'000u);
    // 989680 is 10,000,000 in hex.
    EXPECT_TRUE(MediaDuplicates::fingerprint(show / "media" / "a.wav")->starts_with("989680-"));
}

TEST(MediaDuplicates, MediaFilesAreTheSortedRegularFilesInsideTheMediaFolder) {
    ScratchFolder root;
    const fs::path show = root / "show";
    for (const char* path : {"b.wav", "A.wav", "sub/c.wav", ".DS_Store", "sub/.DS_Store", "video-filmstrips/1.jpg"})
        writeFile(show / "media" / path, "x");
    writeFile(root / "outside.wav", "x");
    // Neither link may be listed. The second one points at the folder that holds the show itself,
    // so following it would lead back into the same media folder.
    fs::create_symlink(root / "outside.wav", show / "media" / "link.wav");
    fs::create_directory_symlink(root.path(), show / "media" / "linked-folder");

    // Names sort by their bytes, which puts "A.wav" before "b.wav". Only the top-level ".DS_Store"
    // is left out; the one in "sub" is listed like other files.
    EXPECT_EQ(MediaDuplicates::mediaFiles(show),
              (std::vector<std::string>{"A.wav", "b.wav", "sub/.DS_Store", "sub/c.wav"}));
    // A show without a media folder gives an empty list, not an error.
    EXPECT_TRUE(MediaDuplicates::mediaFiles(root / "nothing").empty());
}

TEST(MediaDuplicates, ExistingIdenticalFindsACopyOnlyInsideTheMediaFolder) {
    ScratchFolder root;
    const fs::path show = root / "show";
    writeFile(root / "new.wav", "abc");
    writeFile(root / "empty.wav", "");
    // Equal in contents to "new.wav", so the row with candidates outside the media folder can only
    // come out empty because of where this file lies.
    writeFile(root / "elsewhere.wav", "abc");
    // Three bytes like "new.wav", so its size matches and only its contents rule it out.
    writeFile(show / "media/same-size.wav", "xyz");
    writeFile(show / "media/z-copy.wav", "abc");
    // Written after "z-copy.wav" yet expected first: the match follows the order of names, not of
    // creation.
    writeFile(show / "media/b-copy.wav", "abc");
    writeFile(show / "media/empty.wav", "");
    using Candidates = std::optional<std::set<std::string>>;
    const struct {
        std::string name;
        fs::path file;
        // No set means that the whole media folder is searched; a set limits the search to the
        // names in it, taken relative to that folder.
        Candidates candidates;
        std::optional<std::string> expected;
    } cases[] = {
        {"first match of all media", root / "new.wav", std::nullopt, "b-copy.wav"},
        {"only among the candidates", root / "new.wav", Candidates({"z-copy.wav", "same-size.wav"}), "z-copy.wav"},
        {"candidates not on disk", root / "new.wav", Candidates({"gone.wav", "sub/gone.wav"}), std::nullopt},
        {"no candidate of that contents", root / "new.wav", Candidates({"same-size.wav"}), std::nullopt},
        {"candidates outside the media folder", root / "new.wav",
         Candidates({"../../elsewhere.wav", (root / "elsewhere.wav").string()}), std::nullopt},
        {"an empty file", root / "empty.wav", std::nullopt, std::nullopt},
        {"a missing file", root / "missing.wav", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MediaDuplicates::existingIdentical(c.file, show, c.candidates), c.expected);
    }
}

TEST(MediaDuplicates, RemapMovesTheDocumentToTheKeptFiles) {
    ScratchFolder show;
    // All four hold the same bytes, so audio and video names fall into one group; the extension
    // plays no part in it.
    for (const char* name : {"a.wav", "a-1.wav", "clip-copy.mp4", "clip.mp4"}) writeFile(show / "media" / name, "same");
    writeFile(show / "media" / "other.wav", "else");

    ShowDocument document = referring({"a-1.wav", "other.wav"});
    document.songs[0].tracks[0].videoSourceRelativePath = "clip-copy.mp4";
    document.manifest.videoPlaceholderRelativePath = "a-1.wav";
    // No move names this path, so it has to come through the remap as it is.
    document.manifest.videoPlaceholderSourceRelativePath = "unknown.png";

    std::map<std::string, std::string> moves;
    // Each removed file becomes a key that leads straight to its kept file. "a.wav" is shorter
    // than "a-1.wav" and still moves, since being referred to counts before length.
    for (const Group& group : MediaDuplicates::groups(show.path(), document))
        for (const auto& removed : group.remove) moves[removed] = group.keep;
    const ShowDocument remapped = MediaDuplicates::remap(document, moves);

    // The one group keeps the referenced, shorter "a-1.wav"; everything else moves onto it.
    EXPECT_EQ(moves, (std::map<std::string, std::string>{
                         {"a.wav", "a-1.wav"}, {"clip-copy.mp4", "a-1.wav"}, {"clip.mp4", "a-1.wav"}}));
    EXPECT_EQ(remapped.songs[0].tracks[0].mediaRelativePath, "a-1.wav");
    EXPECT_EQ(remapped.songs[0].tracks[0].videoSourceRelativePath, "a-1.wav");
    EXPECT_EQ(remapped.songs[0].tracks[1].mediaRelativePath, "other.wav");
    EXPECT_EQ(remapped.manifest.videoPlaceholderRelativePath, "a-1.wav");
    EXPECT_EQ(remapped.manifest.videoPlaceholderSourceRelativePath, "unknown.png");

    // Each path is looked up once, and an empty map changes nothing.
    const ShowDocument chained = MediaDuplicates::remap(referring({"a", "b"}), {{"a", "b"}, {"b", "c"}});
    // "a" stops at "b" although "b" itself moves to "c"; following the chain would put both tracks
    // on "c".
    EXPECT_EQ(chained.songs[0].tracks[0].mediaRelativePath, "b");
    EXPECT_EQ(chained.songs[0].tracks[1].mediaRelativePath, "c");
    const ShowDocument unchanged = MediaDuplicates::remap(document, {});
    EXPECT_EQ(unchanged.songs, document.songs);
    EXPECT_EQ(unchanged.manifest, document.manifest);
}

} // namespace
} // namespace cadenzio
