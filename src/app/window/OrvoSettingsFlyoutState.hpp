// What the settings card shows: the title of its panel and, for General, the
// language and theme choices, the updates section and the crash-report switch;
// for Audio, the sound cards and the output patch of the playlist's group; for
// Phone, the remote switch, the pairing PIN (and whether guessing stopped its
// pairing) and the connected phones. Plain
// values read from the model, with the card's texts, colours and measures. The
// card keeps nothing of its own: every choice goes straight to the model.
#pragma once

#include "app/window/OrvoSettingsPanel.hpp"
#include "audio/device/AudioDeviceInfo.hpp"
#include "core/localization/AppLanguage.hpp"
#include "core/model/TrackGroup.hpp"
#include "ui/theme/AppTheme.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/updates/OrvoUpdatesSectionState.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cadenzio {

class OrvoModel;
class OrvoUpdater;

struct OrvoSettingsFlyoutState {
    /// One entry of the sound-card picker.
    struct DeviceEntry {
        std::string label;
        std::string uid;
        friend bool operator==(const DeviceEntry&, const DeviceEntry&) = default;
    };
    /// The fixed texts of the card, in the interface language.
    struct Texts {
        std::string close, done;
        std::string language, theme, problems, reportProblem, sendCrashReports, crashReportsCaption;
        std::string soundCard, patchOutput, patchCaption;
        std::string allowRemote, remoteCaption, pinHeading, newPIN, newPINHelp, pairingStopped, pairingCaption;
    };

    static constexpr int inset = 20;
    /// Between the title row, the panel and the bottom row.
    static constexpr int partSpacing = 16;
    static constexpr int generalSpacing = 10;
    static constexpr int audioPhoneSpacing = 14;
    /// Inside the Audio panel's groups and the pairing block.
    static constexpr int groupSpacing = 6;
    /// Above the updates section and the "Problems" heading.
    static constexpr int extraSpaceAbove = 6;
    static constexpr int pickerMaximumWidth = 260;
    static constexpr double cornerRadius = 12;
    static constexpr int pinSpacing = 12;
    static constexpr double pinFontSize = 30;
    static constexpr int phoneStatusSpacing = 8;
    static constexpr int dotSize = 9;
    static constexpr double idleDotOpacity = 0.5;

    OrvoSettingsPanel panel = OrvoSettingsPanel::general;
    AppLanguage language = AppLanguage::english;
    AppTheme theme = AppTheme::dark;
    bool sendsCrashReportsAutomatically = false;
    OrvoUpdatesSectionState updates;
    std::vector<AudioDeviceInfo> outputDevices;
    std::optional<AudioDeviceInfo> selectedDevice;
    std::vector<double> patchLevels;
    /// The playlist's output group; none when the document has none.
    std::optional<TrackGroup> outputGroup;
    bool remoteEnabled = false;
    std::string remotePIN;
    /// The PIN took too many wrong guesses: it pairs no phone until a new one is made.
    bool remotePairingStopped = false;
    std::int64_t remoteClientCount = 0;

    static OrvoSettingsFlyoutState of(const OrvoModel& model, const OrvoUpdater& updater, OrvoSettingsPanel panel);

    /// 640 for Audio, 420 for General and Phone, whatever the content.
    static int width(OrvoSettingsPanel panel);
    int width() const { return width(panel); }
    int panelSpacing() const;
    /// "General", "Audio" or "Phone".
    std::string title() const;
    static Texts texts();

    /// The languages in their own names, in the picker's order, whatever the interface language.
    static std::vector<std::string> languageOptions();
    int languageIndex() const;
    static std::vector<std::string> themeOptions();
    int themeIndex() const;

    /// "Name (2 ch)" for every listed device, in list order.
    std::vector<DeviceEntry> deviceEntries() const;
    /// The chosen card's UID; empty when none is chosen (no entry is marked).
    std::string selectedDeviceUID() const;
    /// The chosen card's outputs, at least 2; 2 without a card.
    int patchChannelCount() const;
    std::vector<std::string> channelNames() const;
    /// The left and right output of a group's new channel list (-1: not patched).
    static std::pair<int, int> outputPair(const std::vector<int>& channels);

    /// The pairing block and the status row are shown only while the remote is on.
    bool showsPairing() const { return remoteEnabled; }
    std::string phoneStatusText() const;
    RgbaColor phoneDotColor(const DesignTokens& tokens) const;

    friend bool operator==(const OrvoSettingsFlyoutState&, const OrvoSettingsFlyoutState&) = default;
};

} // namespace cadenzio
