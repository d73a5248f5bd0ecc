// Saves that are cut short: a failure injected at each step of a save in place
// and of a save under another name, and a saving process killed at random
// moments. Whatever happens, the playlist file is its old or its new version,
// what opens from it is the same version, and a failed save keeps the changes
// unsaved, says why (naming the user's file and the system's reason) and leaves
// nothing behind: no partly appended bytes, and hidden files left by saves that
// were cut short go at the next save to their folder.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/FileFaults.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "core/io/XdgFolders.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::FileFault;
using testing::FileModel;
using testing::ScratchFolder;
using Titles = std::vector<std::string>;

/// The playlist file's titles, or "unreadable".
Titles fileTitles(const fs::path& file) {
    try {
        return testing::playlistTitles(testing::readPlaylist(file));
    } catch (const std::exception& error) {
        return {std::string("unreadable: ") + error.what()};
    }
}

/// The titles that open from the file now: its working folder, reused or unpacked afresh.
Titles reopenedTitles(const fs::path& file, const fs::path& openRoot) {
    try {
        return testing::playlistTitles(ShowBundleIO::load(OrvoModel::prepareWorkingFolder(file, openRoot).folder));
    } catch (const std::exception& error) {
        return {std::string("unreadable: ") + error.what()};
    }
}

/// Hidden files beside the playlist files: temporary files a failed save left behind.
std::set<std::string> leftovers(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".")) names.insert(entry.path().filename().string());
    return names;
}

TEST(OrvoPlaylistSaveFaults, ASaveFailingAtAnyStepLeavesTheOldOrTheNewPlaylist) {
    // Five songs, one of which goes: the file is brought up to date in place, by appending.
    const Titles before{"One", "Two", "Three", "Four", "Five"}, after{"Three", "One renamed", "Four", "Five"};
    std::set<std::string> struckKinds;
    bool struckTheFileItself = false;
    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ScratchFolder shows;
        const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", before);
        FileModel test;
        OrvoModel& model = test.model();
        test.open(file);
        ASSERT_TRUE(model.saveNow());
        for (const Song& song : model.document().songs)
            if (song.title == "One") model.rename(song.id, "One renamed");
        model.moveItem(2, 0);
        model.removeConfirmed(2); // "Two": its media file goes at the save
        const std::uintmax_t sizeBefore = fs::file_size(file);

        bool saved = false;
        std::string call;
        {
            const FileFault fault(step, ENOSPC);
            saved = model.saveNow();
            call = fault.struck() ? fault.call() : std::string();
        }
        SCOPED_TRACE(call);
        const Titles inFile = fileTitles(file);
        if (saved) {
            EXPECT_EQ(inFile, after);
            EXPECT_FALSE(model.isDirty());
        } else {
            EXPECT_TRUE(inFile == before || inFile == after) << ::testing::PrintToString(inFile);
            EXPECT_TRUE(model.isDirty());
            EXPECT_EQ(model.status(), "Could not save the playlist: “Tour.cadenzioorvo” – No space left on device");
            if (inFile == before) {
                EXPECT_EQ(fs::file_size(file), sizeBefore) << "what was appended is cut off again";
            }
        }
        EXPECT_EQ(reopenedTitles(file, model.openRoot()), inFile) << "what opens is the file's own version";
        EXPECT_EQ(leftovers(shows.path()), std::set<std::string>{});

        if (call.empty()) break;
        struckKinds.insert(call.substr(0, call.find(' ')));
        struckTheFileItself = struckTheFileItself || call == "write " + file.string();
        // The next save goes through and brings the file up to date.
        ASSERT_TRUE(model.saveNow());
        EXPECT_EQ(fileTitles(file), after);
        EXPECT_EQ(reopenedTitles(file, model.openRoot()), after);
    }
    EXPECT_GT(step, 20) << "a save makes many changes";
    EXPECT_TRUE(struckTheFileItself) << "the file was updated in place";
    for (const char* kind : {"write", "fsync", "close", "rename", "remove"})
        EXPECT_TRUE(struckKinds.contains(kind)) << kind << " never failed: " << ::testing::PrintToString(struckKinds);
}

