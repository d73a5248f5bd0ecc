#include "PackageFixtures.hpp"
#include "ReferencePackage.hpp"
#include "support/CollidingStringKeys.hpp"

#include "core/io/FileReplacedError.hpp"

#include <utility>

namespace cadenzio {
namespace {

using Kind = ShowPackageKind;
using Format = ShowPackageFormat;

Format::Index indexOf(const fs::path& package) {
    return Format::readIndex(package, Kind::orvoPlaylist, ShowPackageKeys::defaultKeys());
}

std::string salt(const std::string& package) { return package.substr(6, 16); }

constexpr std::uint64_t kChunk = ShowPackage::chunkSize;

/// A playlist folder whose one large file keeps the dead space of small changes low.
class UpdateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(source / "manifest.json", "{\"v\":1}");
        writeFile(source / "songs/one.json", "{\"title\":\"One\"}");
        writeFile(source / "media/a.wav", std::string(4000, 'a'));
        ShowPackage::pack(source.path(), package, Kind::orvoPlaylist);
        before = readFile(package);
    }

    ScratchFolder source, folder;
    fs::path package = folder / "list.cadenzioorvo";
    std::string before;
};

TEST_F(UpdateFixture, UnchangedFolderWritesNothing) {
    const auto modified = fs::last_write_time(package);
    std::vector<double> progress;
    ShowPackage::update(source.path(), package, Kind::orvoPlaylist, [&](double f) { progress.push_back(f); });
    EXPECT_EQ(readFile(package), before);
    EXPECT_EQ(fs::last_write_time(package), modified);
    EXPECT_EQ(progress, std::vector<double>{1.0});
}

TEST_F(UpdateFixture, AChangedFileAppendsOneEntryAndAnIndex) {
    const auto old = indexOf(package);
    writeFile(source / "songs/one.json", "{\"title\":\"One, renamed\"}");
    ShowPackage::update(source.path(), package, Kind::orvoPlaylist);

    const std::string after = readFile(package);
    const auto now = indexOf(package);
    ASSERT_EQ(now.entries.size(), 3u);
    const auto& changed = now.entries[2];
    ASSERT_EQ(changed.path, "songs/one.json");
    EXPECT_EQ(changed.offset, before.size());
    EXPECT_EQ(after.size(), before.size() + changed.length + now.indexRecordLength);
    EXPECT_EQ(indexOffsetOf(after), before.size() + changed.length);
    EXPECT_EQ(now.entries[0], old.entries[0]);
    EXPECT_EQ(now.entries[1], old.entries[1]);
    // Only the index offset changed in what was there before.
    EXPECT_EQ(after.substr(0, 22), before.substr(0, 22));
    EXPECT_EQ(after.substr(30, before.size() - 30), before.substr(30));
    EXPECT_EQ(unpacked(package), snapshot(source.path()));
}

TEST_F(UpdateFixture, ARemovedFileAppendsOnlyAnIndex) {
    fs::remove(source / "manifest.json");
    ShowPackage::update(source.path(), package, Kind::orvoPlaylist);
    const auto now = indexOf(package);
    EXPECT_EQ(now.entries.size(), 2u);
    EXPECT_EQ(now.fileSize, before.size() + now.indexRecordLength);
    EXPECT_EQ(unpacked(package), snapshot(source.path()));
}

TEST_F(UpdateFixture, AModificationTimeAloneCountsAsAChange) {
    setModified(source / "manifest.json", 1000);
    ShowPackage::update(source.path(), package, Kind::orvoPlaylist);
    const auto now = indexOf(package);
    EXPECT_EQ(now.entries[0].path, "manifest.json");
    EXPECT_EQ(now.entries[0].modifiedMs, 1000000);
    EXPECT_EQ(now.entries[0].offset, before.size());
}

TEST_F(UpdateFixture, OtherKindsVersionOneMissingAndDamagedFilesArePackedAnew) {
    const auto expected = snapshot(source.path());
    const std::string legacy = std::string("QVPKG\x01", 6) + std::string(16, 's');
    for (const std::string& previous :
         {std::string("QVPKG") + before.substr(5), legacy, before.substr(0, 40), std::string("not a package")}) {
        writeFile(package, previous);
        ShowPackage::update(source.path(), package, Kind::orvoPlaylist);
        EXPECT_EQ(ShowPackage::kind(package), Kind::orvoPlaylist);
        EXPECT_EQ(unpacked(package), expected);
    }
    fs::remove(package);
    ShowPackage::update(source.path(), package, Kind::orvoPlaylist);
    EXPECT_EQ(unpacked(package), expected);
}

