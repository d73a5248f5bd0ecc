/*
 * Shows an OrvoUpdateBadgeState as a flat tool button. setState stores the state and refresh
 * copies visibility, text, enabling and tooltip to the widget; setTokens stores the colours and
 * applyTokens rebuilds the palette and the icon. The two paths are separate, so a state change
 * does not rebuild the icon.
 */
#include "ui/updates/qt/OrvoUpdateBadge.hpp"

#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/lanes/qt/PanelPalette.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QIcon>
#include <QPixmap>

namespace cadenzio {

OrvoUpdateBadge::OrvoUpdateBadge(QWidget* parent) : QToolButton(parent) {
    setObjectName("updateBadge");
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(symbolPixels, symbolPixels));
    setFont(viewFont(TextStyle::caption, QFont::DemiBold));
    connect(this, &QToolButton::clicked, this, [this] {
        // Tested against the state too, so the action runs only for a visible, enabled badge;
        // without an action the click does nothing.
        if (state_.isVisible() && state_.isEnabled() && onClick_) onClick_();
    });
    // setTokens skips tokens equal to the stored ones, so the default ones must be applied here.
    applyTokens();
    refresh();
}

void OrvoUpdateBadge::setState(const OrvoUpdateBadgeState& state) {
    state_ = state;
    // Also for the same state: its texts are looked up again in the language now in force.
    refresh();
}

void OrvoUpdateBadge::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
}

void OrvoUpdateBadge::refresh() {
    setVisible(state_.isVisible());
    setText(QString::fromStdString(state_.title()));
    setEnabled(state_.isEnabled());
    setToolTip(QString::fromStdString(state_.toolTip()));
}

void OrvoUpdateBadge::applyTokens() {
    QPalette colours = panelPalette(tokens_);
    const QColor accent = toQColor(tokens_.accent());
    const QColor secondary = toQColor(tokens_.textSecondary());
    // Active and Inactive alike, so the title keeps its accent colour when the window loses focus.
    colours.setColor(QPalette::Active, QPalette::ButtonText, accent);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, accent);
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, secondary);
    setPalette(colours);
    // No icon when the icon theme is not there.
    QIcon icon;
    if (HelpSymbolPainter::has(OrvoUpdateBadgeState::symbol)) {
        const QSizeF size(symbolPixels, symbolPixels);
        const qreal ratio = devicePixelRatioF();
        const auto symbol = [&](const QColor& color) {
            return QPixmap::fromImage(HelpSymbolPainter::image(OrvoUpdateBadgeState::symbol, size, color, ratio));
        };
        icon.addPixmap(symbol(accent), QIcon::Normal);
        icon.addPixmap(symbol(secondary), QIcon::Disabled);
    }
    setIcon(icon);
}

} // namespace cadenzio
