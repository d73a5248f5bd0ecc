// The running application: it puts together the model's ports on Qt (timers,
// questions, file panels, the work a save waits for, key monitor, the screen
// saver), the update driver with its window, daily timer and relaunch, the
// model, the delegate and the one window; and it decides every request to quit
// through the delegate. While a save is under way the answer is to quit once it
// has ended: the request is made again then, and meanwhile the window offers to
// quit without waiting, which ends the process at once. While it decides, it
// says so, so that the files a later launch brings meanwhile wait for the outcome
// instead of opening in a playlist that is about to go.
//
// The model is built when the window is first needed (`start`); its start-up
// steps from the sound card on wait for the window's first paint. Files opened
// before that wait in the delegate. An update that asks for a restart quits the
// application as any quit does; the caller then starts the new executable.
#pragma once

#include "app/model/OrvoModel.hpp"
#include "app/updates/OrvoUpdater.hpp"
#include "app/window/OrvoAppDelegate.hpp"
#include "app/window/OrvoSettingsPanel.hpp"

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cadenzio {

class OrvoMainWindow;
class OrvoModelSignals;
class QtBusyWork;
class QtFilePanels;
class QtKeyMonitor;
class QtMainQueue;
class QtQuestionPresenter;
class QtScheduler;
class QtUpdateTimer;
class QtUpdateUserDriver;

class OrvoApplication final : public QObject {
    Q_OBJECT
public:
    explicit OrvoApplication(QObject* parent = nullptr);
    ~OrvoApplication() override;

    /// Builds the model and the window and shows the window (which hands the model
    /// to the delegate); once it has painted, the model's start-up goes on and the
    /// update driver starts.
    void start(std::optional<OrvoSettingsPanel> settingsPanel = settingsPanelAtStart());

    /// Opens the files through the delegate and brings the window to the front in
    /// the state it had (maximized, full screen, or at its size and place).
    void open(const std::vector<std::filesystem::path>& files);
    /// Asks the delegate; quits the event loop when the answer is to quit now,
    /// and asks again once the save under way has ended when that is the answer.
    void requestQuit();
    /// While a quit waits for a save, ends the process at once with status 0: the
    /// sound card is stopped and the standard output flushed first. The playlist
    /// file keeps its last whole version.
    void quitWithoutWaiting();

    OrvoAppDelegate& delegate() { return delegate_; }
    OrvoModel* model() const { return model_.get(); }
    OrvoUpdater& updater() const { return *updater_; }
    OrvoMainWindow* window() const { return window_.get(); }
    /// The new executable an installed update asked to start once the application has quit.
    const std::optional<std::filesystem::path>& relaunchTarget() const { return relaunchTarget_; }

signals:
    /// A request to quit is being decided (its questions, or the save it waits
    /// for), or no longer: false when the application stays. Once it quits, the
    /// decision is never taken back.
    void decidingWhetherToQuit(bool deciding);

private:
    void setDecidingWhetherToQuit(bool deciding);

    std::shared_ptr<QtMainQueue> mainQueue_;
    std::shared_ptr<QtUpdateTimer> updateTimer_;
    std::shared_ptr<QtUpdateUserDriver> updateWindow_;
    std::shared_ptr<OrvoUpdater> updater_;
    std::shared_ptr<QtScheduler> scheduler_;
    std::shared_ptr<QtQuestionPresenter> questions_;
    std::shared_ptr<QtFilePanels> filePanels_;
    std::shared_ptr<QtKeyMonitor> keyMonitor_;
    std::shared_ptr<QtBusyWork> busyWork_;
    OrvoAppDelegate delegate_;
    std::unique_ptr<OrvoModel> model_;
    std::unique_ptr<OrvoModelSignals> changes_;
    std::unique_ptr<OrvoMainWindow> window_;
    std::optional<std::filesystem::path> relaunchTarget_;
    /// The model's start-up steps that wait for the window's first paint.
    std::function<void()> restOfStartUp_;
    bool isAsking_ = false;
    bool isDecidingWhetherToQuit_ = false;
    bool hasQuit_ = false;
    /// The answer to a request to quit was to quit once the save under way has ended.
    bool quitsAfterSave_ = false;
};

} // namespace cadenzio
