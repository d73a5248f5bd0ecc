#include "PackageFixtures.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

using Kind = ShowPackageKind;
using Format = ShowPackageFormat;

class UnpackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(source / "a", "first");
        writeFile(source / "b", "second");
        ShowPackage::pack(source.path(), package, Kind::orvoPlaylist);
        bytes = readFile(package);
    }

    std::optional<ShowPackageError> unpackError(const fs::path& destination, Kind kind = Kind::orvoPlaylist) {
        return packageError([&] { ShowPackage::unpack(package, destination, kind); });
    }

    ScratchFolder source, folder, out;
    fs::path package = folder / "p";
    std::string bytes;
};

TEST_F(UnpackFixture, PathsThatCouldLeaveTheDestinationAreRefused) {
    using namespace std::string_literals;
    // A NUL would cut the name short: "x\0y" would land as "x", on top of any other "x\0…".
    for (const std::string& path :
         {""s, "/etc/x"s, "a//b"s, "a/"s, "./a"s, "a/./b"s, ".."s, "../x"s, "a/../../x"s, "a/.."s, "x\0y"s, "a/b\0"s}) {
        writeFile(package, bytes);
        rewriteIndex(package, Kind::orvoPlaylist, [&](auto& entries) { entries[1].path = path; });
        ScratchFolder destination;
        EXPECT_EQ(unpackError(destination / "x"), ShowPackageError::unsafePath(path)) << path;
        // The entry before it was extracted and stays.
        EXPECT_EQ(readFile(destination / "x/a"), "first") << path;
    }
    for (const std::string path : {"..a", ".b", "x/...", "c\\d", "y/.y/..z"}) {
        writeFile(package, bytes);
        rewriteIndex(package, Kind::orvoPlaylist, [&](auto& entries) { entries[1].path = path; });
        ScratchFolder destination;
        ShowPackage::unpack(package, destination / "x", Kind::orvoPlaylist);
        EXPECT_EQ(readFile(destination / "x" / path), "second") << path;
    }
}

