// A song whose title, and whose artist and title tags, are one letter with
// 256 KB of combining marks out of canonical order (alternating U+0301 and
// U+0316), in the real window: Space plays it, and Ctrl+Q brings the quit
// question about as soon as it does with an ordinary title, timed in the same
// test. Worked out on every heartbeat, such a title kept the window from ever
// starting the music or asking.
#include "app/window/ApplicationOnDesktop.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::eventually;
using testing::Launch;

class OrvoLongTitleEndToEnd : public testing::OnDesktop<> {
protected:
    struct Run {
        bool played = false;
        /// From Ctrl+Q to the question on screen; none when it did not come.
        std::optional<double> questionSeconds;
    };

    /// Opens a playlist whose first song has the title and tags, plays it with
    /// Space, then times Ctrl+Q to its question, which quits.
    Run run(const std::string& name, const std::string& title, const std::vector<SongTag>& tags) {
        const fs::path folder = home.path() / name;
        const fs::path made = testing::tourFolder(folder, 60);
        ShowDocument document = ShowBundleIO::load(made);
        document.songs.at(0).title = title;
        document.songs.at(0).tags = tags;
        ShowBundleIO::save(document, made);
        const fs::path file = folder / "Tour.cadenzioorvo";
        ShowPackage::pack(made, file, ShowPackageKind::orvoPlaylist);
        const fs::path library = folder / "library";

        Run result;
        Launch app(*desktop, folder, {"CADENZIO_ORVO_LIBRARY=" + library.string()}, {file.string()});
        EXPECT_FALSE(app.awaitWindow().empty());
        EXPECT_TRUE(eventually([&] { return !testing::workingFolderIn(library).empty(); }));
        app.activate();
        app.key("space");
        result.played =
            eventually([&] { return testing::rms(desktop->record(folder / "playing.wav", 1)) > 0.01; }, 15s);

        app.activate();
        app.key("ctrl+q");
        const auto asked = std::chrono::steady_clock::now();
        std::vector<std::string> question;
        if (eventually([&] { return !(question = desktop->windowsNamed("Cadenzio Orvo")).empty(); }, 30s)) {
            result.questionSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
            desktop->press(question.front(), "Return"); // "Quit"
            EXPECT_TRUE(app.ends(30s));
        }
        return result;
    }
};

TEST_F(OrvoLongTitleEndToEnd, ASongWithATitleOfAQuarterMegabytePlaysAndTheQuitQuestionComesAsSoonAsOtherwise) {
    std::string marks = "a";
    for (int i = 0; i < 65'536; ++i) marks += "\u0301\u0316";
    ASSERT_EQ(marks.size(), 262'145u);

    const Run ordinary = run("ordinary", "Song", {});
    ASSERT_TRUE(ordinary.played);
    ASSERT_TRUE(ordinary.questionSeconds);
    const Run longTitle = run("long-title", marks, {{"artist", marks}, {"title", marks}});
    EXPECT_TRUE(longTitle.played) << "Space did not start the music";
    ASSERT_TRUE(longTitle.questionSeconds) << "no quit question within 30 s";
    RecordProperty("ordinaryQuestionSeconds", std::to_string(*ordinary.questionSeconds));
    RecordProperty("longTitleQuestionSeconds", std::to_string(*longTitle.questionSeconds));
    // Generous: a second more than with the ordinary title, which took a fraction of one.
    EXPECT_LT(*longTitle.questionSeconds, *ordinary.questionSeconds + 1.0)
        << "ordinary title: " << *ordinary.questionSeconds << " s";
}

} // namespace
} // namespace cadenzio
