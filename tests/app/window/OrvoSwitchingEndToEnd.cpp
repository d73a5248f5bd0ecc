// Playlist files handed to the real application by a second start while its
// music plays, with what it plays recorded from JACK: "Stop and continue" stops
// the music only when the other playlist opens, and the open file, replaced on
// disk by another version, opens again as it is on disk.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/window/ApplicationOnDesktop.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::eventually;
using testing::Launch;

class OrvoSwitchingEndToEnd : public testing::OnDesktop<> {
protected:
    /// What the application plays over a second.
    double level(const std::string& name) { return testing::rms(desktop->record(home.path() / (name + ".wav"), 1)); }
    /// The open question's window (it carries the application's name), once there is one.
    std::string awaitQuestion() {
        std::vector<std::string> asked;
        EXPECT_TRUE(eventually([&] { return !(asked = desktop->windowsNamed(questionName)).empty(); }, 15s))
            << "no question";
        return asked.empty() ? std::string() : asked.front();
    }
    /// The playlist of two songs of a minute, opened and playing.
    Launch& startPlaying(const fs::path& tour) {
        ShowPackage::pack(tourFolder(60), tour, ShowPackageKind::orvoPlaylist);
        app = std::make_unique<Launch>(*desktop, home.path(), environment(), std::vector{tour.string()});
        EXPECT_FALSE(app->awaitWindow().empty());
        EXPECT_TRUE(eventually([&] { return !testing::workingFolderIn(library()).empty(); }));
        // Its songs measured and the playlist saved with what was measured.
        std::this_thread::sleep_for(2s);
        app->activate();
        app->key("space");
        EXPECT_TRUE(eventually([&] { return level("playing") > 0.01; }));
        return *app;
    }
    /// Another version of a playlist, of one song, packed over `file` as a colleague would.
    void packTheirs(const fs::path& file) {
        const fs::path theirs = home.path() / "theirs";
        ShowDocument document = OrvoLibrary::newDocument("Tour");
        testing::ModelRig::addSong(document, theirs, "Encore", 60);
        ShowBundleIO::save(document, theirs);
        ShowPackage::pack(theirs, file, ShowPackageKind::orvoPlaylist);
    }
    /// A second start that hands the file over.
    void handOver(const fs::path& file) {
        Launch handing(*desktop, home.path(), environment(), {file.string()});
        EXPECT_TRUE(handing.ends(30s));
    }
    void quit(const std::vector<std::string>& answers) {
        app->activate();
        app->key("ctrl+q");
        for (const std::string& answer : answers) desktop->press(awaitQuestion(), answer);
        EXPECT_TRUE(app->ends(30s));
    }
    fs::path library() const { return home.path() / "library"; }
    std::vector<std::string> environment() const { return {"CADENZIO_ORVO_LIBRARY=" + library().string()}; }

    static inline const std::string questionName = "Cadenzio Orvo";
    std::unique_ptr<Launch> app;
};

TEST_F(OrvoSwitchingEndToEnd, TheMusicAgreedToStopSoundsOnWhenTheFileChangesBeforeItOpens) {
    const fs::path tour = home.path() / "Tour.cadenzioorvo";
    const fs::path another = home.path() / "Another.cadenzioorvo";
    startPlaying(tour);
    ASSERT_FALSE(HasFailure());
    fs::copy_file(tour, another);

    handOver(another);
    const std::string question = awaitQuestion();
    ASSERT_FALSE(question.empty());
    // Saved again by a colleague while the question is open.
    packTheirs(another);
    desktop->press(question, "Return"); // "Stop and continue"
    ASSERT_TRUE(eventually([&] { return desktop->windowsNamed(questionName).empty(); }));

    std::this_thread::sleep_for(1s);
    EXPECT_GT(level("after-the-answer"), 0.01) << "the music stopped for a playlist that did not open";
    EXPECT_FALSE(fs::exists(OrvoModel::workingFolder(another, library() / "Open"))) << "opened";
    quit({"Return"});
}

TEST_F(OrvoSwitchingEndToEnd, TheOpenFileReplacedOnDiskIsAskedAboutAndOpensAsItIsOnDisk) {
    const fs::path tour = home.path() / "Tour.cadenzioorvo";
    startPlaying(tour);
    ASSERT_FALSE(HasFailure());
    const fs::path working = OrvoModel::workingFolder(tour, library() / "Open");

    // A colleague's version of one song copied over it.
    packTheirs(tour);

    handOver(tour);
    const std::string question = awaitQuestion();
    ASSERT_FALSE(question.empty()) << "the version on disk was not asked about";
    EXPECT_GT(level("while-asked"), 0.01);
    desktop->press(question, "Return"); // "Stop and continue"
    const auto titles = [&] {
        std::vector<std::string> read;
        try {
            for (const Song& song : ShowBundleIO::load(working).songs) read.push_back(song.title);
        } catch (const std::exception&) {
        }
        return read;
    };
    EXPECT_TRUE(eventually([&] { return titles() == std::vector<std::string>{"Encore"}; }))
        << "the version on disk did not open";
    EXPECT_LT(level("after-the-answer"), 1e-4) << "the music did not stop for the playlist that opened";
    quit({});
}

} // namespace
} // namespace cadenzio
