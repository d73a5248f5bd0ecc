// The modifier keys of a Qt input event as the controls read them.
#pragma once

#include "ui/controls/ControlModifiers.hpp"

#include <Qt>

namespace cadenzio {

inline ControlModifiers controlModifiers(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::ShiftModifier)};
}

} // namespace cadenzio
