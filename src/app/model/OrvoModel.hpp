// The one controller of the playlist edition. It owns the playback engine, the
// open playlist (a library document in a working folder), the sound card and
// output pair, the phone remote and the edition's settings; its constructor is
// the whole start-up of the back end (whose steps from the audio on may wait for
// the window's first paint); a 0.05 s heartbeat follows the engine; and
// it turns every action of the window, the keyboard and the phone into document
// edits and transport commands.
//
// Main thread only. The window reads the published state through the getters
// and learns of every change through the change observer; a published value is
// assigned, and reported, only when it differs. The engine's hand-overs to the
// main thread and the phone remote's callbacks arrive on the model's main queue,
// which the heartbeat runs.
//
// Operations are spread over files by topic: start-up and state (OrvoModel.cpp),
// working folders, playlist files and the switch questions, saving, the
// heartbeat, navigation and resume, transport, song edits, playlist edits and
// selection, loudness gains, sound card and outputs, the phone remote, keys,
// adding songs, and measuring them.
#pragma once

#include "app/model/OrvoCrashCheck.hpp"
#include "app/model/OrvoImportItem.hpp"
#include "app/model/OrvoMediaScan.hpp"
#include "app/model/OrvoModelPorts.hpp"
#include "app/model/OrvoPlaylistSwitches.hpp"
#include "app/model/OrvoQuestion.hpp"
#include "app/model/OrvoReportComposer.hpp"
#include "app/model/OrvoSettingsWriter.hpp"
#include "app/model/OrvoWaveformCacheWriter.hpp"
#include "app/model/OrvoWorkPool.hpp"
#include "app/model/ports/OrvoKeyEvent.hpp"
#include "audio/device/AudioDeviceInfo.hpp"
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/threading/BackgroundQueue.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"
#include "core/foundation/Date.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/library/OrvoLibrary.hpp"
#include "core/library/OrvoPlaylistLengths.hpp"
#include "core/localization/AppLanguage.hpp"
#include "core/localization/LocalizedText.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/model/ShowDocument.hpp"
#include "core/reports/ProblemReportSender.hpp"
#include "core/reports/WhatsNew.hpp"
#include "core/showfiles/ShowPackage.hpp"
#include "core/transport/TransportCommand.hpp"
#include "core/transport/TransportSnapshot.hpp"
#include "core/waveform/OrvoWaveform.hpp"
#include "network/http/CurlHttpClient.hpp"
#include "network/pairing/SyncServerSecurity.hpp"
#include "network/server/SyncServer.hpp"
#include "ui/lanes/TimelineScrubEvent.hpp"
#include "ui/reports/ProblemReportFormState.hpp"
#include "ui/theme/AppTheme.hpp"

#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <unordered_set>
#include <vector>

namespace cadenzio {

class FileHandle;
class FolderHandle;
class ShowPackageError;

class OrvoModel final {
public:
    /// The published state, named in change reports.
    enum class Property {
        document,
        snapshot,
        pendingCurrentIndex,
        pendingNextSong,
        preparingSongID,
        outputDevices,
        outputPeaks,
        patchLevels,
        crossfadeOutgoing,
        stopAfterItemID,
        isDirty,
        remoteEnabled,
        remotePIN,
        remoteClientCount,
        remotePairingStopped,
        importProgress,
        openingName,
        status,
        soundCardStatus,
        waveforms,
        songIssues,
        bundleURL,
        playlistFileURL,
        theme,
        whatsNew,
        sendsCrashReportsAutomatically,
        showsReportSheet,
        language,
        isSelecting,
        selectedItemIDs,
        activeDeviceUID,
        loudnessPending,
        isSaving,
        quitWaitsForSave,
    };

    /// A song change the model asked for and the engine has not confirmed yet.
    struct PendingIndex {
        std::int64_t index = 0;
        Date at;
        bool operator==(const PendingIndex&) const = default;
    };
    /// A choice of the next song (none: cleared) not confirmed yet.
    struct PendingNextSong {
        std::optional<std::int64_t> index;
        Date at;
        bool operator==(const PendingNextSong&) const = default;
    };
    /// Songs being added: how many are done of how many.
    struct ImportProgress {
        std::int64_t done = 0;
        std::int64_t total = 0;
        bool operator==(const ImportProgress&) const = default;
    };
    /// The answer to a request to quit: now, not at all, or once the save under
    /// way has ended (when the request is made again).
    enum class TerminateReply { now, cancel, afterSave };
    /// The song fading out during a crossfade and its position in seconds.
    struct CrossfadeOutgoing {
        Uuid songID;
        double seconds = 0;
        bool operator==(const CrossfadeOutgoing&) const = default;
    };

    /// The heartbeat's period, also the length of audio it services when no sound card runs.
    static constexpr double tickSeconds = 0.05;
    /// A requested song change or choice shows for at most this long unconfirmed.
    static constexpr double pendingExpirySeconds = 3;
    /// The display-awake activity's reason.
    static constexpr const char* awakeReason = "Cadenzio Orvo plays music";

    /// The start-up: settings, library folder, release notes, PIN and pairing
    /// security, the last playlist's working folder and its waveforms; then, unless
    /// under the test-host option, the engine's audio, the remembered position, the
    /// phone remote, the key monitor, the display-awake activity and the heartbeat,
    /// in this order, at once or once the window has painted (`afterFirstPaint`).
    /// The waveforms come in later, read in the background. Never fails: what goes
    /// wrong ends in `status`.
    explicit OrvoModel(OrvoModelPorts ports = {});
    ~OrvoModel();
    OrvoModel(const OrvoModel&) = delete;
    OrvoModel& operator=(const OrvoModel&) = delete;

    /// Called after every change of a published value, on the main thread.
    void setOnChange(std::function<void(Property)> observer) { onChange_ = std::move(observer); }

    // Published state --------------------------------------------------------------

