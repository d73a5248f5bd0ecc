// The edition's one driver of the update layer. It starts the updater once, only
// in a build that carries a feed address and a public key; refuses every check
// while music plays or is paused (`isBusy`, set by the application model from the
// transport state); lets a release found by a scheduled check wait as a pending
// version (the top bar's badge) unless the window is in front and nothing plays;
// and publishes what the settings' updates section and the badge show.
//
// The update window's texts follow the application's language by themselves: they
// go through `L`.
//
// Main thread only: it is made there, the updater's callbacks and the views'
// actions arrive there, and the model sets `isBusy` there.
#pragma once

#include "app/updates/UpdateBuildSettings.hpp"
#include "app/updates/UpdaterConfiguration.hpp"
#include "app/updates/UpdaterController.hpp"
#include "app/updates/UpdaterDelegate.hpp"
#include "app/updates/UserDriverDelegate.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace cadenzio {

class OrvoUpdater final : public UpdaterDelegate, public UserDriverDelegate {
public:
    /// The published state, named in change reports.
    enum class Property { pendingVersion, canCheckForUpdates, isBusy, controller };

    /// The domain and code of a refused check.
    static constexpr std::string_view refusalDomain = "CadenzioOrvo.Updates";
    static constexpr int refusalCode = 1;

    /// `configuration.build` decides whether updates are on.
    explicit OrvoUpdater(UpdaterConfiguration configuration = {});
    ~OrvoUpdater() override;
    OrvoUpdater(const OrvoUpdater&) = delete;
    OrvoUpdater& operator=(const OrvoUpdater&) = delete;

    /// Called after every change of a published value.
    void setOnChange(std::function<void(Property)> observer) { onChange_ = std::move(observer); }

    /// The build carries a feed address and a public key (see UpdateBuildSettings).
    static bool isConfigured(const UpdateBuildSettings& build = UpdateBuildSettings::fromBuild()) {
        return build.isConfigured();
    }

    /// Once, when launching has finished: creates the controller, follows whether a
    /// check can start, starts the updater and runs one background check. Does
    /// nothing when already started or not configured. A failure to start is
    /// logged; the controller stays (so this is not retried).
    void start();

    /// The display version of an update held back for the badge.
    const std::optional<std::string>& pendingVersion() const { return pendingVersion_; }
    /// Mirrors the updater: a check can start now.
    bool canCheckForUpdates() const { return canCheckForUpdates_; }
    /// The transport is playing or paused.
    bool isBusy() const { return isBusy_; }
    void setBusy(bool busy);
    /// Present once `start()` created it.
    UpdaterController* controller() const { return controller_.get(); }

    /// The action of "Check for Updates…" and of the badge: the update window's
    /// check, when there is a controller and nothing plays.
    void checkForUpdates();

    // Updater and update-window callbacks.
    std::optional<UpdateError> mayPerformUpdateCheck(UpdateCheckKind kind) override;
    bool supportsGentleScheduledUpdateReminders() override;
    bool shouldHandleShowingScheduledUpdate(const UpdateItem& item, bool immediateFocus) override;
    void willHandleShowingUpdate(bool handleShowing, const UpdateItem& item, const UpdateState& state) override;
    void didReceiveUserAttention(const UpdateItem& item) override;
    void willFinishUpdateSession() override;

private:
    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
    template <class T>
    void publish(T& field, T value, Property property) {
        if (field == value) return;
        field = std::move(value);
        if (onChange_) onChange_(property);
    }

    UpdaterConfiguration configuration_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::function<void(Property)> onChange_;
    std::optional<std::string> pendingVersion_;
    bool canCheckForUpdates_ = false;
    bool isBusy_ = false;
    std::unique_ptr<UpdaterController> controller_;
};

} // namespace cadenzio
