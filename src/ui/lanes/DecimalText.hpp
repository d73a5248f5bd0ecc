// Decimal numbers as the views show them and as the operator types them. Shown
// numbers carry a decimal comma while the interface is Czech and a point
// otherwise; typed numbers may use either, whatever the interface language and
// whatever the process locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

/// The value with a fixed number of decimals ("%.Nf"), the point written as a
/// comma while the interface language is Czech.
std::string displayDecimal(double value, int decimals);

/// Reads a typed number: spaces and tabs at both ends are dropped, every comma
/// counts as a decimal point, and the rest must be one floating-point number as
/// the C library reads it in the C locale, with nothing left over. Empty or
/// unreadable text gives none; infinities and NaN are returned as read.
std::optional<double> parseTypedDecimal(std::string_view text);

} // namespace cadenzio
