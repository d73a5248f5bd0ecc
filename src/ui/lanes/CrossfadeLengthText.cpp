#include "ui/lanes/CrossfadeLengthText.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

std::string crossfadeLengthText(double seconds) {
    // Adding 0 turns a rounded -0 into 0, which reads "0 s" rather than "-0 s".
    const double rounded = std::round(seconds * 100) / 100 + 0.0;
    std::string text = format("%g s", {rounded});
    if (Loc::language() == AppLanguage::czech) std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

} // namespace cadenzio
