/*
 * Translates the design tokens into Qt's palette roles, so that standard widgets match what the
 * views paint themselves. tokenPalette() builds a complete palette, applyTokenPalette() puts it in
 * place of the widget's own, and setTextColor() alters one role of the palette the widget has at
 * that moment. Call setTextColor() after applyTokenPalette(), which would otherwise overwrite the
 * text colour.
 */
#include "ui/theme/qt/TokenPalette.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QWidget>

namespace cadenzio {

QPalette tokenPalette(const DesignTokens& tokens) {
    QPalette palette;
    // A group left out would keep the application's default colours, for example Inactive when the
    // window loses focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = toQColor(disabled ? tokens.textSecondary() : tokens.textPrimary());
        palette.setColor(group, QPalette::Window, toQColor(tokens.surface()));
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, toQColor(tokens.surfaceElevated()));
        palette.setColor(group, QPalette::AlternateBase, toQColor(tokens.tileBackground()));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::PlaceholderText, toQColor(tokens.textSecondary()));
        palette.setColor(group, QPalette::Button, toQColor(tokens.surfaceElevated()));
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, toQColor(tokens.accent()));
        palette.setColor(group, QPalette::HighlightedText, toQColor(tokens.textOnAccent()));
        palette.setColor(group, QPalette::ToolTipBase, toQColor(tokens.surfaceElevated()));
        palette.setColor(group, QPalette::ToolTipText, toQColor(tokens.textPrimary()));
        // Light, Mid and Dark share one colour, so a style that shades bevels with them draws even
        // edges.
        palette.setColor(group, QPalette::Light, toQColor(tokens.borderStrong()));
        palette.setColor(group, QPalette::Midlight, toQColor(tokens.borderSubtle()));
        palette.setColor(group, QPalette::Mid, toQColor(tokens.borderStrong()));
        palette.setColor(group, QPalette::Dark, toQColor(tokens.borderStrong()));
        palette.setColor(group, QPalette::Shadow, toQColor(tokens.separator()));
        palette.setColor(group, QPalette::Link, toQColor(tokens.accent()));
    }
    return palette;
}

void applyTokenPalette(QWidget& widget, const DesignTokens& tokens) { widget.setPalette(tokenPalette(tokens)); }

void setTextColor(QWidget& widget, const RgbaColor& color) {
    QPalette palette = widget.palette();
    // Without a group argument this sets all three groups, so a disabled label takes the given
    // colour too, not the dimmed one from tokenPalette().
    palette.setColor(QPalette::WindowText, toQColor(color));
    widget.setPalette(palette);
}

} // namespace cadenzio
