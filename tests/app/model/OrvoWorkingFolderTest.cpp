// Working folders: the key and stamp of a playlist file against independent
// computations, unpacking that never costs an existing folder, what a restore
// cut short left beside one, reading a folder that cannot be read without
// writing over it, and making a folder current.
#include "app/model/OrvoModel.hpp"
#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "core/showfiles/ShowPackageTemporaries.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::ModelRig;
using testing::ScratchFolder;

/// The first 16 hex digits of `sha256sum` over the file's path with its parent
/// folder resolved by `readlink -f`.
std::string shellKey(const fs::path& file, const ScratchFolder& scratch) {
    // The shell's output lands in the scratch folder, beside the files under test, so each call
    // overwrites the digest of the call before.
    const fs::path output = scratch / "digest.txt";
    // The second "sh" becomes $0 of the script, which makes the file $1. printf %s adds no
    // newline, since one would change the digest. Only the dirname goes through readlink; the
    // basename is joined on as it stands, so a link that is the file itself is not followed.
    testing::ChildProcess shell({"sh", "-c",
                                 "printf %s \"$(readlink -f \"$(dirname \"$1\")\")/$(basename \"$1\")\" | sha256sum",
                                 "sh", file.string()},
                                output);
    // The digest may be read only once the shell has ended, as the output file can be incomplete
    // before that.
    EXPECT_EQ(shell.wait(), 0);
    // sha256sum prints the hex digest first and the file name after it, so the first 16 characters
    // are digits of the digest.
    return testing::readFile(output).substr(0, 16);
}

/// Every file below a folder by relative path, or the one file at the path.
std::map<std::string, std::string> contents(const fs::path& path) {
    // A lone file is stored under the empty relative path, so a folder and a file that took its
    // place compare through the same map type.
    if (fs::is_directory(path)) return testing::snapshot(path);
    return {{"", testing::readFile(path)}};
}

// Three spellings of a path go through both the model and the shell pipeline, so the expected key
// does not come from the code under test.
TEST(OrvoWorkingFolder, KeyIsTheDigestOfThePathWithItsParentResolved) {
    ScratchFolder scratch;
    fs::create_directories(scratch / "real" / "Shows");
    fs::create_directory_symlink(scratch / "real", scratch / "link");
    const fs::path root = scratch / "Open";
    const fs::path direct = scratch / "real" / "Shows" / "Tour.cadenzioorvo";
    const fs::path throughLink = scratch / "link" / "Shows" / "Tour.cadenzioorvo";
    // This path has a ".." in its parent, and a space and non-ASCII letters in its name: the
    // parent must be resolved and the name's bytes digested unchanged.
    const fs::path withDots = scratch / "real" / "Shows" / ".." / "Shows" / "Živě 2.cadenzioorvo";

    for (const fs::path& file : {direct, throughLink, withDots}) {
        SCOPED_TRACE(file);
        const fs::path folder = OrvoModel::workingFolder(file, root);
        EXPECT_EQ(folder.parent_path(), root);
        EXPECT_EQ(folder.filename(), shellKey(file, scratch) + ".cadenzio");
    }
    EXPECT_EQ(OrvoModel::workingFolder(direct, root), OrvoModel::workingFolder(throughLink, root))
        << "a symbolic link in a parent folder leads to the same working folder";

    // The link's own name and parent enter the key, not those of its target, so the same playlist
    // opened through it gets a second working folder.
    fs::create_symlink(direct, scratch / "real" / "Alias.cadenzioorvo");
    EXPECT_NE(OrvoModel::workingFolder(scratch / "real" / "Alias.cadenzioorvo", root),
              OrvoModel::workingFolder(direct, root))
        << "a link that is the file itself does not";
}

