// Renders the help's screenshots of the window: the application with the
// demonstration playlist, playing its second song, in one theme, once in English
// and once in Czech, written as "help-<name>-<en|cs>.png" into a folder:
//   cadenzio_orvo_help_screenshots <folder> [dark|light]
// Everything the application keeps goes to a temporary home of its own, which is
// removed at the end. It plays on the JACK server JACK_DEFAULT_SERVER names (a
// dummy one will do); without one the top bar says "No sound card".
#include "app/window/qt/OrvoApplication.hpp"
#include "app/window/qt/OrvoMainWindow.hpp"
#include "audio/synthesis/OrvoDemoSongs.hpp"
#include "core/help/HelpCatalog.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/localization/Localization.hpp"
#include "core/settings/SettingsStore.hpp"
#include "ui/help/HelpScreenshots.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace cadenzio;

/// The window's size in the screenshots.
constexpr int shotWidth = 1280;
constexpr int shotHeight = 720;

bool runUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

void runFor(int milliseconds) {
    runUntil([] { return false; }, milliseconds);
}

/// The names of the screenshots the edition's help shows.
std::set<std::string> screenshotNames() {
    std::set<std::string> names;
    for (const HelpTopic& topic : HelpCatalog::orvoTopics())
        for (const HelpBlock& block : topic.blocks)
            if (const auto* shot = block.as<HelpBlock::Screenshot>()) names.insert(shot->name);
    return names;
}

/// How long the demonstration playlist may take to be added and measured: a
/// machine busy with other work, or a build with sanitizers, takes minutes.
constexpr int readyLimitMilliseconds = 10 * 60 * 1000;

/// The window in the language, with every song added and measured, a few seconds into the second song.
bool render(AppLanguage language, AppTheme theme, const fs::path& folder, std::size_t songCount) {
    SettingsStore::standard()->setString("orvoTheme", std::string(rawValue(theme)));
    Loc::setLanguage(language);
    OrvoApplication application;
    application.start(std::nullopt);
    OrvoModel& model = *application.model();
    OrvoMainWindow& window = *application.window();
    window.resize(shotWidth, shotHeight);
    const bool ready = runUntil(
        [&] {
            const Playlist* playlist = OrvoLibrary::playlist(model.document());
            return playlist && playlist->items.size() == songCount && !model.importProgress() &&
                   model.loudnessPending() == 0 && model.waveforms().size() == songCount;
        },
        readyLimitMilliseconds);
    if (!ready) {
        std::fprintf(stderr, "the demonstration playlist was not ready in time\n");
        return false;
    }
    model.play(1);
    runFor(3500);
    const QImage shot = window.grab().toImage();
    model.engine().submit(TransportCommand::Stop{});
    runFor(300);
    for (const std::string& name : screenshotNames()) {
        const fs::path file = folder / HelpScreenshots::fileName(name, language);
        if (!shot.save(QString::fromStdString(file.string()), "PNG")) {
            std::fprintf(stderr, "could not write %s\n", file.c_str());
            return false;
        }
        std::printf("%s\n", file.c_str());
    }
    application.requestQuit();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "dark" && std::string(argv[2]) != "light")) {
        std::fprintf(stderr, "usage: %s <folder> [dark|light]\n", argv[0]);
        return 2;
    }
    const AppTheme theme = argc == 3 && std::string(argv[2]) == "light" ? AppTheme::light : AppTheme::dark;
    const fs::path folder = fs::absolute(argv[1]);
    std::error_code error;
    fs::create_directories(folder, error);

    std::string pattern = (fs::temp_directory_path() / "cadenzio-screenshots-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("temporary folder");
        return 1;
    }
    const fs::path home = pattern;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        ::setenv(name, (home / name).c_str(), 1);
    ::setenv("CADENZIO_ORVO_LIBRARY", (home / "library").c_str(), 1);
    ::setenv("CADENZIO_ORVO_IMPORT", (home / "songs").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    int status = 0;
    try {
        const std::size_t songCount = OrvoDemoSongs::write(home / "songs", 48000).size();
        QApplication application(argc, argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
        for (AppLanguage language : {AppLanguage::english, AppLanguage::czech})
            if (!render(language, theme, folder, songCount)) status = 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        status = 1;
    }
    fs::remove_all(home, error);
    return status;
}
