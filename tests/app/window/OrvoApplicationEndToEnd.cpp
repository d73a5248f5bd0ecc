// The real application under an X server of the test's own (Xvfb with the
// openbox window manager) playing into a dummy JACK server of its own, driven
// as a person would: xdotool types into the window and clicks it, jack_rec
// records what it plays, and screenshots of the screen show what it draws. Each
// launch has its own home, XDG folders and runtime folder.
#include "app/model/support/ModelRig.hpp"
#include "app/model/support/PackedEntries.hpp"
#include "app/window/ApplicationOnDesktop.hpp"
#include "app/window/MainViewTestSupport.hpp"
#include "app/window/qt/OrvoMainView.hpp"
#include "app/window/qt/OrvoMainWindow.hpp"
#include "app/window/qt/OrvoSettingsFlyout.hpp"
#include "app/window/qt/SegmentedPicker.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/lanes/qt/LanePopover.hpp"
#include "ui/lanes/qt/OrvoLaneRow.hpp"
#include "ui/lanes/qt/OrvoLanesView.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::eventually;
using testing::Launch;
using testing::levelsEvery10ms;
using testing::output;
using testing::rms;
using testing::ScratchFolder;
using testing::workingFolderIn;

int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}
bool near(QColor a, QColor b) { return distance(a, b) <= 12; }
/// The colour under the window's dimmed surround of a settings card.
QColor dimmed(QColor color) { return QColor(color.red() / 2, color.green() / 2, color.blue() / 2); }
/// How many pixels of the row have the colour.
int pixelsOf(const QImage& image, int y, QColor color) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        if (near(image.pixelColor(x, y), color)) ++count;
    return count;
}

class OrvoApplicationEndToEnd : public testing::OnDesktop<> {
protected:
    /// The demonstration songs in a folder.
    fs::path demoSongs() {
        const fs::path folder = home.path() / "demo";
        fs::create_directories(folder);
        ChildProcess writer({CADENZIO_ORVO_DEMO_SONGS, folder.string()});
        EXPECT_EQ(writer.wait(60s), 0);
        return folder;
    }
    /// The playlist of the library folder as it stands on disk.
    std::size_t playlistItems(const fs::path& library) {
        try {
            const ShowDocument document =
                ShowBundleIO::load(ShowBundleIO::defaultBundleURL(OrvoLibrary::bundleName, library));
            const Playlist* playlist = OrvoLibrary::playlist(document);
            return playlist ? playlist->items.size() : 0;
        } catch (const std::exception&) {
            return 0;
        }
    }
    /// Records the application's first two JACK outputs.
    double recordedLevel(const std::string& name, int seconds = 2) { return rms(record(name, seconds)); }
    std::vector<std::vector<double>> record(const std::string& name, int seconds) {
        return desktop->record(home.path() / (name + ".wav"), seconds);
    }
};

TEST_F(OrvoApplicationEndToEnd, ImportsTheDemonstrationPlaysOnSpaceAndCancellingTheCloseKeepsTheMusic) {
    const fs::path library = home.path() / "library";
    Launch app(*desktop, home.path(),
               {"CADENZIO_ORVO_LIBRARY=" + library.string(), "CADENZIO_ORVO_IMPORT=" + demoSongs().string()});
    const std::string window = app.awaitWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_NE(
        desktop->x({"xprop", "-id", window, "WM_NORMAL_HINTS"}).find("program specified minimum size: 1100 by 560"),
        std::string::npos);
    desktop->x({"xdotool", "windowsize", "--sync", window, "700", "400"});
    EXPECT_TRUE(eventually([&] { return desktop->frameOf(window).size() == QSize(1100, 560); }, 5s))
        << desktop->frameOf(window).width() << "×" << desktop->frameOf(window).height();
    desktop->x({"xdotool", "windowsize", "--sync", window, "1280", "720"});

    // The eight synthesized songs, in the playlist and saved.
    ASSERT_TRUE(eventually([&] { return playlistItems(library) == 8; }, 90s)) << playlistItems(library);
    std::this_thread::sleep_for(2s);
    test::saveRender(desktop->shot(window), "application-imported-dark-en");
    EXPECT_LT(recordedLevel("before"), 1e-4) << "nothing plays before Space";

    app.activate();
    app.key("space");
    EXPECT_TRUE(eventually([&] { return recordedLevel("playing") > 0.01; }));
    test::saveRender(desktop->shot(window), "application-playing-dark-en");

    // Ctrl+W asks, and Cancel (Escape) keeps the window and the music. The question's
    // window carries the application's name; its own title is the heading inside it.
    const std::string question = "Cadenzio Orvo";
    app.key("ctrl+w");
    ASSERT_TRUE(eventually([&] { return !desktop->windowsNamed(question).empty(); }, 10s));
    test::saveRender(desktop->shot(window), "application-asks-to-quit-dark-en");
    app.key("Escape");
    EXPECT_TRUE(eventually([&] { return desktop->windowsNamed(question).empty(); }, 10s));
    EXPECT_EQ(desktop->windowsNamed(Launch::title()).size(), 1u);
    EXPECT_GT(recordedLevel("after-cancel"), 0.01);

    // Quit, confirmed, ends the process.
    app.activate();
    app.key("ctrl+q");
    ASSERT_TRUE(eventually([&] { return !desktop->windowsNamed(question).empty(); }, 10s));
    app.key("Return");
    EXPECT_TRUE(app.ends(30s));
}

