/*
 * Answers each lookup through a temporary AutomationLaneReader, so no search result carries over
 * to the next call.
 */
#include "core/automation/AutomationEvaluator.hpp"

#include "core/automation/AutomationLaneReader.hpp"

namespace cadenzio::AutomationEvaluator {

double value(double timeSeconds, const AutomationLane& lane, double defaultValue) noexcept {
    return AutomationLaneReader(lane, defaultValue).value(timeSeconds);
}

} // namespace cadenzio::AutomationEvaluator