TEST_F(UpdateFixture, AFolderJustUnpackedIsUpToDate) {
    // Unpacked files bear their packed times: an update finds nothing to write.
    ScratchFolder work;
    ShowPackage::unpack(package, work / "w", Kind::orvoPlaylist);
    ShowPackage::update(work / "w", package, Kind::orvoPlaylist);
    EXPECT_EQ(readFile(package), before);
}

TEST_F(UpdateFixture, AnUpdateThroughAnOpenFileNeverWritesWhatCameToItsNameMeanwhile) {
    // Another version renamed over the file's name while the update writes: by
    // appending, or by packing anew (most of the folder changed).
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"appended", [&] { writeFile(source / "songs/one.json", "{\"title\":\"One, renamed\"}"); }},
        {"packed anew", [&] { writeFile(source / "media/a.wav", std::string(5000, 'b')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPackage::pack(source.path(), package, Kind::orvoPlaylist);
        ScratchFolder elsewhere;
        ShowPackage::pack(source.path(), elsewhere / "other", Kind::orvoPlaylist);
        const std::string otherBytes = readFile(elsewhere / "other");
        c.change();
        FileHandle open = FileHandle::openForReading(package);
        bool replaced = false;
        const auto renameOver = [&](double) {
            if (!std::exchange(replaced, true)) fs::rename(elsewhere / "other", package);
        };
        EXPECT_THROW(ShowPackage::update(source.path(), std::move(open), Kind::orvoPlaylist, renameOver),
                     FileReplacedError);
        EXPECT_TRUE(replaced);
        EXPECT_EQ(readFile(package), otherBytes) << "what came to the name stays as it is";
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path(), package) << "nothing is left beside it";
    }
}

