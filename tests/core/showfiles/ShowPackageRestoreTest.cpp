// A working folder that lost files gets them back from its packed file, and an
// update carries over what the folder lost instead of dropping it.
#include "PackageFixtures.hpp"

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

    EXPECT_TRUE(ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist).empty());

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
    EXPECT_EQ(ShowPackage::restoreMissing(package, work, Kind::orvoPlaylist, onlyMedia),
              std::vector<std::string>{"media/a.wav"});

    EXPECT_FALSE(fs::exists(work / "manifest.json")) << "not wanted";
    EXPECT_FALSE(fs::exists(work / "media/a.wav")) << "damaged: nothing half written in its place";
    EXPECT_EQ(readFile(work / "media/b.wav"), original.at("media/b.wav"));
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

TEST_F(RestoreFixture, ACarriedEntryIsKeptEvenWhereMostOfTheFileWouldBeDeadSpace) {
    // Replacing the large file would leave more than a quarter dead: without a
    // carried entry the package is packed anew from the folder alone.
    fs::remove(work / "media/b.wav");
    writeFile(work / "media/a.wav", patterned(kChunk + 300, 9));
    const Format::Entry lost = entryOf(indexOf(package), "media/b.wav");

    ShowPackage::update(work, package, Kind::orvoPlaylist, {}, ShowPackageKeys::defaultKeys(), {"media/b.wav"});

    EXPECT_EQ(entryOf(indexOf(package), "media/b.wav"), lost);
    EXPECT_EQ(unpacked(package).at("media/b.wav"), original.at("media/b.wav"));
    EXPECT_EQ(unpacked(package).at("media/a.wav"), patterned(kChunk + 300, 9));
}

} // namespace
} // namespace cadenzio
