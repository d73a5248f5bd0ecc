// The icons that stand for the symbol names used by the help (topic symbols,
// symbol-table rows, inline "{name}" symbols and the help panel's and figures'
// own symbols) and by the drawn views (the setlist, the playlist library, the
// transport header's buttons, the show timeline). They name symbols by the
// published names of a symbol set that Linux does not have ("play.fill",
// "gearshape"); each one is drawn from the desktop's icon theme by its
// freedesktop.org name, in the single-colour "-symbolic" form that takes the
// view's tint. Names beginning with "cadenzio-" are the project's own icons,
// drawn by the views, for symbols the theme has no icon for. A name missing from
// this table is an unknown symbol.
#pragma once

#include <optional>
#include <string_view>

namespace cadenzio {

class HelpSymbolIcons {
public:
    /// The icon-theme name for a symbol name, or none for an unknown symbol.
    static std::optional<std::string_view> themeIconName(std::string_view symbol);

    /// Whether an icon name is one of the project's own icons.
    static bool isProjectIcon(std::string_view iconName) { return iconName.starts_with("cadenzio-"); }
};

} // namespace cadenzio
