// The times every piece of the show timeline shares, derived afresh from the
// song, the length of its source media and the trim previews of a running drag:
// the timeline's duration D (always positive), the committed and the displayed
// trims, their fractions of D and the playhead's progress through the trim.
// Time t lies at x = t / D × W on a lane area W points wide; there is no zoom.
#pragma once

#include "core/model/Song.hpp"

#include <optional>

namespace cadenzio {

struct MarovendaTimelineTimes {
    /// The duration shown when neither the source nor the song has a positive length.
    static constexpr double fallbackDurationSeconds = 60;

    /// D.
    double durationSeconds = fallbackDurationSeconds;
    /// The song's trim start held within 0 ... D.
    double trimStartSeconds = 0;
    /// The song's trim end (D when none), at least the trim start and at most D.
    double trimEndSeconds = fallbackDurationSeconds;
    /// The trim start preview while a trim drag runs (not limited), else the committed start.
    double displayedTrimStartSeconds = 0;
    /// The trim end preview while a trim drag runs, else the committed end.
    double displayedTrimEndSeconds = fallbackDurationSeconds;

    /// The source's length when positive, else the song's, else 60 s; a length
    /// that is no number falls through to the next.
    static double timelineDuration(const Song& song, std::optional<double> sourceDurationSeconds);

    static MarovendaTimelineTimes make(const Song& song, std::optional<double> sourceDurationSeconds,
                                       std::optional<double> previewTrimStartSeconds = std::nullopt,
                                       std::optional<double> previewTrimEndSeconds = std::nullopt);

    /// The displayed trims as fractions of D, not limited to 0 ... 1.
    double trimStartFraction() const { return displayedTrimStartSeconds / durationSeconds; }
    double trimEndFraction() const { return displayedTrimEndSeconds / durationSeconds; }

    /// The playhead held inside the displayed trim, measured from the displayed
    /// start in units of the committed trimmed length; 0 when that length is not
    /// positive. During a trim drag it can leave 0 ... 1.
    double playheadProgressInTrim(double playheadSeconds) const;

    friend bool operator==(const MarovendaTimelineTimes&, const MarovendaTimelineTimes&) = default;
};

} // namespace cadenzio
