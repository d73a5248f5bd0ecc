// Playlist files on drives that do not behave like the local disk: a file system
// that reads back other bytes through the descriptor that wrote them (FAT through
// FUSE), where a save must know its own version without asking; a stick pulled
// out from under its mount folder, where a save must not put the playlist into
// the folder left behind on the local disk without asking; and a stick pulled
// while a save writes onto it, which the save says in plain words, and whose
// file, once the stick is back, is known as either version the save may have
// left there.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/FileFaults.hpp"
#include "app/model/support/ModelTestAccess.hpp"
#include "app/model/support/PlaylistFiles.hpp"
#include "app/model/support/RemovableStick.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SmallDisk.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using testing::FileModel;
using testing::ScratchFolder;
using testing::SmallDisk;
using Titles = std::vector<std::string>;

constexpr std::uint64_t kStickBytes = 8 << 20;

/// Opens the file, waits for the save the model makes once the songs' facts are
/// in, and renames the first song to "One, edited".
void openAndEdit(FileModel& test, const fs::path& file) {
    test.open(file);
    test.awaitAnalysis();
    EXPECT_EQ(test.model().status(), "");
    test.model().rename(test.model().document().songs.at(0).id, "One, edited");
}

TEST(OrvoPlaylistDrives, SavesWhoseReadBackGivesOtherBytesKnowTheirOwnVersion) {
    ScratchFolder shows;
    const fs::path file = testing::packPlaylist(shows / "Tour.cadenzioorvo", {"One", "Two"});
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);
    test.awaitAnalysis();
    ASSERT_EQ(model.status(), "");
    const fs::path working = model.bundleURL();
    {
        const testing::OtherBytesReadBack fat;
        for (const char* title : {"One, edited", "One, edited again"}) {
            SCOPED_TRACE(title);
            model.rename(model.document().songs.at(0).id, title);
            model.save();
            EXPECT_TRUE(test.rig.questions->asked.empty()) << "nobody touched the file";
            EXPECT_EQ(model.status(), "");
            EXPECT_FALSE(model.isDirty());
        }
        EXPECT_TRUE(OrvoModelTestAccess::saveAutomatically(model));
        EXPECT_EQ(model.status(), "");
    }
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"One, edited again", "Two"}));
    // The stamp is the file's as any reading gives it: the working folder stands for it at the next start.
    EXPECT_EQ(testing::readFile(fs::path(working).replace_extension(".stamp")), OrvoModel::fileStamp(file));
}

TEST(OrvoPlaylistDrives, ASaveOfAFileWhoseDriveWasRemovedAsksBeforeWritingIntoTheFolderLeftBehind) {
    struct Case {
        const char* name;
        /// Else only the file is gone, from a folder that stays where it was.
        bool stickPulled;
        const char* answer;
        /// The stick comes back, with the file as the window knows it, while the question is open.
        bool stickBackWhileAsked = false;
        bool saved;
        /// Else the save panel, where it is shown, is given the file's own name.
        bool panelCancelled = false;
    };
    const Case cases[] = {
        {"the file deleted from its folder", false, nullptr, false, true},
        {"the stick pulled, Cancel", true, "Cancel", false, false},
        {"the stick pulled, Return", true, "Return", false, false, true},
        {"the stick pulled, Save there", true, "Save there", false, true},
        {"the stick pulled, Save As… onto the same name", true, "Save As…", false, true},
        {"the stick pulled and put back while asked, Save there", true, "Save there", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const fs::path folder = scratch / "usb";
        std::optional<SmallDisk> stick;
        if (c.stickPulled) {
            stick.emplace(folder, kStickBytes);
            if (!stick->mounted()) {
                ::testing::Test::RecordProperty("left out", std::string(c.name) + ": " + stick->why());
                continue;
            }
        } else {
            fs::create_directories(folder);
        }
        const fs::path file = testing::packPlaylist(folder / "Tour.cadenzioorvo", {"One", "Two"});
        FileModel test;
        OrvoModel& model = test.model();
        openAndEdit(test, file);
        const std::string asKnown = testing::readFile(file);
        if (c.stickPulled)
            stick.reset(); // its mount folder stays behind, empty, on the local disk
        else
            fs::remove(file);

        EXPECT_FALSE(OrvoModelTestAccess::saveAutomatically(model));
        EXPECT_EQ(model.status(), "“Tour.cadenzioorvo” is no longer there, so the playlist was not saved. Use Save or "
                                  "Save As to save it.");
        EXPECT_FALSE(fs::exists(file));

        test.rig.questions->answer = c.answer ? std::optional<std::string>(c.answer) : std::nullopt;
        test.rig.panels->answers.push_back(c.panelCancelled ? std::nullopt : std::optional(file));
        if (c.stickBackWhileAsked)
            test.rig.questions->whileShown = [&] {
                stick.emplace(folder, kStickBytes);
                testing::writeFile(file, asKnown);
            };
        model.save();
        if (c.answer) {
            ASSERT_EQ(test.rig.questions->asked.size(), 1u);
            EXPECT_EQ(test.rig.questions->asked[0].title, "Save changes to “Tour”?");
            EXPECT_EQ(test.rig.questions->asked[0].message,
                      "“Tour.cadenzioorvo” is no longer there — was the drive removed? Save there puts the playlist "
                      "on this computer’s own disk, into the folder the drive left behind.");
            EXPECT_EQ(test.rig.questions->asked[0].choices, (Titles{"Save As…", "Save there", "Cancel"}));
        } else {
            EXPECT_TRUE(test.rig.questions->asked.empty());
        }
        // The panel starts where it usually does, not in the folder the stick left behind.
        const bool panelShown = c.answer && (std::string(c.answer) == "Return" || std::string(c.answer) == "Save As…");
        EXPECT_EQ(test.rig.panels->saveRequests.size(), panelShown ? 1u : 0u);
        if (panelShown && !test.rig.panels->saveRequests.empty()) {
            EXPECT_EQ(test.rig.panels->saveRequests[0].folder, std::nullopt);
        }
        EXPECT_EQ(model.isDirty(), !c.saved);
        EXPECT_EQ(model.status(), "");
        if (!c.saved) {
            EXPECT_TRUE(fs::is_empty(folder)) << "nothing written into the folder left behind";
            continue;
        }
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"One, edited", "Two"}));
        // The file saved is the one the window knows: the next save asks nothing.
        test.rig.questions->whileShown = nullptr;
        model.rename(model.document().songs.at(1).id, "Two, edited");
        model.save();
        EXPECT_EQ(test.rig.questions->asked.size(), c.answer ? 1u : 0u);
        EXPECT_FALSE(model.isDirty());
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"One, edited", "Two, edited"}));
        if (c.stickBackWhileAsked) {
            stick.reset();
            EXPECT_TRUE(fs::is_empty(folder)) << "saved onto the stick, nothing into the folder behind it";
        }
    }
}

