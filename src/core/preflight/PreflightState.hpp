// Where a run of the pre-show check stands: reading files, finished with a
// report, or idle (nothing has run, or the panel waits to be started).
#pragma once

#include "core/foundation/VariantTraits.hpp"
#include "core/preflight/PreflightReport.hpp"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace cadenzio {

class PreflightState {
public:
    struct Running {
        std::int64_t done = 0;  ///< files read so far
        std::int64_t total = 0; ///< files to read
        std::string current;    ///< a short text naming what is being read now
        friend bool operator==(const Running&, const Running&) = default;
    };
    struct Finished {
        PreflightReport report;
        friend bool operator==(const Finished&, const Finished&) = default;
    };
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };

    using Case = std::variant<Running, Finished, Idle>;

    template <class C>
    requires isAlternativeOf<std::remove_cvref_t<C>, Case> PreflightState(C&& value) : case_(std::forward<C>(value)) {}

    const Case& value() const { return case_; }
    template <class C>
    const C* as() const {
        return std::get_if<C>(&case_);
    }

    friend bool operator==(const PreflightState&, const PreflightState&) = default;

private:
    Case case_;
};

} // namespace cadenzio