    PlaybackEngine& engine() { return engine_; }
    const ShowDocument& document() const { return document_; }
    const TransportSnapshot& snapshot() const { return snapshot_; }
    const std::optional<PendingIndex>& pendingCurrentIndex() const { return pendingCurrentIndex_; }
    const std::optional<PendingNextSong>& pendingNextSong() const { return pendingNextSong_; }
    /// The song the transport waits for while the engine decodes it; it does not
    /// sound yet.
    const std::optional<Uuid>& preparingSongID() const { return preparingSongID_; }
    const std::vector<AudioDeviceInfo>& outputDevices() const { return outputDevices_; }
    /// The device the audio runs on; none while it is stopped or failed.
    const std::optional<std::string>& activeDeviceUID() const { return activeDeviceUID_; }
    /// Peaks of the playlist's left and right output.
    const std::vector<double>& outputPeaks() const { return outputPeaks_; }
    /// Peaks of every output channel of the device.
    const std::vector<double>& patchLevels() const { return patchLevels_; }
    const std::optional<CrossfadeOutgoing>& crossfadeOutgoing() const { return crossfadeOutgoing_; }
    const std::optional<Uuid>& stopAfterItemID() const { return stopAfterItemID_; }
    bool isDirty() const { return isDirty_; }
    bool remoteEnabled() const { return remoteEnabled_; }
    const std::string& remotePIN() const { return remotePIN_; }
    std::int64_t remoteClientCount() const { return remoteClientCount_; }
    /// The PIN took its last wrong guess: no new phone pairs until a new PIN is made.
    bool remotePairingStopped() const { return remotePairingStopped_; }
    /// Songs are being added while this is set.
    const std::optional<ImportProgress>& importProgress() const { return importProgress_; }
    /// The name of the playlist file being read, for the card that says so; none
    /// while no file is read and while a question or file panel is open.
    const std::optional<std::string>& openingName() const { return openingName_; }
    /// A save's file work (one the operator asked for, or an automatic one) runs
    /// beside the window, which goes on taking every command; it says "Saving…".
    bool isSaving() const { return isSaving_; }
    /// A quit waits for the save under way (`status` says for which disk), and the
    /// window offers to quit without waiting; it ends with the save.
    bool quitWaitsForSave() const { return quitWaitsForSave_; }
    /// The window's status line: what became of the last file action and other
    /// messages that are not about the sound card; empty when all is well. A
    /// successful save, opening or new playlist clears it. Shown anew in a new language.
    const std::string& status() const { return status_; }
    /// Why the sound card does not play, or that it stopped answering; empty when
    /// it plays or nothing was tried. The next successful start of the audio clears
    /// it, and a card that answers again. When losing the card paused the music,
    /// it says so until the transport leaves that pause or another card is chosen,
    /// also once the card plays again. Shown anew in a new language.
    const std::string& soundCardStatus() const { return soundCardStatus_; }
    /// What keeps a song from playing, by song id: its media file missing or
    /// unreadable in the working folder (checked when a playlist is opened or
    /// saved), and what the engine found loading the current song.
    const std::map<Uuid, std::string>& songIssues() const { return songIssues_; }
    /// Overview waveforms by the media path of a song's first track.
    const std::map<std::string, OrvoWaveform>& waveforms() const { return waveforms_; }
    /// The working folder in use.
    const std::filesystem::path& bundleURL() const { return bundleURL_; }
    /// The playlist file the working folder belongs to; none for the untitled playlist.
    const std::optional<std::filesystem::path>& playlistFileURL() const { return playlistFileURL_; }
    /// The name proposed when the untitled playlist is saved (an old folder playlist's name).
    const std::optional<std::string>& suggestedName() const { return suggestedName_; }
    const std::filesystem::path& libraryFolder() const { return libraryFolder_; }
    /// The folder of the working folders of opened playlist files.
    const std::filesystem::path& openRoot() const { return openRoot_; }
    /// The working folder of the untitled playlist.
    const std::filesystem::path& untitledBundleURL() const { return untitledBundleURL_; }
    AppTheme theme() const { return theme_; }
    /// Release notes taken at start-up, waiting for the window.
    const std::optional<WhatsNew::Notes>& pendingWhatsNew() const { return pendingWhatsNew_; }
    /// Release notes being shown.
    const std::optional<WhatsNew::Notes>& whatsNew() const { return whatsNew_; }
    bool sendsCrashReportsAutomatically() const { return sendsCrashReportsAutomatically_; }
    AppLanguage language() const { return language_; }
    std::int64_t devicePollCounter() const { return devicePollCounter_; }
    bool isSelecting() const { return isSelecting_; }
    const std::unordered_set<Uuid>& selectedItemIDs() const { return selectedItemIDs_; }
    /// The pairing security shared with the phone remote's server.
    const std::shared_ptr<SyncServerSecurity>& syncSecurity() const { return syncSecurity_; }
    /// The phone remote's server, made on first use and kept.
    SyncServer& syncServer();
    bool hasSyncServer() const { return syncServer_ != nullptr; }
    /// The model runs under the test-host option.
    bool isRunningUnderTests() const { return ports_.environment.isTestHost; }

    // Settings the window writes -----------------------------------------------------

    /// Stores "light" or "dark" under "orvoTheme".
    void setTheme(AppTheme theme);
    /// Makes the language current and stores it; the status texts follow it.
    void setLanguage(AppLanguage language);
    void setSendsCrashReportsAutomatically(bool sends);
    /// The phone switch: stores the flag and starts or stops the remote.
    void setRemoteEnabled(bool enabled);
    /// Moves the notes taken at start-up into `whatsNew`, for the window to show.
    void showPendingWhatsNew();
    /// Hides the notes and marks this version's notes seen (not while the newest
    /// notes are shown at every start).
    void closeWhatsNew();

    // Working folders ------------------------------------------------------------------

    /// root/<16 hex digits>.cadenzio: the first 8 bytes of the SHA-256 digest of the
    /// file's path, with symbolic links in its parent folder resolved.
    static std::filesystem::path workingFolder(const std::filesystem::path& file, const std::filesystem::path& root);
    /// "<size>|<modification time in ms since 1970, rounded half away from zero>",
    /// then, for a packed file, "|" and the digest of its header and index in hex
    /// (which tells versions of one size and time apart); none when the size or the
    /// time cannot be read.
    static std::optional<std::string> fileStamp(const std::filesystem::path& file);
    /// Writes the stamp of a playlist file as a save wrote it (its identity taken
    /// through the descriptor it was written with, not what lies at its name by
    /// now) atomically beside the working folder ("<key>.stamp"); write errors are ignored.
    static void writeStamp(const FileIdentity& written, const std::filesystem::path& working);
    /// A look at the working folder's copies beside the open playlist file (an
    /// opening's or a save's, `restoreLostMedia`): when it began, and the copies it
    /// found or put back holding the file's bytes, as they stood then. A copy changed
    /// before it began, or standing as it found it, is not compared again.
    struct CopiesLook {
        std::int64_t beganNs = 0;
        ShowPackage::KnownCopies known;
    };
    /// The drive of the folder a playlist file is written into, as a look at it
    /// found it: the folder's device (none: the folder could not be looked at, its
    /// drive is gone) and where its disk is mounted.
    struct FileDrive {
        std::optional<std::uint64_t> device;
        std::optional<std::filesystem::path> disk;
    };
    /// The drive of the folder a save to the path writes into, looked at now. Any thread.
    static FileDrive driveOf(const std::filesystem::path& file);
    /// A playlist file's working folder, read and ready to be put in place.
    struct PreparedFolder {
        /// The file's working folder.
        std::filesystem::path folder;
        /// Media paths (relative to the media folder) whose entry in the playlist file
        /// failed its check: the folder lacks them, and their songs say so.
        std::set<std::string> damagedMedia;
        /// Where the file was unpacked afresh, beside `folder`, until it takes the
        /// folder's place; none when `folder` already holds the file's current copy.
        std::optional<std::filesystem::path> unpacked;
        /// Holds the fresh unpacking while it is in use, so that no start of the
        /// application takes it for what an opening cut short left.
        std::shared_ptr<const FolderHandle> unpackingHeld;
        /// The file's stamp as it was read.
        std::optional<std::string> stamp;
        /// The file as it was when the reading began.
        std::optional<FileIdentity> identity;
        /// The look at the working folder's copies, where they were compared with the file.
        std::optional<CopiesLook> copiesLook;
        /// The file's drive, looked at with it.
        FileDrive drive;
    };
    /// Reads the file for its working folder, touching no folder in use: the
    /// working folder (which is not in use while its file is not open) is taken as
    /// it is when its stamp still matches and it holds a manifest, and gets back
    /// from the file what it lost; else the file is unpacked afresh into a folder
    /// of the reading's own beside it. A media entry that fails its check is left
    /// out; anything else that fails refuses the file. Any thread. Throws
    /// ShowPackageError or FileError.
    static PreparedFolder readPlaylistFile(const std::filesystem::path& file, const std::filesystem::path& root);
    /// Puts what was read in place: the fresh unpacking takes the working folder's
    /// place, with the stamp the file had when it was read. Main thread, with no
    /// working folder in use at stake. Throws FileError; the unpacking goes either way.
    static void placeWorkingFolder(PreparedFolder& prepared);
    /// Both at once: the file's working folder, ready to be made current.
    static PreparedFolder prepareWorkingFolder(const std::filesystem::path& file, const std::filesystem::path& root);
    /// Whether two paths name the same file (its device and inode, or else the same
    /// path once links are resolved), however they are spelled.
    static bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);
    /// Makes the working folder the current playlist: the open file, known as
    /// `fileAsKnown` (how this window read or wrote it, on `drive`) before anything may save
    /// into it, its document (a folder that cannot be read is moved aside, never
    /// written over), its waveforms, the remembered last playlist, the engine
    /// (keeping the transport when asked), the loudness gains and the sound card.
    /// With `removePrevious`, the previous working folder in the "Open" folder
    /// goes with its stamp. `damagedMedia` are the media the file could not give
    /// the folder (see PreparedFolder).
    void switchTo(const std::filesystem::path& bundle, const std::optional<std::filesystem::path>& file,
                  std::optional<FileIdentity> fileAsKnown, const FileDrive& drive, bool keepTransport,
                  bool removePrevious, std::set<std::string> damagedMedia = {});

