// What the bar across the top of the main window shows: the open playlist's
// name, songs being added, the playlist's mode, loop and crossfade, loudness
// evening with its target and measuring count, the update badge, connected
// phones, the status line (file messages) and the sound card, each in its own
// place: only the sound card's status is shown with the sound card's dot. Plain
// values read from the model, with the texts,
// menu entries, colours and measures the bar is drawn from.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/updates/OrvoUpdateBadgeState.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

class OrvoModel;
class OrvoUpdater;

struct OrvoTopBarState {
    /// Songs being added: how many are done of how many.
    struct Progress {
        std::int64_t done = 0;
        std::int64_t total = 0;
        friend bool operator==(const Progress&, const Progress&) = default;
    };
    /// One entry of the crossfade or the target menu.
    struct MenuEntry {
        std::string text;
        double value = 0;
        /// Shown with the check mark: the value in force.
        bool isChecked = false;
        friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
    };

    static constexpr int spacing = 10;
    static constexpr int horizontalPadding = 16;
    /// Above and below a file message of several lines.
    static constexpr int verticalPadding = 6;
    static constexpr int minimumHeight = 44;
    /// Before the switches and the two groups.
    static constexpr int groupInset = 4;
    static constexpr int progressSpacing = 6;
    static constexpr int crossfadeSpacing = 6;
    static constexpr int loudnessSpacing = 8;
    static constexpr int soundCardSpacing = 8;
    static constexpr int dotSize = 9;
    static constexpr int soundCardMaximumWidth = 320;
    static constexpr int statusMaximumWidth = 600;
    /// A file message longer than this on one line asks for this width at least.
    static constexpr int statusReadableWidth = 200;
    /// A file message wraps onto this many lines at most.
    static constexpr int statusMaximumLines = 5;
    static constexpr std::string_view statusSymbol = "exclamationmark.triangle.fill";
    static constexpr std::string_view crossfadeSymbol = "arrow.left.and.right.righttriangle.left.righttriangle.right";
    static constexpr std::string_view phoneSymbol = "iphone";
    static constexpr std::string_view checkmarkSymbol = "checkmark";

    /// Shown as it stands.
    std::string playlistName;
    /// The playlist has no file yet.
    bool isUntitled = true;
    /// The playlist file, the name's tooltip once the playlist has one.
    std::string filePath;
    std::optional<Progress> importProgress;
    /// Without a playlist, looping and evening read as off and the crossfade as 0.
    bool hasPlaylist = false;
    bool isFullMode = false;
    bool loops = false;
    double crossfadeSeconds = 0;
    bool evensLoudness = false;
    double loudnessTarget = -16;
    std::int64_t loudnessPending = 0;
    std::int64_t remoteClientCount = 0;
    /// The chosen sound card's name; none without one.
    std::optional<std::string> soundCardName;
    /// The audio runs on the chosen sound card.
    bool soundCardPlays = false;
    /// The window's status line; empty when all is well.
    std::string status;
    /// Why the sound card does not play; empty when nothing is reported.
    std::string soundCardStatus;
    OrvoUpdateBadgeState updateBadge;

    /// The bar's values as the model and the update driver publish them. The
    /// model keeps no count of songs waiting for their loudness: it reads as 0.
    static OrvoTopBarState of(const OrvoModel& model, const OrvoUpdater& updater);

    static RgbaColor barColor(const DesignTokens& tokens) { return tokens.surface(); }
    /// Secondary while the playlist has no file.
    RgbaColor nameColor(const DesignTokens& tokens) const;
    /// Where the playlist file is; for the untitled playlist, that it has none yet.
    std::string nameToolTip() const;
    /// "Adding 3/10" while songs are being added.
    std::optional<std::string> progressText() const;

    /// "No crossfade" for 0, else "Crossfade 2 s" (a decimal comma in Czech).
    static std::string crossfadeText(double seconds);
    std::string crossfadeTitle() const { return crossfadeText(crossfadeSeconds); }
    /// Every offered length; the stored one, when offered, carries the check mark.
    std::vector<MenuEntry> crossfadeEntries() const;
    /// The whole crossfade group and the loop switch work in Full mode only.
    bool isCrossfadeEnabled() const { return isFullMode; }
    static std::string crossfadeToolTip();

    static std::string loudnessLabel();
    static std::string loudnessToolTip();
    /// "-16 LUFS", not translated.
    static std::string targetText(double lufs);
    std::string targetTitle() const { return targetText(loudnessTarget); }
    std::vector<MenuEntry> targetEntries() const;
    bool isTargetEnabled() const { return hasPlaylist && evensLoudness; }
    static std::string targetToolTip();
    /// "Measuring 3…" while songs wait for their measurement.
    std::optional<std::string> measuringText() const;

    /// The number of connected phones, while there is one at least.
    std::optional<std::string> phoneText() const;
    std::string phoneToolTip() const;

    /// The status line is shown while there is one, on as many lines as it needs
    /// up to the most, where its longest sentences are cut; its tooltip holds the
    /// whole text. The playlist's name gives way to it in a narrow bar.
    bool showsStatus() const { return !status.empty(); }
    const std::string& statusToolTip() const { return status; }

    /// Green only while the chosen card really plays and nothing is reported about
    /// it; a status that was cleared does not make a card that is down look well.
    bool isSoundCardWell() const { return soundCardName && soundCardPlays && soundCardStatus.empty(); }
    RgbaColor soundCardDotColor(const DesignTokens& tokens) const;
    /// The sound card's status when there is one, else the card's name, else "No sound card".
    std::string soundCardText() const;
    /// The sound card's whole status when there is one, then where the card is chosen.
    std::string soundCardToolTip() const;

    friend bool operator==(const OrvoTopBarState&, const OrvoTopBarState&) = default;
};

} // namespace cadenzio
