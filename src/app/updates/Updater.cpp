/*
 * Moves an update session through its phases on the main thread: a check fetches the feed, a newer
 * release is offered or held back, the window's answer starts the download, and the verified
 * archive is installed. Each slow step goes through runInBackground, which runs a job on the
 * worker and posts its result to the main queue, where the next method takes over. Failures travel
 * as UpdateError values inside those results. setPhase decides when a new check may begin, and
 * prompt numbers tie each answer to the prompt it belongs to.
 */
#include "app/updates/Updater.hpp"

#include "app/updates/HttpsClient.hpp"
#include "app/updates/UpdateFeed.hpp"
#include "app/updates/UpdateInstallation.hpp"
#include "app/updates/UpdateVersion.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/FileHandle.hpp"
#include "core/localization/Localization.hpp"

#include <algorithm>
#include <cassert>
#include <span>

namespace cadenzio {
namespace {

// Turns an HttpsClient failure into an UpdateError, which the check's job catches and returns as
// its result. Shifting the limit right by 20 gives whole MiB for the message: 1,048,576 bytes
// would read as 1.
std::vector<UpdateItem> fetchFeed(HttpClient& http, const std::string& url, std::stop_token stop) {
    std::string document;
    try {
        document = HttpsClient(http).fetchText(url, UpdateFeed::maxFeedBytes, std::move(stop));
    } catch (const HttpsClient::Failure& failure) {
        if (failure.kind() == HttpsClient::Failure::Kind::tooLarge) {
            throw UpdateError(UpdateError::Code::feedInvalid,
                              L("The update feed is larger than %ld MiB.", UpdateFeed::maxFeedBytes >> 20));
        }
        throw UpdateError(UpdateError::Code::feedUnavailable,
                          L("The update feed could not be loaded: %@", failure.what()));
    }
    return UpdateFeed::parse(document);
}

// Writes the archive to a new file piece by piece and returns the installation only after verify
// has accepted it. The length from the feed is the transfer's limit, so a longer answer is
// reported as lengthMismatch and not as a network failure.
std::shared_ptr<UpdateInstallation> download(const UpdaterConfiguration& configuration, const UpdateItem& item,
                                             const UpdatePublicKey& key, std::stop_token stop) {
    auto installation =
        std::make_shared<UpdateInstallation>(configuration.location, item, configuration.installedVersion);
    try {
        FileHandle file = FileHandle::createNew(installation->archivePath());
        HttpsClient(*configuration.http)
            .fetch(
                item.archiveURL, item.length,
                [&file](std::string_view piece) {
                    file.write(std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
                },
                std::move(stop));
        // Closed inside the try, so that a FileError raised here is reported as downloadFailed,
        // and before verify runs.
        file.close();
    } catch (const HttpsClient::Failure& failure) {
        if (failure.kind() == HttpsClient::Failure::Kind::tooLarge) {
            throw UpdateError(UpdateError::Code::lengthMismatch,
                              L("The download is not as long as the update feed says."));
        }
        throw UpdateError(UpdateError::Code::downloadFailed,
                          L("The update could not be downloaded: %@", failure.what()));
    } catch (const FileError& error) {
        throw UpdateError(UpdateError::Code::downloadFailed, L("The update could not be downloaded: %@", error.what()));
    }
    installation->verify(key);
    return installation;
}

} // namespace

Updater::Updater(UpdaterConfiguration configuration, UpdaterDelegate& delegate, UserDriverDelegate& userDriverDelegate)
    : configuration_(std::move(configuration)), delegate_(delegate), userDriverDelegate_(userDriverDelegate) {
    assert(configuration_.mainQueue && configuration_.userDriver);
}

Updater::~Updater() {
    // The stop request must come before the join, which would otherwise wait for the whole job. A
    // result already posted finds life_ expired when its turn comes and is dropped.
    stop_.request_stop();
    if (worker_.joinable()) worker_.join();
    life_.reset();
}

std::optional<UpdateError> Updater::start() {
    if (started_) return std::nullopt;
    if (!HttpsClient::isHTTPSAddress(configuration_.build.feedURL)) {
        return UpdateError(UpdateError::Code::badConfiguration, L("The update feed address is not an HTTPS address."));
    }
    // No session can begin until this has succeeded, which is why beginDownload reads key_ without
    // testing it.
    key_ = UpdatePublicKey::parse(configuration_.build.publicKey);
    if (!key_) {
        return UpdateError(UpdateError::Code::badConfiguration,
                           L("The public key for updates is not a valid Ed25519 key."));
    }
    // Set before setPhase, which allows checks only once started_ is true. The phase is idle
    // already; the call is there to raise canCheck_ and tell the observer. The error returns above
    // leave started_ false, so start can be tried again.
    started_ = true;
    setPhase(Phase::idle);
    if (configuration_.timer) {
        configuration_.timer->repeatEvery(configuration_.checkInterval, [this, life = std::weak_ptr(life_)] {
            if (life.lock()) checkForUpdatesInBackground();
        });
    }
    return std::nullopt;
}

void Updater::observeCanCheckForUpdates(std::function<void(bool)> observer) {
    canCheckObserver_ = std::move(observer);
    if (canCheckObserver_) canCheckObserver_(canCheck_);
}

// Tells the observer only when the value flips: going from checking to showingUpdate is silent.
// canCheck_ is stored first, so an observer that asks canCheckForUpdates gets the new value.
void Updater::setPhase(Phase phase) {
    phase_ = phase;
    const bool canCheck = started_ && phase_ == Phase::idle;
    if (canCheck == canCheck_) return;
    canCheck_ = canCheck;
    if (canCheckObserver_) canCheckObserver_(canCheck_);
}

void Updater::checkForUpdatesInBackground() {
    if (!canCheck_) return;
    // A refused scheduled check is dropped; the next one comes with the schedule.
    if (delegate_.mayPerformUpdateCheck(UpdateCheckKind::background)) return;
    beginCheck(UpdateCheckKind::background);
}

void Updater::checkForUpdates() {
    if (!canCheck_) return;
    // Cleared before the delegate is asked, so that a refusal shown by fail carries no item from
    // an earlier session.
    session_ = {};
    session_.kind = UpdateCheckKind::userInitiated;
    if (const auto refusal = delegate_.mayPerformUpdateCheck(UpdateCheckKind::userInitiated)) {
        fail(*refusal);
        return;
    }
    if (held_) {
        // A copy, because offer clears held_ and a reference into it would dangle.
        const UpdateItem item = *held_;
        userDriverDelegate_.didReceiveUserAttention(item);
        offer(item);
        return;
    }
    beginCheck(UpdateCheckKind::userInitiated);
    show(prompt(UpdatePrompt::Stage::checking));
}

void Updater::beginCheck(UpdateCheckKind kind) {
    // A user-initiated session was already set up by checkForUpdates, which needs it before this
    // point.
    if (kind == UpdateCheckKind::background) {
        session_ = {};
        session_.kind = kind;
    }
    setPhase(Phase::checking);
    runInBackground<CheckResult>(
        [http = configuration_.http, url = configuration_.build.feedURL, stop = stop_.get_token()]() -> CheckResult {
            try {
                return fetchFeed(*http, url, stop);
            } catch (const UpdateError& error) {
                return error;
            }
        },
        [this](CheckResult result) { finishCheck(std::move(result)); });
}

void Updater::finishCheck(CheckResult result) {
    const bool background = session_.kind == UpdateCheckKind::background;
    if (const auto* error = std::get_if<UpdateError>(&result)) {
        if (!background) return fail(*error);
        configuration_.log(std::string("update check failed: ") + error->what());
        session_ = {};
        return setPhase(Phase::idle);
    }
    // Only a scheduled check passes over the skipped version; an operator who asks is offered it
    // again.
    const auto found = newest(std::get<std::vector<UpdateItem>>(result), background);
    if (!found) {
        if (background) {
            session_ = {};
            return setPhase(Phase::idle);
        }
        setPhase(Phase::showingResult);
        return show(prompt(UpdatePrompt::Stage::upToDate, configuration_.installedVersion));
    }
    const UpdateState state{session_.kind};
    // Stays true for a user-initiated check and for a delegate without gentle reminders; only the
    // delegate's own answer can turn it false.
    bool showing = true;
    if (background && userDriverDelegate_.supportsGentleScheduledUpdateReminders()) {
        showing = userDriverDelegate_.shouldHandleShowingScheduledUpdate(
            *found, configuration_.userDriver->isApplicationInFocus());
    }
    userDriverDelegate_.willHandleShowingUpdate(showing, *found, state);
    if (!showing) {
        // The phase returns to idle while the update is held, so further checks can run. The next
        // permitted checkForUpdates offers it without loading the feed again.
        held_ = *found;
        session_ = {};
        return setPhase(Phase::idle);
    }
    offer(*found);
}

void Updater::offer(const UpdateItem& item) {
    held_.reset();
    session_.item = item;
    // The phase is set before the window is shown, because reply reads the meaning of an answer
    // from it.
    setPhase(Phase::showingUpdate);
    UpdatePrompt offered = prompt(UpdatePrompt::Stage::updateFound, item.displayVersion);
    offered.releaseNotes = item.releaseNotes;
    show(std::move(offered));
}

UpdatePrompt Updater::prompt(UpdatePrompt::Stage stage, std::string displayVersion) const {
    UpdatePrompt made;
    made.stage = stage;
    made.displayVersion = std::move(displayVersion);
    made.installedVersion = configuration_.installedVersion;
    return made;
}

void Updater::show(UpdatePrompt prompt) {
    session_.windowShown = true;
    const std::uint64_t number = ++promptNumber_;
    configuration_.userDriver->show(prompt, [this, number, life = std::weak_ptr(life_)](UpdateReply answer) {
        if (life.lock()) reply(number, answer);
    });
}

void Updater::reply(std::uint64_t promptNumber, UpdateReply answer) {
    // Drops an answer to an earlier prompt: if "checking" was number 1 and the offer is number 2,
    // a late reply to 1 ends here. After the session ends the last number still matches, but the
    // idle phase ignores it.
    if (promptNumber != promptNumber_) return;
    switch (phase_) {
    case Phase::showingUpdate:
        if (answer == UpdateReply::install) return beginDownload();
        if (answer == UpdateReply::skipVersion) {
            try {
                configuration_.settings->setString(skippedVersionKey, session_.item->version);
            } catch (const FileError& error) {
                // A failed save is only logged; the session still ends, and the version may be
                // offered again by a later scheduled check.
                configuration_.log(std::string("could not keep the skipped version: ") + error.what());
            }
        }
        return endSession();
    case Phase::showingResult:
        if (answer == UpdateReply::restart && !session_.newExecutable.empty() && configuration_.relaunch) {
            // Copied out first, since endSession clears the session that holds the path.
            const std::filesystem::path executable = session_.newExecutable;
            endSession();
            return configuration_.relaunch(executable);
        }
        return endSession();
    case Phase::checking:
    case Phase::downloading:
    case Phase::confirmingInstall:
    case Phase::installing:
    case Phase::idle:
        // Work in progress finishes and shows its result; the window has nothing to answer.
        return;
    }
}

// The job gets copies of the configuration, item and key, so the worker does not read the
// updater's members while the main thread changes them.
void Updater::beginDownload() {
    setPhase(Phase::downloading);
    const UpdateItem item = *session_.item;
    show(prompt(UpdatePrompt::Stage::installing, item.displayVersion));
    runInBackground<DownloadResult>(
        [configuration = configuration_, item, key = *key_, stop = stop_.get_token()]() -> DownloadResult {
            try {
                return download(configuration, item, key, stop);
            } catch (const UpdateError& error) {
                return error;
            }
        },
        [this](DownloadResult result) { confirmInstall(std::move(result)); });
}

void Updater::confirmInstall(DownloadResult result) {
    if (const auto* error = std::get_if<UpdateError>(&result)) return fail(*error);
    // The transport may have started while the archive was coming in.
    if (const auto refusal = delegate_.mayPerformUpdateCheck(session_.kind)) return fail(*refusal);
    setPhase(Phase::installing);
    runInBackground<InstallResult>(
        [installation = std::get<std::shared_ptr<UpdateInstallation>>(std::move(result)),
         stop = stop_.get_token()]() -> InstallResult {
            try {
                return installation->install(stop);
            } catch (const UpdateError& error) {
                return error;
            }
        },
        [this](InstallResult result) { finishInstall(std::move(result)); });
}

void Updater::finishInstall(InstallResult result) {
    if (const auto* error = std::get_if<UpdateError>(&result)) return fail(*error);
    session_.newExecutable = std::get<std::filesystem::path>(result);
    setPhase(Phase::showingResult);
    show(prompt(UpdatePrompt::Stage::installed, session_.item->displayVersion));
}

// Works with or without an item: a failed check shows an empty version, a failed download the
// offered one. newExecutable is still empty here, so even a restart answer just ends the session.
void Updater::fail(const UpdateError& error) {
    setPhase(Phase::showingResult);
    UpdatePrompt failed = prompt(UpdatePrompt::Stage::failed, session_.item ? session_.item->displayVersion : "");
    failed.message = error.what();
    show(std::move(failed));
}

void Updater::endSession() {
    // Read before the session is cleared. The phase turns idle last, so no new check can begin
    // until the delegate has been told and the window dismissed.
    const bool windowShown = session_.windowShown;
    session_ = {};
    held_.reset();
    if (windowShown) {
        userDriverDelegate_.willFinishUpdateSession();
        configuration_.userDriver->dismiss();
    }
    setPhase(Phase::idle);
}

// Picks the highest version above the installed one. With 1.2.0 installed and 1.2, 1.3 and 1.10 in
// the feed, 1.2 counts as equal and is passed over, and 1.10 beats 1.3. Items with unreadable
// versions are ignored, an unreadable installed version yields nothing, and of two equal versions
// the first in the feed stays.
std::optional<UpdateItem> Updater::newest(const std::vector<UpdateItem>& items, bool honourSkipped) const {
    const auto installed = UpdateVersion::parse(configuration_.installedVersion);
    const auto skipped = honourSkipped ? configuration_.settings->string(skippedVersionKey) : std::nullopt;
    std::optional<UpdateItem> best;
    std::optional<UpdateVersion> bestVersion;
    for (const UpdateItem& item : items) {
        const auto version = UpdateVersion::parse(item.version);
        if (!version || !installed || *version <= *installed) continue;
        if (skipped && UpdateVersion::parse(*skipped) == version) continue;
        if (!bestVersion || *version > *bestVersion) {
            best = item;
            bestVersion = version;
        }
    }
    return best;
}

template <class Result>
void Updater::runInBackground(std::function<Result()> job, std::function<void(Result)> done) {
    // Assigning to a thread that is still joinable would end the program. The wait is short,
    // because the previous worker has posted its result by the time a next step begins.
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread(
        [job = std::move(job), done = std::move(done), queue = configuration_.mainQueue,
         life = std::weak_ptr(life_)]() mutable {
            // Held by a shared pointer so that copies of the posted task share one result, which
            // can still be moved out although the task's captures are const.
            auto result = std::make_shared<Result>(job());
            // What the job holds (an installation's lock and work folder) goes before
            // its result is seen, not whenever this thread gets round to ending.
            job = nullptr;
            queue->post([done, result, life] {
                if (life.lock()) done(std::move(*result));
            });
        });
}

} // namespace cadenzio
