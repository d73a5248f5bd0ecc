// The one object that plays the active playlist of a show document on an output
// device. The application creates it once, keeps it for its whole life and
// drives it from its main thread; the output device's callback drives it from
// the render thread.
//
// Threads. The main thread calls every operation unless one says otherwise, and
// pumps the main queue the engine was given. The render thread runs one render
// cycle per device buffer; while no device runs, the main thread's tick runs the
// same cycle through `serviceTransport`. Songs are decoded on a background queue
// at the transport's priority (the music waits for every song decoded there:
// the commands', the next song's, the current one's again), each decode seeing
// only an immutable decode context. A decode serves everyone who waits for its
// inputs at once, and stops between two pieces of sound once nobody waits for
// it any more or the engine goes.
//
// The render thread never decodes, allocates or frees: songs reach it prepared,
// with their MIDI and timecode players built; a load it cannot serve from a
// prepared, preloaded or current song plays silence while the main thread
// decodes the song and installs it; a current song decoded again (its media, the
// rate or the folder changed) plays on meanwhile and is handed over where the
// music has got to; document edits, which copy the document, are
// applied on the main thread, and every object the render thread may hold is
// also kept alive by the main thread, which hands it to a release thread once
// the render thread has let go.
//
// Locks. The render state (current, preloaded and outgoing songs, the playlist,
// the counters of count-in, ramps, fade-out and crossfade, scratch buffers) sits
// under the render lock, which the render cycle holds for its whole run and the
// main thread takes for its short hand-overs (never across a decode, a file, a
// callback or a copy of the document: new state is built before the lock is
// taken and handed over by pointer). Under it, in this order, the mix-state
// lock guards the published document; then come leaf locks each held for a
// copy or a few stores: the snapshot (recursive), peaks, scrub, audition loop,
// crossfade status, preload, stop-after, and the clock's own. Callbacks run
// after every engine lock is released.
#pragma once

#include "audio/device/AudioDeviceInfo.hpp"
#include "audio/device/AudioDeviceSystem.hpp"
#include "audio/device/AudioOutputEngine.hpp"
#include "audio/engine/EngineEvents.hpp"
#include "audio/engine/PendingJump.hpp"
#include "audio/engine/RenderRequests.hpp"
#include "audio/engine/RenderTiming.hpp"
#include "audio/engine/SongPlayers.hpp"
#include "audio/engine/TransportCommandQueue.hpp"
#include "audio/engine/media/TrackWaveformCache.hpp"
#include "audio/engine/song/DecodedSongMedia.hpp"
#include "audio/engine/song/LoadedSong.hpp"
#include "audio/engine/song/SongDecodeContext.hpp"
#include "audio/engine/song/SongPreparation.hpp"
#include "audio/engine/threading/BackgroundQueue.hpp"
#include "audio/engine/threading/KeepAlivePool.hpp"
#include "audio/engine/threading/MainQueue.hpp"
#include "audio/midi/MIDIContentSummary.hpp"
#include "audio/timecode/LTCGenerator.hpp"
#include "core/automation/AutomatableParameter.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/localization/LocalizedText.hpp"
#include "core/model/Playlist.hpp"
#include "core/model/PlaylistAdvanceMode.hpp"
#include "core/model/ShowDocument.hpp"
#include "core/model/TrackGroup.hpp"
#include "core/transport/FadeOutEnd.hpp"
#include "core/transport/SynchronizedClock.hpp"
#include "core/transport/TransportCommand.hpp"
#include "core/transport/TransportSnapshot.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace cadenzio {

class MIDIOutput;

class PlaybackEngine final {
public:
    /// Output channels that have a meter.
    static constexpr std::size_t meteredChannelCount = 64;
    /// Groups that have a meter, each with a left and a right level.
    static constexpr std::size_t meteredGroupCount = 64;

    /// Makes the engine's MIDI output; null when there is none (the engine then
    /// plays without MIDI and timecode output). Called once, when the first song
    /// that sends MIDI is prepared or the first test message is sent.
    using MIDIOutputFactory = std::unique_ptr<MIDIOutput> (*)();
    /// The system's MIDI output, or none when it cannot be created.
    static std::unique_ptr<MIDIOutput> systemMIDIOutput();
    static std::unique_ptr<MIDIOutput> noMIDIOutput();

    /// Decodes the media of a song, giving up with DecodeStopped once the stop is
    /// requested: `SongPreparation::decodeSongMedia`, or a stand-in a test controls.
    using SongMediaDecoder = std::function<DecodedSongMedia(const SongDecodeContext& context, std::stop_token stop)>;

    /// `(song, bundle URL)`: a song became current, or the next song was preloaded.
    using SongCallback = std::function<void(const Song& song, const std::optional<std::filesystem::path>& bundleURL)>;

    struct LoadedSongMemory {
        std::int64_t bytes = 0;
        std::int64_t audioTrackCount = 0;
        bool operator==(const LoadedSongMemory&) const = default;
    };

    struct CrossfadeStatus {
        Uuid songID;
        std::int64_t samplePosition = 0;
        bool operator==(const CrossfadeStatus&) const = default;
    };

    /// An engine whose output driver runs at 48000 Hz with 512-frame buffers on
    /// the given devices. Starts no device, loads nothing and logs nothing.
    explicit PlaybackEngine(MainQueue& mainQueue, AudioDeviceSystem& devices = AudioDeviceSystem::shared(),
                            MIDIOutputFactory makeMIDIOutput = systemMIDIOutput,
                            SongPlayers::DestinationLookup destinationLookup = systemDestinationLookup,
                            SongMediaDecoder decodeMedia = SongPreparation::decodeSongMedia);
    /// Stops the output device before anything else goes, so that no callback
    /// reaches an engine that is being taken apart, and stops every decode under
    /// way between two pieces of sound, so that it is not waited for.
    ~PlaybackEngine();
    PlaybackEngine(const PlaybackEngine&) = delete;
    PlaybackEngine& operator=(const PlaybackEngine&) = delete;

