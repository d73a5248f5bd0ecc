#include "ui/lanes/DecimalText.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <cstdlib>
#include <locale.h>

namespace cadenzio {

namespace {

// The C locale as an object of its own, so that reading never follows the
// process locale (under which strtod would want a decimal comma).
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

std::string displayDecimal(double value, int decimals) {
    std::string text = formatFixed(value, decimals);
    if (Loc::language() == AppLanguage::czech) std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::optional<double> parseTypedDecimal(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;

    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    char* end = nullptr;
    const double value = strtod_l(number.c_str(), &end, cLocale());
    if (end != number.c_str() + number.size()) return std::nullopt;
    return value;
}

} // namespace cadenzio
