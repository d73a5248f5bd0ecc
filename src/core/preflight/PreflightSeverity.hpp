// How serious a finding of the pre-show check is. Ordered by raw value, so
// `ok` < `warning` < `problem`, and the checker lists problems first.
#pragma once

#include <cstdint>
#include <optional>

namespace cadenzio {

enum class PreflightSeverity : std::int64_t {
    ok = 0,      ///< the point is in order
    warning = 1, ///< the show can be played, but something deserves a look
    problem = 2, ///< the show should not be played until this is fixed
};

constexpr std::int64_t rawValue(PreflightSeverity severity) { return static_cast<std::int64_t>(severity); }

/// The severity of raw value 0, 1 or 2; none for any other value.
constexpr std::optional<PreflightSeverity> preflightSeverityFromRawValue(std::int64_t raw) {
    if (raw < rawValue(PreflightSeverity::ok) || raw > rawValue(PreflightSeverity::problem)) return std::nullopt;
    return static_cast<PreflightSeverity>(raw);
}

} // namespace cadenzio
