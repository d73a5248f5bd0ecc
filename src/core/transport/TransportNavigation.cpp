/*
 * Picks the previous-song action; the negated comparison makes a NaN elapsed time count as within
 * the threshold.
 */
#include "core/transport/TransportNavigation.hpp"

namespace cadenzio::TransportNavigation {

PreviousAction previousAction(double elapsedSeconds, bool canGoPrevious) {
    if (canGoPrevious && !(elapsedSeconds > restartThresholdSeconds)) return PreviousAction::previousSong;
    return PreviousAction::restartSong;
}

} // namespace cadenzio::TransportNavigation