TEST_F(OrvoApplicationEndToEnd, TheEnvironmentOpensTheSettingsCardAndAnotherThemeKeepsItOpen) {
    Launch app(*desktop, home.path(),
               {"CADENZIO_ORVO_LIBRARY=" + (home.path() / "library").string(), "CADENZIO_ORVO_OPEN_SETTINGS=general"});
    const std::string window = app.awaitWindow();
    ASSERT_FALSE(window.empty());
    const DesignTokens darkTokens(AppTheme::dark), lightTokens(AppTheme::light);
    QImage dark;
    eventually(
        [&] {
            dark = desktop->shot(window);
            return near(dark.pixelColor(4, dark.height() - 4), dimmed(toQColor(darkTokens.background()))) &&
                   pixelsOf(dark, dark.height() / 2, toQColor(darkTokens.surface())) > 100;
        },
        10s);
    test::saveRender(dark, "application-settings-general-dark-en");
    const int middle = dark.height() / 2;
    // The surround is dimmed, and the card stands in the middle.
    EXPECT_TRUE(near(dark.pixelColor(4, dark.height() - 4), dimmed(toQColor(darkTokens.background()))))
        << dark.pixelColor(4, dark.height() - 4).name().toStdString();
    EXPECT_GT(pixelsOf(dark, middle, toQColor(darkTokens.surface())), 100);

    // Where the theme picker stands: the same window, laid out in this process at the same size.
    QPoint light;
    {
        test::OfflineModel offline;
        OrvoMainWindow replica(*offline.changes, OrvoSettingsPanel::general, {});
        replica.resize(dark.size());
        replica.show();
        QApplication::processEvents();
        ASSERT_TRUE(test::eventually([&] { return !replica.mainView()->isAnimating(); }));
        SegmentedPicker* picker = replica.mainView()->settingsFlyout()->themePicker();
        const auto& options = picker->options();
        const auto index = std::find(options.begin(), options.end(), "Light") - options.begin();
        ASSERT_LT(index, static_cast<long>(options.size()));
        const ViewRect segment = picker->layout().segment(static_cast<int>(index));
        light = picker->mapTo(&replica, QPoint(static_cast<int>(segment.midX()), static_cast<int>(segment.midY())));
    }
    app.click(light);
    ASSERT_TRUE(eventually(
        [&] {
            const QImage now = desktop->shot(window);
            return near(now.pixelColor(4, now.height() - 4), dimmed(toQColor(lightTokens.background())));
        },
        10s));
    QImage rebuilt;
    eventually(
        [&] {
            rebuilt = desktop->shot(window);
            return pixelsOf(rebuilt, middle, toQColor(lightTokens.surface())) > 100;
        },
        10s);
    test::saveRender(rebuilt, "application-settings-general-light-en");
    EXPECT_GT(pixelsOf(rebuilt, middle, toQColor(lightTokens.surface())), 100);

    app.key("ctrl+q");
    EXPECT_TRUE(app.ends(30s));
}

TEST_F(OrvoApplicationEndToEnd, TheEnvironmentOpensTheHelpPanelAtTheTrailingEdge) {
    Launch app(
        *desktop, home.path(),
        {"CADENZIO_ORVO_LIBRARY=" + (home.path() / "library").string(), "CADENZIO_ORVO_OPEN_HELP=orvo-quick-start"});
    const std::string window = app.awaitWindow();
    ASSERT_FALSE(window.empty());
    const DesignTokens tokens(AppTheme::dark);
    QImage shot;
    eventually(
        [&] {
            shot = desktop->shot(window);
            return near(shot.pixelColor(shot.width() - 4, shot.height() - 4), toQColor(tokens.surface())) &&
                   near(shot.pixelColor(4, shot.height() - 4), toQColor(tokens.background()));
        },
        10s);
    test::saveRender(shot, "application-help-dark-en");
    // The panel's surface fills the corner where the window's background would be.
    EXPECT_TRUE(near(shot.pixelColor(shot.width() - 4, shot.height() - 4), toQColor(tokens.surface())));
    EXPECT_TRUE(near(shot.pixelColor(4, shot.height() - 4), toQColor(tokens.background())));
    app.key("ctrl+q");
    EXPECT_TRUE(app.ends(30s));
}