    AudioOutputEngine& audioEngine() { return audioEngine_; }
    const AudioOutputEngine& audioEngine() const { return audioEngine_; }
    /// Where commands wait for the render cycle; the application enqueues the
    /// remembered play position here directly. Edits of the document go through
    /// `submit` (the render cycle does not apply them).
    TransportCommandQueue& commandQueue() { return commandQueue_; }

    // The snapshot ---------------------------------------------------------------

    /// A copy of the current transport state; any thread.
    TransportSnapshot snapshot() const;
    /// Replaces the transport state; any thread.
    void setSnapshot(const TransportSnapshot& snapshot);
    /// Takes over another device's transport state, for an engine that mirrors it.
    void applyRemoteSnapshot(const TransportSnapshot& snapshot);

    // Settings and state the application reads ------------------------------------

    /// The engine's own copy of the document; null while none is loaded. Any thread.
    std::shared_ptr<const ShowDocument> document() const;

    void setOnActiveSongDidChange(SongCallback callback) { onActiveSongDidChange_ = std::move(callback); }
    void setOnNextSongDidPreload(SongCallback callback) { onNextSongDidPreload_ = std::move(callback); }
    void setOnNextSongPreloadDidClear(std::function<void()> callback) {
        onNextSongPreloadDidClear_ = std::move(callback);
    }

    /// Channels the transport is mixed into while no device runs (at least 2 are).
    std::int64_t offlineSimulatedChannelCount() const { return offlineSimulatedChannelCount_; }
    void setOfflineSimulatedChannelCount(std::int64_t count) { offlineSimulatedChannelCount_ = count; }

    /// Linear gain applied to the whole output.
    float outputTrimGain() const { return outputTrimGain_.load(std::memory_order_relaxed); }
    void setOutputTrimGain(float gain) { outputTrimGain_.store(gain, std::memory_order_relaxed); }

    /// Whether a chosen next song is honoured in automatic advance too.
    bool followsNextSongInFullMode() const { return followsNextSongInFullMode_.load(std::memory_order_relaxed); }
    void setFollowsNextSongInFullMode(bool follows) {
        followsNextSongInFullMode_.store(follows, std::memory_order_relaxed);
    }

    /// The playlist item after which playback stops. Any thread.
    std::optional<Uuid> stopsAfterItemID() const;
    void setStopsAfterItemID(const std::optional<Uuid>& itemID);

    /// Whether the count-in and the click tracks sound; mirrored into the snapshot.
    bool clickEnabled() const { return clickEnabled_.load(std::memory_order_relaxed); }
    void setClickEnabled(bool enabled);

    /// True from a successful `startAudio()` to the next `stopAudio()`.
    bool isAudioRunning() const { return isAudioRunning_.load(); }

    /// Decoded samples of every song the engine holds (the current, preloaded and
    /// outgoing songs and those prepared for commands), each counted once; and
    /// the current song's tracks with audio.
    LoadedSongMemory loadedSongMemory() const;

    // Audio start and stop, devices ----------------------------------------------

    /// Sizes the mixing scratch buffers, so that the render thread need not, then
    /// starts the output device. Throws AudioEngineError; the audio then stays off.
    void startAudio();
    /// Stops the output device, then silences the MIDI tracks without a panic.
    void stopAudio();

    std::vector<AudioDeviceInfo> listOutputDevices() const;
    /// Stops running audio, then selects the device with this UID (none: no
    /// device). Throws AudioEngineError when no device has the UID.
    void selectOutputDevice(const std::optional<std::string>& uid);
    /// The same for a device of a list just read, without listing the devices again.
    void selectOutputDevice(const AudioDeviceInfo& device);
    /// Asks the device for this buffer size. Running audio is stopped around the
    /// change and started again; when it cannot start again the AudioEngineError
    /// is thrown and the audio is off.
    void configureAudioBuffer(std::uint32_t frames);
    /// The device's buffer size, or the configured one without a device.
    std::uint32_t effectiveBufferFrameSize() const { return audioEngine_.effectiveBufferFrameSize(); }
    double outputSampleRate() const { return audioEngine_.sampleRate(); }
    double estimatedOutputLatencyMs() const { return audioEngine_.estimatedOutputLatencySeconds() * 1000; }

    // Meters -----------------------------------------------------------------------

    /// The peak levels of the first `maxChannels` output channels (at most 64);
    /// empty below 1. Reading does not reset them. Any thread.
    std::vector<double> recentOutputPeaks(std::int64_t maxChannels) const;
    /// Left and right peak levels of the first `maxGroups` groups (at most 64).
    std::vector<double> recentGroupPeaks(std::int64_t maxGroups) const;

    /// The slowest render cycle measured since the last call, which starts the
    /// measurement again. Call it while no device runs.
    RenderTiming takeSlowestRender();
    /// The longest time a main-thread hand-over held the render lock (and a render
    /// cycle may have waited) since the last call, which starts the measurement again.
    std::chrono::steady_clock::duration takeLongestRenderLockHold() {
        return std::exchange(longestRenderLockHold_, std::chrono::steady_clock::duration::zero());
    }

    // Transport commands -----------------------------------------------------------

    /// The entry for every transport command. Pause, stop, panic and a fade-out
    /// that ends at the song's start or where it stands go to the render cycle at
    /// once and overtake every waiting command; a seek goes at once too and acts
    /// only on the song current when it is submitted (with none current, it waits
    /// for the song the waiting commands bring); a command that makes
    /// another song current waits until that song is decoded; edits of the
    /// document are applied here when their turn comes.
    void submit(TransportCommand command);
    /// A seek made on a song the operator sees (a lane's playhead): it moves that
    /// song and never another. On the current song it acts at once, as `submit`
    /// does; on the song a waiting command makes current it waits behind that
    /// command and moves the song once it is current; it is dropped when the song
    /// is not current by then (the position shown stays where it was).
    void submitSeek(std::int64_t samplePosition, const Uuid& madeOnSong);
    /// Whether submitted commands wait for a song to be decoded.
    bool hasPendingSubmissions() const { return isPreparingSubmission_ || !waitingSubmissions_.empty(); }
    /// Whether submitted commands wait, for a decode or for the render cycle: the
    /// snapshot does not show them yet.
    bool hasUntakenCommands() const { return hasPendingSubmissions() || !commandQueue_.isEmpty(); }
    /// The song the transport waits for while it is decoded: the target of a
    /// command waiting for its decode, else the song of a load the render thread
    /// could not serve and plays silence for; none when nothing waits.
    std::optional<Uuid> songBeingPrepared() const;