TEST(OrvoWorkingFolder, StampIsTheSizeAndTheModificationTimeInRoundedMilliseconds) {
    ScratchFolder scratch;
    const fs::path file = scratch / "Tour.cadenzioorvo";
    // The size stays at 1234 bytes for all cases, so only the part after the bar varies.
    testing::writeFile(file, std::string(1234, 'x'));
    struct Case {
        std::int64_t seconds;
        long nanoseconds;
        const char* stamp;
    };
    // The nanoseconds are rounded to whole milliseconds and added to the seconds: 12,500,000 ns is
    // 12.5 ms and gives 13, one nanosecond less gives 12, and 999.5 ms rounds to 1000 and so
    // carries into the next second.
    const Case cases[] = {
        {1'700'000'000, 12'500'000, "1234|1700000000013"}, // a half goes away from zero
        {1'700'000'000, 12'499'999, "1234|1700000000012"},
        {1'700'000'000, 999'500'000, "1234|1700000001000"},
        {0, 0, "1234|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        // utimensat takes the access time first and the modification time second; both are set
        // alike, though the stamp is about the second.
        const timespec times[2] = {{c.seconds, c.nanoseconds}, {c.seconds, c.nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        EXPECT_EQ(OrvoModel::fileStamp(file), c.stamp);
    }
    // A missing file yields an empty optional rather than a stamp or an exception.
    EXPECT_FALSE(OrvoModel::fileStamp(scratch / "missing.cadenzioorvo"));

    // The last case left the modification time at zero, hence "1234|0". The Open folder was not
    // created in this test, so writing the stamp has to create it. The stamp lies beside the
    // working folder, with the extension exchanged.
    OrvoModel::writeStamp(*FileIdentity::of(file), scratch / "Open" / "0123456789abcdef.cadenzio");
    EXPECT_EQ(testing::readFile(scratch / "Open" / "0123456789abcdef.stamp"), "1234|0");
}

TEST(OrvoWorkingFolder, WhatARestoreCutShortLeftBesideAFolderGoesAtTheNextOpening) {
    ScratchFolder scratch;
    const fs::path root = scratch / "Open";
    const fs::path file = testing::packPlaylist(scratch / "Tour.cadenzioorvo", {"First"});
    const fs::path folder = OrvoModel::prepareWorkingFolder(file, root).folder;
    // Two calls for the same folder give two different names, so a stale and a fresh leftover can
    // lie side by side.
    const fs::path stale = ShowPackageTemporaries::restoring(folder);
    const fs::path underWay = ShowPackageTemporaries::restoring(folder);
    testing::writeFile(stale, "half a song, left by a process cut short");
    // The time is set after the content, because writing would renew it. Age is what sets this
    // file apart from the one under way: an hour old against just written.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    testing::writeFile(underWay, "this process is restoring it");

    OrvoModel::prepareWorkingFolder(file, root);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(underWay));
}

TEST(OrvoWorkingFolder, WhatAnOpeningOrAnImportCutShortLeftGoesAtTheNextStartButNotWhatAnOpeningUnderWayUses) {
    using namespace std::chrono_literals;
    ScratchFolder scratch;
    const fs::path library = scratch / "library";
    const fs::path file = testing::packPlaylist(scratch / "Tour.cadenzioorvo", {"First", "Second"});
    // Collects hidden entries of the library and its Open folder whose names hold ".cadenzio."
    // with the closing dot, which leaves other hidden entries out of the count.
    const auto leftovers = [&] {
        std::vector<std::string> names;
        for (const fs::path& folder : {library, library / "Open"})
            for (const std::string& name : testing::hiddenEntries(folder))
                if (name.find(".cadenzio.") != std::string::npos) names.push_back(name);
        return names;
    };
    // Another process reads the file and waits at its question.
    const auto openInAnotherProcess = [&](const fs::path& output) {
        // The child counts as being in the middle of its opening once "asked" shows up in its
        // output; returning earlier could miss the folder it works in.
        auto child = std::make_unique<testing::ChildProcess>(
            std::vector<std::string>{CADENZIO_ORVO_PLAYLIST_CHILD, library.string(), "open", file.string()}, output);
        EXPECT_TRUE(testing::waitFor([&] { return testing::readFile(output).find("asked") != std::string::npos; }, 60s))
            << testing::readFile(output);
        return child;
    };
    // The rig is local, so the model it starts is gone again when the lambda returns, and each
    // call is a complete start and end.
    const auto startModel = [&] {
        ModelRig rig;
        rig.environment.isTestHost = true;
        rig.environment.libraryFolder = library;
        rig.start();
    };
    std::unique_ptr<testing::ChildProcess> opening = openInAnotherProcess(scratch / "first.txt");
    // What earlier kills of the moves beside the untitled folder and the working folders left.
    fs::create_directories(library / "Open" / ".0123456789abcdef.cadenzio.old-E621E1F8-C36C-495A-93FC-0C247A3E6E5F" /
                           "media");
    fs::create_directories(library / ".Library.cadenzio.opening-0C247A3E-C36C-495A-93FC-E621E1F86E5F");
    // What a quit left of the sound of a video being written out.
    const fs::path sound = library / ".Library.cadenzio.sound-93FC0C24-C36C-495A-7A3E-E621E1F86E5F";
    fs::create_directories(sound);
    testing::writeFile(sound / "Concert.wav", "the first minutes of an hour");
    const std::vector<std::string> inUse = leftovers();
    // Three were made by hand above and one belongs to the waiting child. The start that follows
    // must bring the four down to that one.
    ASSERT_EQ(inUse.size(), 4u) << ::testing::PrintToString(inUse);
    startModel();
    EXPECT_EQ(leftovers().size(), 1u) << "the folder of the opening under way stays";
    // With the child gone nobody uses its folder any more, so the next start may remove what the
    // previous one had to spare.
    opening->kill();
    startModel();
    EXPECT_EQ(leftovers(), std::vector<std::string>{}) << "what the killed opening left goes";
    EXPECT_TRUE(fs::exists(file));
}

TEST(OrvoWorkingFolder, UnpackingReusesACurrentFolderAndNeverCostsAnExistingOne) {
    ScratchFolder scratch;
    const fs::path root = scratch / "Open";
    const fs::path file = testing::packPlaylist(scratch / "Tour.cadenzioorvo", {"First"});
    const fs::path folder = OrvoModel::prepareWorkingFolder(file, root).folder;
    EXPECT_EQ(folder, OrvoModel::workingFolder(file, root));
    EXPECT_EQ(ShowBundleIO::load(folder).songs.at(0).title, "First");

    // The note is a marker that is not part of the playlist: it survives if the folder is reused
    // and vanishes if it is unpacked afresh.
    testing::writeFile(folder / "note.txt", "kept while the file is unchanged");
    EXPECT_EQ(OrvoModel::prepareWorkingFolder(file, root).folder, folder);
    EXPECT_TRUE(fs::exists(folder / "note.txt"));

    testing::packPlaylist(file, {"Second"}); // changed elsewhere: unpacked afresh
    OrvoModel::prepareWorkingFolder(file, root);
    EXPECT_EQ(ShowBundleIO::load(folder).songs.at(0).title, "Second");
    // The folder is replaced as a whole, not merged with the new contents.
    EXPECT_FALSE(fs::exists(folder / "note.txt"));

    testing::writeFile(folder / "note.txt", "edits that did not reach the file");
    // The damaged file no longer matches the stamp, so an unpacking is tried and fails. The folder
    // with its note must outlast that, and the missing file after it.
    testing::writeFile(file, "QVOPL damaged");
    EXPECT_ANY_THROW(OrvoModel::prepareWorkingFolder(file, root));
    fs::remove(file);
    EXPECT_ANY_THROW(OrvoModel::prepareWorkingFolder(file, root));
    EXPECT_EQ(testing::readFile(folder / "note.txt"), "edits that did not reach the file");
    EXPECT_EQ(ShowBundleIO::load(folder).songs.at(0).title, "Second");
    // Hidden names in the root are those of unpackings under way, so none may remain after the two
    // failures.
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "a half-unpacked folder stayed behind";
}

TEST(OrvoWorkingFolder, AFolderThatCannotBeReadIsMovedAsideNotWrittenOver) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"damaged manifest",
         [](const fs::path& folder) { testing::writeFile(folder / "manifest.json", "{ not json"); }},
        {"written by a newer version",
         [](const fs::path& folder) {
             // The text sought is exactly 19 characters long. If the manifest were spaced
             // differently, find would return npos and replace would throw, so the case cannot
             // pass with an undamaged manifest.
             std::string manifest = testing::readFile(folder / "manifest.json");
             manifest.replace(manifest.find("\"schemaVersion\" : 1"), 19, "\"schemaVersion\" : 2");
             testing::writeFile(folder / "manifest.json", manifest);
         }},
        {"damaged song file",
         [](const fs::path& folder) {
             // The manifest stays intact here, so the damage shows only when the songs themselves
             // are read.
             for (const auto& entry : fs::directory_iterator(folder / "songs")) testing::writeFile(entry.path(), "[");
         }},
        {"manifest gone", [](const fs::path& folder) { fs::remove(folder / "manifest.json"); }},
        {"a file in its place",
         [](const fs::path& folder) {
             // The folder has to go first, as a file cannot be written at a path a folder
             // occupies.
             fs::remove_all(folder);
             testing::writeFile(folder, "not a folder");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRig rig;
        rig.environment.isTestHost = true;
        rig.writeLibrary({1, 1});
        const fs::path folder = rig.untitledFolder();
        c.damage(folder);
        // Taken after the damage and before the start, so the comparison below shows that moving
        // aside kept even the damaged bytes.
        const auto before = contents(folder);
        OrvoModel& model = rig.start();

        std::optional<fs::path> moved;
        // Only the beginning of the name is matched, because what follows "unreadable" is not
        // fixed here.
        for (const auto& entry : fs::directory_iterator(folder.parent_path()))
            if (entry.path().filename().string().starts_with("Library (unreadable ")) moved = entry.path();
        // Must end the test on failure, since the optional is dereferenced below.
        ASSERT_TRUE(moved) << "the folder was not kept";
        EXPECT_EQ(moved->extension(), ".cadenzio");
        EXPECT_EQ(contents(*moved), before) << "its contents changed";
        EXPECT_EQ(model.status(), "The playlist folder could not be read and was moved aside: " + moved->string());
        EXPECT_TRUE(model.document().songs.empty());
        // Loading from the original path shows that a readable, empty playlist was written to
        // disk, not just set up in memory.
        EXPECT_EQ(ShowBundleIO::load(folder).songs.size(), 0u) << "a fresh playlist takes its place";
    }
}

TEST(OrvoWorkingFolder, SwitchingRemovesThePreviousOpenedFolderWithItsStamp) {
    ModelRig rig;
    rig.environment.isTestHost = true;
    rig.writeLibrary({1});
    OrvoModel& model = rig.start();
    ScratchFolder scratch;
    const fs::path first = testing::packPlaylist(scratch / "First.cadenzioorvo", {"One"});
    const fs::path second = testing::packPlaylist(scratch / "Second.cadenzioorvo", {"Two"});

    const fs::path firstFolder = OrvoModel::prepareWorkingFolder(first, model.openRoot()).folder;
    // The last argument asks for the previous folder to be removed. The previous one here is the
    // untitled folder, which stays all the same.
    model.switchTo(firstFolder, first, ShowPackage::identity(first), OrvoModel::driveOf(first), false, true);
    EXPECT_TRUE(fs::exists(model.untitledBundleURL())) << "the untitled folder is never removed";
    EXPECT_EQ(rig.settings->string(OrvoSettingsKeys::lastPlaylistPath), first.string());
    EXPECT_EQ(model.document().songs.at(0).title, "One");
    EXPECT_FALSE(model.isDirty());

    const fs::path secondFolder = OrvoModel::prepareWorkingFolder(second, model.openRoot()).folder;
    // Now the previous folder is one unpacked from a file, so the same argument does remove it,
    // together with the stamp beside it.
    model.switchTo(secondFolder, second, ShowPackage::identity(second), OrvoModel::driveOf(second), false, true);
    EXPECT_FALSE(fs::exists(firstFolder));
    EXPECT_FALSE(fs::exists(fs::path(firstFolder).replace_extension(".stamp")));
    EXPECT_EQ(model.playlistFileURL(), second);
    EXPECT_EQ(model.document().songs.at(0).title, "Two");

    // Going back to the untitled folder names no playlist file, so the remembered last path is
    // cleared, while the second folder stays because removal was not asked for.
    model.switchTo(model.untitledBundleURL(), std::nullopt, std::nullopt, {}, false, false);
    EXPECT_TRUE(fs::exists(secondFolder)) << "kept without removePrevious";
    EXPECT_FALSE(rig.settings->value(OrvoSettingsKeys::lastPlaylistPath));
}

} // namespace
} // namespace cadenzio
