/*
 * Fills a palette from the tokens, giving the active, inactive and disabled groups the same
 * surfaces and accent, so a panel keeps its look when its window loses focus. Roles not set here
 * keep the values of a default QPalette.
 */
#include "ui/lanes/qt/PanelPalette.hpp"

#include "ui/theme/qt/QtColor.hpp"

namespace cadenzio {

QPalette panelPalette(const DesignTokens& tokens) {
    QPalette palette;
    const QColor panel = toQColor(tokens.surfaceElevated());
    const QColor field = toQColor(tokens.surface());
    const QColor text = toQColor(tokens.textPrimary());
    const QColor secondary = toQColor(tokens.textSecondary());
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Disabled widgets differ only in their window, field and button text, which drops to the
        // secondary colour. Tooltip text stays primary in all three groups, and placeholders are
        // secondary in each.
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, panel);
        palette.setColor(group, QPalette::Base, field);
        palette.setColor(group, QPalette::AlternateBase, panel);
        palette.setColor(group, QPalette::Button, field);
        palette.setColor(group, QPalette::WindowText, disabled ? secondary : text);
        palette.setColor(group, QPalette::Text, disabled ? secondary : text);
        palette.setColor(group, QPalette::ButtonText, disabled ? secondary : text);
        palette.setColor(group, QPalette::PlaceholderText, secondary);
        palette.setColor(group, QPalette::Highlight, toQColor(tokens.accent()));
        palette.setColor(group, QPalette::HighlightedText, toQColor(tokens.textOnAccent()));
        palette.setColor(group, QPalette::Mid, toQColor(tokens.borderStrong()));
        palette.setColor(group, QPalette::ToolTipBase, panel);
        palette.setColor(group, QPalette::ToolTipText, text);
    }
    return palette;
}

} // namespace cadenzio