    // Playlist files ------------------------------------------------------------------------

    /// The file's name without extension; for the untitled playlist the suggested
    /// name, else "Untitled playlist".
    std::string playlistDisplayName() const;
    bool isUntitled() const { return !playlistFileURL_; }
    /// The open panel; a chosen file or folder is opened.
    void promptOpenPlaylist();
    /// The save panel; `completion` learns whether the playlist was saved (false
    /// when the panel was cancelled) before this returns.
    void promptSaveAs(const std::function<void(bool)>& completion = {});
    /// Opens a playlist file (read in the background while the open playlist plays
    /// on, then asked about) or an old folder playlist, after the switch questions.
    /// The open file itself, however the path spells it, is ignored while it is on
    /// disk as this window read or wrote it (changed since, its version on disk
    /// opens like any other file); a file already being read is ignored too; a
    /// path where nothing is, and what cannot be opened, end in
    /// `status` and the open playlist stays. Files handed over one after another
    /// are read and asked about in turn. A playlist chosen after the file was
    /// handed over (new, a folder playlist, saved under a new name, another file)
    /// ends that opening, and so does a change of the file on disk after it was
    /// read; `status` then names the file.
    void openPlaylist(const std::filesystem::path& url);
    /// Opens each of the files a second start (or the command line) hands over, in
    /// the order given, as `openPlaylist` does; `status` names every one that is not
    /// opened, each with why.
    void openHandedOver(const std::vector<std::filesystem::path>& files);
    /// A new untitled playlist, after the switch questions.
    void newPlaylist();
    /// The Save command: the save panel for the untitled playlist, else `saveNow`,
    /// which clears `status` when it succeeds.
    void save();
    /// Writes the working folder and brings the playlist file up to date; false
    /// (with `status` saying why, `isDirty` kept) when it fails. The file work runs
    /// through the busy-work port: the heartbeat goes on, and the call returns once
    /// it is done. An edit made meanwhile stays unsaved. A file that changed on disk
    /// since this window read or wrote it is not written over: the operator is
    /// asked, and Save puts the playlist into a new file through the save panel
    /// (true once it is saved there).
    bool saveNow();
    /// The save nobody asked for (after tags, loudness, the demonstration import):
    /// `saveNow`, unless the playlist file changed on disk since this window read or
    /// wrote it (or is gone); then it is left as it is and `status` says so. It
    /// starts on the main thread, from timers and queued tasks where the window's
    /// event loop must not turn, and its file work (the file's check, the copies
    /// compared with it or taken back, the writes) runs beside the window, which
    /// shows that it saves, while every command acts. While a save runs, or what
    /// waited for one is being done, it comes due once and runs after them. True
    /// when the playlist is saved by the time it returns.
    bool saveAutomatically() { return saveAutomatically(FileWork::started); }
    /// Saves into another file, which then is the open one; false (with `status`
    /// saying why, the open playlist and the target as they were) when it fails.
    /// The open file, however it is reached (a link, another spelling), is saved
    /// in place while it is on disk as this window knows it; changed on disk since,
    /// it is written anew like any other file, as the operator chose. A symbolic
    /// link stays a link: the file it points to is written. The file work runs as
    /// `saveNow`'s does.
    bool saveAs(const std::filesystem::path& target);
    /// Asks before quitting while music plays, then offers to save unsaved changes;
    /// music started or edits made while it asked are asked about in turn. While a
    /// save is under way it asks nothing: the quit waits for the save (`afterSave`),
    /// and `status` says so, naming the disk the save writes to. Quitting without
    /// waiting ends the process before the save does: the playlist file keeps its
    /// last whole version, as a save only ever puts a whole one in place.
    TerminateReply handleTerminateRequest();

    // The heartbeat ---------------------------------------------------------------------

    /// Runs the main queue, services the engine, publishes its state, settles and
    /// advances navigation, mirrors crossfade, stop-after and levels, polls the
    /// devices every 40 ticks, remembers the position every 20 and updates phones.
    void tick();

    // Navigation and resume ---------------------------------------------------------------

    /// The song of the playlist item at the index; null outside the playlist.
    /// Valid until the document next changes.
    const Song* song(std::int64_t index) const;
    void settlePendingNavigation();
    /// Stopped, with a current song played to within 0.05 s of its end.
    bool isAtSongEnd() const;
    /// Goes to the item: cued (played from its start) while playing, else made current.
    void requestJump(std::int64_t index, bool cue);
    /// Chooses the next song; none clears the choice.
    void requestNextSong(std::optional<std::int64_t> index);
    /// Stores the working folder, the current item and the position (to 0.1 s) for
    /// the next start, each only when it changed, through the settings writer;
    /// never with a library override.
    void rememberPlaybackPosition();

    // Transport and playback position ---------------------------------------------------

    std::int64_t currentIndex() const;
    std::optional<std::int64_t> preselectedIndex() const;
    std::optional<std::int64_t> nextTargetIndex() const;
    std::optional<std::int64_t> crossfadeOutgoingIndex() const;
    bool isFullMode() const;
    /// Seconds into the current song's media: a pending jump's song at its start,
    /// unless another song sounds while it is prepared; else the engine's position.
    double playheadSeconds() const;
    /// The song the engine has current (not a pending jump's); null without one.
    const Song* currentSong() const;
    /// The song being prepared; null while none is.
    const Song* preparingSong() const;
    /// The entry whose song is being prepared: the pending jump's when it goes
    /// there, else the first entry of that song; none while no song is prepared.
    std::optional<std::int64_t> preparingIndex() const;
    /// While music plays and the transport waits for another song to be prepared:
    /// the entry of the song the engine still has current, which sounds on (or,
    /// past its end, stands silent) until the chosen song is installed. None
    /// otherwise: nothing sounds, and the chosen song stands at its start.
    std::optional<std::int64_t> soundingIndexWhilePreparing() const;
    double totalSeconds() const { return playlistLengths_.totalSeconds(); }
    /// The lengths of the playlist's entries, worked out once per document change.
    const OrvoPlaylistLengths& playlistLengths() const { return playlistLengths_; }
    double elapsedSeconds() const;
    std::optional<std::int64_t> stopAfterIndex() const;
    /// The song's cached waveform; empty without one.
    const OrvoWaveform& waveform(const Song& song) const;

    void togglePlayPause();
    void fadeOut();
    void toggleStopAfterCurrent();
    void previous();
    void next();
    void movePreselection(std::int64_t delta);
    void jumpToPreselection();
    void play(std::int64_t index);
    void selectFromHeader(std::int64_t index);

    // Song edits (none stops playback) --------------------------------------------------------

    /// The first track's volume, straight to the mixer.
    void setVolume(const Uuid& songID, double linearGain);
    void setTrim(const Uuid& songID, double start, std::optional<double> end);
    /// An absent fade stays as it is.
    void setFade(const Uuid& songID, std::optional<double> fadeIn, std::optional<double> fadeOut);
    void setFadeOnAllSongs(std::optional<double> fadeIn, std::optional<double> fadeOut);
    /// Seeks on every move and at the end of a scrub gesture.
    void scrub(const TimelineScrubEvent& event);
    /// Blanks around the title are dropped and it is stored composed; a blank title,
    /// or the one the song has, changes nothing.
    void rename(const Uuid& songID, const std::string& title);
    /// The playing song takes its new trims and fades at once; another song is
    /// replaced in the engine, a preloaded one keeping its decoded media.
    void pushSongDefinition(const Song& song);

