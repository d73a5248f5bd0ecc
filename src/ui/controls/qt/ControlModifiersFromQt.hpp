// The modifier keys of a Qt input event as the controls read them: Ctrl, or an
// Alt that arrives, in the role of Option.
#pragma once

#include "ui/controls/ControlModifiers.hpp"

#include <Qt>

namespace cadenzio {

inline ControlModifiers controlModifiers(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testAnyFlags(Qt::ControlModifier | Qt::AltModifier), modifiers.testFlag(Qt::ShiftModifier)};
}

} // namespace cadenzio
