#include "core/import/MediaImport.hpp"
#include "core/import/MediaImportError.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/NotEnoughSpaceError.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SmallDisk.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <thread>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScratchFolder;
using testing::snapshot;
using testing::writeFile;

// "Píseň" with its accents as separate combining marks, and composed.
constexpr std::string_view kDecomposed = "Pi\xCC\x81sen\xCC\x8C";
constexpr std::string_view kComposed = "P\xC3\xADse\xC5\x88";

/// A sandbox holding a source file under "in" and a show folder "show" that does
/// not exist yet, so that any file written outside the show's media folder shows.
struct ImportSandbox {
    ScratchFolder root;
    fs::path show = root / "show";

    fs::path source(const std::string& name, std::string_view bytes = "RIFF-audio") const {
        writeFile(root / "in" / name, bytes);
        return root / "in" / name;
    }
    /// Every file in the sandbox outside "in".
    std::map<std::string, std::string> written() const {
        auto files = snapshot(root.path());
        std::erase_if(files, [](const auto& entry) { return entry.first.starts_with("in/"); });
        return files;
    }
};

TEST(MediaImport, NamesTheCopyAndKeepsItInsideTheMediaFolder) {
    const struct {
        std::string sourceName;
        std::optional<std::string> preferred;
        std::string existing; // a file already in the media folder, or empty
        std::string expected;
    } cases[] = {
        {"Intro.WAV", std::nullopt, "", "Intro.WAV"},
        {"a.wav", std::nullopt, "a.wav", "a-1.wav"},
        {"take", std::nullopt, "", "take.wav"},
        {"Live.Set.2024.mp3", std::nullopt, "", "Live.Set.2024.mp3"},
        {"x.flac", "Intro", "", "Intro.flac"},
        {"x.wav", "", "", "x.wav"}, // an empty preferred name counts as none
        {"x.wav", std::string(kDecomposed), "", std::string(kComposed) + ".wav"},
        {"x.wav", std::string(kDecomposed), std::string(kComposed) + ".wav", std::string(kComposed) + "-1.wav"},
        {std::string(kDecomposed) + ".wav", std::nullopt, "", std::string(kComposed) + ".wav"},
        // A preferred name cannot lead out of the media folder or be cut short.
        {"x.wav", "../../escape", "", ".._.._escape.wav"},
        {"x.wav", "AC/DC", "", "AC_DC.wav"},
        {"x.wav", "/etc/passwd", "", "_etc_passwd.wav"},
        {"x.wav", std::string("a\0/../b", 7), "", "a__.._b.wav"},
        {"x.wav", "..", "", "...wav"},
        // A file name is bytes; the name of the copy is text, read from the source by its real name.
        {"Caf\xC3.wav", std::nullopt, "", "Caf\uFFFD.wav"},
        {"Caf\xFF.wav", std::nullopt, "Caf\uFFFD.wav", "Caf\uFFFD-1.wav"},
        {"\xED\xA0\x80 \xC0\xAF.m\xE1p3", std::nullopt, "", "\uFFFD\uFFFD\uFFFD \uFFFD\uFFFD.m\uFFFDp3"},
        {"x.wav", "Caf\xC3", "", "Caf\uFFFD.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sourceName + " / " + c.preferred.value_or("(none)"));
        ImportSandbox sandbox;
        std::map<std::string, std::string> expected{{"show/media/" + c.expected, "RIFF-audio"}};
        if (!c.existing.empty()) {
            writeFile(sandbox.show / "media" / c.existing, "existing");
            expected["show/media/" + c.existing] = "existing";
        }
        EXPECT_EQ(MediaImport::importAudioFile(sandbox.source(c.sourceName), sandbox.show, c.preferred), c.expected);
        EXPECT_EQ(sandbox.written(), expected);
    }
}

TEST(MediaImport, TakenNamesGetTheNextFreeNumberAndAreNeverReplaced) {
    ImportSandbox sandbox;
    const fs::path source = sandbox.source("Intro.WAV", "new");
    writeFile(sandbox.show / "media" / "Intro-1.WAV", "kept");
    fs::create_directories(sandbox.show / "media" / "Intro-2.WAV");
    fs::create_symlink(sandbox.root / "nowhere", sandbox.show / "media" / "Intro-3.WAV");

    EXPECT_EQ(MediaImport::importAudioFile(source, sandbox.show), "Intro.WAV");
    EXPECT_EQ(MediaImport::importMediaFile(source, sandbox.show), "Intro-4.WAV");
    EXPECT_EQ(MediaImport::importAudioFile(source, sandbox.show), "Intro-5.WAV");
    EXPECT_EQ(readFile(sandbox.show / "media" / "Intro-1.WAV"), "kept");
    EXPECT_TRUE(fs::is_symlink(sandbox.show / "media" / "Intro-3.WAV"));
    EXPECT_FALSE(fs::exists(sandbox.root / "nowhere"));
    EXPECT_EQ(readFile(sandbox.show / "media" / "Intro-5.WAV"), "new");
}

TEST(MediaImport, ImportsRunningAtOnceChooseDistinctNames) {
    ImportSandbox sandbox;
    const fs::path source = sandbox.source("Loop.wav");
    constexpr int imports = 8;
    std::vector<std::string> names(imports);
    std::vector<std::thread> threads;
    for (int i = 0; i < imports; ++i)
        threads.emplace_back([&, i] { names[i] = MediaImport::importAudioFile(source, sandbox.show); });
    for (auto& thread : threads) thread.join();

    const std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), std::size_t{imports});
    EXPECT_EQ(sandbox.written().size(), std::size_t{imports});
    EXPECT_TRUE(distinct.contains("Loop.wav"));
    EXPECT_TRUE(distinct.contains("Loop-7.wav"));
}