// Each folder is made inside the one before it, so a path of any depth could be
// extracted; but the folder is listed, packed and played by path, so only a path
// the system can name is taken in.
TEST_F(UnpackFixture, PathsTooLongToNameBelowTheDestinationAreRefused) {
    const fs::path destination = fs::canonical(out.path()) / "x";
    // The bytes of a path that, with the "/" after the destination, make PATH_MAX - 1.
    const std::size_t longest = PATH_MAX - 1 - (destination.native().size() + 1);
    const struct {
        const char* name;
        std::string path;
        bool fits;
    } cases[] = {
        {"a whole of PATH_MAX - 1 bytes", pathOfLength(longest), true},
        {"a whole of PATH_MAX bytes", pathOfLength(longest + 1), false},
        {"a name of NAME_MAX bytes", "media/" + std::string(NAME_MAX, 'n'), true},
        {"a name of NAME_MAX + 1 bytes", "media/" + std::string(NAME_MAX + 1, 'n'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(package, bytes);
        rewriteIndex(package, Kind::orvoPlaylist, [&](auto& entries) { entries[1].path = c.path; });
        if (!c.fits) {
            EXPECT_EQ(unpackError(destination), ShowPackageError::unsafePath(c.path));
            EXPECT_EQ(readFile(destination / "a"), "first") << "the entry before it stays";
        } else {
            ShowPackage::unpack(package, destination, Kind::orvoPlaylist);
            EXPECT_EQ(readFile(destination / c.path), "second");
            // What was extracted is packed again.
            ShowPackage::update(destination, package, Kind::orvoPlaylist);
            const auto entries = Format::readIndex(package, Kind::orvoPlaylist, ShowPackageKeys::defaultKeys()).entries;
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_EQ(entries[1].path, c.path);
            EXPECT_EQ(entries[1].size, 6u);
        }
        fs::remove_all(destination);
    }
}

TEST_F(UnpackFixture, EntriesAreExtractedInFileOrder) {
    // Index order reversed; then both entries under one path: the later one in the file wins.
    rewriteIndex(package, Kind::orvoPlaylist, [](auto& entries) { std::swap(entries[0], entries[1]); });
    EXPECT_EQ(unpacked(package), snapshot(source.path()));
    rewriteIndex(package, Kind::orvoPlaylist, [](auto& entries) { entries[0].path = entries[1].path = "same"; });
    EXPECT_EQ(unpacked(package), (std::map<std::string, std::string>{{"same", "second"}}));
}

// Each folder of a path is opened inside the one before it, never through a symbolic
// link: a link put in the place of a folder or of a file while the extraction runs
// fails it, and nothing is written where the link leads.
TEST(ShowPackageUnpack, ALinkPutInPlaceWhileItRunsIsNeverFollowed) {
    ScratchFolder source, folder;
    writeFile(source / "media/sub/a", "first");
    writeFile(source / "media/sub/b", "second");
    ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist);
    struct Case {
        const char* name;
        std::function<void(const fs::path& destination, const fs::path& outside)> swap;
    };
    const Case cases[] = {
        {"a folder on the way",
         [](const fs::path& destination, const fs::path& outside) {
             fs::rename(destination / "media/sub", destination / "moved");
             fs::create_directory_symlink(outside, destination / "media/sub");
         }},
        {"the file itself",
         [](const fs::path& destination, const fs::path& outside) {
             for (const char* name : {"a", "b"})
                 if (!fs::exists(destination / "media/sub" / name))
                     fs::create_symlink(outside / name, destination / "media/sub" / name);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder out, outside;
        writeFile(outside / "a", "kept");
        writeFile(outside / "b", "kept");
        bool swapped = false;
        // Progress comes once the first file's bytes are written, before the second file is made.
        const auto swapOnce = [&](double) {
            if (!std::exchange(swapped, true)) c.swap(out / "x", outside.path());
        };
        EXPECT_THROW(ShowPackage::unpack(folder / "p", out / "x", Kind::orvoPlaylist, swapOnce), FileError);
        EXPECT_TRUE(swapped);
        EXPECT_EQ(snapshot(outside.path()), (std::map<std::string, std::string>{{"a", "kept"}, {"b", "kept"}}));
    }
}

TEST_F(UnpackFixture, TheDestinationMustBeEmptyOrMissing) {
    writeFile(out / "full/.DS_Store", "");
    EXPECT_EQ(unpackError(out / "full"), ShowPackageError::destinationNotEmpty());
    fs::create_directories(out / "empty");
    ShowPackage::unpack(package, out / "empty", Kind::orvoPlaylist);
    ShowPackage::unpack(package, out / "new/nested", Kind::orvoPlaylist);
    EXPECT_EQ(snapshot(out / "new/nested"), snapshot(source.path()));
    // A file where the folder should be cannot be listed, and then cannot be created.
    writeFile(out / "file", "x");
    EXPECT_THROW(ShowPackage::unpack(package, out / "file", Kind::orvoPlaylist), FileError);
}

// Records are opened ahead on several threads, but written in order: a damaged chunk
// stops the extraction right before it, with every earlier byte written and none after.
TEST(ShowPackageUnpack, ADamagedChunkStopsRightBeforeIt) {
    constexpr std::uint64_t kChunk = ShowPackage::chunkSize;
    ScratchFolder source, folder, out;
    const std::string big = patterned(6 * kChunk + 3, 5);
    writeFile(source / "a", "first");
    writeFile(source / "big", big);
    writeFile(source / "z", "last");
    ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist);
    std::string bytes = readFile(folder / "p");
    const auto entries = Format::readIndex(folder / "p", Kind::orvoPlaylist, ShowPackageKeys::defaultKeys()).entries;
    ASSERT_EQ(entries[1].path, "big");
    const std::size_t fourthChunk = entries[1].offset + 16 + 3 * (4 + 28 + kChunk);
    bytes[fourthChunk + 4 + 28 + 1000] ^= 1;
    writeFile(folder / "p", bytes);

    std::vector<double> progress;
    EXPECT_EQ(packageError([&] {
                  ShowPackage::unpack(folder / "p", out / "x", Kind::orvoPlaylist,
                                      [&](double f) { progress.push_back(f); });
              }),
              ShowPackageError::corrupted());
    EXPECT_EQ(readFile(out / "x/a"), "first");
    EXPECT_TRUE(readFile(out / "x/big") == big.substr(0, 3 * kChunk));
    EXPECT_FALSE(fs::exists(out / "x/z"));
    EXPECT_EQ(progress.size(), 4u); // "a" and three chunks of "big"
}

// Every record carries its own authentication: an entry that may be left out and
// fails its check costs only itself, and the entries after it are extracted whole.
TEST(ShowPackageUnpack, ADamagedEntryThatMayBeLeftOutCostsOnlyItself) {
    constexpr std::uint64_t kChunk = ShowPackage::chunkSize;
    ScratchFolder source, folder;
    writeFile(source / "manifest.json", "{}");
    writeFile(source / "media/big.wav", patterned(3 * kChunk + 3, 5));
    writeFile(source / "media/next.wav", patterned(2 * kChunk + 9, 6));
    writeFile(source / "media/small.wav", "small");
    ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist);
    const std::string intact = readFile(folder / "p");
    const auto mayLeaveOutMedia = [](const std::string& path) { return path.starts_with("media/"); };

    struct Case {
        const char* damaged;
        /// Bytes into the entry where 4 KiB are changed.
        std::uint64_t at;
        bool leftOut;
    };
    const Case cases[] = {
        {"media/big.wav", 16 + kChunk + 1000, true}, // in the middle of its second chunk
        {"media/small.wav", 16 + 4 + 12, true},      // its one chunk
        {"media/next.wav", 0, true},                 // its nonce
        {"manifest.json", 16 + 4 + 12, false},       // the document: the whole file is refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged);
        std::string bytes = intact;
        const Format::Entry entry = [&] {
            for (const Format::Entry& e :
                 Format::readIndex(folder / "p", Kind::orvoPlaylist, ShowPackageKeys::defaultKeys()).entries)
                if (e.path == c.damaged) return e;
            throw std::runtime_error("no entry");
        }();
        const std::uint64_t length = std::min<std::uint64_t>(4096, entry.length - c.at);
        for (std::uint64_t i = 0; i < length; ++i) bytes[entry.offset + c.at + i] ^= 0x5a;
        writeFile(folder / "q", bytes);
        ScratchFolder out;

        if (!c.leftOut) {
            EXPECT_EQ(packageError([&] {
                          ShowPackage::unpack(folder / "q", out / "x", Kind::orvoPlaylist, {},
                                              ShowPackageKeys::defaultKeys(), mayLeaveOutMedia);
                      }),
                      ShowPackageError::corrupted());
            continue;
        }
        const std::set<std::string> leftOut = ShowPackage::unpack(folder / "q", out / "x", Kind::orvoPlaylist, {},
                                                                  ShowPackageKeys::defaultKeys(), mayLeaveOutMedia);
        EXPECT_EQ(leftOut, std::set<std::string>{c.damaged});
        std::map<std::string, std::string> expected = snapshot(source.path());
        expected.erase(c.damaged);
        EXPECT_TRUE(snapshot(out / "x") == expected) << "nothing of it stays, every other entry whole";
        // Without leave to leave it out, it fails the whole extraction as before.
        ScratchFolder strict;
        EXPECT_EQ(packageError([&] { ShowPackage::unpack(folder / "q", strict / "x", Kind::orvoPlaylist); }),
                  ShowPackageError::corrupted());
    }
}

// What an earlier version's save could leave: a song's file, and the files of a
// folder put in its place, under the song's name.
TEST(ShowPackageUnpack, EntriesBelowAnotherEntrysFileAreLeftOutAndSaid) {
    ScratchFolder source, folder;
    writeFile(source / "manifest.json", "{}");
    writeFile(source / "media/b.wav", "song");
    writeFile(source / "media/a/notes.txt", "before the song in the file");
    writeFile(source / "media/c/notes.txt", "after the song in the file");
    ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist);
    rewriteIndex(folder / "p", Kind::orvoPlaylist, [](std::vector<Format::Entry>& entries) {
        for (Format::Entry& entry : entries) {
            if (entry.path == "media/a/notes.txt") entry.path = "media/b.wav/notes.txt";
            if (entry.path == "media/c/notes.txt") entry.path = "media/b.wav/more/notes.txt";
        }
        std::ranges::sort(entries, {}, &Format::Entry::path);
    });
    const std::set<std::string> displaced{"media/b.wav/more/notes.txt", "media/b.wav/notes.txt"};
    const auto mayLeaveOutMedia = [](const std::string& path) { return path.starts_with("media/"); };

    ScratchFolder out;
    EXPECT_EQ(ShowPackage::unpack(folder / "p", out / "x", Kind::orvoPlaylist, {}, ShowPackageKeys::defaultKeys(),
                                  mayLeaveOutMedia),
              displaced);
    EXPECT_EQ(snapshot(out / "x"),
              (std::map<std::string, std::string>{{"manifest.json", "{}"}, {"media/b.wav", "song"}}));
    // Without leave to leave them out, the file is refused as damaged.
    ScratchFolder strict;
    EXPECT_EQ(packageError([&] { ShowPackage::unpack(folder / "p", strict / "x", Kind::orvoPlaylist); }),
              ShowPackageError::corrupted());
    // A restore puts back the song's file, whichever comes first in the file.
    fs::remove(out / "x/media/b.wav");
    const ShowPackage::Restoration restoration =
        ShowPackage::restoreMissing(folder / "p", out / "x", Kind::orvoPlaylist);
    EXPECT_EQ(restoration.restored, std::set<std::string>{"media/b.wav"});
    EXPECT_EQ(readFile(out / "x/media/b.wav"), "song");
}