/// What stands where a playlist is saved under another name. Each is a test of
/// its own: a save failing at every one of its steps takes minutes on a busy machine.
struct SaveAsTarget {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void PrintTo(const SaveAsTarget& target, std::ostream* out) { *out << target.name; }

class OrvoPlaylistSaveAsFaults : public ::testing::TestWithParam<SaveAsTarget> {};

TEST_P(OrvoPlaylistSaveAsFaults, ASaveAsFailingAtAnyStepLeavesTheTargetAndTheOpenPlaylist) {
    // Made once; each step works on copies of its own.
    ScratchFolder made;
    const fs::path tour = testing::packPlaylist(made / "Tour.cadenzioorvo", {"One"});
    GetParam().make(made / "Other.cadenzioorvo");
    for (int step = 1;; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ScratchFolder shows;
        const fs::path file = shows / "Tour.cadenzioorvo";
        fs::copy_file(tour, file);
        const fs::path target = shows / "Other.cadenzioorvo";
        fs::copy(made / "Other.cadenzioorvo", target, fs::copy_options::recursive);
        const auto targetBefore = fs::is_directory(target)
                                      ? testing::snapshot(target)
                                      : std::map<std::string, std::string>{{"", testing::readFile(target)}};
        FileModel test;
        OrvoModel& model = test.model();
        test.open(file);
        const fs::path working = model.bundleURL();
        model.rename(model.document().songs.at(0).id, "Edited");

        bool saved = false;
        std::string call;
        {
            const FileFault fault(step, EROFS);
            saved = model.saveAs(target);
            call = fault.struck() ? fault.call() : std::string();
        }
        SCOPED_TRACE(call);
        if (saved) {
            EXPECT_EQ(fileTitles(target), Titles{"Edited"});
            EXPECT_EQ(model.playlistFileURL(), target);
        } else {
            const auto targetNow = fs::is_directory(target)
                                       ? testing::snapshot(target)
                                       : std::map<std::string, std::string>{{"", testing::readFile(target)}};
            EXPECT_TRUE(targetNow == targetBefore) << "the target is as it was";
            EXPECT_EQ(model.playlistFileURL(), file);
            EXPECT_EQ(model.bundleURL(), working);
            EXPECT_TRUE(model.isDirty());
            EXPECT_EQ(model.status(), "Could not save the playlist: “Other.cadenzioorvo” – Read-only file system");
            EXPECT_EQ(fileTitles(file), Titles{"One"});
            EXPECT_EQ(reopenedTitles(file, model.openRoot()), Titles{"One"})
                << "the open file is not changed by a save under another name";
        }
        EXPECT_EQ(leftovers(shows.path()), std::set<std::string>{});
        fs::remove_all(XdgFolders::dataHome() / "Trash");
        if (call.empty()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Over, OrvoPlaylistSaveAsFaults,
    ::testing::Values(
        SaveAsTarget{"APlaylistFile", [](const fs::path& target) { testing::packPlaylist(target, {"Old target"}); }},
        SaveAsTarget{"AnOldFolderPlaylist",
                     [](const fs::path& target) { ShowBundleIO::save(OrvoLibrary::newDocument("Playlist"), target); }}),
    [](const ::testing::TestParamInfo<SaveAsTarget>& info) { return std::string(info.param.name); });

TEST(OrvoPlaylistSaveFaults, HiddenFilesOfSavesCutShortGoAtTheNextSaveToTheirFolder) {
    ScratchFolder shows, elsewhere;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One"});
    const std::string uuid = "0F8FAD5B-D9CB-469F-A165-70867728950E", other = "7C9E6679-7425-40DE-944B-E07FC1F90AE7";
    // What saves cut short leave: a pack, a file packed for a save under another
    // name, and the pack of that one; for this playlist and for another.
    const std::vector<std::string> stale = {
        ".Tour.cadenzioorvo." + uuid + ".tmp",
        ".Tour.cadenzioorvo." + uuid + ".saving",
        "..Tour.cadenzioorvo." + uuid + ".saving." + other + ".tmp",
        ".Other tour.cadenzioorvo." + other + ".tmp",
    };
    // Names that are not quite ours, and one of ours too new to be left over.
    const std::vector<std::string> kept = {
        ".Tour.cadenzioorvo." + std::string("0f8fad5b-d9cb-469f-a165-70867728950e") + ".tmp",
        ".Tour.cadenzioorvo.not-a-uuid.tmp",
        ".notes.txt." + uuid + ".tmp",
        ".cadenzioorvo." + uuid + ".tmp",
        ".Tour.cadenzioorvo." + uuid + ".tmp.bak",
        ".Tour.cadenzioorvo." + other + ".saving",
    };
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& folder : {shows.path(), elsewhere.path()}) {
        for (const std::string& name : stale) testing::writeFile(folder / name, "left over");
        for (const std::string& name : kept) testing::writeFile(folder / name, "someone else's");
        for (const std::string& name : stale) fs::last_write_time(folder / name, longAgo);
        for (const std::string& name : kept)
            if (name != kept.back()) fs::last_write_time(folder / name, longAgo);
        // A folder with one of our names is not ours.
        fs::create_directories(folder / (".Folder.cadenzioorvo." + uuid + ".tmp"));
    }
    const std::set<std::string> expected = [&] {
        std::set<std::string> names(kept.begin(), kept.end());
        names.insert(".Folder.cadenzioorvo." + uuid + ".tmp");
        return names;
    }();
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);

    model.rename(model.document().songs.at(0).id, "Edited");
    ASSERT_TRUE(model.saveNow());
    EXPECT_EQ(leftovers(shows.path()), expected);
    EXPECT_EQ(leftovers(elsewhere.path()).size(), stale.size() + expected.size()) << "only the folder saved to";

    ASSERT_TRUE(model.saveAs(elsewhere / "Copy.cadenzioorvo"));
    EXPECT_EQ(leftovers(elsewhere.path()), expected);
}

/// The last "saved <n>" line the child printed; 0 before its first save.
int lastSaved(const fs::path& output) {
    std::istringstream lines(testing::readFile(output));
    int last = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("saved ")) last = std::stoi(line.substr(6));
    return last;
}