    // Playlist edits and selection ----------------------------------------------------------

    void toggleSkipped(std::int64_t index);
    void moveItem(std::int64_t from, std::int64_t to);
    void setCrossfade(double seconds);
    /// Full mode plays the whole playlist; Single mode stops after each song.
    void setFullMode(bool full);
    void setLoops(bool loops);
    void setEvensLoudness(bool evens);
    /// The playlist's loudness target; −16 LUFS when it has none.
    double loudnessTarget() const;
    void setLoudnessTarget(double lufs);
    /// Every song's loudness gain toward the target (0 dB while evening is off),
    /// handed to the engine; saved at once when nothing else is unsaved.
    void applyLoudnessGains();
    /// Gives the engine the whole document without stopping playback.
    void reloadEngineKeepingTransport();
    bool canSelect(std::int64_t index) const;
    void toggleSelected(std::int64_t index);
    /// Adds the items from the anchor to the index; without an anchor, toggles the index.
    void selectRange(std::int64_t index);
    /// Selects every selectable item, or none when all are selected already.
    void selectAll();
    std::vector<std::int64_t> selectedIndices() const;
    /// Selection mode with nothing selected yet; nothing while it is on already.
    void startSelecting();
    void stopSelecting();
    /// Asks before removing the selected items; nothing without a selection.
    void removeSelected();
    /// Asks before removing the item; `then` runs after a confirmed removal. The
    /// answer acts on the item that was asked about, wherever it then stands.
    void removeItem(std::int64_t index, std::function<void()> then = {});
    void removeConfirmed(std::int64_t index);
    void removeConfirmed(std::unordered_set<Uuid> ids);

    // Sound card, output pair and output trim ----------------------------------------------

    /// The preferred device, else the first one; none when it is not listed.
    std::optional<AudioDeviceInfo> selectedDevice() const;
    /// The edition's output group; null when the document has none.
    const TrackGroup* outputGroup() const;
    /// Loads the playlist into the engine and starts the audio on the chosen card;
    /// the engine starts at the restored item when one is given.
    void startEngine(std::optional<std::int64_t> restoringIndex = std::nullopt);
    /// Stops the audio, selects the chosen card, starts it and follows its rate.
    /// With the device list just read, the card is taken from it without reading it again.
    void applyAudioDevice(bool listJustRead = false);
    /// Re-reads the devices; points the audio at the chosen card when the list
    /// changed and it is not the one running.
    void refreshDevices();
    /// The same with the devices read on a background thread; the heartbeat's way.
    void pollDevices();
    /// Another card: asks first while playing or paused.
    void selectDevice(const std::string& uid);
    void applyDeviceChange(const std::string& uid);
    /// Another output pair: asks first while playing or paused.
    void setOutputs(int left, int right);
    void applyOutputs(int left, int right);
    /// Kept within −24 … +12 dB; not a number gives 0.
    void setOutputTrim(double decibels);
    /// Remembers the document's pair for the device under "orvoPatchByDevice".
    void rememberPatch(const std::string& uid);
    /// The pair remembered for the device; none unless exactly two channel numbers are stored.
    static std::optional<OrvoLibrary::OutputPair> savedPatch(const SettingsStore& settings, const std::string& uid);

    // Phone remote -----------------------------------------------------------------------

    /// Starts the remote (and publishes the document, then its changes at most
    /// every 0.1 s) while it is enabled; stops it otherwise.
    void configureRemote();
    void makeNewRemotePIN();
    /// Runs one command from a phone through the operations above; the rest are ignored.
    void handleRemote(const TransportCommand& command);

    // Keys and questions ---------------------------------------------------------------------

    /// The keyboard control of the window; true when the key was handled.
    bool handleKey(const OrvoKeyEvent& event);
    /// Shows the question and runs the chosen choice's action before returning.
    /// Asked inside the heartbeat, or while another question or file panel is
    /// open, it is shown from the event loop once nothing else is open.
    void ask(const OrvoQuestion& question);

    // Problem reports and the crash check ------------------------------------------------------

    /// The report sheet is shown while this is set; the window sets and clears it.
    bool showsReportSheet() const { return showsReportSheet_; }
    void setShowsReportSheet(bool shows);
    /// Version, System, Device and Sound card ("—" without a selected card), for the sheet.
    std::vector<ProblemReportFormState::Fact> reportFacts() const;
    /// Uploads the operator's report (with the end of the playback log when asked
    /// for and readable) and returns at once; the completion runs on the main queue
    /// with the report number or the error. Nothing comes back once the model is gone.
    void sendProblemReport(std::string description, std::string contact, bool includeLog,
                           ProblemReportSender::Completion completion);
    /// Looks for crash records of this process that are new since the last check,
    /// now and several times over the next minutes, and sends the newest after
    /// asking (unless sending is automatic). Runs once per model: later calls, and
    /// a model without timers, do nothing.
    void checkForCrashes();

    // Adding songs and measuring them --------------------------------------------------------

    /// Songs still to be measured in the running analysis; 0 when none runs.
    std::int64_t loudnessPending() const { return loudnessPending_; }
    /// A background read of song tags is running. Not published.
    bool isReadingTags() const { return isReadingTags_; }
    /// The working folder's waveform cache is being read in the background. Not published.
    bool isReadingWaveforms() const { return waveformLoad_.reading; }
    /// The one way files become songs (the add-songs panel, drops, the
    /// demonstration import): classified in the background, asked about where
    /// some cannot be added or are videos, then copied into the working folder
    /// and added at the index (none: at the end). Ignored while an import runs.
    void importFiles(std::vector<std::filesystem::path> urls, std::optional<std::int64_t> at = std::nullopt);
    /// The add-songs panel; the chosen files are imported at the end of the playlist.
    void promptImport();
    /// What the add-songs panel offers: audio files, videos (also those whose
    /// sound cannot be taken, which are then told apart) and playlist files.
    static std::vector<std::string> importableExtensions();
    /// The lines joined by line breaks; of nine or more, the first seven and a line
    /// saying how many more there are.
    static std::string shortList(const std::vector<std::string>& lines);

private:
    /// Lets tests stand in for what adding songs does to the model's state.
    friend class OrvoModelTestAccess;

    void changed(Property property);
    template <class T>
    void publish(T& field, T value, Property property) {
        if (field == value) return;
        field = std::move(value);
        changed(property);
    }
    /// A sound-card text goes to `soundCardStatus`, every other to `status`; each
    /// is kept to be shown again in another language.
    void setStatus(LocalizedText text, bool fromSoundCard = false);
    /// Shows both status texts in the current language.
    void showStatusTexts();
    void setDirty() {
        switches_.noteEdit();
        publish(isDirty_, true, Property::isDirty);
    }
    /// Submits Play, counted as a start of the music.
    void submitPlay();
    /// Sets `status` and answers true while songs are being added: the open
    /// playlist cannot be replaced or moved until they are in.
    bool refusesWhileImporting();
    /// What `refusesWhileImporting` says.
    static LocalizedText stillAddingSongs();
    std::optional<std::int64_t> indexOfItem(const Uuid& itemID) const;
    Song* mutableSong(const Uuid& songID);
    /// Edits the document as one published change.
    template <class Edit>
    void changeDocument(Edit&& edit) {
        edit(document_);
        documentDidChange();
    }
    void setDocument(ShowDocument document);
    /// Reports the change and passes it on to the phone remote.
    void documentDidChange();
    /// Takes what the heartbeat reads of the document from it anew: the songs by id
    /// and the lengths of the playlist's entries.
    void indexDocument();
    void scheduleDocumentPublish();
    /// Applies the change to the edition's playlist and marks the document dirty;
    /// false (nothing changed) without one.
    bool updatePlaylist(const std::function<void(Playlist&)>& change);
    const Playlist* playlist() const { return OrvoLibrary::playlist(document_); }
    bool isPlaying() const { return snapshot_.state == TransportState::playing; }
    Date now() const { return ports_.now(); }
    /// A task for the scheduler that does nothing once the model is gone.
    std::function<void()> whileAlive(std::function<void()> task) const;
    /// Stores a setting; a store that cannot write keeps the value for this run.
    void store(const std::function<void(SettingsStore&)>& write);
    bool hasLibraryOverride() const { return ports_.environment.libraryFolder.has_value(); }