TEST_F(OrvoApplicationEndToEnd, ASecondLaunchHandsItsPlaylistFileToTheRunningOneAndEnds) {
    // A playlist file of one song.
    const fs::path folder = home.path() / "made";
    ShowDocument document = OrvoLibrary::newDocument("Handed over");
    testing::ModelRig::addSong(document, folder, "Only song", 5);
    ShowBundleIO::save(document, folder);
    const fs::path file = home.path() / "Handed over.cadenzioorvo";
    ShowPackage::pack(folder, file, ShowPackageKind::orvoPlaylist);

    const fs::path library = home.path() / "library";
    Launch first(*desktop, home.path(), {"CADENZIO_ORVO_LIBRARY=" + library.string()});
    ASSERT_FALSE(first.awaitWindow().empty());

    Launch second(*desktop, home.path(), {"CADENZIO_ORVO_LIBRARY=" + library.string()}, {file.string()});
    EXPECT_TRUE(second.ends(30s));
    // The running instance opened it: its working folder is unpacked in the library.
    EXPECT_TRUE(eventually([&] {
        if (!fs::is_directory(library / "Open")) return false;
        for (const auto& entry : fs::directory_iterator(library / "Open"))
            if (entry.path().extension() == ".cadenzio" && fs::exists(entry.path() / "manifest.json")) return true;
        return false;
    }));
    EXPECT_EQ(desktop->windowsNamed(Launch::title()).size(), 1u);
    std::this_thread::sleep_for(1s);
    test::saveRender(desktop->shot(first.window), "application-handed-over-dark-en");
    first.key("ctrl+q");
    EXPECT_TRUE(first.ends(30s));
}

/// How many pixels of the image have the colour.
int pixelsOf(const QImage& image, QColor color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) count += pixelsOf(image, y, color);
    return count;
}

/// Pixels of the top bar (below the menu and the toolbar, above the transport
/// header) in the colour of the warning symbol shown beside a file message.
int warningPixelsInTopBar(const QImage& shot) {
    return pixelsOf(shot.copy(0, 0, shot.width(), 100), toQColor(DesignTokens(AppTheme::dark).danger()));
}