/// "Version <n>" for every song of the file, or −1 when the titles disagree or cannot be read.
int versionOf(const Titles& titles) {
    std::set<std::string> distinct(titles.begin(), titles.end());
    if (distinct.size() != 1 || !distinct.begin()->starts_with("Version ")) return -1;
    return std::stoi(distinct.begin()->substr(8));
}

TEST(OrvoPlaylistSaveEndToEnd, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewPlaylist) {
    using namespace std::chrono_literals;
    for (const std::string mode : {"save", "saveas"}) {
        SCOPED_TRACE(mode);
        ScratchFolder scratch;
        const fs::path files[2] = {scratch / "shows" / "A.cadenzioorvo", scratch / "shows" / "B.cadenzioorvo"};
        Titles titles;
        for (int i = 0; i < 40; ++i) titles.push_back("Version 0");
        testing::packPlaylist(files[0], titles);
        std::mt19937 random(20240614);
        std::uniform_int_distribution<int> pause(0, 400);
        int kills = 0;
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const fs::path output = scratch / ("output-" + std::to_string(round));
            // Each round goes on from the file that was open last.
            const fs::path open = mode == "save" || !fs::exists(files[1]) ||
                                          versionOf(fileTitles(files[0])) >= versionOf(fileTitles(files[1]))
                                      ? files[0]
                                      : files[1];
            const fs::path other = open == files[0] ? files[1] : files[0];
            testing::ChildProcess child(
                {CADENZIO_ORVO_PLAYLIST_CHILD, (scratch / "library").string(), mode, open.string(), other.string()},
                output);
            ASSERT_TRUE(child.started());
            ASSERT_TRUE(testing::waitFor([&] { return lastSaved(output) > 0; }, 60s)) << testing::readFile(output);
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            child.kill();
            ++kills;
            const int printed = lastSaved(output);

            for (const fs::path& file : files) {
                if (!fs::exists(file)) continue;
                SCOPED_TRACE(file);
                const int inFile = versionOf(fileTitles(file));
                EXPECT_GE(inFile, 0) << ::testing::PrintToString(fileTitles(file));
                EXPECT_EQ(versionOf(reopenedTitles(file, scratch / "library" / "Open")), inFile)
                    << "what opens is the file's own version";
            }
            const int newest =
                std::max(versionOf(fileTitles(files[0])), fs::exists(files[1]) ? versionOf(fileTitles(files[1])) : -1);
            EXPECT_TRUE(newest == printed || newest == printed + 1)
                << "the last save printed or the one after it: " << newest << " after " << printed;
        }
        EXPECT_EQ(kills, 10);
    }
}

} // namespace
} // namespace cadenzio
