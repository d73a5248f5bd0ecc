#include "app/window/qt/OrvoSavingBadge.hpp"

#include "app/window/qt/ActivitySpinner.hpp"
#include "core/localization/Localization.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace cadenzio {

OrvoSavingBadge::OrvoSavingBadge(QWidget* parent)
    : QWidget(parent), text_(QString::fromStdString(L("Saving…"))),
      spinner_(new ActivitySpinner(ActivitySpinner::smallSize, this)) {
    setObjectName("savingBadge");
    setFont(viewFont(TextStyle::callout, QFont::Medium));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTokens(tokens_);
    resize(sizeHint());
}

void OrvoSavingBadge::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    spinner_->setColor(tokens_.textSecondary());
    update();
}

QSize OrvoSavingBadge::sizeHint() const {
    const QFontMetricsF metrics(font());
    const int textWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance(text_)));
    const int contentHeight = std::max(ActivitySpinner::smallSize, static_cast<int>(std::ceil(metrics.height())));
    return {2 * horizontalPadding + ActivitySpinner::smallSize + spacing + textWidth,
            2 * verticalPadding + contentHeight};
}

void OrvoSavingBadge::place() {
    // The interface language may have changed since it was last shown.
    text_ = QString::fromStdString(L("Saving…"));
    if (!parentWidget()) return;
    const QSize size = sizeHint();
    resize(size);
    move((parentWidget()->width() - size.width()) / 2, parentWidget()->height() - bottomMargin - size.height());
}

void OrvoSavingBadge::resizeEvent(QResizeEvent*) {
    spinner_->move(horizontalPadding, (height() - ActivitySpinner::smallSize) / 2);
}

void OrvoSavingBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, toQColor(tokens_.surfaceElevated()));
    painter.setPen(QPen(toQColor(tokens_.separator()), 1));
    painter.drawPath(capsule);
    painter.setPen(toQColor(tokens_.textPrimary()));
    const int textLeft = horizontalPadding + ActivitySpinner::smallSize + spacing;
    painter.drawText(QRectF(textLeft, 0, width() - textLeft - horizontalPadding, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text_);
}

} // namespace cadenzio