    /// The application's tick. Hands the main thread's share of what the render
    /// thread asked for (preloads, loads it could not serve, a lost device) on
    /// first; then, while no device runs, applies the waiting commands and moves
    /// the transport by `offlineFrameCount` frames (at least 1) as if playing.
    void serviceTransport(std::int64_t offlineFrameCount);

    // Scrubbing and the audition loop --------------------------------------------

    /// The operator starts or ends dragging the playhead. Any thread.
    void setTimelineScrubbing(bool active);
    /// A seek from the user interface, bypassing the command queue; while
    /// scrubbing a transport that does not play, 0.22 s of sound follows it.
    void applySeekFromUI(std::int64_t samplePosition);
    /// A region of the current song played in a loop; none, or one of 0.05 s or
    /// less, removes it. Any thread.
    void setAuditionLoop(const std::optional<std::pair<double, double>>& seconds);
    std::optional<std::pair<double, double>> auditionLoopSeconds() const;

    // Playlist operations -----------------------------------------------------------

    void replaceActivePlaylist(const Playlist& playlist);
    void syncPlaylistIndexWithCurrentSong();
    void renameSong(const Uuid& id, const std::string& title);

    // Mix edits from the user interface, heard in the next buffer ----------------

    void applyTrackMixFromUI(const Uuid& trackID, std::optional<double> volume, std::optional<double> pan,
                             std::optional<bool> isMuted);
    void applyGroupMixFromUI(const Uuid& groupID, std::optional<double> volume, std::optional<double> pan,
                             std::optional<bool> isMuted);

    /// The song fading out during a crossfade and its position. Any thread.
    std::optional<CrossfadeStatus> crossfadeOutgoingStatus() const;

    // Loading -------------------------------------------------------------------------

    /// Takes the document and plays its `playlist` (else its first playlist) from
    /// the restored item (else the first one not skipped), stopped at the start
    /// of that song's play region. The first song is decoded here.
    void load(const ShowDocument& document, const std::optional<std::filesystem::path>& bundleURL,
              const std::optional<Playlist>& playlist, std::optional<std::int64_t> restoringPlaylistIndex);
    /// Why media missing from the media folder are missing, by media path: the
    /// issue a track whose file is absent gets in place of the file missing, in
    /// every song decoded from now on.
    void setMissingMediaIssues(std::map<std::string, LocalizedText> issueByMediaPath);
    /// Looks again at the media files of the songs it holds (current, preloaded,
    /// prepared for commands), after something may have put files back into the
    /// media folder or replaced them (a save that took audio back): a song decoded
    /// while one of its files was missing, or from another file than stands there
    /// now, is decoded again (it serves meanwhile, and where the new decode gives
    /// less audio of a file, cut short or unreadable, the audio in memory stays
    /// with the fault as its track's issue); the others stay as they are, a song
    /// whose file went away since included (it plays on from memory). Main thread.
    void lookAgainAtMedia();

    double maxPCMSeconds(const Uuid& songID) const;
    double maxVideoSeconds(const Uuid& songID) const;
    /// The length of the song's timeline.
    double timelineSourceSeconds(const Uuid& songID) const;

    /// After the device was selected and started: plays at the device's rate. When
    /// the rate changed, the current song is decoded again at it on a background
    /// queue while it plays on, and handed over at the time the music has reached
    /// then; until that hand-over the transport counts at the old rate.
    void syncPlaybackSampleRateToDevice();
    /// Decodes the current song again on a background queue and hands it over at
    /// the position the music has reached when it is done; returns at once.
    void reloadCurrentSongMedia();

    // Document sync and edits ---------------------------------------------------------

    /// Takes a changed document without disturbing the transport. The songs the
    /// engine holds keep their decoded media while what their decode reads stays
    /// the same (files, rate, media folder, placeholder mode, clicks): other edits
    /// play over those media at once. A current song whose media changed is decoded
    /// again on a background queue while it plays on, and handed over at the
    /// position the music has reached then; the preloaded next song stays while it
    /// is still the next one, else the next song is prepared at once.
    void syncDocumentPreservingTransport(const ShowDocument& document,
                                         const std::optional<std::filesystem::path>& bundleURL,
                                         const std::optional<Playlist>& playlist);
    /// The same for an edited playlist; the current song is not touched.
    void replaceActivePlaylistKeepingTransport(const ShowDocument& document, const Playlist& playlist);
    /// The show folder has moved (or been copied) to `bundleURL` with its media
    /// unchanged: every song decoded from the old place keeps its media and plays
    /// on, nothing is decoded again, and later decodes read the new place. A decode
    /// still reading the old place when it moved is done again at the new one.
    void relocateBundle(const std::filesystem::path& bundleURL);
    /// Drops the preloaded next song and prepares the next one again later.
    void invalidateNextSongPreload();
    /// The song's new definition, into the document and the current song (over its
    /// decoded media). A preloaded next song whose decode reads something else now
    /// is dropped and prepared again at once.
    void syncSongDefinitionFromUI(const Song& song);
    void applySongTrimFromUI(const Song& song);
    void applyAutomationFromUI(const Uuid& trackID, AutomatableParameter parameter, double timeSeconds, double value);
    void applyMoveAutomationFromUI(const Uuid& trackID, AutomatableParameter parameter, const Uuid& pointID,
                                   double timeSeconds, double value);
    void applyRemoveAutomationFromUI(const Uuid& trackID, AutomatableParameter parameter, const Uuid& pointID);
    void applyMIDIDestinationsFromUI(const Song& song);
    void renameShowGroup(const Uuid& groupID, const std::string& name);

