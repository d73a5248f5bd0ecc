// A working folder that lost files gets them back from its packed file, each
// entry on its own and never outside the folder, and an update carries over
// what the folder lost instead of dropping it, never replacing a file it cannot
// read while it does.
#include "PackageFixtures.hpp"

#include "core/showfiles/ShowPackageTemporaries.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>

namespace cadenzio {
namespace {

using Kind = ShowPackageKind;
using Format = ShowPackageFormat;

constexpr std::uint64_t kChunk = ShowPackage::chunkSize;

Format::Index indexOf(const fs::path& package) {
    return Format::readIndex(package, Kind::orvoPlaylist, ShowPackageKeys::defaultKeys());
}

const Format::Entry& entryOf(const Format::Index& index, const std::string& path) {
    for (const Format::Entry& entry : index.entries)
        if (entry.path == path) return entry;
    throw std::runtime_error("no entry " + path);
}

/// Flips a byte inside the entry's first chunk record, so that the entry no longer opens.
void damageEntry(const fs::path& package, const std::string& path) {
    const Format::Entry entry = entryOf(indexOf(package), path);
    std::string bytes = readFile(package);
    bytes[entry.offset + 16 + 4 + 20] ^= 0x5a;
    writeFile(package, bytes);
}

/// Runs the action right before each restored file is renamed into place, while it lives.
class BeforePlacing {
public:
    explicit BeforePlacing(std::function<void(const std::string&)> action) {
        ShowPackage::setBeforePlacingForTesting(std::move(action));
    }
    ~BeforePlacing() { ShowPackage::setBeforePlacingForTesting({}); }
    BeforePlacing(const BeforePlacing&) = delete;
    BeforePlacing& operator=(const BeforePlacing&) = delete;
};

std::optional<std::string> contentsOf(const fs::path& file) {
    if (!fs::exists(file)) return std::nullopt;
    return readFile(file);
}

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& [name, contents] : snapshot(folder)) names.insert(name);
    return names;
}

class RestoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(work / "manifest.json", "{\"v\":1}");
        writeFile(work / "media/a.wav", patterned(kChunk + 300, 1));
        writeFile(work / "media/b.wav", patterned(5000, 2));
        ShowPackage::pack(work, package, Kind::orvoPlaylist);
        original = snapshot(work);
    }

    ScratchFolder folder;
    fs::path work = folder / "work.cadenzio";
    fs::path package = folder / "list.cadenzioorvo";
    std::map<std::string, std::string> original;
};

TEST_F(RestoreFixture, MissingAndUnreadableFilesComeBackAsPackedAndTheNextUpdateWritesNothing) {
    fs::remove(work / "media/a.wav");
    // A link whose file is gone cannot be read.
    fs::remove(work / "media/b.wav");
    fs::create_symlink(folder / "gone.wav", work / "media/b.wav");
    const std::string before = readFile(package);

    const ShowPackage::Restoration restoration = ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist);
    EXPECT_EQ(restoration.held, (std::set<std::string>{"media/a.wav", "media/b.wav"}));
    EXPECT_TRUE(restoration.damaged.empty());

    EXPECT_EQ(snapshot(work), original);
    // Their packed modification times came back too: the package is up to date.
    ShowPackage::update(work, package, Kind::orvoPlaylist);
    EXPECT_EQ(readFile(package), before);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".restoring"), std::string::npos) << entry.path();
}

TEST_F(RestoreFixture, OnlyWantedPathsAreRestoredAndADamagedEntryIsNamed) {
    fs::remove(work / "media/a.wav");
    fs::remove(work / "media/b.wav");
    damageEntry(package, "media/a.wav");

    const auto onlyMedia = [](const std::string& path) { return path.starts_with("media/"); };
    fs::remove(work / "manifest.json");
    const ShowPackage::Restoration restoration =
        ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist, onlyMedia);
    EXPECT_EQ(restoration.held, (std::set<std::string>{"media/a.wav", "media/b.wav"}));
    EXPECT_EQ(restoration.damaged, std::set<std::string>{"media/a.wav"});

    EXPECT_FALSE(fs::exists(work / "manifest.json")) << "not wanted";
    EXPECT_FALSE(fs::exists(work / "media/a.wav")) << "damaged: nothing half written in its place";
    EXPECT_EQ(readFile(work / "media/b.wav"), original.at("media/b.wav"));
}

