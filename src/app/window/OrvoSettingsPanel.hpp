// The panels of the settings card. The host holds an optional one: none means
// the card is closed.
#pragma once

#include <optional>

namespace cadenzio {

enum class OrvoSettingsPanel { general, audio, phone };

/// The variable that opens the card at start.
inline constexpr const char* openSettingsVariable = "CADENZIO_ORVO_OPEN_SETTINGS";

/// The panel a value names: exactly "general", "audio" or "phone"; none for any
/// other value and for null.
std::optional<OrvoSettingsPanel> settingsPanelNamed(const char* value);

/// The panel "CADENZIO_ORVO_OPEN_SETTINGS" names in this process.
std::optional<OrvoSettingsPanel> settingsPanelAtStart();

} // namespace cadenzio
