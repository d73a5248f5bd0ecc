// Texts without the white space and line breaks around them, as names typed by
// the user are stored.
#pragma once

#include <string_view>

namespace cadenzio {

/// The text without Unicode white space (line breaks included) at either end; invalid UTF-8 ends the scan.
std::string_view trimmedWhitespace(std::string_view text);

} // namespace cadenzio
