/*
 * Formats a stored sample rate as a short kilohertz text, or gives none.
 */
#include "ui/tracks/TrackImportedMediaCaption.hpp"

#include "core/text/Format.hpp"

#include <cmath>

namespace cadenzio {

std::optional<std::string> TrackImportedMediaCaption::sampleRateLabel() const {
    if (!sampleRateHz || !(*sampleRateHz > 0) || !std::isfinite(*sampleRateHz)) return std::nullopt;
    const double kilohertz = *sampleRateHz / 1000;
    // Halves away from zero, as std::round rounds.
    const double whole = std::round(kilohertz);
    // 47960 Hz is 0.04 kHz from 48 and reads whole; 44100 Hz is 0.1 from 44 and keeps its decimal.
    if (std::fabs(kilohertz - whole) < 0.05) return formatFixed(whole, 0) + " kHz";
    return formatFixed(kilohertz, 1) + " kHz";
}

} // namespace cadenzio
