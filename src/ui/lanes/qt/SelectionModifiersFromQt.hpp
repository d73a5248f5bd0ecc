// The selection modifiers of a Qt input event: Shift, and Ctrl in the role of
// the other platform's Command key.
#pragma once

#include "ui/lanes/SelectionModifiers.hpp"

#include <Qt>

namespace cadenzio {

inline SelectionModifiers selectionModifiers(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier)};
}

} // namespace cadenzio