TEST_F(OrvoApplicationEndToEnd, AHandOverBringsTheWindowForwardAsItWas) {
    const fs::path made = tourFolder(5);
    const auto packed = [&](const std::string& name) {
        const fs::path file = home.path() / (name + ".cadenzioorvo");
        ShowPackage::pack(made, file, ShowPackageKind::orvoPlaylist);
        return file;
    };
    const fs::path first = packed("First"), second = packed("Second");
    const fs::path unreadable = home.path() / "Unreadable.cadenzioorvo";
    testing::writeFile(unreadable, std::string(64, 'x'));
    const fs::path missing = home.path() / "Missing.cadenzioorvo";
    const fs::path library = home.path() / "library";
    const std::vector<std::string> environment{"CADENZIO_ORVO_LIBRARY=" + library.string()};
    const auto handOver = [&](const fs::path& file) {
        Launch handing(*desktop, home.path(), environment, {file.string()});
        EXPECT_TRUE(handing.ends(30s));
    };

    Launch app(*desktop, home.path(), environment);
    const std::string window = app.awaitWindow();
    ASSERT_FALSE(window.empty());
    const auto message = [&] { return warningPixelsInTopBar(desktop->shot(window)) > 0; };
    // Where the window's inside stands and its size.
    const auto place = [&] {
        const QRect frame = desktop->frameOf(window);
        return std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " + std::to_string(frame.width()) + "×" +
               std::to_string(frame.height());
    };
    const auto isMaximized = [&] {
        const std::string state = desktop->x({"xprop", "-id", window, "_NET_WM_STATE"});
        return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
               state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
    };
    // What a hand-over did to the window shows within a moment of what it did to the playlist.
    const auto settled = [] { std::this_thread::sleep_for(1s); };

    // A window of its own size and place keeps them.
    desktop->x({"xdotool", "windowmove", "--sync", window, "40", "60"});
    const std::string placed = place();
    handOver(first);
    ASSERT_TRUE(eventually([&] { return !workingFolderIn(library).empty(); }));
    const fs::path firstFolder = workingFolderIn(library);
    settled();
    EXPECT_EQ(place(), placed);

    // Maximized with a double-click on its title bar, as a person does.
    const QRect frame = desktop->frameOf(window);
    const std::string extents = desktop->x({"xprop", "-id", window, "_NET_FRAME_EXTENTS"});
    const std::size_t equals = extents.find('=');
    ASSERT_NE(equals, std::string::npos) << extents;
    std::istringstream numbers(extents.substr(equals + 1));
    int left = 0, right = 0, top = 0;
    char comma = 0;
    numbers >> left >> comma >> right >> comma >> top;
    desktop->x({"xdotool", "mousemove", "--sync", std::to_string(frame.center().x()),
                std::to_string(frame.y() - top / 2), "click", "--repeat", "2", "--delay", "100", "1"});
    ASSERT_TRUE(eventually([&] { return isMaximized() && desktop->frameOf(window).width() == 1600; }, 10s));
    const std::string maximized = place();

    // Opened, refused and not found alike, the window stays maximized.
    handOver(second);
    ASSERT_TRUE(eventually([&] {
        const fs::path folder = workingFolderIn(library);
        return !folder.empty() && folder != firstFolder;
    }));
    settled();
    EXPECT_TRUE(isMaximized()) << "opened";
    EXPECT_EQ(place(), maximized) << "opened";

    handOver(unreadable);
    ASSERT_TRUE(eventually(message));
    settled();
    EXPECT_TRUE(isMaximized()) << "refused";
    EXPECT_EQ(place(), maximized) << "refused";

    app.activate();
    app.key("ctrl+s"); // clears the message
    ASSERT_TRUE(eventually([&] { return !message(); }));
    handOver(missing);
    ASSERT_TRUE(eventually(message));
    settled();
    EXPECT_TRUE(isMaximized()) << "not found";
    EXPECT_EQ(place(), maximized) << "not found";
    test::saveRender(desktop->shot(window), "application-handed-over-maximized-dark-en");

    // Minimized, it comes back maximized.
    desktop->x({"xdotool", "windowminimize", "--sync", window});
    ASSERT_TRUE(eventually([&] { return desktop->windowsNamed(Launch::title()).empty(); }, 10s));
    handOver(missing);
    ASSERT_TRUE(eventually([&] { return !desktop->windowsNamed(Launch::title()).empty(); }));
    settled();
    EXPECT_TRUE(isMaximized()) << "minimized";
    EXPECT_EQ(place(), maximized) << "minimized";

    app.activate();
    app.key("ctrl+q");
    EXPECT_TRUE(app.ends(30s));
}

