// Space, the operator's Play/Pause key, pressed at the questions the real window
// asks while the music plays: the question stays open, the music goes on and
// nothing is quit, switched or saved, until Escape, Return, a command key or Tab
// and Space answer it. "Stop and continue" stops nothing until the switch acts: a
// switch cancelled at the next question leaves the music sounding.
#include "app/model/OrvoModel.hpp"
#include "app/window/ApplicationOnDesktop.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "ui/support/RenderOutput.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::eventually;
using testing::Launch;

enum class Question {
    /// Ctrl+Q while the music plays.
    quit,
    /// Another playlist file handed over while the music plays.
    stopToSwitch,
    /// The same with unsaved changes, once "Stop and continue" has agreed to stop the music.
    saveToSwitch,
};

struct QuestionCase {
    std::string name;
    Question question;
    /// The name of the screenshot taken after Space.
    std::string shot;
    /// The keys, each typed into the question open then, that answer the
    /// questions Ctrl+Q asks next so that the application quits.
    std::vector<std::string> quitting;
};

void PrintTo(const QuestionCase& questionCase, std::ostream* out) { *out << questionCase.name; }

class OrvoQuestionKeysEndToEnd : public testing::OnDesktop<::testing::TestWithParam<QuestionCase>> {
protected:
    /// What the application plays over a second.
    double level(const std::string& name) { return testing::rms(desktop->record(home.path() / (name + ".wav"), 1)); }
    /// The open question's window (it carries the application's name), once there is one.
    std::string awaitQuestion() {
        std::vector<std::string> asked;
        EXPECT_TRUE(eventually([&] { return !(asked = desktop->windowsNamed(questionName)).empty(); }, 10s));
        return asked.empty() ? std::string() : asked.front();
    }

    static inline const std::string questionName = "Cadenzio Orvo";
};

TEST_P(OrvoQuestionKeysEndToEnd, SpaceLeavesTheQuestionOpenAndTheMusicAsItWas) {
    const Question asked = GetParam().question;
    // A playlist of two long songs and a copy of it to hand over.
    const fs::path made = tourFolder(60);
    const fs::path tour = home.path() / "Tour.cadenzioorvo";
    ShowPackage::pack(made, tour, ShowPackageKind::orvoPlaylist);
    const fs::path another = home.path() / "Another.cadenzioorvo";
    fs::copy_file(tour, another);
    const fs::path library = home.path() / "library";
    const std::vector<std::string> environment{"CADENZIO_ORVO_LIBRARY=" + library.string()};

    Launch app(*desktop, home.path(), environment, {tour.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    fs::path working;
    ASSERT_TRUE(eventually([&] { return !(working = testing::workingFolderIn(library)).empty(); }));
    app.activate();
    app.key("space");
    ASSERT_TRUE(eventually([&] { return level("playing") > 0.01; }));

    if (asked == Question::saveToSwitch) {
        // A song added: the playlist has unsaved changes.
        const fs::path song = home.path() / "Added.wav";
        fs::copy_file(made / "media" / "Harbour-Lights.wav", song);
        ASSERT_TRUE(app.openPanel("ctrl+i", "Add songs"));
        ASSERT_TRUE(desktop->enterPath("Add songs", song));
        ASSERT_TRUE(eventually([&] { return fs::exists(working / "media" / "Added.wav"); }));
        std::this_thread::sleep_for(1s);
    }
    if (asked == Question::quit) {
        app.activate();
        app.key("ctrl+q");
    } else {
        Launch handing(*desktop, home.path(), environment, {another.string()});
        EXPECT_TRUE(handing.ends(30s));
    }
    std::string question = awaitQuestion();
    ASSERT_FALSE(question.empty());
    if (asked == Question::saveToSwitch) {
        desktop->press(question, "Return"); // "Stop and continue"
        ASSERT_TRUE(eventually([&] {
            const std::vector<std::string> open = desktop->windowsNamed(questionName);
            return !open.empty() && open.front() != question;
        })) << "no question about the unsaved changes";
        question = awaitQuestion();
        EXPECT_GT(level("asked-to-save"), 0.01) << "the music stopped before the switch acted";
    }
    // A playlist without changes is saved by itself as its songs are measured;
    // one with changes stays on disk as it was until it is saved.
    const bool edited = asked == Question::saveToSwitch;
    const auto stamp = [&] {
        return std::pair(fs::file_size(tour), fs::last_write_time(tour).time_since_epoch().count());
    };
    const auto saved = stamp();
    const auto asBefore = [&](const std::string& when) {
        EXPECT_EQ(desktop->windowsNamed(Launch::title()).size(), 1u) << when << ": the window is gone";
        EXPECT_FALSE(fs::exists(OrvoModel::workingFolder(another, library / "Open"))) << when << ": switched";
        EXPECT_GT(level(when), 0.01) << when << ": the music stopped";
        if (edited) {
            EXPECT_EQ(stamp(), saved) << when << ": the changes were saved";
        }
    };

    desktop->press(question, "space");
    std::this_thread::sleep_for(1s);
    test::saveRender(desktop->screenshot(), GetParam().shot);
    EXPECT_EQ(desktop->windowsNamed(questionName), std::vector<std::string>{question}) << "Space answered it";
    asBefore("after-space");
    ASSERT_FALSE(HasFailure());

    desktop->press(question, "Escape");
    ASSERT_TRUE(eventually([&] { return desktop->windowsNamed(questionName).empty(); }, 10s));
    asBefore("after-escape");

    app.activate();
    app.key("ctrl+q");
    for (const std::string& answer : GetParam().quitting) desktop->press(awaitQuestion(), answer);
    EXPECT_TRUE(app.ends(30s));
}

INSTANTIATE_TEST_SUITE_P(
    InTheRealWindow, OrvoQuestionKeysEndToEnd,
    // The first Tab puts the focus on the first button, "Quit", which Space then presses.
    ::testing::Values(
        QuestionCase{"Quit", Question::quit, "application-space-at-the-quit-question-dark-en", {"Tab", "space"}},
        QuestionCase{
            "StopToSwitch", Question::stopToSwitch, "application-space-at-the-stop-question-dark-en", {"Return"}},
        QuestionCase{"SaveToSwitch",
                     Question::saveToSwitch,
                     "application-space-at-the-save-question-dark-en",
                     {"Return", "ctrl+d"}}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

} // namespace
} // namespace cadenzio
