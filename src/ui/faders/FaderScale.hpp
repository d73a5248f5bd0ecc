// A fader's travel as a value: the dB range, the law between a position 0 ... 1
// and dB, the marks printed beside it and whether the bottom means silence. Two
// scales exist: channel volume (−60 ... +10 dB, 0 dB at three quarters of the
// travel) and the output trim (−24 ... +12 dB, linear in dB).
#pragma once

#include <string>
#include <vector>

namespace cadenzio {

struct FaderScale {
    /// Safe to call from any thread.
    using Law = double (*)(double);

    double minimumDecibels = 0;
    double maximumDecibels = 0;
    /// Position → dB.
    Law decibelsAt = nullptr;
    /// dB → position.
    Law positionOf = nullptr;
    /// dB values printed on the scale, top first.
    std::vector<double> marks;
    /// Position 0 is silence: gain 0 and the text "−∞".
    bool minimumIsSilence = false;

    static const FaderScale& volume();
    static const FaderScale& outputTrim();

    /// The readout number of a position: "−∞", "0", "+3.5", "-12.0".
    std::string text(double position) const;
    /// The readout number of a level in dB, by the same rules.
    std::string textOfDecibels(double decibels) const;
    /// The label of one mark: "+10", "0", "-6", or "−∞" for a silent bottom.
    std::string markLabel(double decibels) const;
    /// The linear gain of a position: 0 at the silent bottom.
    double linearGain(double position) const;
    /// The position of a linear gain, its level held within the scale's range;
    /// 0 for a gain that is not positive and finite.
    double positionOfLinearGain(double gain) const;

    friend bool operator==(const FaderScale&, const FaderScale&) = default;
};

} // namespace cadenzio
