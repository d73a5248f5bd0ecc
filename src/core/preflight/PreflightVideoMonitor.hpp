// The state of one picture output (the video's, or the stage screen's) as the
// pre-show check sees it: a connected monitor with its name, none chosen, or a
// chosen monitor that is not connected.
#pragma once

#include "core/foundation/VariantTraits.hpp"

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace cadenzio {

class PreflightVideoMonitor {
public:
    struct Connected {
        std::string name; ///< the monitor's display name
        friend bool operator==(const Connected&, const Connected&) = default;
    };
    /// No monitor is chosen for this output.
    struct Off {
        friend bool operator==(const Off&, const Off&) = default;
    };
    /// A monitor is chosen but not connected.
    struct Missing {
        friend bool operator==(const Missing&, const Missing&) = default;
    };

    using Case = std::variant<Connected, Off, Missing>;

    template <class C>
    requires isAlternativeOf<std::remove_cvref_t<C>, Case> PreflightVideoMonitor(C&& value)
        : case_(std::forward<C>(value)) {}

    const Case& value() const { return case_; }
    template <class C>
    const C* as() const {
        return std::get_if<C>(&case_);
    }

    friend bool operator==(const PreflightVideoMonitor&, const PreflightVideoMonitor&) = default;

private:
    Case case_;
};

} // namespace cadenzio