TEST(OrvoPlaylistDrives, ASaveCutShortByAPulledStickSaysSoAndKnowsTheFileItLeftOnceTheStickIsBack) {
    using Repeat = testing::FileFault::Repeat;
    struct Case {
        const char* name;
        /// The fsync of the file the stick is pulled at: the first, before the header
        /// points at what was appended; the second, after it does.
        int fsync;
        /// Else the stick goes lazily: what the save has open stays writable.
        bool everyCallFails;
        std::string status;
        Titles onStick;
    };
    const std::string notOnIt =
        "The drive of “Tour.cadenzioorvo” was removed during the save. Your changes did not reach it.";
    const std::string saveAgain =
        "The drive of “Tour.cadenzioorvo” was removed during the save. Save again when it is back.";
    const Case cases[] = {
        {"before the header, the stick gone for every call", 1, true, notOnIt, {"One", "Two"}},
        {"after the header, the stick gone for every call", 2, true, saveAgain, {"One, edited", "Two"}},
        {"unmounted lazily", 1, false, saveAgain, {"One, edited", "Two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        testing::RemovableStick stick(scratch / "usb", kStickBytes);
        if (!stick.mounted()) GTEST_SKIP() << stick.why();
        const fs::path file = testing::packPlaylist(stick / "Tour.cadenzioorvo", {"One", "Two"});
        FileModel test;
        OrvoModel& model = test.model();
        openAndEdit(test, file);
        const std::uintmax_t sizeBefore = fs::file_size(file);

        std::optional<testing::FileFault> gone;
        {
            const testing::FileCallHook pulled(
                "fsync " + file.string(),
                [&] {
                    stick.pull();
                    if (c.everyCallFails) gone.emplace(1, ENOTCONN, Repeat::fromThenOn);
                },
                c.fsync);
            model.save();
            ASSERT_TRUE(pulled.ran());
        }
        gone.reset();
        EXPECT_EQ(model.status(), c.status);
        EXPECT_TRUE(model.isDirty());
        EXPECT_TRUE(test.rig.questions->asked.empty());

        ASSERT_TRUE(stick.putBack()) << stick.why();
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), c.onStick) << "one whole version";
        if (c.fsync == 1 && c.everyCallFails) {
            EXPECT_GT(fs::file_size(file), sizeBefore) << "what was appended was not cut off";
        }
        // Either version is the window's own: saved without a question.
        model.save();
        EXPECT_TRUE(test.rig.questions->asked.empty());
        EXPECT_EQ(model.status(), "");
        EXPECT_FALSE(model.isDirty());
        EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(file)), (Titles{"One, edited", "Two"}));
    }
}

TEST(OrvoPlaylistDrives, ASaveAsOntoAStickPulledDuringTheWriteLeavesNothingThereOnceTheStickIsBack) {
    ScratchFolder scratch;
    testing::RemovableStick stick(scratch / "usb", kStickBytes);
    if (!stick.mounted()) GTEST_SKIP() << stick.why();
    const fs::path file = testing::packPlaylist(scratch / "Tour.cadenzioorvo", {"One", "Two"});
    FileModel test;
    OrvoModel& model = test.model();
    test.open(file);
    model.rename(model.document().songs.at(0).id, "One, edited");

    const fs::path copy = stick / "Copy.cadenzioorvo";
    {
        // While the new file is packed beside the target, under a hidden name.
        const std::string packing = "fsync " + (stick / "..Copy.cadenzioorvo.").string();
        const testing::FileCallHook pulled([&](std::string_view call) { return call.starts_with(packing); },
                                           [&] { stick.pull(); });
        EXPECT_FALSE(model.saveAs(copy));
        ASSERT_TRUE(pulled.ran());
    }
    EXPECT_EQ(model.status(),
              "The drive of “Copy.cadenzioorvo” was removed during the save. Your changes did not reach it.");
    EXPECT_EQ(model.playlistFileURL(), file);
    EXPECT_TRUE(model.isDirty());

    ASSERT_TRUE(stick.putBack()) << stick.why();
    ASSERT_FALSE(testing::hiddenEntries(stick.path()).empty()) << "what the save left on the stick";
    ASSERT_TRUE(model.saveAs(copy));
    EXPECT_EQ(model.status(), "");
    EXPECT_EQ(testing::hiddenEntries(stick.path()), std::vector<std::string>{});
    EXPECT_EQ(testing::playlistTitles(testing::readPlaylist(copy)), (Titles{"One, edited", "Two"}));
}

} // namespace
} // namespace cadenzio
