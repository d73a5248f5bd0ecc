// What the chip over a lane says about the media file imported into it: the
// file's name, its sample rate, a further detail and texts about the MIDI
// messages it holds; and the short kilohertz text of the sample rate ("48 kHz",
// "44.1 kHz"), the same in every language.
#pragma once

#include <optional>
#include <string>

namespace cadenzio {

struct TrackImportedMediaCaption {
    std::string fileName;
    /// Of the file's sound, in hertz.
    std::optional<double> sampleRateHz;
    std::optional<std::string> detailLabel;
    std::optional<std::string> midiTypesLabel;
    std::optional<std::string> midiTypesDetail;

    /// Whole kilohertz when the rate lies within 0.05 kHz of them, else one
    /// decimal; none without a positive finite rate.
    std::optional<std::string> sampleRateLabel() const;

    friend bool operator==(const TrackImportedMediaCaption&, const TrackImportedMediaCaption&) = default;
};

} // namespace cadenzio
