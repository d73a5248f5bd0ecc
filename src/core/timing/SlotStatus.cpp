/*
 * Grades the slack from the highest threshold down; a NaN fails both tests and ends as over.
 */
#include "core/timing/SlotStatus.hpp"

namespace cadenzio {

SlotStatus::Level SlotStatus::level() const {
    if (slackSeconds >= 60) return Level::comfortable;
    if (slackSeconds > -60) return Level::tight;
    return Level::over;
}

} // namespace cadenzio