TEST(ShowPackageUnpack, AWriteFailureMidwayIsReported) {
    constexpr std::uint64_t kChunk = ShowPackage::chunkSize;
    ScratchFolder source, folder, out;
    writeFile(source / "big", patterned(5 * kChunk, 6));
    ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist);
    std::vector<double> progress;
    {
        const FileSizeLimit full(5 * kChunk / 2);
        EXPECT_THROW(
            ShowPackage::unpack(folder / "p", out / "x", Kind::orvoPlaylist, [&](double f) { progress.push_back(f); }),
            FileError);
    }
    EXPECT_EQ(progress.size(), 2u);
    EXPECT_GE(fs::file_size(out / "x/big"), 2 * kChunk);
    EXPECT_LT(fs::file_size(out / "x/big"), 5 * kChunk);
}

TEST_F(UnpackFixture, ProgressStaysWithinOneAndEndsWithOne) {
    std::vector<double> progress;
    ShowPackage::unpack(package, out / "x", Kind::orvoPlaylist, [&](double f) { progress.push_back(f); });
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);

    ScratchFolder empty;
    ShowPackage::pack(empty.path(), folder / "empty", Kind::orvoPlaylist);
    progress.clear();
    ShowPackage::unpack(folder / "empty", out / "y", Kind::orvoPlaylist, [&](double f) { progress.push_back(f); });
    EXPECT_EQ(progress, std::vector<double>{1.0});
    EXPECT_TRUE(fs::is_empty(out / "y"));
}

