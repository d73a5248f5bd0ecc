/*
 * Builds one default-valued state on first call, thread-safely, and shares it by reference.
 */
#include "core/stage/SetCountdownDisplayState.hpp"

namespace cadenzio {

const SetCountdownDisplayState& SetCountdownDisplayState::empty() {
    static const SetCountdownDisplayState state;
    return state;
}

} // namespace cadenzio
