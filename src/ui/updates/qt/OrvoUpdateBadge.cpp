#include "ui/updates/qt/OrvoUpdateBadge.hpp"

#include "core/help/HelpSymbolIcons.hpp"
#include "ui/lanes/qt/PanelPalette.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/updates/qt/UpdateViewText.hpp"

#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace cadenzio {
namespace {

/// The icon theme's single-colour icon of the symbol (the project installs the
/// Adwaita theme), tinted; null when the theme is not there.
QIcon tintedSymbol(std::string_view symbol, const QColor& color, qreal devicePixelRatio) {
    const auto name = HelpSymbolIcons::themeIconName(symbol);
    if (!name) return {};
    std::string dataFolders = "/usr/local/share:/usr/share";
    if (const char* value = std::getenv("XDG_DATA_DIRS"); value != nullptr && *value != '\0') dataFolders = value;
    std::stringstream folders(dataFolders);
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto file =
            std::filesystem::path(folder) / "icons/Adwaita/scalable/status" / (std::string(*name) + ".svg");
        QSvgRenderer svg(QString::fromStdString(file.string()));
        if (!svg.isValid()) continue;
        const int pixels = static_cast<int>(std::ceil(OrvoUpdateBadge::symbolPixels * devicePixelRatio));
        QPixmap pixmap(pixels, pixels);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, pixels, pixels));
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        pixmap.setDevicePixelRatio(devicePixelRatio);
        return QIcon(pixmap);
    }
    return {};
}

} // namespace

OrvoUpdateBadge::OrvoUpdateBadge(QWidget* parent) : QToolButton(parent) {
    setObjectName("updateBadge");
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(symbolPixels, symbolPixels));
    setFont(updateViewFont(font(), OrvoUpdateBadgeState::textPixels, QFont::DemiBold));
    connect(this, &QToolButton::clicked, this, [this] {
        if (state_.isVisible() && state_.isEnabled() && onClick_) onClick_();
    });
    applyTokens();
    refresh();
}

void OrvoUpdateBadge::setState(const OrvoUpdateBadgeState& state) {
    if (state == state_) return;
    state_ = state;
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
    colours.setColor(QPalette::Active, QPalette::ButtonText, accent);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, accent);
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, secondary);
    setPalette(colours);
    QIcon icon;
    const qreal ratio = devicePixelRatioF();
    const QIcon enabledSymbol = tintedSymbol(OrvoUpdateBadgeState::symbol, accent, ratio);
    const QIcon disabledSymbol = tintedSymbol(OrvoUpdateBadgeState::symbol, secondary, ratio);
    if (!enabledSymbol.isNull()) {
        const QSize size(symbolPixels, symbolPixels);
        icon.addPixmap(enabledSymbol.pixmap(size, ratio), QIcon::Normal);
        icon.addPixmap(disabledSymbol.pixmap(size, ratio), QIcon::Disabled);
    }
    setIcon(icon);
}

} // namespace cadenzio
