// One step of a scrub gesture on a ruler or a timeline lane: the gesture began
// (the pointer left the dead zone), moved to a time, or ended at a time. Times
// are seconds from the start of the ruler's time range.
#pragma once

#include "core/foundation/VariantTraits.hpp"

#include <type_traits>
#include <utility>
#include <variant>

namespace cadenzio {

class TimelineScrubEvent {
public:
    struct Began {
        friend bool operator==(const Began&, const Began&) = default;
    };
    struct Moved {
        double seconds = 0;
        friend bool operator==(const Moved&, const Moved&) = default;
    };
    struct Ended {
        double seconds = 0;
        friend bool operator==(const Ended&, const Ended&) = default;
    };

    using Case = std::variant<Began, Moved, Ended>;

    template <class C>
    requires isAlternativeOf<std::remove_cvref_t<C>, Case> TimelineScrubEvent(C&& value)
        : case_(std::forward<C>(value)) {}

    static TimelineScrubEvent began() { return Began{}; }
    static TimelineScrubEvent moved(double seconds) { return Moved{seconds}; }
    static TimelineScrubEvent ended(double seconds) { return Ended{seconds}; }

    const Case& value() const { return case_; }
    /// The case's payload, or null when the event is of another case.
    template <class C>
    const C* as() const {
        return std::get_if<C>(&case_);
    }

    friend bool operator==(const TimelineScrubEvent&, const TimelineScrubEvent&) = default;

private:
    Case case_;
};

} // namespace cadenzio
