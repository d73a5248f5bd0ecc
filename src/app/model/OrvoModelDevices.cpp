// The engine's playlist and sound card: loading the playlist, starting the audio
// on the chosen card, following cards that come and go, choosing another card
// or output pair (remembered per card), and the output trim.
#include "app/model/OrvoModel.hpp"

#include "app/model/OrvoSettingsKeys.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/levels/OutputTrim.hpp"
#include "core/localization/Localization.hpp"
#include "core/localization/LocalizedError.hpp"

#include <algorithm>
#include <limits>

namespace cadenzio {

namespace {

/// Both channels exist on a device of this many outputs.
bool fits(const OrvoLibrary::OutputPair& pair, std::int64_t channelCount) {
    return pair.left >= 0 && pair.right >= 0 && std::max(pair.left, pair.right) < channelCount;
}

std::optional<int> channelNumber(const JsonValue& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(number);
    }
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(number);
}

/// "orvoPatchByDevice" as stored: device UID to a list of channel numbers. Any
/// other shape, or any value that is not a list of channel numbers, gives none.
std::optional<JsonValue> storedPatches(const SettingsStore& settings) {
    std::optional<JsonValue> stored = settings.value(OrvoSettingsKeys::patchByDevice);
    if (!stored || !stored->is_object()) return std::nullopt;
    for (const auto& [uid, list] : stored->items()) {
        if (!list.is_array()) return std::nullopt;
        for (const JsonValue& channel : list)
            if (!channelNumber(channel)) return std::nullopt;
    }
    return stored;
}

/// A reading of the cards that misses the card playing now failed to read it:
/// a card that goes away says so itself. The card stays as it was shown.
void keepPlayingCard(std::vector<AudioDeviceInfo>& read, const std::vector<AudioDeviceInfo>& shown,
                     const std::string& playing) {
    const auto isPlaying = [&](const AudioDeviceInfo& device) { return device.uid == playing; };
    if (std::any_of(read.begin(), read.end(), isPlaying)) return;
    const auto card = std::find_if(shown.begin(), shown.end(), isPlaying);
    if (card == shown.end()) return;
    const auto at = std::min(static_cast<std::size_t>(card - shown.begin()), read.size());
    read.insert(read.begin() + static_cast<std::ptrdiff_t>(at), *card);
}

} // namespace

// Loading ----------------------------------------------------------------------------------

void OrvoModel::loadEngine(std::optional<std::int64_t> restoringIndex) {
    // The engine's own load decodes the start item on this thread. Instead the
    // document goes in without a current item, and the item is submitted: it is
    // decoded on the engine's background queue, at the rate of the running
    // device, and made current once the heartbeat hands it over.
    const Playlist* edition = playlist();
    std::optional<Playlist> active = edition ? std::optional(*edition) : std::nullopt;
    Playlist empty = active.value_or(Playlist{});
    empty.items.clear();
    tellEngineOfDamagedMedia();
    try {
        engine_.load(document_, bundleURL_, empty, std::nullopt);
        if (!active || active->items.empty()) return;
        engine_.syncDocumentPreservingTransport(document_, bundleURL_, active);
        // Loading took the document's rate; a running device's rate wins.
        engine_.syncPlaybackSampleRateToDevice();
        const auto count = static_cast<std::int64_t>(active->items.size());
        const std::int64_t start = restoringIndex && *restoringIndex >= 0 && *restoringIndex < count
                                       ? *restoringIndex
                                       : active->nextPlayableIndex(-1).value_or(0);
        engine_.submit(TransportCommand::LoadPlaylistIndex{start});
    } catch (const std::exception& error) {
        setStatus(LocalizedText("Library load error: %@", messageOf(error)));
    }
}

void OrvoModel::reloadEngineKeepingTransport() {
    if (!engine_.snapshot().currentSongID) {
        loadEngine(std::nullopt);
        return;
    }
    tellEngineOfDamagedMedia();
    try {
        const Playlist* edition = playlist();
        engine_.syncDocumentPreservingTransport(document_, bundleURL_,
                                                edition ? std::optional(*edition) : std::nullopt);
    } catch (const std::exception& error) {
        setStatus(LocalizedText("Library load error: %@", messageOf(error)));
    }
}

void OrvoModel::startEngine(std::optional<std::int64_t> restoringIndex) {
    publish(outputDevices_, engine_.listOutputDevices(), Property::outputDevices);
    // The device first, so that the start item is decoded once, at its rate.
    applyAudioDevice(true);
    loadEngine(restoringIndex);
}

// The sound card ------------------------------------------------------------------------------