TEST_F(RestoreFixture, AnOwnCopyInAnotherVersionComesBackAndOtherFilesStayAsTheyAre) {
    // Cut short, or written over at the same size: another size or time than packed.
    fs::resize_file(work / "media/a.wav", 100);
    writeFile(work / "media/b.wav", std::string(5000, '\0'));
    writeFile(work / "manifest.json", "{\"v\":2}");
    const auto media = [](const std::string& path) { return path.starts_with("media/"); };

    const ShowPackage::Restoration restoration =
        ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist, {}, media);
    EXPECT_EQ(restoration.held, (std::set<std::string>{"media/a.wav", "media/b.wav"}));
    EXPECT_EQ(restoration.restored, restoration.held);
    std::map<std::string, std::string> expected = original;
    expected["manifest.json"] = "{\"v\":2}";
    EXPECT_EQ(snapshot(work), expected) << "only the file's own copies are put back";
    // Back as packed, times and all: nothing asks to restore them again.
    EXPECT_TRUE(ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist, {}, media).held.empty());
}

TEST_F(RestoreFixture, ALinkOrAFolderInAnOwnCopysPlaceIsNoCopyAndTheUpdateKeepsTheEntry) {
    // Wherever a link leads, the copy it finds has the size and time packed: it is still
    // no file of the folder's, and neither the check nor the update takes it for one.
    ScratchFolder outside;
    const auto media = [](const std::string& path) { return path.starts_with("media/"); };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::set<std::string> restored;
    };
    const Case cases[] = {
        {"a link to the copy moved out",
         [&] {
             fs::rename(work / "media/b.wav", outside / "b.wav");
             fs::create_symlink(outside / "b.wav", work / "media/b.wav");
         },
         {"media/b.wav"}},
        {"the media folder a link to the folder moved out",
         [&] {
             fs::rename(work / "media", outside / "media");
             fs::create_directory_symlink(outside / "media", work / "media");
         },
         {}},
        {"a folder holding a file in the copy's place",
         [&] {
             fs::remove(work / "media/b.wav");
             writeFile(work / "media/b.wav/notes.txt", "notes");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(work);
        fs::remove_all(outside / "media");
        fs::remove(outside / "b.wav");
        for (const auto& [path, contents] : original) writeFile(work / path, contents);
        ShowPackage::pack(work, package, Kind::orvoPlaylist);
        c.arrange();
        const std::map<std::string, std::string> outsideBefore = snapshot(outside.path());

        const ShowPackage::Restoration restoration =
            ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist, {}, media);
        EXPECT_EQ(restoration.restored, c.restored);
        std::set<std::string> kept;
        std::ranges::set_difference(restoration.held, restoration.restored, std::inserter(kept, kept.end()));
        ShowPackage::update(work, package, Kind::orvoPlaylist, {}, ShowPackageKeys::defaultKeys(), kept);

        EXPECT_TRUE(unpacked(package) == original)
            << "the file holds what it held, and nothing of what stands in a copy's place";
        EXPECT_TRUE(snapshot(outside.path()) == outsideBefore) << "what a link leads to is left as it is";
    }
}

TEST_F(RestoreFixture, AnOwnCopyChangedSinceTheLastLookIsComparedByteForByte) {
    // Swapped for another copy of the same size and given back its time (as
    // `touch -r` does): only its bytes tell it from the file's.
    const auto media = [](const std::string& path) { return path.starts_with("media/"); };
    const ShowPackage::Restoration first = ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist, {}, media);
    ASSERT_TRUE(first.held.empty());
    struct ::stat packed {};
    ASSERT_EQ(::stat((work / "media/b.wav").c_str(), &packed), 0);
    writeFile(work / "other.wav", patterned(5000, 3));
    fs::rename(work / "other.wav", work / "media/b.wav");
    const struct ::timespec times[2] = {packed.st_atim, packed.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, (work / "media/b.wav").c_str(), times, 0), 0);
    struct ::stat swapped {};
    ASSERT_EQ(::stat((work / "media/b.wav").c_str(), &swapped), 0);
    const std::int64_t changedNs = swapped.st_ctim.tv_sec * 1'000'000'000LL + swapped.st_ctim.tv_nsec;

    // A copy that did not change since the moment given is not read: size and time stand.
    EXPECT_TRUE(ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist, {}, media, changedNs + 1).held.empty());
    EXPECT_EQ(readFile(work / "media/b.wav"), patterned(5000, 3));

    const ShowPackage::Restoration restoration =
        ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist, {}, media, first.lookBeganNs);
    EXPECT_EQ(restoration.restored, std::set<std::string>{"media/b.wav"});
    EXPECT_TRUE(snapshot(work) == original);
    // Compared again, the copy put back holds the file's bytes.
    EXPECT_TRUE(
        ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist, {}, media, first.lookBeganNs).held.empty());
}