    // The current song's media -------------------------------------------------------

    /// What kept tracks of the current song from loading, by track id; shown in the
    /// language current when they are shown.
    std::map<Uuid, LocalizedText> currentSongLoadIssues() const;
    std::int64_t loadedMediaSignature() const;
    std::map<Uuid, std::vector<float>> trackWaveformPeaks();
    std::map<Uuid, std::vector<float>> trackWaveformRMS() const;
    std::map<Uuid, double> trackMediaEndSeconds() const;
    std::map<Uuid, MIDIContentSummary> trackMIDIContentSummaries() const;
    /// Sends each channel message of 1 to 3 bytes at once to the destination with
    /// that unique ID (decimal text).
    void sendMIDITest(const std::vector<std::vector<std::uint8_t>>& messages,
                      const std::optional<std::string>& destinationID);

private:
    /// A song with the players built for it.
    struct PreparedSong {
        std::shared_ptr<const LoadedSong> loaded;
        std::shared_ptr<SongPlayers> players;
        /// What its media were decoded from.
        std::shared_ptr<const SongDecodeContext> decodedFrom;
        explicit operator bool() const { return loaded != nullptr; }
    };

    /// How the songs the engine holds would decode now, built on the main thread
    /// before the render lock is taken.
    struct WantedDecodes {
        std::vector<SongDecodeContext> contexts;
        const SongDecodeContext* find(const Uuid& songID) const;
    };

    /// Numbers a consumer of a decode; 0 is none.
    using DecodeClaim = std::int64_t;
    using DecodeConsumer = std::function<void(const PreparedSong&)>;

    struct PreparedEntry {
        PreparedSong song;
        std::chrono::steady_clock::time_point preparedAt;
        /// Commands that count on the song and have not taken it yet.
        std::int64_t claims = 1;
    };

    /// What one render cycle mixes: the current song as the document now defines
    /// it, with its decoded media, and the show's groups.
    struct MixSnapshot {
        std::shared_ptr<const ShowDocument> document;
        std::shared_ptr<const LoadedSong> loaded;
        const Song* song = nullptr;
        const std::vector<TrackGroup>* groups = nullptr;
        /// The song's play-region end at the playback rate; none without one.
        std::optional<std::int64_t> endSample;
    };

    /// What was sounding when a pause, stop or seek cut the playing transport:
    /// it goes on from where it was cut and fades out over the short de-click
    /// ramp, beside whatever plays next. It has positions of its own, so the
    /// clock and the snapshot report the cut as it was commanded.
    struct CutTail {
        struct Source {
            std::shared_ptr<const LoadedSong> loaded;
            const Song* song = nullptr;
            /// The song's count-in rather than the song itself.
            bool countIn = false;
            std::int64_t position = 0;
            /// The gain the source had at the cut.
            float gain = 0;
        };
        /// Keeps the songs' definitions and the groups alive.
        std::shared_ptr<const ShowDocument> document;
        const std::vector<TrackGroup>* groups = nullptr;
        /// The current song (or its count-in) and the outgoing song of a crossfade.
        std::array<Source, 2> sources;
        std::size_t sourceCount = 0;
        std::int64_t remaining = 0;
        std::int64_t total = 0;
    };

    /// Holds the render lock for a main-thread hand-over and runs the callbacks
    /// it recorded once the lock is released.
    class RenderLockScope;

    static std::uint32_t systemDestinationLookup(const std::string& uniqueID);
    /// The document as the engine keeps it: a document without show groups gets
    /// the default groups, its songs' own groups moved onto them.
    static ShowDocument withShowGroups(ShowDocument document);
    /// The group buses a cycle mixes: one per show group, at most the metered ones.
    static std::int64_t busGroupCount(const std::vector<TrackGroup>& groups) {
        return std::min<std::int64_t>(static_cast<std::int64_t>(groups.size()),
                                      static_cast<std::int64_t>(meteredGroupCount));
    }

    // Submission pipeline (main thread).
    void drainSubmissions();
    /// The song a command will make current that has to be decoded first; none
    /// when it is current, prepared or preloaded already, or there is none.
    std::optional<Uuid> songToPrepare(const TransportCommand& command);
    std::optional<std::int64_t> firstPlayableIndex() const;
    std::optional<std::int64_t> nextTargetIndex() const;
    /// The prepared song for the song id, taken once by a command that counted on
    /// it; none when no fresh one is kept.
    PreparedSong takePreparedSong(const Uuid& songID);
    PreparedSong peekPreparedSong(const Uuid& songID) const;
    /// A later command counts on the song prepared for an earlier one; false when none is kept.
    bool claimPreparedSong(const Uuid& songID);
    /// Keeps a song decoded for a command (main thread).
    void storePreparedSong(const PreparedSong& song);
    void releasePreparedSongs(const std::function<bool(const PreparedEntry&)>& release);
    void releaseExpiredPreparedSongs();
    static bool isAppliedOnMainThread(const TransportCommand& command);
    void applyOnMainThread(const TransportCommand& command);

    // Command processing (the thread that runs the cycle).
    void processCommands(bool onAudioThread);
    void processCommand(const TransportCommand& command, bool onAudioThread);
    /// Whether a command made on the song still finds it sounding: it is current,
    /// and the output does not wait in silence past its end or for another song.
    bool soundsStill(const Uuid& songID) const;
    void play();
    void pause();
    void stop();
    void panic();
    void seek(std::int64_t samplePosition);
    void requestJump(PendingJump jump, bool onAudioThread);
    void performJump(PendingJump jump);
    bool cueIndex(std::int64_t index);
    void setNextSong(std::optional<std::int64_t> index);
    void startFadeOut(double seconds, FadeOutEnd then);
    void armJumpFadeIn();
    void cancelJump();
    /// A jump that will never run lets go of the song prepared for it.
    void releasePreparedSongOf(const PendingJump& dropped);
    void dropFadeOut();
    void logPlaySession();
    /// Points the playlist index at the current song's item; `hint` is where the
    /// main thread found that item before it took the render lock.
    void syncPlaylistIndexLocked(std::optional<std::int64_t> hint);
    /// The item of the snapshot's current song in the playlist.
    std::optional<std::int64_t> currentSongItemIndex(const Playlist& playlist) const;

