// The outcome of one completed pre-show check: its findings (problems first)
// with when it ran, what it read and how long it took.
#pragma once

#include "core/foundation/Date.hpp"
#include "core/preflight/PreflightFinding.hpp"

#include <cstdint>
#include <vector>

namespace cadenzio {

struct PreflightReport {
    std::vector<PreflightFinding> findings;
    /// When the check ran.
    Date date;
    /// Files read.
    std::int64_t checkedFileCount = 0;
    /// Songs the check covered.
    std::int64_t songCount = 0;
    double durationSeconds = 0;

    /// Findings of severity `problem`.
    std::int64_t problemCount() const;
    /// Findings of severity `warning`.
    std::int64_t warningCount() const;
    /// No problem and no warning; `ok` findings never count.
    bool isAllClear() const { return problemCount() == 0 && warningCount() == 0; }

    friend bool operator==(const PreflightReport&, const PreflightReport&) = default;
};

} // namespace cadenzio
