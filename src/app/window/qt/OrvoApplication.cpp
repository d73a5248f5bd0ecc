#include "app/window/qt/OrvoApplication.hpp"

#include "app/window/qt/DBusDisplayAwake.hpp"
#include "app/window/qt/OrvoMainWindow.hpp"
#include "app/window/qt/OrvoModelSignals.hpp"
#include "app/window/qt/QtBusyWork.hpp"
#include "app/window/qt/QtFilePanels.hpp"
#include "app/window/qt/QtKeyMonitor.hpp"
#include "app/window/qt/QtMainQueue.hpp"
#include "app/window/qt/QtQuestionPresenter.hpp"
#include "app/window/qt/QtScheduler.hpp"
#include "app/window/qt/QtUpdateTimer.hpp"
#include "app/window/qt/QtUpdateUserDriver.hpp"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace cadenzio {

namespace {

/// How long a quit without waiting lets the sound card take to stop.
constexpr std::chrono::seconds kAudioStopPatience{2};

} // namespace

OrvoApplication::OrvoApplication(QObject* parent)
    : QObject(parent), mainQueue_(std::make_shared<QtMainQueue>()), updateTimer_(std::make_shared<QtUpdateTimer>()),
      scheduler_(std::make_shared<QtScheduler>()), questions_(std::make_shared<QtQuestionPresenter>()),
      filePanels_(std::make_shared<QtFilePanels>()), keyMonitor_(std::make_shared<QtKeyMonitor>()),
      busyWork_(std::make_shared<QtBusyWork>()) {
    updateWindow_ = std::make_shared<QtUpdateUserDriver>(
        [this] { return DesignTokens(model_ ? model_->theme() : AppTheme::dark); });
    UpdaterConfiguration configuration;
    configuration.mainQueue = mainQueue_;
    configuration.timer = updateTimer_;
    configuration.userDriver = updateWindow_;
    configuration.relaunch = [this](const std::filesystem::path& executable) {
        relaunchTarget_ = executable;
        requestQuit();
        // Staying after all: the new version starts next time.
        if (!hasQuit_ && !quitsAfterSave_) relaunchTarget_.reset();
    };
    updater_ = std::make_shared<OrvoUpdater>(std::move(configuration));
}

OrvoApplication::~OrvoApplication() {
    delegate_.setModel(nullptr);
    window_.reset();
    changes_.reset();
    model_.reset();
}

void OrvoApplication::start(std::optional<OrvoSettingsPanel> settingsPanel) {
    if (model_) return;
    OrvoModelPorts ports;
    ports.scheduler = scheduler_;
    ports.questions = questions_;
    ports.filePanels = filePanels_;
    ports.busyWork = busyWork_;
    ports.keyMonitor = keyMonitor_;
    ports.displayAwake = std::make_shared<DBusDisplayAwake>(QStringLiteral("Cadenzio Orvo"));
    ports.updater = updater_;
    // The sound card, the phone remote and the rest come once the window shows.
    ports.afterFirstPaint = [this](std::function<void()> rest) { restOfStartUp_ = std::move(rest); };
    model_ = std::make_unique<OrvoModel>(std::move(ports));
    changes_ = std::make_unique<OrvoModelSignals>(*model_, *updater_);
    connect(changes_.get(), &OrvoModelSignals::modelChanged, this, [this](OrvoModel::Property property) {
        // Asked from the event loop, once the save's own call has returned.
        if (property == OrvoModel::Property::isSaving && !model_->isSaving() && std::exchange(quitsAfterSave_, false))
            QMetaObject::invokeMethod(
                this, [this] { requestQuit(); }, Qt::QueuedConnection);
    });
    window_ = std::make_unique<OrvoMainWindow>(
        *changes_, settingsPanel,
        OrvoMainWindow::Hooks{.requestQuit = [this] { requestQuit(); },
                              .quitWithoutWaiting = [this] { quitWithoutWaiting(); },
                              .contentShown = [this] { delegate_.setModel(model_.get()); },
                              .firstPainted =
                                  [this] {
                                      if (auto rest = std::exchange(restOfStartUp_, {})) rest();
                                      OrvoAppDelegate::didFinishLaunching(*updater_);
                                  }});
    keyMonitor_->setWindow(*window_);
    questions_->setWindow(window_.get());
    filePanels_->setWindow(window_.get());
    updateWindow_->setWindow(window_.get());
    window_->show();
}

void OrvoApplication::open(const std::vector<std::filesystem::path>& files) {
    delegate_.open(files);
    if (!window_) return;
    // Forward as it was: a minimized window comes back maximized, full screen or
    // at its own size and place, whichever it was; any other keeps its state.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->raise();
    window_->activateWindow();
}

void OrvoApplication::requestQuit() {
    // One question at a time: a second request while the first one asks is the same request.
    if (isAsking_ || hasQuit_) return;
    setDecidingWhetherToQuit(true);
    isAsking_ = true;
    const OrvoModel::TerminateReply reply = delegate_.shouldTerminate();
    isAsking_ = false;
    // The model asked nothing: the request is made again once the save has ended,
    // and the launches that come meanwhile wait for its outcome.
    if (reply == OrvoModel::TerminateReply::afterSave) {
        quitsAfterSave_ = true;
        return;
    }
    if (reply != OrvoModel::TerminateReply::now) {
        setDecidingWhetherToQuit(false);
        return;
    }
    hasQuit_ = true;
    if (window_) {
        window_->allowClose();
        window_->close();
    }
    QCoreApplication::quit();
}

void OrvoApplication::quitWithoutWaiting() {
    if (hasQuit_ || !model_ || !model_->quitWaitsForSave()) return;
    hasQuit_ = true;
    // The save's file work runs on a thread of its own, which may sit in a call
    // on a drive that no longer answers, for as long as the drive hangs: nothing
    // can cut it short, and it works on the model, so neither the model nor what
    // it uses may be destroyed while it runs. The process therefore ends here,
    // without returning from the event loop and without exit(): no destructor and
    // no exit handler runs under that thread's feet, and the system ends every
    // thread. The playlist file keeps its last whole version: a save puts its new
    // one in place in a single last step (a rename, or the header of a file
    // updated in place pointed at what was appended), which this save never took.
    //
    // The sound card stops first, as at any quit (its output goes silent, the
    // MIDI notes sounding are ended), but one that does not answer holds the end
    // back for a moment only.
    auto stopped = std::make_shared<std::promise<void>>();
    std::future<void> audioStopped = stopped->get_future();
    std::thread([&engine = model_->engine(), stopped] {
        engine.stopAudio();
        stopped->set_value();
    }).detach();
    audioStopped.wait_for(kAudioStopPatience);
    // _Exit flushes nothing: what was written to the standard streams goes out first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void OrvoApplication::setDecidingWhetherToQuit(bool deciding) {
    if (std::exchange(isDecidingWhetherToQuit_, deciding) != deciding) emit decidingWhetherToQuit(deciding);
}

} // namespace cadenzio