TEST(MediaImport, TheCopyHoldsTheSourcesBytes) {
    ImportSandbox sandbox;
    std::string large(5 * 1024 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 31 % 251);
    for (const std::string& bytes : {std::string(), std::string("x"), large}) {
        const fs::path source = sandbox.source("song.wav", bytes);
        const std::string name = MediaImport::importAudioFile(source, sandbox.show);
        EXPECT_EQ(readFile(sandbox.show / "media" / name), bytes) << bytes.size() << " bytes";
    }
    // The kernel copies nothing of a file whose size it does not know, nor between
    // two kinds of file system: the bytes are copied all the same.
    const std::string version = readFile("/proc/version");
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(readFile(sandbox.show / "media" / MediaImport::importAudioFile("/proc/version", sandbox.show)), version);
    if (fs::is_directory("/dev/shm")) {
        const fs::path inMemory = "/dev/shm/cadenzio-test-" + std::to_string(::getpid()) + ".wav";
        writeFile(inMemory, large);
        const std::string name = MediaImport::importAudioFile(inMemory, sandbox.show);
        fs::remove(inMemory);
        EXPECT_EQ(readFile(sandbox.show / "media" / name), large);
    }
}

TEST(MediaImport, AFailedCopyLeavesNothingBehind) {
    ImportSandbox sandbox;
    const auto copyError = [&](const fs::path& source) -> std::optional<MediaImportError> {
        try {
            MediaImport::importAudioFile(source, sandbox.show);
        } catch (const MediaImportError& error) {
            return error;
        }
        return std::nullopt;
    };
    const MediaImportError copyFailed(MediaImportError::Code::copyFailed);

    // A missing source fails after the media folder has been made.
    EXPECT_EQ(copyError(sandbox.root / "in" / "missing.wav"), copyFailed);
    EXPECT_TRUE(fs::is_directory(sandbox.show / "media"));
    // Only a regular file is copied: a folder, a FIFO (which would hang the open)
    // and a device (which would copy without end) are refused before anything is written.
    fs::create_directories(sandbox.root / "in" / "folder.wav");
    ASSERT_EQ(::mkfifo((sandbox.root / "in" / "fifo.wav").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", sandbox.root / "in" / "zero.wav");
    for (const char* name : {"folder.wav", "fifo.wav", "zero.wav"})
        EXPECT_EQ(copyError(sandbox.root / "in" / name), copyFailed) << name;
    EXPECT_TRUE(fs::is_empty(sandbox.show / "media"));
    // A link to a regular file is copied.
    fs::create_symlink(sandbox.source("real.wav"), sandbox.root / "in" / "link.wav");
    EXPECT_EQ(MediaImport::importAudioFile(sandbox.root / "in" / "link.wav", sandbox.show), "link.wav");
}

TEST(MediaImport, ACopyThatWouldLeaveLessThanTheDisksReserveFreeIsRefused) {
    ScratchFolder scratch;
    testing::SmallDisk disk(scratch / "disk", 8 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    // It fits on the disk, but not beside the twentieth of it that stays free.
    writeFile(scratch / "in" / "song.wav", std::string(disk.available() - (200 << 10), 'x'));
    EXPECT_THROW(MediaImport::importAudioFile(scratch / "in" / "song.wav", disk / "show"), NotEnoughSpaceError);
    EXPECT_TRUE(fs::is_empty(disk / "show" / "media"));
}

TEST(MediaImport, AMediaFolderThatCannotBeMadeGivesTheFileSystemError) {
    ImportSandbox sandbox;
    writeFile(sandbox.show, "a file where the show folder should be");
    EXPECT_THROW(MediaImport::importAudioFile(sandbox.source("a.wav"), sandbox.show), FileError);
    EXPECT_EQ(readFile(sandbox.show), "a file where the show folder should be");
}

} // namespace
} // namespace cadenzio
