// The two colour themes of the interface. Stored by its raw value ("dark", "light").
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace cadenzio {

enum class AppTheme { dark, light };

/// Both themes, in the order the settings list them.
inline constexpr std::array<AppTheme, 2> allAppThemes{AppTheme::dark, AppTheme::light};

/// "dark" or "light".
std::string_view rawValue(AppTheme theme);

/// Exactly "dark" or "light" (case-sensitive); anything else gives no theme.
std::optional<AppTheme> appThemeFromRawValue(std::string_view raw);

} // namespace cadenzio