    // Playlist files and saving.
    /// Creates the folder of the working folders, tagged so that backups leave it out.
    static void createOpenRoot(const std::filesystem::path& root);
    /// "<key>.stamp" beside the working folder "<key>.cadenzio".
    static std::filesystem::path stampFile(const std::filesystem::path& working);
    /// The stamp of a file as the identity shows it; none without one.
    static std::optional<std::string> stampOf(const std::optional<FileIdentity>& identity);
    /// Whether a stamp read back names the file whose stamp is `stamp`: the same
    /// text; with digests on both sides the same size and digest, whatever the time
    /// (as `FileIdentity` compares them); or its size and time alone, as stamps were
    /// written before.
    static bool stampHolds(const std::string& saved, const std::string& stamp);
    /// Writes the stamp atomically beside the working folder; write errors are ignored.
    static void storeStamp(const std::string& stamp, const std::filesystem::path& working);
    /// The path made absolute, without "." and ".." and without a trailing separator.
    static std::filesystem::path standardizedPath(const std::filesystem::path& path);
    using Switch = OrvoPlaylistSwitches::Switch;
    using AfterConsent = std::function<void(const Switch&)>;
    /// Runs the action once nothing it would stop or lose is left that the
    /// operator was not asked about: the music playing (the stop question), then
    /// unsaved changes (the save question), each judged again after every answer.
    /// The action gets the switch with what the operator agreed to; an answer
    /// stops nothing itself: the music plays on until the switch acts
    /// (`replaceOpenPlaylist`), and a switch that ends without acting leaves it.
    void whenFreeToSwitch(Switch pending, AfterConsent action);
    void confirmStopIfPlaying(Switch pending, AfterConsent then);
    void confirmSaveIfDirty(Switch pending, AfterConsent then);
    /// The switch acts: the music the operator agreed to stop stops now, and the
    /// working folder becomes the open playlist in place of the open one.
    /// The opening's look at the folder's copies (`copiesLook`) is the first save's last look.
    void replaceOpenPlaylist(const Switch& agreed, const std::filesystem::path& bundle,
                             const std::optional<std::filesystem::path>& file, std::optional<FileIdentity> fileAsKnown,
                             const FileDrive& drive = {}, std::set<std::string> damagedMedia = {},
                             std::optional<CopiesLook> copiesLook = {});
    /// Save As, chosen as `choice`; saving onto the file `beingOpened` (however it
    /// is reached) is refused, and `status` says why. The target, and the open file
    /// where the target is it, are looked at beside the window before anything is written.
    bool saveAs(const std::filesystem::path& target, const Switch& choice,
                const std::optional<std::filesystem::path>& beingOpened);
    /// What Save As found at its target, and of the open file, before it wrote.
    struct TargetLook;
    /// The save panel of the save question before the file `beingOpened` (none:
    /// no file) is opened: saving onto the file being opened, however it is
    /// reached, is refused (`status` says why). The name it proposes and the folder
    /// it starts in follow what the last look at the open file found.
    void promptSaveAs(const std::function<void(bool)>& completion,
                      const std::optional<std::filesystem::path>& beingOpened);
    /// The file a save to the path writes: the path itself, or the file a symbolic
    /// link there points to, so that the link stays a link.
    static std::filesystem::path fileWrittenAt(const std::filesystem::path& path);
    /// Whether a save to both paths writes one name in one folder, however the
    /// folder is reached (a linked folder, a bind mount) and through symbolic links
    /// that are the file itself; another name of the same file (a hard link) is
    /// another name, which a save to it writes.
    static bool savesToSameName(const std::filesystem::path& a, const std::filesystem::path& b);
    void openLegacyFolder(const std::filesystem::path& folder, const Switch& choice);
    /// Why a path is not opened, and whether the text names it.
    struct Refusal {
        LocalizedText text;
        bool namesFile = true;
    };
    /// Starts opening the path as `openPlaylist` describes; what keeps it from
    /// opening is returned, not shown.
    std::optional<Refusal> startOpening(const std::filesystem::path& url);
    /// Unpacks and checks the file in the background while the open playlist plays
    /// on, then asks the switch questions and makes it current.
    void openPlaylistFile(const Switch& opening);
    /// What the reading of a file being opened left for the main thread; its fresh
    /// unpacking goes with it unless it was put in place.
    using OpeningRead = std::shared_ptr<PreparedFolder>;
    /// Shows why the file could not be opened, or hands the switch questions to the
    /// event loop, unless the opening gives way.
    void finishOpening(Switch opening, const OpeningRead& prepared, const LocalizedText& failure);
    /// Asks the switch questions and makes the file's folder current, once it has
    /// checked again what is open, what was chosen meanwhile and the file itself.
    void askToSwitchTo(const Switch& opening, const OpeningRead& prepared);
    /// Whether the opening gives way: a playlist chosen later took effect (which
    /// `status` says), the file is open already as this window knows it, or songs
    /// are being added (which says so).
    bool openingGivesWay(const Switch& opening);
    /// Whether the file is still as it was read; when not, `status` says it was not opened.
    bool isStillAsRead(const Switch& opening);
    /// Shows a text about an opening: beside what was said about files chosen with
    /// it or after it, else in place of what `status` said.
    void sayAboutOpening(const Switch& opening, LocalizedText text);
    /// Whether the file is among those being read.
    bool isBeingRead(const std::filesystem::path& file) const;
    /// Publishes the card of the file being read, unless a question or panel is open.
    void showOpeningCard();
    /// The save question's text about the open file, which changed on disk, for a
    /// question that offers "Don’t save" or not.
    std::string changedOnDiskText(bool offersDontSave) const;
    /// The device of the folder as it is now; none when it cannot be looked at (it is gone).
    static std::optional<std::uint64_t> folderDevice(const std::filesystem::path& folder);
    /// "Could not save the playlist: “<file>” cannot be read. Use Save As…".
    static LocalizedText cannotBeReadText(const std::filesystem::path& file);
    /// Whether the path names the open file (its name, or the same file however the
    /// path reaches it), on disk as this window knows it (or as a save cut short may
    /// have left it, which is known from then on): opening it has nothing new to
    /// open. Only the path is looked at, never the open file's own name.
    bool isOpenFileAsKnown(const std::filesystem::path& path);
    /// Whether the path, whose file stands as `now`, names the open file: its name
    /// however spelled, or the same file reached another way. The open file's own
    /// name is not looked at, so that a drive that does not answer holds nothing here.
    bool namesOpenFile(const std::filesystem::path& path, const std::optional<FileIdentity>& now) const;
    /// The open file as this window just read or wrote it, on `drive`; what the
    /// status said about it having changed on disk holds no more.
    void knowOpenFile(std::optional<FileIdentity> file, const FileDrive& drive);
    /// The open file as the last look at it (a save's file work) found it, against
    /// how this window knows it, and whether its drive was gone: what the window
    /// answers from where it may not look at the file itself.
    struct OpenFileSeen {
        OrvoPlaylistSwitches::OpenFile file = OrvoPlaylistSwitches::OpenFile::asKnown;
        bool driveGone = false;
    };
    /// Deletes a working folder in the "Open" folder with its stamp; errors are ignored.
    static void removeWorkingFolder(const std::filesystem::path& working);
    /// The question port's answer to a dialog that runs no actions of its own.
    std::optional<std::size_t> present(const OrvoQuestion& question);
    /// Runs `show` (a question or a file panel) counted as open: nothing else the
    /// model asks opens over it, no card of a file being read shows behind it, and
    /// what waited is handed to the event loop after.
    template <class Show>
    auto whileModal(Show&& show) {
        struct Open {
            OrvoModel& model;
            explicit Open(OrvoModel& owner) : model(owner) {
                ++model.modalDepth_;
                model.showOpeningCard();
            }
            ~Open() {
                if (--model.modalDepth_ > 0) return;
                model.showOpeningCard();
                model.postEventLoopTurn();
            }
        } open(*this);
        return show();
    }
    /// Runs the task at once where a question may open, else from the event loop
    /// once no question or file panel of the model is open and no save writes the
    /// playlist file: the way the heartbeat, the main queue's tasks and timers
    /// reach a question, so that the heartbeat runs on while it is open. Tasks run
    /// in the order given.
    void whenAskable(std::function<void()> task);
    /// Asks a question about the open playlist: when its turn comes and another
    /// playlist has been opened since it was raised, it is not asked and `ifGone`
    /// runs instead.
    void askAboutOpenPlaylist(const OrvoQuestion& question, std::function<void()> ifGone);
    /// Runs the task from the event loop once no question or file panel of the
    /// model is open and no save writes the playlist file, after the tasks given
    /// before it.
    void inEventLoop(std::function<void()> task);
    void postEventLoopTurn();
    void runEventLoopTasks();
    /// Writes the document into the working folder; a failure names `file`, the file being saved.
    bool writeWorkingFolder(const std::filesystem::path& file);
    void pruneUnusedMedia();
    /// How a save waits for its file work, which runs beside the window either way
    /// (on this thread without the busy-work port): a save the operator asked for
    /// waits in an event loop of its own; an automatic one, which timers and queued
    /// tasks start, where no event loop may turn, starts the work and returns, and
    /// ends from the main queue once the work is done.
    enum class FileWork { waitedFor, started };
    /// Who a save of the open playlist into its file is for, and what is offered
    /// when the file changed on disk.
    struct OpenFileSave {
        /// Asked for by the operator: its file work is waited for, and a file that
        /// changed on disk is asked about. Else a save nobody asked for, whose file
        /// work is started (the file's check among it), which leaves such a file (or
        /// a file gone) as it is and says so in `status`.
        bool asked = true;
        /// The operator was told already that the file changed on disk: Save goes
        /// to the save panel at once.
        bool toldOfChange = false;
        /// The operator was told that the file is gone and chose to save it there anew.
        bool toldOfGone = false;
        /// The file being opened in the open playlist's place, which the save
        /// panel does not save onto.
        std::optional<std::filesystem::path> beingOpened;
        /// Where given (a switch, a quit), the question also offers "Don’t save",
        /// which gives the changes up into it.
        OrvoPlaylistSwitches::Consent* consent = nullptr;
        /// How a save nobody asked for waits for its file work.
        FileWork automaticWork = FileWork::started;
    };
    /// Every save of the open playlist into its file comes here and passes the one
    /// check, which its file work makes beside the window: the file on disk is still
    /// the one this window read or last wrote (or, for a save the operator asked
    /// for, is gone: nothing is written over, but where its drive seems removed the
    /// operator is asked first).
    /// Changed on disk, it is never written over unasked: the operator is asked
    /// whether to save the changes ("changed on disk…"), Save puts them into a new
    /// file through the save panel, and Cancel leaves everything as it is. True
    /// when what waits for the save may go on: the playlist is saved, or its
    /// changes were given up.
    bool saveIntoOpenFile(const OpenFileSave& save);
    /// What a save the operator asked for does once its file work found another
    /// version at the open file's name: asks whether to put the changes into a new
    /// file there and then. True as `saveIntoOpenFile`.
    bool askAboutChangedFile(const OpenFileSave& save);
    /// Asks what to do with the open file, which is gone while its drive seems
    /// removed: save there anew, save into another file, or not at all. What was
    /// answered is judged again when it acts. True as `saveIntoOpenFile`.
    bool askAboutGoneFile(const OpenFileSave& save);
    /// Writes the working folder and brings the playlist file up to date: the file
    /// as this window knows it, or, where the operator chose to save it there anew
    /// (`toldOfGone`), a new one where nothing is. Its file work looks at the file
    /// right before it writes it, and writes it through what it looked at; when
    /// another file took its place by then, or while it was written, nothing of it
    /// is taken for this window's own: the playlist stays unsaved and `status` says
    /// so, or, for a save the operator asked for, what was found at the name is
    /// judged on the main thread, and the file work runs again or the operator is
    /// asked. True when the playlist is saved by the time it returns (a started
    /// save ends later).
    bool saveInPlace(const OpenFileSave& save);
    /// A save in place of the open playlist: what the main thread gave its file
    /// work, and what that work found and did.
    struct InPlaceSave;
    /// The file work of a save in place: touches nothing of the model's but the
    /// waveform writer. Any thread.
    void writeInPlace(InPlaceSave& save);
    /// Tells what a save in place did, on the main thread once its file work has
    /// ended, judging again the playlist it was for; true when it saved it.
    bool endSaveInPlace(InPlaceSave& save);
    /// A save of the open file failed as the file's drive went away: nobody can
    /// look at what it left before the drive is back, so that the file is known as
    /// it was or as `writing`, the version the save was putting in place once it got
    /// that far; `status` says so. False, as a failed save.
    bool driveRemovedDuringSave(const std::filesystem::path& file, std::optional<FileIdentity> writing);
    /// What a save into a file on a drive removed meanwhile tells: whether the
    /// changes reached the drive where that is known.
    static LocalizedText driveRemovedText(const std::filesystem::path& file, bool changesNotOnIt);
    /// Runs the file work of a save beside the window through the busy-work port,
    /// counted as open like a dialog and with `isSaving` set, then lets the tasks
    /// held meanwhile run; on this thread at once without the port.
    void writeFiles(const std::function<void()>& work);
    /// What every end of a save's file work does first: `isSaving` goes, and so
    /// does what `status` said only while it ran, and a quit's wait for it.
    void endFileWork();
    /// Starts the file work of a save beside the window through the busy-work port
    /// and returns, with `isSaving` set until `then` has run on the main thread
    /// (from the main queue, or at once where the work ended before the call
    /// returned), given what the work threw; then lets the tasks held meanwhile run.
    void startFileWork(std::function<void()> work, std::function<void(std::exception_ptr)> then);
    /// Runs the task at once, or once the save that is writing the playlist file
    /// has ended: what would change the document or write into the working folder
    /// meanwhile (the background pools' results, the phone's edits; an automatic
    /// save comes due instead, see `saveAutomatically`). Held tasks run in the
    /// order given, and before anything replaces the open playlist or quits: they
    /// belong to the playlist they were meant for.
    void afterSaving(std::function<void()> task);
    /// Runs the held tasks now, unless a save is under way; then the automatic save
    /// that came due meanwhile, once for all of them, its file work waited for
    /// as `dueSave` says: where a switch or a quit is about to act, what was meant
    /// for the open playlist is in its file first.
    void runHeldTasks(FileWork dueSave = FileWork::started);
    /// The automatic save, its file work started or waited for.
    bool saveAutomatically(FileWork fileWork);
    /// Sets the task aside until the event loop turns with no save under way:
    /// true while a save is writing the playlist file.
    bool waitsForSave(std::function<void()> again);
    /// While a save runs, the operator's commands that would write the playlist
    /// file or replace the playlist (a save, an opening, a new playlist, songs
    /// added, a removal by key) are not taken: true then, and `status` says why
    /// until the save ends.
    bool refusesWhileSaving();
    /// The playlist-file text for a package failure of the file.
    static LocalizedText playlistFileProblem(const std::filesystem::path& file, const ShowPackageError& error);
    /// The media of the document that the working folder lost and could not take
    /// back from the playlist file, each path as the file names it ("media/…").
    struct LostMedia {
        std::set<std::string> lost;
        /// Those the file holds an entry for (a save carries it over).
        std::set<std::string> held;
        /// Those whose entry in the file failed its check.
        std::set<std::string> damaged;
        /// The file is there, but its index cannot be read: nothing of it is known.
        bool fileUnreadable = false;
        /// The file was asked for what the folder lost; `damaged` is what it holds damaged.
        bool fileWasRead = false;
        /// The look at the folder's copies, once the file was read for it.
        std::optional<CopiesLook> look;
    };
    /// Takes back from the playlist file open at `file` (none: the untitled
    /// playlist) the media of the `referenced` paths (relative to the media folder)
    /// that the working folder lost, or holds in another version than the file
    /// does (the folder's copy is the file's own: someone else changed it; one
    /// changed since the look `before` began and not as it found it is compared
    /// byte for byte), all but those `added` since the file was written; and tells
    /// what stays lost. Only a file of the folder's own is a copy
    /// (`PackedFile::openOwn`): a link or a folder in its place is not, as the
    /// packer sees it. Touches no model state: any thread.
    static LostMedia restoreLostMedia(const std::set<std::string>& referenced, const std::filesystem::path& bundle,
                                      const FileHandle* file, const std::set<std::string>& added,
                                      const CopiesLook& before);
    /// The last look at the working folder's copies (`look`, a save's or the
    /// opening's), else one as if it began when the folder's stamp was written (by
    /// the last save or opening), else ever: a change to a copy since is not known
    /// to the window. Any thread.
    static CopiesLook lastLookAtCopies(const std::optional<CopiesLook>& look, const std::filesystem::path& bundle);
    /// What the playlist file holds damaged of it, once it was read.
    void noteDamagedMedia(const LostMedia& media);
    /// The status text of what a save in place, or into a new file (`intoNewFile`),
    /// could not give back.
    static LocalizedText lostMediaText(const LostMedia& media, bool intoNewFile = false);
    /// "media/<path>": where the playlist file keeps a media file.
    static std::string packedMediaPath(const std::string& mediaRelativePath);
    /// The media paths among paths as the playlist file names them.
    static std::set<std::string> mediaPathsIn(const std::set<std::string>& packedPaths);
    /// Why a song's media file cannot play, as its lane says it.
    struct MediaIssue {
        LocalizedText text;
        /// Missing because its copy in the playlist file failed its check.
        bool damagedInFile = false;
    };
    /// The issue of a media file of the working folder's media folder; none when it can be
    /// read. Missing audio that the playlist file holds damaged is said to be so.
    static std::optional<MediaIssue> mediaIssue(const std::filesystem::path& media, const std::string& relativePath,
                                                bool damagedInFile);
    /// Checks every song's media file in the working folder, and its length against
    /// what a song may hold here, and publishes the issues.
    void checkMedia();
    /// The rate the engine decodes songs at: that of the output, or the playlist's before one runs.
    double songSampleRate() const;
    /// Tells the engine why audio that the playlist file holds damaged is missing,
    /// so that what it loads says what the lanes say.
    void tellEngineOfDamagedMedia();
    /// The media issues with the engine's issue of the current song, published.
    void publishSongIssues();

