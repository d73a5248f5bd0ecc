// The update layer's updater: it checks the feed at start and once a day and
// when the operator asks, offers a newer release through the update window, and
// downloads, verifies and installs the one the operator accepts. One session at a
// time: check → (update window) → download and verify → install → result.
//
// Main thread only; the network, the verification and the unpacking run on a
// worker thread of their own, whose results come back through the main queue.
// Before each check, and again right before installing, the delegate is asked
// whether a check may run now. A scheduled check may hold a found update back
// (no window; the delegate is told) until the operator checks; a user-initiated
// check shows every stage in the window.
#pragma once

#include "app/updates/UpdateError.hpp"
#include "app/updates/UpdateItem.hpp"
#include "app/updates/UpdatePrompt.hpp"
#include "app/updates/UpdatePublicKey.hpp"
#include "app/updates/UpdaterConfiguration.hpp"
#include "app/updates/UpdaterDelegate.hpp"
#include "app/updates/UserDriverDelegate.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace cadenzio {

class UpdateInstallation;

class Updater {
public:
    /// The settings key of the version the operator chose to skip.
    static constexpr std::string_view skippedVersionKey = "Cadenzio.updates.skippedVersion";

    /// The delegates must outlive the updater.
    Updater(UpdaterConfiguration configuration, UpdaterDelegate& delegate, UserDriverDelegate& userDriverDelegate);
    /// Stops the worker (a transfer at once, an unpacking between two entries).
    ~Updater();
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    /// Checks the configuration and starts the schedule; none on success, and
    /// nothing more when already started.
    std::optional<UpdateError> start();
    /// A scheduled check: only a found update is shown, if at all.
    void checkForUpdatesInBackground();
    /// A check the operator asked for, shown in the update window from the start.
    void checkForUpdates();

    /// Started, and no session is running.
    bool canCheckForUpdates() const { return canCheck_; }
    /// Calls the observer with the current value now and with every new one.
    void observeCanCheckForUpdates(std::function<void(bool)> observer);

private:
    enum class Phase { idle, checking, showingUpdate, downloading, confirmingInstall, installing, showingResult };
    struct Session {
        UpdateCheckKind kind = UpdateCheckKind::background;
        std::optional<UpdateItem> item;
        bool windowShown = false;
        std::filesystem::path newExecutable;
    };
    using CheckResult = std::variant<std::vector<UpdateItem>, UpdateError>;
    using DownloadResult = std::variant<std::shared_ptr<UpdateInstallation>, UpdateError>;
    using InstallResult = std::variant<std::filesystem::path, UpdateError>;

    void setPhase(Phase phase);
    void beginCheck(UpdateCheckKind kind);
    void finishCheck(CheckResult result);
    void offer(const UpdateItem& item);
    /// A prompt at the stage with the installed version filled in.
    UpdatePrompt prompt(UpdatePrompt::Stage stage, std::string displayVersion = {}) const;
    void show(UpdatePrompt prompt);
    void reply(std::uint64_t promptNumber, UpdateReply answer);
    void beginDownload();
    void confirmInstall(DownloadResult result);
    void finishInstall(InstallResult result);
    void fail(const UpdateError& error);
    void endSession();
    std::optional<UpdateItem> newest(const std::vector<UpdateItem>& items, bool honourSkipped) const;
    template <class Result>
    void runInBackground(std::function<Result()> job, std::function<void(Result)> done);

    UpdaterConfiguration configuration_;
    UpdaterDelegate& delegate_;
    UserDriverDelegate& userDriverDelegate_;
    std::optional<UpdatePublicKey> key_;
    bool started_ = false;
    bool canCheck_ = false;
    std::function<void(bool)> canCheckObserver_;
    Phase phase_ = Phase::idle;
    Session session_;
    /// An update a scheduled check found and held back.
    std::optional<UpdateItem> held_;
    std::uint64_t promptNumber_ = 0;
    /// Ends the background work when the updater goes.
    std::stop_source stop_;
    std::thread worker_;
    /// Tasks posted to the main queue and the timer do nothing once it is gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace cadenzio