TEST_F(RestoreFixture, AFileThatIsNotAPlaylistRestoresNothing) {
    writeFile(package, std::string(64, 'x'));
    fs::remove(work / "media/a.wav");
    EXPECT_TRUE(packageError([&] { ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist); }));
    EXPECT_FALSE(fs::exists(work / "media/a.wav"));
}

TEST_F(RestoreFixture, AnUpdateCarriesOverTheEntriesOfKeptPathsTheFolderLost) {
    const Format::Entry lost = entryOf(indexOf(package), "media/a.wav");
    fs::remove(work / "media/a.wav");
    writeFile(work / "manifest.json", "{\"v\":2}");

    ShowPackage::update(work, package, Kind::orvoPlaylist, {}, ShowPackageKeys::defaultKeys(), {"media/a.wav"});

    EXPECT_EQ(entryOf(indexOf(package), "media/a.wav"), lost);
    std::map<std::string, std::string> expected = original;
    expected["manifest.json"] = "{\"v\":2}";
    EXPECT_EQ(unpacked(package), expected);
}

/// The bytes of a file without dead space: the header, the entries and the index.
std::uint64_t contentSize(const fs::path& package) {
    const Format::Index index = indexOf(package);
    std::uint64_t size = Format::headerSize + index.indexRecordLength;
    for (const Format::Entry& entry : index.entries) size += entry.length;
    return size;
}

/// The entry as it is wherever it lies in the file.
Format::Entry placeless(Format::Entry entry) {
    entry.offset = 0;
    return entry;
}

TEST_F(RestoreFixture, ACarriedEntryIsCopiedAsItIsWhereTheFileIsPackedAnew) {
    // Replacing the large file would leave more than a quarter dead: the file is
    // packed anew from the folder, and the entry it carries is copied into it.
    fs::remove(work / "media/b.wav");
    writeFile(work / "media/a.wav", patterned(kChunk + 300, 9));
    const Format::Index before = indexOf(package);
    const Format::Entry lost = entryOf(before, "media/b.wav");

    ShowPackage::update(work, package, Kind::orvoPlaylist, {}, ShowPackageKeys::defaultKeys(), {"media/b.wav"});

    const Format::Index after = indexOf(package);
    EXPECT_EQ(placeless(entryOf(after, "media/b.wav")), placeless(lost));
    EXPECT_EQ(after.salt, before.salt) << "the copied records open only under the file's own key";
    EXPECT_EQ(fs::file_size(package), contentSize(package)) << "no dead space is left";
    EXPECT_EQ(unpacked(package).at("media/b.wav"), original.at("media/b.wav"));
    EXPECT_EQ(unpacked(package).at("media/a.wav"), patterned(kChunk + 300, 9));
}

