/*
 * Converts a theme to its stored word and back; the words in both functions must change together,
 * or a stored theme is no longer recognised.
 */
#include "ui/theme/AppTheme.hpp"

namespace cadenzio {

std::string_view rawValue(AppTheme theme) { return theme == AppTheme::dark ? "dark" : "light"; }

std::optional<AppTheme> appThemeFromRawValue(std::string_view raw) {
    if (raw == "dark") return AppTheme::dark;
    if (raw == "light") return AppTheme::light;
    return std::nullopt;
}

} // namespace cadenzio