/// Writes a version 1 show file: records numbered from 0 in file order.
class LegacyWriter {
public:
    explicit LegacyWriter(const fs::path& path) : file_(FileHandle::createOrTruncate(path)), records_(key()) {
        file_.write(std::span(reinterpret_cast<const std::uint8_t*>("QVPKG\x01"), 6));
        file_.write(salt_);
    }
    void add(const std::string& path, const std::vector<std::string>& chunks, std::uint64_t size) {
        Bytes8 record{1, 0, 0, 0, 0};
        Format::putUInt32(record.data() + 1, static_cast<std::uint32_t>(path.size()));
        record.insert(record.end(), path.begin(), path.end());
        record.resize(record.size() + 8);
        Format::putUInt64(record.data() + record.size() - 8, size);
        write(record);
        for (const auto& chunk : chunks) write(Bytes8(chunk.begin(), chunk.end()));
    }
    void end(std::uint32_t files) {
        Bytes8 record{2, 0, 0, 0, 0};
        Format::putUInt32(record.data() + 1, files);
        write(record);
    }
    void write(const Bytes8& plaintext) {
        std::uint8_t aad[8];
        Format::putUInt64(aad, number_++);
        records_.write(plaintext, aad, file_);
    }

private:
    AesGcm::Key key() { return Format::derivedKey(salt_, Kind::show, ShowPackageKeys::defaultKeys()); }