    // Document edits (main thread).
    void publishDocument(std::shared_ptr<const ShowDocument> document);
    /// Publishes an edited copy of the document; false without one.
    template <class Edit>
    bool editDocument(Edit&& edit) {
        if (!document_) return false;
        auto edited = std::make_shared<ShowDocument>(*document_);
        edit(*edited);
        publishDocument(std::move(edited));
        return true;
    }
    template <class Edit>
    void mutateCurrentSong(Edit&& edit);
    void updateTrackMix(const Uuid& trackID, std::optional<double> volume, std::optional<double> pan,
                        std::optional<bool> isMuted);
    void updateGroupMix(const Uuid& groupID, std::optional<double> volume, std::optional<double> pan,
                        std::optional<bool> isMuted);
    void setPlaylistAdvanceMode(PlaylistAdvanceMode mode);
    void setPlaylistLoops(bool loops);

    // Render cycle.
    void render(float* output, std::size_t frameCount, std::size_t channelCount);
    void renderBody(float* output, std::int64_t frameCount, std::int64_t channelCount);
    /// What the transport state makes of the buffer after the commands.
    void renderTransport(float* output, std::int64_t frameCount, std::int64_t channelCount);
    void renderPlaying(float* output, std::int64_t frameCount, std::int64_t channelCount, const MixSnapshot& mix);
    std::int64_t renderCountIn(float* output, std::int64_t frameCount, std::int64_t channelCount,
                               const MixSnapshot& mix);
    void renderTimelineScrubAudition(float* output, std::int64_t frameCount, std::int64_t channelCount,
                                     const MixSnapshot& mix);
    void publishCountIn();
    void runFadeOutCountdown(std::int64_t frames);
    /// Updates the output meters; gives the peaks of channels 0 and 1 (0 when absent).
    std::pair<float, float> updatePeakLevels(const float* output, std::int64_t frameCount, std::int64_t channelCount);
    void updateGroupPeaks(const float* groupBus, std::int64_t groupCount, std::int64_t frameCount);
    void decayPeakLevels();
    void clearPeakLevels();
    void relocateTo(std::int64_t position);
    bool hasScratchFor(std::int64_t frameCount, std::int64_t channelCount, std::int64_t groupCount) const;
    void growScratch(std::int64_t frameCount, std::int64_t channelCount);

    // Mixing.
    MixSnapshot mixProgramSnapshot() const;
    void mixCurrentProgram(float* output, std::int64_t frameCount, std::int64_t channelCount, const MixSnapshot& mix,
                           bool advanceTimecode, bool timelineScrubAudition);
    /// The song's fades over its play region, which ends at `end` (nothing without one).
    void applySongFade(float* output, std::int64_t frameCount, std::int64_t channelCount, const Song& song,
                       std::optional<std::int64_t> end, std::int64_t startSample) const;
    void applyFadeOutGain(float* output, std::int64_t frameCount, std::int64_t channelCount) const;
    void finishFadeOut(FadeOutEnd then);
    void cancelFadeOut(bool rampBackUp);
    void armPlayFadeIn();
    /// Keeps what sounds now fading out past a cut of the playing transport.
    void beginCutRamp();
    void renderCutTail(float* output, std::int64_t frameCount, std::int64_t channelCount);
    void clearCutTail();
    void applyStartRamps(float* output, std::int64_t frameCount, std::int64_t channelCount);

