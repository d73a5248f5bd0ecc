// One report of the ruler scrub view that reaches its caller on a later turn of
// the main loop: a scrub step, a trim or marker drag value, the start or end of a
// trim or marker drag, a double-click on the ruler or a marker to delete.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/foundation/VariantTraits.hpp"
#include "ui/lanes/TimelineScrubEvent.hpp"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace cadenzio {

class RulerScrubReport {
public:
    struct Scrub {
        TimelineScrubEvent event;
        friend bool operator==(const Scrub&, const Scrub&) = default;
    };
    struct TrimStartDrag {
        double seconds = 0;
        friend bool operator==(const TrimStartDrag&, const TrimStartDrag&) = default;
    };
    struct TrimEndDrag {
        double seconds = 0;
        friend bool operator==(const TrimEndDrag&, const TrimEndDrag&) = default;
    };
    struct TrimDragBegan {
        friend bool operator==(const TrimDragBegan&, const TrimDragBegan&) = default;
    };
    struct TrimDragEnded {
        friend bool operator==(const TrimDragEnded&, const TrimDragEnded&) = default;
    };
    struct MarkerDrag {
        Uuid id;
        double seconds = 0;
        friend bool operator==(const MarkerDrag&, const MarkerDrag&) = default;
    };
    struct MarkerDragEnded {
        friend bool operator==(const MarkerDragEnded&, const MarkerDragEnded&) = default;
    };
    /// A double-click on the ruler: the marker under the pointer, if any, and the time there.
    struct MarkerDoubleClick {
        std::optional<Uuid> id;
        double seconds = 0;
        friend bool operator==(const MarkerDoubleClick&, const MarkerDoubleClick&) = default;
    };
    /// A right-click on a marker.
    struct MarkerDelete {
        Uuid id;
        friend bool operator==(const MarkerDelete&, const MarkerDelete&) = default;
    };

    using Case = std::variant<Scrub, TrimStartDrag, TrimEndDrag, TrimDragBegan, TrimDragEnded, MarkerDrag,
                              MarkerDragEnded, MarkerDoubleClick, MarkerDelete>;

    template <class C>
    requires isAlternativeOf<std::remove_cvref_t<C>, Case> RulerScrubReport(C&& value)
        : case_(std::forward<C>(value)) {}
    RulerScrubReport(TimelineScrubEvent event) : case_(Scrub{std::move(event)}) {}

    const Case& value() const { return case_; }
    template <class C>
    const C* as() const {
        return std::get_if<C>(&case_);
    }

    friend bool operator==(const RulerScrubReport&, const RulerScrubReport&) = default;

private:
    Case case_;
};

} // namespace cadenzio
