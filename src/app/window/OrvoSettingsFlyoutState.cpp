/*
 * Takes a snapshot of the settings from the model and the updater, and derives from it what the
 * card displays. The other methods work on the stored values or on fixed lists and don't go back
 * to the model, so two snapshots can be compared to see whether the card changed. Option lists and
 * their indices come in pairs that walk the same sequence; a change of order in one must reach the
 * other.
 */
#include "app/window/OrvoSettingsFlyoutState.hpp"

#include "app/model/OrvoModel.hpp"
#include "app/updates/OrvoUpdater.hpp"
#include "core/localization/Localization.hpp"
#include "ui/drawing/DrawItem.hpp"

#include <algorithm>

namespace cadenzio {

OrvoSettingsFlyoutState OrvoSettingsFlyoutState::of(const OrvoModel& model, const OrvoUpdater& updater,
                                                    OrvoSettingsPanel panel) {
    // Every panel's values are filled in, whichever panel is open, so a change behind another
    // panel also makes two states unequal.
    OrvoSettingsFlyoutState state;
    state.panel = panel;
    state.language = model.language();
    state.theme = model.theme();
    state.sendsCrashReportsAutomatically = model.sendsCrashReportsAutomatically();
    // Only whether a controller exists is kept, not the pointer.
    state.updates.hasController = updater.controller() != nullptr;
    state.updates.canCheckForUpdates = updater.canCheckForUpdates();
    state.updates.isBusy = updater.isBusy();
    state.outputDevices = model.outputDevices();
    state.selectedDevice = model.selectedDevice();
    state.patchLevels = model.patchLevels();
    // The group is copied, so the state doesn't depend on the model's pointer afterwards; null
    // leaves it empty.
    if (const TrackGroup* group = model.outputGroup()) state.outputGroup = *group;
    state.remoteEnabled = model.remoteEnabled();
    state.remotePIN = model.remotePIN();
    state.remotePairingStopped = model.remotePairingStopped();
    state.remoteClientCount = model.remoteClientCount();
    return state;
}

// Static, so that the width is known from the panel alone, before a state is built.
int OrvoSettingsFlyoutState::width(OrvoSettingsPanel panel) { return panel == OrvoSettingsPanel::audio ? 640 : 420; }

int OrvoSettingsFlyoutState::panelSpacing() const {
    return panel == OrvoSettingsPanel::general ? generalSpacing : audioPhoneSpacing;
}

std::string OrvoSettingsFlyoutState::title() const {
    switch (panel) {
    case OrvoSettingsPanel::general: return L("General");
    case OrvoSettingsPanel::audio: return L("Audio");
    case OrvoSettingsPanel::phone: return L("Phone");
    }
    // The switch covers each panel; this serves a value outside the enumerators.
    return {};
}

// The texts are looked up on every call, so a result kept across a change of language would still
// hold the old ones.
OrvoSettingsFlyoutState::Texts OrvoSettingsFlyoutState::texts() {
    // The remote's texts name the computer where the original names its desktop platform.
    return {
        .close = L("Close"),
        .done = L("Done"),
        .language = L("Language"),
        .theme = L("Theme"),
        .problems = L("Problems"),
        .reportProblem = L("Report a problem…"),
        .sendCrashReports = L("Send crash reports automatically"),
        .crashReportsCaption = L("After a crash Cadenzio Orvo asks whether to send the crash record. With this on, "
                                 "it sends it without asking."),
        .soundCard = L("Sound card"),
        .patchOutput = L("Patch output"),
        .patchCaption = L("Click a square to send left (L) or right (R) to an output of the sound card. On a desk "
                          "(X32, WING) these are the USB / card channels."),
        .allowRemote = L("Allow control from the phone (Cadenzio Orvo Remote)"),
        .remoteCaption = L("The phone controls playback only: play, stop, fade out, next song, choosing and skipping "
                           "songs and stop after song. Volume, trim and settings stay on the computer."),
        .pinHeading = L("PIN for pairing"),
        .newPIN = L("New PIN"),
        .newPINHelp = L("Phones paired before stay paired; a new phone needs the new PIN."),
        .pairingStopped = L("Pairing stopped: too many wrong PINs were tried. Make a new PIN to pair a new phone; "
                            "phones paired before still connect."),
        .pairingCaption = L("On the phone open Cadenzio Orvo Remote, type the PIN and choose this computer. The phone "
                            "remembers it and next time connects without the PIN. Phone and computer must be on the "
                            "same Wi-Fi."),
    };
}

std::vector<std::string> OrvoSettingsFlyoutState::languageOptions() {
    std::vector<std::string> options;
    for (const AppLanguage language : AppLanguage::allCases()) options.emplace_back(language.nativeName());
    return options;
}

int OrvoSettingsFlyoutState::languageIndex() const {
    // Held in a local so that begin and end belong to one container. A language not in the list
    // would give its size, one past the last option.
    const auto cases = AppLanguage::allCases();
    const auto found = std::find_if(cases.begin(), cases.end(), [&](AppLanguage each) { return each == language; });
    return static_cast<int>(found - cases.begin());
}

std::vector<std::string> OrvoSettingsFlyoutState::themeOptions() {
    std::vector<std::string> options;
    // Anything but dark is labelled light, so a further theme would need its own label here.
    for (const AppTheme theme : allAppThemes) options.push_back(theme == AppTheme::dark ? L("Dark") : L("Light"));
    return options;
}

// Searches the array that themeOptions walks, so the position found there is the option's index.
int OrvoSettingsFlyoutState::themeIndex() const {
    return static_cast<int>(std::find(allAppThemes.begin(), allAppThemes.end(), theme) - allAppThemes.begin());
}

std::vector<OrvoSettingsFlyoutState::DeviceEntry> OrvoSettingsFlyoutState::deviceEntries() const {
    std::vector<DeviceEntry> entries;
    // The uid travels with the label because two cards can share a name and a channel count.
    for (const AudioDeviceInfo& device : outputDevices)
        entries.push_back({L("%@ (%ld ch)", device.name, device.outputChannelCount), device.uid});
    return entries;
}

std::string OrvoSettingsFlyoutState::selectedDeviceUID() const {
    return selectedDevice ? selectedDevice->uid : std::string();
}

int OrvoSettingsFlyoutState::patchChannelCount() const {
    if (!selectedDevice) return 2;
    // A card with 1 output gives 2, one with 32 gives 32. The upper bound of 65536 keeps the value
    // within int before the cast.
    return static_cast<int>(std::clamp<std::int64_t>(selectedDevice->outputChannelCount, 2, 1 << 16));
}

std::vector<std::string> OrvoSettingsFlyoutState::channelNames() const {
    return selectedDevice ? selectedDevice->outputChannelNames : std::vector<std::string>();
}

// An empty list gives -1 and -1, {3} gives 3 and -1, and {0, 1, 5} gives 0 and 1, since entries
// after the second are ignored.
std::pair<int, int> OrvoSettingsFlyoutState::outputPair(const std::vector<int>& channels) {
    return {channels.empty() ? -1 : channels[0], channels.size() < 2 ? -1 : channels[1]};
}

// Uses the same limit of one phone as phoneDotColor, so text and dot agree; a change to one
// belongs in both.
std::string OrvoSettingsFlyoutState::phoneStatusText() const {
    return remoteClientCount >= 1 ? L("Connected phones: %ld", remoteClientCount) : L("No phone connected");
}

RgbaColor OrvoSettingsFlyoutState::phoneDotColor(const DesignTokens& tokens) const {
    return remoteClientCount >= 1 ? tokens.meterGreen() : fadedBy(tokens.textSecondary(), idleDotOpacity);
}

} // namespace cadenzio