    // End of song, crossfade, advance and preload.
    bool handleEndOfSong(std::int64_t frameCount, const MixSnapshot& mix);
    void stopWithPlayheadAtCurrentSongEnd();
    bool stopsAfterCurrentSong() const;
    std::int64_t crossfadeFrames(const Song& outgoing, const LoadedSong& outgoingMedia, const Song& incoming,
                                 const LoadedSong& incomingMedia) const;
    bool beginCrossfadeIfDue(const MixSnapshot& mix, std::int64_t endSample, std::int64_t frameCount);
    void mixCrossfadeOutgoing(float* output, std::int64_t frameCount, std::int64_t channelCount,
                              const MixSnapshot& mix);
    void advanceCrossfade(std::int64_t frames);
    void clearCrossfade();
    void publishCrossfadeStatus();
    void advancePlaylistAtEnd();
    void startPlayingCurrentSong();
    bool shouldPreloadNext(std::int64_t endSample) const;
    void schedulePreloadNextSong();
    void startPreload(const Uuid& songID, std::int64_t token);
    /// Under the render lock: the output waits in silence for the chosen song, or
    /// goes on once no choice is pending any more; true while it waits.
    bool waitsForChoice();
    void finishPreload(const Uuid& songID, std::int64_t token, const PreparedSong& prepared);
    /// Decodes the song on the decode queue and hands the prepared song to
    /// `consumer` on the main thread; joins a decode under way that reads the same
    /// inputs. The claim lets go of the decode again.
    DecodeClaim decodeSong(SongDecodeContext context, DecodeConsumer consumer);
    void startDecode(SongDecodeContext context, std::vector<std::pair<DecodeClaim, DecodeConsumer>> consumers);
    void finishSongDecode(std::int64_t decodeID, std::shared_ptr<DecodedSongMedia> decoded);
    /// The consumer of the claim no longer waits; a decode nobody waits for stops.
    /// Sets the claim to none.
    void letGoOfDecode(DecodeClaim& claim);
    /// Asks every decode under way to stop (the engine goes).
    void stopEveryDecode();
    /// Whether a decode under way from `running` gives what `wanted` would.
    bool decodesAlike(const SongDecodeContext& running, const SongDecodeContext& wanted) const;
    /// Whether decoding `wanted` would read the media `from` read, the same way.
    bool readsSameMedia(const SongDecodeContext& from, const SongDecodeContext& wanted) const;
    /// The same, whatever became of the files at the media paths since.
    bool readsAlikeApartFromFiles(const SongDecodeContext& from, const SongDecodeContext& wanted) const;
    /// Where the media folder of a song decoded earlier lies now (the show folder may have moved since).
    std::optional<std::filesystem::path> relocatedMediaBase(const std::optional<std::filesystem::path>& base) const;
    /// How a held song's decoded media stand to the song as `wanted` would decode it.
    enum class MediaFit {
        serves,
        /// Only files it read were written over or replaced since: it serves from
        /// memory until they have been decoded again.
        filesChanged,
        stale,
    };
    MediaFit mediaFit(const PreparedSong& song, const SongDecodeContext& wanted) const;
    /// Whether the song's decoded media serve the song as `wanted` would decode it.
    bool serves(const PreparedSong& song, const SongDecodeContext& wanted) const;
    /// A song held as the preloaded next song or for commands, whose files changed
    /// since its decode, is decoded again (posted to the main queue, so that any
    /// caller may ask); the new decode takes its place wherever it is still held
    /// (as current, when it became current meanwhile).
    void refreshHeldSongLater(std::shared_ptr<const LoadedSong> held);
    void refreshHeldSong(const std::shared_ptr<const LoadedSong>& held);
    void finishHeldSongRefresh(const std::shared_ptr<const LoadedSong>& held, const PreparedSong& refreshed);
    /// The song the engine holds (current, preloaded, outgoing or prepared for
    /// commands) whose audio a new decode from `context` keeps where the files give
    /// less of it: decoded at the same rate from the same media folder. Main thread.
    PreparedSong heldCopyToKeepFrom(const SongDecodeContext& context) const;
    /// How the songs the engine holds (current, preloaded, prepared for commands)
    /// would decode from the document, the folder and at the rate.
    WantedDecodes wantedDecodes(const ShowDocument& document, const std::optional<std::filesystem::path>& bundleURL,
                                double rate) const;
    /// The rate songs are decoded at now: the device's rate the transport moves to,
    /// else the playback rate (main thread).
    double decodeRate() const;
    /// The rate a synced document plays at: the decode rate; a document's own rate
    /// only while no device runs (while one runs, its rate wins).
    double playbackRateFor(const ShowDocument& document) const;
    /// Under the render lock: keeps the preloaded next song while it is still the
    /// next target and its media serve `wanted` (none: the document's songs decode
    /// as before) or only its files changed (then it is decoded again), else drops
    /// it; then prepares the next song unless one is kept or under way. Any thread
    /// that runs the cycle; with `wanted`, the main thread.
    void refreshNextSongPreload(const WantedDecodes* wanted);
    /// Lets go of songs prepared for commands whose media no longer serve; those
    /// whose files only changed serve on while they are decoded again.
    void releasePreparedSongsNotServing(const WantedDecodes& wanted);
    /// The current song plays its new definition over its decoded media.
    void redefineCurrentSong(const Song& song, const std::shared_ptr<const LoadedSong>& current);
    /// Decodes the current song again from `context` on a background queue; the
    /// newest such decode is handed over when done.
    void reloadCurrentSong(SongDecodeContext context);
    void cancelCurrentSongReload();
    void finishCurrentSongReload(std::int64_t token, const PreparedSong& song);
    /// Under the render lock: the reloaded song becomes current at the position
    /// the clock has reached, converted to its rate and kept in its play region.
    void handOverReloadedSong(const PreparedSong& song);
    /// Under the render lock: the transport counts at `rate` from now on, its
    /// position kept in seconds.
    void switchPlaybackRate(double rate);
    /// Hands a finished preparation's command on unless a command that ends what
    /// sounds overtook it.
    void resumeSubmissions(std::int64_t generation, TransportCommand command);
    /// What sounds now is ended (a pause, stop, panic or fade-out, or the output
    /// lost): the commands waiting for a song's decode are dropped. The decode of
    /// the preparation they waited for runs on, the one such decode kept (its song
    /// may serve a later command); the one kept before stops.
    void overtakeWaitingCommands();
    /// A new choice of song: the choices still waiting or prepared are dropped, and
    /// a load the render thread waits for becomes silence until the new choice
    /// arrives. Gives the claims to let go of once the new choice's decode has
    /// begun (it may join one of them).
    std::vector<DecodeClaim> abandonEarlierChoices();
    /// Whether a chosen song is being prepared, for the render cycle; the command
    /// of a finished preparation goes to the render cycle in the same hand-over.
    void setChoicePending(bool pending, std::optional<TransportCommand> command = std::nullopt);
    /// Drops the next-song preparation under way.
    void cancelPreload();
    bool isStillPreloadTarget(const Uuid& songID) const;
    bool isPreloadValidForPlaylistIndex(const LoadedSong& loaded, std::int64_t index) const;
    bool adoptPreloadedSong(std::int64_t index);
    void clearPreloadedNextSong();

