// A marker on a ruler as the scrub view hit-tests it: where its line stands, how
// wide its label is (drawn right of the line, it widens the hit area near the top
// edge) and the tooltip shown while the pointer is over it.
#pragma once

#include "core/foundation/Uuid.hpp"

#include <string>

namespace cadenzio {

struct RulerMarker {
    Uuid id;
    double seconds = 0;
    double labelWidth = 0;
    std::string tip;

    friend bool operator==(const RulerMarker&, const RulerMarker&) = default;
};

} // namespace cadenzio
