// What the transport area of the main window shows, read from the model: the
// transport header's titles, clocks, remaining playlist time, buttons and the
// stop-after button; the output trim; and the output meters' positions and clip
// flags, for the meters and the header alike. The header's actions are model
// operations (Stop goes straight to the engine); the two clock toggles change
// view state that the window holds, so the window hands them in.
#pragma once

#include "ui/lanes/ZeloTransportHeaderInputs.hpp"

#include <functional>
#include <string>
#include <vector>

namespace cadenzio {

class OrvoModel;
class OrvoSongTexts;

struct OrvoTransportAreaInputs {
    /// The band's height, the padding outside it above and below, and its insets.
    static constexpr int bandHeight = 112;
    static constexpr int outerPadding = 6;
    static constexpr int horizontalPadding = 12;
    static constexpr int spacing = 12;
    static constexpr double titleColumnWidth = 170;
    static constexpr double timeScale = 0.66;

    /// The window's clock modes and its ways to flip them.
    struct Clocks {
        ZeloTransportClockMode song = ZeloTransportClockMode::countUp;
        ZeloTransportClockMode playlist = ZeloTransportClockMode::countDown;
        std::function<void()> toggleSong{};
        std::function<void()> togglePlaylist{};
    };

    ZeloTransportHeaderInputs header;
    double trimDecibels = 0;
    std::vector<double> meterLevels;
    std::vector<bool> meterClipping;

    /// The model must outlive whoever is given the actions; the song's texts are
    /// kept in the window's `texts`.
    static OrvoTransportAreaInputs of(OrvoModel& model, OrvoSongTexts& texts, Clocks clocks);

    /// One meter position per linear peak.
    static std::vector<double> levels(const std::vector<double>& peaks);
    /// Set for a peak at or above −0.1 dBFS; never for a peak that is not a positive finite number.
    static std::vector<bool> clipping(const std::vector<double>& peaks);
    /// "48 kHz · stereo", "44.1 kHz · stereo".
    static std::string subtitle(double sampleRate);
    /// The stop-after button's tooltip: what it is, then what it does.
    static std::string stopAfterHelp();
};

} // namespace cadenzio