    // Song preparation and loading.
    SongDecodeContext makeDecodeContext(const Song& song) const;
    /// The decode context of a song of the published document, built on the main
    /// thread without the render lock; none when the document has no such song.
    std::optional<SongDecodeContext> publishedDecodeContext(const Uuid& songID) const;
    /// The current song's id, read under the render lock (main thread).
    std::optional<Uuid> currentSongID() const;
    SongDecodeContext makeDecodeContext(const Song& song, const ShowDocument* document,
                                        const std::optional<std::filesystem::path>& bundleURL, double rate) const;
    PreparedSong makePrepared(LoadedSong loaded, const SongDecodeContext& decodedFrom);
    /// The MIDI output, made on the first call; null when there is none. Main thread.
    MIDIOutput* midiOutput();
    PreparedSong assembleLoadedSong(const SongDecodeContext& context, DecodedSongMedia decoded);
    /// Decodes and assembles the song on the calling thread (never the render thread).
    PreparedSong decodeNow(const SongDecodeContext& context);
    /// Decodes and assembles a song for a document not yet handed over, writing
    /// the length its media tell into that document.
    PreparedSong prepareSongInto(ShowDocument& document, const SongDecodeContext& context);
    void persistSongInDocument(const Song& song);
    void resetTransport();
    enum class LoadResult { unchanged, loaded, deferred };
    LoadResult loadPlaylistIndex(std::int64_t index, LoadContinuation then);
    void continueAfterLoad(LoadContinuation then);
    void installLoadedSong(const PreparedSong& song);
    void requestDeferredLoad(std::int64_t index, const Uuid& songID, LoadContinuation then);
    void serveDeferredLoad(const DeferredLoadRequest& request);
    void finishDeferredLoad(const DeferredLoadRequest& request, const PreparedSong& song);
    /// A later pause, stop or panic wins over a load the main thread still
    /// decodes: the song is installed, but the transport stays as it is.
    void keepTransportAfterAwaitedLoad();
    /// The song as the document now defines it, else the loaded song's own definition.
    const Song& definitionOf(const LoadedSong& loaded) const;
    void refreshCycleDocument() const;
    /// The render lock for a main-thread query, with the document refreshed.
    std::unique_lock<std::mutex> lockForQuery() const;
    std::int64_t playbackStartSample(const LoadedSong& loaded) const;
    std::optional<std::int64_t> playbackEndSample(const LoadedSong& loaded) const;
    std::int64_t clampIntoPlayRegion(std::int64_t position, const LoadedSong& loaded) const;
    void alignClockToPlayRegionStart();
    double playbackSampleRate() const;
    double snapshotSampleRate() const;
    void setPosition(std::int64_t position);
    void setSnapshotPosition(std::int64_t position);
    double maxPCMSecondsLocked(const Uuid& songID) const;
    double maxVideoSecondsLocked(const Uuid& songID) const;
    double timelineSourceSecondsLocked(const Uuid& songID) const;
    void seekMIDISchedulers(double seconds);
    void silenceMIDISchedulers(bool panic);
    void setMTCTransportPlaying(bool playing);
    void resetAllMTCTransportSync(std::int64_t samplePosition, double sampleRate);
    void publishActivePlaylistID();
    /// The current song as the document now defines it, sharing its media; null without one.
    std::shared_ptr<const LoadedSong> currentSongAsDefined() const;
    /// A playlist to hand over, built before the render lock is taken; null for none.
    static std::shared_ptr<const Playlist> sharedPlaylist(const std::optional<Playlist>& playlist);
    void setActivePlaylist(std::shared_ptr<const Playlist> playlist);
    /// The document with the playlist of the same id replaced (main thread, outside the render lock).
    std::shared_ptr<const ShowDocument> documentWithPlaylist(const Playlist& playlist) const;

    // Main-thread chores the render thread asked for.
    void serveRenderRequests();
    /// Hands what only the keep-alive pool still holds to the release queue.
    void releaseUnused();
    void handleLostDevice();

    // Snapshot helpers.
    template <class Edit>
    void editSnapshot(Edit&& edit) {
        std::lock_guard guard(snapshotLock_);
        edit(snapshotStorage_);
    }
    TransportState transportState() const;
    void setTransportState(TransportState state);