std::optional<AudioDeviceInfo> OrvoModel::selectedDevice() const {
    const std::optional<std::string>& preferred = document_.manifest.preferredOutputDeviceUID;
    if (!preferred) {
        if (outputDevices_.empty()) return std::nullopt;
        return outputDevices_.front();
    }
    for (const AudioDeviceInfo& device : outputDevices_)
        if (device.uid == *preferred) return device;
    return std::nullopt;
}

const TrackGroup* OrvoModel::outputGroup() const {
    for (const TrackGroup& group : document_.groups)
        if (group.id == OrvoLibrary::outputGroupID) return &group;
    return nullptr;
}

void OrvoModel::applyAudioDevice(bool listJustRead) {
    engine_.stopAudio();
    publish(activeDeviceUID_, std::optional<std::string>(), Property::activeDeviceUID);
    std::optional<std::string> uid = document_.manifest.preferredOutputDeviceUID;
    if (!uid && !outputDevices_.empty()) uid = outputDevices_.front().uid;
    if (!uid) {
        setStatus(LocalizedText("No sound card"), true);
        return;
    }
    try {
        // A server is asked once: a list just read is not read again to find the device.
        const auto listed = std::find_if(outputDevices_.begin(), outputDevices_.end(),
                                         [&](const AudioDeviceInfo& device) { return device.uid == *uid; });
        if (listJustRead && listed != outputDevices_.end())
            engine_.selectOutputDevice(*listed);
        else
            engine_.selectOutputDevice(uid);
        engine_.startAudio();
        engine_.syncPlaybackSampleRateToDevice();
    } catch (const std::exception& error) {
        setStatus(LocalizedText("Sound card unavailable: %@", messageOf(error)), true);
        return;
    }
    publish(activeDeviceUID_, uid, Property::activeDeviceUID);
    setStatus({}, true);
}

void OrvoModel::watchSoundCard() {
    if (!activeDeviceUID_) return;
    if (!engine_.isAudioRunning()) {
        noteLostDevice();
        return;
    }
    // A card that stopped calling back without going away (its server stands
    // still, or the machine is too busy to run it) may go on: the transport keeps
    // its state meanwhile, and the music goes on where it stood.
    const LocalizedText notResponding("Sound card not responding");
    const bool stalled = engine_.audioEngine().deviceStalled();
    if (stalled != (soundCardStatusText_ == notResponding)) setStatus(stalled ? notResponding : LocalizedText(), true);
}

void OrvoModel::noteLostDevice() {
    // The engine stops a device that went away (a JACK server that quit, a card
    // unplugged, one silent for long) and pauses the transport; the device list
    // shows when it is back. The snapshot is the one published before the loss.
    publish(activeDeviceUID_, std::optional<std::string>(), Property::activeDeviceUID);
    if (snapshot_.state == TransportState::playing) lossPausedMusic_ = true;
    setStatus(LocalizedText("Sound card unavailable: %@", LocalizedText("the connection to the sound card was lost")),
              true);
}

void OrvoModel::publishSoundCardStatus() {
    // Why the music stopped outlasts the card's own state: the operator learns it
    // also when the card came back meanwhile.
    const LocalizedText said =
        lossPausedMusic_
            ? LocalizedText("Playback paused: %@", LocalizedText("the connection to the sound card was lost"))
            : soundCardStatusText_;
    publish(soundCardStatus_, said.text(), Property::soundCardStatus);
}

void OrvoModel::refreshDevices() { adoptDeviceList(engine_.listOutputDevices()); }

void OrvoModel::pollDevices() {
    // Reading the list opens clients and device files: tens of milliseconds.
    if (isReadingDevices_) return;
    isReadingDevices_ = true;
    deviceReader_.post([this] {
        std::vector<AudioDeviceInfo> devices = ports_.devices->outputDevices();
        mainQueue_.post([this, devices = std::move(devices)]() mutable {
            isReadingDevices_ = false;
            adoptDeviceList(std::move(devices));
        });
    });
}

void OrvoModel::adoptDeviceList(std::vector<AudioDeviceInfo> devices) {
    if (activeDeviceUID_ && engine_.isAudioRunning() && !engine_.audioEngine().deviceLost())
        keepPlayingCard(devices, outputDevices_, *activeDeviceUID_);
    publish(outputDevices_, std::move(devices), Property::outputDevices);
    if (isRunningUnderTests()) return;
    // Also with an unchanged list: a card that went away and came back between two
    // polls (a JACK server started again) is listed as before but no longer plays.
    const std::optional<AudioDeviceInfo> device = selectedDevice();
    if (!device || activeDeviceUID_ == device->uid) return;
    applyAudioDevice(true);
}