    // Start-up steps.
    void takeReleaseNotes();
    void takeRemotePIN();
    void openLastPlaylist();
    /// The document of the folder; a fresh one (saved there) when it cannot be
    /// read, after the unreadable folder was moved aside.
    ShowDocument loadFolder(const std::filesystem::path& bundle);
    /// Reads the working folder's waveform cache in the background; each lane draws
    /// its waveform once it is in. Measuring and writing the cache wait for it.
    void loadWaveforms();
    /// The cache read in; waveforms measured meanwhile are kept.
    void adoptLoadedWaveforms(std::map<std::string, OrvoWaveform> loaded);
    /// The part of the start-up that the window's first paint does not wait for:
    /// the audio, the remembered position, the phone remote, the crash check, the
    /// key monitor, the display-awake activity, the heartbeat and the measuring.
    void startRunning();
    /// Renames an unreadable working folder beside itself, dated; its new path, or none.
    std::optional<std::filesystem::path> moveAside(const std::filesystem::path& bundle) const;
    struct ResumePoint {
        std::int64_t index = 0;
        double seconds = 0;
    };
    std::optional<ResumePoint> rememberedPosition() const;
    void restorePlaybackPosition(const std::optional<ResumePoint>& resume);
    void startHeartbeat();

    /// Hands the document to the engine without decoding on this thread; the
    /// start item is decoded in the background and made current by the heartbeat.
    void loadEngine(std::optional<std::int64_t> restoringIndex);
    /// The heartbeat's look at the running card: lost, stalled, or calling again.
    void watchSoundCard();
    void noteLostDevice();
    /// Publishes what the sound card's status says now.
    void publishSoundCardStatus();
    void adoptDeviceList(std::vector<AudioDeviceInfo> devices);
    void mirrorEngineState();
    /// Publishes the engine's snapshot now, with what the heartbeat does on a
    /// change: pending jumps settle, a song that ran out moves on to the next.
    void adoptEngineSnapshot();
    void publishSnapshot(const TransportSnapshot& snapshot);
    /// Keeps the update driver busy while the published transport plays or is paused.
    void mirrorTransportToUpdater();
    void installRemoteCallbacks(SyncServer& server);
    void setStopAfter(const std::optional<Uuid>& itemID);