    // Fields. Constant after construction unless a comment says otherwise.
    AudioOutputEngine audioEngine_;
    TransportCommandQueue commandQueue_;
    MainQueue& mainQueue_;
    const SongPlayers::DestinationLookup destinationLookup_;
    const SongMediaDecoder decodeMedia_;
    /// Lets tasks that run later on the main queue tell whether the engine still exists.
    const std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);

    mutable std::recursive_mutex snapshotLock_;
    TransportSnapshot snapshotStorage_;

    /// Guards `document_`; written on the main thread, copied by the render cycle.
    mutable std::mutex mixStateLock_;
    std::shared_ptr<const ShowDocument> document_;
    /// Guards `missingMediaIssues_`, copied into every decode context.
    mutable std::mutex missingMediaLock_;
    std::map<std::string, LocalizedText> missingMediaIssues_;

    SongCallback onActiveSongDidChange_;
    SongCallback onNextSongDidPreload_;
    std::function<void()> onNextSongPreloadDidClear_;

    SynchronizedClock clock_;
    LTCGenerator ltcGenerator_;
    /// Opened on first need and kept until the engine goes: players of songs
    /// that are gone may still be handed back by the render thread.
    MIDIOutputFactory makeMIDIOutput_;
    std::unique_ptr<MIDIOutput> midiOutput_;
    bool isMIDIOutputMade_ = false;

    /// Held by the render cycle for its whole run and by the main thread's hand-overs.
    mutable std::mutex renderLock_;
    // Render state: under `renderLock_`.
    /// The document as the thread that holds the render lock sees it: taken at
    /// the start of each cycle and of each main-thread hand-over.
    mutable std::shared_ptr<const ShowDocument> cycleDocument_;
    /// Main thread only: it holds the render lock, so its document edits reach
    /// `cycleDocument_` at once.
    bool mainHoldsRenderLock_ = false;
    /// Replaced whole, never edited in place: the main thread builds the new one
    /// before it takes the render lock. Written on the main thread only.
    std::shared_ptr<const Playlist> activePlaylist_;
    std::shared_ptr<const std::optional<std::filesystem::path>> bundleURL_;
    PreparedSong currentSong_;
    PreparedSong preloadedNextSong_;
    PreparedSong crossfadeOutgoing_;
    std::int64_t crossfadeOutgoingPosition_ = 0;
    std::int64_t crossfadeOutgoingEnd_ = 0;
    std::int64_t crossfadeLength_ = 0;
    std::vector<float> crossfadeScratch_;
    std::int64_t playFadeInRemaining_ = 0;
    std::int64_t playFadeInTotalFrames_ = 0;
    std::int64_t countInRemainingFrames_ = 0;
    std::int64_t countInTotalFrames_ = 0;
    std::optional<PendingJump> pendingJump_;
    std::int64_t jumpFadeOutRemaining_ = 0;
    std::int64_t jumpFadeOutTotal_ = 0;
    std::int64_t jumpFadeInRemaining_ = 0;
    std::int64_t jumpFadeInTotal_ = 0;
    std::int64_t fadeOutTotal_ = 0;
    std::int64_t fadeOutRemaining_ = 0;
    FadeOutEnd fadeOutThen_ = FadeOutEnd::songStart;
    std::vector<float> groupBusScratch_;
    std::vector<float> meterScratch_;
    CutTail cutTail_;
    /// A load the render thread handed to the main thread; the cycle plays
    /// silence until it is served.
    std::optional<DeferredLoadRequest> awaitingLoad_;
    std::int64_t deferredLoadToken_ = 0;
    /// A command that makes another song current waits for its song's decode
    /// (written by the main thread): nothing else starts meanwhile.
    bool choicePending_ = false;
    /// The current song ended, or the load the cycle waited for was given up,
    /// while a chosen song was prepared: the cycle plays silence until it arrives.
    bool heldForChoice_ = false;
    /// Commands drained from the queue, kept from cycle to cycle.
    std::vector<TransportCommandQueue::Entry> drainedCommands_;
    RenderRequests renderRequests_;
    /// Notifications of the render cycle and of the main thread's hand-overs; the
    /// one of the thread that holds the render lock takes what happens.
    EngineEvents renderEvents_;
    EngineEvents mainEvents_;
    EngineEvents* currentEvents_ = &mainEvents_;

    /// Main thread only.
    std::int64_t offlineSimulatedChannelCount_ = 2;
    std::atomic<float> outputTrimGain_{1};
    std::atomic<bool> followsNextSongInFullMode_{false};
    mutable std::mutex stopAfterLock_;
    std::optional<Uuid> stopsAfterItemID_;
    std::atomic<bool> clickEnabled_{true};

    mutable std::mutex auditionLoopLock_;
    std::optional<std::pair<std::int64_t, std::int64_t>> auditionLoop_;

    mutable std::mutex crossfadeStatusLock_;
    std::optional<Uuid> crossfadeStatusSongID_;
    std::int64_t crossfadeStatusPosition_ = 0;

    mutable std::mutex preloadLock_;
    bool preloadNextScheduled_ = false;
    /// The song the scheduled preload prepares.
    std::optional<Uuid> preloadScheduledSong_;
    std::int64_t preloadToken_ = 0;
    /// Songs decoded for waiting commands, newest last, each usable for a few
    /// seconds after its hand-over; the main thread adds and drops, the thread
    /// that runs a command takes.
    std::vector<PreparedEntry> jumpPrepared_;

    mutable std::mutex peakLock_;
    std::array<float, meteredChannelCount> peakLevels_{};
    std::array<float, 2 * meteredGroupCount> groupPeakLevels_{};
    std::array<float, 2 * meteredGroupCount> groupPeakInstant_{};

    mutable std::mutex scrubLock_;
    bool timelineScrubbingActive_ = false;
    std::int64_t scrubAuditionFramesRemaining_ = 0;

    /// Written on the main thread only.
    std::atomic<bool> isAudioRunning_{false};
    /// Main thread only.
    TrackWaveformCache waveformCache_;

    /// Main thread only: the submission pipeline, each command with the song it
    /// was made on where it acts only on that song.
    std::vector<TransportCommandQueue::Entry> waitingSubmissions_;
    bool isPreparingSubmission_ = false;
    /// The song decoded for the command being prepared.
    std::optional<Uuid> preparingSongID_;
    std::int64_t submissionGeneration_ = 0;
    /// Main thread only: the decodes under way, each with everyone waiting for
    /// what it reads, so that a song asked for twice is decoded once.
    struct DecodeInFlight {
        std::int64_t id = 0;
        SongDecodeContext context;
        std::stop_source stop;
        std::vector<std::pair<DecodeClaim, DecodeConsumer>> consumers;
    };
    std::vector<DecodeInFlight> decodesInFlight_;
    /// Main thread only: numbers decodes and claims alike.
    std::int64_t lastDecodeNumber_ = 0;
    /// Main thread only: what each waits for.
    DecodeClaim preparingClaim_ = 0;
    /// The decode of a preparation that a pause, stop, panic, fade-out or lost
    /// output overtook, left to run to its end until a newer choice comes.
    DecodeClaim overtakenClaim_ = 0;
    DecodeClaim deferredLoadClaim_ = 0;
    DecodeClaim preloadClaim_ = 0;
    /// Main thread only: where the show folder moved, oldest first (media folders).
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> relocations_;
    /// Main thread only: numbers the decodes of the current song again; only the
    /// newest is handed over.
    std::int64_t currentReloadToken_ = 0;
    /// Main thread only: the device's new rate, until the current song has been
    /// decoded at it and the transport counts at it.
    std::optional<double> pendingRate_;

    /// Render-cycle state.
    RenderTiming slowestRender_;
    RenderPhaseMarks phaseMarks_;

    /// Main thread only.
    std::chrono::steady_clock::duration longestRenderLockHold_{};

    /// Main thread only: keeps what the render thread may hold alive.
    KeepAlivePool keepAlive_;
    /// Releases what the engine let go of, so that neither the render thread nor
    /// the heartbeat pays for giving memory back. At normal priority: the release
    /// holds the address space for one piece at a time, and a thread below the
    /// others could be held off the processor in the middle of a piece while every
    /// thread that maps memory waits for it; the pauses between pieces keep its
    /// share of the processor small.
    BackgroundQueue releaseQueue_{BackgroundQueue::Priority::userInitiated, 1};
    /// Decodes of songs for playback, at the transport's priority, with room for
    /// the few that may run at once (a command's, the next song's, the current
    /// song's again, one a pause left running). Declared last, so that it stops
    /// (and drops queued work) before anything its running tasks' hand-overs
    /// might reach.
    BackgroundQueue decodeQueue_{BackgroundQueue::Priority::userInitiated, 4};
};

} // namespace cadenzio