TEST_F(OrvoApplicationEndToEnd, LostAudioComesBackOrShowsOnItsLaneAndADamagedFileLeavesTheMusicPlaying) {
    const fs::path made = tourFolder();
    const fs::path file = home.path() / "Tour.cadenzioorvo";
    ShowPackage::pack(made, file, ShowPackageKind::orvoPlaylist);
    const std::string song = "media/Harbour-Lights.wav";
    const std::string audio = testing::readFile(made / song);
    const fs::path library = home.path() / "library";
    const std::vector<std::string> environment{"CADENZIO_ORVO_LIBRARY=" + library.string()};

    fs::path working;
    {
        Launch first(*desktop, home.path(), environment, {file.string()});
        ASSERT_FALSE(first.awaitWindow().empty());
        ASSERT_TRUE(eventually([&] { return !(working = workingFolderIn(library)).empty(); }));
        std::this_thread::sleep_for(1s);
        first.key("ctrl+q");
        ASSERT_TRUE(first.ends(30s));
    }

    // Lost from the working folder while the application was closed: back when
    // the file opens again, and it plays.
    fs::remove(working / song);
    {
        Launch second(*desktop, home.path(), environment, {file.string()});
        ASSERT_FALSE(second.awaitWindow().empty());
        ASSERT_TRUE(eventually([&] { return fs::exists(working / song); }));
        EXPECT_EQ(testing::readFile(working / song), audio);
        std::this_thread::sleep_for(2s);
        second.activate();
        second.key("space");
        EXPECT_TRUE(eventually([&] { return recordedLevel("restored") > 0.01; }));

        // A damaged file handed over while the music plays: refused without a question
        // (a question's window carries the application's name).
        const std::string question = "Cadenzio Orvo";
        std::string noise(64, '\0');
        for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 97 + 13);
        testing::writeFile(home.path() / "x.cadenzioorvo", noise);
        Launch handing(*desktop, home.path(), environment, {(home.path() / "x.cadenzioorvo").string()});
        EXPECT_TRUE(handing.ends(30s));
        std::this_thread::sleep_for(1s);
        EXPECT_TRUE(desktop->windowsNamed(question).empty());
        EXPECT_GT(recordedLevel("after-damaged-file"), 0.01) << "the music goes on";
        test::saveRender(desktop->shot(second.window), "application-damaged-file-refused-dark-en");

        second.activate();
        second.key("ctrl+s");
        std::this_thread::sleep_for(1s);
        second.key("ctrl+q");
        ASSERT_TRUE(eventually([&] { return !desktop->windowsNamed(question).empty(); }, 10s));
        second.key("Return");
        ASSERT_TRUE(second.ends(30s));
    }
    const testing::ScratchFolder unpacked;
    ShowPackage::unpack(file, unpacked / "tour", ShowPackageKind::orvoPlaylist);
    EXPECT_EQ(testing::readFile(unpacked / "tour" / song), audio) << "the saved file holds the song's audio";

    // Lost, and the file's own copy damaged: the lane says so, and a save keeps what the file held.
    testing::damageEntryKeepingStamp(file, song);
    const auto held = testing::packedEntry(file, song);
    fs::remove(working / song);
    {
        Launch third(*desktop, home.path(), environment, {file.string()});
        ASSERT_FALSE(third.awaitWindow().empty());
        const DesignTokens tokens(AppTheme::dark);
        const QColor chip = test::blended(tokens.danger().fadedTo(0.92), tokens.timelineBackground());
        QImage shot;
        eventually(
            [&] {
                shot = desktop->shot(third.window);
                return pixelsOf(shot, chip) > 200;
            },
            10s);
        test::saveRender(shot, "application-lost-audio-dark-en");
        EXPECT_GT(pixelsOf(shot, chip), 200) << "the issue's chip on the lane";
        third.activate();
        third.key("ctrl+s");
        std::this_thread::sleep_for(1s);
        test::saveRender(desktop->shot(third.window), "application-lost-audio-saved-dark-en");
        third.key("ctrl+q");
        ASSERT_TRUE(third.ends(30s));
    }
    EXPECT_EQ(testing::packedEntry(file, song), held);
}

