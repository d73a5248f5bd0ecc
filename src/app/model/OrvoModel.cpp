// The model's start-up, its settings-backed state and the plumbing every topic
// shares: change reports, status texts, document changes, scheduled tasks and
// questions.
#include "app/model/OrvoModel.hpp"

#include "app/model/OrvoSettingsKeys.hpp"
#include "app/model/OrvoSideFolders.hpp"
#include "app/model/OrvoWaveformCache.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/io/XdgFolders.hpp"
#include "core/localization/Localization.hpp"
#include "core/product/AppVersion.hpp"
#include "core/showfiles/ShowBundleIO.hpp"
#include "network/pairing/PINAttemptLimiter.hpp"
#include "network/pairing/SyncCrypto.hpp"
#include "network/pairing/TrustedDeviceStore.hpp"

#include <system_error>

namespace cadenzio {

namespace Keys = OrvoSettingsKeys;

namespace {

/// Failed pairing proofs allowed per phone before it is shut out, and for how long.
constexpr std::int64_t kMaxPINFailures = 5;
constexpr double kPINLockoutSeconds = 30;

constexpr std::string_view kTrustedPhonesFile = "trusted-phones.json";
constexpr std::string_view kLibraryFolderName = "Cadenzio Orvo";
constexpr std::string_view kOpenFolderName = "Open";
/// A remembered playlist path with this prefix lies in the user's documents folder.
constexpr std::string_view kDocumentsPrefix = "docs:";

} // namespace

OrvoModel::OrvoModel(OrvoModelPorts ports)
    : ports_(std::move(ports)), engine_(mainQueue_, *ports_.devices, ports_.makeMIDIOutput) {
    const SettingsStore& settings = *ports_.settings;
    theme_ = appThemeFromRawValue(settings.string(Keys::theme).value_or("")).value_or(AppTheme::dark);
    sendsCrashReportsAutomatically_ = settings.boolean(Keys::sendCrashReports).value_or(false);
    language_ = Loc::language();

    libraryFolder_ =
        ports_.environment.libraryFolder.value_or(XdgFolders::dataHome() / std::string(kLibraryFolderName));
    std::error_code ignored;
    std::filesystem::create_directories(libraryFolder_, ignored);
    untitledBundleURL_ = ShowBundleIO::defaultBundleURL(OrvoLibrary::bundleName, libraryFolder_);
    openRoot_ = libraryFolder_ / std::string(kOpenFolderName);
    // Only the running instance builds a model (a second start hands its file over
    // and ends): what openings cut short by an end of the process left goes now.
    OrvoSideFolders::removeLeftovers(libraryFolder_);
    OrvoSideFolders::removeLeftovers(openRoot_);
    remoteEnabled_ = settings.boolean(Keys::remoteEnabled).value_or(false);

    takeReleaseNotes();
    takeRemotePIN();
    syncSecurity_ = std::make_shared<SyncServerSecurity>(
        std::nullopt, remotePIN_, std::make_shared<FileTrustedDeviceStore>(libraryFolder_ / kTrustedPhonesFile),
        std::make_shared<PINAttemptLimiter>(kMaxPINFailures, kPINLockoutSeconds));
    openLastPlaylist();

    if (isRunningUnderTests()) return;
    if (ports_.afterFirstPaint)
        ports_.afterFirstPaint(whileAlive([this] { startRunning(); }));
    else
        startRunning();
}

OrvoModel::~OrvoModel() {
    // The jobs of both pools are asked to stop at once, before either waits for its own.
    importWorkers_.stop();
    analysisWorkers_.stop();
    // An automatic save's file work reaches the waveform writer: it ends first.
    if (ports_.busyWork) ports_.busyWork->waitForStarted();
}

// Start-up steps ------------------------------------------------------------------------

void OrvoModel::startRunning() {
    engine_.setFollowsNextSongInFullMode(true);
    const std::optional<ResumePoint> resume = rememberedPosition();
    startEngine(resume ? std::optional(resume->index) : std::nullopt);
    restorePlaybackPosition(resume);
    configureRemote();
    checkForCrashes();
    if (ports_.keyMonitor) {
        ports_.keyMonitor->install([this, alive = std::weak_ptr(alive_)](const OrvoKeyEvent& event) {
            return !alive.expired() && handleKey(event);
        });
    }
    if (ports_.displayAwake) awakeActivity_ = ports_.displayAwake->begin(awakeReason);
    startHeartbeat();
    scanMissingMedia();
    importDemoIfRequested();
}

void OrvoModel::takeReleaseNotes() {
    if (ports_.environment.showsLatestWhatsNew) {
        pendingWhatsNew_ = WhatsNew::latest(WhatsNew::App::orvo, AppVersion::orvoMarketing);
        return;
    }
    if (hasLibraryOverride()) return;
    // An earlier run always leaves its PIN behind.
    const bool hadPreviousRun = ports_.settings->string(Keys::remotePIN).has_value();
    try {
        pendingWhatsNew_ =
            WhatsNew::pending(WhatsNew::App::orvo, AppVersion::orvoMarketing, hadPreviousRun, *ports_.settings);
    } catch (const FileError&) {
        // Only marking a version without notes seen writes, and then nothing is due.
    }
}

void OrvoModel::takeRemotePIN() {
    const std::optional<std::string> stored = ports_.settings->string(Keys::remotePIN);
    // An empty PIN would let any phone pair: it counts as none.
    remotePIN_ = stored && !stored->empty() ? *stored : SyncCrypto::makePIN();
    if (!hasLibraryOverride()) store([&](SettingsStore& settings) { settings.setString(Keys::remotePIN, remotePIN_); });
}

void OrvoModel::openLastPlaylist() {
    std::filesystem::path bundle = untitledBundleURL_;
    std::optional<std::filesystem::path> file;
    std::optional<FileIdentity> fileAsRead;
    FileDrive drive;
    const std::optional<std::string> last =
        hasLibraryOverride() ? std::nullopt : ports_.settings->string(Keys::lastPlaylistPath);
    if (last) {
        const std::filesystem::path candidate =
            last->starts_with(kDocumentsPrefix) ? XdgFolders::documentsFolder() / last->substr(kDocumentsPrefix.size())
                                                : std::filesystem::path(*last);
        try {
            PreparedFolder prepared = prepareWorkingFolder(candidate, openRoot_);
            bundle = std::move(prepared.folder);
            damagedMedia_ = std::move(prepared.damagedMedia);
            copiesLook_ = std::move(prepared.copiesLook);
            file = candidate;
            fileAsRead = prepared.identity;
            drive = prepared.drive;
        } catch (const std::exception&) {
            // The untitled playlist opens instead; the remembered path stays for the next start.
        }
    }
    bundleURL_ = bundle;
    playlistFileURL_ = file;
    knowOpenFile(fileAsRead, drive);
    document_ = loadFolder(bundle);
    indexDocument();
    loadWaveforms();
    checkMedia();
}

std::optional<OrvoModel::ResumePoint> OrvoModel::rememberedPosition() const {
    const SettingsStore& settings = *ports_.settings;
    if (settings.string(Keys::resumePlaylistPath) != bundleURL_.string()) return std::nullopt;
    const std::optional<std::string> itemText = settings.string(Keys::resumeItemID);
    const std::optional<Uuid> itemID = itemText ? Uuid::fromString(*itemText) : std::nullopt;
    const Playlist* list = playlist();
    if (!itemID || !list) return std::nullopt;
    for (std::size_t i = 0; i < list->items.size(); ++i)
        if (list->items[i].id == *itemID)
            return ResumePoint{static_cast<std::int64_t>(i), settings.number(Keys::resumeSeconds).value_or(0)};
    return std::nullopt;
}

void OrvoModel::restorePlaybackPosition(const std::optional<ResumePoint>& resume) {
    if (!resume) return;
    const double rate = engine_.snapshot().sampleRate;
    // Submitted, not put on the command queue directly: the item is still being
    // decoded, and the seek must come after it.
    if (resume->seconds > 0 && rate > 0)
        engine_.submit(TransportCommand::SeekSamplePosition{saturatedInt64(resume->seconds * rate)});
}

void OrvoModel::startHeartbeat() {
    if (ports_.scheduler) ports_.scheduler->repeatEvery(tickSeconds, whileAlive([this] { tick(); }));
}

// Settings the window writes ------------------------------------------------------------

void OrvoModel::setTheme(AppTheme theme) {
    publish(theme_, theme, Property::theme);
    store([&](SettingsStore& settings) { settings.setString(Keys::theme, std::string(rawValue(theme))); });
}

void OrvoModel::setLanguage(AppLanguage language) {
    // Current before the change is reported, so that observers show the new texts.
    try {
        Loc::setLanguage(language);
    } catch (const FileError&) {
        // The language is current for this run even when it cannot be stored.
    }
    showStatusTexts();
    publishSongIssues();
    publish(language_, language, Property::language);
}

void OrvoModel::setSendsCrashReportsAutomatically(bool sends) {
    publish(sendsCrashReportsAutomatically_, sends, Property::sendsCrashReportsAutomatically);
    store([&](SettingsStore& settings) { settings.setBool(Keys::sendCrashReports, sends); });
}

void OrvoModel::setRemoteEnabled(bool enabled) {
    publish(remoteEnabled_, enabled, Property::remoteEnabled);
    store([&](SettingsStore& settings) { settings.setBool(Keys::remoteEnabled, enabled); });
    configureRemote();
}

void OrvoModel::showPendingWhatsNew() {
    if (!pendingWhatsNew_) return;
    publish(whatsNew_, std::exchange(pendingWhatsNew_, std::nullopt), Property::whatsNew);
}

void OrvoModel::closeWhatsNew() {
    publish(whatsNew_, std::optional<WhatsNew::Notes>(), Property::whatsNew);
    if (ports_.environment.showsLatestWhatsNew) return;
    store([](SettingsStore& settings) { WhatsNew::markSeen(AppVersion::orvoMarketing, settings); });
}

// Shared plumbing ---------------------------------------------------------------------------

void OrvoModel::changed(Property property) {
    if (onChange_) onChange_(property);
}

void OrvoModel::setStatus(LocalizedText text, bool fromSoundCard) {
    if (fromSoundCard) {
        soundCardStatusText_ = std::move(text);
        publishSoundCardStatus();
    } else {
        statusText_ = std::move(text);
        statusWarnsOfOpenFile_ = false;
        statusLastsWhileSaving_ = false;
        statusSaidAfter_ = switches_.choicesMade();
        publish(status_, statusText_.text(), Property::status);
    }
}

void OrvoModel::showStatusTexts() {
    publish(status_, statusText_.text(), Property::status);
    publishSoundCardStatus();
}

void OrvoModel::setDocument(ShowDocument document) {
    document_ = std::move(document);
    documentDidChange();
}

void OrvoModel::documentDidChange() {
    indexDocument();
    changed(Property::document);
    scheduleDocumentPublish();
}

void OrvoModel::indexDocument() {
    songsByID_ = FirstWithIDIndex<Song>(document_.songs);
    playlistLengths_ = OrvoPlaylistLengths(document_);
}

std::function<void()> OrvoModel::whileAlive(std::function<void()> task) const {
    return [alive = std::weak_ptr(alive_), task = std::move(task)] {
        if (!alive.expired()) task();
    };
}

void OrvoModel::store(const std::function<void(SettingsStore&)>& write) {
    try {
        write(*ports_.settings);
    } catch (const FileError&) {
        // The store keeps the value in memory; the next successful write saves it.
    }
}

// Questions and the event loop ---------------------------------------------------------------
// A dialog runs an event loop of its own until it is answered. Opened inside the
// heartbeat it would stop it (a timer never fires again while its own task runs)
// and with it the clock, the meters, the next song's preload and the phone; opened
// inside a main-queue task, the tasks after it would run nested in that one. So
// such questions wait for a turn of the event loop, one at a time.

void OrvoModel::ask(const OrvoQuestion& question) {
    if (!ports_.questions) return;
    whenAskable([this, question] {
        const std::optional<std::size_t> chosen = present(question);
        if (!chosen || *chosen >= question.choices.size()) return;
        if (const auto& action = question.choices[*chosen].action) action();
    });
}

void OrvoModel::askAboutOpenPlaylist(const OrvoQuestion& question, std::function<void()> ifGone) {
    whenAskable([this, question, ifGone = std::move(ifGone), raisedFor = switches_.playlistsOpened()] {
        if (switches_.playlistsOpened() != raisedFor) {
            ifGone();
            return;
        }
        ask(question);
    });
}

void OrvoModel::whenAskable(std::function<void()> task) {
    // Without the scheduler nothing would run a turn of the event loop: at once.
    if (ports_.scheduler && (isInHeartbeat_ || modalDepth_ > 0 || isSaving_))
        inEventLoop(std::move(task));
    else
        task();
}

std::optional<std::size_t> OrvoModel::present(const OrvoQuestion& question) {
    if (!ports_.questions) return std::nullopt;
    return whileModal([&] { return ports_.questions->present(question); });
}

void OrvoModel::inEventLoop(std::function<void()> task) {
    eventLoopTasks_.push_back(std::move(task));
    postEventLoopTurn();
}

void OrvoModel::postEventLoopTurn() {
    if (eventLoopTurnPosted_ || eventLoopTasks_.empty()) return;
    if (!ports_.scheduler) {
        runEventLoopTasks();
        return;
    }
    eventLoopTurnPosted_ = true;
    ports_.scheduler->soon(whileAlive([this] {
        eventLoopTurnPosted_ = false;
        runEventLoopTasks();
    }));
}

void OrvoModel::runEventLoopTasks() {
    // A turn that comes while a dialog is open, or a save writes the playlist
    // file, leaves the rest for when it has ended.
    while (modalDepth_ == 0 && !isSaving_ && !eventLoopTasks_.empty()) {
        std::function<void()> task = std::move(eventLoopTasks_.front());
        eventLoopTasks_.pop_front();
        task();
    }
}

} // namespace cadenzio