TEST_F(RestoreFixture, AFileWhoseIndexCannotBeReadIsNeverReplacedWhileAnEntryIsCarried) {
    // What an interrupted copy leaves: the entries intact, the index at the end lost.
    std::string bytes = readFile(package);
    for (std::size_t i = bytes.size() - 64; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
    writeFile(package, bytes);
    fs::remove(work / "media/b.wav");
    writeFile(work / "manifest.json", "{\"v\":2}");

    EXPECT_TRUE(packageError([&] {
        ShowPackage::update(work, package, Kind::orvoPlaylist, {}, ShowPackageKeys::defaultKeys(), {"media/b.wav"});
    }));
    EXPECT_TRUE(readFile(package) == bytes) << "the file is left as it was";
    // Nothing carried: the folder is all there is, and the file is packed from it.
    ShowPackage::update(work, package, Kind::orvoPlaylist);
    EXPECT_EQ(unpacked(package).at("manifest.json"), "{\"v\":2}");
}

TEST_F(RestoreFixture, EachEntrysFailureStaysItsOwn) {
    // "m" comes back as a file, so "m/n" cannot; the oldest time there is, and
    // times a little before 1970, are given as they are; "z" still comes back.
    ScratchFolder source;
    writeFile(source / "a", "first");
    writeFile(source / "b", "second");
    writeFile(source / "c", "third");
    writeFile(source / "d", "fourth");
    ShowPackage::pack(source.path(), package, Kind::orvoPlaylist);
    rewriteIndex(package, Kind::orvoPlaylist, [](std::vector<Format::Entry>& entries) {
        entries[0].path = "m";
        entries[0].modifiedMs = std::numeric_limits<std::int64_t>::min() + 1;
        entries[1].path = "m/n";
        entries[2].path = "y";
        entries[2].modifiedMs = -1001;
        entries[3].path = "z";
        entries[3].modifiedMs = -1;
    });
    fs::remove_all(work);

    const ShowPackage::Restoration restoration = ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist);

    EXPECT_EQ(snapshot(work), (std::map<std::string, std::string>{{"m", "first"}, {"y", "third"}, {"z", "fourth"}}));
    EXPECT_EQ(restoration.held, (std::set<std::string>{"m", "m/n", "y", "z"}));
    EXPECT_TRUE(restoration.damaged.empty()) << "nothing is damaged";
    for (const auto& [name, time] : {std::pair{"y", ::timespec{-2, 999'000'000}}, {"z", ::timespec{-1, 999'000'000}}}) {
        struct ::stat info {};
        ASSERT_EQ(::stat((work / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mtim.tv_sec, time.tv_sec) << name;
        EXPECT_EQ(info.st_mtim.tv_nsec, time.tv_nsec) << name;
    }
}

TEST_F(RestoreFixture, RecordsListedMoreThanOnceAreRefusedAsUnpackRefusesThem) {
    // One stored record listed 50 times would be written out 50 times.
    rewriteIndex(package, Kind::orvoPlaylist, [](std::vector<Format::Entry>& entries) {
        const Format::Entry record = entries.at(1);
        entries.clear();
        for (int i = 0; i < 50; ++i) {
            entries.push_back(record);
            entries.back().path = "media/copy" + std::to_string(i) + ".wav";
        }
    });
    fs::remove_all(work / "media");

    const std::optional<ShowPackageError> error =
        packageError([&] { ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist); });
    EXPECT_EQ(error, ShowPackageError::corrupted());
    EXPECT_FALSE(fs::exists(work / "media"));
    ScratchFolder destination;
    EXPECT_EQ(packageError([&] { ShowPackage::unpack(package, destination / "x", Kind::orvoPlaylist); }), error);
}

TEST_F(RestoreFixture, NothingIsWrittenThroughASymbolicLinkOutOfTheFolder) {
    ScratchFolder outside;
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"the media folder a link to a folder outside",
         [&] {
             fs::remove_all(work / "media");
             fs::create_directory_symlink(outside.path(), work / "media");
         }},
        {"the media folder a link to a place outside that does not exist yet",
         [&] {
             fs::remove_all(work / "media");
             fs::create_directory_symlink(outside / "made", work / "media");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const ShowPackage::Restoration restoration = ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist);
        EXPECT_TRUE(fs::is_empty(outside.path())) << "written outside the folder";
        EXPECT_EQ(restoration.held, (std::set<std::string>{"media/a.wav", "media/b.wav"}));
        EXPECT_TRUE(restoration.damaged.empty());
        EXPECT_EQ(readFile(work / "manifest.json"), original.at("manifest.json"));
    }

    // A link in the place of the lost file itself is replaced, never followed.
    fs::remove(work / "media");
    fs::create_directory(work / "media");
    writeFile(work / "media/a.wav", original.at("media/a.wav"));
    fs::create_symlink(outside / "b.wav", work / "media/b.wav");
    ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist);
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_FALSE(fs::is_symlink(work / "media/b.wav"));
    EXPECT_EQ(readFile(work / "media/b.wav"), original.at("media/b.wav"));
}

TEST_F(RestoreFixture, AFolderSwappedForALinkRightBeforeTheRenameIsNotFollowed) {
    ScratchFolder outside;
    fs::remove(work / "media/b.wav");
    const BeforePlacing swap([&](const std::string&) {
        fs::rename(work / "media", work / "moved");
        fs::create_directory_symlink(outside.path(), work / "media");
    });

    ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist);

    EXPECT_TRUE(fs::is_empty(outside.path())) << "written outside the folder";
    EXPECT_TRUE(readFile(work / "moved/b.wav") == original.at("media/b.wav")) << "placed in the folder that was opened";
}

