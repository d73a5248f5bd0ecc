// The panels of the settings card. The host holds an optional one: none means
// the card is closed.
#pragma once

namespace cadenzio {

enum class OrvoSettingsPanel { general, audio, phone };

} // namespace cadenzio
