// The real application playing into a dummy JACK server of the test's own,
// watched from outside as the music goes on: a client of the test's own notes
// every client that joins the server, jack_rec records what the application
// plays, and screenshots show the top bar's sound-card dot. A quit while the
// server stands still ends, and a second start waits for it.
#include "app/window/ApplicationOnDesktop.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <jack/jack.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::eventually;
using testing::Launch;

/// A client of the test's own that notes the name of every client that joins the server.
class JoiningClients {
public:
    explicit JoiningClients(const std::string& server) {
        jack_status_t status{};
        client_ = jack_client_open("joining", static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                                   server.c_str());
        if (!client_) return;
        jack_set_client_registration_callback(client_, &JoiningClients::registered, this);
        if (jack_activate(client_) != 0) {
            jack_client_close(client_);
            client_ = nullptr;
        }
    }
    ~JoiningClients() {
        if (!client_) return;
        jack_deactivate(client_);
        jack_client_close(client_);
    }
    JoiningClients(const JoiningClients&) = delete;
    JoiningClients& operator=(const JoiningClients&) = delete;

    bool ready() const { return client_; }
    /// The clients that joined since, whose names begin with `prefix`.
    std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> found;
        std::lock_guard lock(mutex_);
        for (const std::string& name : joined_)
            if (name.starts_with(prefix)) found.push_back(name);
        return found;
    }

private:
    static void registered(const char* name, int joins, void* self) {
        auto& watcher = *static_cast<JoiningClients*>(self);
        std::lock_guard lock(watcher.mutex_);
        if (joins) watcher.joined_.emplace_back(name);
    }

    jack_client_t* client_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::string> joined_;
};

/// How many pixels of the image are within a few steps of the colour.
int pixelsNear(const QImage& image, const RgbaColor& color) {
    const QColor wanted = toQColor(color);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test::colorsClose(image.pixelColor(x, y), wanted, 12)) ++count;
    return count;
}

class OrvoSoundCardEndToEnd : public testing::OnDesktop<> {
protected:
    /// What the application plays over a second.
    double level(const std::string& name) { return testing::rms(desktop->record(home.path() / (name + ".wav"), 1)); }
};

TEST_F(OrvoSoundCardEndToEnd, WhileTheMusicSoundsTheApplicationOpensNoOtherClientAndTheCardStaysNamed) {
    const fs::path tour = home.path() / "Tour.cadenzioorvo";
    ShowPackage::pack(tourFolder(60), tour, ShowPackageKind::orvoPlaylist);
    const fs::path library = home.path() / "library";
    Launch app(*desktop, home.path(), {"CADENZIO_ORVO_LIBRARY=" + library.string()}, {tour.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    ASSERT_TRUE(eventually([&] { return !testing::workingFolderIn(library).empty(); }));
    app.activate();
    app.key("space");
    ASSERT_TRUE(eventually([&] { return level("playing") > 0.01; }));

    JoiningClients joining(desktop->jack.name());
    ASSERT_TRUE(joining.ready());
    const DesignTokens tokens(AppTheme::dark);
    // Each second recorded takes more than a second: the device poll reads the
    // server every two seconds.
    for (int second = 1; second <= 6; ++second) {
        SCOPED_TRACE(second);
        EXPECT_GT(level("second-" + std::to_string(second)), 0.01) << "the music sounds";
        const QImage shot = desktop->shot(app.window);
        // The trailing half of the top bar, below the menu and the tool bar, where the card is named.
        const QImage card = shot.copy(shot.width() / 2, 56, shot.width() / 2, 46);
        if (second == 1) test::saveRender(shot, "application-playing-card-named-dark-en");
        EXPECT_GT(pixelsNear(card, tokens.meterGreen()), 20) << "the sound-card dot is green";
        EXPECT_EQ(pixelsNear(card, tokens.danger()), 0) << "nothing says the card is missing";
    }
    EXPECT_EQ(joining.named("Cadenzio"), std::vector<std::string>{})
        << "the application opened no other client of the server while it played";
}

TEST_F(OrvoSoundCardEndToEnd, QuittingWhileTheServerStandsStillEndsAndASecondStartWaitsForIt) {
    const fs::path tour = home.path() / "Tour.cadenzioorvo";
    ShowPackage::pack(tourFolder(60), tour, ShowPackageKind::orvoPlaylist);
    const fs::path library = home.path() / "library";
    const std::vector<std::string> environment{"CADENZIO_ORVO_LIBRARY=" + library.string()};
    Launch first(*desktop, home.path(), environment, {tour.string()});
    ASSERT_FALSE(first.awaitWindow().empty());
    ASSERT_TRUE(eventually([&] { return !testing::workingFolderIn(library).empty(); }));
    first.activate();
    first.key("space");
    ASSERT_TRUE(eventually([&] { return level("playing") > 0.01; }));

    // The server stands still under the playing application, which quits.
    desktop->jack.pause();
    const struct Resume {
        testing::PrivateJackServer& server;
        ~Resume() { server.resume(); }
    } resume{desktop->jack};
    const std::string question = "Cadenzio Orvo";
    first.activate();
    first.key("ctrl+q");
    ASSERT_TRUE(eventually([&] { return !desktop->windowsNamed(question).empty(); }, 10s));
    first.key("Return");
    Launch second(*desktop, home.path(), environment);

    // The first one's window may still show while it ends; another is the second one's.
    bool openedBeside = false;
    EXPECT_TRUE(eventually(
        [&] {
            if (!first.process->running()) return true;
            for (const std::string& window : desktop->windowsNamed(Launch::title()))
                if (window != first.window) openedBeside = true;
            return false;
        },
        20s))
        << "quitting ended within 20 s";
    EXPECT_FALSE(openedBeside) << "the second start opened its window beside the instance that was ending";
    EXPECT_EQ(first.process->exitStatus(), 0);

    desktop->jack.resume();
    ASSERT_FALSE(second.awaitWindow().empty()) << "the second start opens once the first has ended";
    second.key("ctrl+q");
    EXPECT_TRUE(second.ends(30s));
}

} // namespace
} // namespace cadenzio
