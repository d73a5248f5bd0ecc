// The lanes the lane tests draw and click: a four-minute song trimmed to 0:12 …
// 3:48 whose waveform holds steady levels (peaks 0.8, RMS 0.4), so that the
// envelopes' heights can be probed anywhere, and the interface language for a test.
#pragma once

#include "core/localization/Localization.hpp"
#include "ui/lanes/OrvoLane.hpp"
#include "ui/lanes/OrvoLaneRowInputs.hpp"

#include <memory>
#include <vector>

namespace cadenzio::test {

inline std::shared_ptr<const OrvoWaveform> steadyWaveform(float peak = 0.8f, float rms = 0.4f,
                                                          std::size_t points = OrvoWaveform::points) {
    return std::make_shared<const OrvoWaveform>(
        OrvoWaveform{std::vector<float>(points, peak), std::vector<float>(points, rms)});
}

inline OrvoLane sampleLane(const std::shared_ptr<const OrvoWaveform>& waveform = steadyWaveform()) {
    return OrvoLane{
        .id = *Uuid::fromString("0A000000-0000-4000-8000-000000000001"),
        .songID = *Uuid::fromString("0B000000-0000-4000-8000-000000000001"),
        .title = "Sunrise",
        .volume = 1,
        .sourceSeconds = 240,
        .trimStartSeconds = 12,
        .trimEndSeconds = 228,
        .peaks = LaneEnvelope::peaksOf(waveform),
        .rms = LaneEnvelope::rmsOf(waveform),
        .caption = "3:36",
        .fileName = "sunrise.wav",
    };
}

/// A row of the sample lane at index 2 with no callbacks.
inline OrvoLaneRowInputs sampleRow(OrvoLane lane = sampleLane()) {
    OrvoLaneRowInputs row;
    row.lane = std::move(lane);
    row.index = 2;
    row.selectHelp = "Play now";
    row.songCount = 5;
    return row;
}

class InterfaceLanguage {
public:
    explicit InterfaceLanguage(AppLanguage language) { Loc::setLanguageForTesting(language); }
    ~InterfaceLanguage() { Loc::setLanguageForTesting(AppLanguage::english); }
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;
};

} // namespace cadenzio::test
