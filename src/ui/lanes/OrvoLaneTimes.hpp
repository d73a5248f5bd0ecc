// The times a lane row draws and hands its ruler: the values being dragged
// (previews) where a drag runs, else the lane's own, with the fades held inside
// the kept part. A preview shows at once in every layer that uses these times.
#pragma once

#include "ui/lanes/OrvoLane.hpp"

#include <optional>

namespace cadenzio {

/// The values a running trim or fade drag has reached, not yet committed.
struct OrvoLanePreviews {
    std::optional<double> trimStart;
    std::optional<double> trimEnd;
    std::optional<double> fadeIn;
    std::optional<double> fadeOut;

    friend bool operator==(const OrvoLanePreviews&, const OrvoLanePreviews&) = default;
};

struct OrvoLaneTimes {
    /// The smallest duration the drawing divides by.
    static constexpr double minimumDuration = 0.001;

    /// The lane's source length, at least the minimum.
    double duration = minimumDuration;
    double trimStart = 0;
    double trimEnd = 0;
    /// The fade-in, at least 0 and at most the kept length.
    double fadeIn = 0;
    /// The fade-out, at least 0 and at most what the fade-in leaves of the kept length.
    double fadeOut = 0;

    static OrvoLaneTimes of(const OrvoLane& lane, const OrvoLanePreviews& previews);

    /// max(trimEnd - trimStart, 0).
    double keptLength() const;

    friend bool operator==(const OrvoLaneTimes&, const OrvoLaneTimes&) = default;
};

} // namespace cadenzio