    // Adding songs and measuring them.
    /// One song's measurement: its file and whether it is mono.
    struct AnalysisJob {
        Uuid songID;
        std::string mediaPath;
        std::filesystem::path url;
        bool isMono = false;
    };
    /// The measuring and tag reading of one working folder; another folder ends it.
    struct AnalysisRun {
        std::uint64_t generation = 0;
        std::stop_source stop;
        AnalysisRun() = default;
        AnalysisRun(const AnalysisRun&) = delete;
        AnalysisRun& operator=(const AnalysisRun&) = delete;
        ~AnalysisRun() { stop.request_stop(); }
    };
    struct ImportRun;
    void confirmImport(std::vector<OrvoImportItem> items, std::optional<std::int64_t> at);
    void runImport(const std::vector<OrvoImportItem>& items, std::optional<std::int64_t> at);
    void applyCopies(ImportRun& run);
    /// Reads the tags of the songs that have none, then measures the songs that
    /// lack loudness or a waveform, on every core; the results are applied as they come.
    void scanMissingMedia();
    void readMissingTags();
    void applyScan(const AnalysisJob& job, const std::optional<OrvoMediaScan::Result>& result);
    /// Ends the measuring and tag reading of the working folder being left.
    void cancelAnalysis();
    /// Writes "waveforms-v2.json" for the songs of the document, on the writer's thread.
    void saveWaveforms();
    /// Fills an empty playlist from the folder named in the environment, then
    /// sets Full mode, a crossfade, trims and one volume and saves.
    void importDemoIfRequested();
    void finishDemoImportWhenCopied();

    OrvoModelPorts ports_;
    /// Lets scheduled tasks tell whether the model still exists.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::function<void(Property)> onChange_;
    /// The engine's and the phone remote's way to the main thread; run by the heartbeat.
    ManualMainQueue mainQueue_;
    PlaybackEngine engine_;
    /// Reads the device list for the heartbeat, which never waits for it.
    BackgroundQueue deviceReader_{BackgroundQueue::Priority::utility, 1};
    bool isReadingDevices_ = false;
    /// Unpacks playlist files being opened; their results come back on the main queue.
    BackgroundQueue fileWorker_{BackgroundQueue::Priority::userInitiated, 1};
    /// Writes the resume position for the heartbeat, which never waits for the file.
    OrvoSettingsWriter resumeWriter_{ports_.settings};
    /// The resume position last handed to the writer (or found stored).
    struct HandedResume {
        std::optional<std::string> item;
        double seconds = 0;
        std::optional<std::string> folder;
    };
    std::optional<HandedResume> handedResume_;

