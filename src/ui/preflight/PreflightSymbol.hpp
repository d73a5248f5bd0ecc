// The symbols the pre-show check panel draws: a checklist for its header, a
// cross for its close button, a shield on its start buttons, and the marks of
// severities and outcomes (circles, a triangle, an octagon and a seal).
#pragma once

#include <cstdint>

namespace cadenzio {

enum class PreflightSymbol : std::uint8_t {
    checklist,
    xmark,
    checkmarkShield,
    checkmarkCircle,
    checkmarkCircleFill,
    exclamationmarkTriangleFill,
    xmarkCircleFill,
    xmarkOctagonFill,
    checkmarkSealFill,
};

} // namespace cadenzio
