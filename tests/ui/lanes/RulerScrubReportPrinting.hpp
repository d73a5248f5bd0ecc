// Readable ruler reports in test failures.
#pragma once

#include "ui/lanes/RulerScrubReport.hpp"

#include <ostream>

namespace cadenzio {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// event type. A cast to a kind that the event does not hold gives null, so only the matching line
// prints.
inline void PrintTo(const TimelineScrubEvent& event, std::ostream* out) {
    if (event.as<TimelineScrubEvent::Began>()) *out << "began";
    if (const auto* moved = event.as<TimelineScrubEvent::Moved>()) *out << "moved(" << moved->seconds << ")";
    if (const auto* ended = event.as<TimelineScrubEvent::Ended>()) *out << "ended(" << ended->seconds << ")";
}

// A scrub prints as its inner event, for example moved(23.5), without a wrapper.
inline void PrintTo(const RulerScrubReport& report, std::ostream* out) {
    using R = RulerScrubReport;
    if (const auto* scrub = report.as<R::Scrub>()) PrintTo(scrub->event, out);
    if (const auto* drag = report.as<R::TrimStartDrag>()) *out << "trimStart(" << drag->seconds << ")";
    if (const auto* drag = report.as<R::TrimEndDrag>()) *out << "trimEnd(" << drag->seconds << ")";
    if (report.as<R::TrimDragBegan>()) *out << "trimBegan";
    if (report.as<R::TrimDragEnded>()) *out << "trimEnded";
    if (const auto* drag = report.as<R::MarkerDrag>())
        *out << "marker(" << drag->id.string() << ", " << drag->seconds << ")";
    if (report.as<R::MarkerDragEnded>()) *out << "markerEnded";
    // The id is empty when the double-click hit no marker: at 25 s that prints doubleClick(none,
    // 25).
    if (const auto* click = report.as<R::MarkerDoubleClick>())
        *out << "doubleClick(" << (click->id ? click->id->string() : "none") << ", " << click->seconds << ")";
    if (const auto* marker = report.as<R::MarkerDelete>()) *out << "delete(" << marker->id.string() << ")";
}

} // namespace cadenzio