    ShowDocument document_;
    FirstWithIDIndex<Song> songsByID_;
    OrvoPlaylistLengths playlistLengths_;
    TransportSnapshot snapshot_;
    std::optional<PendingIndex> pendingCurrentIndex_;
    std::optional<PendingNextSong> pendingNextSong_;
    std::optional<Uuid> preparingSongID_;
    std::vector<AudioDeviceInfo> outputDevices_;
    std::optional<std::string> activeDeviceUID_;
    std::vector<double> outputPeaks_{0, 0};
    std::vector<double> patchLevels_;
    std::optional<CrossfadeOutgoing> crossfadeOutgoing_;
    std::optional<Uuid> stopAfterItemID_;
    /// Whether the last play or pause asked for by `togglePlayPause` was a play,
    /// until the snapshot shows what the engine made of it.
    std::optional<bool> askedToPlay_;
    bool isDirty_ = false;
    std::unique_ptr<OrvoDisplayAwake::Activity> awakeActivity_;
    bool remoteEnabled_ = false;
    std::string remotePIN_;
    std::int64_t remoteClientCount_ = 0;
    bool remotePairingStopped_ = false;
    std::optional<ImportProgress> importProgress_;
    std::optional<std::string> openingName_;
    bool isSaving_ = false;
    bool quitWaitsForSave_ = false;
    /// Where the disk the save under way writes to is mounted, as the last look at
    /// that disk found it; none when that is not known.
    std::optional<std::filesystem::path> savingToDisk_;
    /// What waits for the save under way to end (`afterSaving`).
    std::deque<std::function<void()>> heldWhileSaving_;
    /// An automatic save came due while a save ran or held tasks were run: one runs
    /// once they are done.
    bool automaticSaveDue_ = false;
    /// The held tasks are being run.
    bool runsHeldTasks_ = false;
    /// The playlists chosen in place of the open one, and what the operator agreed to.
    OrvoPlaylistSwitches switches_;
    std::shared_ptr<SyncServerSecurity> syncSecurity_;
    /// Forwards document changes to the remote server while it is enabled.
    bool publishesDocument_ = false;
    bool documentPublishScheduled_ = false;
    LocalizedText statusText_;
    std::string status_;
    /// `status` says the open file changed on disk or is gone, and was not saved over.
    bool statusWarnsOfOpenFile_ = false;
    /// `status` says what holds only while the save under way runs (a command
    /// refused, a quit waiting for it): it goes when the save ends.
    bool statusLastsWhileSaving_ = false;
    /// The device of the open file's folder when this window last read or wrote the
    /// file; none when it could not be looked at.
    std::optional<std::uint64_t> openFileFolderDevice_;
    /// Where the disk of the open file's folder is mounted, as this window last
    /// looked; none when that is not known.
    std::optional<std::filesystem::path> openFileDisk_;
    OpenFileSeen openFileSeen_;
    /// How many playlists had been chosen when `status` was last said: an opening
    /// clears only what was said before it was chosen.
    std::uint64_t statusSaidAfter_ = 0;
    LocalizedText soundCardStatusText_;
    /// Losing the card paused the music, and the transport still stands in that pause.
    bool lossPausedMusic_ = false;
    std::string soundCardStatus_;
    /// Songs whose media file the working folder lacks or cannot read, or that
    /// is too long for this computer to hold.
    std::map<Uuid, MediaIssue> mediaIssues_;
    /// Media paths whose entry in the open playlist file failed its check.
    std::set<std::string> damagedMedia_;
    /// Media paths of songs added since the playlist file was last written: their
    /// files in the working folder are new, whatever the file holds at their paths.
    std::set<std::string> mediaAddedSinceSaved_;
    /// The last look at the working folder's copies, a save's or the opening's: a
    /// copy changed since and not as it found it is compared with the playlist file
    /// at the next save. None until one looked for the open playlist.
    std::optional<CopiesLook> copiesLook_;
    /// The heartbeat is running: nothing it reaches opens a dialog.
    bool isInHeartbeat_ = false;
    /// Questions and file panels of the model that are open.
    int modalDepth_ = 0;
    /// Tasks waiting for the event loop, and whether a turn of it is asked for.
    std::deque<std::function<void()>> eventLoopTasks_;
    bool eventLoopTurnPosted_ = false;
    std::map<Uuid, std::string> songIssues_;
    std::map<std::string, OrvoWaveform> waveforms_;
    std::filesystem::path libraryFolder_;
    std::filesystem::path bundleURL_;
    std::optional<std::filesystem::path> playlistFileURL_;
    std::optional<std::string> suggestedName_;
    std::filesystem::path openRoot_;
    std::filesystem::path untitledBundleURL_;
    AppTheme theme_ = AppTheme::dark;
    std::optional<WhatsNew::Notes> pendingWhatsNew_;
    std::optional<WhatsNew::Notes> whatsNew_;
    bool sendsCrashReportsAutomatically_ = false;
    // Problem reports and the crash check.
    bool showsReportSheet_ = false;
    std::shared_ptr<const OrvoReportComposer> reportComposer_ = std::make_shared<const OrvoReportComposer>(
        OrvoReportComposer::Sources{[this] { return selectedDevice(); }, AudioPlaybackDiagnostics::logFileURL()});
    /// Its uploads end, and hand nothing more to the main queue, before the queue goes.
    ProblemReportSender reportSender_{CurlHttpClient::shared(),
                                      [this](std::function<void()> task) { mainQueue_.post(std::move(task)); },
                                      ports_.reportEndpoint};
    std::unique_ptr<OrvoCrashCheck> crashCheck_;
    AppLanguage language_ = AppLanguage::english;
    std::int64_t devicePollCounter_ = 0;
    bool isSelecting_ = false;
    std::unordered_set<Uuid> selectedItemIDs_;
    std::optional<Uuid> selectionAnchor_;
    /// The pools' way to the main thread: through the main queue, their results
    /// held while a save writes the playlist file (`afterSaving`), so that the
    /// document and the working folder stay what is being saved.
    class PoolResults final : public MainQueue {
    public:
        explicit PoolResults(OrvoModel& model) : model_(model) {}
        void post(std::function<void()> task) override;

    private:
        OrvoModel& model_;
    };
    PoolResults poolResults_{*this};
    /// Classifies and copies offered files; measures songs and reads their tags.
    /// Both run behind every decode for playback, at the lowest priority.
    OrvoWorkPool importWorkers_{poolResults_, BackgroundQueue::Priority::background};
    OrvoWorkPool analysisWorkers_{poolResults_, BackgroundQueue::Priority::background};
    /// Declared after the pools: it asks the running measurements to stop before
    /// the pools wait for them.
    AnalysisRun analysis_;
    /// Writes "waveforms-v2.json" off the main thread.
    OrvoWaveformCacheWriter waveformWriter_;
    /// The cache of the working folder is being read; what waits for it.
    struct WaveformLoad {
        bool reading = false;
        bool scanWaits = false;
        bool saveWaits = false;
    };
    WaveformLoad waveformLoad_;
    /// The media paths whose waveforms, as they are in memory, the cache file holds
    /// and nothing else; none when that is not known. A save that would write
    /// the same leaves the file alone.
    std::optional<std::set<std::string>> cachedPaths_;
    std::int64_t loudnessPending_ = 0;
    bool isReadingTags_ = false;
    /// Declared last: it stops, and its callbacks end, before anything they reach goes.
    std::unique_ptr<SyncServer> syncServer_;
};

} // namespace cadenzio