void OrvoModel::selectDevice(const std::string& uid) {
    if (document_.manifest.preferredOutputDeviceUID == uid) return;
    // A paused show is still a show in progress: it asks too.
    if (snapshot_.state == TransportState::stopped) {
        applyDeviceChange(uid);
        return;
    }
    using Choice = OrvoQuestion::Choice;
    ask(OrvoQuestion(
        L("Playback is running"), L("Changing the sound card restarts the audio output and stops playback."), false,
        {Choice(L("Change and stop"), Choice::Role::normal, whileAlive([this, uid] { applyDeviceChange(uid); })),
         Choice(L("Cancel"), Choice::Role::cancel)}));
}

void OrvoModel::applyDeviceChange(const std::string& uid) {
    lossPausedMusic_ = false;
    if (const std::optional<AudioDeviceInfo> current = selectedDevice()) rememberPatch(current->uid);
    const auto listed = std::find_if(outputDevices_.begin(), outputDevices_.end(),
                                     [&](const AudioDeviceInfo& device) { return device.uid == uid; });
    const bool isListed = listed != outputDevices_.end();
    const std::int64_t channelCount = isListed ? listed->outputChannelCount : 2;
    const std::optional<OrvoLibrary::OutputPair> saved = savedPatch(*ports_.settings, uid);
    changeDocument([&](ShowDocument& document) {
        document.manifest.preferredOutputDeviceUID = uid;
        document.manifest.preferredOutputDeviceName = isListed ? std::optional(listed->name) : std::nullopt;
        if (saved && fits(*saved, channelCount))
            OrvoLibrary::setOutputs(saved->left, saved->right, document);
        else if (!fits(OrvoLibrary::outputs(document), channelCount))
            OrvoLibrary::setOutputs(0, 1, document);
    });
    reloadEngineKeepingTransport();
    applyAudioDevice();
    setDirty();
}

// The output pair ------------------------------------------------------------------------------

void OrvoModel::setOutputs(int left, int right) {
    if (OrvoLibrary::outputs(document_) == OrvoLibrary::OutputPair{left, right}) return;
    // Only running music can jump on the desk; paused or stopped, the pair moves at once.
    if (snapshot_.state != TransportState::playing) {
        applyOutputs(left, right);
        return;
    }
    using Choice = OrvoQuestion::Choice;
    ask(OrvoQuestion(L("Playback is running"),
                     L("The music moves to the other outputs at once – on the desk it can jump to different channels."),
                     true,
                     {Choice(L("Change outputs"), Choice::Role::normal,
                             whileAlive([this, left, right] { applyOutputs(left, right); })),
                      Choice(L("Cancel"), Choice::Role::cancel)}));
}

void OrvoModel::applyOutputs(int left, int right) {
    changeDocument([&](ShowDocument& document) { OrvoLibrary::setOutputs(left, right, document); });
    engine_.submit(
        TransportCommand::SetGroupOutputs{OrvoLibrary::outputGroupID, {left, right}, GroupOutputLayout::stereo});
    if (const std::optional<AudioDeviceInfo> device = selectedDevice()) rememberPatch(device->uid);
    setDirty();
}

void OrvoModel::rememberPatch(const std::string& uid) {
    JsonValue patches = storedPatches(*ports_.settings).value_or(JsonValue::object());
    const OrvoLibrary::OutputPair pair = OrvoLibrary::outputs(document_);
    patches[uid] = JsonValue::array({pair.left, pair.right});
    store([&](SettingsStore& settings) { settings.setValue(OrvoSettingsKeys::patchByDevice, patches); });
}

std::optional<OrvoLibrary::OutputPair> OrvoModel::savedPatch(const SettingsStore& settings, const std::string& uid) {
    const std::optional<JsonValue> patches = storedPatches(settings);
    if (!patches || !patches->contains(uid)) return std::nullopt;
    const JsonValue& list = patches->at(uid);
    if (list.size() != 2) return std::nullopt;
    return OrvoLibrary::OutputPair{*channelNumber(list[0]), *channelNumber(list[1])};
}

// The output trim ---------------------------------------------------------------------------------

void OrvoModel::setOutputTrim(double decibels) {
    const double clamped = OutputTrim::clamped(decibels);
    if (clamped == document_.manifest.outputTrimDecibels) return;
    changeDocument([&](ShowDocument& document) { document.manifest.outputTrimDecibels = clamped; });
    engine_.setOutputTrimGain(static_cast<float>(OutputTrim::linearGain(clamped)));
    setDirty();
}

} // namespace cadenzio