    Format::Salt salt_{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    FileHandle file_;
    ShowPackageRecords records_;
    std::uint64_t number_ = 0;
};

TEST(ShowPackageLegacy, VersionOneShowFilesAreReadFrontToBack) {
    ScratchFolder folder, out;
    {
        LegacyWriter writer(folder / "old.cadenziopkg");
        writer.add("manifest.json", {"{}"}, 2);
        writer.add("media/empty.wav", {}, 0);
        writer.add("media/song.wav", {"abc", "", "defg"}, 7);
        writer.end(3);
    }
    std::vector<double> progress;
    ShowPackage::unpack(folder / "old.cadenziopkg", out / "x", Kind::show, [&](double f) { progress.push_back(f); });
    EXPECT_EQ(snapshot(out / "x"),
              (std::map<std::string, std::string>{
                  {"manifest.json", "{}"}, {"media/empty.wav", ""}, {"media/song.wav", "abcdefg"}}));
    EXPECT_EQ(progress.back(), 1.0);

    EXPECT_EQ(packageError([&] { ShowPackage::unpack(folder / "old.cadenziopkg", out / "y", Kind::orvoPlaylist); }),
              ShowPackageError::otherKind(Kind::show));
    writeFile(folder / "old.cadenzioorvo", std::string("QVOPL\x01", 6) + std::string(16, 's'));
    EXPECT_EQ(packageError([&] { ShowPackage::unpack(folder / "old.cadenzioorvo", out / "z", Kind::orvoPlaylist); }),
              ShowPackageError::unsupportedVersion(1));
    EXPECT_FALSE(fs::exists(out / "z"));
}

TEST(ShowPackageLegacy, DamagedVersionOneFilesAreRefused) {
    const auto corrupted = ShowPackageError::corrupted();
    const struct {
        const char* name;
        std::function<void(LegacyWriter&)> write;
        ShowPackageError error;
    } cases[] = {
        {"end record counting one file too many", [](LegacyWriter& w) { w.add("a", {"x"}, 1), w.end(2); }, corrupted},
        {"no end record", [](LegacyWriter& w) { w.add("a", {"x"}, 1); }, corrupted},
        {"data record longer than due", [](LegacyWriter& w) { w.add("a", {"xy"}, 1), w.end(1); }, corrupted},
        {"unknown record type", [](LegacyWriter& w) { w.write({3}), w.end(0); }, corrupted},
        {"empty record", [](LegacyWriter& w) { w.write({}), w.end(0); }, corrupted},
        {"file record one byte long",
         [](LegacyWriter& w) {
             w.write({1, 0, 0, 0, 9, 'a'}), w.end(1);
         },
         corrupted},
        {"path not UTF-8", [](LegacyWriter& w) { w.add("\xFF", {}, 0), w.end(1); }, corrupted},
        {"path leaving the folder", [](LegacyWriter& w) { w.add("../evil", {}, 0), w.end(1); },
         ShowPackageError::unsafePath("../evil")},
    };
    for (const auto& c : cases) {
        ScratchFolder folder, out;
        {
            LegacyWriter writer(folder / "old");
            c.write(writer);
        }
        EXPECT_EQ(packageError([&] { ShowPackage::unpack(folder / "old", out / "x", Kind::show); }), c.error) << c.name;
    }
    // Counted one file too many, the files themselves were written before the end record failed.
    ScratchFolder folder, out;
    {
        LegacyWriter writer(folder / "old");
        writer.add("a", {"x"}, 1);
        writer.end(2);
    }
    EXPECT_THROW(ShowPackage::unpack(folder / "old", out / "x", Kind::show), ShowPackageError);
    EXPECT_EQ(readFile(out / "x/a"), "x");
}

} // namespace
} // namespace cadenzio
