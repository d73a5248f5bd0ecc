/*
 * Counts the findings of one severity by scanning the report's list anew on each call, so both
 * totals follow the list even if it changes after the report was built.
 */
#include "core/preflight/PreflightReport.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

std::int64_t countOf(const std::vector<PreflightFinding>& findings, PreflightSeverity severity) {
    return std::count_if(findings.begin(), findings.end(),
                         [severity](const PreflightFinding& finding) { return finding.severity == severity; });
}

} // namespace

std::int64_t PreflightReport::problemCount() const { return countOf(findings, PreflightSeverity::problem); }

std::int64_t PreflightReport::warningCount() const { return countOf(findings, PreflightSeverity::warning); }

} // namespace cadenzio
