/*
 * Turns a word from the environment into a settings panel, or none.
 */
#include "app/window/OrvoSettingsPanel.hpp"

#include <cstdlib>
#include <string_view>

namespace cadenzio {

std::optional<OrvoSettingsPanel> settingsPanelNamed(const char* value) {
    // std::getenv gives null for an unset variable, and a string_view must not be built from null.
    if (!value) return std::nullopt;
    const std::string_view name(value);
    if (name == "general") return OrvoSettingsPanel::general;
    if (name == "audio") return OrvoSettingsPanel::audio;
    if (name == "phone") return OrvoSettingsPanel::phone;
    return std::nullopt;
}

std::optional<OrvoSettingsPanel> settingsPanelAtStart() {
    return settingsPanelNamed(std::getenv(openSettingsVariable));
}

} // namespace cadenzio
