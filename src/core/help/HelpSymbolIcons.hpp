// The icons that stand for the symbol names used by the help content (topic
// symbols, symbol-table rows and inline "{name}" symbols). The content names
// symbols by the published names of a symbol set that Linux does not have
// ("play.fill", "gearshape"); each one is drawn here from the desktop's icon theme
// by its freedesktop.org name, in the single-colour "-symbolic" form that takes
// the theme's tint. A name missing from this table is an unknown symbol.
#pragma once

#include <optional>
#include <string_view>

namespace cadenzio {

class HelpSymbolIcons {
public:
    /// The icon-theme name for a symbol name, or none for an unknown symbol.
    static std::optional<std::string_view> themeIconName(std::string_view symbol);
};

} // namespace cadenzio