TEST_F(UpdateFixture, TheVersionWrittenIsTheOneAReadingOfTheFileGives) {
    // Told from the bytes written, never read back: whichever way the file is
    // written, it is the version a reading of the file gives afterwards.
    const auto update = [&](const std::set<std::string>& kept) {
        return ShowPackage::update(source.path(), FileHandle::openForReading(package), Kind::orvoPlaylist, {},
                                   ShowPackageKeys::defaultKeys(), kept);
    };
    struct Case {
        const char* name;
        std::function<FileIdentity()> write;
    };
    const Case cases[] = {
        {"unchanged", [&] { return update({}); }},
        {"appended",
         [&] {
             writeFile(source / "songs/one.json", "{\"title\":\"One, renamed\"}");
             return update({});
         }},
        {"packed anew",
         [&] {
             writeFile(source / "media/a.wav", std::string(5000, 'b'));
             return update({});
         }},
        {"packed anew under its own salt, carrying what the folder lost",
         [&] {
             writeFile(source / "media/big.wav", std::string(20000, 'x'));
             ShowPackage::pack(source.path(), package, Kind::orvoPlaylist);
             writeFile(source / "media/big.wav", std::string(20001, 'y'));
             fs::remove(source / "media/a.wav");
             return update({"media/a.wav"});
         }},
        {"a new pack", [&] { return ShowPackage::pack(source.path(), package, Kind::orvoPlaylist); }},
        {"a new pack where nothing is",
         [&] {
             fs::remove(package);
             return ShowPackage::packWhereNothingIs(source.path(), package, Kind::orvoPlaylist);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileIdentity written = c.write();
        const std::optional<FileIdentity> read = ShowPackage::identity(package);
        ASSERT_TRUE(read && read->contents && written.contents);
        EXPECT_EQ(*written.contents, *read->contents);
        EXPECT_TRUE(written.isSameFileAs(*read));
        EXPECT_EQ(written.size, read->size);
    }
}

// Dead space = the unreferenced bytes (at least the old index) plus the superseded
// entries; an update appends while it is at most a quarter of the file.
TEST_F(UpdateFixture, AFileOfPathsThatHashAlikeIsReadAndSavedOver) {
    // A file chooses its paths: these all hash alike in the standard library's
    // string hash. Kept in hash tables, reading the index and saving over it took
    // most of an hour; the benchmark of the index times it.
    const std::vector<std::string> paths = testing::keysOfOneStringHash(100'000);
    rewriteIndex(package, Kind::orvoPlaylist, [&](std::vector<Format::Entry>& entries) {
        const Format::Entry one = entries.front();
        entries.clear();
        for (const std::string& path : paths) {
            entries.push_back(one);
            entries.back().path = path;
        }
    });
    EXPECT_EQ(indexOf(package).entries.size(), paths.size());
    ShowPackage::update(source.path(), package, Kind::orvoPlaylist);
    EXPECT_EQ(unpacked(package), snapshot(source.path()));
}

TEST(ShowPackageUpdate, DeadSpaceOfAQuarterAppendsAndOneByteMoreRepacks) {
    // Paths "a" and "b": index record 4 + 28 + 4 + 2 × (4 + 1 + 48) = 142 bytes; entry = 48 + size.
    // Changing "a" (10 bytes) leaves dead = 142 + 58 = 200; the file is 30 + 58 + (48 + b) + 142.
    for (const std::size_t b : {522u, 521u}) {
        ScratchFolder source, folder;
        writeFile(source / "a", std::string(10, 'a'));
        writeFile(source / "b", std::string(b, 'b'));
        ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist);
        const std::string before = readFile(folder / "p");
        ASSERT_EQ(before.size(), 30 + 58 + 48 + b + 142);
        setModified(source / "a", 2000);
        ShowPackage::update(source.path(), folder / "p", Kind::orvoPlaylist);
        const std::string after = readFile(folder / "p");
        if (before.size() == 4 * 200) {
            EXPECT_EQ(salt(after), salt(before)) << "appended";
            EXPECT_EQ(after.size(), before.size() + 58 + 142);
        } else {
            EXPECT_NE(salt(after), salt(before)) << "repacked";
            EXPECT_EQ(after.size(), before.size());
        }
        EXPECT_EQ(unpacked(folder / "p"), snapshot(source.path()));
    }
}

TEST(ShowPackageUpdate, TheFirstUpdateAfterUnpackingRepacksAndLaterOnesAppend) {
    ScratchFolder source, folder, work;
    writeFile(source / "a", "alpha");
    writeFile(source / "b", std::string(2000, 'b'));
    ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist);
    ShowPackage::unpack(folder / "p", work / "w", Kind::orvoPlaylist);
    setModified(work / "w/a", 5000);
    setModified(work / "w/b", 5000);
    const std::string packed = readFile(folder / "p");
    ShowPackage::update(work / "w", folder / "p", Kind::orvoPlaylist);
    const std::string repacked = readFile(folder / "p");
    EXPECT_NE(salt(repacked), salt(packed));
    EXPECT_EQ(repacked.size(), packed.size());
    writeFile(work / "w/a", "alphas");
    ShowPackage::update(work / "w", folder / "p", Kind::orvoPlaylist);
    EXPECT_EQ(salt(readFile(folder / "p")), salt(repacked));
    EXPECT_EQ(unpacked(folder / "p"), snapshot(work / "w"));
}

// An update appends, makes that durable, and only then rewrites the index offset. Whatever
// point it stops at, the file reads as the old version; a file whose header already points
// past what reached the disk never reads as anything but damaged.
TEST_F(UpdateFixture, AnInterruptedUpdateLeavesTheOldVersionReadable) {
    const auto oldFiles = unpacked(package);
    const auto oldEntries = indexOf(package).entries;
    writeFile(source / "songs/one.json", "{\"title\":\"One, renamed\"}");
    writeFile(source / "songs/two.json", "{\"title\":\"Two\"}");
    fs::remove(source / "manifest.json");

    int reports = 0;
    ShowPackage::update(source.path(), package, Kind::orvoPlaylist, [&](double) { ++reports; });
    const std::string after = readFile(package);
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(unpacked(package), snapshot(source.path()));

    // Stopped by its own progress callback after each chunk it wrote (the last report
    // comes when the update is done).
    ASSERT_GE(reports, 3);
    for (int stopAt = 1; stopAt < reports; ++stopAt) {
        writeFile(package, before);
        int calls = 0;
        EXPECT_THROW(ShowPackage::update(source.path(), package, Kind::orvoPlaylist,
                                         [&](double) {
                                             if (++calls == stopAt) throw std::runtime_error("interrupted");
                                         }),
                     std::runtime_error);
        EXPECT_EQ(readFile(package), before) << "stopped at report " << stopAt << ": the appended bytes are cut off";
        EXPECT_EQ(unpacked(package), oldFiles) << "stopped at report " << stopAt;
    }

    // Stopped by a crash after any number of appended bytes: the header still points at the
    // old index, or, had the new offset reached the disk first, the file is refused as damaged.
    // Every length is read through the index; every 16th is extracted in full.
    for (std::size_t length = before.size(); length < after.size(); ++length) {
        std::string withOldHeader = after.substr(0, length);
        withOldHeader.replace(22, 8, before.substr(22, 8));
        writeFile(package, withOldHeader);
        ASSERT_EQ(indexOf(package).entries, oldEntries) << length;
        if ((length - before.size()) % 16 == 0) {
            ASSERT_EQ(unpacked(package), oldFiles) << length;
        }
        writeFile(package, after.substr(0, length));
        ASSERT_EQ(packageError([&] { indexOf(package); }), ShowPackageError::corrupted()) << length;
    }
    // The next update after an interruption counts the left-over bytes as dead space and succeeds.
    std::string interrupted = after.substr(0, after.size() - 10);
    interrupted.replace(22, 8, before.substr(22, 8));
    writeFile(package, interrupted);
    ShowPackage::update(source.path(), package, Kind::orvoPlaylist);
    EXPECT_EQ(unpacked(package), snapshot(source.path()));
}

// What an update appends is, byte for byte, what the format prescribes: the changed
// files' entries in listing order after everything that was there, then the index of the
// kept and the new entries in path order; before it only the index offset changes.
TEST(ShowPackageUpdate, AppendedBytesAreExactlyWhatTheFormatPrescribes) {
    ScratchFolder source, folder;
    std::map<std::string, std::string> files{{"a.json", "{}"},
                                             {"media/big.wav", patterned(2 * kChunk + 5, 1)},
                                             {"songs/one.json", "{\"title\":\"One\"}"},
                                             {"z", "last"}};
    long seconds = 1'600'000'000;
    for (const auto& [path, content] : files) {
        writeFile(source / path, content);
        setModified(source / path, ++seconds);
    }
    ShowPackage::pack(source.path(), folder / "p", Kind::orvoPlaylist);
    const std::string before = readFile(folder / "p");
    const auto old = indexOf(folder / "p");

    // One file changed, one new file of several chunks, one removed.
    const std::string added = patterned(3 * kChunk + 1, 2), changed = "{\"title\":\"One, again\"}";
    writeFile(source / "media/added.wav", added);
    setModified(source / "media/added.wav", 1'700'000'001);
    writeFile(source / "songs/one.json", changed);
    setModified(source / "songs/one.json", 1'700'000'002);
    fs::remove(source / "z");
    ShowPackage::update(source.path(), folder / "p", Kind::orvoPlaylist);
    const std::string after = readFile(folder / "p");

    const testing::ReferencePackage reference(after, Kind::orvoPlaylist);
    std::string expected = before;
    std::vector<Format::Entry> entries{old.entries[0], old.entries[1]}; // "a.json" and "media/big.wav" are kept
    entries.push_back(reference.appendEntry(expected, "media/added.wav", added, 1'700'000'001'000));
    entries.push_back(reference.appendEntry(expected, "songs/one.json", changed, 1'700'000'002'000));
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    const std::uint64_t indexOffset = expected.size();
    reference.appendIndex(expected, entries);
    expected.replace(0, Format::headerSize, reference.header(indexOffset));
    EXPECT_TRUE(testing::sameBytes(after, expected));
}

// A write that fails midway (here: the disk is full) fails the update; the file keeps
// pointing at its old index and reads as the old version.
TEST_F(UpdateFixture, AWriteFailureMidwayLeavesTheOldVersion) {
    const auto oldFiles = unpacked(package);
    writeFile(source / "media/b.wav", patterned(4 * kChunk, 3));
    {
        const FileSizeLimit full(before.size() + 2 * kChunk);
        EXPECT_THROW(ShowPackage::update(source.path(), package, Kind::orvoPlaylist), FileError);
    }
    EXPECT_EQ(readFile(package), before) << "what was appended is cut off again";
    EXPECT_EQ(unpacked(package), oldFiles);
    ShowPackage::update(source.path(), package, Kind::orvoPlaylist);
    EXPECT_EQ(unpacked(package), snapshot(source.path()));
}

} // namespace
} // namespace cadenzio
