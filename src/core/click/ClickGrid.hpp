// The metronome grid of a click track: tempo segments from the click settings and
// the song's click-change markers, the ticks of a whole song (with tempo ramps and
// the lead-in before the first beat), the count-in, the bar and beat at a time,
// and the results of the timeline's grid drags. Beat times are computed from the
// beat index, never added up; every tick list holds at most `maxTicks` ticks, so a
// corrupt or huge duration cannot make it grow without end.
#pragma once

#include "core/click/ClickSegment.hpp"
#include "core/click/ClickTick.hpp"
#include "core/model/ClickSettings.hpp"
#include "core/model/SongMarker.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace cadenzio::ClickGrid {

/// The most ticks one list holds: over three and a half hours at the densest grid
/// (300 bpm in eighths with four subdivisions, 40 ticks a second).
inline constexpr std::size_t maxTicks = std::size_t{1} << 19;

/// The segments in time order, never empty: the first starts at the first beat
/// with the click changes at or before it applied; each later click change starts
/// one, and a change with `ramp` glides into the tempo of the next change.
std::vector<ClickSegment> segments(const ClickSettings& settings, const std::vector<SongMarker>& markers);

/// The settings in force at the first beat (those of the first segment).
ClickSettings initialSettings(const ClickSettings& settings, const std::vector<SongMarker>& markers);

/// All ticks of a song up to its duration, in time order; every segment starts a
/// new bar, and with `fromFileStart` the lead-in from time 0 comes first.
std::vector<ClickTick> ticks(const ClickSettings& settings, const std::vector<SongMarker>& markers, double duration);

/// Ticks at constant tempo from the first beat (`settings.firstBeatSeconds` when
/// none is given) up to `duration`.
std::vector<ClickTick> ticksAtConstantTempo(const ClickSettings& settings, double duration,
                                            std::optional<double> firstBeatSeconds = std::nullopt);

/// Ticks of a segment whose tempo glides linearly from `settings.bpm` at `start`
/// to `toBPM` at `end`; bars are numbered from 1.
std::vector<ClickTick> rampTicks(const ClickSettings& settings, double toBPM, double start, double end);

/// Ticks from time 0 up to the first beat, numbered backwards from it (bar 0 is
/// the bar before the first beat).
std::vector<ClickTick> leadInTicks(const ClickSettings& settings, double firstBeatSeconds);

/// The index of the segment in force at the time; 0 before all of them.
std::int64_t segmentIndex(const ClickSettings& settings, const std::vector<SongMarker>& markers, double seconds);

struct BarBeat {
    std::int64_t bar = 1;
    std::int64_t beat = 1;
    bool operator==(const BarBeat&) const = default;
};

/// Bar and beat (both from 1) at a time by the given settings alone; none before
/// the first beat or where no bar number can be given.
std::optional<BarBeat> position(const ClickSettings& settings, double seconds);

/// Length of a count-in of that many bars; a negative count is none.
double countInSeconds(const ClickSettings& settings, std::int64_t bars);

/// The settings with the first beat moved onto the grid beat nearest the time,
/// within the first segment; unchanged for a time in a later segment.
ClickSettings barOne(const ClickSettings& settings, const std::vector<SongMarker>& markers, double seconds);

struct GridEdit {
    ClickSettings settings;
    std::vector<SongMarker> markers;
};

/// Moves a segment by an offset: segment 0 moves the first beat (kept at 0 or
/// later by whole bars), a later one moves the marker that starts it, kept 0.01 s
/// inside its neighbours. An index out of range changes nothing.
GridEdit shifted(const ClickSettings& settings, const std::vector<SongMarker>& markers, std::int64_t segment,
                 double offsetSeconds);

struct StretchResult {
    ClickSettings settings;
    std::vector<SongMarker> markers;
    double bpm = 0;
};

/// Gives a constant-tempo segment a new tempo so that the grabbed beat lands on
/// `to` while the anchor keeps its place in the bar; none when the segment ramps,
/// the two points lie less than half a beat apart, or the tempo leaves 30 ... 300.
std::optional<StretchResult> stretched(const ClickSettings& settings, const std::vector<SongMarker>& markers,
                                       std::int64_t segment, double anchor, double grab, double to);

} // namespace cadenzio::ClickGrid