/// The song's gain in the playlist file, once it can be read.
std::optional<double> savedGain(const fs::path& file) {
    try {
        const testing::ScratchFolder unpacked;
        ShowPackage::unpack(file, unpacked / "playlist", ShowPackageKind::orvoPlaylist);
        const ShowDocument document = ShowBundleIO::load(unpacked / "playlist");
        return document.songs.front().tracks.front().mix.volume;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

TEST_F(OrvoApplicationEndToEnd, UnderAWindowManagerACtrlClickSetsALaneFaderToZeroDecibels) {
    // Openbox, as Xfce and KDE, moves windows with Alt and the mouse: the fader's click is Ctrl.
    const double tenDecibels = std::pow(10.0, 10.0 / 20);
    const auto loud = [&](ShowDocument& document) { document.songs.front().tracks.front().mix.volume = tenDecibels; };
    const fs::path folder = home.path() / "made";
    ShowDocument document = OrvoLibrary::newDocument("Loud");
    testing::ModelRig::addSong(document, folder, "Only song", 5);
    loud(document);
    ShowBundleIO::save(document, folder);
    const fs::path file = home.path() / "Loud.cadenzioorvo";
    ShowPackage::pack(folder, file, ShowPackageKind::orvoPlaylist);

    Launch app(*desktop, home.path(), {"CADENZIO_ORVO_LIBRARY=" + (home.path() / "library").string()}, {file.string()});
    const std::string window = app.awaitWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(eventually([&] { return desktop->frameOf(window).size() == QSize(1280, 720); }, 10s));

    // Where the lane's fader stands, and the colour of the header around it: the same
    // window, laid out in this process at the same size.
    QPoint fader;
    QColor header;
    {
        test::OfflineModel offline({.seconds = {5}, .adjust = loud});
        OrvoMainWindow replica(*offline.changes, std::nullopt, {});
        replica.resize(1280, 720);
        replica.show();
        ASSERT_TRUE(test::eventually([&] { return !replica.mainView()->isAnimating(); }));
        OrvoLaneRow* row = replica.mainView()->lanes()->row(0);
        ASSERT_NE(row, nullptr);
        const SystemSlider* slider = row->fader()->slider();
        fader = slider->mapTo(&replica, QPoint(slider->width() / 4, slider->height() / 2));
        header = replica.grab().toImage().pixelColor(fader - QPoint(0, 20));
    }
    ASSERT_TRUE(eventually([&] { return near(desktop->shot(window).pixelColor(fader - QPoint(0, 20)), header); }))
        << "the lane is shown";
    test::saveRender(desktop->shot(window), "application-lane-at-plus-ten-dark-en");
    const QRect frame = desktop->frameOf(window);
    app.activate();
    desktop->x({"xdotool", "mousemove", "--sync", std::to_string(frame.x() + fader.x()),
                std::to_string(frame.y() + fader.y()), "keydown", "ctrl", "click", "1", "keyup", "ctrl"});
    app.key("ctrl+s");
    EXPECT_TRUE(eventually([&] { return savedGain(file) == 1.0; }, 20s))
        << "saved " << savedGain(file).value_or(-1) << ", +10 dB is " << tenDecibels;
    test::saveRender(desktop->shot(window), "application-lane-ctrl-clicked-dark-en");
    app.key("ctrl+q");
    EXPECT_TRUE(app.ends(30s));
}

TEST_F(OrvoApplicationEndToEnd, AFileHandedOverWhileTheMusicPlaysIsReadWholeBeforeAnythingStopsIt) {
    // Songs long enough to play through every hand-over below.
    const fs::path made = tourFolder(60);
    const auto packed = [&](const std::string& name, const std::string& damaged) {
        const fs::path file = home.path() / (name + ".cadenzioorvo");
        ShowPackage::pack(made, file, ShowPackageKind::orvoPlaylist);
        if (!damaged.empty()) testing::damageMiddleOfEntry(file, damaged);
        return file;
    };
    const fs::path tour = packed("Tour", "");
    // Their headers and indexes whole: only reading them through finds the damage.
    const fs::path brokenDocument = packed("Broken document", "manifest.json");
    const fs::path damagedSong = packed("Damaged song", "media/Second.wav");
    const std::vector<std::string> environment{"CADENZIO_ORVO_LIBRARY=" + (home.path() / "library").string()};
    const std::string question = "Cadenzio Orvo";

    Launch app(*desktop, home.path(), environment, {tour.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    ASSERT_TRUE(eventually([&] { return !workingFolderIn(home.path() / "library").empty(); }));
    ASSERT_TRUE(eventually([&] { return warningPixelsInTopBar(desktop->shot(app.window)) == 0; }));
    app.activate();
    app.key("space");
    ASSERT_TRUE(eventually([&] { return recordedLevel("playing", 1) > 0.01; }));

    // A file whose document is damaged: refused with its message, never asked
    // about, and the music plays on.
    {
        Launch handing(*desktop, home.path(), environment, {brokenDocument.string()});
        EXPECT_TRUE(handing.ends(30s));
    }
    ASSERT_TRUE(eventually([&] {
        return warningPixelsInTopBar(desktop->shot(app.window)) > 0 || !desktop->windowsNamed(question).empty();
    }));
    EXPECT_TRUE(desktop->windowsNamed(question).empty()) << "asked to stop the music for a file that cannot open";
    EXPECT_GT(recordedLevel("after-broken-document"), 0.01) << "the music goes on";
    test::saveRender(desktop->shot(app.window), "application-broken-document-refused-dark-en");

    // A file whose song's audio is damaged: read whole while the music plays,
    // then asked about; it opens, the damaged song showing why it cannot play.
    {
        Launch handing(*desktop, home.path(), environment, {damagedSong.string()});
        EXPECT_TRUE(handing.ends(30s));
    }
    ASSERT_TRUE(eventually([&] { return !desktop->windowsNamed(question).empty(); }));
    EXPECT_GT(recordedLevel("while-asked"), 0.01) << "nothing stopped the music before the question";
    const std::string asked = desktop->windowsNamed(question).front();
    desktop->press(asked, "Return"); // "Stop and continue"
    ASSERT_TRUE(eventually([&] { return desktop->windowsNamed(question).empty(); }));
    const DesignTokens tokens(AppTheme::dark);
    const QColor chip = test::blended(tokens.danger().fadedTo(0.92), tokens.timelineBackground());
    EXPECT_TRUE(eventually([&] { return pixelsOf(desktop->shot(app.window), chip) > 200; }))
        << "the damaged song's issue on its lane";
    test::saveRender(desktop->shot(app.window), "application-damaged-song-opened-dark-en");
    EXPECT_LT(recordedLevel("after-stop", 1), 1e-4) << "stopped as answered";

    app.activate();
    app.key("ctrl+q");
    EXPECT_TRUE(app.ends(30s));
}

TEST_F(OrvoApplicationEndToEnd, NoOpeningCardShowsBehindAQuestionAndAFileHandedOverMeanwhileIsAskedAboutAfter) {
    const fs::path made = tourFolder(60);
    const fs::path tour = home.path() / "Tour.cadenzioorvo";
    ShowPackage::pack(made, tour, ShowPackageKind::orvoPlaylist);
    const fs::path first = home.path() / "First copy.cadenzioorvo";
    const fs::path second = home.path() / "Second copy.cadenzioorvo";
    fs::copy_file(tour, first);
    fs::copy_file(tour, second);
    const fs::path library = home.path() / "library";
    const std::vector<std::string> environment{"CADENZIO_ORVO_LIBRARY=" + library.string()};
    const std::string question = "Cadenzio Orvo";
    const auto handOver = [&](const fs::path& file) {
        Launch handing(*desktop, home.path(), environment, {file.string()});
        EXPECT_TRUE(handing.ends(30s));
    };

    Launch app(*desktop, home.path(), environment, {tour.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    // A corner of the window, which the card's layer dims while it is up.
    const auto corner = [&] {
        const QImage shot = desktop->shot(app.window);
        return shot.pixelColor(4, shot.height() - 4);
    };
    ASSERT_TRUE(eventually([&] { return !workingFolderIn(library).empty(); }));
    app.activate();
    app.key("space");
    ASSERT_TRUE(eventually([&] { return recordedLevel("playing", 1) > 0.01; }));
    const QColor undimmed = corner();

    handOver(first);
    ASSERT_TRUE(eventually([&] { return !desktop->windowsNamed(question).empty(); }));
    test::saveRender(desktop->shot(app.window), "application-asked-with-no-opening-card-dark-en");
    EXPECT_TRUE(near(corner(), undimmed)) << "the opening card behind the question";
    // Handed over while the question about the first copy is open, and read meanwhile.
    handOver(second);
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(near(corner(), undimmed)) << "the card of the file read while the question is open";
    const std::vector<std::string> asked = desktop->windowsNamed(question);
    ASSERT_EQ(asked.size(), 1u) << "one question at a time";

    desktop->press(asked.front(), "Escape"); // not the first copy
    std::vector<std::string> askedNext;
    ASSERT_TRUE(eventually([&] { return !(askedNext = desktop->windowsNamed(question)).empty(); }, 10s))
        << "the second copy is asked about in turn";
    EXPECT_GT(recordedLevel("between-the-questions", 1), 0.01);
    desktop->press(askedNext.front(), "Return"); // "Stop and continue"
    ASSERT_TRUE(eventually([&] { return desktop->windowsNamed(question).empty(); }));
    EXPECT_TRUE(eventually([&] { return fs::exists(OrvoModel::workingFolder(second, library / "Open")); }))
        << "the second copy opens";
    EXPECT_FALSE(fs::exists(OrvoModel::workingFolder(first, library / "Open")));
    EXPECT_LT(recordedLevel("after-the-second-copy", 1), 1e-4) << "stopped as answered";

    app.activate();
    app.key("ctrl+q");
    EXPECT_TRUE(app.ends(30s));
}

TEST_F(OrvoApplicationEndToEnd, WithoutADisplayItSaysSoAndEnds) {
    ChildProcess app({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                      "HOME=" + home.path().string(), CADENZIO_ORVO_EXECUTABLE});
    EXPECT_NE(app.wait(30s), 0);
}

/// The transport header of a shot of the 1280 × 720 window: the song's title, its
/// clocks and the meters, which only the heartbeat moves.
QImage transportHeader(const QImage& shot) { return shot.copy(0, 110, shot.width(), 100); }

TEST_F(OrvoApplicationEndToEnd, WhileAQuestionIsOpenTheWindowFollowsTheMusicIntoTheNextSong) {
    // Full mode without a crossfade: the first song (level 0.2) runs straight into the second (0.4).
    const double firstSeconds = 24;
    const fs::path made = home.path() / "made";
    ShowDocument document = OrvoLibrary::newDocument("Tour");
    testing::ModelRig::addSong(document, made, "First", firstSeconds, 0.2f);
    testing::ModelRig::addSong(document, made, "Second", 60, 0.4f);
    for (Playlist& playlist : document.playlists) playlist.advanceMode = PlaylistAdvanceMode::automatic;
    ShowBundleIO::save(document, made);
    const fs::path tour = home.path() / "Tour.cadenzioorvo";
    ShowPackage::pack(made, tour, ShowPackageKind::orvoPlaylist);
    const fs::path handed = home.path() / "Another.cadenzioorvo";
    fs::copy_file(tour, handed);
    const fs::path clip = home.path() / "Clip.mp4";
    output({"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-f", "lavfi",
            "-i", "sine=frequency=440", "-t", "1", "-c:v", "mpeg4", "-c:a", "aac", clip.string()});
    ASSERT_TRUE(fs::exists(clip));
    const std::vector<std::string> environment{"CADENZIO_ORVO_LIBRARY=" + (home.path() / "library").string()};
    const std::string question = "Cadenzio Orvo";

    Launch app(*desktop, home.path(), environment, {tour.string()});
    ASSERT_FALSE(app.awaitWindow().empty());
    ASSERT_TRUE(eventually([&] { return !workingFolderIn(home.path() / "library").empty(); }));
    std::this_thread::sleep_for(1s);
    // Another file handed over as the music starts: read, then asked about while it plays.
    Launch handing(*desktop, home.path(), environment, {handed.string()});
    app.activate();
    app.key("space");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(handing.ends(60s));
    ASSERT_TRUE(eventually([&] { return !desktop->windowsNamed(question).empty(); }));
    const double askedAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_LT(askedAfter, firstSeconds - 6) << "asked too late to see the first song end";

    // The window goes on while the question is open: the clock and the meters move
    // (the opening's spinner turns in any case).
    const QImage before = desktop->shot(app.window);
    std::this_thread::sleep_for(1500ms);
    const QImage later = desktop->shot(app.window);
    test::saveRender(later, "application-asked-while-playing-dark-en");
    EXPECT_NE(transportHeader(before), transportHeader(later)) << "the window stood still while the question was open";

    // Across the first song's end, the question still open: no gap, and the second song plays.
    const int seconds = static_cast<int>(std::ceil(firstSeconds - askedAfter)) + 1;
    const std::vector<double> levels = levelsEvery10ms(record("across-the-end", seconds));
    ASSERT_GT(levels.size(), 200u);
    EXPECT_FALSE(desktop->windowsNamed(question).empty()) << "the question was open throughout";
    EXPECT_NEAR(levels.front(), 0.2, 0.02) << "the first song";
    EXPECT_NEAR(levels.back(), 0.4, 0.04) << "the second song";
    EXPECT_GT(*std::min_element(levels.begin(), levels.end()), 0.1) << "a gap between the songs";
    const QImage next = desktop->shot(app.window);
    test::saveRender(next, "application-asked-into-the-next-song-dark-en");
    EXPECT_NE(transportHeader(next), transportHeader(later));

    // Cancelled: the open playlist plays on.
    const std::string asked = desktop->windowsNamed(question).front();
    desktop->press(asked, "Escape");
    ASSERT_TRUE(eventually([&] { return desktop->windowsNamed(question).empty(); }));
    EXPECT_NEAR(recordedLevel("after-cancel", 1), 0.4, 0.04);

    // The question before the sound of a video is added: the window goes on too.
    ASSERT_TRUE(app.openPanel("ctrl+i", "Add songs"));
    ASSERT_TRUE(desktop->enterPath("Add songs", clip));
    ASSERT_TRUE(eventually([&] { return !desktop->windowsNamed(question).empty(); }));
    const QImage importAsked = desktop->shot(app.window);
    std::this_thread::sleep_for(1500ms);
    const QImage importLater = desktop->shot(app.window);
    test::saveRender(importLater, "application-asked-about-a-video-while-playing-dark-en");
    EXPECT_NE(transportHeader(importAsked), transportHeader(importLater))
        << "the window stood still while the import question was open";
    EXPECT_NEAR(recordedLevel("while-asked-about-the-video", 1), 0.4, 0.04);
    desktop->press(desktop->windowsNamed(question).front(), "Escape");
    ASSERT_TRUE(eventually([&] { return desktop->windowsNamed(question).empty(); }));

    app.activate();
    app.key("ctrl+q");
    ASSERT_TRUE(eventually([&] { return !desktop->windowsNamed(question).empty(); }, 10s));
    app.key("Return");
    EXPECT_TRUE(app.ends(30s));
}

} // namespace
} // namespace cadenzio
