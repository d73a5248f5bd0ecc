// The entry of Cadenzio Orvo: one instance per user (a later launch hands its
// files to the running one and ends; once this one begins to shut down, a later
// launch waits until it has ended and is the first then; a launch that gives up
// says why in a window), the crash writer, the application and its window; an
// installed update that asked for a restart starts the new executable once
// everything has been shut down.
#include "app/window/qt/OrvoApplication.hpp"
#include "app/window/qt/OrvoInstanceChannel.hpp"
#include "app/window/qt/QtQuestionPresenter.hpp"
#include "core/localization/Localization.hpp"
#include "core/product/AppVersion.hpp"
#include "core/reports/CrashWriter.hpp"

#include <QApplication>
#include <QIcon>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

/// Whether Qt can open a window: a platform was named, or an X or Wayland display is given.
bool hasDisplay() { return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"); }

/// The files on the command line, as absolute paths (the running instance has another working folder).
std::vector<std::filesystem::path> filesOf(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path file = std::filesystem::absolute(argv[i], error);
        if (!error) files.push_back(file.lexically_normal());
    }
    return files;
}

/// Says why this start ends without a window of its own, on the standard error
/// and in a message box: started from the desktop, it has nowhere else to say it.
int endSaying(const std::string& text) {
    std::fputs((text + "\n").c_str(), stderr);
    cadenzio::QtQuestionPresenter().present(
        cadenzio::OrvoQuestion(text, {}, true, {cadenzio::OrvoQuestion::Choice(cadenzio::L("OK"))}));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fputs("Cadenzio Orvo needs a graphical display, and none is set (DISPLAY or WAYLAND_DISPLAY).\n", stderr);
        return 2;
    }
    std::optional<std::filesystem::path> relaunch;
    {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Cadenzio Orvo"));
        QApplication::setApplicationVersion(QString::fromUtf8(cadenzio::AppVersion::orvoMarketing));
        QApplication::setDesktopFileName(QStringLiteral("cadenzio-orvo"));
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("cadenzio-orvo")));
        // The application decides when it quits; its window closes only then.
        QApplication::setQuitOnLastWindowClosed(false);

        const std::vector<std::filesystem::path> files = filesOf(argc, argv);
        cadenzio::OrvoInstanceChannel instances;
        switch (instances.claim(files)) {
        case cadenzio::OrvoInstanceChannel::Role::handedOver: return 0;
        case cadenzio::OrvoInstanceChannel::Role::failed:
            return endSaying(cadenzio::L("Cadenzio Orvo is already running but does not answer."));
        case cadenzio::OrvoInstanceChannel::Role::stillEnding:
            return endSaying(cadenzio::L("Cadenzio Orvo is still ending. Start it again in a moment."));
        case cadenzio::OrvoInstanceChannel::Role::first: break;
        }

        // Installed once the display is open: a process that never got a window leaves no crash record.
        cadenzio::CrashWriter::install(
            cadenzio::CrashWriter::standardOptions("Cadenzio Orvo", cadenzio::AppVersion::orvoMarketing));

        cadenzio::OrvoApplication orvo;
        QObject::connect(&instances, &cadenzio::OrvoInstanceChannel::launched, &orvo,
                         [&orvo](const std::vector<std::filesystem::path>& handed) { orvo.open(handed); });
        // A later launch that comes while this one decides whether to quit learns
        // the outcome: its files open here once this one stays, or in a new
        // instance once this one has ended.
        QObject::connect(&orvo, &cadenzio::OrvoApplication::decidingWhetherToQuit, &instances,
                         &cadenzio::OrvoInstanceChannel::holdLaunches);
        orvo.delegate().open(files);
        orvo.start();
        QApplication::exec();
        // Shutting down starts here: a new start from now on does not ask this
        // instance, which no longer answers, but waits until its process has ended.
        instances.close();
        instances.holdLockUntilTheProcessEnds();
        relaunch = orvo.relaunchTarget();
    }
    if (relaunch) {
        const std::string program = relaunch->string();
        char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execv(program.c_str(), arguments);
        std::perror("Cadenzio Orvo could not start the new version");
        return 1;
    }
    return 0;
}