TEST_F(RestoreFixture, AFileWithAPathLeadingOutOrTooLongRestoresNothing) {
    // The entry last in the file is refused: every lost file before it stays lost.
    const std::string intact = readFile(package);
    const std::string tooLong = "media/" + pathOfLength(PATH_MAX - fs::canonical(work).native().size() - 7);
    for (const std::string& refused : {std::string("media/../../escape"), tooLong}) {
        SCOPED_TRACE(refused.substr(0, 40));
        writeFile(package, intact);
        rewriteIndex(package, Kind::orvoPlaylist, [&](std::vector<Format::Entry>& entries) {
            std::ranges::max_element(entries, {}, &Format::Entry::offset)->path = refused;
        });
        fs::remove(work / "media/a.wav");
        fs::remove(work / "media/b.wav");

        EXPECT_EQ(packageError([&] { ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist); }),
                  ShowPackageError::unsafePath(refused));
        EXPECT_EQ(filesIn(work), std::set<std::string>{"manifest.json"});
    }
}

TEST_F(RestoreFixture, OfTwoEntriesOfOnePathTheLaterInTheFileStandsEverywhere) {
    // Both media entries listed as one path, the earlier or the later one in the file damaged.
    const std::string intact = readFile(package);
    std::vector<Format::Entry> media;
    for (const Format::Entry& entry : indexOf(package).entries)
        if (entry.path.starts_with("media/")) media.push_back(entry);
    std::ranges::sort(media, {}, &Format::Entry::offset);
    ASSERT_EQ(media.size(), 2u);
    const std::string same = "media/same.wav";
    const auto mayLeaveOut = [](const std::string&) { return true; };

    for (const bool laterDamaged : {false, true}) {
        SCOPED_TRACE(laterDamaged ? "the later one damaged" : "the earlier one damaged");
        writeFile(package, intact);
        rewriteIndex(package, Kind::orvoPlaylist, [&](std::vector<Format::Entry>& entries) {
            for (Format::Entry& entry : entries)
                if (entry.path.starts_with("media/")) entry.path = same;
        });
        std::string bytes = readFile(package);
        bytes[media[laterDamaged ? 1 : 0].offset + 16 + 4 + 20] ^= 0x5a;
        writeFile(package, bytes);
        const std::set<std::string> lost = laterDamaged ? std::set<std::string>{same} : std::set<std::string>{};
        const std::optional<std::string> contents =
            laterDamaged ? std::nullopt : std::optional(original.at(media[1].path));

        ScratchFolder out;
        EXPECT_EQ(ShowPackage::unpack(package, out / "x", Kind::orvoPlaylist, {}, ShowPackageKeys::defaultKeys(),
                                      mayLeaveOut),
                  lost);
        EXPECT_TRUE(contentsOf(out / "x" / same) == contents);

        fs::remove_all(work / "media");
        const ShowPackage::Restoration restoration = ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist);
        EXPECT_EQ(restoration.held, std::set<std::string>{same});
        EXPECT_EQ(restoration.damaged, lost);
        EXPECT_TRUE(contentsOf(work / same) == contents);
    }
}

// A sweep of what restores cut short may run while a restore is under way: a file
// still being restored never looks stale, however old the time it is to get.
TEST_F(RestoreFixture, ARestoreUnderWayIsNeverSweptAsStale) {
    constexpr long kLongAgo = 1'500'000'000;
    setModified(work / "media/a.wav", kLongAgo);
    setModified(work / "media/b.wav", kLongAgo);
    ShowPackage::pack(work, package, Kind::orvoPlaylist);
    fs::remove(work / "media/a.wav");
    fs::remove(work / "media/b.wav");
    const BeforePlacing sweep(
        [&](const std::string&) { ShowPackageTemporaries::removeStale(folder.path(), ".cadenzio"); });

    const ShowPackage::Restoration restoration = ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist);

    EXPECT_EQ(restoration.held, (std::set<std::string>{"media/a.wav", "media/b.wav"}));
    EXPECT_TRUE(snapshot(work) == original);
    for (const char* name : {"media/a.wav", "media/b.wav"}) {
        struct ::stat info {};
        ASSERT_EQ(::stat((work / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mtim.tv_sec, kLongAgo) << name;
    }
}

} // namespace
} // namespace cadenzio
